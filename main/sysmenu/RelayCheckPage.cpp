/*
 * Shows the relay teams of the folder chosen in Drive9 in a seven-column grid. The run button
 * reads them through FdCheck::ReadRelays under Guard and reports an absent result in a message
 * box. Otherwise it replaces every grid row with the teams read.
 */
#include "RelayCheckPage.h"

#include "FloppyCheck.h"
#include "FolderChooser.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "Guard.h"
#include "ListGrid.h"
#include "MsgBox.h"
#include "MaintenancePage.h"

RelayCheckPage::RelayCheckPage(FormTMENU& m, const QString& objectName) : MenuPage(m, objectName)
{
    addPageHeading(this, QStringLiteral("RelayCheckHeading"), QStringLiteral("リレーエントリー 内容確認"));
    FormBuilder f(this);
    f.defaultFont(Fonts::PGothic, 9);
    f.label(QStringLiteral("Drive9Caption"), QStringLiteral("ＦＤドライブ"), {150, 645, 1200, 255});
    Drive9 = f.folder(QStringLiteral("Drive9"), {1350, 600, 3900, 345});
    // The list is named by its page's heading, not by the drive's caption above it.
    vaSpread4 = f.listGrid(QStringLiteral("vaSpread4"), {150, 1080, 8850, 4320}, 7, 0)
                    .font(Fonts::Gothic, 9)
                    .accessibleName(QStringLiteral("リレーエントリー 内容確認"));
    vaSpread4->setColumns({QStringLiteral("種目"), QStringLiteral("性別"), QStringLiteral("クラス"), QStringLiteral("距離"),
                           QStringLiteral("チーム名"), QStringLiteral("電光"), QStringLiteral("タイム")},
                          {5.5, 4.0, 4.5, 4.5, 11.0, 9.0, 7.0});
    Command10 = f.button(QStringLiteral("Command10"), QStringLiteral("実 行"), {9120, 4800, 1680, 600}).bold(10);
    Guard::onClick(Command10, this, &RelayCheckPage::Command10_Click);
}

void RelayCheckPage::Command10_Click()
{
    std::optional<QList<QStringList>> teams;
    // A true result from Guard::run ends the handler, leaving the grid's earlier rows in place.
    if (Guard::run([&] { teams = FdCheck::ReadRelays(Drive9->folder()); }, fileErrorBox()))
        return;
    // An absent result differs from an empty list: only an absent one shows the message, while a
    // read of zero teams empties the grid.
    if (!teams) {
        MsgBox::show(QStringLiteral("  リレーエントリーの対象となるデータがありません。"), MsgBox::OK, MsgBox::Information,
                     QStringLiteral("KAIRON/Win"));
        return;
    }
    // Exactly the teams of the file just read, whatever the grid showed before.
    vaSpread4->setMaxRows(0);
    vaSpread4->setMaxRows(int(teams->size()));
    // Rows are written from row 1, one QStringList per team, its cells in the order of the seven
    // headings.
    vaSpread4->setRowTexts(1, std::vector<QStringList>(teams->begin(), teams->end()));
}
