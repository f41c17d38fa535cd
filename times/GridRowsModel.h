#pragma once
#include <QAbstractTableModel>

#include "GridRows.h"

// A grid's rows as read: one column per field, headed by its name; the rows
// numbered from 1. Nothing in it can be changed (a subclass may allow editing).
class GridRowsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows these rows in place of those shown.
    void setRows(GridRows rows);
    // The column of a field; -1 when there is none.
    int fieldIndex(const QString& field) const { return int(rows_.fields.indexOf(field)); }
    const QString& fieldName(int column) const { return rows_.fields[column]; }
    const QVariant& value(int row, int column) const { return rows_.rows[size_t(row)][column]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    // Shows a value stored since the rows were read.
    void show(const QModelIndex& index, const QVariant& value);

private:
    GridRows rows_;
};
