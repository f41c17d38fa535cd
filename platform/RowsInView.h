#pragma once
#include <QItemSelection>
#include <QModelIndex>

class QAbstractItemView;
class QAccessibleInterface;
class QObject;
class QWidget;

// A list or a grid that may hold every athlete of the database, as a screen reader
// meets it. Its children are the headings and the cells of the rows in view, so
// that a reader asking a window for its parts gets a screenful of cells, not a
// hundred thousand rows to wait for; every row stays in reach through the table's
// interface (its row count and any cell by row and column), and the cell the user
// moves to is told as it becomes current. Cells are made when a reader asks for
// them and dropped when the rows change or too many pile up out of view.
namespace RowsInView {

// Makes the view's screen-reader interface this one (`Served` does it first thing,
// before a model is set: the interface a view is first asked for is the one it
// keeps).
void serve(QAbstractItemView* view);
// The interface for `object` when it is a view served so; otherwise none.
QAccessibleInterface* interfaceFor(QObject* object);

// While the view itself tells a reader of a cell (its current cell or selection
// changed), the cell comes by the view's own numbering of every cell, not by the
// rows in view: a served view holds one of these around the calls that tell.
class ViewNumbering {
public:
    explicit ViewNumbering(const QAbstractItemView* view);
    ~ViewNumbering();
    ViewNumbering(const ViewNumbering&) = delete;
    ViewNumbering& operator=(const ViewNumbering&) = delete;

private:
    const QAbstractItemView* previous_;
};

// A view of the kit (`View` a QListView or QTableView) served so from its making,
// telling a reader of its current and selected cells by its own numbering.
template <class View>
class Served : public View {
public:
    explicit Served(QWidget* parent = nullptr) : View(parent) { serve(this); }

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        const ViewNumbering told(this);
        View::currentChanged(current, previous);
    }
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override
    {
        const ViewNumbering told(this);
        View::selectionChanged(selected, deselected);
    }
};

} // namespace RowsInView
