#include "RelayDataPage.h"

#include "FolderChooser.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "Grid.h"

RelayDataPage::RelayDataPage(FormTMENU& m, const QString& objectName) : MenuPage(m, objectName)
{
    FormBuilder f(this);
    f.defaultFont(Fonts::PGothic, 9);
    RelayListHeading = f.label(QStringLiteral("RelayListHeading"), QStringLiteral("リレーエントリー"), {150, 570, 7200, 270}).centred().colour(0xC0E0FF);
    vaSpread5 = f.grid(QStringLiteral("vaSpread5"), {150, 840, 7200, 3720}, 7, 0).font(Fonts::Gothic, 9);
    setUpList(vaSpread5,
              {QStringLiteral("種目"), QStringLiteral("性別"), QStringLiteral("クラス"), QStringLiteral("距離"),
               QStringLiteral("チーム名"), QStringLiteral("電光"), QStringLiteral("タイム")},
              {6.5, 4.5, 5.25, 5.75, 10.25, 10.75, 8.5});
    DriveCaption = f.label(QStringLiteral("Drive13Caption"), QStringLiteral("ＦＤドライブ"), {7650, 840, 1500, 255});
    Drive13 = f.folder(QStringLiteral("Drive13"), {7650, 1110, 3150, 345});
}

void RelayDataPage::showRelays(const QList<SubmissionSelection::RelayRow>& relays)
{
    vaSpread5->setMaxRows(0);
    vaSpread5->setMaxRows(int(relays.size()));
    for (int k = 1; k <= int(relays.size()); ++k)
        for (int c = 1; c <= 7; ++c)
            vaSpread5->setText(c, k, relays[k - 1][c - 1]);
}

void RelayDataPage::menuLoaded() { vaSpread5->setMaxRows(vaSpread5->dataRowCount()); }
