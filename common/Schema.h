#pragma once
#include <QList>
#include <QString>

class Db;

// The databases' schema, kept as SQL in the repository and built into the
// programs. The install step makes the empty database files from it.
namespace Schema {
// SQL text of the main (and template) database.
QString mainSql();

// An index of the schema that a database made before it gets when opened.
struct AddedIndex {
    QString name;
    QString table;
    QString sql; // the CREATE INDEX statement
};
// The schema's indexes that are not unique (a unique one could refuse the rows a
// database already holds), in the schema's order.
QList<AddedIndex> addedIndexes(const QString& sql);
// Makes the objects of `sql` in the open database `db`, in one transaction; the
// statement being run when one fails is left in *running (when given). Throws
// Sql::Failure.
void build(Db& db, const QString& sql, QString* running = nullptr);
// Creates a database file from SQL when the file is absent. Returns true when it
// made the file, false when one was already there (it is never replaced). The
// file is made under its path followed by stagingSuffix() and renamed when
// complete. Throws Sql::Failure when the file cannot be made (its diskError()
// tells a disk that could not be written).
bool createIfAbsent(const QString& path, const QString& sql);
// ".new": what createIfAbsent adds to the path of the file it is making.
QString stagingSuffix();
} // namespace Schema
