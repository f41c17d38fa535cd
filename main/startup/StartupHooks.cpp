/*
 * Keeps the process-wide start-up hooks in one object built by defaults(). resetStartupHooks
 * rebuilds it, dropping whatever hook the registration part or a test installed.
 */
#include "StartupHooks.h"

#include "Form初画面.h"
#include "Forms.h"

#include <QApplication>

namespace {

StartupHooks defaults()
{
    StartupHooks h;
    h.loadRegistrationHidden = [] { return QString(); };
    h.enableTeamButtons = [](int flag) {
        if (flag != 0 && flag != 1)
            return;
        if (auto* f = Forms::find<Form初画面>())
            f->setTeamButtonsEnabled(flag == 1);
    };
    // Exit code 0.
    h.endProgram = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->hide();
        QCoreApplication::exit(0);
    };
    return h;
}

StartupHooks g_hooks = defaults();

} // namespace

StartupHooks& startupHooks() { return g_hooks; }
void resetStartupHooks() { g_hooks = defaults(); }
