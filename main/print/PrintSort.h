#pragma once
#include <QString>
#include <array>

// The sort orders of the print menu's lists. The sort-order dialog offers the
// same seven keys in each of its three frames; each key stands for a fixed piece
// of SQL, so that nothing typed or read ever goes into a report's statement.
namespace PrintSelect {

struct SortKey {
    QString caption;   // the option's caption in the dialog
    QString sql;       // what it adds to the ORDER BY clause; empty: nothing
};
// Keys 0 to 6: 学種, 学年, 生年月日, 性別, カナ名 (Japanese dictionary order), "7桁 ID", 指定しない.
const std::array<SortKey, 7>& SortKeys();

// The three frames' keys (-1: no option chosen in the frame).
struct SortOrder {
    std::array<int, 3> keys{-1, -1, -1};

    // Empty, or " ORDER BY " and the chosen keys' fields joined by "," in frame
    // order (a key chosen in two frames is named twice); keys -1 and 6 add nothing.
    QString clause() const;
    // The clause the reports' statements end with: the clause, with the stored
    // order deciding between athletes alike in every key (the stored order alone
    // when no key is chosen).
    QString orderBy() const;
};

} // namespace PrintSelect
