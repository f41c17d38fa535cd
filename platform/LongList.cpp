/*
 * A list model holding one QStringList backs the view, and LongList passes its text operations
 * through to it, with rows counted from 0. Replacing every text resets the model, while taking or
 * adding one row sends only that row's removal or insertion notice, so the view keeps its other
 * rows where they are. Reads of a row outside the list give the empty text.
 */
#include "LongList.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>

class LongListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(texts_.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the display and edit roles answer; a row past the end, or any other role, gets an
        // empty variant.
        if (!index.isValid() || index.row() >= texts_.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return texts_[index.row()];
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }

    void setTexts(const QStringList& texts)
    {
        // The reset drops every index the view held, which is why nothing is current or selected
        // afterwards.
        beginResetModel();
        texts_ = texts;
        endResetModel();
    }

    QString text(int row) const { return row >= 0 && row < texts_.size() ? texts_[row] : QString(); }

    QString takeText(int row)
    {
        // The caller checks the range first, because the removal notice and takeAt both assume the
        // row exists.
        beginRemoveRows({}, row, row);
        const QString text = texts_.takeAt(row);
        endRemoveRows();
        return text;
    }

    void addText(const QString& text)
    {
        // An insertion at index size() is one new row after the last.
        beginInsertRows({}, int(texts_.size()), int(texts_.size()));
        texts_.append(text);
        endInsertRows();
    }

private:
    QStringList texts_;
};

LongList::LongList(QWidget* parent) : Served(parent), model_(new LongListModel(this))
{
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row one line high: the view places the rows without measuring each.
    setUniformItemSizes(true);
}

void LongList::setTexts(const QStringList& texts) { model_->setTexts(texts); }
int LongList::count() const { return model_->rowCount(); }
QString LongList::text(int row) const { return model_->text(row); }
// A row out of range returns the empty text and leaves the model untouched.
QString LongList::takeText(int row) { return row >= 0 && row < count() ? model_->takeText(row) : QString(); }
void LongList::addText(const QString& text) { model_->addText(text); }
void LongList::clear() { model_->setTexts({}); }

int LongList::currentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

int LongList::selectedRow() const
{
    const QModelIndexList picked = selectionModel()->selectedIndexes();
    // Single selection keeps at most one selected index, so the first one is the row.
    return picked.isEmpty() ? -1 : picked.first().row();
}

void LongList::selectRow(int row)
{
    // ClearAndSelect drops any earlier selection as it makes this row current.
    selectionModel()->setCurrentIndex(model_->index(row), QItemSelectionModel::ClearAndSelect);
}


