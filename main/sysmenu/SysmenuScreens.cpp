#include "SysmenuScreens.h"

#include "FormTMENU.h"
#include "Forms.h"
#include "Navigation.h"
#include "ScreenIds.h"
#include "SysmenuFunctions.h"

namespace SysmenuScreens {

void registerAll()
{
    Navigation::add(ScreenId::SystemMenu, QStringLiteral("システム　システム処理メニュー ( KRN 1100 )"), [] {
        Forms::showLoaded<FormTMENU>();
        return true;
    });
    Navigation::planned(SysmenuFunctions::OldDataImport, SysmenuFunctions::OldDataImportCaption);
    Navigation::planned(SysmenuFunctions::TransferApplicationPrint, SysmenuFunctions::TransferApplicationPrintCaption);
}

} // namespace SysmenuScreens
