#pragma once
#include "MenuPage.h"
#include "SubmissionSelection.h"

#include <QLabel>
#include <QPushButton>

class FolderChooser;
class ListGrid;

// The tab "リレーﾃﾞｰﾀ作成": the organisation's relay teams (vaSpread5) and the
// competition-entry floppy of the relays (the organisation file and the relay
// file) written to the folder of Drive13.
class RelayDataPage : public MenuPage {
public:
    RelayDataPage(FormTMENU& menu, const QString& objectName);

    // The relay teams in the order read, the list having room for exactly them.
    void showRelays(const QList<SubmissionSelection::RelayRow>& relays);
    // The load step: room for the rows shown.
    void menuLoaded() override;

    QLabel* TitleLabel;
    QLabel* RelayListHeading;  // heading of vaSpread5
    ListGrid* vaSpread5;
    QLabel* DriveCaption;  // caption of Drive13
    FolderChooser* Drive13;
    QPushButton* btnExpRData;  // 実　行

private:
    void btnExpRData_Click();
};
