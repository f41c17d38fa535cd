#include "FolderChooser.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace {
std::function<QString()>& provider()
{
    static std::function<QString()> p;
    return p;
}
} // namespace

FolderChooser::FolderChooser(QWidget* parent, const QString& objectName)
    : QWidget(parent), edit_(new QLineEdit(this)), browse_(new QToolButton(this))
{
    setObjectName(objectName);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(edit_, 1);
    l->addWidget(browse_);
    browse_->setText(QStringLiteral("…"));
    edit_->setText(defaultFolder());
}

void FolderChooser::setDefaultFolder(std::function<QString()> p) { provider() = std::move(p); }
QString FolderChooser::defaultFolder() { return provider() ? provider()() : QString(); }
QString FolderChooser::folder() const { return edit_->text(); }
void FolderChooser::setFolder(const QString& folder) { edit_->setText(folder); }
QString FolderChooser::ensureFolder() const { return folder(); }
void FolderChooser::browse() {}
