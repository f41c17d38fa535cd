// The handle of a database: its file found, held against the other program and
// opened, one connection shared by the handles of one file, and closed with the
// last of them.
#include "DatabaseLayer.h"

#include "DatabaseCheck.h"
#include "FileErrors.h"
#include "KanaOrder.h"
#include "OpenHandles.h"
#include "ProgramFolder.h"
#include "RegularFile.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDriver>
#include <map>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace DbLayer;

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
int lockFault = 0;
int lockInterruptions = 0;

AppError fileInUse(const QString& path)
{
    return AppError(DbError::FileInUse,
                    QStringLiteral("'%1' を使用できません。ファイルは既に使用中です。").arg(path), kSource);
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

namespace Sql {

sqlite3* handleOf(Db& db)
{
    if (sqlite3* h = engineOf(DbAccess::connection(db).driver()))
        return h;
    throw AppError(DbError::Generic, QStringLiteral("データベースエラー: 接続が開かれていません。(%1)").arg(db.path()),
                   kSource);
}

} // namespace Sql
