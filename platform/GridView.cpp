/*
 * Implements the shared grid behaviour over a GridModel that the view owns. It translates the
 * grid's numbering (columns and rows from 1, row 0 the heading) into the model's numbering from 0
 * and its shown-column numbers. Out-of-range arguments are clamped or ignored before they reach
 * the model, which indexes its rows without checks. Clicks on cells and on the heading are
 * re-emitted in the grid's numbering.
 */
#include "GridView.h"
#include "GridModel.h"

#include <QApplication>
#include <QHeaderView>
#include <algorithm>

GridView::GridView(QWidget* parent, GridModel* cells) : Served(parent), cells_(cells)
{
    // Parenting the model to the view makes the view delete it.
    cells_->setParent(this);
    setModel(cells_);
    // The grid keeps the standard colours where it shows no cells, whatever the
    // screen's background.
    QPalette p = palette();
    p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    setPalette(p);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The Tab key goes on to the screen's next control (it would otherwise walk the
    // cells round and round and never leave the grid); the arrow keys move between cells.
    setTabKeyNavigation(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view's own clicked signal is answered by the grid's signal of the same name, carrying
    // the column and row from 1.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { emit clicked(columnOf(i), i.row() + 1); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit doubleClicked(columnOf(i), i.row() + 1); });
    horizontalHeader()->setSectionsClickable(true);
    // A heading click reports row 0 with its stored column from 1.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { emit clicked(cells_->storedColumn(c) + 1, 0); });
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int c) { emit doubleClicked(cells_->storedColumn(c) + 1, 0); });
}

int GridView::maxRows() const { return cells_->rowCount(); }
void GridView::setMaxRows(int rows) { cells_->resizeRows(rows); }
int GridView::maxCols() const { return cells_->columns(); }

void GridView::setColumnHidden(int column, bool hide) { cells_->setColumnHidden(column, hide); }
bool GridView::isColumnHidden(int column) const { return cells_->isColumnHidden(column); }
int GridView::columnOf(const QModelIndex& index) const { return index.isValid() ? cells_->storedColumn(index.column()) + 1 : 0; }
void GridView::setMaxCols(int cols) { cells_->resizeCols(cols); }

QString GridView::text(int col, int row) const
{
    // Row 0 is allowed here and reads the column's caption.
    if (col < 1 || col > maxCols() || row < 0 || row > maxRows())
        return {};
    return row == 0 ? cells_->caption(col - 1) : cells_->text(row - 1, col - 1);
}

void GridView::setText(int col, int row, const QString& t)
{
    if (row == 0) {
        setHeader(col, t);
        return;
    }
    if (col >= 1 && row >= 1 && col <= maxCols() && row <= maxRows())
        cells_->setText(row - 1, col - 1, t);
}

int GridView::dataRowCount() const { return cells_->lastFilled(); }

void GridView::setBlockBackground(int col1, int row1, int col2, int row2, const QColor& c)
{
    // The block is clipped to the grid: col1 0 and col2 50 on a ten-column grid paint columns 1 to
    // 10.
    col1 = std::max(1, col1);
    row1 = std::max(1, row1);
    col2 = std::min(col2, maxCols());
    row2 = std::min(row2, maxRows());
    if (col1 <= col2 && row1 <= row2)
        cells_->setColour(row1 - 1, col1 - 1, row2 - 1, col2 - 1, c);
}

QColor GridView::background(int col, int row) const
{
    if (col < 1 || row < 1 || col > maxCols() || row > maxRows())
        return {};
    return cells_->colour(row - 1, col - 1);
}

void GridView::deleteRows(int row, int count)
{
    if (row < 1 || row > maxRows() || count <= 0)
        return;
    // The count is cut to the rows left from row: with 10 rows, row 8 and count 5 remove 3.
    count = std::min(count, maxRows() - row + 1);
    cells_->deleteRows(row - 1, count);
}

void GridView::sortRows(int row1, int row2, int keyCol)
{
    row1 = std::max(1, row1);
    row2 = std::min(row2, maxRows());
    // After clipping, a range of one row or less has nothing to sort.
    if (row1 >= row2 || keyCol < 1 || keyCol > maxCols())
        return;
    cells_->sortRows(row1 - 1, row2 - 1, keyCol - 1, textOrder_);
}

void GridView::clearRows(int row1, int row2)
{
    row1 = std::max(1, row1);
    row2 = std::min(row2, maxRows());
    if (row1 <= row2)
        cells_->clearRows(row1 - 1, row2 - 1);
}

void GridView::setHeader(int col, const QString& caption)
{
    if (col < 1 || col > maxCols())
        return;
    cells_->setCaption(col - 1, caption);
}

void GridView::setColumnWidthChars(int col, double chars)
{
    if (col < 1 || col > maxCols())
        return;
    // The digits of the font, with room for the cell's frame.
    const int shown = cells_->shownColumn(col - 1);
    // A hidden column has no view column, so no width is set for it.
    if (shown < 0)
        return;
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // For example, a digit of 7 pixels, 10 chars and a frame of 1 give 70 + 2 + 4 = 76 pixels.
    setColumnWidth(shown, qRound(chars * digit) + 2 * frameWidth() + 4);
}

void GridView::setColumnWidthUnits(int col, double units)
{
    constexpr double DigitsPerUnit = 1.5;
    // Eight units become 12 digits wide.
    setColumnWidthChars(col, units * DigitsPerUnit);
}

void GridView::setColumns(const QStringList& headings, const std::vector<double>& widths)
{
    // Only as many columns as both lists cover are set; extra headings or widths are ignored.
    for (int c = 1; c <= int(headings.size()) && c <= int(widths.size()); ++c) {
        setHeader(c, headings[c - 1]);
        setColumnWidthUnits(c, widths[std::size_t(c - 1)]);
    }
    // Rows one line of text high: a text too long for its column ends in an
    // ellipsis instead of showing only the first of its wrapped lines.
    setWordWrap(false);
    // Each row is the font's line height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

int GridView::activeCol() const { return columnOf(currentIndex()); }
// No current index gives 0, matching activeCol.
int GridView::activeRow() const { return currentIndex().isValid() ? currentIndex().row() + 1 : 0; }

void GridView::setActiveCell(int col, int row)
{
    // A cell outside the grid (0, 0 among them) leaves none active and none selected.
    const QModelIndex i = cells_->index(row - 1, cells_->shownColumn(col - 1));
    QItemSelectionModel::SelectionFlags how = i.isValid() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Clear;
    // In row selection the whole row of the cell is selected.
    if (selectionBehavior() == QAbstractItemView::SelectRows)
        how |= QItemSelectionModel::Rows;
    // Setting the current index through the selection model moves the active cell and the
    // selection in one step.
    if (selectionModel())
        selectionModel()->setCurrentIndex(i, how);
}

