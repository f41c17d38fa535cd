#include "ExportFolders.h"

#include "ExchangeErrors.h"
#include "FileErrors.h"
#include "ProgramFolder.h"
#include "RegularFile.h"
#include "Settings.h"
#include "WholeFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <cerrno>
#include <climits>
#include <functional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ExportFolders {
namespace {

// No list of folders comes near this: a larger file is not the program's list.
constexpr qint64 kListLimit = 256LL * 1024 * 1024;

QString absolute(const QString& folder) { return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); }

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

bool isFloppy(const QString& folder) { return absolute(folder) == absolute(Settings::floppyFolder()); }

QString lockPath() { return listPath() + QStringLiteral(".lock"); }

AppError unwritableFor(const QString& folder, const QString& reason)
{
    return AppError(ExchangeError::PathFileAccess,
                    QStringLiteral("書き出し先のフォルダー %1 を一覧 %2 に記録できませんでした。%3")
                        .arg(shown(folder), shown(listPath()), reason));
}

AppError clearedNotRemoved(const QString& reason)
{
    return AppError(ExchangeError::PathFileAccess,
                    QStringLiteral("片付けたフォルダーを一覧 %1 から外せませんでした。%2").arg(shown(listPath()), reason));
}

// 0 when `folder` is a folder; ENOTDIR when it is something else; otherwise the
// errno of its look-up (ENOENT: not there).
int folderStatus(const QString& folder)
{
    struct stat st {};
    int rc;
    do
        rc = ::stat(QFile::encodeName(folder).constData(), &st);
    while (rc != 0 && errno == EINTR);
    if (rc != 0)
        return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// The floppy folder, then the listed ones and those of the settings file, each once.
QStringList foldersToClear(const QStringList& listed)
{
    QStringList folders{absolute(Settings::floppyFolder())};
    QSet<QString> seen{folders.front()};
    for (const QString& f : listed + Settings::exportFoldersListedBefore()) {
        const QString path = absolute(f);
        if (!seen.contains(path)) {
            seen.insert(path);
            folders << path;
        }
    }
    return folders;
}

// A folder as its line of the list: a path may hold any character but the null.
QByteArray encoded(const QString& folder)
{
    return folder.toUtf8().replace("%", "%25").replace("\n", "%0A").replace("\r", "%0D");
}

// No folder's path is longer than PATH_MAX bytes; its line, each byte written as
// three at most, no longer than three times that.
constexpr qsizetype kPathLimit = PATH_MAX;
constexpr qsizetype kLineLimit = 3 * kPathLimit;

// The listed folders, or why the list cannot be read (empty: read, or not there).
// Read a block at a time: a line too long to be a folder is refused as soon as it
// is met, never read whole.
QString readList(QStringList& folders)
{
    folders.clear();
    RegularFile::Stream list(listPath());
    const auto refused = [](RegularFile::Contents c) {
        return RegularFile::refused(c, shown(listPath()), QStringLiteral("書き出し先の一覧"), kListLimit).text;
    };
    if (list.opened().fault == RegularFile::Fault::Missing)
        return {};
    if (list.opened().fault != RegularFile::Fault::None)
        return refused(list.opened());
    const auto tooLarge = [&](qint64 size) {
        RegularFile::Contents c;
        c.fault = RegularFile::Fault::TooLarge;
        c.size = size;
        return refused(c);
    };
    if (list.size() > kListLimit)
        return tooLarge(list.size());
    const auto tooLong = [](qsizetype lineNo) {
        return QStringLiteral("一覧 %1 の %2 行目は、フォルダーの名前として長すぎます（フォルダーの名前は %3 バイトまでです）。")
            .arg(shown(listPath()))
            .arg(lineNo)
            .arg(kPathLimit);
    };
    QByteArray pending;
    qsizetype lineNo = 0;
    const auto take = [&](QByteArrayView line) {
        ++lineNo;
        if (line.isEmpty())
            return true;
        const QByteArray path = QByteArray::fromPercentEncoding(line.toByteArray());
        if (path.size() > kPathLimit)
            return false;
        folders << QString::fromUtf8(path);
        return true;
    };
    for (;;) {
        const qsizetype before = pending.size();
        if (!list.readMore(pending, 64 * 1024)) {
            RegularFile::Contents c;
            c.fault = RegularFile::Fault::Unreadable;
            c.error = list.error();
            return refused(c);
        }
        const bool atEnd = pending.size() == before;
        if (list.offset() > kListLimit)
            return tooLarge(list.offset());
        qsizetype from = 0;
        for (qsizetype nl; (nl = pending.indexOf('\n', from)) >= 0; from = nl + 1)
            if (nl - from > kLineLimit)
                return tooLong(lineNo + 1);
            else if (!take(QByteArrayView(pending).sliced(from, nl - from)))
                return tooLong(lineNo);
        pending.remove(0, from);
        if (pending.size() > kLineLimit)
            return tooLong(lineNo + 1);
        if (atEnd) {
            if (!take(pending))
                return tooLong(lineNo);
            return {};
        }
    }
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

// The advisory lock on the list's lock file, held while the object lives; two
// programs changing the list at once keep both changes.
class ListLock {
public:
    // Waits up to 10 s for another program's change; fails with the reason.
    explicit ListLock(const std::function<AppError(const QString&)>& failure)
    {
        const RegularFile::Opened lock = RegularFile::open(lockPath(), O_RDONLY | O_CREAT);
        if (lock.fd < 0)
            throw failure(RegularFile::refused(lock.contents, shown(lockPath()), {}, 0).text);
        fd_ = lock.fd;
        const QDeadlineTimer deadline(10000);
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            if (err == EINTR)
                continue;
            // A file system without locks: the list is changed as it was before locks.
            if (err == ENOLCK || err == EOPNOTSUPP || err == EINVAL)
                return;
            if (err != EWOULDBLOCK || deadline.hasExpired()) {
                ::close(fd_);
                throw failure(err == EWOULDBLOCK ? QStringLiteral("ほかのプログラムが一覧を書き換えています。")
                                                 : FileErrors::reason(err));
            }
            QThread::msleep(20);
        }
    }
    ~ListLock() { ::close(fd_); }
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;

private:
    int fd_ = -1;
};

// Changes the list in one step under its lock: `change` edits the folders read
// and says whether they are to be written. Fails with `failure` of the reason.
template <class Change>
void changeList(const std::function<AppError(const QString&)>& failure, Change change)
{
    // The list lies beside the databases; made where a program folder has no Data/ yet.
    QDir().mkpath(QFileInfo(listPath()).absolutePath());
    const ListLock lock(failure);
    QStringList folders;
    if (const QString why = readList(folders); !why.isEmpty())
        throw failure(why);
    if (!change(folders))
        return;
    if (const int err = writeList(folders))
        throw failure(FileErrors::reason(err));
}

} // namespace

QString listPath() { return ProgramFolder::file(QStringLiteral("Data/ExportFolders.txt")); }

void remember(const QString& folder)
{
    const QString path = absolute(folder);
    if (isFloppy(path))
        return;
    QStringList folders;
    if (readList(folders).isEmpty() && folders.contains(path))
        return;
    changeList([&path](const QString& why) { return unwritableFor(path, why); },
               [&path](QStringList& listed) {
                   if (listed.contains(path))
                       return false;
                   listed << path;
                   return true;
               });
}

QList<AppError> clearAll(const LeftoverClearing::CommitQuestion& question)
{
    QList<AppError> failures;
    QStringList listed;
    if (const QString why = readList(listed); !why.isEmpty())
        failures << AppError(ExchangeError::PathFileAccess,
                             QStringLiteral("書き出し先の一覧 %1 を読めないため、一覧のフォルダーを片付けられませんでした。%2")
                                 .arg(shown(listPath()), why));
    QSet<QString> listedSet;
    for (const QString& f : std::as_const(listed))
        listedSet.insert(absolute(f));
    QSet<QString> cleared;
    for (const QString& folder : foldersToClear(listed)) {
        // A folder that is not there (a medium taken out) is cleared once it is (a
        // path longer than any folder's, from a damaged list, is none); one that
        // cannot be looked at is told.
        if (const int err = folderStatus(folder); err == ENOENT || err == ENOTDIR || err == ENAMETOOLONG) {
            continue;
        } else if (err != 0) {
            failures << AppError(FileErrors::number(err),
                                 QStringLiteral("書き出し先のフォルダー %1 を確かめられないため、以前の書き出しが残したファイルを"
                                                "片付けられませんでした。%2")
                                     .arg(shown(folder), FileErrors::reason(err)));
            continue;
        }
        try {
            const LeftoverClearing::Outcome outcome = LeftoverClearing::clear(folder, question);
            if (!outcome.left.isEmpty())
                failures << LeftoverClearing::leftStanding(folder, outcome);
            if (!outcome.undecided.isEmpty())
                failures << LeftoverClearing::undecided(folder, outcome);
            else if (outcome.clear && !isFloppy(folder) && listedSet.contains(folder))
                cleared.insert(folder);
        } catch (const AppError& e) {
            failures << e;
        }
    }
    if (cleared.isEmpty())
        return failures;
    try {
        changeList(clearedNotRemoved, [&cleared](QStringList& now) {
                return now.removeIf([&cleared](const QString& f) { return cleared.contains(absolute(f)); }) > 0;
            });
    } catch (const AppError& e) {
        failures << e;
    }
    return failures;
}

} // namespace ExportFolders
