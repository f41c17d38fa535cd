#pragma once
#include <QString>

// Files of the backup and the restore: a temporary file that is removed unless it is
// put in place, and the rename that puts it there.
namespace BackupFiles {

// Error numbers of file operations, as the file system reports them to the user.
constexpr int PathNotFound = 76;
constexpr int PathFileAccess = 75;
constexpr int CannotWrite = 70;

// A temporary file name in a folder that no file has yet ("KRNMERBK-<random>.tmp").
// The file is removed when the object goes, unless it was put in place.
class TempFile {
public:
    TempFile(const QString& folder, const QString& stem);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const QString& path() const { return path_; }
    // Makes the file an empty file (for a writer that wants one to exist).
    void create();
    // Flushes the file to the disk and renames it to `target`, replacing a file of
    // that name in one step. Throws AppError on failure; the temporary file then
    // goes as usual.
    void putInPlace(const QString& target);

private:
    QString path_;
    bool placed_ = false;
};

// Throws AppError 76 when the folder does not exist.
void requireFolder(const QString& folder);

} // namespace BackupFiles
