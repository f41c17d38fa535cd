#include "Guard.h"

#include "MsgBox.h"

namespace Guard {
namespace {
QString& title()
{
    static QString t;
    return t;
}
} // namespace

void setErrorTitle(const QString& t) { title() = t; }
QString errorTitle() { return title(); }

void showError(const AppError& e) { MsgBox::show(e.boxText(), MsgBox::OK, MsgBox::Critical, title()); }

} // namespace Guard
