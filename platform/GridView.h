#pragma once
#include <QColor>
#include <QStringList>
#include <QTableView>
#include <vector>

#include "GridModel.h"
#include "RowsInView.h"

// What every grid of the screen kit offers, the editable `Grid` and the read-only
// `ListGrid` alike: a table whose rows live in a model of the grid's own, every
// row one line of text high once the columns are set.
//
// One numbering throughout: columns and rows count from 1, and row 0 is the
// heading (its caption in `text`, its clicks reported with row 0). The active
// cell follows it too: `activeRow`/`activeCol` are 0 when no cell is active, and
// `setActiveCell(0, 0)` leaves none active.
class GridView : public RowsInView::Served<QTableView> {
    Q_OBJECT
public:
    int maxRows() const;
    void setMaxRows(int rows);
    int maxCols() const;
    void setMaxCols(int cols);

    // A cell's text; row 0 is the heading's caption of the column.
    QString text(int col, int row) const;
    void setText(int col, int row, const QString& t);
    // The lowest row holding any text (0 = none), known without a search.
    int dataRowCount() const;

    void setBlockBackground(int col1, int row1, int col2, int row2, const QColor& c);
    // A cell's background; an invalid colour when none was set.
    QColor background(int col, int row) const;

    // Removes `count` rows from `row`: the rows below move up, empty rows come in at the end.
    void deleteRows(int row, int count);
    // Sorts rows row1 to row2 ascending by the text of keyCol, whole rows (texts
    // and colours) moving together; rows without any text go last. Stable; rows
    // already in order take a single pass. The texts compare in the grid's order.
    void sortRows(int row1, int row2, int keyCol);
    // The order sortRows compares texts in (by their characters' codes unless set).
    void setTextOrder(GridModel::TextOrder order) { textOrder_ = order; }
    // Empties the texts and colours of rows row1 to row2.
    void clearRows(int row1, int row2);

    // Row-0 caption of a column.
    void setHeader(int col, const QString& caption);
    // A column's width in characters (digits) of the grid's font.
    void setColumnWidthChars(int col, double chars);
    // A column's width in the grid's own unit, one character of its font as a
    // screen's table gives it: half as wide again as a digit of the font in use, so
    // that a date or a name that fits its column by the table fits here as well.
    void setColumnWidthUnits(int col, double units);
    // Headings and widths (in the grid's own unit) of columns 1, 2, ..., with rows
    // one line of text high: a text too long for its column ends in an ellipsis.
    void setColumns(const QStringList& headings, const std::vector<double>& widths);

    // A column kept out of sight and out of a screen reader's reach (a key the
    // program alone reads), its texts still read and written by its number; `column`
    // from 0, as the view's own. Hides the view's functions of these names.
    void setColumnHidden(int column, bool hide);
    bool isColumnHidden(int column) const;
    // The grid's column (from 1) of a cell of its model; 0 for none.
    int columnOf(const QModelIndex& index) const;

    // The active cell (0 = none).
    int activeCol() const;
    int activeRow() const;
    void setActiveCell(int col, int row);

signals:
    void clicked(int col, int row);          // row 0 = the heading
    void doubleClicked(int col, int row);

protected:
    // The grid takes `cells` (a model without a parent) as its own.
    GridView(QWidget* parent, GridModel* cells);
    GridModel& cells() const { return *cells_; }

private:
    GridModel* cells_;
    GridModel::TextOrder textOrder_ = GridModel::codeOrder;
};
