#pragma once

class FormMAIN1;

// The registration subsystem's screens in the navigation table, and what the
// opening screen asks of the registration screen at start-up.
namespace RegistrationScreens {

// Registers the registration screen, as the opening screen's basic-functions
// launcher shows it (the current organisation reloaded, LoadedTeamNo from the
// organisation-number box, the organisation page on its first tab, the athlete
// picker hidden, the focus on the number box), and the fee and competition
// settings screen, and the organisation page's discipline and concurrent-contact
// dialogs.
void registerAll();

// Registered as well: the way back to the registration screen from a screen it
// opened (shown, then the current organisation reloaded into it and LoadedTeamNo
// recorded; shown first, so that the way back ends on it even when the
// organisation cannot be read).

// The current organisation reloaded into the registration screen and its number
// box recorded as LoadedTeamNo (the organisation save compares the box with it).
void showCurrentTeam(FormMAIN1& main1);

// Puts the opening screen's start-up hooks in place: the registration screen loaded
// hidden with the current organisation, and the organisation-dependent buttons of
// both screens.
void wireStartUp();

} // namespace RegistrationScreens
