/*
 * Builds the tab that writes the current team's competition-entry files to a folder, and runs that
 * export. The constructor lays out the title, the athlete-record count (Label14), the count panel,
 * the written count (Label7), the folder chooser and the run button. A click asks first, then
 * stops with a notice when there is nothing to write. Otherwise it exports through callbacks: one
 * updates Label14 as athletes are read, the other captures the counts. The panel and Label7 are
 * filled only when the export wrote, and a failure caught by Guard::run resets them to nothing
 * written.
 */
#include "EntryDataPage.h"

#include "EntryCountPanel.h"
#include "FdEntrySub.h"
#include "FolderChooser.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "Guard.h"
#include "MsgBox.h"
#include "MaintenancePage.h"
#include "Progress.h"
#include "State.h"


EntryDataPage::EntryDataPage(FormTMENU& m, const QString& objectName) : MenuPage(m, objectName)
{
    FormBuilder f(this);
    f.defaultFont(Fonts::PGothic, 9);
    TitleLabel = f.label(QStringLiteral("TitleLabel"), QStringLiteral("競 技 会（大会）参 加 個 人 デ ー タ 作 成 処 理"),
                         {150, 90, 6300, 360})
                     .font(Fonts::Mincho, 12, true);
    NoteLabel = f.label(QStringLiteral("NoteLabel"), QStringLiteral("★　対象ﾃﾞｰﾀを抽出してＦＤに\n     書き出（出力）します。"),
                        {6600, 60, 4200, 480});

    f.label(QStringLiteral("Label14Caption"), QStringLiteral("競技者登録件数"), {360, 660, 1500, 255});
    Label14 = f.display(QStringLiteral("Label14"), {1920, 615, 1000, 345}).alignRight().style(kFieldStyle);
    f.label(QStringLiteral("Label14Unit"), QStringLiteral("件"), {2985, 660, 300, 255});
    // panel_ owns the count panel; the public panel pointer is a plain alias, valid as long as
    // this page lives.
    panel_ = std::make_unique<EntryCountPanel>(this, QRect{150, 1080, 7350, 2790});
    panel = panel_.get();
    // The entries written in all, beside the panel's foot.
    Label7 = f.display(QStringLiteral("Label7"), {7650, 3480, 1000, 345})
                 .alignRight()
                 .style(kFieldStyle)
                 .accessibleName(QStringLiteral("書き出した件数"));
    f.label(QStringLiteral("Label7Unit"), QStringLiteral("件"), {8715, 3525, 300, 255});

    GuideLabel = f.label(QStringLiteral("GuideLabel"), QStringLiteral("書き出すディレクトリーを指定して実行を押してください"),
                         {150, 4200, 6000, 255});
    DriveCaption = f.label(QStringLiteral("Drive2Caption"), QStringLiteral("ＦＤドライブ"), {150, 4680, 1500, 255});
    Drive2 = f.folder(QStringLiteral("Drive2"), {150, 4950, 4200, 345});
    大会データ作成 = f.button(QStringLiteral("大会データ作成"), QStringLiteral("実　行"), {4560, 4680, 990, 615}).bold(10);
    Guard::onClick(大会データ作成, this, &EntryDataPage::大会データ作成_Click);
}

EntryDataPage::~EntryDataPage() = default;

// Used as the failure callback of the export's Guard::run, so a failed export never leaves counts
// from an earlier run on screen.
void EntryDataPage::showNothingWritten()
{
    Label7->setText(QString::number(0));
    panel->show({});
}

void EntryDataPage::大会データ作成_Click()
{
    // While a Progress is running, a second click returns at once, without the confirmation box.
    if (Progress::running())
        return;
    if (MsgBox::ask(FdEntrySub::entryQuestion()) != MsgBox::AnsYes)
        return;
    // The team number is read once, so the empty-check and the export both work on the same team.
    const QString teamNo = state().CurrentTeamNo;
    // Filled inside the guarded work and shown only after it returns without failure.
    Notice done;
    // A failure writes nothing of this export: it wrote no entry.
    const auto failed = Guard::run([&] {
        // A set optional means there is nothing to export: its notice becomes the result, and no
        // folder is ensured or written.
        if (const auto nothing = FdEntrySub::NothingToWrite(teamNo)) {
            done = *nothing;
            return;
        }
        const QString folder = Drive2->ensureFolder();
        // The panel shows the counts once the file is composed; meanwhile the
        // progress panel counts the athletes read. The entrants' required values
        // are checked as the file is composed: an athlete lacking one leaves the
        // page as it was.
        Progress progress(nullptr, 1);
        progress.pump();
        FdEntrySub::EntryCounts counts;
        FdEntrySub::EntryView view;
        // Kept so that an export that writes nothing puts back the count the page showed before.
        const QString shownBefore = Label14->text();
        // Called during the export; repaint draws the new count at once, since the event loop does
        // not run until the export returns.
        view.swimmers = [this](int n) {
            Label14->setText(QString::number(n));
            Label14->repaint();
        };
        // The lambda keeps a reference to the local counts, which is read only after
        // ExportCheckedEntries returns within this scope.
        view.counts = [&counts](const FdEntrySub::EntryCounts& c) { counts = c; };
        const FdEntrySub::CheckedExport result = FdEntrySub::ExportCheckedEntries(folder, teamNo, view);
        done = result.notice;
        if (result.written) {
            panel->show(counts);
            Label7->setText(QString::number(counts.total));
        } else {
            Label14->setText(shownBefore);
        }
        progress.pump(); // the clicks made while it ran are dropped
    }, fileErrorBox(), [this] { showNothingWritten(); });
    // After a failure, done may hold nothing meaningful, so no notice is shown and the failure
    // callback's zero counts stand.
    if (!failed)
        showNotice(done);
}
