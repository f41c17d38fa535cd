#pragma once
#include "PrintSort.h"
#include "Refusal.h"
#include "ReportLayout.h"
#include "TeamForPrint.h"

#include <QString>

// Starting the reports from the screens: the canvas of the installation's print
// target, the boxes the reports hand back, the questions asked before them.
namespace PrintSelect {

// The organisation of the reports as the program state holds it: the current
// organisation's number and the loaded organisation's number, name and short name.
ReportLayout::ReportTeam ReportTeamFromState();
// A list's request from the program state (the current organisation's number and
// the values of the last load), and the values a list refreshed back into it.
DANTSET::PrintRequest PrintRequestFromState();
void KeepLoadedTeam(const DANTSET::PrintTeam& team);

// The report names of the print menu's kinds (1, 2, 3, 5, 6), as the dialog shows them.
QString ReportCaption(int kind);

// Starts the report of PrintReportKind in the order of the three keys: for the
// registration application it first asks whether the organisation fee is paid as
// new this year. The report's notices, its completion or failure box follow; any
// other kind starts nothing. A list's caption goes to the print menu's label
// (PrintMenuLabel) and the organisation values it refreshed back to the state.
void PrintSelectedReport(const SortOrder& order);

// The relay entry list of the print menu's relay button, after its question: the
// list and its notice, or "ﾘﾚｰﾃﾞｰﾀはありません". A failure is thrown for the
// standard error box. True when the list was printed.
bool PrintRelayList();

// Shows a box a report or a check handed back (one OK button).
void ShowBox(const Notice& box);

} // namespace PrintSelect
