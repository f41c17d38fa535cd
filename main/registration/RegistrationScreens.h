#pragma once

// The registration subsystem's screens in the navigation table, and what the
// opening screen asks of the registration screen at start-up.
namespace RegistrationScreens {

// Registers the registration screen, as the opening screen's basic-functions
// launcher shows it (the current organisation reloaded, LoadedTeamNo from the
// organisation-number box, the organisation page on its first tab, the athlete
// picker hidden, the focus on the number box), and the fee and competition
// settings screen.
void registerAll();

// Puts the opening screen's start-up hooks in place: the registration screen loaded
// hidden with the current organisation, and the organisation-dependent buttons of
// both screens.
void wireStartUp();

} // namespace RegistrationScreens
