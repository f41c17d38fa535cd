#pragma once
#include "AppError.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// A read-only dBASE IV table (a .DBF file), read whole when it is opened.
//
// Field names and character values are code page 932. Records marked deleted are
// skipped. A value loses only its trailing padding (blanks and NUL bytes), and a
// text the field's width cut inside a double-byte character its lone first byte
// (what remains of the half character): leading blanks are data (times are right-aligned in their fields). Numeric fields (N, F)
// are right-aligned numbers, so they lose their leading blanks too. A value
// without any character is the empty text.
//
// Every fault of the file (it cannot be read, a bad header, a record length that
// does not match the fields, a truncated or damaged record, bytes that are not
// code page 932) fails with an AppError whose description names the file; nothing
// of a faulty file is returned.
//
// The read counts the records it has read (WorkProgress), deleted ones included,
// of the number the header gives.
class DbaseTable {
public:
    // The engine-like error numbers of the reader.
    static constexpr int FileNotFound = DbError::FileNotFound; // the file cannot be opened
    static constexpr int BadFormat = DbError::Damaged;         // not a dBASE IV table, or damaged
    static constexpr int NoSuchField = DbError::NoSuchField;   // a field the caller needs is missing

    static DbaseTable read(const QString& path);

    const QString& path() const { return path_; }
    const QStringList& fieldNames() const { return names_; }
    // The index of a field; ASCII letters match without regard to case, as the
    // format keeps them upper-case. -1 when the table has no such field.
    int fieldIndex(const QString& name) const;
    // The same, failing with NoSuchField (naming the field and the file) when absent.
    int requireField(const QString& name) const;

    // Records not marked deleted, in the file's order.
    int rowCount() const { return static_cast<int>(rows_.size()); }
    QString value(int row, int field) const { return rows_[static_cast<size_t>(row)][field]; }
    QString value(int row, const QString& field) const { return value(row, requireField(field)); }

private:
    DbaseTable() = default;
    QString path_;
    QStringList names_;
    QHash<QString, int> index_;
    std::vector<QStringList> rows_;
};
