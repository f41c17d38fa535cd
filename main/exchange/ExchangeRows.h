#pragma once
#include "ColumnKinds.h"
#include "ExchangeFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class DirectQuery;

// Lines of database rows written straight from the stored bytes of a DirectQuery,
// for the exports that write every athlete: each item in the form of its column's
// kind, as ExchangeLayout::RowItems gives it, a text converted from its UTF-8
// bytes to code page 932 with no QString or QVariant between, the kinds looked up
// once. Only values whose form needs no conversion are taken this way: Null, a
// text or a whole number in a text column, a whole number in a number column.
class ExchangeRowLines {
public:
    // The columns of `table`, found in the statement's result from column `first`
    // on, in this order.
    ExchangeRowLines(const QString& table, const QStringList& columns, int first = 0);

    // Adds the current row's line to `file`. False, with nothing added, when a
    // value is not one of those above or is a text the file cannot carry (a double
    // quote, a line break, a character without a code page 932 form): the caller
    // writes that row through ExchangeLayout::RowItems, which gives its form or
    // names what cannot be written.
    bool write(ExchangeWriter& file, const DirectQuery& row);

private:
    std::vector<ColumnKind> kinds_;
    int first_;
    QByteArray line_;
};
