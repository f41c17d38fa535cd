#include "KaironScreens.h"

#include "EntryScreens.h"
#include "PrintScreens.h"
#include "RegistrationScreens.h"
#include "PlannedScreens.h"
#include "ScreenIds.h"
#include "StartupScreens.h"
#include "SysmenuScreens.h"

void registerKaironScreens()
{
    registerPlannedScreens();
    StartupScreens::registerAll();
    RegistrationScreens::registerAll();
    RegistrationScreens::wireStartUp();
    PrintScreens::registerAll();
    SysmenuScreens::registerAll();
    EntryScreens::registerAll();
}
