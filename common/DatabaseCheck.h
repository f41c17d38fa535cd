#pragma once
#include <QString>
#include <QStringList>

#include <optional>

class Db;

// Whether a database file is a main database of this system, whole and undamaged,
// before the program trusts it: one that came from a disk (a backup to restore) or
// a main database the program finds without its mark.
namespace DatabaseCheck {

// The mark (the file header's application id) of a main database this system made
// from its schema or has checked: a main database without it is checked once when
// it is first opened.
constexpr int kMark = 0x4B524E31;

// Why the database `schema` ("main", or the name of an attached database) of the
// connection is not a main database of this system; std::nullopt when it is. In
// this order: its text is UTF-8, the objects are exactly the schema's (no trigger,
// view, table or index the schema does not make; every table with the schema's
// fields and types; the unique index present and as the schema defines it; an index
// the schema added later may be missing, it is made afresh), PRAGMA integrity_check
// passes, every row number and every value fits (FieldLimits: a text field holds
// UTF-8 text of at most FieldLimits::MaxText characters and no control character,
// an Integer field a whole number of the Long range, the athletes' key SeqNo one
// from FieldLimits::MinSwimmerKey, a date-time field a stored date-time text or
// nothing), and the key counter (sqlite_sequence) is inside the Long range. A read
// that the disk fails is no answer about the file: its Sql::Failure is raised
// (Sql::Failure::fileSystemError), for the caller to name the disk.
std::optional<QString> problem(Db& db, const QString& schema = QStringLiteral("main"));

// Why a database whose text is in `encoding` (as PRAGMA encoding names it: "UTF-8",
// "UTF-16le", "UTF-16be") is not one of this system; std::nullopt for UTF-8.
std::optional<QString> encodingProblem(const QString& encoding);

// A table of the schema with its fields in order; `keyIsRowid` when its integer key
// is the row's own number (a copy then writes the key, not the number beside it).
struct SchemaTable {
    QString name;
    QStringList fields;
    bool keyIsRowid = false;
};
// The schema's tables (those of the engine left out), in the schema's order.
QList<SchemaTable> schemaTables();

} // namespace DatabaseCheck
