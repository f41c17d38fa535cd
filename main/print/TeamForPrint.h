#pragma once
#include "Refusal.h"

#include <QString>

// The organisation values the list reports print in their page headers,
// refreshed from the current organisation's record at the start of each list.
namespace DANTSET {

// The values a refresh copies, named as in the program state that keeps them
// from one list to the next.
struct PrintTeam {
    QString TeamNo, TeamName, TeamShortName, TeamBoardName, PrintCourseKind;
    QString TeamFee, FeeElementary, FeeJuniorHigh, FeeHighSchool, FeeTechCollege, FeeUniversity, FeeGeneral;
    QString TeamRegStatus;
};

// What the print menu's lists take from the program state: the current
// organisation's number (empty: every organisation) and the values of the last
// load. A list refreshes `team` in place; the screen keeps what it hands back.
struct PrintRequest {
    QString currentTeamNo;
    PrintTeam team;
};

// Copies the organisation row of `currentTeamNo` (the installation's own when it
// is empty, ownTeamQuery) into TeamNo, TeamName, TeamShortName, TeamBoardName,
// PrintCourseKind, the fees and TeamRegStatus (three blanks for a Null 登録管理),
// in that order. With no row it changes nothing and hands back the E002 box for
// the caller to show once the database is closed. A database failure, or a Null in
// any other copied field, is thrown; the values copied before it stay changed.
std::optional<Notice> LoadTeamForPrint(const QString& currentTeamNo, PrintTeam& team);

} // namespace DANTSET
