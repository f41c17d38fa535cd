#pragma once
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>

class GridView;

// The navigation bar of a grid: buttons to the first, previous, next and last
// record with the caption between them. The buttons move the grid's active row
// (rows from 1), keeping its column, once the cell being edited is committed (a
// refused value keeps the row where it is).
class DataNavigator : public QWidget {
public:
    DataNavigator(const QString& name, const QString& caption, QWidget* parent);

    void setView(GridView* grid) { grid_ = grid; }
    // Runs before a move to the last record (a grid that shows rows added since
    // it was read re-reads its table there).
    void setBeforeLast(std::function<void()> f) { beforeLast_ = std::move(f); }

    void moveFirst();
    void movePrevious();
    void moveNext();
    void moveLast();

private:
    void moveTo(int row);
    GridView* grid_ = nullptr;
    std::function<void()> beforeLast_;
};
