// The times program TOKEI.
#include "FormTIMFIRST.h"
#include "Forms.h"
#include "Guard.h"
#include "KitApplication.h"
#include "MsgBox.h"
#include "ProgramArt.h"
#include "Sjis.h"
#include "TimesDb.h"
#include "TimesScreens.h"

int main(int argc, char** argv)
{
    KitApplication app(argc, argv);
    MsgBox::setApplicationTitle(TimesDb::title());
    Guard::setErrorTitle(TimesDb::title());
    // The standard buttons of the boxes in Japanese, as in KAIRON.
    KitApplication::installJapaneseBoxButtons();
    KitApplication::setWindowIcon(ProgramArt::windowIcon());
    // The times grid measures its texts in code page 932: without the converter
    // the program cannot work, and says so.
    if (const QString why = Sjis::missingConverter(); !why.isEmpty()) {
        MsgBox::critical(why);
        return 1;
    }
    TimesScreens::registerAll();
    // Ended by the system (a logout, a closed terminal) as by its end button.
    app.endOnSignals(&FormTIMFIRST::endProgram);
    Forms::show(Forms::load<FormTIMFIRST>());
    const int rc = KitApplication::exec();
    Forms::unloadAll();
    return rc;
}
