#pragma once
#include "RowsInView.h"

#include <QListView>
#include <QStringList>

class LongListModel;

// A read-only list of one text a row for lists that may hold every athlete: the
// texts live in the list's own model and only the rows in view are laid out and
// drawn, every row one line high, so that filling it takes one step however many
// rows it gets. Picks come as a list view's: clicked and activated, and its
// selection model's selection and current-row changes. One row at most is
// selected. Rows are counted from 0; -1 stands for none.
class LongList : public RowsInView::Served<QListView> {
    Q_OBJECT
public:
    explicit LongList(QWidget* parent);

    // The rows, replaced whole; nothing selected or current afterwards.
    void setTexts(const QStringList& texts);
    int count() const;
    QString text(int row) const;
    // One row taken out (its text returned; the empty text for no such row), one
    // added last, every row taken out: the other rows and the view stay as they are.
    QString takeText(int row);
    void addText(const QString& text);
    void clear();

    // The current row (where the keyboard stands) and the selected (highlighted) row.
    int currentRow() const;
    int selectedRow() const;
    // Makes the row current and the only one selected.
    void selectRow(int row);

private:
    LongListModel* model_;
};
