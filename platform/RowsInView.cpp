/*
 * Builds the screen-reader interface of a served list or table view. Its children are the column
 * headings, shown only when a table's horizontal header is visible, followed by the cells of the
 * rows in view, taken row by row across the shown columns; the table interface still reaches every
 * row of the model. Cells are ViewCell objects registered with QAccessible and cached in
 * ViewAccessible by row and model column, and they read the model each time they are asked. serve
 * marks a view and interfaceFor builds a ViewAccessible only for marked views. ViewNumbering sets
 * a thread-local so that child() follows the view's own numbering while the view tells its current
 * cell or selection.
 */
#include "RowsInView.h"

#include "Text.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QPointer>
#include <QTableView>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace RowsInView {
namespace {

// Property that serve sets and interfaceFor checks; a view without it gets no ViewAccessible.
const char* const kServed = "rowsInViewServed";

// The view telling a reader of one of its cells just now (ViewNumbering).
thread_local const QAbstractItemView* g_telling = nullptr;

// The most rows told as in view, whatever the view's height.
constexpr int kMostRowsInView = 200;
// Cells kept before those out of view are dropped. When more than that are in
// view (a wide grid), the next drop waits until the cells kept have doubled, so
// that a cell asked for costs the same however many are in view.
constexpr int kMostCellsKept = 4096;

// The model's columns the view shows, in order; a list shows its one column.
std::vector<int> shownColumns(const QAbstractItemView* view)
{
    std::vector<int> out;
    const QAbstractItemModel* m = view ? view->model() : nullptr;
    if (!m)
        return out;
    // A list shows only its modelColumn, and only when that column exists under the root index;
    // otherwise the result is empty.
    if (const auto* list = qobject_cast<const QListView*>(view)) {
        if (list->modelColumn() < m->columnCount(view->rootIndex()))
            out.push_back(list->modelColumn());
        return out;
    }
    // Any other view counts every column under the root unless it is a table that hides it; for
    // example, a table with four columns and column 1 hidden gives {0, 2, 3}.
    const auto* table = qobject_cast<const QTableView*>(view);
    for (int c = 0; c < m->columnCount(view->rootIndex()); ++c)
        if (!table || !table->isColumnHidden(c))
            out.push_back(c);
    return out;
}

// A model column's place among those shown; -1 when it is not shown.
int shownPosition(const QAbstractItemView* view, int column)
{
    // The shown columns are worked out again on each call; with {0, 2, 3}, column 2 gives 1 and
    // column 1 gives -1.
    const std::vector<int> cols = shownColumns(view);
    const auto at = std::find(cols.begin(), cols.end(), column);
    return at == cols.end() ? -1 : int(at - cols.begin());
}

class ViewAccessible;

// One cell, or one column's heading (row -1), of a served view. It holds its place
// (row and column of the model), not the text: what the reader hears is what the
// place shows when it asks.
class ViewCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    ViewCell(QAbstractItemView* view, int row, int column) : view_(view), row_(row), column_(column) {}

    bool isValid() const override;
    // A cell has no QObject, and ownCell relies on that null to tell cells apart from widget
    // interfaces before it casts.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return view_ ? QAccessible::queryAccessibleInterface(view_) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Only the table-cell interface is offered; every other interface type gives null.
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override;
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    const QAbstractItemView* view() const { return view_; }
    int row() const { return row_; }
    int column() const { return column_; }
    bool isHeading() const { return row_ < 0; }

private:
    QModelIndex index() const
    {
        return view_ && view_->model() ? view_->model()->index(row_, column_, view_->rootIndex()) : QModelIndex();
    }

    // The view is held through QPointer, so a cell that outlives its view reports invalid and
    // gives no window or parent.
    QPointer<QAbstractItemView> view_;
    int row_;
    int column_;
};

// The first and last rows in view; last < first when none is.
struct Rows {
    int first = 0;
    int last = -1;
};

class ViewAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ViewAccessible(QAbstractItemView* view)
        : QAccessibleWidget(view, QAccessible::Table)
    {
    }
    // Every registered cell is deleted with the table interface, so none is left in the
    // QAccessible registry pointing at a view it no longer belongs to.
    ~ViewAccessible() override { dropCells(); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Headings plus rows in view times shown columns; for example, a visible header, 3 shown
    // columns and rows 10 to 19 in view give 3 + 10 * 3 = 33. When no row is in view, last < first
    // and max keeps the count at the headings.
    int childCount() const override
    {
        const Rows r = rowsInView();
        return headingCount() + std::max(0, r.last - r.first + 1) * int(columns().size());
    }

    QAccessibleInterface* child(int i) const override
    {
        // While a ViewNumbering for this view is alive, i is the view's own number for a cell, not
        // a child position.
        if (g_telling == view())
            return toldCell(i);
        const std::vector<int> cols = columns();
        if (i < 0 || cols.empty())
            return nullptr;
        const int headings = headingCount();
        // Positions below headingCount are headings; for example, with 3 headings, 3 columns and
        // row 10 first, i = 7 becomes 4 after the headings, which is row 11 and cols[1].
        if (i < headings)
            return cell(-1, cols[size_t(i)]);
        i -= headings;
        const Rows r = rowsInView();
        const int row = r.first + i / int(cols.size());
        // A position past the last row in view gives null.
        return row <= r.last ? cell(row, cols[size_t(i) % cols.size()]) : nullptr;
    }

    // Inverse of child: row 11 at shown position 1 with 3 headings and row 10 first gives 3 + 1 *
    // 3 + 1 = 7. It gives -1 for a foreign interface, a hidden column, a heading while the header
    // is hidden, or a row out of view.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const ViewCell* c = ownCell(child);
        if (!c)
            return -1;
        const int position = shownPosition(view(), c->column());
        if (position < 0)
            return -1;
        if (c->isHeading())
            return headingCount() > 0 ? position : -1;
        const Rows r = rowsInView();
        if (c->row() < r.first || c->row() > r.last)
            return -1;
        return headingCount() + (c->row() - r.first) * int(columns().size()) + position;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The global screen point is mapped into the viewport, where the view finds the index
        // under it.
        const QPoint p = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex i = view()->indexAt(p);
        return i.isValid() ? cellShown(i.row(), i.column()) : nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        // A cell is focused only while the view itself has focus.
        const QModelIndex i = view()->currentIndex();
        return view()->hasFocus() && i.isValid() ? cellShown(i.row(), i.column()) : nullptr;
    }

    // The table: every row of the model, the columns shown.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Columns are positions among the shown columns, and rows are any row of the model, in view or
    // not; with shown columns {0, 2, 3}, column 1 is model column 2.
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        const std::vector<int> cols = columns();
        if (row < 0 || row >= rowCount() || column < 0 || column >= int(cols.size()))
            return nullptr;
        return cell(row, cols[size_t(column)]);
    }
    // Selected indexes in hidden columns are left out of the count.
    int selectedCellCount() const override
    {
        const QModelIndexList selected = selectedIndexes();
        return int(std::count_if(selected.begin(), selected.end(),
                                 [this](const QModelIndex& i) { return shownPosition(view(), i.column()) >= 0; }));
    }
    // Every cell handed out stays made until the list is given: none is let go
    // while it is built, however many are selected.
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> out;
        const std::vector<int> cols = columns();
        // Held for the whole loop: otherwise cell() could drop cells out of view and delete
        // interfaces already added to out.
        const KeepingCells keeping(*this);
        for (const QModelIndex& i : selectedIndexes())
            if (std::find(cols.begin(), cols.end(), i.column()) != cols.end())
                if (QAccessibleInterface* c = cell(i.row(), i.column()))
                    out << c;
        return out;
    }
    QString columnDescription(int column) const override
    {
        const std::vector<int> cols = columns();
        if (column < 0 || column >= int(cols.size()) || !view()->model())
            return {};
        // The heading text is taken from the model column behind the shown position.
        return view()->model()->headerData(cols[size_t(column)], Qt::Horizontal).toString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override { return int(columns().size()); }
    int rowCount() const override
    {
        return view()->model() ? view()->model()->rowCount(view()->rootIndex()) : 0;
    }
    // Gives positions among the shown columns, not model columns, matching cellAt and columnCount.
    QList<int> selectedColumns() const override
    {
        QList<int> out;
        const std::vector<int> cols = columns();
        if (!view()->selectionModel())
            return out;
        for (size_t c = 0; c < cols.size(); ++c)
            if (view()->selectionModel()->isColumnSelected(cols[c], view()->rootIndex()))
                out << int(c);
        return out;
    }
    // Rows come from the selection model's selectedRows, which lists only rows whose columns are
    // all selected.
    QList<int> selectedRows() const override
    {
        QList<int> out;
        if (!view()->selectionModel())
            return out;
        for (const QModelIndex& i : view()->selectionModel()->selectedRows())
            out << i.row();
        return out;
    }
    bool isColumnSelected(int column) const override { return selectedColumns().contains(column); }
    bool isRowSelected(int row) const override
    {
        return view()->selectionModel() && view()->selectionModel()->isRowSelected(row, view()->rootIndex());
    }
    // -1 marks the side not chosen; select expands the index with the Rows or Columns flag.
    bool selectRow(int row) override { return select(row, -1, QItemSelectionModel::Select | QItemSelectionModel::Rows); }
    bool selectColumn(int column) override
    {
        return select(-1, column, QItemSelectionModel::Select | QItemSelectionModel::Columns);
    }
    bool unselectRow(int row) override { return select(row, -1, QItemSelectionModel::Deselect | QItemSelectionModel::Rows); }
    bool unselectColumn(int column) override
    {
        return select(-1, column, QItemSelectionModel::Deselect | QItemSelectionModel::Columns);
    }
    // Rows or columns come or go: the cells made stand for other places now.
    void modelChange(QAccessibleTableModelChangeEvent* event) override
    {
        // DataChanged keeps the cells, since they read their text when asked; any other change
        // moves places, so every cell is dropped.
        if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
            dropCells();
    }

    // A column's heading, by its column of the model.
    QAccessibleInterface* heading(int column) const { return cell(-1, column); }

private:
    QAbstractItemView* view() const { return static_cast<QAbstractItemView*>(widget()); }
    const QTableView* tableView() const { return qobject_cast<const QTableView*>(view()); }

    std::vector<int> columns() const { return shownColumns(view()); }

    // One heading per shown column, only in a table with its horizontal header visible; lists have
    // none.
    int headingCount() const
    {
        const QTableView* table = tableView();
        return table && table->horizontalHeader()->isVisible() ? int(columns().size()) : 0;
    }

    Rows rowsInView() const
    {
        Rows r;
        const int rows = rowCount();
        const QWidget* port = view()->viewport();
        // With an empty model, a hidden view or a viewport of no height, the default Rows {0, -1}
        // means no row is in view.
        if (rows == 0 || !view()->isVisible() || port->height() <= 0)
            return r;
        const QTableView* table = tableView();
        // A table looks up rows by y; other views look up the index at x = 1.
        const auto rowAt = [&](int y) { return table ? table->rowAt(y) : view()->indexAt(QPoint(1, y)).row(); };
        r.first = rowAt(0);
        if (r.first < 0) {
            // Not laid out yet: the rows that fit, from the top.
            const int height = std::max(1, view()->sizeHintForRow(0));
            r.first = 0;
            // For example, a viewport 300 high and a row hint of 20 give 300 / 20 + 1 = 16 rows,
            // or fewer when the model holds fewer.
            r.last = std::min(rows, port->height() / height + 1) - 1;
        } else {
            r.last = rowAt(port->height() - 1);
            // No row at the bottom edge means the rows end above it, so the model's last row is
            // the last in view.
            if (r.last < 0)
                r.last = rows - 1;
        }
        // At most 200 rows are told: a tall view with rows 0 to 999 shown tells rows 0 to 199.
        r.last = std::min(r.last, r.first + kMostRowsInView - 1);
        return r;
    }

    // The cell the view means by its own number of it: a table numbers a heading
    // row and a heading column before the cells, row by row; a list numbers its rows.
    QAccessibleInterface* toldCell(int i) const
    {
        const QAbstractItemModel* m = view()->model();
        if (!m || i < 0)
            return nullptr;
        if (!tableView())
            return cell(i, qobject_cast<const QListView*>(view())->modelColumn());
        const int places = m->columnCount(view()->rootIndex()) + 1;
        const int row = i / places - 1, column = i % places - 1;
        if (column < 0)
            return nullptr;
        return cellShown(row, column);
    }

    const ViewCell* ownCell(const QAccessibleInterface* i) const
    {
        // Only cells made for this same view count; an interface with a QObject is never a cell.
        if (!i || i->object() != nullptr)
            return nullptr;
        const auto* c = dynamic_cast<const ViewCell*>(i);
        return c && c->view() == view() ? c : nullptr;
    }

    QModelIndexList selectedIndexes() const
    {
        return view()->selectionModel() ? view()->selectionModel()->selectedIndexes() : QModelIndexList();
    }

    bool select(int row, int column, QItemSelectionModel::SelectionFlags how)
    {
        QItemSelectionModel* s = view()->selectionModel();
        const std::vector<int> cols = columns();
        // Fails without a selection model or when the view allows no selection; the row and column
        // checks below refuse positions out of range.
        if (!s || view()->selectionMode() == QAbstractItemView::NoSelection)
            return false;
        if (row >= 0 && (row >= rowCount() || cols.empty()))
            return false;
        if (column >= 0 && (column >= int(cols.size()) || rowCount() == 0))
            return false;
        if (view()->selectionMode() == QAbstractItemView::SingleSelection && (how & QItemSelectionModel::Select))
            how |= QItemSelectionModel::Clear;
        // Row -1 uses row 0 and column -1 uses the first shown column; the Rows or Columns flag
        // then widens that one index to the whole row or column.
        const QModelIndex at = view()->model()->index(std::max(row, 0), column >= 0 ? cols[size_t(column)] : cols.front(),
                                                      view()->rootIndex());
        s->select(at, how);
        return true;
    }

    // While one is held, no cell is let go (the cells being handed out together).
    class KeepingCells {
    public:
        explicit KeepingCells(const ViewAccessible& v) : v_(v) { ++v_.keeping_; }
        ~KeepingCells() { --v_.keeping_; }
        KeepingCells(const KeepingCells&) = delete;
        KeepingCells& operator=(const KeepingCells&) = delete;

    private:
        const ViewAccessible& v_;
    };

    // The cell at the row in the model column when the view shows that column,
    // else the row's first shown cell: a column kept out of sight is never told.
    QAccessibleInterface* cellShown(int row, int column) const
    {
        // For example, with shown columns {0, 2, 3}, model column 1 gives the row's cell in column
        // 0.
        if (shownPosition(view(), column) >= 0)
            return cell(row, column);
        const std::vector<int> cols = columns();
        return cols.empty() ? nullptr : cell(row, cols.front());
    }

    // The cell at row and model column (row -1: the column's heading), made once
    // while its place stands.
    QAccessibleInterface* cell(int row, int column) const
    {
        // The row goes to the high 32 bits as unsigned, so a heading's -1 becomes 0xFFFFFFFF, and
        // the column goes to the low 32 bits.
        const quint64 key = (quint64(quint32(row)) << 32) | quint32(column);
        if (const auto found = cells_.constFind(key); found != cells_.constEnd())
            if (QAccessibleInterface* made = QAccessible::accessibleInterface(*found))
                return made;
        if (cells_.size() >= dropAt_ && keeping_ == 0) {
            dropCellsOutOfView();
            // The next drop waits for 4096 cells, or twice what the drop kept: a drop leaving 300
            // waits for 4096, and one leaving 5000 waits for 10000.
            dropAt_ = std::max<qsizetype>(kMostCellsKept, 2 * cells_.size());
        }
        auto* made = new ViewCell(view(), row, column);
        cells_.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    void dropCellsOutOfView() const
    {
        const Rows r = rowsInView();
        const int current = view()->currentIndex().row();
        for (auto it = cells_.begin(); it != cells_.end();) {
            // The high half is read back as signed, so 0xFFFFFFFF gives -1; headings, the current
            // row and rows in view are kept.
            const int row = int(qint32(quint32(it.key() >> 32)));
            if (row >= 0 && row != current && (row < r.first || row > r.last)) {
                QAccessible::deleteAccessibleInterface(*it);
                it = cells_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void dropCells() const
    {
        for (const QAccessible::Id id : std::as_const(cells_))
            QAccessible::deleteAccessibleInterface(id);
        cells_.clear();
    }

    // Mutable because const lookups such as child() make and drop cells.
    mutable QHash<quint64, QAccessible::Id> cells_;
    // The count of cells kept at which those out of view are next let go.
    mutable qsizetype dropAt_ = kMostCellsKept;
    mutable int keeping_ = 0;
};

bool ViewCell::isValid() const
{
    if (!view_ || !view_->model())
        return false;
    const QAbstractItemModel* m = view_->model();
    // A heading's row -1 always passes the row test, so only its column must be shown.
    return row_ < m->rowCount(view_->rootIndex()) && shownPosition(view_, column_) >= 0;
}

QString ViewCell::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    if (isHeading()) {
        // A heading has only a name, which is its model column's horizontal header text.
        return t == QAccessible::Name ? view_->model()->headerData(column_, Qt::Horizontal).toString() : QString();
    }
    const QModelIndex i = index();
    switch (t) {
    case QAccessible::Name: {
        // The model's accessible text wins; the shown text is used only when that is empty.
        const QString said = i.data(Qt::AccessibleTextRole).toString();
        return said.isEmpty() ? Text::inSight(i.data(Qt::DisplayRole).toString()) : said;
    }
    case QAccessible::Description: return i.data(Qt::AccessibleDescriptionRole).toString();
    default: return {};
    }
}

QRect ViewCell::rect() const
{
    if (!isValid())
        return {};
    if (isHeading()) {
        const auto* table = qobject_cast<const QTableView*>(view_.data());
        const QHeaderView* h = table ? table->horizontalHeader() : nullptr;
        if (!h)
            return {};
        // The section's place in the header viewport is mapped to screen coordinates.
        const QRect r(h->sectionViewportPosition(column_), 0, h->sectionSize(column_), h->height());
        return QRect(h->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    // Clipped to the viewport, so a cell scrolled out has an empty rect, and state then marks it
    // invisible and offscreen.
    const QRect r = view_->visualRect(index()).intersected(view_->viewport()->rect());
    return r.isEmpty() ? QRect() : QRect(view_->viewport()->mapToGlobal(r.topLeft()), r.size());
}

QAccessible::Role ViewCell::role() const
{
    if (isHeading())
        return QAccessible::ColumnHeader;
    return QAccessible::Cell;
}

QAccessible::State ViewCell::state() const
{
    QAccessible::State s;
    if (!isValid()) {
        // An invalid cell reports nothing but invalid.
        s.invalid = true;
        return s;
    }
    if (isHeading())
        return s;
    const QModelIndex i = index();
    if (rect().isEmpty())
        s.invisible = s.offscreen = true;
    const Qt::ItemFlags flags = i.flags();
    if (!(flags & Qt::ItemIsEnabled))
        s.disabled = true;
    if (flags & Qt::ItemIsSelectable) {
        s.selectable = true;
        s.selected = isSelected();
        const QAbstractItemView::SelectionMode mode = view_->selectionMode();
        // Only multi and extended selection let a reader select more than one cell.
        if (mode == QAbstractItemView::MultiSelection || mode == QAbstractItemView::ExtendedSelection)
            s.multiSelectable = s.extSelectable = true;
    }
    s.focusable = true;
    if (view_->currentIndex() == i && view_->hasFocus())
        s.focused = true;
    if (flags & Qt::ItemIsEditable)
        s.editable = true;
    return s;
}

bool ViewCell::isSelected() const
{
    if (isHeading() || !isValid())
        return false;
    // A drop-down's list, closed or open, tells the item chosen as selected (its
    // own selection follows the keys only while it is open).
    if (const QWidget* popup = view_->parentWidget())
        if (const auto* dropDown = qobject_cast<const QComboBox*>(popup->parentWidget()))
            if (dropDown->view() == view_ && row_ == dropDown->currentIndex())
                return true;
    return view_->selectionModel() && view_->selectionModel()->isSelected(index());
}

QList<QAccessibleInterface*> ViewCell::columnHeaderCells() const
{
    const auto* table = qobject_cast<const QTableView*>(view_.data());
    if (isHeading() || !table || !table->horizontalHeader()->isVisible())
        return {};
    // The table's heading is used so that the same cached heading cell is handed out; it is null
    // when the view's interface is not a ViewAccessible.
    auto* t = dynamic_cast<ViewAccessible*>(parent());
    QAccessibleInterface* heading = t ? t->heading(column_) : nullptr;
    return heading ? QList<QAccessibleInterface*>{heading} : QList<QAccessibleInterface*>{};
}

// Position among the shown columns, or -1 when the column is hidden.
int ViewCell::columnIndex() const { return shownPosition(view_, column_); }

} // namespace

void serve(QAbstractItemView* view) { view->setProperty(kServed, true); }

QAccessibleInterface* interfaceFor(QObject* object)
{
    auto* view = qobject_cast<QAbstractItemView*>(object);
    // Gives a new interface only for views marked by serve, and null for anything else.
    if (!view || !view->property(kServed).toBool())
        return nullptr;
    return new ViewAccessible(view);
}

// The outer view is saved, so nested holders restore it when they end.
ViewNumbering::ViewNumbering(const QAbstractItemView* view) : previous_(g_telling) { g_telling = view; }
ViewNumbering::~ViewNumbering() { g_telling = previous_; }

} // namespace RowsInView
