#pragma once
#include <QHash>
#include <QString>
#include <functional>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

#include "AppError.h"

struct sqlite3;

// Database access. Every operation opens the database it needs with a `Db` handle,
// works and lets the handle go. Within one process the handles of one file share a
// single connection, opened on the first handle and closed with the last, so a
// procedure called inside its caller's transaction works in that transaction.
// While it is open the main database file is held exclusively against other
// processes: a second program gets the "file in use" error.
// The main and the times database commit through the engine's rollback journal,
// every commit synced, the folder too once the journal has gone: between
// operations the file alone holds every commit, with nothing beside it, and a
// transaction that fails or is cut short leaves nothing of it. A commit whose last
// step, the folder's flush after the journal's removal, fails stands: it is
// raised as DbError::Unconfirmed, saying that the change is saved but the disk did
// not confirm it.
// The driver beneath (Qt SQL) stays inside this layer: callers see Db, Query,
// DbRow, RowWriter and Transaction, and SQLite's own handle through Sql::handleOf.

enum class DbFile { Main, Template, Times };

// The error numbers (DbError) are named in AppError.h.

// For the tests' throw-away databases only, never set by the programs: with false,
// the connections opened from then on do not wait for the disk at each commit (a
// crash of the machine could lose the last commits; rollbacks work as ever).
namespace DbTesting {
void setDiskSyncs(bool on);
// The errno with which holding a file fails from now on, as a file system without
// locks fails it (ENOLCK); 0: the real lock.
void failLocks(int error);
// The next `times` attempts to hold a file are cut short by a signal (EINTR).
void interruptLocks(int times);
} // namespace DbTesting

// The file of a database in the program folder ("Data/MINAMODB.mdb").
QString databasePath(DbFile f);

class Db {
public:
    // The main and template databases: a file made before the schema's latest
    // indexes gets them when it is first opened (one transaction). A main database
    // without the system's mark is checked whole first (DatabaseCheck) and refused
    // (Damaged, naming the file and the reason) when it fails.
    explicit Db(DbFile f = DbFile::Main);
    // Opens a database file by path (backups, copies); exclusive like the main file.
    explicit Db(const QString& path, bool exclusive = true);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    const QString& path() const { return path_; }
    // Whether this is a handle of the file's shared connection (not a PrivateDb).
    bool isShared() const { return !own_; }

    // Runs a statement without a result (UPDATE, DELETE, INSERT) with bound values
    // (":name" placeholders, ASCII names); returns the rows affected.
    int execute(const QString& sql, const QVariantMap& values = {});

protected:
    struct Own {};
    // A connection of its own (PrivateDb).
    Db(Own, const QString& path, const QString& options);

private:
    friend class Transaction;
    // The layer's own reach to the connection beneath (DatabaseLayer.h).
    friend struct DbAccess;
    // The depth of the transactions open on this handle's connection.
    int& transactionDepth();

    QString path_;
    QString name_;
    bool opened_ = false; // this handle opened the shared connection
    bool own_ = false;    // a connection of its own, not the shared one
    int ownDepth_ = 0;    // the transaction depth of a connection of its own
};

// A connection of its own on a file (or ":memory:"), not the shared one: for a
// file made, checked or filled apart from the database in use (a database made
// from the schema, a backup being checked or restored). Uniquely named, opened
// with the driver's connect options ("QSQLITE_OPEN_READONLY", ...), neither held
// against the other program nor counted with the shared connection's handles;
// closed and removed when it goes. Statements on it go through Query like on any
// Db, and a Transaction on it is its own.
class PrivateDb : public Db {
public:
    explicit PrivateDb(const QString& path, const QString& options = {}) : Db(Own{}, path, options) {}
};

// One row of a statement as read: its values as stored (Null stays null), found by
// field name without regard to letter case; a field the row lacks reads as an
// invalid QVariant (isNull()). Kept after the statement has gone (rows of a report).
class DbRow {
public:
    QVariant value(const QString& field) const;

private:
    friend class Query;
    QStringList names_;
    QVariantList values_;
};

// A statement on an open database with bound values: the one way to run SQL (see
// DirectQuery for the few paths that stream every athlete). Field reads map Null
// to the empty text. Field names may use the half-width aliases "予備20" and
// "状管理W". Rows are read forward; each field name is looked up once per
// statement. A failure throws Sql::Failure, an AppError that keeps the engine's
// own text too.
class Query {
public:
    Query(Db& db, const QString& sql);
    ~Query();
    Query(Query&&) noexcept;
    Query& operator=(Query&&) noexcept;
    Query& bind(const QString& placeholder, const QVariant& value);
    // Runs the statement; throws AppError on failure.
    Query& exec();
    bool next();
    // The first row; a statement already past it is run again from the start.
    bool first();

    QString text(const QString& field) const;        // Null -> ""
    QVariant value(const QString& field) const;      // as stored (Null stays null)
    // Where the statement has a field ("item not found" when it has none), and the
    // value of that column of the current row: for reading many rows.
    int column(const QString& field) const { return indexOf(field); }
    QVariant value(int column) const;
    bool isNull(const QString& field) const;
    int integer(const QString& field) const;
    // The statement's field names in its order, known once it has run, before the
    // first row too.
    QStringList fieldNames() const;
    // The current row whole, with its field names.
    DbRow row() const;
    int rowsAffected() const;
    QVariant lastInsertId() const;
    // Ends the reading of a statement that will be run again: the finished
    // statement holds no read of the file.
    void finish();

private:
    int indexOf(const QString& field) const;
    struct Statement; // the driver's statement (DatabaseStatements.cpp)
    std::unique_ptr<Statement> s_;
    QString sql_;
    // The column of each field name asked for, as asked (alias or not).
    mutable QHash<QString, int> columns_;
    // The field names, read once per run.
    mutable QStringList names_;
    QString path_;
};

// Field names (fixed in the code, never from outside) with the values to bind.
using FieldValues = std::vector<std::pair<QString, QVariant>>;
// Adds one row with these fields (the others take their defaults or Null); the
// new row's rowid.
QVariant insertRow(Db& db, const QString& table, const FieldValues& fields);
// Sets these fields in the rows selected by `where` ("rowid = :rid"), whose own
// placeholders are bound from whereValues; the number of rows changed.
int updateRows(Db& db, const QString& table, const FieldValues& fields, const QString& where,
               const QVariantMap& whereValues);

// Writes many rows of one table through one prepared statement: the same fields
// each time (names fixed in the code), the values in their order.
class RowWriter {
public:
    // INSERT of the fields; the others take their defaults or Null.
    static RowWriter inserting(Db& db, const QString& table, const QStringList& fields);
    // UPDATE of the fields in the rows selected by `where` ("KeyNo = :key").
    static RowWriter updating(Db& db, const QString& table, const QStringList& fields, const QString& where);
    // The INSERT that `inserting` prepares, its placeholders numbered 1 and on in the
    // fields' order: for a statement that binds by place (DirectQuery).
    static QString insertSql(const QString& table, const QStringList& fields);

    // Adds one row; its rowid.
    QVariant insert(const QVariantList& values);
    // Changes the selected rows, the clause's placeholders bound from whereValues;
    // the number of rows changed.
    int update(const QVariantList& values, const QVariantMap& whereValues);

private:
    RowWriter(Db& db, const QString& sql, qsizetype fields);
    void bindFields(const QVariantList& values);
    Query q_;
    QStringList holders_;
};

// A transaction on the shared connection. Nested transactions join the outermost
// one: only the outermost commits. One not committed is rolled back when it ends.
// While a panel shows the work's count (WorkProgress::listened), the commit's
// writes and flushes run on a thread of their own and the count is told again a
// few times a second meanwhile, so that the windows stay painted.
class Transaction {
public:
    explicit Transaction(Db& db);
    ~Transaction();
    void commit();

private:
    void commitWhileShown();

    Db& db_;
    bool outer_ = false;
    bool done_ = false;
};

namespace Sql {
// The files the engine keeps beside a database file, by the suffix it adds to the
// file's name: the rollback journal, the write-ahead log and the log's shared
// index. The one list of them.
inline constexpr const char* kJournalSuffix = "-journal";
inline constexpr const char* kLogSuffix = "-wal";
inline constexpr const char* kSharedIndexSuffix = "-shm";
inline constexpr const char* kSideFileSuffixes[] = {kJournalSuffix, kLogSuffix, kSharedIndexSuffix};

// A failure of a statement: the system's error (as fromSqlite maps it) with the
// engine's own text, for the checks that give that text as their answer.
class Failure : public AppError {
public:
    Failure(const AppError& e, QString engineText, int diskError = 0, int engineCode = 0, int systemError = 0)
        : AppError(e), engineText_(std::move(engineText)), diskError_(diskError), engineCode_(engineCode),
          systemError_(systemError) {}
    const QString& engineText() const { return engineText_; }
    // The system error (errno) of a failed write to the disk: ENOSPC a full disk,
    // EIO a write the disk failed, EACCES a file or folder that may not be
    // written; 0 for any other failure.
    int diskError() const { return diskError_; }
    // The engine's result code (its extended code where known); 0 when the failure
    // is not the engine's.
    int engineCode() const { return engineCode_; }
    // The errno of the system call the engine saw fail last (a read, an open, a
    // flush), 0 when none did.
    int systemError() const { return systemError_; }
    // Whether the failure is the disk's or the file system's (a read, write, flush
    // or open that failed, a file that may not be written, a full disk), not the
    // content's: the errno that tells it best (EIO when none is known); 0 for any
    // other failure.
    int fileSystemError() const;

private:
    QString engineText_;
    int diskError_ = 0;
    int engineCode_ = 0;
    int systemError_ = 0;
};

// SQLite's own handle of a Db's connection: the one way to the engine's own
// interface (DirectQuery, EngineProgress, the kana collation, FieldLimits' SQL
// function). A connection without one fails with DbError::Generic, "データベース
// エラー: 接続が開かれていません。(<file>)", from "Database".
sqlite3* handleOf(Db& db);
// A table or field name quoted as an SQL identifier ("a""b" for a"b). The names
// are fixed in the code or read from a database's own schema, never typed.
QString quotedName(const QString& name);
// The canonical form of a field name (the half-width aliases mapped to their
// stored names); the same for SQL text.
QString canonical(const QString& sqlOrField);
// Turns SQLite's own (extended) result code and message into the system's error
// (DbError::DuplicateKey for a unique violation). With the database file given, a
// file or folder that cannot be written, a full disk, a disk that failed a read or
// a write, and a damaged file are reported with the file's name. Without a source the error names this layer ("Database").
AppError fromSqlite(int code, const QString& message, const QString& source = {}, const QString& file = {});
// A date-time value as stored.
QString dateTimeText(const QDateTime& dt);
// Why the database file `path` cannot be read when a file the engine looks for
// beside it (its journal, write-ahead log, shared memory) is no regular file: the
// engine would wait for good on a named pipe there, or fail on a folder or a
// device; or is a symbolic link, which the engine does not open. Empty when each
// is a regular file or absent.
QString irregularSideFile(const QString& path);
} // namespace Sql
