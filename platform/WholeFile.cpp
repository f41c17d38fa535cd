#include "WholeFile.h"

#include "Process.h"
#include "RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// 0, or the errno a test makes this step fail with (errno is then set).
int injected(WholeFile::Step step, const QString& path)
{
    const auto& fault = WholeFile::faultForTest();
    if (!fault)
        return 0;
    const int err = fault(step, path);
    if (err != 0)
        errno = err;
    return err;
}

// Opens `path` read-only (a folder when `folder`) and flushes it.
bool syncByPath(const QString& path, bool folder, WholeFile::Step step)
{
    if (injected(step, path))
        return false;
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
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
    return QStringLiteral("%1/%2-%3-%4.tmp")
        .arg(QFileInfo(folder).absoluteFilePath(), stem)
        .arg(Process::ownId())
        .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
}

QString WholeFile::reserveHidden(const QString& path, QLatin1String tag, int* fdOut)
{
    const QFileInfo info(path);
    QByteArray name = native(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') + tag +
                             QLatin1Char('-') + QString::number(Process::ownId()) + QStringLiteral("-XXXXXX"));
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
    return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

bool WholeFile::syncFolder(const QString& folder) { return syncByPath(folder, true, Step::SyncFolder); }

bool WholeFile::rename(const QString& from, const QString& to)
{
    if (injected(Step::Rename, to))
        return false;
    return ::rename(native(from).constData(), native(to).constData()) == 0;
}

bool WholeFile::remove(const QString& path)
{
    if (injected(Step::Remove, path))
        return false;
    return ::unlink(native(path).constData()) == 0 || errno == ENOENT;
}

WholeFile::WholeFile(const QString& temp) : path_(temp) {}

WholeFile WholeFile::hiddenBeside(const QString& target, QLatin1String tag)
{
    WholeFile file{QString()};
    file.path_ = reserveHidden(target, tag, &file.fd_);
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
    if (!placed_ && !gone_)
        remove(path_);
}

bool WholeFile::failed(Step step)
{
    error_ = errno;
    step_ = step;
    return false;
}

bool WholeFile::create()
{
    if (injected(Step::Create, path_))
        return failed(Step::Create);
    fd_ = ::open(native(path_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0)
        return failed(Step::Create);
    return true;
}

bool WholeFile::write(QByteArrayView bytes) { return write(fd_, bytes, path_) || failed(Step::Write); }

bool WholeFile::close()
{
    closed_ = true;
    if (fd_ < 0)
        return syncByPath(path_, false, Step::Sync) || failed(Step::Sync);
    const bool synced = sync(fd_, path_);
    const int err = errno;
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
    if (!closed_ && !close())
        return false;
    if (!rename(path_, target))
        return failed(Step::Rename);
    placed_ = true;
    return true;
}

bool WholeFile::putInPlace(const QString& target)
{
    return takeName(target) && (syncFolder(QFileInfo(target).absolutePath()) || failed(Step::SyncFolder));
}

bool WholeFile::discard()
{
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
