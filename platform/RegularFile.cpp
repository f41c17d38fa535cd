#include "RegularFile.h"

#include "AppError.h"
#include "FileErrors.h"
#include "WorkProgress.h"

#include <algorithm>
#include <cstring>

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

// Opens `path` with `flags` when it is a regular file (its status in *st); -1 with
// the fault in `c` otherwise.
int openRegular(const QString& path, int flags, Contents& c, struct stat* st)
{
    // Not blocking: opening a named pipe would otherwise wait for a writer (or a
    // reader) before its type could be looked at.
    int fd;
    do
        fd = ::open(QFile::encodeName(path).constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        c.error = errno;
        c.fault = (c.error == ENOENT || c.error == ENOTDIR) ? Fault::Missing : Fault::Unreadable;
        // A socket cannot be opened at all (ENXIO), a folder not for writing
        // (EISDIR), a named pipe not for writing without a reader (ENXIO): none is
        // a regular file.
        if (c.fault == Fault::Unreadable && status(path) == Fault::NotRegular)
            c.fault = Fault::NotRegular;
        return -1;
    }
    if (::fstat(fd, st) != 0) {
        c.error = errno;
        c.fault = Fault::Unreadable;
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st->st_mode)) {
        c.fault = Fault::NotRegular;
        ::close(fd);
        return -1;
    }
    // Reads and writes wait for the disk as usual. Flags that cannot be read are
    // never written back as they came (-1 would set every flag, O_DIRECT among them).
    const int mode = ::fcntl(fd, F_GETFL);
    if (mode < 0 || ::fcntl(fd, F_SETFL, mode & ~O_NONBLOCK) != 0) {
        c.error = errno;
        c.fault = Fault::Unreadable;
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads from fd until its end or until `most` bytes are in `into`, again where a
// signal cut a read short; false with errno set when a read fails.
bool readUpTo(int fd, QByteArray& into, qint64 most)
{
    char buf[65536];
    while (into.size() < most) {
        // A large file takes a while to read (from a slow disk, a floppy): the
        // count shown goes on being painted.
        WorkProgress::again();
        const ssize_t n = ::read(fd, buf, size_t(std::min<qint64>(qint64(sizeof buf), most - into.size())));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        into.append(buf, n);
    }
    return true;
}

} // namespace

Fault status(const QString& path, int* error)
{
    struct stat named {};
    if (::stat(QFile::encodeName(path).constData(), &named) != 0) {
        const int err = errno;
        if (error)
            *error = err;
        return (err == ENOENT || err == ENOTDIR) ? Fault::Missing : Fault::Unreadable;
    }
    return S_ISREG(named.st_mode) ? Fault::None : Fault::NotRegular;
}

Opened open(const QString& path, int flags)
{
    Opened o;
    struct stat st {};
    o.fd = openRegular(path, flags, o.contents, &st);
    if (o.fd >= 0)
        o.contents.size = st.st_size;
    return o;
}

Contents head(const QString& path, qint64 bytes)
{
    Contents c;
    struct stat st {};
    const int fd = openRegular(path, O_RDONLY, c, &st);
    if (fd < 0)
        return c;
    c.size = st.st_size;
    if (!readUpTo(fd, c.data, bytes)) {
        c.error = errno;
        c.fault = Fault::Unreadable;
        c.data.clear();
    }
    ::close(fd);
    return c;
}

Contents read(const QString& path, qint64 limit)
{
    Contents c;
    struct stat st {};
    const int fd = openRegular(path, O_RDONLY, c, &st);
    if (fd < 0)
        return c;
    if (st.st_size > limit) {
        c.fault = Fault::TooLarge;
        c.size = st.st_size;
        ::close(fd);
        return c;
    }
    c.data.reserve(qsizetype(st.st_size));
    // The file may grow while it is read: never more than the limit is taken.
    if (!readUpTo(fd, c.data, limit + 1)) {
        c.error = errno;
        c.fault = Fault::Unreadable;
        c.data.clear();
    } else if (c.data.size() > limit) {
        c.fault = Fault::TooLarge;
        c.size = c.data.size();
        c.data.clear();
    }
    ::close(fd);
    c.size = c.fault == Fault::None ? c.data.size() : c.size;
    return c;
}

Stream::Stream(const QString& path)
{
    Opened o = open(path, O_RDONLY);
    fd_ = o.fd;
    opened_ = std::move(o.contents);
}

Stream::~Stream()
{
    if (fd_ >= 0)
        ::close(fd_);
}

Stream::Stream(Stream&& other) noexcept
    : fd_(other.fd_), opened_(std::move(other.opened_)), offset_(other.offset_), error_(other.error_)
{
    other.fd_ = -1;
}

bool Stream::readMore(QByteArray& into, qint64 most)
{
    if (fd_ < 0 || most <= 0)
        return fd_ >= 0;
    // A large file takes a while to read (from a slow disk, a floppy): the count
    // shown goes on being painted.
    WorkProgress::again();
    const qsizetype start = into.size();
    into.resize(start + qsizetype(most));
    for (;;) {
        const ssize_t n = ::read(fd_, into.data() + start, size_t(most));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error_ = errno;
            into.resize(start);
            return false;
        }
        into.resize(start + n);
        offset_ += n;
        return true;
    }
}

qint64 Stream::readAt(char* into, qint64 bytes, qint64 at)
{
    if (fd_ < 0)
        return -1;
    qint64 got = 0;
    while (got < bytes) {
        const ssize_t n = ::pread(fd_, into + got, size_t(bytes - got), off_t(at + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error_ = errno;
            return -1;
        }
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

bool Stream::countAhead(char byte, qint64& bytes, qint64& found)
{
    bytes = 0;
    found = 0;
    if (fd_ < 0)
        return false;
    char buf[65536];
    for (qint64 at = offset_;;) {
        WorkProgress::again();
        const ssize_t n = ::pread(fd_, buf, sizeof buf, off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error_ = errno;
            return false;
        }
        if (n == 0)
            return true;
        bytes += n;
        at += n;
        // memchr runs over many bytes at once: far quicker than a count byte by byte.
        for (const char* p = buf; (p = static_cast<const char*>(std::memchr(p, byte, size_t(buf + n - p)))); ++p)
            ++found;
    }
}

Refused refused(const Contents& c, const QString& shown, const QString& kind, qint64 limit)
{
    // The file named at the start of the text, or not at all.
    const QString file = shown.isEmpty() ? QString() : QLatin1Char(' ') + shown + QLatin1Char(' ');
    const QString subject = shown.isEmpty() ? QString() : shown + QStringLiteral(" は");
    switch (c.fault) {
    case Fault::None: break;
    case Fault::Missing:
        return {RunError::FileNotFound, QStringLiteral("ファイル%1が見つかりません。").arg(file)};
    case Fault::NotRegular:
        return {RunError::PathFileAccess,
                QStringLiteral("%1通常のファイルではないため読み込めません（フォルダー、装置、名前付きパイプは読み込みません）。")
                    .arg(subject)};
    case Fault::TooLarge:
        return {RunError::PathFileAccess,
                QStringLiteral("%1%2 バイト以上あり、%3として考えられる大きさ (%4 バイト) を超えているため読み込めません。")
                    .arg(subject.isEmpty() ? subject : subject + QLatin1Char(' '))
                    .arg(c.size)
                    .arg(kind)
                    .arg(limit)};
    case Fault::Unreadable:
        if (c.error == EACCES || c.error == EPERM)
            return {RunError::PermissionDenied, QStringLiteral("ファイル%1を読み込む権限がありません。").arg(file)};
        return {FileErrors::number(c.error), QStringLiteral("ファイル%1を読み込めません。%2").arg(file, FileErrors::reason(c.error))};
    }
    return {};
}

bool writeAll(int fd, QByteArrayView data)
{
    const char* p = data.data();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

} // namespace RegularFile
