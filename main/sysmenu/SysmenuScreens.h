#pragma once

// The system menu in the navigation table: FormTMENU as the screen
// ScreenId::SystemMenu, and the functions of its pages that are not in this build
// as planned entries.
namespace SysmenuScreens {
void registerAll();
}
