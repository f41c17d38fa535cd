#pragma once
#include <QString>
#include <functional>

// How the opening screen reaches the screens of the other subsystems. The main
// program puts the real screens in place at start; until a screen is linked, its
// launcher tells the user plainly that the function is not in this build. Tests
// set these to record the calls.
struct ScreenLinks {
    // Start-up: loads the registration screen without showing it, loads the
    // current organisation into it (an empty CurrentTeamNo becomes the last
    // organisation row's number) and returns the text of its organisation-number
    // box. Not linked: nothing is loaded and the empty text is returned.
    std::function<QString()> loadRegistrationHidden;

    // The launchers, each run after its password gate. Each returns true when its
    // screen is now shown; the opening screen then hides itself.
    // Basic functions: the registration screen with the current organisation
    // (loaded if needed, LoadCurrentTeam, LoadedTeamNo set from its organisation-
    // number box, athlete picker hidden, organisation page on its first tab, the
    // number box focused).
    std::function<bool()> openRegistration;
    std::function<bool()> openFees;          // the fee and competition settings screen
    std::function<bool()> openPrintMenu;     // the print menu
    std::function<bool()> openExtended;      // the extended-functions screen, on its first tab

    // Enables (1) or disables (0) the organisation-dependent buttons of the loaded
    // screens. Not linked: the opening screen's three buttons only.
    std::function<void(int)> enableTeamButtons;

    // Ends the program: every screen closed, no further event.
    std::function<void()> endProgram;
};

ScreenLinks& screenLinks();
// Every link back to its default.
void resetScreenLinks();

// The notice of a launcher whose screen is not in this build.
QString notInThisBuildText(const QString& screenCaption);
