#pragma once

// Loading the current organisation into the registration screen and the program-wide
// state, the two settings loaders, and the buttons that need a numbered organisation.
// Database errors are not caught: they reach the calling screen.

// Reads the current organisation (the last row when CurrentTeamNo is empty, which
// then becomes that row's number) into the header and the organisation page of
// FormMAIN1 (loaded hidden when it is not loaded), the contact arrays and the loaded
// organisation's variables; shows 競泳 on the contact tab; moves the focus when the
// screen is shown.
void LoadCurrentTeam();

// The organisation's number, short name, competition settings and fees as stored,
// from the first row of CurrentTeamNo (of the table when it is empty); a Null field
// gives blanks of the field's width.
void LoadTeamSettings();

// The same fields except the competition number; a Null field gives the empty text.
void ReloadTeamFeeSettings();

// Enables (1) or disables (0) the buttons that need a numbered organisation on the
// opening screen and the registration screen; the system-processing button is only
// ever enabled here. Any other flag changes nothing.
void EnableTeamButtons(int flag);
