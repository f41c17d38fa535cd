// The main program KAIRON: it starts on its opening screen, whose load runs the
// start-up sequence; the opening screen's end button ends it.
#include "CommandLine.h"
#include "FolderChooser.h"
#include "Fonts.h"
#include "Form初画面.h"
#include "Forms.h"
#include "MsgBox.h"
#include "ProgramArt.h"
#include "RegistrationLinks.h"
#include "ScreenIds.h"
#include "Settings.h"
#include "SysmenuScreens.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Fonts::installSubstitutions();
    QApplication::setApplicationName(QStringLiteral("KAIRON"));
    QApplication::setWindowIcon(ProgramArt::windowIcon());
    MsgBox::setApplicationTitle(QStringLiteral("KAIRON"));

    // The standard buttons of the boxes speak Japanese like the screens ("はい",
    // "いいえ"), whatever the machine's locale.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    // The whole argument text after the program name selects the organisation.
    CommandLine::setText(CommandLine::fromArguments(QApplication::arguments()));

    // The opening screen reaches the registration and fee screens through its links.
    RegistrationLinks::wireOpeningScreen();
    // The navigation table: every screen planned, then the built ones with their
    // openers. The system menu's drive lists start at the floppy folder.
    registerPlannedScreens();
    SysmenuScreens::registerAll();
    FolderChooser::setDefaultFolder(&Settings::floppyFolder);

    Form初画面& opening = Forms::load<Form初画面>();
    Forms::show(opening);
    const int rc = QApplication::exec();
    Forms::unloadAll();
    return rc;
}
