#pragma once
#include "Prompter.h"
#include "Refusal.h"
#include "ReportLayout.h"

#include <QDate>
#include <QString>

// The lists printed from a folder on the floppy-check page, in the file's order,
// under the loaded organisation of `team` (not the file's: the screen takes it
// from the program state). Each
// reads its file, draws, ends the document when it drew anything and hands back
// the box to show: the empty-file notice (nothing drawn) or the completion box.
// A failure (the file missing or malformed, a printer fault) discards what was
// drawn and is raised with the list's source.
namespace FdLists {

// The athlete list of a registration submission (Krnmerdt.csv): one line an
// athlete with its running number, 53 a page on rows 9 to 61. A sex or birth
// date without a value prints as blanks of its column's width.
// Failures are raised under "FdLists::PrintSwimmerList".
Notice PrintSwimmerList(const QString& folder, const ReportLayout::ReportTeam& team, ReportCanvas& c);

// The entry time list of a competition-entry folder (RIZARUTO.csv): each athlete
// entered for at least one event, with sex, school category, age and up to four
// entries with their times, 54 a page on rows 9 to 62. An athlete with more than
// four entries keeps its row without entries and is told through `notify`.
// Failures are raised under "FdLists::PrintEntryTimeList".
Notice PrintEntryTimeList(const QString& folder, const ReportLayout::ReportTeam& team, ReportCanvas& c,
                          const Notifier& notify);

// The eight-character time text of event k from the 144-character entry times:
// no time prints eight blanks, "  2345" "   23.45", " 12345" " 1:23.45",
// "123456" "12:34.56"; a slot of one to three characters prints as it stands.
QString timeText(const QString& entryTimes, int event);
// The age in full years on `today`, right-aligned in three characters, from a
// birth date yyyy/mm/dd or yy/mm/dd (19yy); three blanks for any other value.
QString ageText(const QString& birthDate, const QDate& today);

} // namespace FdLists
