#pragma once
#include <QColor>
#include <QStringList>
#include <QTableView>
#include <vector>

class ListGridModel;

// A read-only list grid for lists that may hold every athlete: the same cells,
// rows and heading as `Grid` (columns and rows from 1, the heading as row 0, its
// clicks reported), but the rows live in the list's own model and only the rows in
// view are drawn, every row one line high. An empty row costs next to nothing, the
// last filled row is known without a search, and each row operation takes time in
// proportion to the rows it touches.
class ListGrid : public QTableView {
    Q_OBJECT
public:
    ListGrid(QWidget* parent, int maxCols, int maxRows);

    int maxRows() const;
    void setMaxRows(int rows);
    int maxCols() const;
    void setMaxCols(int cols);

    // A cell's text; row 0 is the heading's caption of the column.
    QString text(int col, int row) const;
    void setText(int col, int row, const QString& t);
    // The lowest row holding any text (0 = none).
    int dataRowCount() const;

    void setBlockBackground(int col1, int row1, int col2, int row2, const QColor& c);
    // A cell's background; an invalid colour when none was set.
    QColor background(int col, int row) const;

    // Removes `count` rows from `row`: the rows below move up, empty rows come in at the end.
    void deleteRows(int row, int count);
    // Sorts rows row1 to row2 ascending by the text of keyCol, whole rows (texts
    // and colours) moving together; rows without any text go last. Stable; rows
    // already in order take a single pass.
    void sortRows(int row1, int row2, int keyCol);
    // Empties the texts and colours of rows row1 to row2.
    void clearRows(int row1, int row2);

    // The texts of rows row1 to row2, one list of every column's text a row.
    std::vector<QStringList> rowTexts(int row1, int row2) const;
    // The same for the rows given (from 1), in their order.
    std::vector<QStringList> rowTexts(const QList<int>& rows) const;
    // The texts of one column in rows row1 to row2.
    QStringList columnTexts(int col, int row1, int row2) const;
    // Empties the rows given (from 1, in any order) and paints them `background`
    // whole: one change for all of them.
    void clearRows(const QList<int>& rows, const QColor& background);
    // Paints the rows given whole, their texts kept.
    void setRowsBackground(const QList<int>& rows, const QColor& background);
    // Writes whole rows from `row` on (a row's missing columns become empty), making
    // room for them when the list is too short; the rows' colours stay as they were.
    void setRowTexts(int row, const std::vector<QStringList>& rows);

    // Row-0 caption of a column.
    void setHeader(int col, const QString& caption);
    // A column's width in characters of the list's font.
    void setColumnWidthChars(int col, double chars);
    // Headings and widths (in the grid's own unit, as Grid takes them) of columns
    // 1, 2, ..., with rows one line of text high.
    void setColumns(const QStringList& headings, const std::vector<double>& widths);

    // The active cell, rows and columns from 1 (0 = none).
    int activeRow() const;
    void setActiveCell(int col, int row);
    // The selected cell, rows and columns from 0 (-1 = none).
    int currentRow() const;
    int currentColumn() const;
    void setCurrentCell(int row, int col);

signals:
    void clicked(int col, int row);          // row 0 = the heading
    void doubleClicked(int col, int row);

private:
    ListGridModel* model_;
};
