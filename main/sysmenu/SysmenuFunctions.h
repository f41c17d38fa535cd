#pragma once
#include <QString>

// The functions on the system menu's pages that open through the navigation table
// (registered by SysmenuScreens::registerAll).
namespace SysmenuFunctions {

// The blank transfer application (button btnIdoPrint).
inline const QString TransferApplicationPrint = QStringLiteral("PrintBlankTransferApplication");
inline const QString TransferApplicationPrintCaption = QStringLiteral("異動願 印刷");

} // namespace SysmenuFunctions
