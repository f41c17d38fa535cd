#include "FormMAIN1.h"
#include "RestorePage.h"

#include "BackupFiles.h"
#include "BackupPage.h"
#include "BuckUpData.h"
#include "FolderChooser.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "FormMAIN1.h"
#include "FormTMENU.h"
#include "Guard.h"
#include "InstallationOwner.h"
#include "Messages.h"
#include "MsgBox.h"
#include "MaintenancePage.h"
#include "Progress.h"
#include "State.h"

#include <optional>

namespace {

QString restoreWork() { return QStringLiteral("保存データ復元"); }

} // namespace

RestorePage::RestorePage(FormTMENU& m, const QString& objectName) : MenuPage(m, objectName)
{
    std::tie(Drive5, Text2, Label28, データ復元) =
        addBackupTab(this, {QStringLiteral("Label24(1)"), QStringLiteral("競 技 会 登 録 情 報 復 元 処 理"),
                            QStringLiteral("Label33"), QStringLiteral("Drive5"), QStringLiteral("Label34"), QStringLiteral("Text2"),
                            QStringLiteral("Frame5"), QStringLiteral("Label28"), QStringLiteral("データ復元")});
    Guard::onClick(データ復元, this, &RestorePage::データ復元_Click);
}

void RestorePage::データ復元_Click()
{
    if (Progress::running())
        return;
    // The restore puts the backup in place of the whole database, every
    // organisation's records and athletes: the installation's own organisation's
    // work, asked before the question and again at the work.
    if (const auto refused = notInstallationOwner(state().ProvedTeamRow, restoreWork())) {
        MsgBox::show(*refused);
        return;
    }
    // The file is checked before anything changes; a file that fails, or any
    // other failure, leaves the main database as it was.
    const ConfirmedRun run = runConfirmed(
        this, Label28, QStringLiteral("ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀを復元します。よろしいですか?"), QStringLiteral("　ＦＤの登録情報を復元中です。　"),
        [this] {
            bool restored = false;
            std::optional<AppError> unconfirmed;
            if (const auto refused = notInstallationOwner(state().ProvedTeamRow, restoreWork())) {
                Label28->clear();
                MsgBox::show(*refused);
                return;
            }
            try {
                Progress progress(nullptr, 100);
                restored = BuckUpData::Restore(Drive5->ensureFolder(),
                                               [&progress](int percent) { progress.showPercent(percent); }, MsgBox::ask);
            } catch (const AppError& e) {
                if (e.number() == DbError::Unconfirmed) {
                    // The database is replaced; only the disk's confirmation is missing.
                    restored = true;
                    unconfirmed = e;
                } else if (e.number() == BackupFiles::CannotWrite || e.number() == BackupFiles::PathFileAccess) {
                    // The data folder, not the floppy, is at fault (a write or a read
                    // of the restore's files there): the reason alone.
                    Label28->clear();
                    MsgBox::show(e.boxText(), MsgBox::OK, MsgBox::Exclamation, warningBoxTitle());
                    return;
                } else {
                    throw;
                }
            }
            if (!restored) {
                Label28->clear();
                return;
            }
            if (unconfirmed)
                MsgBox::show(QStringLiteral("ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀの復元を終了しましたが、ディスクが書き込みを確認できませんでした。\r") +
                                 unconfirmed->boxText(),
                             MsgBox::OK, MsgBox::Exclamation, warningBoxTitle());
            else
                MsgBox::show(QStringLiteral("ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀの復元を終了しました。"), MsgBox::OK, MsgBox::Information);
            Label28->setText(QStringLiteral("　登録情報復元処理が終了しました。　"));
            menu.setDataButtonsEnabled(true);
            {
                // The lists of every athlete restored take a while: the panel counts them.
                Progress progress(nullptr, 1);
                menu.LoadSubmissionLists();
            }
            EnableTeamButtons(1);
        },
        // The reason found (no file, a file that is not a backup of this system, the
        // database in use...) follows the general message, with its source.
        Guard::Box{.icon = MsgBox::Exclamation,
                   .title = warningBoxTitle(),
                   .text = QStringLiteral(" フロッピーディスクの指定等、何らかのエラーがあります。"),
                   .withReason = true},
        [this] { Label28->clear(); });
    if (run.failureAnswer)
        state().LastMsgBoxResult = *run.failureAnswer;
}
