#pragma once
#include "WholeFile.h"

#include <QString>

// Files of the backup and the restore: a temporary file that is removed unless it is
// put in place, and the rename that puts it there.
namespace BackupFiles {

// Error numbers of file operations, as the file system reports them to the user.
constexpr int PathNotFound = 76;
constexpr int PathFileAccess = 75;
constexpr int CannotWrite = 70;

// A temporary file name in a folder that no file has yet (WholeFile::numberedName):
// the stem, the mark of this process (its machine's name and identity, the
// system's start, its number and start: Process::ownMark) and twelve random hex
// digits ("KRNMERBK-pc1-<32 hex digits>-3f2a9c1b-4711-123456-0123456789ab.tmp"),
// written whole (WholeFile).
// The file is removed when the object goes, unless it was put in place, with the
// journal files the database engine may have left beside it.
class TempFile {
public:
    TempFile(const QString& folder, const QString& stem);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const QString& path() const { return file_.path(); }
    // Makes the file an empty file (for a writer that wants one to exist).
    void create();
    // Flushes the file to the disk and renames it to `target`, replacing a file of
    // that name in one step, then flushes the folder. Throws AppError when any of
    // these fails: before the rename the temporary file then goes as usual; a
    // failure to flush the folder after it is DbError::Unconfirmed, saying that
    // the file was replaced but the disk did not confirm it.
    void putInPlace(const QString& target);

    // Removes the file now (unless it was put in place). Throws AppError naming it,
    // with the reason, when it cannot be removed.
    void remove();

    // Whether the file has taken its target's name.
    bool placed() const { return file_.placed(); }

private:
    WholeFile file_;
};

// Removes from `folder` what a run that ended without cleaning up (killed, a power
// cut) left of its temporary files named with `stem`: the temporary file, the file
// the schema made under its name (Schema::stagingSuffix) and the engine's journal
// files of both. Only names of exactly that form made on this machine by a process
// that has ended go: the files of a run still at work, in this program or another,
// or of another machine sharing the folder, stay, as does every other name. Throws
// AppError 75 naming a file that cannot be removed, or the folder when it cannot be
// read.
void removeLeftovers(const QString& folder, const QString& stem);

// Throws AppError 76 when the folder does not exist, 71 (RunError::DiskNotReady)
// with the reason when it cannot be looked at.
void requireFolder(const QString& folder);
// requireFolder, and a file can be made in the folder (one of the temporary names
// of `stem`, made and removed at once): throws AppError 70 saying why not (a
// read-only folder or disk, a full disk) before any work is done.
void requireWritableFolder(const QString& folder, const QString& stem);

// Gives `file` the permission bits of `like` (a file that is about to be replaced
// by it). Throws AppError when they cannot be read or set.
void copyPermissions(const QString& like, const QString& file);

} // namespace BackupFiles
