#pragma once
#include <QString>

// The athlete page of the registration screen, driven as the user drives it
// (offscreen): the controls are found by their names, the buttons clicked, and the
// message boxes answered through the message-box seam. Each function returns the
// milliseconds the click took until the page was ready for the next input.
namespace PageBench {

// The start-up work of the main program without its screens: the fiscal-year
// roll-over, the current organisation read into the program-wide state, its
// settings loaded.
void startUp();

// Loads the registration screen on the organisation (the empty number: every
// athlete of the installation in the picker).
void open(const QString& team);
void close();

// The page button 競技者登録: the page shown and the picker filled.
double showSwimmerPage();
// The same with a screen reader at work (ReaderAtWork): the longest the program's
// events went unhandled from the click until the page was ready, and the reader's
// longest walk of the window.
struct ReaderWait {
    double unanswered = 0;
    double longestWalk = 0;
};
ReaderWait showSwimmerPageToReader();
// A new athlete typed in and 登録 clicked: validated, saved, the information box
// answered, the picker and the counts brought up to date.
double registerNewSwimmer(int i);
// A picker item picked, then ▶ (next) or ◀ (previous) clicked: the next athlete shown.
double stepSwimmer(bool next, int fromIndex);
int pickerCount();
// The picker's drop-down opened (shown and painted) and closed again: the time to
// open it.
double openPicker();

// The save alone, as the page calls it (no screen): the whole-page check and the
// write of the i-th new athlete, each timed.
struct SaveTimes {
    double check = 0;
    double write = 0;
};
SaveTimes saveSwimmer(int i);

} // namespace PageBench
