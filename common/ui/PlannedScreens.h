#pragma once
#include "Navigation.h"
#include "ScreenIds.h"

// Registers every screen as not in this build.
inline void registerPlannedScreens()
{
    for (const ScreenEntry& s : allScreens())
        Navigation::planned(s.id, s.caption);
}
