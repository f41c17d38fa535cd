#pragma once
#include <QString>

// The registration screen's ways to screens of other parts of the program, and the
// opening screen's ways to the registration screen. A screen of another part opens
// once it is part of the program; until then its opener tells the user plainly that
// the function is not in this build and returns false, and the registration screen
// stays as it is.
namespace RegistrationLinks {

bool openSystemMenu();        // FormTMENU
bool openPrintMenu();         // FormPRINT
bool openEntryScreen();       // FormEntry2, loaded afresh
bool openFeeScreen();         // FormKIHON
bool showExtendedFunctions(); // FormExt01, as it was left

// Shows the opening screen Form初画面 again.
void returnToOpeningScreen();

// The opening screen's organisation-dependent launchers (xCmdBtn7, xCmdBtn4,
// xCmdBtn6), when the opening screen is loaded.
void enableOpeningScreenButtons(bool enabled);

// ---- what the opening screen asks of the registration screen --------------------------
// Start-up: the registration screen loaded without being shown and the current
// organisation loaded into it; returns the text of its organisation-number box.
QString loadHiddenForStartUp();
// The basic-functions launcher: the current organisation reloaded, LoadedTeamNo from
// the organisation-number box, the screen shown on the organisation page's first tab
// with the athlete picker hidden and the focus on the number box.
bool showFromOpeningScreen();
// Puts the three functions above, the fee screen and EnableTeamButtons into the
// opening screen's links.
void wireOpeningScreen();

} // namespace RegistrationLinks
