/*
 * Builds a navigation bar of four 24-wide buttons around a stretching caption, and moves a
 * GridView's active cell between rows counted from 1. Every move goes through moveTo, which does
 * nothing without a grid or for a row outside 1 to maxRows, and which keeps the current column.
 */
#include "DataNavigator.h"

#include "GridView.h"
#include "Guard.h"

#include <QHBoxLayout>
#include <algorithm>

DataNavigator::DataNavigator(const QString& name, const QString& caption, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Each button is named for the record it moves to.
    auto button = [this, layout](const char* objectName, const char* text, const char* name, void (DataNavigator::*move)()) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromUtf8(objectName));
        b->setAccessibleName(QString::fromUtf8(name));
        // Not auto-default, so focusing a button does not make it the window's default button.
        b->setAutoDefault(false);
        b->setFixedWidth(24);
        // A move ends the edit under way first, as a click that leaves the cell does.
        Guard::onClick(b, this, move);
        layout->addWidget(b);
    };
    button("First", "|<", "最初のレコード", &DataNavigator::moveFirst);
    button("Previous", "<", "前のレコード", &DataNavigator::movePrevious);
    auto* label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("Caption"));
    label->setStyleSheet(QStringLiteral("background-color: white; border: 1px solid #808080; padding-left: 4px;"));
    // Stretch factor 1: the caption takes whatever width the fixed 24-wide buttons leave.
    layout->addWidget(label, 1);
    button("Next", ">", "次のレコード", &DataNavigator::moveNext);
    button("Last", ">|", "最後のレコード", &DataNavigator::moveLast);
}

void DataNavigator::moveTo(int row)
{
    if (!grid_ || row < 1 || row > grid_->maxRows())
        return;
    // The active column, or the first one shown.
    int col = std::max(grid_->activeCol(), 1);
    while (col <= grid_->maxCols() && grid_->isColumnHidden(col - 1))
        ++col;
    grid_->setActiveCell(col <= grid_->maxCols() ? col : 1, row);
    grid_->scrollTo(grid_->currentIndex());
}

void DataNavigator::moveFirst() { moveTo(1); }

void DataNavigator::movePrevious()
{
    // On row 1 or with no active row there is nothing before, so no move is made.
    if (grid_ && grid_->activeRow() > 1)
        moveTo(grid_->activeRow() - 1);
}

void DataNavigator::moveNext()
{
    // From the last row, moveTo refuses the row past the end, so Next does nothing there.
    if (grid_)
        moveTo(grid_->activeRow() + 1);
}

void DataNavigator::moveLast()
{
    // Runs before maxRows is read, so rows the callback re-reads are reached. It runs even when no
    // grid is set.
    if (beforeLast_)
        beforeLast_();
    if (grid_)
        moveTo(grid_->maxRows());
}
