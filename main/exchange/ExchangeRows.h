#pragma once
#include "ColumnKinds.h"
#include "ExchangeFile.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <limits>
#include <vector>

class DirectQuery;

// Lines of database rows written straight from the stored bytes of a DirectQuery,
// for the exports that write every athlete: a text converted from its UTF-8 bytes
// to code page 932 with no QString or QVariant between (ExchangeLine), each item
// made as the layout says. Only values whose form needs no conversion are taken
// this way; a row holding any other value (another kind of value than its column
// takes, a text the file cannot carry, a number out of its range) is refused whole,
// and the caller writes it through its records, which give its form or name what
// cannot be written. The lines are byte for byte those of the record writer.
class ExchangeRowLines {
public:
    // How a column's item is made.
    enum class Item : quint8 {
        Unset,        // nothing between the commas, whatever is stored
        EmptyText,    // "", whatever is stored
        Fixed,        // the column's own bytes (refused when it has none)
        Text,         // a stored text, quoted
        TextOrWhole,  // a stored text or the digits of a stored whole number, quoted
        Whole,        // a stored whole number within low..high
        Date,         // a stored date made into its item (the same texts once)
        NullOnly,     // nothing but Null taken
    };
    struct Column {
        int column = 0;          // in the statement's result
        Item item = Item::Text;
        bool nullable = true;    // Null written as #NULL#; refused otherwise
        qsizetype units = -1;    // a text cut to this many UTF-16 units (-1: whole)
        qint64 low = std::numeric_limits<qint64>::min();
        qint64 high = std::numeric_limits<qint64>::max();
        QByteArray fixed;        // Fixed's bytes
        QString name;            // Date: the column's name, for its conversion
    };

    explicit ExchangeRowLines(std::vector<Column> layout);
    // The columns of `table`, found in the statement's result from column `first`
    // on, in this order, as ExchangeLayout::RowItems gives them: Null, a text or a
    // whole number in a text column, a whole number in a number column.
    ExchangeRowLines(const QString& table, const QStringList& columns, int first = 0);

    // Adds the current row's line to `file`; false, with nothing added, when the
    // row is refused.
    bool write(ExchangeWriter& file, const DirectQuery& row);
    // Appends the current row's items, commas between them and no line end;
    // false, with `line` as it was, when the row is refused.
    bool append(QByteArray& line, const DirectQuery& row);

private:
    bool appendDate(QByteArray& line, const DirectQuery& row, const Column& c);

    std::vector<Column> layout_;
    QHash<QByteArray, QByteArray> dates_;
    QByteArray line_;
};
