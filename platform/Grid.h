#pragma once
#include <QColor>
#include <QTableWidget>
#include <map>
#include <vector>

// The selection and relay grid: a table whose columns and rows count from 1, with
// the heading as row 0 (its clicks are reported too). Read-only unless made
// editable; an edit by the user is reported, a text set by the program is not.
class Grid : public QTableWidget {
    Q_OBJECT
public:
    Grid(QWidget* parent, int maxCols, int maxRows);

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
    // and colours) moving together; rows without any text go last. Stable.
    void sortRows(int row1, int row2, int keyCol);
    // Empties the texts and colours of rows row1 to row2.
    void clearRows(int row1, int row2);

    // Row-0 caption of a column.
    void setHeader(int col, const QString& caption);
    // A column's width in characters of the grid's font.
    void setColumnWidthChars(int col, double chars);
    // A column's width in the grid's own unit, one character of its font as a
    // screen's table gives it: half as wide again as a digit of the font in use, so
    // that a date or a name that fits its column by the table fits here as well.
    void setColumnWidthUnits(int col, double units);
    // Headings and widths (in the grid's own unit) of columns 1, 2, ..., with rows
    // one line of text high.
    void setColumns(const QStringList& headings, const std::vector<double>& widths);
    void setEditable(bool editable);
    bool editable() const { return editable_; }
    // A cell of this column takes at most this many display bytes (code page 932) when edited.
    void setByteLimit(int col, int bytes);
    int byteLimit(int col) const;
    // The cells of this column are edited by choosing from a drop-down list; a
    // cell may still hold and show a text that is not in the list.
    void setListColumn(int col, const QStringList& items);
    QStringList listItems(int col) const;

    // The active cell (0 = none).
    int activeCol() const;
    int activeRow() const;
    void setActiveCell(int col, int row);

    // Ends an edit under way as leaving the cell would: the typed text goes into
    // the cell and, when it changed, is reported as the user's edit. Nothing
    // happens when no cell is being edited.
    void commitEdit();

signals:
    void clicked(int col, int row);          // row 0 = the heading
    void doubleClicked(int col, int row);
    void edited(int col, int row);           // user edits only, not setText

private:
    friend class GridDelegate;
    QTableWidgetItem* cell(int col, int row, bool create) const;
    bool rowEmpty(int row) const;
    bool editable_ = false;
    std::map<int, int> byteLimits_;
    std::map<int, QStringList> lists_;
};
