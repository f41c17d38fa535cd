/*
 * Builds the default links of the opening screen. Screens not in the build get an opener that
 * names the screen in an information box and reports false, and resetScreenLinks puts every
 * default back.
 */
#include "ScreenLinks.h"

#include "Form初画面.h"
#include "Forms.h"
#include "MsgBox.h"

#include <QApplication>

namespace {

std::function<bool()> notInThisBuild(const QString& caption)
{
    return [caption] {
        MsgBox::information(notInThisBuildText(caption));
        return false;
    };
}

ScreenLinks defaults()
{
    ScreenLinks l;
    l.loadRegistrationHidden = [] { return QString(); };
    l.openRegistration = notInThisBuild(QStringLiteral("団体情報・競技者登録 ( KRN 1000 )"));
    l.openFees = notInThisBuild(QStringLiteral("登録費等・設定 ( KRN 3000 )"));
    l.openPrintMenu = notInThisBuild(QStringLiteral("印刷処理メニュー ( KRN 2000 )"));
    l.openExtended = notInThisBuild(QStringLiteral("拡張機能 ( KRN 4000 )"));
    // Flags other than 0 and 1 are ignored, and nothing happens while no opening screen is loaded.
    l.enableTeamButtons = [](int flag) {
        if (flag != 0 && flag != 1)
            return;
        if (auto* f = Forms::find<Form初画面>())
            f->setTeamButtonsEnabled(flag == 1);
    };
    l.endProgram = [] {
        // Every top-level window is hidden before the exit request, so none stays on show while
        // the event loop winds down.
        for (QWidget* w : QApplication::topLevelWidgets())
            w->hide();
        QCoreApplication::exit(0);
    };
    return l;
}

ScreenLinks g_links = defaults();

} // namespace

ScreenLinks& screenLinks() { return g_links; }
void resetScreenLinks() { g_links = defaults(); }

QString notInThisBuildText(const QString& screenCaption)
{
    return QStringLiteral("「%1」は、この版にはまだありません。").arg(screenCaption);
}
