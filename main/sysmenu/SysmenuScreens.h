#pragma once

// The system menu in the navigation table: FormTMENU as the screen
// ScreenId::SystemMenu (also opened on one of its tabs), and the functions of its
// pages that open through the table (ScreenId::BlankTransferApplication).
namespace SysmenuScreens {
void registerAll();
}
