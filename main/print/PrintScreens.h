#pragma once
#include <QString>

// The printing subsystem's screens in the navigation table, and the prints that
// buttons of other screens start.
namespace PrintScreens {

// Registers the print menu, the sort-order dialog and the transfer application
// screen (the opening and registration screens' 印刷機能 open the menu by its id).
void registerAll();

// Opens the print menu for a screen that returns there (ReturnTo::…): sets
// ReturnScreen and shows a fresh menu; true when it is shown. (The extended-
// functions tile: openPrintMenu(ReturnTo::ExtendedFunctions), then hide itself.)
bool openPrintMenu(int returnScreen);

// The blank transfer application (the system menu's button 異動願 印刷): asks,
// prints, tells the user. A database failure shows the standard error box, a
// printer failure the form's own text.
void printBlankTransferApplication();

// The entry file read back (the floppy-check page's print button): asks, reads
// Teamdt.csv and Rizaruto.csv in `folder`, prints, tells the user; a failure
// shows the error's description, two line breaks and its source.
void printEntryFileList(const QString& folder);

} // namespace PrintScreens
