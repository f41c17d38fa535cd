#include "Database.h"

#include "DatabaseCheck.h"
#include "FileErrors.h"
#include "KanaOrder.h"
#include "OpenHandles.h"
#include "ProgramFolder.h"
#include "RegularFile.h"
#include "Schema.h"
#include "Settings.h"
#include "WorkProgress.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// The connection beneath a Db handle.
struct DbAccess {
    static QSqlDatabase connection(const Db& db) { return QSqlDatabase::database(db.name_, false); }
};

struct Query::Statement {
    QSqlQuery q;
};

namespace {

struct Shared {
    QString name;
    int handles = 0;
    int txDepth = 0;
    // The descriptor whose lock holds the file against the other program (-1:
    // a file not held).
    int heldFd = -1;
};

std::map<QString, Shared>& connections()
{
    static std::map<QString, Shared> c;
    return c;
}

int counter = 0;
bool diskSyncs = true;
int lockFault = 0;
int lockInterruptions = 0;

// The source of the errors this layer raises itself: an error that no procedure
// raises again under its own name still says where it came from.
const QString kSource = QStringLiteral("Database");

// The text of a driver error: the engine's message, or the driver's own when the
// engine gave none.
QString errorText(const QSqlError& e) { return e.databaseText().isEmpty() ? e.text() : e.databaseText(); }

// A driver error as the system's error (Sql::fromSqlite).
AppError toAppError(const QSqlError& e, const QString& file = {})
{
    return Sql::fromSqlite(e.nativeErrorCode().toInt(), errorText(e), {}, file);
}

// SQLite's handle beneath a driver's connection; nullptr when there is none.
sqlite3* engineOf(const QSqlDriver* driver)
{
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(handle.data());
    return nullptr;
}

// The engine's extended result code of the last failure on a connection (the
// driver reports only the primary one); 0 when there is no engine beneath.
int extendedCode(const QSqlDriver* driver)
{
    sqlite3* h = engineOf(driver);
    return h ? sqlite3_extended_errcode(h) : 0;
}

// Whether an input/output error of the engine (its extended code, or the bare
// primary one when no more is known) is a failed write, flush or removal rather
// than a read.
bool failedWrite(int code)
{
    switch (code) {
    case SQLITE_IOERR:
    case SQLITE_IOERR_WRITE:
    case SQLITE_IOERR_FSYNC:
    case SQLITE_IOERR_DIR_FSYNC:
    case SQLITE_IOERR_TRUNCATE:
    case SQLITE_IOERR_DELETE: return true;
    }
    return false;
}

// A failed statement of this layer, with the engine's own text; `extended` the
// engine's extended code of it (extendedCode), which tells more of a disk's failure.
// A failure of the engine as this layer raises it: its code as reported (primary
// or extended), its text, the file of the statement, the extended code and the
// system's error the engine kept.
Sql::Failure failureFrom(int native, const QString& text, const QString& path, int extended, int systemError)
{
    const int primary = native & 0xFF;
    const int code = extended != 0 && (extended & 0xFF) == primary ? extended : native;
    int diskError = 0;
    if (primary == SQLITE_FULL)
        diskError = ENOSPC;
    else if (primary == SQLITE_READONLY)
        diskError = EACCES;
    else if (primary == SQLITE_IOERR && failedWrite(code))
        diskError = EIO;
    return Sql::Failure(Sql::fromSqlite(code, text, {}, path), text, diskError, code, systemError);
}

Sql::Failure failureOf(const QSqlError& e, const QString& path, int extended, int systemError)
{
    // The driver gives the engine's primary code or, where it has them, its
    // extended one, which carries the primary in its low byte.
    return failureFrom(e.nativeErrorCode().toInt(), errorText(e), path, extended, systemError);
}

// The errno of the system call the engine saw fail last on a connection; 0 when
// there is no engine beneath or none failed.
int systemErrorOf(const QSqlDriver* driver)
{
    sqlite3* h = engineOf(driver);
    return h ? sqlite3_system_errno(h) : 0;
}

[[noreturn]] void fail(const QSqlError& e, const QString& path, const QSqlDriver* driver = nullptr)
{
    throw failureOf(e, path, extendedCode(driver), systemErrorOf(driver));
}

// The last step of a commit is the removal of its journal, after which the folder
// is flushed: when that flush fails the engine reports an error, although the
// journal has gone and the commit stands (the transaction has ended). Such a
// commit is told as what it is: saved, the disk not confirming it.
bool committedUnconfirmed(const QSqlDriver* driver)
{
    sqlite3* h = engineOf(driver);
    return h && sqlite3_extended_errcode(h) == SQLITE_IOERR_DIR_FSYNC && sqlite3_get_autocommit(h) != 0;
}

// Whether the statement changes the file (not one that only reads it).
bool changesFile(const QSqlQuery& q)
{
    const QVariant handle = q.result() ? q.result()->handle() : QVariant();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0)
        if (sqlite3_stmt* statement = *static_cast<sqlite3_stmt* const*>(handle.data()))
            return sqlite3_stmt_readonly(statement) == 0;
    return false;
}

AppError unconfirmed(const QString& path)
{
    return AppError(DbError::Unconfirmed,
                    QStringLiteral("変更は '%1' に保存しましたが、フォルダー '%2' をディスクに書き込めず、"
                                   "ディスクが保存を確認できませんでした。")
                        .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(QFileInfo(path).absolutePath())),
                    kSource);
}

AppError fileInUse(const QString& path)
{
    return AppError(DbError::FileInUse,
                    QStringLiteral("'%1' を使用できません。ファイルは既に使用中です。").arg(path), kSource);
}

// The main and the times database commit through the engine's rollback journal: the journal
// (`-journal` beside the file) exists only while a transaction writes and is
// removed as the commit's last step, so between operations the file alone holds
// every commit and nothing lies beside it. Every commit waits for the disk
// (synchronous=EXTRA): the journal is synced before the file is written, the
// file is synced before the journal goes, and the folder is synced once the
// journal has gone, so that a power cut right after a commit cannot bring the
// journal back to be played back over it. A commit that fails at any step, or a
// program stopped during one, leaves the journal in place; the engine plays it
// back (at once or at the next opening), so the file is as before the
// transaction.
void rollbackJournal(QSqlDatabase& db, const QString& path)
{
    QSqlQuery q(db);
    if (!q.exec(diskSyncs ? QStringLiteral("PRAGMA synchronous=EXTRA") : QStringLiteral("PRAGMA synchronous=OFF")))
        fail(q.lastError(), path);
}

// Why the engine must not open the database file `path` for what lies beside it
// under its side names: a journal or log that cannot be read (the engine would
// fail on it as on a read-only file, naming neither), or a write-ahead log beside
// a file in the rollback journal mode, the mode this program writes in: such a
// log was never this file's (another database's, left under its name), and the
// engine would write its pages into the file. Empty when neither.
QString sideFileNotItsOwn(const QString& path)
{
    for (const char* suffix : {Sql::kJournalSuffix, Sql::kLogSuffix}) {
        const QString side = path + QLatin1String(suffix);
        const RegularFile::Opened opened = RegularFile::open(side, O_RDONLY);
        if (opened.fd >= 0) {
            ::close(opened.fd);
            continue;
        }
        // A side file that is no regular file is told by irregularSideFile.
        if (opened.contents.fault != RegularFile::Fault::Unreadable)
            continue;
        return QStringLiteral("横にあるデータベースの書き込み途中の記録 '%1' を読めません。%2")
            .arg(QDir::toNativeSeparators(side), RegularFile::refused(opened.contents, {}, {}, 0).text);
    }
    const QString log = path + QLatin1String(Sql::kLogSuffix);
    if (!QFileInfo::exists(log))
        return {};
    const RegularFile::Contents head = RegularFile::head(path, 20);
    const bool logMode = head.fault == RegularFile::Fault::None && head.data.size() == 20 && uchar(head.data[18]) == 2;
    if (logMode)
        return {};
    return QStringLiteral("横にある '%1' は、このデータベースの書き込みの記録ではありません（このプログラムはその形式の記録を"
                          "書きません）。ほかのデータベースの記録を取り込まないよう、開くのをやめました。'%1' を別のフォルダーに"
                          "移してから、もう一度実行して下さい。")
        .arg(QDir::toNativeSeparators(log));
}

// A file left in the write-ahead log mode (with or without its log beside it) is
// turned back to the rollback journal before anything reads it: the log's commits
// are written into the file and the log removed. Only while the file is held
// exclusively, and before the shared connection first reads it (in the log mode
// that read would make an index file beside the database).
void leaveLogMode(const QString& path, int fd)
{
    unsigned char header[20] = {};
    const bool logMode = ::pread(fd, header, sizeof header, 0) == qint64(sizeof header) && header[18] == 2;
    if (!logMode && !QFileInfo::exists(path + QLatin1String(Sql::kLogSuffix)))
        return;
    try {
        PrivateDb db(path, QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        // Held by this connection alone: the log's index stays in memory.
        for (const char* sql : {"PRAGMA locking_mode=EXCLUSIVE", "PRAGMA journal_mode=DELETE"})
            Query(db, QString::fromLatin1(sql)).exec();
    } catch (const AppError& e) {
        // A file or folder that cannot be written is read as it is.
        if (e.number() != DbError::ReadOnly)
            throw;
    }
}

// A connection of the engine's driver named `name`; fails in the program's words
// when Qt's SQLite driver (its plug-in) cannot be loaded, where the driver's own
// text would be an English "Driver not loaded".
QSqlDatabase addConnection(const QString& name, const QString& path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    if (db.isValid())
        return db;
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    throw AppError(DbError::Generic,
                   QStringLiteral("'%1' を開けません。データベースを扱う Qt の SQLite ドライバー（QSQLITE プラグイン）を"
                                  "読み込めません。Qt の SQLite プラグイン（libqt6sql6-sqlite）をインストールして下さい。")
                       .arg(QDir::toNativeSeparators(path)),
                   kSource);
}

// Holds the file against the other program for as long as the shared connection
// is open: an advisory lock on the whole file that both programs take before they
// open it. The engine's own locks come and go with each transaction, so that a
// commit waits for the disk no more often than any program's commit does.
int holdFile(const QString& path)
{
    // Never waiting: a named pipe put under the file's name is refused at once.
    const RegularFile::Opened file = RegularFile::open(path, O_RDONLY);
    const int fd = file.fd;
    if (fd < 0)
        throw AppError(DbError::Generic,
                       RegularFile::refused(file.contents, QStringLiteral("'%1'").arg(QDir::toNativeSeparators(path)), {}, 0).text,
                       kSource);
    // A signal that cuts the call short (EINTR) is no answer: it is asked again.
    int err = 0;
    do {
        err = lockInterruptions > 0 ? (--lockInterruptions, EINTR) : lockFault;
        if (err == 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0)
            err = errno;
    } while (err == EINTR);
    if (err != 0) {
        ::close(fd);
        if (err == EWOULDBLOCK)
            throw fileInUse(path);
        // A file system without locks (some network folders) cannot keep another
        // program out: the file is not used there.
        if (err == ENOLCK || err == EINVAL || err == EOPNOTSUPP)
            throw AppError(DbError::Generic,
                           QStringLiteral("'%1' を使用できません。このフォルダーのファイルシステムはファイルのロックに"
                                          "対応していないため、他のプログラムからの同時使用を防げません。"
                                          "データベースをロックできるフォルダーに置いて下さい。")
                               .arg(QDir::toNativeSeparators(path)),
                           kSource);
        throw AppError(DbError::Generic,
                       QStringLiteral("'%1' を開けません。%2").arg(QDir::toNativeSeparators(path), FileErrors::reason(err)),
                       kSource);
    }
    return fd;
}

// Creates the schema's indexes that the file lacks, and makes again one that the
// file holds under another definition (made by an earlier build: the look-ups
// compare the form the schema's index holds, which another one would not serve),
// all or none; an index of a table the file does not have is left out.
void addMissingIndexes(Db& db)
{
    static const QList<Schema::AddedIndex> wanted = Schema::addedIndexes(Schema::mainSql());
    const auto definition = [](QString sql) {
        if (sql.endsWith(QLatin1Char(';')))
            sql.chop(1);
        return sql.simplified();
    };
    QSet<QString> tables;
    QHash<QString, QString> indexes; // name, its definition
    {
        Query q(db, QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'index')"));
        q.exec();
        while (q.next()) {
            if (q.value(0).toString() == QLatin1String("table"))
                tables.insert(q.value(1).toString());
            else
                indexes.insert(q.value(1).toString(), definition(q.value(2).toString()));
        }
    }
    QList<Schema::AddedIndex> missing, changed;
    for (const Schema::AddedIndex& i : wanted) {
        if (!tables.contains(i.table))
            continue;
        if (!indexes.contains(i.name))
            missing.append(i);
        else if (indexes.value(i.name) != definition(i.sql))
            changed.append(i);
    }
    if (missing.isEmpty() && changed.isEmpty())
        return;
    Transaction tx(db);
    for (const Schema::AddedIndex& i : changed) {
        db.execute(QStringLiteral("DROP INDEX %1").arg(Sql::quotedName(i.name)));
        db.execute(i.sql);
    }
    for (const Schema::AddedIndex& i : missing)
        db.execute(i.sql);
    tx.commit();
}

// A main database without the mark of this system (one the program did not make
// from its schema, or made before the mark) is checked whole when first opened:
// the schema's objects and no others, undamaged, every value fitting its field.
// It is marked when it passes, so later opens only read the mark.
void checkUnmarked(Db& db)
{
    {
        Query q(db, QStringLiteral("PRAGMA application_id"));
        if (q.exec().next() && q.value(0).toInt() == DatabaseCheck::kMark)
            return;
    }
    if (auto why = DatabaseCheck::problem(db))
        throw AppError(DbError::Damaged,
                       QStringLiteral("'%1' はこのシステムのデータベースとして使えません。%2 バックアップから元に戻して下さい。")
                           .arg(QDir::toNativeSeparators(db.path()), *why),
                       kSource);
    try {
        db.execute(QStringLiteral("PRAGMA application_id = %1").arg(DatabaseCheck::kMark));
    } catch (const AppError& e) {
        // A read-only file is read as it is (and checked again next time); its
        // first write reports that it cannot be written.
        if (e.number() != DbError::ReadOnly)
            throw;
    }
}

} // namespace

void DbTesting::setDiskSyncs(bool on) { diskSyncs = on; }
void DbTesting::failLocks(int error) { lockFault = error; }
void DbTesting::interruptLocks(int times) { lockInterruptions = times; }

QString databasePath(DbFile f)
{
    switch (f) {
    case DbFile::Main: return ProgramFolder::file(QStringLiteral("Data/MINAMODB.mdb"));
    case DbFile::Template: return ProgramFolder::file(QStringLiteral("Data/MINAMOTEMP.mdb"));
    case DbFile::Times: return ProgramFolder::file(QStringLiteral("Data/MINAMOTIMEDB.mdb"));
    }
    return {};
}

Db::Db(DbFile f) : Db(databasePath(f), f != DbFile::Times)
{
    if (opened_ && f != DbFile::Times) {
        if (f == DbFile::Main)
            checkUnmarked(*this);
        addMissingIndexes(*this);
        // Those reads have played back a journal that a transaction cut short left
        // with the file changed. One left before the file was touched holds nothing
        // to play back, and goes too: nothing of this program stays beside the file.
        QFile::remove(path_ + QLatin1String(Sql::kJournalSuffix));
    }
}

Db::Db(const QString& path, bool exclusive) : path_(QFileInfo(path).absoluteFilePath())
{
    auto& conns = connections();
    auto it = conns.find(path_);
    if (it != conns.end()) {
        ++it->second.handles;
        name_ = it->second.name;
        return;
    }
    RegularFile::Contents found;
    found.fault = RegularFile::status(path_, &found.error);
    switch (found.fault) {
    case RegularFile::Fault::None: break;
    case RegularFile::Fault::Missing:
        throw AppError(DbError::FileNotFound, QStringLiteral("ファイル '%1' が見つかりません。").arg(path_), kSource);
    case RegularFile::Fault::Unreadable:
        // There, but not to be reached (a folder above it that may not be searched):
        // told with its reason, as opening it would.
        throw AppError(DbError::Generic,
                       RegularFile::refused(found, QStringLiteral("'%1'").arg(QDir::toNativeSeparators(path_)), {}, 0).text,
                       kSource);
    default:
        // A named pipe would keep the engine waiting for good.
        throw AppError(RunError::PathFileAccess,
                       QStringLiteral("'%1' を開けません。%2").arg(QDir::toNativeSeparators(path_), RegularFile::refused(found, {}, {}, 0).text),
                       kSource);
    }
    // Refused before the engine opens anything beside it.
    if (const QString why = Sql::irregularSideFile(path_); !why.isEmpty())
        throw AppError(RunError::PathFileAccess,
                       QStringLiteral("'%1' を開けません。%2").arg(QDir::toNativeSeparators(path_), why), kSource);
    if (const QString why = sideFileNotItsOwn(path_); !why.isEmpty())
        throw AppError(RunError::PathFileAccess,
                       QStringLiteral("'%1' を開けません。%2データベースは元のままです。").arg(QDir::toNativeSeparators(path_), why),
                       kSource);
    const int held = exclusive ? holdFile(path_) : -1;
    const QString name = QStringLiteral("kairon-db-%1").arg(++counter);
    try {
        if (exclusive)
            leaveLogMode(path_, held);
        QSqlDatabase db = addConnection(name, path_);
        db.setDatabaseName(path_);
        // A file held exclusively meets no other program's lock: a busy file is
        // reported at once.
        db.setConnectOptions(exclusive ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=0")
                                       : QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        try {
            if (!db.open())
                throw toAppError(db.lastError(), path_);
            name_ = name;
            KanaOrder::registerCollation(*this);
            rollbackJournal(db, path_);
        } catch (...) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw;
        }
    } catch (...) {
        if (held >= 0)
            ::close(held);
        throw;
    }
    conns[path_] = Shared{name, 1, 0, held};
    name_ = name;
    opened_ = true;
    // Only a file held exclusively locks the other program out while a box waits.
    if (exclusive)
        OpenHandles::opened(path_);
}

Db::Db(Own, const QString& path, const QString& options) : path_(path), own_(true)
{
    const QString name = QStringLiteral("kairon-own-%1").arg(++counter);
    {
        QSqlDatabase db = addConnection(name, path);
        db.setDatabaseName(path);
        db.setConnectOptions(options);
        if (!db.open()) {
            const QSqlError e = db.lastError();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw toAppError(e);
        }
    }
    name_ = name;
}

Db::~Db()
{
    if (own_) {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
        return;
    }
    auto& conns = connections();
    auto it = conns.find(path_);
    if (it == conns.end())
        return;
    if (--it->second.handles > 0)
        return;
    const QString name = it->second.name;
    const int held = it->second.heldFd;
    conns.erase(it);
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // The other program may open the file once the connection has let it go.
    if (held >= 0) {
        ::close(held);
        OpenHandles::closed(path_);
    }
}

int& Db::transactionDepth() { return own_ ? ownDepth_ : connections()[path_].txDepth; }

int Db::execute(const QString& sql, const QVariantMap& values)
{
    Query q(*this, sql);
    for (auto it = values.begin(); it != values.end(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    return q.rowsAffected();
}

Query::Query(Db& db, const QString& sql)
    : s_(std::make_unique<Statement>(Statement{QSqlQuery(DbAccess::connection(db))})), sql_(Sql::canonical(sql)),
      path_(db.path())
{
    // Forward only: a scrollable statement would keep a copy of every row read.
    s_->q.setForwardOnly(true);
    if (!s_->q.prepare(sql_))
        fail(s_->q.lastError(), path_);
}

Query::~Query() = default;
Query::Query(Query&&) noexcept = default;
Query& Query::operator=(Query&&) noexcept = default;

Query& Query::bind(const QString& placeholder, const QVariant& value)
{
    s_->q.bindValue(placeholder, value);
    return *this;
}

Query& Query::exec()
{
    columns_.clear();
    names_.clear();
    if (!s_->q.exec()) {
        // A statement of its own transaction (no Transaction open) that changed the
        // file commits as it ends.
        if (changesFile(s_->q) && committedUnconfirmed(s_->q.driver()))
            throw unconfirmed(path_);
        fail(s_->q.lastError(), path_, s_->q.driver());
    }
    return *this;
}

bool Query::next() { return s_->q.next(); }
bool Query::first()
{
    if (s_->q.at() != QSql::BeforeFirstRow && s_->q.isActive())
        exec();
    return s_->q.next();
}

int Query::indexOf(const QString& field) const
{
    if (const auto it = columns_.constFind(field); it != columns_.constEnd())
        return *it;
    const int i = s_->q.record().indexOf(Sql::canonical(field));
    if (i < 0)
        throw AppError(DbError::NoSuchField,
                       QStringLiteral("このコレクションにアイテムが見つかりません。(%1)").arg(field), kSource);
    columns_.insert(field, i);
    return i;
}

QString Query::text(const QString& field) const
{
    QVariant v = s_->q.value(indexOf(field));
    return v.isNull() ? QString() : v.toString();
}

QVariant Query::value(const QString& field) const { return s_->q.value(indexOf(field)); }
QVariant Query::value(int column) const { return s_->q.value(column); }
bool Query::isNull(const QString& field) const { return s_->q.value(indexOf(field)).isNull(); }
int Query::integer(const QString& field) const { return s_->q.value(indexOf(field)).toInt(); }
int Query::rowsAffected() const { return s_->q.numRowsAffected(); }
QVariant Query::lastInsertId() const { return s_->q.lastInsertId(); }
void Query::finish() { s_->q.finish(); }

QStringList Query::fieldNames() const
{
    if (names_.isEmpty()) {
        const QSqlRecord r = s_->q.record();
        for (int i = 0; i < r.count(); ++i)
            names_ << r.fieldName(i);
    }
    return names_;
}

DbRow Query::row() const
{
    DbRow r;
    r.names_ = fieldNames();
    r.values_.reserve(r.names_.size());
    for (int i = 0; i < r.names_.size(); ++i)
        r.values_ << s_->q.value(i);
    return r;
}

QVariant DbRow::value(const QString& field) const
{
    for (qsizetype i = 0; i < names_.size(); ++i)
        if (names_[i].compare(field, Qt::CaseInsensitive) == 0)
            return values_[i];
    return {};
}

namespace {

QStringList namesOf(const FieldValues& fields)
{
    QStringList names;
    for (const auto& f : fields)
        names << f.first;
    return names;
}

QVariantList valuesOf(const FieldValues& fields)
{
    QVariantList values;
    for (const auto& f : fields)
        values << f.second;
    return values;
}

} // namespace

QVariant insertRow(Db& db, const QString& table, const FieldValues& fields)
{
    return RowWriter::inserting(db, table, namesOf(fields)).insert(valuesOf(fields));
}

int updateRows(Db& db, const QString& table, const FieldValues& fields, const QString& where,
               const QVariantMap& whereValues)
{
    return RowWriter::updating(db, table, namesOf(fields), where).update(valuesOf(fields), whereValues);
}

RowWriter::RowWriter(Db& db, const QString& sql, qsizetype fields) : q_(db, sql)
{
    for (qsizetype i = 0; i < fields; ++i)
        holders_ << QStringLiteral(":f%1").arg(i);
}

QString RowWriter::insertSql(const QString& table, const QStringList& fields)
{
    // Named placeholders are numbered as they first appear: ":f0" is the first.
    QStringList names, holders;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        names << Sql::quotedName(fields[i]);
        holders << QStringLiteral(":f%1").arg(i);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(Sql::quotedName(table), names.join(QLatin1Char(',')), holders.join(QLatin1Char(',')));
}

RowWriter RowWriter::inserting(Db& db, const QString& table, const QStringList& fields)
{
    return RowWriter(db, insertSql(table, fields), fields.size());
}

RowWriter RowWriter::updating(Db& db, const QString& table, const QStringList& fields, const QString& where)
{
    QStringList sets;
    for (qsizetype i = 0; i < fields.size(); ++i)
        sets << QStringLiteral("%1 = :f%2").arg(Sql::quotedName(fields[i])).arg(i);
    return RowWriter(db, QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(Sql::quotedName(table), sets.join(QLatin1Char(',')), where),
                     fields.size());
}

void RowWriter::bindFields(const QVariantList& values)
{
    for (qsizetype i = 0; i < holders_.size(); ++i)
        q_.bind(holders_[i], values.value(i));
}

QVariant RowWriter::insert(const QVariantList& values)
{
    bindFields(values);
    q_.exec();
    return q_.lastInsertId();
}

int RowWriter::update(const QVariantList& values, const QVariantMap& whereValues)
{
    bindFields(values);
    for (auto it = whereValues.begin(); it != whereValues.end(); ++it)
        q_.bind(it.key(), it.value());
    q_.exec();
    return q_.rowsAffected();
}

Transaction::Transaction(Db& db) : db_(db)
{
    int& depth = db.transactionDepth();
    if (depth++ == 0) {
        outer_ = true;
        QSqlQuery q(DbAccess::connection(db));
        if (!q.exec(QStringLiteral("BEGIN"))) {
            --depth;
            fail(q.lastError(), db.path());
        }
    }
}

void Transaction::commit()
{
    if (done_)
        return;
    done_ = true;
    --db_.transactionDepth();
    if (outer_) {
        if (WorkProgress::listened()) {
            commitWhileShown();
            return;
        }
        QSqlQuery q(DbAccess::connection(db_));
        if (!q.exec(QStringLiteral("COMMIT"))) {
            if (committedUnconfirmed(q.driver()))
                throw unconfirmed(db_.path());
            // A refused COMMIT can leave the transaction open on the shared
            // connection: undo it, so nothing that follows lands in it unseen.
            const Sql::Failure failed = failureOf(q.lastError(), db_.path(), extendedCode(q.driver()), systemErrorOf(q.driver()));
            q.exec(QStringLiteral("ROLLBACK"));
            throw failed;
        }
    }
}

namespace Sql {

void whileShown(const std::function<void()>& work)
{
    whileShown(work, WorkProgress::listened() ? std::function<void()>(WorkProgress::again) : std::function<void()>());
}

void whileShown(const std::function<void()>& work, const std::function<void()>& again)
{
    if (!again) {
        work();
        return;
    }
    std::exception_ptr failed;
    bool done = false;
    std::mutex m;
    std::condition_variable ended;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failed = std::current_exception();
        }
        const std::lock_guard<std::mutex> hold(m);
        done = true;
        ended.notify_all();
    });
    try {
        std::unique_lock<std::mutex> hold(m);
        while (!ended.wait_for(hold, std::chrono::milliseconds(50), [&] { return done; })) {
            hold.unlock();
            again();
            hold.lock();
        }
    } catch (...) {
        worker.join();
        throw;
    }
    worker.join();
    if (failed)
        std::rethrow_exception(failed);
}

} // namespace Sql

void Transaction::commitWhileShown()
{
    // The commit's writes and flushes of a large transaction take a while (a flush
    // of the whole file can take half a second): they run apart through the
    // engine's handle while this thread tells the count again (Sql::whileShown).
    sqlite3* h = Sql::handleOf(db_);
    int rc = SQLITE_OK, extended = 0, system = 0;
    bool autocommit = false;
    QString text;
    Sql::whileShown([&] {
        rc = sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        extended = sqlite3_extended_errcode(h);
        system = sqlite3_system_errno(h);
        autocommit = sqlite3_get_autocommit(h) != 0;
        text = QString::fromUtf8(sqlite3_errmsg(h));
    });
    if (rc == SQLITE_OK)
        return;
    if (extended == SQLITE_IOERR_DIR_FSYNC && autocommit)
        throw unconfirmed(db_.path());
    const Sql::Failure failed = failureFrom(extended, text, db_.path(), extended, system);
    // A refused COMMIT can leave the transaction open on the shared connection:
    // undo it, so nothing that follows lands in it unseen.
    QSqlQuery(DbAccess::connection(db_)).exec(QStringLiteral("ROLLBACK"));
    throw failed;
}

Transaction::~Transaction()
{
    if (done_)
        return;
    --db_.transactionDepth();
    if (outer_) {
        QSqlQuery q(DbAccess::connection(db_));
        q.exec(QStringLiteral("ROLLBACK"));
    }
}

namespace Sql {

int Failure::fileSystemError() const
{
    switch (engineCode_ & 0xFF) {
    case SQLITE_FULL: return diskError_;
    // The engine keeps the system's error of a failed read, write or open only,
    // asked after the failure: one that no disk gives there is another call's.
    case SQLITE_IOERR:
        switch (systemError_) {
        case EIO:
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
        case EROFS:
        case EACCES:
        case EPERM:
        case ENXIO:
        case ENODEV: return systemError_;
        }
        return EIO;
    case SQLITE_CANTOPEN: return systemError_ != 0 ? systemError_ : EIO;
    case SQLITE_READONLY:
        // The file's name looked at again and not found as it was: the disk failed
        // the look, the file is not read-only.
        return engineCode_ == SQLITE_READONLY_DBMOVED ? EIO : EACCES;
    case SQLITE_PERM: return EACCES;
    }
    return diskError_;
}

QString canonical(const QString& s)
{
    QString out = s;
    out.replace(QStringLiteral("予備20"), QStringLiteral("予備２０"));
    out.replace(QStringLiteral("状管理W"), QStringLiteral("状管理Ｗ"));
    return out;
}

QString quotedName(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

sqlite3* handleOf(Db& db)
{
    if (sqlite3* h = engineOf(DbAccess::connection(db).driver()))
        return h;
    throw AppError(DbError::Generic, QStringLiteral("データベースエラー: 接続が開かれていません。(%1)").arg(db.path()),
                   kSource);
}

AppError fromSqlite(int code, const QString& text, const QString& givenSource, const QString& file)
{
    const QString source = givenSource.isEmpty() ? kSource : givenSource;
    // The engine's primary result code (an extended code carries it in its low byte).
    const int primary = code & 0xFF;
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY ||
        text.contains(QLatin1String("UNIQUE constraint failed")))
        return AppError(DbError::DuplicateKey,
                        QStringLiteral("インデックス、主キー、またはリレーションシップで値が重複しているため、"
                                       "テーブルを変更できませんでした。"),
                        source);
    // Busy (another connection writes) or locked (a table in use on this one).
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return AppError(DbError::FileInUse, QStringLiteral("ファイルは既に使用中です。(%1)").arg(text), source);
    if (!file.isEmpty()) {
        const QString shown = QDir::toNativeSeparators(file);
        // A read-only file, or a read-only folder where the engine cannot keep its
        // journal beside the file.
        if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN)
            return AppError(DbError::ReadOnly,
                            QStringLiteral("'%1' に書き込めません。データベースのファイルか、そのフォルダ '%2' が"
                                           "読み取り専用になっています。")
                                .arg(shown, QDir::toNativeSeparators(QFileInfo(file).absolutePath())),
                            source);
        // The disk full (or the file at the largest size the system allows).
        if (primary == SQLITE_FULL)
            return AppError(DbError::Generic,
                            QStringLiteral("ディスクの空き容量が足りないため書き込めません。(%1)")
                                .arg(shown),
                            source);
        // The disk failed a read or a write: which of them, and of what file.
        if (primary == SQLITE_IOERR) {
            return AppError(DbError::Generic,
                            failedWrite(code) ? QStringLiteral("ディスクへの書き込みに失敗したため、'%1' に書き込めません。").arg(shown)
                                              : QStringLiteral("ディスクの読み込みに失敗したため、'%1' を読めません。").arg(shown),
                            source);
        }
        if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
            return AppError(DbError::Damaged,
                            QStringLiteral("'%1' はデータベースのファイルとして読めません。ファイルが壊れています。"
                                           "バックアップから元に戻して下さい。")
                                .arg(shown),
                            source);
    }
    if (text.contains(QLatin1String("no such table")))
        return AppError(DbError::NoSuchTable,
                        QStringLiteral("入力テーブルまたはクエリが見つかりません。(%1)").arg(text), source);
    if (text.contains(QLatin1String("no such column")))
        return AppError(DbError::NoSuchField,
                        QStringLiteral("このコレクションにアイテムが見つかりません。(%1)").arg(text), source);
    return AppError(DbError::Generic, QStringLiteral("データベースエラー: %1").arg(text), source);
}

QString dateTimeText(const QDateTime& dt) { return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QString irregularSideFile(const QString& path)
{
    for (const char* suffix : kSideFileSuffixes) {
        const QFileInfo side(path + QLatin1String(suffix));
        if (RegularFile::status(side.filePath()) == RegularFile::Fault::NotRegular)
            return QStringLiteral("横にある '%1' が通常のファイルではないため読み込めません"
                                  "（フォルダー、装置、名前付きパイプは読み込みません）。")
                .arg(side.fileName());
        // The engine opens no side file through a symbolic link (it fails as
        // though the file could not be opened), even one to a regular file.
        if (side.isSymLink())
            return QStringLiteral("横にある '%1' がシンボリックリンクのため、データベースの書き込み途中の記録として"
                                  "使えません（リンクを取り除いて下さい）。")
                .arg(side.fileName());
    }
    return {};
}

} // namespace Sql
