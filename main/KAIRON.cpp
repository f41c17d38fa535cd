// The main program KAIRON: it starts on its opening screen, whose load runs the
// start-up sequence; the opening screen's end button ends it.
#include "BuckUpData.h"
#include "CommandLine.h"
#include "ExportFolders.h"
#include "ExportRuns.h"
#include "FolderChooser.h"
#include "Form初画面.h"
#include "Forms.h"
#include "Guard.h"
#include "KaironScreens.h"
#include "KitApplication.h"
#include "MsgBox.h"
#include "PainterCanvas.h"
#include "ProgramArt.h"
#include "Settings.h"
#include "Sjis.h"
#include "StartupHooks.h"

int main(int argc, char** argv)
{
    KitApplication app(argc, argv);
    KitApplication::setApplicationName(QStringLiteral("KAIRON"));
    KitApplication::setWindowIcon(ProgramArt::windowIcon());
    MsgBox::setApplicationTitle(QStringLiteral("KAIRON"));
    // The standard buttons of the boxes speak Japanese like the screens.
    KitApplication::installJapaneseBoxButtons();
    // Without the code page converter no exchange file or report can be made, and
    // without its settings file the program would work on its shipped values in
    // another's place: either is told, and the program ends.
    for (const QString& why : {Sjis::missingConverter(), Settings::unreadable()})
        if (!why.isEmpty()) {
            MsgBox::critical(why);
            return 1;
        }
    // The drive lists start at the folder that stands for the floppy drive.
    FolderChooser::setDefaultFolder(&Settings::floppyFolder);

    // The whole argument text after the program name selects the organisation.
    CommandLine::setText(CommandLine::fromArguments(KitApplication::arguments()));

    // Every screen in the navigation table, then the openers of those built.
    registerKaironScreens();

    // Ended by the system (a logout, a closed terminal) as by its end button.
    app.endOnSignals([] { startupHooks().endProgram(); });
    // What a restore killed half-way left beside the main database goes, as do the
    // print spool and the unfinished PDF of a run that crashed; an export killed
    // half-way is completed or undone in every folder exports write to, so that
    // each holds a whole set before the user takes it.
    Guard::run([] { BuckUpData::removeRestoreLeftovers(); });
    PainterCanvas::removeSpoolLeftovers();
    PainterCanvas::removePdfLeftovers(Settings::reportsFolder());
    for (const AppError& failure : ExportFolders::clearAll(ExportRuns::RunQuestion()))
        Guard::showError(failure);

    Form初画面& opening = Forms::load<Form初画面>();
    if (opening.rollOverFailed()) {
        // Its box has been shown: the program ends before any work can begin.
        Forms::unloadAll();
        return 1;
    }
    Forms::show(opening);
    const int rc = KitApplication::exec();
    Forms::unloadAll();
    return rc;
}
