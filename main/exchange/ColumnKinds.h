#pragma once
#include "FieldValue.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// The kind of every column of the main database, as the schema declares it (TEXT,
// INTEGER, DATETIME). An exchange item takes its form from this kind, never from
// the storage class SQLite happened to give the value.
enum class ColumnKind { Text, Number, Date };

namespace ColumnKinds {

// The kind of a column (field names may use the half-width aliases "予備20" and
// "状管理W"). Fails with "item not found" for a column the schema does not have.
ColumnKind of(const QString& table, const QString& column);
// The columns of a table in the schema's order.
QStringList columns(const QString& table);

// A stored value as a field value of the column's kind: Null stays Null, a text
// column gives a text, a number column a number, a date-time column a date (a
// blank text there reads as Null). A stored value that is not of its column's kind
// fails with "type mismatch".
FieldValue fromDatabase(const QVariant& stored, ColumnKind kind, const QString& column);

// A field value as the value to store in a column of that kind: unset and Null
// store Null; a text column takes the value's text, a number column a number, a
// date-time column the stored date form (Null for a blank text). A value that
// cannot be converted fails with "type mismatch".
QVariant toDatabase(const FieldValue& v, ColumnKind kind, const QString& column);

} // namespace ColumnKinds
