#pragma once

// The system menu in the navigation table: FormTMENU as the screen
// ScreenId::SystemMenu (also opened on one of its tabs), and the functions of its
// pages that open through the table (SysmenuFunctions).
namespace SysmenuScreens {
void registerAll();
}
