#include "EntryScreens.h"

#include "FormEntry4.h"
#include "FormExt01.h"
#include "Forms.h"
#include "Navigation.h"
#include "ScreenIds.h"
#include "State.h"

namespace EntryScreens {

void registerAll()
{
    Navigation::add(ScreenId::RelayEntry, FormEntry4::caption(), [] {
        Forms::showLoaded<FormEntry4>();
        return true;
    });
    // Opened from the opening screen it shows its first page; shown again by a
    // tile's screen (ReturnScreen 3) it comes back as it was hidden.
    Navigation::add(ScreenId::Extended, FormExt01::caption(), [] {
        const bool returning = state().ReturnScreen == ReturnTo::ExtendedFunctions && Forms::isLoaded<FormExt01>();
        FormExt01& f = Forms::load<FormExt01>();
        if (!returning)
            f.SSTab1->setCurrentIndex(0);
        Forms::show(f);
        return true;
    });
}

} // namespace EntryScreens
