#include "Grid.h"
#include "GridModel.h"

#include "Sjis.h"
#include "TextEntry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QValidator>

#include <utility>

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
        const int col = grid_->columnOf(index);
        // The editor is named for a screen reader by its column's heading.
        const QString heading = grid_->text(col, 0);
        auto list = grid_->lists_.find(col);
        if (list != grid_->lists_.end()) {
            auto* c = new QComboBox(parent);
            c->addItems(list->second);
            c->setAccessibleName(heading);
            return c;
        }
        auto* e = new QLineEdit(parent);
        e->setAccessibleName(heading);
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
            emit grid_->edited(grid_->columnOf(index), index.row() + 1);
    }

private:
    Grid* grid_;
};

// The cells of the editable grid: every cell takes the text its editor gives.
class EditableCells : public GridModel {
public:
    using GridModel::GridModel;

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? GridModel::flags(index) | Qt::ItemIsEditable : Qt::NoItemFlags;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        setText(index.row(), storedColumn(index.column()), value.toString());
        return true;
    }
};

Grid::Grid(QWidget* parent, int maxCols, int maxRows) : GridView(parent, new EditableCells(maxCols, maxRows))
{
    setItemDelegate(new GridDelegate(this));
    setEditable(false);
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

bool Grid::commitEdit()
{
    refused_ = false;
    if (state() == QAbstractItemView::EditingState) {
        if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    if (editEnd_)
        editEnd_();
    return !std::exchange(refused_, false);
}
