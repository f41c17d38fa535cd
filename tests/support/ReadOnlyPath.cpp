/*
 * Makes a path read-only while the object lives, then puts it back. An ordinary user loses every
 * write permission bit, and the old bits are kept for the destructor. The superuser gets the file
 * system's immutable flag through ioctl instead. The destructor undoes only what the constructor
 * managed to do.
 */
#include "ReadOnlyPath.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

ReadOnlyPath::ReadOnlyPath(const QString& path) : path_(path)
{
    // Permission bits do not bind the superuser, so only that path relies on them.
    if (geteuid() != 0) {
        permissions_ = QFile::permissions(path);
        made_ = QFile::setPermissions(path, permissions_ & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup |
                                                               QFile::WriteOther));
        return;
    }
    made_ = setImmutable(true);
    immutable_ = made_;
}

ReadOnlyPath::~ReadOnlyPath()
{
    if (immutable_)
        setImmutable(false);
    else if (made_)
        QFile::setPermissions(path_, permissions_);
}

bool ReadOnlyPath::setImmutable(bool on) const
{
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    // The flags are read first so that setting or clearing the immutable bit keeps every other
    // attribute.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}
