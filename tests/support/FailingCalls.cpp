// The C library's file calls, each passed to the real one found after this program
// (dlsym RTLD_NEXT) unless FailingCalls chose it to fail. Defined in the test
// program itself, they stand before the C library's for every library of the
// process (the database engine's, Qt's, the program's own).
#undef _FILE_OFFSET_BITS
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include "FailingCalls.h"

#include <QFile>

#include <QList>

#include <atomic>
#include <chrono>
#include <thread>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace {

// Calls made while this is false pay only one atomic load and never take the lock; failIn() sets
// it last, after every other setting is in place.
std::atomic<bool> active{false};
std::mutex guard;
std::string chosen; // the folder, without a final slash
// The 1-based number of the call on a path in the chosen folder that is to fail. With failAt 3,
// the first two such calls pass, the third fails, and later ones pass again because count has gone
// beyond it. Zero never fails.
int failAt = 0;
int errorGiven = 0;
// Counts only calls whose path lies in the chosen folder, restarted by failIn().
int count = 0;
std::string failedCall;
// The names the open files were opened under, with the file each opened (so that a
// number the process reused for a pipe, a socket or a file opened elsewhere is never
// taken for it).
struct OpenFile {
    std::string path;
    // The device and inode taken when the number was opened, compared again before a call on the
    // number may fail.
    dev_t device = 0;
    ino_t inode = 0;
};
// Allocated once and never destroyed, so close() calls made while other static objects are torn
// down still find a live map.
std::unordered_map<int, OpenFile>& names()
{
    static auto* n = new std::unordered_map<int, OpenFile>;
    return *n;
}

// Declared ahead because fileOf needs the real fstat before the template is defined below.
template <class F>
F real(const char* name);

// The file the number `fd` stands for now, looked at without this layer.
bool fileOf(int fd, dev_t& device, ino_t& inode)
{
    // Uses the real fstat, not the wrapper below, so looking up a file never counts as a call,
    // never fails, and never re-enters failsFd.
    static const auto look = real<int (*)(int, struct stat*)>("fstat");
    struct stat st {};
    if (look(fd, &st) != 0)
        return false;
    device = st.st_dev;
    inode = st.st_ino;
    return true;
}

// Caller holds guard. With chosen "/tmp/a", "/tmp/a" and "/tmp/a/x" match, but "/tmp/ab" does not,
// because the character after the prefix must be '/'. Paths are compared as given, so a relative
// path never matches an absolute folder.
bool inChosen(const char* path)
{
    if (!path)
        return false;
    const std::string p(path);
    if (p == chosen)
        return true;
    return p.size() > chosen.size() + 1 && p.compare(0, chosen.size(), chosen) == 0 && p[chosen.size()] == '/';
}

// Whether the call `what` on `path` is to fail now (errno is then set).
bool failsPath(const char* what, const char* path)
{
    if (!active.load(std::memory_order_relaxed))
        return false;
    const std::lock_guard<std::mutex> hold(guard);
    // The count only grows for paths in the folder, so calls elsewhere never move the failure
    // point.
    if (!inChosen(path) || ++count != failAt)
        return false;
    failedCall = std::string(what) + ' ' + path;
    errno = errorGiven;
    return true;
}

std::string slowFolder;
int slowMs = 0;
std::atomic<bool> slowing{false};
// The number of the flush now sleeping, 0 when none; read by syncing().
std::atomic<int> underWay{0};
QList<FailingCalls::Sync>& recorded()
{
    static auto* r = new QList<FailingCalls::Sync>;
    return *r;
}

// A flush of the open file `fd` made slow when it lies in the watched folder.
void slowSync(int fd)
{
    if (!slowing.load(std::memory_order_relaxed))
        return;
    // The lock is held only to look up and record the flush, and released before sleeping, so
    // other threads' file calls are not held up for slowMs.
    int number = 0;
    {
        const std::lock_guard<std::mutex> hold(guard);
        const auto it = names().find(fd);
        if (it == names().end())
            return;
        const std::string& p = it->second.path;
        if (!(p == slowFolder || (p.size() > slowFolder.size() + 1 && p.compare(0, slowFolder.size(), slowFolder) == 0 &&
                                  p[slowFolder.size()] == '/')))
            return;
        // 1-based order among the flushes recorded since slowSyncsIn().
        number = int(recorded().size()) + 1;
        recorded().append({QFile::decodeName(QByteArray::fromStdString(p)), std::this_thread::get_id(), number});
    }
    underWay = number;
    std::this_thread::sleep_for(std::chrono::milliseconds(slowMs));
    underWay = 0;
}

// Turns a call on a number into a path call on the name the number was opened under.
bool failsFd(const char* what, int fd)
{
    if (!active.load(std::memory_order_relaxed))
        return false;
    OpenFile file;
    {
        const std::lock_guard<std::mutex> hold(guard);
        const auto it = names().find(fd);
        if (it == names().end())
            return false;
        file = it->second;
    }
    dev_t device = 0;
    ino_t inode = 0;
    // A number reused for a pipe, a socket or a file opened outside these wrappers stands for a
    // different device or inode, so the call passes.
    if (!fileOf(fd, device, inode) || device != file.device || inode != file.inode)
        return false;
    return failsPath(what, file.path.c_str());
}

// Failed opens (negative fd) and numbers that fstat cannot look at are not recorded; a reused
// number overwrites its old entry.
void opened(int fd, const char* path)
{
    if (fd < 0 || !path)
        return;
    OpenFile file{path, 0, 0};
    if (!fileOf(fd, file.device, file.inode))
        return;
    const std::lock_guard<std::mutex> hold(guard);
    names()[fd] = file;
}

template <class F>
F real(const char* name)
{
    // RTLD_NEXT finds the next definition after this program in lookup order, the C library's,
    // which avoids calling the wrapper itself.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

mode_t modeOf(int flags, va_list ap)
{
    // The mode argument is read only when O_CREAT or O_TMPFILE was given, because only then does a
    // caller pass one. O_TMPFILE is tested as a whole because it shares bits with O_DIRECTORY.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(ap, int)) : 0;
}

} // namespace

// A function-local static, so each wrapper looks up its real call once, on its first use.
#define PASS(name, type) static const auto next = real<type>(name)

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeOf(flags, ap);
    va_end(ap);
    PASS("open", int (*)(const char*, int, ...));
    // The check comes before the real open, so a failing open creates no file and returns -1 with
    // errno from errorGiven.
    if (failsPath("open", path))
        return -1;
    const int fd = next(path, flags, mode);
    opened(fd, path);
    return fd;
}
int open64(const char* path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeOf(flags, ap);
    va_end(ap);
    PASS("open64", int (*)(const char*, int, ...));
    // Counted and reported under "open", like every variant, so failed() reads the same whichever
    // one the library used.
    if (failsPath("open", path))
        return -1;
    const int fd = next(path, flags, mode);
    opened(fd, path);
    return fd;
}
int openat(int dirfd, const char* path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeOf(flags, ap);
    va_end(ap);
    PASS("openat", int (*)(int, const char*, int, ...));
    // The path is matched as passed, not joined to dirfd.
    if (failsPath("open", path))
        return -1;
    const int fd = next(dirfd, path, flags, mode);
    opened(fd, path);
    return fd;
}
int openat64(int dirfd, const char* path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeOf(flags, ap);
    va_end(ap);
    PASS("openat64", int (*)(int, const char*, int, ...));
    if (failsPath("open", path))
        return -1;
    const int fd = next(dirfd, path, flags, mode);
    opened(fd, path);
    return fd;
}
int close(int fd)
{
    PASS("close", int (*)(int));
    {
        const std::lock_guard<std::mutex> hold(guard);
        // The entry is dropped before the real close, so a number the system hands out again is
        // not matched to the old name. close itself never fails.
        names().erase(fd);
    }
    return next(fd);
}
DIR* opendir(const char* path)
{
    PASS("opendir", DIR* (*)(const char*));
    if (failsPath("opendir", path))
        return nullptr;
    return next(path);
}

// Each wrapper built here takes its file number as the parameter named fd and returns -1 when
// failsFd chooses it.
#define FD_CALL(ret, name, params, args)                                                                               \
    ret name params                                                                                                    \
    {                                                                                                                  \
        PASS(#name, ret(*) params);                                                                                    \
        if (failsFd(#name, fd))                                                                                        \
            return -1;                                                                                                 \
        return next args;                                                                                              \
    }
FD_CALL(ssize_t, read, (int fd, void* b, size_t n), (fd, b, n))
FD_CALL(ssize_t, pread, (int fd, void* b, size_t n, off_t o), (fd, b, n, o))
FD_CALL(ssize_t, pread64, (int fd, void* b, size_t n, off64_t o), (fd, b, n, o))
FD_CALL(ssize_t, write, (int fd, const void* b, size_t n), (fd, b, n))
FD_CALL(ssize_t, pwrite, (int fd, const void* b, size_t n, off_t o), (fd, b, n, o))
FD_CALL(ssize_t, pwrite64, (int fd, const void* b, size_t n, off64_t o), (fd, b, n, o))
int fsync(int fd)
{
    PASS("fsync", int (*)(int));
    // Failure is decided first, so a failing flush is neither slowed nor recorded.
    if (failsFd("fsync", fd))
        return -1;
    slowSync(fd);
    return next(fd);
}
int fdatasync(int fd)
{
    PASS("fdatasync", int (*)(int));
    if (failsFd("fdatasync", fd))
        return -1;
    slowSync(fd);
    return next(fd);
}
FD_CALL(int, ftruncate, (int fd, off_t l), (fd, l))
FD_CALL(int, ftruncate64, (int fd, off64_t l), (fd, l))
FD_CALL(int, fstat, (int fd, struct stat* s), (fd, s))
FD_CALL(int, fstat64, (int fd, struct stat64* s), (fd, s))
FD_CALL(int, fchmod, (int fd, mode_t m), (fd, m))
FD_CALL(int, fchown, (int fd, uid_t u, gid_t g), (fd, u, g))
FD_CALL(int, flock, (int fd, int how), (fd, how))
FD_CALL(off_t, lseek, (int fd, off_t o, int w), (fd, o, w))
FD_CALL(off64_t, lseek64, (int fd, off64_t o, int w), (fd, o, w))

int fcntl(int fd, int cmd, ...)
{
    va_list ap;
    va_start(ap, cmd);
    // The third argument is read as a pointer for every command and handed on unchanged.
    void* arg = va_arg(ap, void*);
    va_end(ap);
    PASS("fcntl", int (*)(int, int, ...));
    if (failsFd("fcntl", fd))
        return -1;
    return next(fd, cmd, arg);
}
int fcntl64(int fd, int cmd, ...)
{
    va_list ap;
    va_start(ap, cmd);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    PASS("fcntl64", int (*)(int, int, ...));
    if (failsFd("fcntl", fd))
        return -1;
    return next(fd, cmd, arg);
}

// Each wrapper built here returns -1 when failsPath chooses its path.
#define PATH_CALL(name, params, path, args)                                                                            \
    int name params                                                                                                    \
    {                                                                                                                  \
        PASS(#name, int(*) params);                                                                                    \
        if (failsPath(#name, path))                                                                                    \
            return -1;                                                                                                 \
        return next args;                                                                                              \
    }
PATH_CALL(stat, (const char* p, struct stat* s), p, (p, s))
PATH_CALL(stat64, (const char* p, struct stat64* s), p, (p, s))
PATH_CALL(lstat, (const char* p, struct stat* s), p, (p, s))
PATH_CALL(lstat64, (const char* p, struct stat64* s), p, (p, s))
PATH_CALL(fstatat, (int d, const char* p, struct stat* s, int f), p, (d, p, s, f))
PATH_CALL(fstatat64, (int d, const char* p, struct stat64* s, int f), p, (d, p, s, f))
PATH_CALL(statx, (int d, const char* p, int f, unsigned m, struct statx* s), p, (d, p, f, m, s))
PATH_CALL(access, (const char* p, int m), p, (p, m))
PATH_CALL(faccessat, (int d, const char* p, int m, int f), p, (d, p, m, f))
PATH_CALL(chmod, (const char* p, mode_t m), p, (p, m))
PATH_CALL(unlink, (const char* p), p, (p))
PATH_CALL(unlinkat, (int d, const char* p, int f), p, (d, p, f))
PATH_CALL(remove, (const char* p), p, (p))
PATH_CALL(rmdir, (const char* p), p, (p))
PATH_CALL(mkdir, (const char* p, mode_t m), p, (p, m))

int rename(const char* from, const char* to)
{
    PASS("rename", int (*)(const char*, const char*));
    // The destination is counted first, then the source, each as its own call. With failAt 2 and
    // both paths in the folder, the destination passes as call 1 and the source fails as call 2.
    if (failsPath("rename", to) || failsPath("rename", from))
        return -1;
    return next(from, to);
}
int renameat2(int fd, const char* from, int td, const char* to, unsigned flags)
{
    PASS("renameat2", int (*)(int, const char*, int, const char*, unsigned));
    if (failsPath("rename", to) || failsPath("rename", from))
        return -1;
    return next(fd, from, td, to, flags);
}

} // extern "C"

namespace FailingCalls {

// All settings are replaced under the lock before active is set, so no call sees a mix of old and
// new settings. Trailing slashes are trimmed, but a lone "/" is kept.
void failIn(const QString& folder, int n, int error)
{
    {
        const std::lock_guard<std::mutex> hold(guard);
        chosen = QFile::encodeName(folder).toStdString();
        while (chosen.size() > 1 && chosen.back() == '/')
            chosen.pop_back();
        failAt = n;
        errorGiven = error;
        count = 0;
        failedCall.clear();
    }
    active = true;
}

// Only turns checking off; counted() and failed() still report the last run.
void stop() { active = false; }

void slowSyncsIn(const QString& folder, int ms)
{
    const std::lock_guard<std::mutex> hold(guard);
    slowFolder = QFile::encodeName(folder).toStdString();
    while (slowFolder.size() > 1 && slowFolder.back() == '/')
        slowFolder.pop_back();
    slowMs = ms;
    recorded().clear();
    // An empty folder turns slowing off; the recorded flushes are cleared either way.
    slowing = !folder.isEmpty();
}

QList<Sync> syncs()
{
    const std::lock_guard<std::mutex> hold(guard);
    // Returns a copy, so the caller reads it without holding the lock.
    return recorded();
}

int syncing() { return underWay; }

int counted()
{
    const std::lock_guard<std::mutex> hold(guard);
    // Includes the failing call and any matching calls after it.
    return count;
}

QString failed()
{
    const std::lock_guard<std::mutex> hold(guard);
    return QFile::decodeName(QByteArray::fromStdString(failedCall));
}

} // namespace FailingCalls
