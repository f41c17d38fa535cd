/*
 * Puts the four start-up and log-in screens into the navigation table under their ids. Each opener
 * loads its form through Forms, shows it and reports true. Two of the openers first centre the
 * form on the screen that opens it.
 */
#include "StartupScreens.h"

#include "FormJOB02.h"
#include "FormPSLST.h"
#include "FormTIME.h"
#include "Form初画面.h"
#include "Forms.h"
#include "Navigation.h"
#include "Placement.h"
#include "ScreenIds.h"

namespace StartupScreens {
namespace {

template <class T>
void addShown(const QString& id)
{
    // Shared by the screens that need nothing besides loading and showing.
    Navigation::add(id, [] {
        Forms::show(Forms::load<T>());
        return true;
    });
}

} // namespace

void registerAll()
{
    addShown<Form初画面>(ScreenId::Opening);
    addShown<FormJOB02>(ScreenId::PasswordChange);
    // Both come up centred on the screen that opens them.
    Navigation::add(ScreenId::DateClock, [] {
        FormTIME& t = Forms::load<FormTIME>();
        centreOnOwner(t, Forms::find<Form初画面>());
        Forms::show(t);
        return true;
    });
    Navigation::add(ScreenId::ForgottenPassword, [] {
        FormPSLST& sheet = Forms::load<FormPSLST>();
        centreOnOwner(sheet, Forms::find<FormJOB02>());
        Forms::show(sheet);
        return true;
    });
}

} // namespace StartupScreens
