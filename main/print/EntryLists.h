#pragma once
#include "PrintSort.h"
#include "Prompter.h"
#include "ReportLayout.h"
#include "TeamForPrint.h"

#include <QDate>
#include <functional>

// The printed names of the events.
namespace Syumoku {
// Events 1 to 24: the distance right-aligned in four characters, then the stroke
// (" 100自由形    ", " ---リレー　 "); any other number gives the empty text.
QString GetEventName(int event);
} // namespace Syumoku

// The texts of the entry lists, one function for each rule of their layouts.
namespace EntryText {
// The eight-character entry time of event k from the 144-character entry times
// (a Null value: "--:--.--"): under a minute "   55.23", minutes " 1:05.23", "10:05.23".
QString entryTime(const QVariant& entryTimes, int event);
// The age in full years on `today` from a birth date yyyy/mm/dd or yy/mm/dd (19yy),
// right-aligned in three characters; three blanks when the date holds no year or
// its year or month and day are no numbers of at most four digits.
QString age(const QString& birthDate, const QDate& today);
// The 120-character entries line: up to four slots of distance, stroke initial and
// entry time, events in ascending order; `count` receives the number of entries.
QString entriesLine(const QString& flags, const QVariant& entryTimes, int* count);
// The same line with the time text of each event given by `timeOf` (event number in).
QString entriesLine(const QString& flags, const std::function<QString(int)>& timeOf, int* count);
// The 70-character matrix line of the entry flag lists: flag k (1 to 22) at its
// event's column, a "1" at 54 for the relay.
QString flagMatrix(const QString& flags);
// The 13 header lines of the entry flag lists (the print menu's and the one of an
// entry file read back): the title with the page, the date, the organisation's
// name and number, the stroke names and the distances written downwards.
std::vector<ReportLayout::Items> flagListHeader(int page, const QString& teamName, const QString& teamCode);
} // namespace EntryText

// The entry lists of the print menu run as the athlete lists do (see
// SwimmerLists.h), except that a list without a single entered athlete ends with
// the notice that no entry is registered, nothing printed and an empty caption.

// The entry time list: the entered athletes with their codes, their age and up to
// four entries with their entry times, 54 a page on rows 9 to 62.
namespace PRINT050 {
ReportLayout::ReportResult PrintEntryTimeList(const PrintSelect::SortOrder& order, DANTSET::PrintRequest& request,
                                              ReportCanvas& c, const Notifier& notify);
}

// The entry flag list: the entered athletes with a "1" under each event entered,
// 53 a page on rows 10 to 62.
namespace PRINT060 {
ReportLayout::ReportResult PrintEntryFlagList(const PrintSelect::SortOrder& order, DANTSET::PrintRequest& request,
                                              ReportCanvas& c, const Notifier& notify);
}
