#pragma once
#include "FloppyCheck.h"
#include "MenuPage.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <array>

class FolderChooser;

// The tab "ｴﾝﾄﾘｰﾃﾞｰﾀ確認": for the stroke chosen, the athletes of a competition-
// entry folder's entry file entered for at least one of its events, ten to a
// page on a grid of distances, paged forwards and back. Its print button prints
// the entry data list of the same folder.
class EntryEventCheckPage : public MenuPage {
public:
    EntryEventCheckPage(FormTMENU& menu, const QString& objectName);
    void menuLoaded() override;

    FolderChooser* Drive8;
    QGroupBox* Frame2;                       // 種目選択
    std::array<QRadioButton*, 6> Option2{};  // the strokes, the relay last
    QPushButton* 申込一覧02;                 // 実 行
    QPushButton* Command3;                   // the next ten
    QPushButton* Command4;                   // the previous ten
    QLabel* Label94;                         // the stroke shown
    QLabel* Label97;                         // entries on the page
    QLabel* Label74;                         // ordinal of the first athlete shown
    QLabel* Label75;                         // ordinal of the last athlete shown
    QLabel* Label69_1;                       // Label69(1), status line
    std::array<QLabel*, 10> Label73{};       // name cells
    std::array<QLabel*, 70> Label96{};       // distance cells, 7 a row
    std::array<QLabel*, 10> Label5{};        // relay cells
    QPushButton* btnEntPrint;                // 印 刷

    // The page: matching records in the file, ordinals of the first and last
    // athlete that belong on the page, rows filled, cells coloured.
    int EventMatchCount = 0;
    int EventPageFirst = 0;
    int EventPageLast = 0;
    int EventPageRows = 0;
    int EventPageEntries = 0;
    FdCheck::EntryRecord EventLine;          // the record read last

    // Adds EventLine as the next row when it is entered for the chosen stroke; a
    // full grid takes no more rows.
    void AddEventGridRow();
    // Empties the page figures and the names, and greys every cell.
    void ClearEventGrid();

private:
    void 申込一覧02_Click();
    void Command3_Click();
    void Command4_Click();
    void Option2_Click();
    void Drive8_Change();
    void btnEntPrint_Click();

    int chosenStroke() const;   // -1: none
    // The entry file's records, or std::nullopt after the box that says why not.
    std::optional<std::vector<FdCheck::EntryRecord>> readEntries();
    // Draws the page of EventPageFirst to EventPageLast from the records.
    void fillPage(const std::vector<FdCheck::EntryRecord>& records);
    void showPageFigures();
    bool showMatches(int first, int last);
};
