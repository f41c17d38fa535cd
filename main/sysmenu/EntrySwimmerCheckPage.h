#pragma once
#include "FloppyCheck.h"
#include "LongList.h"
#include "MenuPage.h"

#include <QLabel>
#include <QPushButton>
#include <array>
#include <vector>

class FolderChooser;

// The tab "申込みＴＩＭＥ一覧": the athletes of a competition-entry folder's entry
// file, and for the athlete clicked the events entered with their entry times on
// a chart of the 22 events and the relay. Its print button prints the entry time
// list of the same folder.
class EntrySwimmerCheckPage : public MenuPage {
public:
    EntrySwimmerCheckPage(FormTMENU& menu, const QString& objectName);

    FolderChooser* Drive7;
    QPushButton* 申込一覧01;            // 実 行
    LongList* List1;                    // the athletes, in file order
    QLabel* Label79;                    // their number
    QLabel* Label81;                    // the athlete shown
    QLabel* Label69_2;                  // Label69(2), status line
    std::array<QLabel*, 23> Label36{};  // mark cells: events 1 to 22, the relay
    std::array<QLabel*, 22> Label39{};  // time cells: events 1 to 22
    QLabel* Label76_6;                  // Label76(6), beside the relay mark
    QPushButton* cmdTimePrint;          // 印 刷

private:
    void 申込一覧01_Click();
    // Shows the athlete of the list entry `key`; after a pick by the mouse the
    // focus moves to the menu's end button.
    void List1_Click(const QString& key, bool focusToEnd);
    void cmdTimePrint_Click();
    void clearChart();
    void showChart(const FdCheck::SwimmerChart& chart);
    // The entry file's records as the page last read them, from the folder it
    // read them in; read again only when the folder, or the file's size or time,
    // has changed since (a click otherwise uses what the page read, however many
    // athletes the user looks at).
    const std::vector<FdCheck::EntryRecord>& shownRecords();
    void keep(const QString& folder, const QString& stamp, std::vector<FdCheck::EntryRecord> records);

    std::vector<FdCheck::EntryRecord> records_;
    QString recordsFolder_;
    QString recordsStamp_;   // FdCheck::entryFileStamp of the file read
    bool recordsKept_ = false;
};
