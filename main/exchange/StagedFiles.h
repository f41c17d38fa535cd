#pragma once
#include "AppError.h"
#include "LeftoverClearing.h"

#include "WholeFile.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The files of one export written together: each new file is written under a
// temporary name beside its final name, and only when every one is complete are
// they put in place. Until the caller keeps the new set (after its database work
// is committed), the files they replace wait under hidden names beside them, so
// that after any single failure the folder holds the whole new set or the whole
// old set, never a mixture. Each file is a WholeFile (every write, flush and rename
// checked, the folder flushed once the set is in place). A failure is
// raised with the source given for the file concerned, its description followed
// by a line that says what the folder holds.
//
// The hidden names and what the clearing of a run that ended half-way does with
// them are LeftoverClearing's. The stamp is made beside the first file staged
// into each folder when it is staged, empty; before any file is set aside it gets
// the record of the work the set waits for (if any) and the identity of each file
// to be placed in that folder (LeftoverClearing::stampContent), so that a clearing
// takes away only those very files. The run holds an advisory lock (flock) on it
// until the set is kept
// or undone: the clearing never takes the files of a run whose stamp it cannot
// lock, whatever the marks say (machines of one name and no identity), and a run
// does not go on in a folder where another run's stamp is locked (othersWait),
// so that two programs sharing a folder (two installations, two computers)
// never export into it at once. A folder whose file system keeps no locks is
// refused. A file is set aside by one rename to a name nothing held before
// (WholeFile::moveAside), so a hidden old file always holds the file it replaced.
// What a run that ended half-way left of them is cleared by the next set staged
// into that folder, and by KAIRON as it starts in every folder an export has
// written to (LeftoverClearing::clear, ExportFolders).
class StagedFiles {
public:
    // `question` tells the clearing of a folder's leftovers whether the work an
    // ended run waited for committed (none: no record is judged here).
    explicit StagedFiles(LeftoverClearing::CommitQuestion question = {}) : question_(std::move(question)) {}
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;
    // A set not kept: the new files are removed and the old ones put back.
    ~StagedFiles();

    // Starts the new file for `finalPath` under a temporary name in its folder
    // (a hidden file) and returns its number. Fails with the platform's file error
    // (the folder missing, not writable) naming the final file.
    // The first file staged into a folder clears that folder's leftovers first
    // (LeftoverClearing::clear with the set's question, its failure raised under
    // `source`; refused as LeftoverClearing::undecided tells it while an ended
    // run's set there stays because the question cannot tell whether its work
    // committed), is remembered for the clearing at KAIRON's start
    // (ExportFolders::remember) and gets the run's stamp beside it, locked (a
    // folder that keeps no locks is refused naming it); while another run's stamp
    // there is locked, it waits up to othersWait() and is then refused naming the
    // folder and that stamp.
    int stage(const QString& finalPath, const QString& source);
    // Appends bytes to a started file.
    void write(int file, const QByteArray& bytes);
    // Ends a started file: its bytes are flushed to the disk.
    void close(int file);
    // A file whose bytes are all in hand: stage, write and close in one; returns
    // its number.
    int stageWhole(const QString& finalPath, const QString& source, const QByteArray& bytes);

    // The staging steps every export takes, in their order: `write` stages and
    // writes the files (and may name the work they wait for: awaitCommit); they
    // are put in place; `commit`, when given, does that work once they are
    // confirmed in place (confirmInPlace). Any failure up to there brings the
    // folder back (restore) and is raised as `told` makes it of the failure and
    // the line that says what the folder holds. Then the set is kept (keep: its
    // failure raised as it is).
    using Told = std::function<AppError(const AppError& failure, const QString& folderLine)>;
    void writeSet(const std::function<void()>& write, const std::function<void()>& commit, const Told& told);

    // The work the files belong to commits after they are put in place (the
    // submission's stamps): `record` is what tells whether it did
    // (the question the set was made with). putInPlace writes it into the stamp of
    // each folder with the identity of each file to be placed there (whether or
    // not the set awaits a commit), flushed to the disk before any file is set
    // aside, so that a clearing takes away only the files this set placed; it
    // goes after the old files with keep() or restore(): a run that ended between
    // the files put in place and the commit leaves it, and the clearing of its
    // leftovers (LeftoverClearing::clear) then asks whether the work committed.
    void awaitCommit(const QString& record) { record_ = record; }
    // Puts the closed files in place, in the order staged: the files of the same
    // names (in any letter case) are set aside first, then each new file takes its
    // name and the folder is flushed. On a failure the folder is brought back to
    // its old set before the error is raised. Closing, putInPlace and keep tell
    // the last count again after each step (WorkProgress::again), so that the
    // windows stay painted while the disk works.
    void putInPlace();
    // After putInPlace, right before the work the set waits for commits: fails
    // (ExchangeError::PathFileAccess, naming the file) when a file put in place or
    // a stamp is no longer the one this set made (another program's clearing undid
    // the set under it), so that the work is not committed over an undone set.
    void confirmInPlace() const;
    // After the new set is in place: it stays, and the old files set aside go.
    void keep();
    // After a failure anywhere in the work the files belong to: the new files go
    // (placed or not) and the old ones take their names again, each only where
    // the name holds nothing then: a file another program put under it stays
    // (the old one goes). Returns the line that says what the folder holds (the
    // old set, the names another program's files hold, or what could not be put back).
    QString restore();

    // How long the first file staged into a folder waits while another program's
    // run (on this computer or another sharing the folder) holds its stamp there,
    // before the stage is refused naming the folder.
    static std::chrono::milliseconds& othersWait();

    // Whether any file was staged.
    bool isEmpty() const { return files_.empty(); }

    // The line of a failure's message when the folder holds what it held before.
    static QString folderUnchanged();

private:
    struct Aside {
        QString ownName;   // the name it had
        QString aside;     // the hidden name it waits under
    };
    struct Entry {
        WholeFile file;     // the new file under its hidden name
        std::unique_ptr<QCryptographicHash> digest;  // of the bytes written
        QString final;
        QString source;
        bool placed = false;  // under its final name
        QList<Aside> old;
        QString none;         // the mark of a final name that held nothing
        WholeFile::Identity identity;  // the new file's, taken before it is placed (confirmInPlace)
    };
    // The run's stamp in one folder, held open and locked.
    struct Stamp {
        QString folder;
        QString path;
        int fd = -1;
    };
    // The first file staged into a folder: clears the folder's leftovers, lists
    // it, and holds the run's stamp there once no other run's stamp is held.
    void holdFolder(const QString& final, const QString& source);
    // Makes and locks the stamp beside `final`, the first file of its folder.
    void holdStamp(const QString& final, const QString& source);
    // A stamp in `folder` other than `own` that a run holds locked (empty: none).
    // A failed listing of the folder is raised under `source`.
    static QString lockedStamp(const QString& folder, const QString& own, const QString& source);
    // Whether the new file of the entry is the one under its final name (false:
    // another file or none); none, errno set, when the name cannot be looked at.
    static std::optional<bool> isOurs(const Entry& e);
    // The error of a failed call on the entry's file, raised under its source.
    static AppError failure(int err, const Entry& e);
    void undoPlacing();
    void removeStaged();
    // Writes the record and the files to be placed (LeftoverClearing::stampContent)
    // into the stamp of each folder (errno set on a failure, the first entry of the
    // folder concerned in *failed, its stamp in *stamp).
    bool writeRecords(const Entry** failed, QString* stamp);
    // The first file of each folder the files go into, in the files' order.
    std::vector<const Entry*> firstOfEachFolder() const;
    // Removes the stamps and lets their locks go; the paths of those that stay.
    QStringList removeRecords();

    LeftoverClearing::CommitQuestion question_;
    QStringList problems_;  // what could not be undone
    QStringList others_;    // the names another program's files took meanwhile (undoPlacing)
    QStringList cleared_;   // the folders whose leftovers are cleared

    std::vector<Entry> files_;
    bool inPlace_ = false;
    QString record_;         // what tells whether the work committed (awaitCommit)
    std::vector<Stamp> stamps_;  // one a folder, in the order the folders came
};
