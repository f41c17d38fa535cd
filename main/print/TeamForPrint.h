#pragma once
#include "Refusal.h"

// The organisation values the list reports print in their page headers,
// refreshed from the current organisation's record at the start of each list.
namespace DANTSET {

// Copies the first organisation row of CurrentTeamNo (the whole table's first row
// when it is empty) into TeamNo, TeamName, TeamShortName, TeamBoardName,
// PrintCourseKind, the fees and TeamRegStatus (three blanks for a Null 登録管理),
// in that order. With no row it changes nothing and hands back the E002 box for
// the caller to show once the database is closed. A database failure, or a Null in
// any other copied field, is thrown; the values copied before it stay changed.
std::optional<Notice> LoadTeamForPrint();

} // namespace DANTSET
