#pragma once
#include "PrintContacts.h"
#include "ReportLayout.h"

// The blank transfer application "年 度 ・ 期 中 異 動 願 い": the organisation's
// part filled in from its record, the athlete's part as lines to write on.
namespace BlankTransferApplication {

// The persons of the organisation row of `teamNo` (the installation's own when it
// is empty, ownTeamQuery); a field without a value is the empty text. No row, or a
// database failure, is thrown (AppError) for the standard error box.
struct Persons {
    PrintContacts::Person representative, publicity, contact;
};
Persons ReadPersons(const QString& teamNo);

// Prints the one page, headed by the loaded organisation of `team`, and ends the
// document; hands back the completion box, or after discarding the document the
// printer-failure box.
ReportLayout::ReportResult Print(const Persons& persons, const ReportLayout::ReportTeam& team, ReportCanvas& c);

} // namespace BlankTransferApplication
