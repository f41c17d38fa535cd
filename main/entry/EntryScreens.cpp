#include "EntryScreens.h"

#include "FormEntry2.h"
#include "FormEntry3.h"
#include "FormEntry4.h"
#include "FormExt01.h"
#include "Forms.h"
#include "MessageBoxes.h"
#include "HelpWindows.h"
#include "Navigation.h"
#include "ScreenIds.h"
#include "State.h"

namespace EntryScreens {

void registerAll()
{
    // The entry screen is loaded afresh whenever it is shown after it unloaded
    // itself; shown while loaded (behind its confirmation sheet) it comes back as it was.
    // The entry screens enter the current organisation's athletes under its
    // record's competition: without a current organisation record they do not open.
    Navigation::add(ScreenId::Entry, [] {
        if (!currentTeamOrRefuse())
            return false;
        Forms::showLoaded<FormEntry2>();
        return true;
    });
    Navigation::add(ScreenId::EntryConfirmation, [] {
        Forms::showLoaded<FormEntry3>();
        return true;
    });
    Navigation::add(ScreenId::EntryInfo, [] {
        HelpWindows::showEntryInfo();
        return true;
    });
    Navigation::add(ScreenId::EntrySteps, [] {
        HelpWindows::showEntrySteps();
        return true;
    });
    Navigation::add(ScreenId::RelayEntry, [] {
        if (!currentTeamOrRefuse())
            return false;
        Forms::showLoaded<FormEntry4>();
        return true;
    });
    // Opened from the opening screen it shows its first page; shown again by a
    // tile's screen (ReturnScreen 3) it comes back as it was hidden.
    Navigation::add(ScreenId::Extended, [] {
        const bool returning = state().ReturnScreen == ReturnTo::ExtendedFunctions && Forms::isLoaded<FormExt01>();
        FormExt01& f = Forms::load<FormExt01>();
        if (!returning)
            f.SSTab1->setCurrentIndex(0);
        Forms::show(f);
        return true;
    });
}

} // namespace EntryScreens
