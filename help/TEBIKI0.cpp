// The help viewer TEBIKI0: the topic list and the document window.
#include "Fonts.h"
#include "Forms.h"
#include "MainForm.h"
#include "ProgramArt.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Fonts::installSubstitutions();
    QApplication::setWindowIcon(ProgramArt::windowIcon());
    // Command-line arguments are ignored: the viewer reads nothing.
    Forms::showLoaded<MainForm>();
    const int rc = app.exec();
    Forms::unloadAll();
    return rc;
}
