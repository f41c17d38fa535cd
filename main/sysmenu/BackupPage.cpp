#include "BackupPage.h"

#include "BuckUpData.h"
#include "FolderChooser.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "Guard.h"
#include "MsgBox.h"
#include "PageRun.h"
#include "State.h"

void addBackupContents(QWidget* page, const QString& name, const QRect& twips)
{
    auto frame = FormBuilder(page).frame(name, QStringLiteral("バックアップ元情報"), twips);
    FormBuilder g(frame);
    g.defaultFont(Fonts::PGothic, 9);
    const char16_t* lines[] = {u"◆登録団体情報", u"　MINAMODB.mdb", u"◆競技者情報", u"◆競技会設定情報（CONTEST)",
                               u"◆競技者累積記録", u"★長距離：男女", u"★短距離：男女"};
    int y = 330;
    int k = 0;
    for (const char16_t* line : lines) {
        g.label(QStringLiteral("%1Line%2").arg(name).arg(k++), QString::fromUtf16(line), {240, y, twips.width() - 360, 270});
        y += 330;
    }
}

BackupPage::BackupPage(FormTMENU& m, const QString& objectName) : MenuPage(m, objectName)
{
    addPageHeading(this, QStringLiteral("Label24(0)"), QStringLiteral("競 技 者 登 録 情 報 保 存 処 理"));
    FormBuilder f(this);
    f.defaultFont(Fonts::PGothic, 9);
    f.label(QStringLiteral("Label25"), QStringLiteral("ＦＤドライブ"), {360, 900, 1500, 255});
    Drive12 = f.folder(QStringLiteral("Drive12"), {1920, 855, 4800, 345});
    // A second drive list of this tab that nothing reads: kept with the others, not shown.
    Drive4 = f.folder(QStringLiteral("Drive4"), {1920, 2040, 4800, 345}).visible(false);
    f.label(QStringLiteral("Label26"), QStringLiteral("ファイル名"), {360, 1440, 1500, 255});
    Text1 = f.label(QStringLiteral("Text1"), QStringLiteral("Krnmerbk.mdb"), {1920, 1395, 2400, 345}).sunken().style(kFieldStyle);
    addBackupContents(this, QStringLiteral("Frame4"), {7200, 780, 3480, 2700});
    Label27 = f.label(QStringLiteral("Label27"), QString(), {360, 3960, 10320, 375}).sunken().style(kFieldStyle);
    データ保存 = f.button(QStringLiteral("データ保存"), QStringLiteral("実 行"), {8520, 4680, 2160, 600}).bold(10);
    Guard::onClick(データ保存, this, &BackupPage::データ保存_Click);
}

void BackupPage::データ保存_Click()
{
    if (MsgBox::show(QStringLiteral("ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀを保存します。よろしいですか?"), MsgBox::YesNo, MsgBox::Information) !=
        MsgBox::AnsYes)
        return;
    Label27->setText(QStringLiteral("　登録情報をＦＤへバックアップ（保存）処理を開始しました。　"));
    window()->repaint();
    if (Guard::run(
        [this] {
            const QString folder = Drive12->ensureFolder();
            if (state().StartedWithTeamArg)
                BuckUpData::Prf_BuckUp(folder);
            else
                BuckUpData::Krn_BuckUp(folder);
        },
        Guard::Box{}, [this] { Label27->setText(QStringLiteral("　登録情報のバックアップ（保存）処理に失敗しました。　")); }))
        return;
    Label27->setText(QStringLiteral("　登録情報のバックアップ（保存）処理が終了しました。　"));
    MsgBox::show(QStringLiteral("　登録情報の ﾊﾞｯｸｱｯﾌﾟ（保存）処理が終了しました。　"), MsgBox::OK, MsgBox::Information);
}
