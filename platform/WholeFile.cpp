/*
 * Writes a whole file under a temporary name beside its target and then moves it into place. A
 * WholeFile is made for a temporary path, or hiddenBeside reserves a hidden one with its
 * descriptor already open; create opens the file, write appends bytes, close flushes and closes,
 * and putInPlace renames the file onto the target and flushes the target's folder. Each failing
 * step records errno and the step in the object. An object that was neither placed nor already
 * removed deletes its temporary file when destroyed. Every step that touches the file system first
 * asks faultForTest, so a test can make any step fail with an errno it chooses.
 */
#include "WholeFile.h"

#include "Process.h"
#include "RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// 0, or the errno a test makes this step fail with (errno is then set).
int injected(WholeFile::Step step, const QString& path)
{
    // The hook is empty unless a test has set one, and then nothing is injected.
    const auto& fault = WholeFile::faultForTest();
    if (!fault)
        return 0;
    const int err = fault(step, path);
    if (err != 0)
        errno = err;
    return err;
}

// Flushes an open file to the disk. A folder or a special file that cannot be
// flushed (EINVAL) or lies on a read-only medium (EROFS) has nothing waiting to be
// written: its flush counts as done. A regular file's failed flush is a failure.
bool flush(int fd)
{
    if (::fsync(fd) == 0)
        return true;
    const int err = errno;
    struct stat st {};
    // A failed fstat counts as a regular file, so a failed flush of a descriptor whose kind cannot
    // be told is never excused; errno is restored so the caller sees fsync's error, not fstat's.
    const bool regular = ::fstat(fd, &st) != 0 || S_ISREG(st.st_mode);
    errno = err;
    return !regular && (err == EINVAL || err == EROFS);
}

// Opens `path` read-only (a folder when `folder`) and flushes it.
bool syncByPath(const QString& path, bool folder, WholeFile::Step step)
{
    if (injected(step, path))
        return false;
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        return false;
    const bool ok = flush(fd);
    // close may overwrite errno; saving and restoring it keeps the flush's error for failed(),
    // which reads errno.
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok;
}

} // namespace

std::function<int(WholeFile::Step, const QString&)>& WholeFile::faultForTest()
{
    static std::function<int(Step, const QString&)> fault;
    return fault;
}

QString WholeFile::numberedName(const QString& folder, const QString& stem)
{
    // The result looks like "<absolute folder>/<stem>-<mark>-<first 12 hex digits of a fresh
    // UUID>.tmp".
    return QStringLiteral("%1/%2-%3-%4.tmp")
        .arg(QFileInfo(folder).absoluteFilePath(), stem, Process::ownMark(),
             QUuid::createUuid().toString(QUuid::Id128).left(12));
}

QString WholeFile::hiddenStem(const QString& path, QLatin1String tag)
{
    const QFileInfo info(path);
    // For "/data/a.txt" and tag "bak" this gives "/data/.a.txt.bak-<mark>-"; the leading dot hides
    // the file from plain listings.
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') + tag + QLatin1Char('-') +
           Process::ownMark() + QLatin1Char('-');
}

QString WholeFile::moveAside(const QString& path, QLatin1String tag)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // After 100 names that are all taken, the call gives up with errno set to EEXIST and returns
    // an empty text.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString aside = hiddenStem(path, tag);
        for (int i = 0; i < 6; ++i)
            aside += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
        if (injected(Step::Rename, aside))
            return {};
        // The name carries this process's mark, so only this process makes such
        // names; one it made already is not replaced.
        struct stat st {};
        // lstat rather than stat, so a dangling symbolic link under the name also counts as taken.
        if (::lstat(native(aside).constData(), &st) == 0)
            continue;
        if (errno != ENOENT)
            return {};
        if (::rename(native(path).constData(), native(aside).constData()) != 0)
            return {};
        return aside;
    }
    errno = EEXIST;
    return {};
}

QString WholeFile::reserveHidden(const QString& path, QLatin1String tag, int* fdOut)
{
    const QFileInfo info(path);
    // mkstemp fills in the trailing XXXXXX inside this buffer, so name holds the real path
    // afterwards.
    QByteArray name = native(hiddenStem(path, tag) + QStringLiteral("XXXXXX"));
    if (injected(Step::Create, QFile::decodeName(name)))
        return {};
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return {};
    // mkstemp makes the file for its owner alone; a new file takes the permissions
    // the user's file mask gives.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    // With fdOut the caller owns the open descriptor; otherwise only the name stays reserved.
    if (fdOut)
        *fdOut = fd;
    else
        ::close(fd);
    return QFile::decodeName(name);
}

bool WholeFile::write(int fd, QByteArrayView data, const QString& path)
{
    if (injected(Step::Write, path))
        return false;
    return RegularFile::writeAll(fd, data);
}

bool WholeFile::sync(int fd, const QString& path)
{
    if (injected(Step::Sync, path))
        return false;
    return flush(fd);
}

bool WholeFile::syncFolder(const QString& folder) { return syncByPath(folder, true, Step::SyncFolder); }

bool WholeFile::rename(const QString& from, const QString& to)
{
    if (injected(Step::Rename, to))
        return false;
    return ::rename(native(from).constData(), native(to).constData()) == 0;
}

bool WholeFile::renameNoReplace(const QString& from, const QString& to)
{
    if (injected(Step::Rename, to))
        return false;
    // RENAME_NOREPLACE makes the kernel fail with EEXIST instead of replacing an existing target.
    if (::renameat2(AT_FDCWD, native(from).constData(), AT_FDCWD, native(to).constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Only "flag not supported" errors fall back to checking the target with lstat and then doing
    // a plain rename.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    struct stat st {};
    if (::lstat(native(to).constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    if (errno != ENOENT)
        return false;
    return ::rename(native(from).constData(), native(to).constData()) == 0;
}

bool WholeFile::identify(const QString& path, Identity& identity)
{
    if (injected(Step::Identify, path))
        return false;
    struct stat st {};
    if (::stat(native(path).constData(), &st) != 0)
        return false;
    identity = {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec)};
    return true;
}

bool WholeFile::list(const QString& folder, QStringList& names)
{
    names.clear();
    if (injected(Step::List, folder))
        return false;
    // A signal that cuts the opening or a read of the folder short (a network
    // folder) starts the listing again.
    for (int attempt = 0;; ++attempt) {
        DIR* dir = ::opendir(native(folder).constData());
        if (!dir) {
            if (errno == EINTR && attempt < 100)
                continue;
            return false;
        }
        int err = 0;
        for (;;) {
            // readdir returns null both at the end and on an error; only errno, cleared first,
            // tells the two apart.
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (!entry) {
                err = errno;
                break;
            }
            const QString name = QFile::decodeName(entry->d_name);
            if (name != QLatin1String(".") && name != QLatin1String(".."))
                names << name;
        }
        ::closedir(dir);
        if (err == 0)
            return true;
        // The partial list is dropped, so a retry starts from an empty list and a failure returns
        // none.
        names.clear();
        if (err == EINTR && attempt < 100)
            continue;
        errno = err;
        return false;
    }
}

bool WholeFile::lock(int fd, const QString& path, int how)
{
    if (injected(Step::Lock, path))
        return false;
    int rc;
    do
        rc = ::flock(fd, how | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool WholeFile::remove(const QString& path)
{
    if (injected(Step::Remove, path))
        return false;
    // A file that is already missing counts as removed.
    return ::unlink(native(path).constData()) == 0 || errno == ENOENT;
}

WholeFile::WholeFile(const QString& temp) : path_(temp) {}

WholeFile WholeFile::hiddenBeside(const QString& target, QLatin1String tag)
{
    WholeFile file{QString()};
    file.path_ = reserveHidden(target, tag, &file.fd_);
    // On failure the object is marked gone, so the destructor never tries to remove an empty path;
    // error_ keeps the errno reserveHidden left.
    if (file.path_.isEmpty()) {
        file.error_ = errno;
        file.step_ = Step::Create;
        file.gone_ = true;
    }
    return file;
}

WholeFile::WholeFile(WholeFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_), error_(other.error_), step_(other.step_), closed_(other.closed_),
      placed_(other.placed_), gone_(other.gone_)
{
    other.fd_ = -1;
    other.gone_ = true;
}

WholeFile::~WholeFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    // A placed file now belongs to the target, and a gone file was already removed.
    if (!placed_ && !gone_)
        remove(path_);
}

bool WholeFile::failed(Step step)
{
    // This must run while errno still holds the failing call's error.
    error_ = errno;
    step_ = step;
    return false;
}

bool WholeFile::create()
{
    if (injected(Step::Create, path_))
        return failed(Step::Create);
    // O_EXCL makes the open fail when the path already exists, so an existing file is never
    // overwritten.
    fd_ = ::open(native(path_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0)
        return failed(Step::Create);
    return true;
}

bool WholeFile::write(QByteArrayView bytes) { return write(fd_, bytes, path_) || failed(Step::Write); }

bool WholeFile::close()
{
    closed_ = true;
    // Without an open descriptor (closed already or never opened), the file is reopened by its
    // name to flush it.
    if (fd_ < 0)
        return syncByPath(path_, false, Step::Sync) || failed(Step::Sync);
    const bool synced = sync(fd_, path_);
    const int err = errno;
    // The descriptor is closed even after a failed flush. A flush failure is reported before a
    // close failure, with the flush's errno.
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!synced) {
        errno = err;
        return failed(Step::Sync);
    }
    return closed || failed(Step::Sync);
}

bool WholeFile::takeName(const QString& target)
{
    // The file is closed and flushed before the rename, unless close has already run.
    if (!closed_ && !close())
        return false;
    if (!rename(path_, target))
        return failed(Step::Rename);
    placed_ = true;
    return true;
}

bool WholeFile::putInPlace(const QString& target)
{
    // Flushing the folder makes the rename itself durable. If it fails, placed_ is already true
    // and the target already carries the new content.
    return takeName(target) && (syncFolder(QFileInfo(target).absolutePath()) || failed(Step::SyncFolder));
}

bool WholeFile::discard()
{
    // Nothing is left to remove, so this counts as done.
    if (placed_ || gone_)
        return true;
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!remove(path_))
        return failed(Step::Remove);
    gone_ = true;
    return true;
}
