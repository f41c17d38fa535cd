#pragma once
#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

// Stands for a drive list: the folder to read from or write to, in a line edit
// with a "…" button that opens a folder picker. Starts at the default folder (in
// KAIRON the floppy-folder setting).
class FolderChooser : public QWidget {
    Q_OBJECT
public:
    FolderChooser(QWidget* parent, const QString& objectName);

    // Where a new chooser starts; asked each time one is made.
    static void setDefaultFolder(std::function<QString()> provider);
    static QString defaultFolder();

    QString folder() const;
    void setFolder(const QString& folder);

    // The folder to use now: the chosen one. When it is the default folder and
    // missing it is made. AppError 76 ("パスが見つかりません: <folder>") when the
    // folder does not exist and cannot be made.
    QString ensureFolder() const;

    // The path of the file `name` in the chosen folder, its name matched without
    // regard to case (a floppy's files come in either); folder/name when none matches.
    QString fileIn(const QString& name) const;

    QLineEdit* edit() const { return edit_; }

signals:
    void changed(const QString& folder);

private:
    void browse();
    QLineEdit* edit_;
    QToolButton* browse_;
};
