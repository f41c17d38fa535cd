#pragma once

// The screens of start-up and log-in in the navigation table: the opening screen,
// the date and clock screen, the password change and the forgotten-password screen.
namespace StartupScreens {
void registerAll();
}
