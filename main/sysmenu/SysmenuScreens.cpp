#include "SysmenuScreens.h"

#include "FormTMENU.h"
#include "Forms.h"
#include "Guard.h"
#include "Navigation.h"
#include "PrintScreens.h"
#include "ScreenIds.h"

namespace SysmenuScreens {
namespace {

// A load that fails (the database cannot be read) leaves no half-loaded menu
// behind: the next opening loads it afresh. A menu loaded now is shown and
// painted before its lists are filled.
FormTMENU& showMenu()
{
    const bool loaded = Forms::isLoaded<FormTMENU>();
    return Guard::cleaningUp(
        [loaded]() -> FormTMENU& {
            FormTMENU& menu = Forms::showLoaded<FormTMENU>();
            if (!loaded)
                menu.fillListsOnceShown();
            return menu;
        },
        [loaded] {
            if (!loaded)
                Forms::unload<FormTMENU>();
        });
}

} // namespace

void registerAll()
{
    Navigation::add(ScreenId::SystemMenu, [] {
        showMenu();
        return true;
    });
    // The menu on one of its tabs (the extended-functions tiles): shown, then the
    // outer page (which puts that page's inner tab back to its first), then the tab.
    for (int page = 0; page < 5; ++page) {
        for (int tab = 0; tab < 4; ++tab) {
            Navigation::add(ScreenId::systemMenuTab(page, tab), [page, tab] {
                showMenu().showPage(page, tab);
                return true;
            });
        }
    }
    Navigation::add(ScreenId::BlankTransferApplication, [] {
        PrintScreens::printBlankTransferApplication();
        return true;
    });
}

} // namespace SysmenuScreens
