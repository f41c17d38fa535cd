/*
 * Keeps the error box title in a function-local static and shows errors in message boxes. It also
 * ends the grid edits across a button's window before the button acts.
 */
#include "Guard.h"

#include "Grid.h"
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

int showError(const AppError& e, const Box& box)
{
    // An empty box text shows the error's own; with withReason, the box text, a blank line, then
    // the error's text.
    const QString text = box.text.isEmpty() ? e.boxText()
                         : box.withReason ? box.text + QStringLiteral("\n\n") + e.boxText()
                                          : box.text;
    return MsgBox::show(text, MsgBox::OK, box.icon,
                        box.title.isEmpty() ? title() : box.title);
}

int showFailure(const Box& box)
{
    return MsgBox::show(box.text, MsgBox::OK, box.icon, box.title.isEmpty() ? title() : box.title);
}

bool editsEnded(QAbstractButton* b)
{
    bool taken = true;
    for (Grid* g : b->window()->findChildren<Grid*>())
        taken = g->commitEdit() && taken;
    return taken;
}

} // namespace Guard
