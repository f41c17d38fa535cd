#pragma once
#include "MenuPage.h"

#include <QLabel>
#include <QPushButton>
#include <memory>

class EntryCountPanel;
class FolderChooser;

// The tab "競技会ﾃﾞｰﾀ作成": the competition-entry floppy of the individual entries
// (the organisation file and the entry file) written to the folder of Drive2,
// with the number of the organisation's athlete records, the number of entries
// written and the count panel by event and sex.
class EntryDataPage : public MenuPage {
public:
    EntryDataPage(FormTMENU& menu, const QString& objectName);
    ~EntryDataPage() override;

    QLabel* TitleLabel;
    QLabel* NoteLabel;
    QLabel* GuideLabel;
    QLabel* Label14;            // the organisation's athlete records
    QLabel* Label7;             // the entries written
    EntryCountPanel* panel;     // SSTab8 with Label90(0) to Label90(68)
    QLabel* DriveCaption;       // caption of Drive2
    FolderChooser* Drive2;
    QPushButton* 大会データ作成;  // 実　行

private:
    void 大会データ作成_Click();
    // The counts of an export that wrote nothing.
    void showNothingWritten();

    std::unique_ptr<EntryCountPanel> panel_;
};
