#pragma once

// Fills the navigation table with every screen of KAIRON: each subsystem puts the
// openers of its screens in place.
// The program calls it once at start; tests that walk the screens call it too.
void registerKaironScreens();
