#include "Grid.h"
#include "GridColumns.h"

#include "Sjis.h"
#include "TextEntry.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QValidator>
#include <algorithm>

namespace {

// Refuses an input that would take the text past a number of display bytes.
class ByteLimit : public QValidator {
public:
    ByteLimit(int bytes, QObject* parent) : QValidator(parent), bytes_(bytes) {}
    State validate(QString& input, int&) const override
    {
        return Sjis::byteLength(input) <= bytes_ ? Acceptable : Invalid;
    }

private:
    int bytes_;
};

} // namespace

// Edits a cell: a line edit (with the column's byte limit) or the column's
// drop-down list; reports the edits of the user.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(Grid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const int col = index.column() + 1;
        auto list = grid_->lists_.find(col);
        if (list != grid_->lists_.end()) {
            auto* c = new QComboBox(parent);
            c->addItems(list->second);
            return c;
        }
        auto* e = new QLineEdit(parent);
        e->setFrame(false);
        if (grid_->byteLimit(col) > 0)
            e->setValidator(new ByteLimit(grid_->byteLimit(col), e));
        // Cells are one-line texts like the boxes (the byte limit asked after).
        TextEntry::install(e);
        return e;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* c = qobject_cast<QComboBox*>(editor)) {
            const QString t = index.data(Qt::EditRole).toString();
            // A text outside the list is shown as it stands until a choice replaces it.
            c->setPlaceholderText(t);
            c->setCurrentIndex(c->findText(t));
        } else if (auto* e = qobject_cast<QLineEdit*>(editor)) {
            e->setText(index.data(Qt::EditRole).toString());
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const QString before = index.data(Qt::EditRole).toString();
        if (auto* c = qobject_cast<QComboBox*>(editor)) {
            if (c->currentIndex() >= 0)
                model->setData(index, c->currentText(), Qt::EditRole);
        } else if (auto* e = qobject_cast<QLineEdit*>(editor)) {
            model->setData(index, e->text(), Qt::EditRole);
        }
        if (index.data(Qt::EditRole).toString() != before)
            emit grid_->edited(index.column() + 1, index.row() + 1);
    }

private:
    Grid* grid_;
};

Grid::Grid(QWidget* parent, int maxCols, int maxRows) : QTableWidget(maxRows, maxCols, parent)
{
    setItemDelegate(new GridDelegate(this));
    // The grid keeps the standard colours where it shows no cells, whatever the
    // screen's background.
    QPalette p = palette();
    p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    setPalette(p);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The Tab key goes on to the screen's next control (it would otherwise walk the
    // cells round and round and never leave the grid); the arrow keys move between cells.
    setTabKeyNavigation(false);
    setEditable(false);
    connect(this, &QTableWidget::cellClicked, this, [this](int r, int c) { emit clicked(c + 1, r + 1); });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) { emit doubleClicked(c + 1, r + 1); });
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { emit clicked(c + 1, 0); });
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int c) { emit doubleClicked(c + 1, 0); });
}

int Grid::maxRows() const { return rowCount(); }
void Grid::setMaxRows(int rows) { setRowCount(std::max(0, rows)); }
int Grid::maxCols() const { return columnCount(); }
void Grid::setMaxCols(int cols) { setColumnCount(std::max(0, cols)); }

QTableWidgetItem* Grid::cell(int col, int row, bool create) const
{
    if (col < 1 || row < 1 || col > columnCount() || row > rowCount())
        return nullptr;
    QTableWidgetItem* it = item(row - 1, col - 1);
    if (!it && create) {
        it = new QTableWidgetItem;
        const_cast<Grid*>(this)->setItem(row - 1, col - 1, it);
    }
    return it;
}

QString Grid::text(int col, int row) const
{
    if (row == 0) {
        const QTableWidgetItem* h = col >= 1 && col <= columnCount() ? horizontalHeaderItem(col - 1) : nullptr;
        return h ? h->text() : QString();
    }
    const QTableWidgetItem* it = cell(col, row, false);
    return it ? it->text() : QString();
}

void Grid::setText(int col, int row, const QString& t)
{
    if (row == 0) {
        setHeader(col, t);
        return;
    }
    if (QTableWidgetItem* it = cell(col, row, true))
        it->setText(t);
}

bool Grid::rowEmpty(int row) const
{
    for (int c = 1; c <= columnCount(); ++c)
        if (!text(c, row).isEmpty())
            return false;
    return true;
}

int Grid::dataRowCount() const
{
    for (int r = rowCount(); r >= 1; --r)
        if (!rowEmpty(r))
            return r;
    return 0;
}

void Grid::setBlockBackground(int col1, int row1, int col2, int row2, const QColor& c)
{
    for (int r = std::max(1, row1); r <= std::min(row2, rowCount()); ++r)
        for (int col = std::max(1, col1); col <= std::min(col2, columnCount()); ++col)
            if (QTableWidgetItem* it = cell(col, r, true))
                it->setBackground(c);
}

QColor Grid::background(int col, int row) const
{
    const QTableWidgetItem* it = cell(col, row, false);
    if (!it || it->background().style() == Qt::NoBrush)
        return QColor();
    return it->background().color();
}

void Grid::deleteRows(int row, int count)
{
    if (row < 1 || row > rowCount() || count <= 0)
        return;
    count = std::min(count, rowCount() - row + 1);
    const int rows = rowCount();
    for (int i = 0; i < count; ++i)
        removeRow(row - 1);
    setRowCount(rows);
}

void Grid::sortRows(int row1, int row2, int keyCol)
{
    row1 = std::max(1, row1);
    row2 = std::min(row2, rowCount());
    if (row1 >= row2 || keyCol < 1 || keyCol > columnCount())
        return;
    struct Row {
        std::vector<QTableWidgetItem*> cells;
        QString key;
        bool empty;
    };
    std::vector<Row> rows;
    for (int r = row1; r <= row2; ++r) {
        Row row{{}, text(keyCol, r), rowEmpty(r)};
        for (int c = 1; c <= columnCount(); ++c)
            row.cells.push_back(takeItem(r - 1, c - 1));
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.empty != b.empty)
            return b.empty;
        return QString::compare(a.key, b.key, Qt::CaseSensitive) < 0;
    });
    for (int r = row1; r <= row2; ++r)
        for (int c = 1; c <= columnCount(); ++c)
            if (QTableWidgetItem* it = rows[size_t(r - row1)].cells[size_t(c - 1)])
                setItem(r - 1, c - 1, it);
}

void Grid::clearRows(int row1, int row2)
{
    for (int r = std::max(1, row1); r <= std::min(row2, rowCount()); ++r)
        for (int c = 1; c <= columnCount(); ++c)
            delete takeItem(r - 1, c - 1);
}

void Grid::setHeader(int col, const QString& caption)
{
    if (col < 1 || col > columnCount())
        return;
    setHorizontalHeaderItem(col - 1, new QTableWidgetItem(caption));
}

void Grid::setColumnWidthChars(int col, double chars)
{
    if (col < 1 || col > columnCount())
        return;
    setColumnWidth(col - 1, GridColumns::pixels(*this, chars));
}

void Grid::setColumnWidthUnits(int col, double units) { setColumnWidthChars(col, units * GridColumns::DigitsPerUnit); }

void Grid::setColumns(const QStringList& headings, const std::vector<double>& widths)
{
    for (int c = 1; c <= int(headings.size()) && c <= int(widths.size()); ++c) {
        setHeader(c, headings[c - 1]);
        setColumnWidthUnits(c, widths[std::size_t(c - 1)]);
    }
    GridColumns::oneLineRows(*this);
}

void Grid::setEditable(bool editable)
{
    editable_ = editable;
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                             : QAbstractItemView::NoEditTriggers);
}

void Grid::setByteLimit(int col, int bytes) { byteLimits_[col] = bytes; }

int Grid::byteLimit(int col) const
{
    auto it = byteLimits_.find(col);
    return it == byteLimits_.end() ? 0 : it->second;
}

void Grid::setListColumn(int col, const QStringList& items) { lists_[col] = items; }

QStringList Grid::listItems(int col) const
{
    auto it = lists_.find(col);
    return it == lists_.end() ? QStringList() : it->second;
}

int Grid::activeCol() const { return currentColumn() + 1; }
int Grid::activeRow() const { return currentRow() + 1; }
void Grid::setActiveCell(int col, int row) { setCurrentCell(row - 1, col - 1); }

void Grid::commitEdit()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}
