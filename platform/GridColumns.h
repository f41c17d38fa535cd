#pragma once
#include <QStringList>
#include <vector>

class QTableView;

// Column widths and row heights shared by the grids (Grid, ListGrid).
namespace GridColumns {

// A column `chars` digits of the grid's font wide, with room for the cell's frame.
int pixels(const QTableView& view, double chars);

// The grids' own unit: one character of its font as a screen's table gives it,
// half as wide again as a digit, so that a date or a name that fits its column by
// the table fits here as well.
constexpr double DigitsPerUnit = 1.5;

// Rows one line of text high: a text too long for its column ends in an ellipsis
// instead of showing only the first of its wrapped lines.
void oneLineRows(QTableView& view);

} // namespace GridColumns
