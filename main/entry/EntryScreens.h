#pragma once

// The screens of competition entry in the navigation table.
namespace EntryScreens {
// Puts the openers of the entry screens into the navigation table.
void registerAll();
} // namespace EntryScreens
