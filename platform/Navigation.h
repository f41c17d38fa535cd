#pragma once
#include <QString>
#include <functional>

// One table of screens: each screen registered once under its identifier with its
// opener.
namespace Navigation {

// A screen that exists: its opener returns true when the screen is now shown.
void add(const QString& id, std::function<bool()> open);
// Opens the screen registered under id; false when it did not come up (and for an
// id nothing registered).
bool open(const QString& id);
// Forgets every registration (tests).
void reset();

} // namespace Navigation
