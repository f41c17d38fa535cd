#pragma once
#include "AppError.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the sets of files a run staged (StagedFiles) leave in a folder when the run
// ends half-way (killed, a power cut), and their clearing by the next set staged
// into that folder and by KAIRON's start (ExportFolders).
//
// The hidden names are ".<name>.new-<mark>-<6 random characters>" for a new file,
// ".<name>.old-<mark>-<6 random characters>" for a file set aside, an empty
// ".<name>.none-<mark>-<6 random characters>" for a name under which nothing stood
// and ".<name>.wait-<mark>-<6 random characters>" for the run's stamp (the record of
// the work whose commit the set waits for, and the files the run places), <mark>
// the machine and process that made them (Process::ownMark).
namespace LeftoverClearing {

extern const QLatin1String kNewTag;
extern const QLatin1String kOldTag;
extern const QLatin1String kNoneTag;
extern const QLatin1String kWaitTag;

// A hidden name of a staged set beside an exchange file the program writes
// (ExchangeLayout::WrittenFiles, in any letter case).
struct HiddenName {
    enum class Kind { New, Old, None, Wait };
    QString ownName;  // the exchange file's name
    Kind kind = Kind::New;
    QString maker;    // the mark of the process that made it
};
std::optional<HiddenName> hiddenName(const QString& name);

// A file a run puts in place, as the run's stamp records it before the run sets
// any earlier file aside: its name, size, the moment of its last change and a
// SHA-256 digest of its bytes. The clearing takes a file under that name for the
// run's own only when all of them agree; any other file there stands.
struct PlacedFile {
    QString name;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    QByteArray digest;
};
// What a run writes into its stamp before it sets any file aside: the record of
// the work it waits for (empty when it waits for none) on the first line, then one
// line for each file it puts in place in that folder.
QByteArray stampContent(const QString& record, const QList<PlacedFile>& placed);

// What the work a run waited for says about its commit, as the installation that
// asks can tell it.
struct Answer {
    std::optional<bool> committed;  // none: this installation cannot tell
    // Why it cannot tell, in words; empty: the run is another installation's (its
    // own start settles it).
    QString why;
    // The run is this installation's, made before its program folder moved, its
    // computer's identity changed or the folder was copied: no other KAIRON will
    // settle it.
    bool ownRun = false;
    // A file of the installation that must go too before its runs can be judged
    // again (its run record, damaged).
    QString alsoRemove;
};
// The question the clearing asks about the record a run left in its stamp; the
// work's owner (the export) answers it. Without a question every record counts
// as one nobody here can judge.
struct CommitQuestion {
    std::function<bool(const QString& text)> isRecord;  // a text the export writes as its record
    std::function<Answer(const QString& record)> committed;
};

// What a clearing found.
struct Outcome {
    // The folder is clear of this machine's runs (false: a run still at work left
    // its hidden files there, or an ended run's set stays undecided).
    bool clear = false;
    // The ended runs whose work the question cannot judge: their files stay as
    // they are. Their hidden files (their names alone), the exchange files they
    // concern, why, whether another KAIRON can settle them and the installation's
    // files to remove too.
    QStringList undecided;
    QStringList concerned;
    QStringList reasons;
    bool othersToSettle = false;
    QStringList alsoRemove;
    // The files that stand under names an undone run had put its files under, left
    // because they are not the run's (another program placed them since): the run's
    // earlier files under those names went.
    QStringList left;
};

// Clears what the runs that ended half-way left in `folder`: only hidden names of
// the form above made on this machine by a process that has ended (the files of a
// run still at work, in this process or another, or of another machine sharing the
// folder stay, as does every other name). A stamp that a run still holds locked
// counts as that run at work. A new file goes. A run that had not put every new
// file in place (a new file of it is left), or that put them all but whose work the
// question says did not commit, had not finished: the files it put in place go,
// each only where the name still holds the very file its stamp recorded (any other
// file stands, and is told in Outcome::left), and the files it set aside take their
// names again where the names are free (they go where another file stands), its
// marks of names that held nothing go, so the folder holds its old set or the set
// another program placed since. A run that put files in place with no record of
// them (an earlier version's) stays undecided. A finished run's files set aside go,
// except where no file stands under their name (any letter case): they take it
// again. An old file never takes a name that a file holds meanwhile.
//
// An ended run of another machine whose record the question says is this
// installation's own (the computer's identity changed, the program folder moved or
// copied) stays undecided too, never counted clear unsaid.
//
// Nothing in the folder is touched, and an AppError naming the folder is raised,
// when the folder cannot be listed or a stamp cannot be read (not the text of a
// stamp: garbage, NUL bytes; no regular file, a folder too; unreadable: it says
// what to do). Each step stops at its first failure, before the next one changes
// anything: a failure is raised naming what could be neither put back nor removed.
Outcome clear(const QString& folder, const CommitQuestion& question);

// The refusal of a folder where an ended run's set stays undecided: it names the
// folder and the files, and says what the user can do: delete the set's files and
// the hidden ones named (and the installation's files named) and export again, or
// first start the other KAIRON where another may settle it.
AppError undecided(const QString& folder, const Outcome& outcome);

// What the start tells of the files it left standing (Outcome::left).
AppError leftStanding(const QString& folder, const Outcome& outcome);

} // namespace LeftoverClearing
