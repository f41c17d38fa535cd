#pragma once
#include <QList>
#include <QString>

// Files of one submission written under temporary names in their folder and put
// in place together once the submission's database work has been committed, so
// that the folder holds either the whole new submission or what it held before.
// The staged files still waiting when the object goes are removed.
class StagedFiles {
public:
    StagedFiles() = default;
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;
    ~StagedFiles();

    // Reserves the temporary name under which the file `finalPath` is written now
    // (a hidden file in the same folder). Fails with the platform's file error
    // (the folder missing, not writable) naming the final file.
    QString stage(const QString& finalPath);

    // Renames each staged file to its final name, in the order staged; a file of
    // the same name in another letter case is replaced. Fails with the platform's
    // file error naming the final file; the files not yet renamed are then removed.
    void putInPlace();

    // Removes the staged files now.
    void discard();

private:
    struct Entry {
        QString staged;
        QString final;
    };
    QList<Entry> files_;
};
