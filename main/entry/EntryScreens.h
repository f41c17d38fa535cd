#pragma once

// The screens of competition entry in the navigation table.
namespace EntryScreens {
// Puts the openers of the built entry screens in place of their planned notices.
void registerAll();
} // namespace EntryScreens
