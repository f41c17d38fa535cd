// The times program TOKEI.
#include "Database.h"
#include "FormTIMFIRST.h"
#include "Forms.h"
#include "Guard.h"
#include "KitApplication.h"
#include "MsgBox.h"
#include "ProgramArt.h"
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
    TimesScreens::registerAll();
    Forms::show(Forms::load<FormTIMFIRST>());
    const int rc = KitApplication::exec();
    Forms::unloadAll();
    // The main database file alone holds every commit once the program has ended.
    Guard::run([] { writeBackLog(); });
    return rc;
}
