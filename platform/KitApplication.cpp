#include "KitApplication.h"

#include "AppError.h"
#include "Fonts.h"
#include "Guard.h"
#include "MsgBox.h"

#include <QLibraryInfo>
#include <QTranslator>
#include <exception>

KitApplication::KitApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    Fonts::installSubstitutions();
}

bool KitApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const AppError& e) {
        Guard::showError(e);
    } catch (const std::exception& e) {
        MsgBox::show(QString::fromUtf8(e.what()), MsgBox::OK, MsgBox::Critical, Guard::errorTitle());
    }
    return false;
}

void KitApplication::installJapaneseBoxButtons()
{
    static QTranslator qtTexts;
    if (qtTexts.isEmpty() &&
        qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
}
