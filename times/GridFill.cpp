/*
 * Fills either kind of grid with rows as readGridRows gives them. Both overloads first turn every
 * value into its text once through allTexts, then prepare sizes the grid and heads and widens its
 * columns from those texts. A ListGrid then takes all the texts in one call, starting at row 1,
 * while a Grid is filled cell by cell with columns and rows counted from 1.
 */
#include "GridFill.h"

#include "Grid.h"
#include "ListGrid.h"
#include "Sjis.h"

#include <algorithm>

namespace {

QStringList textsOf(const QVariantList& row)
{
    QStringList texts;
    texts.reserve(row.size());
    for (const QVariant& v : row)
        texts << (v.isNull() ? QString() : v.toString());
    return texts;
}

// Sizes the grid to the rows and heads its columns; each column as wide as its
// longest text, heading included (a display byte taken as a digit), at most 40.
void prepare(GridView& grid, const GridRows& rows, const std::vector<QStringList>& texts)
{
    const int cols = int(rows.fields.size());
    grid.setMaxCols(cols);
    grid.setMaxRows(int(texts.size()));
    std::vector<double> widths(size_t(cols), 0.0);
    for (int c = 0; c < cols; ++c) {
        int bytes = Sjis::byteLength(rows.fields[c]);
        for (const QStringList& row : texts)
            bytes = std::max(bytes, int(Sjis::byteLength(row[c])));
        constexpr double DigitsPerUnit = 1.5;
        // A column whose longest text is 12 bytes gets 12 / 1.5 + 1 = 9 units. From 60 bytes up
        // the result would be 41 or more, so it is capped at 40.
        widths[size_t(c)] = std::min(40.0, bytes / DigitsPerUnit + 1);
    }
    grid.setColumns(rows.fields, widths);
}

std::vector<QStringList> allTexts(const GridRows& rows)
{
    std::vector<QStringList> texts;
    texts.reserve(rows.rows.size());
    for (const QVariantList& row : rows.rows)
        texts.push_back(textsOf(row));
    return texts;
}

} // namespace

void showRows(ListGrid& grid, const GridRows& rows)
{
    const std::vector<QStringList> texts = allTexts(rows);
    prepare(grid, rows, texts);
    grid.setRowTexts(1, texts);
}

void showRows(Grid& grid, const GridRows& rows)
{
    const std::vector<QStringList> texts = allTexts(rows);
    prepare(grid, rows, texts);
    for (int r = 0; r < int(texts.size()); ++r)
        for (int c = 0; c < int(texts[size_t(r)].size()); ++c)
            grid.setText(c + 1, r + 1, texts[size_t(r)][c]);
}
