#pragma once
// What the files of the database layer share among themselves: Database.cpp (the
// handle), DatabaseErrors.cpp (the engine's failures in the system's words),
// DatabaseDurability.cpp (the commits), DatabaseSideFiles.cpp (the files beside a
// database) and DatabaseStatements.cpp (the statements). No file outside the
// layer includes it: the driver beneath stays inside.
#include "Database.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

class QSqlDriver;

// The connection beneath a Db handle.
struct DbAccess {
    static QSqlDatabase connection(const Db& db) { return QSqlDatabase::database(db.name_, false); }
};

namespace DbLayer {

// The source of the errors this layer raises itself: an error that no procedure
// raises again under its own name still says where it came from.
inline const QString kSource = QStringLiteral("Database");

// ---- the engine's failures (DatabaseErrors.cpp)
QString errorText(const QSqlError& e);
AppError toAppError(const QSqlError& e, const QString& file = {});
sqlite3* engineOf(const QSqlDriver* driver);
int extendedCode(const QSqlDriver* driver);
Sql::Failure failureFrom(int native, const QString& text, const QString& path, int extended, int systemError);
Sql::Failure failureOf(const QSqlError& e, const QString& path, int extended, int systemError);
int systemErrorOf(const QSqlDriver* driver);
[[noreturn]] void fail(const QSqlError& e, const QString& path, const QSqlDriver* driver = nullptr);

// ---- the commits (DatabaseDurability.cpp)
bool committedUnconfirmed(const QSqlDriver* driver);
AppError unconfirmed(const QString& path);
void rollbackJournal(QSqlDatabase& db, const QString& path);

// ---- the files beside a database (DatabaseSideFiles.cpp)
QString sideFileNotItsOwn(const QString& path);
void leaveLogMode(const QString& path, int fd);

} // namespace DbLayer
