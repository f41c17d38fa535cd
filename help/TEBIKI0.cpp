// The help viewer TEBIKI0: the topic list and the document window.
#include "Forms.h"
#include "KitApplication.h"
#include "MainForm.h"
#include "ProgramArt.h"

int main(int argc, char** argv)
{
    KitApplication app(argc, argv);
    KitApplication::setWindowIcon(ProgramArt::windowIcon());
    // Command-line arguments are ignored: the viewer reads nothing.
    Forms::showLoaded<MainForm>();
    const int rc = KitApplication::exec();
    Forms::unloadAll();
    return rc;
}
