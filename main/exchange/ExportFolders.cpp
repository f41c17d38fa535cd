#include "ExportFolders.h"

#include "ExchangeErrors.h"
#include "FileErrors.h"
#include "ProgramFolder.h"
#include "Settings.h"
#include "StagedFiles.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>

namespace ExportFolders {
namespace {

QString absolute(const QString& folder) { return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); }

bool isFloppy(const QString& folder) { return absolute(folder) == absolute(Settings::floppyFolder()); }

AppError listUnwritable(const QString& folder, const QString& reason)
{
    return AppError(ExchangeError::PathFileAccess,
                    QStringLiteral("書き出し先のフォルダー %1 を一覧 %2 に記録できませんでした。%3")
                        .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(listPath()), reason));
}

// A folder as its line of the list: a path may hold any character but the null.
QByteArray encoded(const QString& folder)
{
    return folder.toUtf8().replace("%", "%25").replace("\n", "%0A").replace("\r", "%0D");
}

// The listed folders; false when the list is there but cannot be read.
bool readList(QStringList& folders)
{
    folders.clear();
    QFile f(listPath());
    if (!f.open(QIODevice::ReadOnly))
        return !f.exists();
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    for (const QByteArray& line : bytes.split('\n'))
        if (!line.isEmpty())
            folders << QString::fromUtf8(QByteArray::fromPercentEncoding(line));
    return true;
}

// Writes the list whole: 0, or the errno of the step that failed.
int writeList(const QStringList& folders)
{
    QByteArray bytes;
    for (const QString& f : folders)
        bytes += encoded(f) + '\n';
    WholeFile file = WholeFile::hiddenBeside(listPath(), QLatin1String("new"));
    if (file.path().isEmpty() || !file.write(bytes) || !file.putInPlace(listPath()))
        return file.error();
    return 0;
}

// Changes the list in one step under a lock, so that two programs changing it at
// once keep both changes: `change` edits the folders read and says whether they
// are to be written. Fails with the list's error for `folder`.
template <class Change>
void changeList(const QString& folder, Change change)
{
    // The list lies beside the databases; made where a program folder has no Data/ yet.
    QDir().mkpath(QFileInfo(listPath()).absolutePath());
    QLockFile lock(listPath() + QStringLiteral(".lock"));
    if (!lock.tryLock(10000))
        throw listUnwritable(folder, lock.error() == QLockFile::LockFailedError
                                         ? QStringLiteral("ほかのプログラムが一覧を書き換えています。")
                                         : FileErrors::reason(lock.error() == QLockFile::PermissionError ? EACCES : EIO));
    QStringList folders;
    if (!readList(folders))
        throw listUnwritable(folder, QStringLiteral("一覧を読めません。"));
    if (!change(folders))
        return;
    if (const int err = writeList(folders))
        throw listUnwritable(folder, FileErrors::reason(err));
}

QStringList listed()
{
    QStringList folders;
    readList(folders);
    return folders;
}

} // namespace

QString listPath() { return ProgramFolder::file(QStringLiteral("Data/ExportFolders.txt")); }

void remember(const QString& folder)
{
    const QString path = absolute(folder);
    if (isFloppy(path) || listed().contains(path))
        return;
    changeList(path, [&path](QStringList& folders) {
        if (folders.contains(path))
            return false;
        folders << path;
        return true;
    });
}

QStringList toClear()
{
    QStringList folders{absolute(Settings::floppyFolder())};
    for (const QString& f : listed() + Settings::exportFoldersListedBefore())
        if (!folders.contains(absolute(f)))
            folders << absolute(f);
    return folders;
}

void clear(const QString& folder)
{
    const QString path = absolute(folder);
    if (!QFileInfo(path).isDir())
        return;
    if (!StagedFiles::removeLeftovers(path) || isFloppy(path) || !listed().contains(path))
        return;
    changeList(path, [&path](QStringList& folders) { return folders.removeAll(path) > 0; });
}

} // namespace ExportFolders
