#pragma once
#include "ExchangeRecords.h"
#include "Refusal.h"

#include <QList>
#include <QString>

// The three submission buttons of the system menu: the registration submission
// (with the version file KrnVerDat.txt, staged first and put in place with the
// data files), the mid-year transfer and the annual transfer, each through the
// submission export.
namespace SubmissionExport {

enum class Kind { Registration, MidYearTransfer, AnnualTransfer };

// The warning when the list of athletes to submit is empty.
Notice noSwimmerChosen();

// Writes the submission of the keyed athletes of organisation `teamNo` into
// `folder` and returns the notice to show: written, or no athlete line to write
// (what was written and stamped then stays, the version file too); a registration
// submission with athletes that lack a kanji name, sex, birth date or school category writes
// nothing and names them; a submission of any kind in which two athletes hold one
// registration number writes nothing and names them with the number. `withPrivate`
// is taken by the two transfers; the registration submission always carries the
// private data. A failure is raised with the source of the step that failed
// ("MFileManager::WriteKrnVerDat" when the version file cannot be made) and a
// line that says what the folder holds: after a failure the folder holds what it
// held before, the version file included. `startedWithTeamArg` (the program was
// started with an organisation number) marks the version file's version text.
Notice Run(Kind kind, const QString& folder, const ExportKeys& keys, const QString& teamNo, bool withPrivate,
           bool startedWithTeamArg);

} // namespace SubmissionExport
