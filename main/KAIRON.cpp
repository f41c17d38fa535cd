// The main program KAIRON: it starts on its opening screen, whose load runs the
// start-up sequence; the opening screen's end button ends it.
#include "CommandLine.h"
#include "Fonts.h"
#include "Form初画面.h"
#include "Forms.h"
#include "MsgBox.h"
#include "Navigation.h"
#include "PrintScreens.h"
#include "ProgramArt.h"
#include "RegistrationScreens.h"
#include "ScreenIds.h"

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

    // The table of screens: every screen not in this build yet, then the opening
    // screen, the registration and the printing subsystems' screens.
    registerPlannedScreens();
    Navigation::add(ScreenId::Opening, Navigation::caption(ScreenId::Opening), [] {
        Forms::show(Forms::load<Form初画面>());
        return true;
    });
    RegistrationScreens::registerAll();
    PrintScreens::registerAll();

    Form初画面& opening = Forms::load<Form初画面>();
    Forms::show(opening);
    const int rc = QApplication::exec();
    Forms::unloadAll();
    return rc;
}
