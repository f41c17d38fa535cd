#include "RegistrationLinks.h"

#include "FormKIHON.h"
#include "Form初画面.h"
#include "FormMAIN1.h"
#include "Forms.h"
#include "MsgBox.h"
#include "ScreenLinks.h"
#include "State.h"
#include "TeamLoaders.h"


namespace RegistrationLinks {
namespace {

bool notInThisBuild(const QString& caption)
{
    MsgBox::information(notInThisBuildText(caption));
    return false;
}

} // namespace

// ---- LEAD: wire here ----------------------------------------------------------------
// The screens of the system menu, printing, competition entry and the extended
// functions live in their own libraries; the program links them here once they are
// built. The fee screen's end button goes back to the entry screen and the extended
// functions through these too.
bool openSystemMenu() { return notInThisBuild(QStringLiteral("システム　システム処理メニュー ( KRN 1100 )")); }
bool openPrintMenu() { return notInThisBuild(QStringLiteral("印刷処理メニュー ( KRN 2000 )")); }
bool openEntryScreen() { return notInThisBuild(QStringLiteral("競技会エントリー処理 ( KRN 1200 )")); }
bool showExtendedFunctions() { return notInThisBuild(QStringLiteral("拡張機能 ( KRN 4000 )")); }
// ---------------------------------------------------------------------------------------

bool openFeeScreen()
{
    Forms::show(Forms::load<FormKIHON>());
    return true;
}

void returnToOpeningScreen() { Forms::show(Forms::load<Form初画面>()); }

void enableOpeningScreenButtons(bool enabled)
{
    // The opening screen is loaded for the whole run; loading it here would run the
    // start-up sequence again.
    if (auto* opening = Forms::find<Form初画面>())
        opening->setTeamButtonsEnabled(enabled);
}

QString loadHiddenForStartUp()
{
    FormMAIN1& main1 = Forms::load<FormMAIN1>();
    main1.reloadTeam();
    return main1.団体番号->text();
}

bool showFromOpeningScreen()
{
    FormMAIN1& main1 = Forms::load<FormMAIN1>();
    main1.reloadTeam();
    state().LoadedTeamNo = main1.団体番号->text();
    Forms::show(main1);
    main1.選手検索->hide();
    main1.SSTab1[0]->setCurrentIndex(0);
    main1.団体番号->setFocus();
    return true;
}

void wireOpeningScreen()
{
    ScreenLinks& links = screenLinks();
    links.loadRegistrationHidden = &loadHiddenForStartUp;
    links.openRegistration = &showFromOpeningScreen;
    links.openFees = &openFeeScreen;
    links.enableTeamButtons = &EnableTeamButtons;
}

} // namespace RegistrationLinks
