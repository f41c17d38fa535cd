#include "FormMAIN1.h"
#include "RestorePage.h"

#include "BackupPage.h"
#include "BuckUpData.h"
#include "FolderChooser.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "FormMAIN1.h"
#include "FormTMENU.h"
#include "Guard.h"
#include "Messages.h"
#include "MsgBox.h"
#include "PageRun.h"
#include "State.h"

RestorePage::RestorePage(FormTMENU& m, const QString& objectName) : MenuPage(m, objectName)
{
    addPageHeading(this, QStringLiteral("Label24(1)"), QStringLiteral("競 技 会 登 録 情 報 復 元 処 理"));
    FormBuilder f(this);
    f.defaultFont(Fonts::PGothic, 9);
    f.label(QStringLiteral("Label33"), QStringLiteral("ＦＤドライブ"), {360, 900, 1500, 255});
    Drive5 = f.folder(QStringLiteral("Drive5"), {1920, 855, 4800, 345});
    f.label(QStringLiteral("Label34"), QStringLiteral("ファイル名"), {360, 1440, 1500, 255});
    Text2 = f.label(QStringLiteral("Text2"), QStringLiteral("Krnmerbk.mdb"), {1920, 1395, 2400, 345}).sunken().style(kFieldStyle);
    addBackupContents(this, QStringLiteral("Frame5"), {7200, 780, 3480, 2700});
    Label28 = f.label(QStringLiteral("Label28"), QString(), {360, 3960, 10320, 375}).sunken().style(kFieldStyle);
    データ復元 = f.button(QStringLiteral("データ復元"), QStringLiteral("実 行"), {8520, 4680, 2160, 600}).bold(10);
    Guard::onClick(データ復元, this, &RestorePage::データ復元_Click);
}

void RestorePage::データ復元_Click()
{
    if (MsgBox::show(QStringLiteral("ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀを復元します。よろしいですか?"), MsgBox::YesNo, MsgBox::Information) !=
        MsgBox::AnsYes)
        return;
    Label28->setText(QStringLiteral("　ＦＤの登録情報を復元中です。　"));
    window()->repaint();
    const Guard::Box failed{MsgBox::Exclamation, warningBoxTitle(),
                            QStringLiteral(" フロッピーディスクの指定等、何らかのエラーがあります。")};
    const auto answer = Guard::run(
        [this] {
            // The file is checked before anything changes; a file that fails, or any
            // other failure, leaves the main database as it was.
            BuckUpData::Restore(Drive5->ensureFolder());
            MsgBox::show(QStringLiteral("ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀの復元を終了しました。"), MsgBox::OK, MsgBox::Information);
            Label28->setText(QStringLiteral("　登録情報復元処理が終了しました。　"));
            menu.setDataButtonsEnabled(true);
            menu.LoadSubmissionLists();
            EnableTeamButtons(1);
        },
        failed, [this] { Label28->clear(); });
    if (answer)
        state().LastMsgBoxResult = *answer;
}
