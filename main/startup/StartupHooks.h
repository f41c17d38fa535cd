#pragma once
#include <QString>
#include <functional>

// What the opening screen asks of the rest of the program besides opening screens
// (those it opens through the navigation table). The registration part puts its
// own functions in place at start; tests set them to record the calls.
struct StartupHooks {
    // Start-up: loads the registration screen without showing it, loads the
    // current organisation into it (an empty CurrentTeamNo becomes the last
    // organisation row's number) and returns the text of its organisation-number
    // box. Not set: nothing is loaded and the empty text is returned.
    std::function<QString()> loadRegistrationHidden;

    // Enables (1) or disables (0) the organisation-dependent buttons of the loaded
    // screens. Not set: the opening screen's three buttons only.
    std::function<void(int)> enableTeamButtons;

    // Ends the program: every screen closed, no further event.
    std::function<void()> endProgram;

    // How long the fiscal-year roll-over runs before its progress window comes up
    // (tests make it come up at once).
    int rollOverWindowDelayMs = 50;
};

StartupHooks& startupHooks();
// Every hook back to its default.
void resetStartupHooks();
