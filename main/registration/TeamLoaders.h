#pragma once
#include "TeamRecord.h"

#include <optional>

// Loading the current organisation into the program-wide state and the two settings
// loaders. They touch no screen; database errors are not caught: they reach the
// calling screen.

// Reads the current organisation (the installation's own when CurrentTeamNo is
// empty, ownTeamQuery, whose number it then becomes) into the contact arrays and the loaded
// organisation's variables, and returns its row for the registration screen to
// show (FormMAIN1::showTeam). std::nullopt when there is no such row: nothing
// changes then.
std::optional<TeamRow> LoadCurrentTeam();

// The organisation's number, short name, competition settings and fees as stored,
// from the organisation row of CurrentTeamNo (ownTeamQuery); a Null field
// gives blanks of the field's width.
void LoadTeamSettings();

// The same fields except the competition number; a Null field gives the empty text.
void ReloadTeamFeeSettings();
