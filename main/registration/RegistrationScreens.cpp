#include "RegistrationScreens.h"

#include "FormKIHON.h"
#include "FormMAIN1.h"
#include "FormRENRK.h"
#include "FormSYUBT.h"
#include "Forms.h"
#include "MessageBoxes.h"
#include "Navigation.h"
#include "ScreenIds.h"
#include "StartupHooks.h"
#include "State.h"

namespace RegistrationScreens {
namespace {

// Start-up: the registration screen loaded without being shown, the current
// organisation loaded into it; the text of its organisation-number box.
QString loadHiddenForStartUp()
{
    FormMAIN1& main1 = Forms::load<FormMAIN1>();
    main1.reloadTeam();
    return main1.団体番号->text();
}

bool openRegistration()
{
    FormMAIN1& main1 = Forms::load<FormMAIN1>();
    showCurrentTeam(main1);
    Forms::show(main1);
    main1.選手検索->hide();
    main1.SSTab1[0]->setCurrentIndex(0);
    main1.団体番号->setFocus();
    return true;
}

bool backToRegistration()
{
    FormMAIN1& main1 = Forms::load<FormMAIN1>();
    Forms::show(main1);
    showCurrentTeam(main1);
    return true;
}

bool openFees()
{
    // The fee screen shows and saves the current organisation's record.
    if (!currentTeamOrRefuse())
        return false;
    Forms::show(Forms::load<FormKIHON>());
    return true;
}

} // namespace

void showCurrentTeam(FormMAIN1& main1)
{
    // With no record of the number the program works on (deleted on its page),
    // what needs the organisation stays off however the screen is reached again.
    if (!main1.reloadTeam())
        EnableTeamButtons(0);
    state().LoadedTeamNo = main1.団体番号->text();
}

void registerAll()
{
    Navigation::add(ScreenId::Registration, &openRegistration);
    Navigation::add(ScreenId::BackToRegistration, &backToRegistration);
    Navigation::add(ScreenId::Fees, &openFees);
    // The organisation page's two dialogs, shown in place of the registration screen.
    Navigation::add(ScreenId::Disciplines, [] {
        Forms::showLoaded<FormSYUBT>();
        return true;
    });
    Navigation::add(ScreenId::ConcurrentContacts, [] {
        Forms::showLoaded<FormRENRK>();
        return true;
    });
}

void wireStartUp()
{
    StartupHooks& hooks = startupHooks();
    hooks.loadRegistrationHidden = &loadHiddenForStartUp;
    hooks.enableTeamButtons = &EnableTeamButtons;
}

} // namespace RegistrationScreens
