/*
 * Wraps the engine's "unix" file layer in a second layer that passes each call on to the real file
 * or fails it the way a full or broken disk would. Its open places a File record ahead of the real
 * file in one block and hands the engine this layer's method table, so every read, write and sync
 * passes through here first. The namespace-scope variables are the one shared state: install
 * clears them, the FailingDisk setters arm them, and xOpen, xRead, xWrite, xSync and xDelete read
 * them on each call. Path predicates are asked once, at open, and kept in the File flags, so
 * changing one affects only files opened afterwards.
 */
#include "FailingDisk.h"

#include <cerrno>
#include <cstring>
#include <sqlite3.h>

namespace {

// The layer every call is passed on to; it stays null until the first install, and remove checks
// it.
sqlite3_vfs* real = nullptr;
sqlite3_vfs layer;
// Raised by every xSync on any file, whether or not a failure is armed.
int syncCount = 0;
int folderSyncCount = 0;
// Compared with syncCount just after its increment: failSync(2) with syncCount 5 sets 7, so the
// second sync from then on fails; 0 is never reached by an increment from 0, so it fails nothing.
int failAt = 0;
bool failRemoval = false;
bool failDirSync = false;
bool diskFull = false;
std::function<bool(const std::string&)> fullFor;
std::function<bool(const std::string&)> openFails;
std::function<bool(const std::string&)> readFails;
std::function<bool(const std::string&)> readCounted;
// Only reads at an offset above 0 of files opened with counted set raise readCount; the read that
// brings it to readFailAt fails, and a readFailAt of 0 is never reached.
int readFailAt = 0;
int readCount = 0;
std::function<void()> beforeRemoval;

// Per-file record in the storage the engine allocates: szOsFile is sizeof(File) plus the real
// layer's size, so the real file lies right after it, and base must stay first so the engine's
// pointer can be cast to File.
struct File {
    sqlite3_file base;
    sqlite3_file* file; // the real file, right after this struct
    bool full;          // its writes fail as on a full disk
    bool unreadable;    // its reads fail as on a broken disk
    bool counted;       // its reads are counted for failRead
};

// The pointer the engine passes is the address of base, and so of the whole File.
sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->file; }

int xClose(sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); }
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o)
{
    // The header's first read of a new, empty file is no read of the disk.
    const File* file = reinterpret_cast<File*>(f);
    // counted is tested before the increment, so reads of other files leave the count alone, and
    // unreadable files fail without raising it.
    if (o > 0 && (file->unreadable || (file->counted && ++readCount == readFailAt))) {
        errno = EIO;
        return SQLITE_IOERR_READ;
    }
    return realOf(f)->pMethods->xRead(realOf(f), b, n, o);
}
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    // diskFull covers every file opened through the layer, full only the ones picked when they
    // were opened; either way the real write is never called, so nothing reaches the file.
    if (diskFull || reinterpret_cast<File*>(f)->full) {
        errno = ENOSPC;
        return SQLITE_FULL;
    }
    return realOf(f)->pMethods->xWrite(realOf(f), b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 s) { return realOf(f)->pMethods->xTruncate(realOf(f), s); }
int xSync(sqlite3_file* f, int flags)
{
    // The failing sync is counted but never reaches the real file, so its data stays unflushed.
    if (++syncCount == failAt) {
        errno = EIO;
        return SQLITE_IOERR_FSYNC;
    }
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* s) { return realOf(f)->pMethods->xFileSize(realOf(f), s); }
int xLock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xLock(realOf(f), l); }
int xUnlock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xUnlock(realOf(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* r) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), r); }
int xFileControl(sqlite3_file* f, int op, void* a) { return realOf(f)->pMethods->xFileControl(realOf(f), op, a); }
int xSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
int xShmMap(sqlite3_file* f, int p, int s, int e, void volatile** m)
{
    return realOf(f)->pMethods->xShmMap(realOf(f), p, s, e, m);
}
int xShmLock(sqlite3_file* f, int o, int n, int fl) { return realOf(f)->pMethods->xShmLock(realOf(f), o, n, fl); }
void xShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int xShmUnmap(sqlite3_file* f, int d) { return realOf(f)->pMethods->xShmUnmap(realOf(f), d); }
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return realOf(f)->pMethods->xFetch(realOf(f), o, n, p); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return realOf(f)->pMethods->xUnfetch(realOf(f), o, p); }

// A version 3 table, so the engine also uses the shared-memory and mapping calls; every entry
// forwards to the real file except read, write and sync.
const sqlite3_io_methods methods = {3,          xClose,      xRead,     xWrite,    xTruncate,   xSync,
                                    xFileSize,  xLock,       xUnlock,   xCheckReservedLock, xFileControl,
                                    xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier,
                                    xShmUnmap,  xFetch,      xUnfetch};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* file = reinterpret_cast<File*>(f);
    // The real file's storage follows this record within the szOsFile bytes the engine gave.
    file->file = reinterpret_cast<sqlite3_file*>(file + 1);
    // A null name, as the engine gives for some temporary files, never matches a predicate.
    file->full = fullFor && name && fullFor(name);
    file->unreadable = readFails && name && readFails(name);
    file->counted = readCounted && name && readCounted(name);
    if (openFails && name && openFails(name)) {
        // A null method table tells the engine there is nothing to close, since no real file was
        // opened underneath.
        file->base.pMethods = nullptr;
        errno = EIO;
        return SQLITE_CANTOPEN;
    }
    const int rc = real->xOpen(real, name, file->file, flags, outFlags);
    // The engine closes a file whose methods are set, even when its open failed.
    file->base.pMethods = file->file->pMethods ? &methods : nullptr;
    return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    const size_t n = std::strlen(name);
    // A journal is any name ending in "-journal"; n > 8 keeps the comparison inside the string:
    // "a.db-journal" (12 characters) is compared from index 4.
    const bool journal = n > 8 && std::strcmp(name + n - 8, "-journal") == 0;
    if (journal && beforeRemoval)
        beforeRemoval();
    // One-shot: the flag clears itself, and the real removal is skipped, so the journal stays on
    // disk.
    if (failRemoval && journal) {
        failRemoval = false;
        return SQLITE_IOERR_DELETE;
    }
    // The engine asks the real layer to sync the folder after the removal.
    if (syncDir)
        ++folderSyncCount;
    // Also one-shot: the real removal runs without its folder sync, then a folder-sync error is
    // reported, unless the removal itself failed, whose code is passed on instead.
    if (syncDir && failDirSync) {
        failDirSync = false;
        const int rc = real->xDelete(real, name, 0);
        errno = EIO;
        return rc == SQLITE_OK ? SQLITE_IOERR_DIR_FSYNC : rc;
    }
    return real->xDelete(real, name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* n, int f, int* r) { return real->xAccess(real, n, f, r); }
int xFullPathname(sqlite3_vfs*, const char* n, int s, char* o) { return real->xFullPathname(real, n, s, o); }
void* xDlOpen(sqlite3_vfs*, const char* n) { return real->xDlOpen(real, n); }
void xDlError(sqlite3_vfs*, int n, char* m) { real->xDlError(real, n, m); }
void (*xDlSym(sqlite3_vfs*, void* h, const char* s))(void) { return real->xDlSym(real, h, s); }
void xDlClose(sqlite3_vfs*, void* h) { real->xDlClose(real, h); }
int xRandomness(sqlite3_vfs*, int n, char* o) { return real->xRandomness(real, n, o); }
int xSleep(sqlite3_vfs*, int us) { return real->xSleep(real, us); }
int xCurrentTime(sqlite3_vfs*, double* t) { return real->xCurrentTime(real, t); }
int xGetLastError(sqlite3_vfs*, int n, char* o) { return real->xGetLastError(real, n, o); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return real->xCurrentTimeInt64(real, t); }

} // namespace

namespace FailingDisk {

// Looks up the real layer only the first time; each later call registers the layer again and
// clears every count and armed failure, so each test starts from the same state.
void install()
{
    if (!real) {
        real = sqlite3_vfs_find("unix");
        // Zeroing first leaves every entry not set below null; version 2 takes xCurrentTimeInt64
        // but none of the system-call hooks.
        layer = sqlite3_vfs{};
        layer.iVersion = 2;
        layer.szOsFile = int(sizeof(File)) + real->szOsFile;
        layer.mxPathname = real->mxPathname;
        layer.zName = "kairon-failing-disk";
        layer.xOpen = xOpen;
        layer.xDelete = xDelete;
        layer.xAccess = xAccess;
        layer.xFullPathname = xFullPathname;
        layer.xDlOpen = xDlOpen;
        layer.xDlError = xDlError;
        layer.xDlSym = xDlSym;
        layer.xDlClose = xDlClose;
        layer.xRandomness = xRandomness;
        layer.xSleep = xSleep;
        layer.xCurrentTime = xCurrentTime;
        layer.xGetLastError = xGetLastError;
        layer.xCurrentTimeInt64 = xCurrentTimeInt64;
    }
    // The 1 makes this layer the default for connections opened after it.
    sqlite3_vfs_register(&layer, 1);
    syncCount = 0;
    folderSyncCount = 0;
    failAt = 0;
    failRemoval = false;
    failDirSync = false;
    diskFull = false;
    fullFor = nullptr;
    openFails = nullptr;
    readFails = nullptr;
    readCounted = nullptr;
    readFailAt = 0;
    readCount = 0;
    beforeRemoval = nullptr;
}

void remove()
{
    if (real) {
        // Making the real layer the default again hands new connections back to it.
        sqlite3_vfs_unregister(&layer);
        sqlite3_vfs_register(real, 1);
    }
}

int syncs() { return syncCount; }
int folderSyncs() { return folderSyncCount; }
// n counts from the syncs already made: with syncCount 5, failSync(1) makes the sixth sync fail; 0
// or below disarms.
void failSync(int n) { failAt = n > 0 ? syncCount + n : 0; }
void failJournalRemoval(bool on) { failRemoval = on; }
void failFolderSync(bool on) { failDirSync = on; }
void beforeJournalRemoval(std::function<void()> call) { beforeRemoval = std::move(call); }
void fillDisk(bool on) { diskFull = on; }
void fillDiskFor(std::function<bool(const std::string& path)> full) { fullFor = std::move(full); }
void failOpenFor(std::function<bool(const std::string& path)> broken) { openFails = std::move(broken); }
void failReadsFor(std::function<bool(const std::string& path)> broken) { readFails = std::move(broken); }
void failRead(int n, std::function<bool(const std::string& path)> of)
{
    // The count restarts here, so n counts from this call; the predicate reaches only files opened
    // afterwards, whose counted flag is set in xOpen.
    readCounted = std::move(of);
    readFailAt = n;
    readCount = 0;
}

} // namespace FailingDisk
