#include "EntryScreens.h"

#include "FormEntry2.h"
#include "FormEntry3.h"
#include "Forms.h"
#include "HelpWindows.h"
#include "Navigation.h"
#include "ScreenIds.h"

namespace EntryScreens {

void registerAll()
{
    // The entry screen is loaded afresh whenever it is shown after it unloaded
    // itself; shown while loaded (behind its confirmation sheet) it comes back as it was.
    Navigation::add(ScreenId::Entry, FormEntry2::caption(), [] {
        Forms::showLoaded<FormEntry2>();
        return true;
    });
    Navigation::add(ScreenId::EntryConfirmation, FormEntry3::caption(), [] {
        Forms::showLoaded<FormEntry3>();
        return true;
    });
    Navigation::add(ScreenId::EntryInfo, FormHELP2::caption(), [] {
        HelpWindows::showEntryInfo();
        return true;
    });
    Navigation::add(ScreenId::EntrySteps, FormHELP6::caption(), [] {
        HelpWindows::showEntrySteps();
        return true;
    });
}

} // namespace EntryScreens
