/*
 * Calls each subsystem's registerAll in turn; the registration screens' start-up wiring runs
 * straight after those screens are registered.
 */
#include "KaironScreens.h"

#include "EntryScreens.h"
#include "PrintScreens.h"
#include "RegistrationScreens.h"
#include "StartupScreens.h"
#include "SysmenuScreens.h"

void registerKaironScreens()
{
    StartupScreens::registerAll();
    RegistrationScreens::registerAll();
    RegistrationScreens::wireStartUp();
    PrintScreens::registerAll();
    SysmenuScreens::registerAll();
    EntryScreens::registerAll();
}
