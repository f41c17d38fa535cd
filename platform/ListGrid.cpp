#include "ListGrid.h"
#include "GridModel.h"

#include <QHeaderView>
#include <algorithm>

ListGrid::ListGrid(QWidget* parent, int maxCols, int maxRows) : GridView(parent, new GridModel(maxCols, maxRows))
{
    // Every row is one line high: the view places rows without asking each one.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A row is what the user chooses in a list: the row of the active cell stands
    // selected whole, and a screen reader asking for the selected rows gets it.
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

std::vector<QStringList> ListGrid::rowTexts(int row1, int row2) const
{
    std::vector<QStringList> out;
    row1 = std::max(1, row1);
    row2 = std::min(row2, maxRows());
    if (row1 > row2)
        return out;
    out.reserve(size_t(row2 - row1 + 1));
    for (int r = row1; r <= row2; ++r) {
        const PackedTexts& t = cells().row(r - 1).text;
        out.push_back(t.isEmpty() ? QStringList(maxCols(), QString()) : t.toList());
    }
    return out;
}

std::vector<QStringList> ListGrid::rowTexts(const QList<int>& rows) const
{
    std::vector<QStringList> out;
    out.reserve(size_t(rows.size()));
    for (int r : rows) {
        const bool in = r >= 1 && r <= maxRows();
        out.push_back(!in || cells().row(r - 1).empty() ? QStringList(maxCols(), QString()) : cells().row(r - 1).text.toList());
    }
    return out;
}

QStringList ListGrid::columnTexts(int col, int row1, int row2) const
{
    QStringList out;
    row1 = std::max(1, row1);
    row2 = std::min(row2, maxRows());
    if (col < 1 || col > maxCols() || row1 > row2)
        return out;
    out.reserve(row2 - row1 + 1);
    for (int r = row1; r <= row2; ++r)
        out.append(cells().text(r - 1, col - 1));
    return out;
}

namespace {

// The rows (from 1) that are in the list, from 0, ascending.
QList<int> rowsIn(const QList<int>& rows, int maxRows)
{
    QList<int> out;
    out.reserve(rows.size());
    for (int r : rows)
        if (r >= 1 && r <= maxRows)
            out.append(r - 1);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

std::vector<PackedTexts> ListGrid::moveRowsOut(int row1, int row2)
{
    QList<int> rows;
    for (int r = std::max(1, row1); r <= std::min(row2, maxRows()); ++r)
        rows.append(r - 1);
    return cells().moveTextsOut(rows);
}

std::vector<PackedTexts> ListGrid::moveRowsOut(const QList<int>& rows) { return cells().moveTextsOut(rowsIn(rows, maxRows())); }

void ListGrid::clearRows(const QList<int>& rows, const QColor& background)
{
    cells().paintRows(rowsIn(rows, maxRows()), background, true);
}

void ListGrid::setRowsBackground(const QList<int>& rows, const QColor& background)
{
    cells().paintRows(rowsIn(rows, maxRows()), background, false);
}

void ListGrid::setRowTexts(int row, const std::vector<QStringList>& rows)
{
    if (row >= 1)
        cells().setRowTexts(row - 1, rows);
}

void ListGrid::takeRowTexts(int row, std::vector<PackedTexts> rows)
{
    if (row >= 1)
        cells().takeRowTexts(row - 1, std::move(rows));
}
