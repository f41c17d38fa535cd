/*
 * Registers each TOKEI screen in the navigation table under its identifier, with an opener that
 * loads the screen through Forms if needed, shows it and reports success.
 */
#include "TimesScreens.h"

#include "FormKRNTIM1.h"
#include "FormKRNTIM2.h"
#include "FormKRNTIM3.h"
#include "FormKRNTIM4.h"
#include "FormTIMFIRST.h"
#include "FormTIMHELP.h"
#include "Forms.h"
#include "Navigation.h"
#include "TimesScreen.h"

namespace TimesScreens {
namespace {

template <class T>
void add(const QString& id)
{
    // Every opener returns true; loading and showing are left to Forms.
    Navigation::add(id, [] {
        Forms::showLoaded<T>();
        return true;
    });
}

} // namespace

void registerAll()
{
    add<FormKRNTIM1>(TimesScreenId::Lookup);
    add<FormKRNTIM2>(TimesScreenId::Accumulation);
    add<FormKRNTIM4>(TimesScreenId::Extracted);
    Navigation::add(TimesScreenId::Contests, [] {
        // Loaded state is read before load, so only a first load is moved onto the menu's centre.
        // A screen already open keeps its place, and so does a first load while no menu is open.
        const bool fresh = !Forms::isLoaded<FormKRNTIM3>();
        FormKRNTIM3& f = Forms::load<FormKRNTIM3>();
        if (fresh)
            if (const FormTIMFIRST* menu = Forms::find<FormTIMFIRST>())
                f.move(TimesScreen::centredOn(*menu, f.size()));
        Forms::show(f);
        return true;
    });
    add<FormTIMHELP1>(TimesScreenId::LookupHelp);
    add<FormTIMHELP2>(TimesScreenId::AccumulationHelp);
    add<FormTIMHELP3>(TimesScreenId::ContestsHelp);
    add<FormTIMHELP4>(TimesScreenId::ContestFormat);
}

} // namespace TimesScreens
