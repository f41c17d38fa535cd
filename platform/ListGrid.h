#pragma once
#include "GridView.h"
#include "PackedTexts.h"

#include <QList>

// The read-only grid for every list a screen shows, including those that may hold
// every athlete: the cells, heading, columns, rows and active cell of `GridView`
// (columns and rows from 1, the heading as row 0), with whole rows read and written
// in one step. Only the rows in view are drawn, every row one line high; an empty
// row costs next to nothing and each row operation takes time in proportion to the
// rows it touches.
class ListGrid : public GridView {
    Q_OBJECT
public:
    ListGrid(QWidget* parent, int maxCols, int maxRows);

    // The texts of rows row1 to row2, one list of every column's text a row.
    std::vector<QStringList> rowTexts(int row1, int row2) const;
    // The same for the rows given (from 1), in their order.
    std::vector<QStringList> rowTexts(const QList<int>& rows) const;
    // The texts of one column in rows row1 to row2.
    QStringList columnTexts(int col, int row1, int row2) const;
    using GridView::clearRows;
    // Empties the rows given (from 1, in any order) and paints them `background`
    // whole: one change for all of them.
    void clearRows(const QList<int>& rows, const QColor& background);
    // Paints the rows given whole, their texts kept.
    void setRowsBackground(const QList<int>& rows, const QColor& background);
    // Writes whole rows from `row` on (a row's missing columns become empty), making
    // room for them when the list is too short; the rows' colours stay as they were.
    void setRowTexts(int row, const std::vector<QStringList>& rows);
    // The same for rows already packed, taken as they are: the list keeps them
    // without a copy (a long list is never held twice).
    void takeRowTexts(int row, std::vector<PackedTexts> rows);
    // The packed texts of rows row1 to row2, or of the rows given (from 1, in any
    // order; ascending out), moved out: the rows are left without text, their
    // colours kept. Rows move from list to list without a copy of their texts.
    std::vector<PackedTexts> moveRowsOut(int row1, int row2);
    std::vector<PackedTexts> moveRowsOut(const QList<int>& rows);
};
