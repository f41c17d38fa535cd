#pragma once
#include "FdEntrySub.h"

#include <QLabel>
#include <QTabWidget>
#include <array>

// The count panel of the tab "競技会ﾃﾞｰﾀ作成": the tab control SSTab8 with the tabs
// "男子参加数", "女子参加数" and "合計参加数", each a table of cells by stroke and
// distance with one relay cell. The cells are Label90(0) to Label90(68): for event
// k (1 to 22) the men's count in Label90(k-1), the women's in Label90(k+21), all in
// Label90(k+43); the relay counts in Label90(66), (67) and (68).
class EntryCountPanel {
public:
    // Builds the panel on `page` at `twips`.
    EntryCountPanel(QWidget* page, const QRect& twips);

    // Shows the counts; a cell is set only when its count changed.
    void show(const FdEntrySub::EntryCounts& counts);

    QTabWidget* SSTab8;
    std::array<QLabel*, 69> Label90{};

private:
    void set(int index, int count);
    std::array<int, 69> shown_;
};
