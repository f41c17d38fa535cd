#pragma once
#include "AppError.h"
#include "RegularFile.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// A read-only dBASE IV table (a .DBF file), read whole when it is opened
// (DbaseTable), or a record at a time (DbaseReader), holding one part of the file.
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
// DbaseTable::read counts the records it has read (WorkProgress), deleted ones
// included, of the number the header gives; DbaseReader counts so only while it
// looks for the records not marked deleted, and leaves the rest to its caller.
class DbaseReader;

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

// The same table read a record at a time: the header and the file's length are
// checked when it is opened (a file whose length does not match its header is
// refused before any record is taken), then next() decodes one record after the
// other from a part of the file held at a time, so that a large table never lies
// in memory whole. A fault found in a record fails next() as DbaseTable::read fails.
class DbaseReader {
public:
    explicit DbaseReader(const QString& path);
    ~DbaseReader();
    DbaseReader(const DbaseReader&) = delete;
    DbaseReader& operator=(const DbaseReader&) = delete;

    const QString& path() const { return path_; }
    const QStringList& fieldNames() const { return names_; }
    int fieldIndex(const QString& name) const;
    int requireField(const QString& name) const;

    // The records not marked deleted (each record's mark looked at, nothing decoded),
    // the records looked at told as they go (WorkProgress). A read that fails, or a
    // file cut short since it was opened, fails as next() fails.
    int liveRecordCount();

    // The next record not marked deleted, in the file's order; false after the last.
    bool next();
    // The values of the record next() took.
    const QStringList& values() const { return values_; }
    QString value(int field) const { return values_[field]; }
    QString value(const QString& field) const { return value(requireField(field)); }

private:
    friend class DbaseTable;
    struct Field {
        QString name;
        char type;
        int length;
    };
    AppError bad(const QString& what) const;
    AppError unreadable() const; // a read that failed
    bool fill(qsizetype bytes); // at least `bytes` bytes from pos_ in buffer_

    QString path_;
    RegularFile::Stream file_;
    QStringList names_;
    QHash<QString, int> index_;
    std::vector<Field> fields_;
    quint32 recordCount_ = 0;
    int headerLength_ = 0;
    int recordLength_ = 0;
    quint32 nextRecord_ = 0; // the number of records taken so far
    bool countRecords_ = false; // each record taken told (WorkProgress)
    QByteArray buffer_;      // a part of the file from the record next() reads on
    qsizetype pos_ = 0;      // where that record starts in buffer_
    QStringList values_;
};
