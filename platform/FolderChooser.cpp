/*
 * A line edit and a browse button that hold one folder path. changed fires when typed text ends
 * with a change, or when setFolder or the picker sets a different text. A provider shared by every
 * chooser supplies the starting folder, asked at construction and when browsing from a path that
 * is not a directory. ensureFolder and fileIn read the current text, and only the default folder
 * is ever created.
 */
#include "FolderChooser.h"

#include "AnyCaseName.h"
#include "AppError.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace {
std::function<QString()>& provider()
{
    // Static inside a function, so it is shared by all choosers; it is empty until
    // setDefaultFolder is called, and defaultFolder then gives an empty string.
    static std::function<QString()> p;
    return p;
}

bool samePath(const QString& a, const QString& b)
{
    // An empty path never matches anything. Both sides are made absolute and cleaned, so "a/./b"
    // and "a/b" compare equal.
    return !a.isEmpty() && !b.isEmpty() && QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
                                               QDir::cleanPath(QFileInfo(b).absoluteFilePath());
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
    browse_->setAccessibleName(QStringLiteral("参照"));
    // The Tab key comes to the folder's line, then to its button.
    browse_->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(edit_);
    edit_->setText(defaultFolder());
    edit_->setCursorPosition(0);
    connect(browse_, &QToolButton::clicked, this, &FolderChooser::browse);
    connect(edit_, &QLineEdit::editingFinished, this, [this] {
        // isModified is set by typing, not by setText; clearing it means a later editingFinished
        // with no new typing emits nothing.
        if (edit_->isModified()) {
            edit_->setModified(false);
            emit changed(folder());
        }
    });
}

void FolderChooser::setDefaultFolder(std::function<QString()> p) { provider() = std::move(p); }
QString FolderChooser::defaultFolder() { return provider() ? provider()() : QString(); }

QString FolderChooser::folder() const { return edit_->text(); }

void FolderChooser::setFolder(const QString& folder)
{
    // Same text emits nothing, so a handler that sets the folder back cannot loop.
    if (folder == edit_->text())
        return;
    edit_->setText(folder);
    edit_->setCursorPosition(0);
    emit changed(folder);
}

QString FolderChooser::ensureFolder() const
{
    const QString f = folder();
    if (!f.isEmpty() && QFileInfo(f).isDir())
        return f;
    // Only a missing default folder is created; a file at that path, or any other missing folder,
    // throws.
    if (samePath(f, defaultFolder()) && !QFileInfo::exists(f) && QDir().mkpath(f))
        return f;
    throw AppError(RunError::PathNotFound, QStringLiteral("パスが見つかりません: %1").arg(f), QStringLiteral("FolderChooser::ensureFolder"));
}

QString FolderChooser::fileIn(const QString& name) const
{
    const QString found = AnyCaseName::find(folder(), name);
    // With no match in any case, the plain joined path is given, which may not exist yet.
    return found.isEmpty() ? QDir(folder()).filePath(name) : found;
}

void FolderChooser::browse()
{
    const QString start = QFileInfo(folder()).isDir() ? folder() : defaultFolder();
    const QString chosen = QFileDialog::getExistingDirectory(window(), QString(), start);
    // An empty result means the dialog was cancelled, and the folder stays as it was.
    if (!chosen.isEmpty())
        setFolder(QDir::toNativeSeparators(chosen));
}
