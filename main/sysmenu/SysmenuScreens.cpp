#include "SysmenuScreens.h"

#include "FormTMENU.h"
#include "Forms.h"
#include "Navigation.h"
#include "PrintScreens.h"
#include "ScreenIds.h"
#include "SysmenuFunctions.h"

namespace SysmenuScreens {

void registerAll()
{
    Navigation::add(ScreenId::SystemMenu, FormTMENU::caption(), [] {
        // A load that fails (the database cannot be read) leaves no half-loaded
        // menu behind: the next opening loads it afresh.
        const bool loaded = Forms::isLoaded<FormTMENU>();
        try {
            Forms::showLoaded<FormTMENU>();
        } catch (...) {
            if (!loaded)
                Forms::unload<FormTMENU>();
            throw;
        }
        return true;
    });
    Navigation::add(SysmenuFunctions::TransferApplicationPrint, SysmenuFunctions::TransferApplicationPrintCaption, [] {
        PrintScreens::printBlankTransferApplication();
        return true;
    });
}

} // namespace SysmenuScreens
