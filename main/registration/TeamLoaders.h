#pragma once
#include "TeamRecord.h"

#include <optional>

// Loading the current organisation into the program-wide state and the two settings
// loaders. They touch no screen; database errors are not caught: they reach the
// calling screen.

// Reads the current organisation (the last row when CurrentTeamNo is empty, which
// then becomes that row's number) into the contact arrays and the loaded
// organisation's variables, and returns its row for the registration screen to
// show (FormMAIN1::showTeam). std::nullopt when there is no such row: nothing
// changes then.
std::optional<TeamRow> LoadCurrentTeam();

// The organisation's number, short name, competition settings and fees as stored,
// from the first row of CurrentTeamNo (of the table when it is empty); a Null field
// gives blanks of the field's width.
void LoadTeamSettings();

// The same fields except the competition number; a Null field gives the empty text.
void ReloadTeamFeeSettings();
