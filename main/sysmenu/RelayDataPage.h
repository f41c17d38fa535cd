#pragma once
#include "MenuPage.h"
#include "SubmissionSelection.h"

#include <QLabel>

class FolderChooser;
class Grid;

// The tab "リレーﾃﾞｰﾀ作成": the organisation's relay teams (vaSpread5) and the drive
// list of the relay-entry floppy (Drive13). Writing the floppy belongs to a later
// build.
class RelayDataPage : public MenuPage {
public:
    RelayDataPage(FormTMENU& menu, const QString& objectName);

    // The relay teams in the order read, the list having room for exactly them.
    void showRelays(const QList<SubmissionSelection::RelayRow>& relays);
    // The load step: room for the rows shown.
    void menuLoaded() override;

    QLabel* RelayListHeading;  // heading of vaSpread5
    Grid* vaSpread5;
    QLabel* DriveCaption;  // caption of Drive13
    FolderChooser* Drive13;
};
