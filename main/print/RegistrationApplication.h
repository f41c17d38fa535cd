#pragma once
#include "PrintContacts.h"
#include "PrintSort.h"
#include "ReportLayout.h"

#include <array>
#include <optional>

// The registration application: the athletes of the organisation's last
// registration submission who are still registered with it, with their fees, then
// the organisation registration summary page with the counts, the unit prices,
// the organisation fee, the grand total and the contact persons.
namespace PRINT030 {

// A count or an amount in ten characters: the digits (a "-" in front of a
// negative number) end at the ninth, the tenth stays blank. A number of ten or
// more characters has no place: AppError.
QString FormatAmount(qint64 n);

// What the summary page prints.
struct Summary {
    QString teamName, teamNo;
    std::array<QString, 5> counts;    // all, main, sub, others, ID card requests
    std::array<QString, 8> amounts;   // unit prices 幼小 中学 高校 大学 一般 高専, organisation fee, grand total
    PrintContacts::Person representative, publicity, contact;
    QString contactLabel;             // "  競泳関連" … "  ＯＷ関連"
};
// The summary page from the top of the current page (the caller starts it).
void PrintTeamApplicationSummary(ReportCanvas& c, const Summary& s);

// What the application takes from the screen that starts it: the current
// organisation's number (empty: the installation's own organisation row,
// ownTeamQuery, and every athlete), the responsible discipline (1 to 6, screen order) whose contact person
// the summary names, and whether the organisation fee is in the grand total.
struct Request {
    QString teamNo;
    int responsibleDisciplineNo = 0;
    bool payTeamFee = false;
};

// Why the application of the request's organisation cannot be printed, in its own
// box: no organisation, no registration data exported yet, no responsible
// discipline (連絡責任 blank included) or no name of its contact person, a missing
// name, telephone or postal code of the representative's or organisation's (no
// value, blanks and the empty postal-code mask alike), no organisation fee, a fee
// that is no whole number, no athlete, athletes to print or charge that lack a kanji
// name, sex, birth date, school category or its grade, or hold a value the athlete
// page refuses (SwimmerValues::refusedByPage; named), or a fee or the grand total
// too large for the amount boxes (named with its value). Nothing when it can. A
// failure of the check itself (the database) gives the application's failure box.
std::optional<Notice> ApplicationStop(const Request& request);

// Prints the application of the request's organisation in the chosen order. Hands back its
// completion box, one of the stops of ApplicationStop (nothing printed), or the
// printer's failure box after aborting the document.
// Once the document has ended, one transaction marks each printed athlete
// (状態管理 "3") and the organisation (登録管理 "1"); a failure anywhere leaves
// every status as it was. When that transaction fails the document is printed
// all the same: the box then says so, that the statuses were not saved, and why.
ReportLayout::ReportResult PrintRegistrationApplication(const PrintSelect::SortOrder& order, const Request& request,
                                                        ReportCanvas& c);

} // namespace PRINT030
