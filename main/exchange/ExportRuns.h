#pragma once
#include "LeftoverClearing.h"

#include <QString>

#include <optional>

// The installation's record of its submission exports' runs: each run takes a
// stamp of its own (the date and time its rows are stamped with), and the record
// it leaves beside its files while it waits for its commit tells, to this
// installation alone, whether that run committed.
namespace ExportRuns {

// A stamp taken by a run.
struct RunStamp {
    QString stamp;   // "yyyy/MM/dd HH:mm:ss"
    QString mark;    // the mark drawn for the installation's record
    QString before;  // the last stamp taken before it (empty: none)
    qint64 serial = 0;  // the run's number among the installation's runs
    // What the run leaves in its stamp files while it waits for its commit: its
    // stamp, the installation's mark (a digest of the drawn mark, of the computer
    // and of the place of the program's Data folder, which a copy of the folder
    // cannot share), the installation's identity (a digest of the drawn mark alone,
    // kept by a moved or copied folder) and the run's number.
    QString record() const;
};

// Takes the run's stamp: the clock's second, or the second after the last run's
// when that is not earlier and lies within a minute of the clock (a clock that was
// once set ahead and put right takes the clock's time again), recorded in
// Data/ExportRun.txt (flushed to the disk) before it is used. Fails naming that
// file when it cannot be read or written.
RunStamp takeStamp();
// A run that failed with its stamp files all removed gives its stamp back. Where
// that cannot be done, the next run takes a later second: nothing is lost.
void giveBack(const RunStamp& run);

// Whether the run whose record is `record` committed its stamps (an organisation
// or athlete row carries its stamp). No answer when this database cannot tell: the
// run is another installation's (without why), or this installation's made before
// its program folder moved or was copied, or its computer's identity changed, or
// by a copy of it made before the run that has not counted it (all with why, as
// this installation's), or the database or Data/ExportRun.txt cannot be read (with
// why; a damaged Data/ExportRun.txt named to be removed too). A record of the
// earliest form (the stamp alone) is asked as StampsCommitted.
LeftoverClearing::Answer RunCommitted(const QString& record);
// Whether a text is such a record (or a stamp alone, the earliest form).
bool IsRunRecord(const QString& text);
// The question the clearing of an export's leftovers asks (IsRunRecord,
// RunCommitted): given to every set of files staged into an export folder and to
// the clearing at KAIRON's start.
LeftoverClearing::CommitQuestion RunQuestion();

// Whether the stamps of the export whose stamp is `stamp` are committed: an
// organisation or athlete row carries it. std::nullopt when the database cannot
// be read (missing, in use by another program).
std::optional<bool> StampsCommitted(const QString& stamp);
// Whether a text is an export stamp as an export takes it ("yyyy/MM/dd HH:mm:ss",
// a real date and time).
bool IsStamp(const QString& text);

} // namespace ExportRuns
