#pragma once
#include "ExchangeRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class StagedFiles;
class TeamOnRecord;

// The submission export: the organisation file Teamdt.csv and the athlete file
// Krnmerdt.csv of one organisation written to a folder, and the organisation row
// and every athlete written stamped with application status 1 and the export's
// date and time (a second of the run's own: ExportRuns), all in one database
// transaction.
namespace MDataTransport {

// What a transfer export marks: 0 a registration submission, 1 a mid-year
// transfer, 2 an annual transfer.
enum TransferKind : qint16 { Registration = 0, MidYearTransfer = 1, AnnualTransfer = 2 };

// Writes the submission of the keyed athletes of organisation `team` (checked
// against its record on the database the caller holds through the export) into
// `folder`, as a CSV submission stamped with status 1; true when at least one
// athlete line was written.
//
// The athletes are written as they are read, never all held at once. The files
// are written under temporary names first, joining a set the caller has staged
// before (the registration submission's version file); they take their names
// (the files they replace set aside) just before the stamps are committed, and
// the files set aside are removed only after the commit. A failure anywhere
// before that rolls the stamps back and puts the old files back, so the folder
// holds the whole new submission or what it held before, and the stamps agree
// with it; the message then says so. A failure is raised again with the source
// of the step that failed ("MDBManager::…", or "MDataTransport::WriteFile_Team" /
// "MDataTransport::WriteFile_Swimmer" for the files, "MDataTransport::RunExport"
// for the commit).
bool DTRNExport(const QString& folder, const ExportKeys& keys, const TeamOnRecord& team, qint16 transferKind,
                bool withPrivate, StagedFiles& files);

// The keyed athletes a submission of the kind would write that hold a value the
// athlete page refuses or, for a registration submission, lack a kanji name, a
// kana name, a sex, a birth date, a school category or its grade, a discipline or
// a kind of registration (SwimmerValues::refusedByPage),
// one line naming each (SwimmerValues::missingLine), in the export's order.
QStringList IncompleteSwimmers(const ExportKeys& keys, const TeamOnRecord& team, qint16 transferKind = Registration);

// The registration numbers that two keyed athletes or more of the submission
// (registration or transfer, `transferKind`) would send, one line naming each
// number and its athletes (SwimmerFileExport::SharedNumbers).
QStringList SharedNumberSwimmers(const ExportKeys& keys, const TeamOnRecord& team, qint16 transferKind);

} // namespace MDataTransport
