#pragma once
#include <QByteArrayView>
#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <functional>

// A file written whole or not at all. Its content goes to a temporary name in the
// folder of the file it replaces (written here, or by another writer such as the
// database engine), is flushed to the disk, takes its final name in one rename
// (a file of that name is replaced in the same step) and the folder is flushed:
// the name holds the old file or the new one, never a part of one. Every step is
// checked and fails by returning false with errno set (error() keeps it). A failed
// flush of a regular file is a failure; a folder or a special file that cannot be
// flushed (EINVAL) or lies on a read-only medium (EROFS) has nothing waiting to be
// written, and its flush counts as done.
//
// The steps are also offered one by one (the static functions) for work that puts
// several files in place together (StagedFiles). They all pass the one seam that
// tests use to make a step fail.
//
// The temporary names carry the mark of the process that made them (its machine,
// number and start: Process::ownMark), so that a later run can tell what a run
// that ended half-way left (BackupFiles and LeftoverClearing clear such leftovers by
// these forms):
//   numberedName              "<stem>-<mark>-<12 hex digits>.tmp"
//   reserveHidden, moveAside  ".<name>.<tag>-<mark>-<6 letters or digits>"
class WholeFile {
public:
    enum class Step { Create, Write, Sync, Rename, SyncFolder, Remove, Identify, List, Lock };

    // For tests: given the step and the path it works on (the new name of a rename),
    // the errno the step fails with, or 0 to take it.
    static std::function<int(Step, const QString&)>& faultForTest();

    // A name in `folder` that no file has yet, not made.
    static QString numberedName(const QString& folder, const QString& stem);
    // A hidden name beside `path`, made as an empty file (with the user's file mask)
    // so that nothing else takes it; the file is left open in *fd when fd is given.
    // An empty text when it cannot be made (errno set).
    static QString reserveHidden(const QString& path, QLatin1String tag, int* fd = nullptr);
    // Renames the file `path` to a hidden name beside it in one step (nothing is made
    // under that name before): the file is under its own name or under the hidden
    // one, never both. The hidden name, or an empty text when the rename failed
    // (errno set). The rename passes the fault seam as Step::Rename.
    static QString moveAside(const QString& path, QLatin1String tag);

    // Which file a name holds, to tell later whether the name holds it still: the
    // file itself (device and inode), its size and the moment of its last change
    // (nanoseconds since 1970; a rename keeps it).
    struct Identity {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        bool operator==(const Identity&) const = default;
    };
    // The identity of the file under `path` (a link followed); false with errno set
    // when the name cannot be looked at (ENOENT: nothing under it). Passes the fault
    // seam as Step::Identify.
    static bool identify(const QString& path, Identity& identity);

    // The names a folder holds ("." and ".." left out), every one of them or none:
    // false with errno set when the folder cannot be opened or a read of it fails,
    // so that a folder that cannot be read never looks empty. Passes the fault seam
    // as Step::List.
    static bool list(const QString& folder, QStringList& names);
    // An advisory lock (flock) taken on the open file `fd` named `path`, without
    // waiting (`how`: LOCK_EX or LOCK_SH); false with errno set (EWOULDBLOCK: another
    // holds it; ENOLCK and the like: the file system keeps no locks). Passes the
    // fault seam as Step::Lock.
    static bool lock(int fd, const QString& path, int how);

    // The single steps.
    static bool write(int fd, QByteArrayView data, const QString& path);
    static bool sync(int fd, const QString& path);
    static bool syncFolder(const QString& folder);
    static bool rename(const QString& from, const QString& to);
    // A rename that never replaces a file under `to`: false with EEXIST when one is
    // there. Where the file system cannot rename so in one step, the name is looked
    // at just before a plain rename. Passes the fault seam as Step::Rename.
    static bool renameNoReplace(const QString& from, const QString& to);
    // A file that is not there counts as removed.
    static bool remove(const QString& path);

    // The temporary file `temp`, not made yet (create, or another writer makes it).
    explicit WholeFile(const QString& temp);
    // A new file made now under reserveHidden(target, tag), open for write();
    // error() tells when it could not be made (path() is then empty).
    static WholeFile hiddenBeside(const QString& target, QLatin1String tag);
    // Closes the file and removes it unless it took its final name.
    ~WholeFile();
    WholeFile(WholeFile&& other) noexcept;
    WholeFile& operator=(WholeFile&&) = delete;
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    const QString& path() const { return path_; }
    bool placed() const { return placed_; }
    // Whether close() was called (whatever it gave).
    bool closed() const { return closed_; }
    // The errno of the step that failed last, and that step.
    int error() const { return error_; }
    Step failedStep() const { return step_; }

    // Makes the file, empty, and opens it for write(); fails when a file has the name.
    bool create();
    bool write(QByteArrayView bytes);
    // Flushes the content to the disk (a file another writer wrote is opened for
    // it) and closes the file.
    bool close();
    // Closes the file (unless close() was called), then gives it the name `target`; the folder is not
    // flushed (putInPlace, or the caller once for several files).
    bool takeName(const QString& target);
    // close, takeName and the folder flushed. A failure before the rename leaves the
    // target as it was; the file is then removed when the object goes.
    bool putInPlace(const QString& target);
    // Removes the file now (when not placed).
    bool discard();

private:
    bool failed(Step step);
    // ".<name>.<tag>-<mark>-" beside `path`, the random part to follow.
    static QString hiddenStem(const QString& path, QLatin1String tag);

    QString path_;
    int fd_ = -1;
    int error_ = 0;
    Step step_ = Step::Create;
    bool closed_ = false;
    bool placed_ = false;
    bool gone_ = false;
};
