/*
 * Builds the backup tab of the maintenance menu and runs the backup. addBackupTab lays out a drive
 * chooser, a fixed file-name display, the contents frame, a status line and the run button, and
 * returns the widgets the page keeps. runConfirmed asks first, shows the working text, then runs
 * the work under Guard. The click handler chooses the kind of backup by how the program was
 * started, and it treats a disk that did not confirm the write as a warning, not a failure.
 */
#include "BackupPage.h"

#include "BuckUpData.h"
#include "FolderChooser.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "Guard.h"
#include "Messages.h"
#include "MsgBox.h"
#include "MaintenancePage.h"
#include "Progress.h"
#include "State.h"

#include <optional>

void addBackupContents(QWidget* page, const QString& name, const QRect& twips)
{
    auto frame = FormBuilder(page).frame(name, QStringLiteral("バックアップ元情報"), twips);
    FormBuilder g(frame);
    g.defaultFont(Fonts::PGothic, 9);
    const char16_t* lines[] = {u"◆登録団体情報", u"　MINAMODB.mdb", u"◆競技者情報", u"◆競技会設定情報（CONTEST)",
                               u"◆競技者累積記録", u"★長距離：男女", u"★短距離：男女"};
    // Lines are spaced 330 twips apart starting at 330, so the seventh sits at 330 + 6 × 330 =
    // 2310 and ends at 2580, inside the frame's 2700 height; their names run from <frame>Line0 to
    // <frame>Line6.
    int y = 330;
    int k = 0;
    for (const char16_t* line : lines) {
        g.label(QStringLiteral("%1Line%2").arg(name).arg(k++), QString::fromUtf16(line), {240, y, twips.width() - 360, 270});
        y += 330;
    }
}

std::tuple<FolderChooser*, QLabel*, QLabel*, QPushButton*> addBackupTab(QWidget* page, const BackupTabNames& n)
{
    addPageHeading(page, n.heading, n.headingText);
    FormBuilder f(page);
    f.defaultFont(Fonts::PGothic, 9);
    f.label(n.driveLabel, QStringLiteral("ＦＤドライブ"), {360, 900, 1500, 255});
    FolderChooser* drive = f.folder(n.drive, {1920, 855, 4800, 345});
    f.label(n.fileLabel, QStringLiteral("ファイル名"), {360, 1440, 1500, 255});
    QLabel* fileName = f.display(n.fileName, {1920, 1395, 2400, 345}).style(kFieldStyle);
    fileName->setText(QStringLiteral("Krnmerbk.mdb"));
    addBackupContents(page, n.contents, {7200, 780, 3480, 2700});
    QLabel* status = f.display(n.status, {360, 3960, 10320, 375}).style(kFieldStyle).statusLine();
    QPushButton* run = f.button(n.run, QStringLiteral("実 行"), {8520, 4680, 2160, 600}).bold(10);
    return {drive, fileName, status, run};
}

ConfirmedRun runConfirmed(QWidget* page, QLabel* status, const QString& question, const QString& working,
                          const std::function<void()>& work, const Guard::Box& failed,
                          const std::function<void()>& cleanUp)
{
    if (MsgBox::show(question, MsgBox::YesNo, MsgBox::Information) != MsgBox::AnsYes)
        return {};
    status->setText(working);
    // The repaint shows the working text before the work blocks the event loop.
    page->window()->repaint();
    const std::optional<int> shown = Guard::run(work, failed, cleanUp);
    // ranThrough is true exactly when Guard::run returned no value.
    return {!shown, shown};
}

BackupPage::BackupPage(FormTMENU& m, const QString& objectName) : MenuPage(m, objectName)
{
    std::tie(Drive12, Text1, Label27, データ保存) =
        addBackupTab(this, {QStringLiteral("Label24(0)"), QStringLiteral("競 技 者 登 録 情 報 保 存 処 理"),
                            QStringLiteral("Label25"), QStringLiteral("Drive12"), QStringLiteral("Label26"), QStringLiteral("Text1"),
                            QStringLiteral("Frame4"), QStringLiteral("Label27"), QStringLiteral("データ保存")});
    // A second drive list of this tab that nothing reads: kept with the others, not shown.
    Drive4 = FormBuilder(this).folder(QStringLiteral("Drive4"), {1920, 2040, 4800, 345}).visible(false);
    Guard::onClick(データ保存, this, &BackupPage::データ保存_Click);
}

void BackupPage::データ保存_Click()
{
    // A second click while a progress window is running does nothing.
    if (Progress::running())
        return;
    // The backup in place, the disk not confirming the folder's flush after it.
    std::optional<AppError> unconfirmed;
    const bool saved = runConfirmed(
        this, Label27, QStringLiteral("ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀを保存します。よろしいですか?"),
        QStringLiteral("　登録情報をＦＤへバックアップ（保存）処理を開始しました。　"),
        [this, &unconfirmed] {
            // The folder is settled before the progress window opens.
            const QString folder = Drive12->ensureFolder();
            Progress progress(nullptr, 100);
            const auto told = [&progress](int percent) { progress.showPercent(percent); };
            try {
                // A start with an organisation argument backs up only the current organisation;
                // otherwise the whole registration data is saved.
                if (state().StartedWithTeamArg)
                    BuckUpData::Prf_BuckUp(folder, state().CurrentTeamNo, told);
                else
                    BuckUpData::Krn_BuckUp(folder, told);
            } catch (const AppError& e) {
                // Only the unconfirmed case is caught here, because the backup file is already in
                // place. Any other error goes on to Guard, whose clean-up writes the failure text.
                if (e.number() != DbError::Unconfirmed)
                    throw;
                unconfirmed = e;
            }
        },
        Guard::Box{}, [this] { Label27->setText(QStringLiteral("　登録情報のバックアップ（保存）処理に失敗しました。　")); })
            .ranThrough;
    // When the user says no or the work fails, the status line keeps what clean-up or the earlier
    // text left.
    if (!saved)
        return;
    Label27->setText(QStringLiteral("　登録情報のバックアップ（保存）処理が終了しました。　"));
    // The warning box adds the error's own text after a carriage return.
    if (unconfirmed)
        MsgBox::show(QStringLiteral("　登録情報の ﾊﾞｯｸｱｯﾌﾟ（保存）処理が終了しましたが、ディスクが書き込みを確認できませんでした。\r") +
                         unconfirmed->boxText(),
                     MsgBox::OK, MsgBox::Exclamation, warningBoxTitle());
    else
        MsgBox::show(QStringLiteral("　登録情報の ﾊﾞｯｸｱｯﾌﾟ（保存）処理が終了しました。　"), MsgBox::OK, MsgBox::Information);
}
