/*
 * Shows the organisation's relay teams in vaSpread5 and writes the relay entry files to the folder
 * of Drive13. showRelays refills the grid from the rows handed in, and menuLoaded trims its room
 * to the rows shown. The run button asks first, checks that the grid has a row, then exports for
 * state().CurrentTeamNo under Guard and a progress panel.
 */
#include "RelayDataPage.h"

#include "FdEntrySub.h"
#include "FolderChooser.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "Guard.h"
#include "ListGrid.h"
#include "MsgBox.h"
#include "Progress.h"
#include "State.h"

RelayDataPage::RelayDataPage(FormTMENU& m, const QString& objectName) : MenuPage(m, objectName)
{
    FormBuilder f(this);
    f.defaultFont(Fonts::PGothic, 9);
    TitleLabel = f.label(QStringLiteral("TitleLabel"), QStringLiteral("競 技 会（大会）参 加  リ レ ー デ ー タ 作 成 処 理"),
                         {150, 90, 6900, 360})
                     .font(Fonts::Mincho, 12, true);
    RelayListHeading = f.label(QStringLiteral("RelayListHeading"), QStringLiteral("リレーエントリー"), {150, 570, 7200, 270}).centred().colour(0xC0E0FF);
    vaSpread5 = f.listGrid(QStringLiteral("vaSpread5"), {150, 840, 7200, 3720}, 7, 0).font(Fonts::Gothic, 9);
    vaSpread5->setColumns({QStringLiteral("種目"), QStringLiteral("性別"), QStringLiteral("クラス"), QStringLiteral("距離"),
                           QStringLiteral("チーム名"), QStringLiteral("電光"), QStringLiteral("タイム")},
                          {4.5, 3.5, 3.5, 3.5, 8.0, 6.5, 5.0});
    DriveCaption = f.label(QStringLiteral("Drive13Caption"), QStringLiteral("ＦＤドライブ"), {7650, 840, 1500, 255});
    Drive13 = f.folder(QStringLiteral("Drive13"), {7650, 1110, 3150, 345});
    btnExpRData = f.button(QStringLiteral("btnExpRData"), QStringLiteral("実　行"), {7650, 1620, 990, 615}).bold(10);
    Guard::onClick(btnExpRData, this, &RelayDataPage::btnExpRData_Click);
}

void RelayDataPage::showRelays(const QList<SubmissionSelection::RelayRow>& relays)
{
    std::vector<QStringList> rows;
    rows.reserve(size_t(relays.size()));
    for (const SubmissionSelection::RelayRow& relay : relays)
        rows.emplace_back(relay.begin(), relay.end());
    // Zero rows first, then exactly one per relay, so no row of an earlier fill survives; an empty
    // list leaves no rows.
    vaSpread5->setMaxRows(0);
    vaSpread5->setMaxRows(int(rows.size()));
    vaSpread5->setRowTexts(1, rows);
}

// Room shrinks to the filled rows, so no spare empty row remains.
void RelayDataPage::menuLoaded() { vaSpread5->setMaxRows(vaSpread5->dataRowCount()); }

void RelayDataPage::btnExpRData_Click()
{
    // A click while a progress panel runs is ignored, so a second export cannot start inside the
    // first.
    if (Progress::running())
        return;
    if (MsgBox::ask(FdEntrySub::relayQuestion()) != MsgBox::AnsYes)
        return;
    // The list as the menu last filled it decides; the file is written from the database.
    if (vaSpread5->dataRowCount() < 1) {
        showNotice(FdEntrySub::noRelays());
        return;
    }
    Notice done;
    const auto failed = Guard::run(
        [&] {
            // The folder is ensured inside Guard::run, so a failure there goes to fileErrorBox()
            // like an export failure.
            const QString folder = Drive13->ensureFolder();
            Progress progress(nullptr, 1);
            progress.pump();
            done = FdEntrySub::ExportRelays(folder, state().CurrentTeamNo);
            progress.pump(); // the clicks made while it ran are dropped
        },
        fileErrorBox());
    // The notice is shown only when Guard::run reports no failure.
    if (!failed)
        showNotice(done);
}
