#pragma once
#include "PrintSort.h"
#include "Prompter.h"
#include "ReportLayout.h"
#include "TeamForPrint.h"

// The athlete lists of the print menu: every athlete of the request's current
// organisation in the chosen order. Each refreshes the organisation header values
// in the request (a missing organisation row is told through `notify`, once the
// database is closed), reads its athletes, draws and ends the document, and hands
// back its completion box, or its failure box after aborting the document (no
// athlete at all is a failure: nothing is printed); either way with its name as
// the caption for the print menu's report label.

// The detail list: two lines an athlete (numbers, names, telephones, sex, birth
// date, home address), 26 athletes a page on rows 8 to 59; athletes without a
// kana name are left out.
namespace PRINT010 {
ReportLayout::ReportResult PrintSwimmerDetailList(const PrintSelect::SortOrder& order, DANTSET::PrintRequest& request,
                                                  ReportCanvas& c, const Notifier& notify);
}

// The list: one line an athlete with its running number, 53 a page on rows 9 to
// 61; athletes without either name are left out and take no number.
namespace PRINT020 {
ReportLayout::ReportResult PrintSwimmerList(const PrintSelect::SortOrder& order, DANTSET::PrintRequest& request,
                                            ReportCanvas& c, const Notifier& notify);
}

namespace SwimmerListText {
// A birth date prints as every path reads it (SwimmerValues::birthDate): one
// stored as yy/mm/dd with its century (85/04/02 is 1985/04/02, 12/09/09 is
// 2012/09/09); another text whose first "/" is its third character with the
// century of its first two digits; any other text as stored.
QString fullYear(const QString& stored);
// The heading of the athlete list's page `page` (also the athlete list of a
// submission folder): title, page number, date, the loaded organisation's name
// and number, the column names and the rule.
void printListHeader(ReportCanvas& c, int page, const QString& teamName, const QString& teamNo);
} // namespace SwimmerListText
