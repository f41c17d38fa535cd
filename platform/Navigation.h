#pragma once
#include <QString>
#include <functional>

// One table of screens: each screen registered once under its identifier with its
// opener. A screen not in this build opens the one notice that says so.
namespace Navigation {

// A screen that exists: its opener returns true when the screen is now shown.
void add(const QString& id, const QString& caption, std::function<bool()> open);
// A screen not in this build yet: opening it shows the notice and returns false.
void planned(const QString& id, const QString& caption);
// Opens the screen registered under id; false when it did not come up (and for an
// id nothing registered).
bool open(const QString& id);
QString caption(const QString& id);
// Whether a real opener is registered under id.
bool isBuilt(const QString& id);
// "「<caption>」は、この版にはまだありません。"
QString notInThisBuildText(const QString& caption);
// Forgets every registration (tests).
void reset();

} // namespace Navigation
