#include "EntryScreens.h"

#include "Navigation.h"
#include "ScreenIds.h"

namespace EntryScreens {

void registerAll()
{
}

} // namespace EntryScreens
