/*
 * Serves a held GridRows to Qt views as a flat table. Counts and headers come straight from the
 * held fields and rows, and only the invisible root has children. setRows swaps the rows inside a
 * model reset, while show changes one value and signals only that cell.
 */
#include "GridRowsModel.h"

void GridRowsModel::setRows(GridRows rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int GridRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.rows.size()); }
int GridRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.fields.size()); }

QVariant GridRowsModel::data(const QModelIndex& index, int role) const
{
    // Display and edit roles both return the stored value itself, so a Null stays a null QVariant.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return value(index.row(), index.column());
}

QVariant GridRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers fall to the base class, which numbers rows from 1.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < rows_.fields.size())
        return rows_.fields[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

void GridRowsModel::show(const QModelIndex& index, const QVariant& value)
{
    // Writes into the held rows without a reset; index must lie inside them, since no bounds are
    // checked here.
    rows_.rows[size_t(index.row())][index.column()] = value;
    emit dataChanged(index, index);
}
