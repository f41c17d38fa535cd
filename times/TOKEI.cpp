// The times program TOKEI.
#include "Fonts.h"
#include "FormTIMFIRST.h"
#include "Forms.h"
#include "MsgBox.h"
#include "ProgramArt.h"
#include "TimesDb.h"
#include "TimesUi.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Fonts::installSubstitutions();
    MsgBox::setApplicationTitle(TimesDb::title());
    TimesUi::installJapaneseBoxButtons();
    QApplication::setWindowIcon(ProgramArt::windowIcon());
    Forms::show(Forms::load<FormTIMFIRST>());
    const int rc = app.exec();
    Forms::unloadAll();
    return rc;
}
