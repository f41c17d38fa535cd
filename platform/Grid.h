#pragma once
#include "GridView.h"

#include <functional>
#include <map>

// The editable grid (the relay entry grid): the cells, heading, columns, rows and
// active cell of `GridView` (columns and rows from 1, the heading as row 0), whose
// cells the user may edit once it is made editable: each column typed into within
// its byte limit or chosen from its drop-down list. An edit by the user is
// reported, a text set by the program is not. Read-only lists are `ListGrid`s.
class Grid : public GridView {
    Q_OBJECT
public:
    Grid(QWidget* parent, int maxCols, int maxRows);

    void setEditable(bool editable);
    bool editable() const { return editable_; }
    // A cell of this column takes at most this many display bytes (code page 932) when edited.
    void setByteLimit(int col, int bytes);
    int byteLimit(int col) const;
    // The cells of this column are edited by choosing from a drop-down list; a
    // cell may still hold and show a text that is not in the list.
    void setListColumn(int col, const QStringList& items);

    // Ends an edit under way as leaving the cell would: the typed text goes into
    // the cell and, when it changed, is reported as the user's edit; then the
    // screen's handling that waits for the edit to end runs (setEditEndHandler).
    // False when that handling refused a value (refuseEdit): whatever asked for the
    // commit does not act, as a click that leaves a refused cell does not. Every
    // button connected through Guard::onClick asks this of the grids of its window
    // before its handler runs, so a press that moves no focus (a screen reader's)
    // keeps the typed value too.
    bool commitEdit();
    // The screen's handling of the cells left that runs once an edit has ended
    // (queued by the screen, so that a box it shows does not interrupt the grid's
    // own editing); commitEdit runs it at once.
    void setEditEndHandler(std::function<void()> handler) { editEnd_ = std::move(handler); }
    // Said by the screen's handling of an edit when it refuses the value (it has
    // said why and put the cell back): the commitEdit under way returns false.
    void refuseEdit() { refused_ = true; }

signals:
    void edited(int col, int row);           // user edits only, not setText

private:
    friend class GridDelegate;
    bool editable_ = false;
    bool refused_ = false;
    std::function<void()> editEnd_;
    std::map<int, int> byteLimits_;
    std::map<int, QStringList> lists_;
};
