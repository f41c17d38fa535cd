#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "Database.h"

struct sqlite3;
struct sqlite3_stmt;

// A statement run through SQLite's own interface on a Db's shared connection, for
// the work that reads or writes every athlete (exports, imports, accumulations):
// rows are stepped as SQLite gives them, without a row cache or a QVariant per
// value, and text can be read as the stored UTF-8 bytes. It joins the connection's
// transaction like any Query. Placeholders are numbered ("?1") or named (":name",
// ASCII); field names may use the half-width aliases "予備20" and "状管理W".
// It holds a handle of its own on the connection, so the connection (and the
// file's lock) cannot close under a statement still alive; a PrivateDb is refused.
// Every other statement goes through Query. The paths that use it:
//   SwimmerPicker (the athlete list), SubmissionSelection::LoadSubmissionLists,
//   SwimmerFileExport, ExchangeLoaders and ExchangeRows (the exchange files),
//   EntryRecords and FdEntrySub (the entries of every athlete), TimeAccumulation,
//   RegistrationNumberImport (the registration-number import's keys and numbers),
//   SwimmerInsert (the athletes' one INSERT, adding the athletes of the transfer
//   import and of the old edition's, through RowWriter::insertSql's statement).
class DirectQuery {
public:
    DirectQuery(Db& db, const QString& sql);
    ~DirectQuery();
    DirectQuery(const DirectQuery&) = delete;
    DirectQuery& operator=(const DirectQuery&) = delete;

    // Values for the placeholders, counted from 1; a null QString binds Null.
    DirectQuery& bind(int index, const QString& value);
    DirectQuery& bindUtf8(int index, QByteArrayView value);
    // The same without a copy: the bytes must stay as they are until the statement
    // has run (a row appended from a buffer the caller reuses).
    DirectQuery& bindUtf8Kept(int index, QByteArrayView value);
    DirectQuery& bind(int index, qint64 value);
    DirectQuery& bind(int index, int value) { return bind(index, qint64(value)); }
    DirectQuery& bind(int index, double value);
    DirectQuery& bindNull(int index);
    // Each named placeholder (":w1") with its value: a null value binds Null, a
    // text as text, a double as a real, anything else as an integer.
    DirectQuery& bindAll(const QVariantMap& values);
    // The index of a named placeholder (":key"); throws when the statement has none.
    int parameter(const char* name) const;

    // The next row; false at the end. A statement that changes rows runs whole on
    // its first call. Throws AppError (as the database layer maps it) on failure.
    bool next();
    // Runs a statement without a result; the rows it changed.
    int run();
    // Back to before the first row, keeping the bound values.
    void reset();

    // The column of a result field by name; throws "item not found" when absent.
    int column(const QString& field) const;
    int columnCount() const;
    bool isNull(int column) const;
    // How SQLite stored the column's value in this row.
    enum class Storage { Integer, Real, Text, Blob, Null };
    Storage storage(int column) const;
    // A stored blob's bytes, valid until the next step (empty for any other value).
    QByteArrayView blob(int column) const;
    // The stored text's UTF-8 bytes, valid until the next step (Null: empty).
    QByteArrayView utf8(int column) const;
    QString text(int column) const; // Null -> ""
    // The stored value as the database layer (Query) reads it: Null as a null
    // QString, then qlonglong, double, QByteArray or QString by its storage.
    QVariant value(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    qint64 lastInsertId() const;

private:
    [[noreturn]] void fail(int rc) const;
    Db handle_; // first: let go after the statement is finalised
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    QString path_;
};
