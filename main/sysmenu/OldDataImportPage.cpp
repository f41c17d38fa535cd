#include "OldDataImportPage.h"

#include "FolderChooser.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "Guard.h"
#include "FormTMENU.h"
#include "OldDataMenu.h"
#include "Progress.h"

OldDataImportPage::OldDataImportPage(FormTMENU& m, const QString& objectName) : MenuPage(m, objectName)
{
    FormBuilder f(this);
    f.defaultFont(Fonts::PGothic, 9);
    Label21 = f.label(QStringLiteral("Label21"),
                      QStringLiteral("旧ＭＳ－ＤＯＳ版で登録した競技者登録データを、本システムに移行します。"),
                      {150, 300, 9000, 300});
    Label22 = f.label(QStringLiteral("Label22"), QStringLiteral("ＦＤセットドライブ"), {150, 900, 1800, 255});
    Drive3 = f.folder(QStringLiteral("Drive3"), {150, 1170, 3900, 345});
    Label23 = f.label(QStringLiteral("Label23"), QStringLiteral("Nagisa  Union"), {7500, 300, 2100, 345}).font(Fonts::Mincho, 11, true);
    Label17 = f.display(QStringLiteral("Label17"), {150, 1800, 7020, 315})
                  .style(QStringLiteral("background-color: white;"))
                  .statusLine();
    Label19 = f.label(QStringLiteral("Label19"), QStringLiteral("実行処理件数"), {150, 2310, 1500, 315});
    Label18 = f.display(QStringLiteral("Label18"), {1710, 2310, 1200, 315})
                  .alignRight()
                  .style(QStringLiteral("background-color: white;"));
    Label20 = f.label(QStringLiteral("Label20"), QStringLiteral("件"), {2970, 2310, 300, 315});
    ProgressBar3 = f.progress(QStringLiteral("ProgressBar3"), {150, 2850, 7020, 300}).accessibleName(QStringLiteral("旧データ取込の進行状況"));
    旧DATA取込 = f.button(QStringLiteral("旧DATA取込"), QStringLiteral("実 行"), {5850, 1050, 1320, 555}).bold(10);

    Guard::onClick(旧DATA取込, this, &OldDataImportPage::旧DATA取込_Click);
}

void OldDataImportPage::旧DATA取込_Click()
{
    // The import asks its questions, shows its progress and its result itself, and
    // enables the menu's data buttons once it has written the organisation; the
    // menu's lists then show the athletes it brought in (with none to list, the
    // data buttons go off again).
    OLDATAR::runFromMenu(&menu, Drive3->ensureFolder());
    // The lists with the athletes brought in take a while: the panel counts them.
    Progress progress(nullptr, 1);
    menu.LoadSubmissionLists();
}
