#include "Database.h"

#include "OpenHandles.h"
#include "ProgramFolder.h"
#include "Settings.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <map>

namespace {

struct Shared {
    QString name;
    int handles = 0;
    int txDepth = 0;
};

std::map<QString, Shared>& connections()
{
    static std::map<QString, Shared> c;
    return c;
}

int counter = 0;

bool isLocked(const QSqlError& e)
{
    const QString native = e.nativeErrorCode();
    return native == QLatin1String("5") || native == QLatin1String("6") ||
           e.databaseText().contains(QLatin1String("locked"));
}

AppError fileInUse(const QString& path)
{
    return AppError(DbError::FileInUse,
                    QStringLiteral("'%1' を使用できません。ファイルは既に使用中です。").arg(path));
}

void exclusiveLock(QSqlDatabase& db, const QString& path)
{
    QSqlQuery q(db);
    // The lock taken by the first write is kept until the connection closes.
    if (!q.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")))
        throw Sql::toAppError(q.lastError(), {}, path);
    if (!q.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
        QSqlError e = q.lastError();
        if (isLocked(e))
            throw fileInUse(path);
        throw Sql::toAppError(e, {}, path);
    }
    if (!q.exec(QStringLiteral("COMMIT")))
        throw Sql::toAppError(q.lastError(), {}, path);
}

} // namespace

QString databasePath(DbFile f)
{
    switch (f) {
    case DbFile::Main: return ProgramFolder::file(QStringLiteral("Data/MINAMODB.mdb"));
    case DbFile::Template: return ProgramFolder::file(QStringLiteral("Data/MINAMOTEMP.mdb"));
    case DbFile::Times: return ProgramFolder::file(QStringLiteral("Data/MINAMOTIMEDB.mdb"));
    }
    return {};
}

Db::Db(DbFile f) : Db(databasePath(f), f != DbFile::Times) {}

Db::Db(const QString& path, bool exclusive) : path_(QFileInfo(path).absoluteFilePath())
{
    auto& conns = connections();
    auto it = conns.find(path_);
    if (it != conns.end()) {
        ++it->second.handles;
        name_ = it->second.name;
        return;
    }
    if (!QFileInfo(path_).isFile())
        throw AppError(DbError::FileNotFound, QStringLiteral("ファイル '%1' が見つかりません。").arg(path_));
    const QString name = QStringLiteral("kairon-db-%1").arg(++counter);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path_);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(exclusive ? 0 : 2000));
        try {
            if (!db.open())
                throw Sql::toAppError(db.lastError(), {}, path_);
            if (exclusive)
                exclusiveLock(db, path_);
        } catch (...) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw;
        }
    }
    conns[path_] = Shared{name, 1, 0};
    name_ = name;
    // Only a file held exclusively locks the other program out while a box waits.
    if (exclusive)
        OpenHandles::opened(path_);
}

Db::~Db()
{
    auto& conns = connections();
    auto it = conns.find(path_);
    if (it == conns.end())
        return;
    if (--it->second.handles > 0)
        return;
    const QString name = it->second.name;
    conns.erase(it);
    OpenHandles::closed(path_);
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QSqlDatabase Db::connection() const { return QSqlDatabase::database(name_, false); }

int Db::execute(const QString& sql, const QVariantMap& values)
{
    Query q(*this, sql);
    for (auto it = values.begin(); it != values.end(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    return q.rowsAffected();
}

Query::Query(Db& db, const QString& sql) : q_(db.connection()), sql_(Sql::canonical(sql)), path_(db.path())
{
    q_.setForwardOnly(false);
    if (!q_.prepare(sql_))
        throw Sql::toAppError(q_.lastError(), {}, path_);
}

Query& Query::bind(const QString& placeholder, const QVariant& value)
{
    q_.bindValue(placeholder, value);
    return *this;
}

Query& Query::exec()
{
    if (!q_.exec())
        throw Sql::toAppError(q_.lastError(), {}, path_);
    return *this;
}

bool Query::next() { return q_.next(); }
bool Query::first() { return q_.first(); }

int Query::indexOf(const QString& field) const
{
    int i = q_.record().indexOf(Sql::canonical(field));
    if (i < 0)
        throw AppError(DbError::NoSuchField,
                       QStringLiteral("このコレクションにアイテムが見つかりません。(%1)").arg(field));
    return i;
}

QString Query::text(const QString& field) const
{
    QVariant v = q_.value(indexOf(field));
    return v.isNull() ? QString() : v.toString();
}

QVariant Query::value(const QString& field) const { return q_.value(indexOf(field)); }
bool Query::isNull(const QString& field) const { return q_.value(indexOf(field)).isNull(); }
int Query::integer(const QString& field) const { return q_.value(indexOf(field)).toInt(); }
int Query::rowsAffected() const { return q_.numRowsAffected(); }
QVariant Query::lastInsertId() const { return q_.lastInsertId(); }

QVariant insertRow(Db& db, const QString& table, const FieldValues& fields)
{
    QStringList names, holders;
    for (size_t i = 0; i < fields.size(); ++i) {
        names << QLatin1Char('"') + fields[i].first + QLatin1Char('"');
        holders << QStringLiteral(":f%1").arg(i);
    }
    Query q(db, QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                    .arg(table, names.join(QLatin1Char(',')), holders.join(QLatin1Char(','))));
    for (size_t i = 0; i < fields.size(); ++i)
        q.bind(holders[static_cast<qsizetype>(i)], fields[i].second);
    q.exec();
    return q.lastInsertId();
}

int updateRows(Db& db, const QString& table, const FieldValues& fields, const QString& where,
               const QVariantMap& whereValues)
{
    QStringList sets;
    for (size_t i = 0; i < fields.size(); ++i)
        sets << QStringLiteral("\"%1\" = :f%2").arg(fields[i].first).arg(i);
    Query q(db, QStringLiteral("UPDATE \"%1\" SET %2 WHERE %3").arg(table, sets.join(QLatin1Char(',')), where));
    for (size_t i = 0; i < fields.size(); ++i)
        q.bind(QStringLiteral(":f%1").arg(i), fields[i].second);
    for (auto it = whereValues.begin(); it != whereValues.end(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    return q.rowsAffected();
}

Transaction::Transaction(Db& db) : db_(db)
{
    auto& s = connections()[db.path()];
    if (s.txDepth++ == 0) {
        outer_ = true;
        QSqlQuery q(db.connection());
        if (!q.exec(QStringLiteral("BEGIN"))) {
            --s.txDepth;
            throw Sql::toAppError(q.lastError(), {}, db.path());
        }
    }
}

void Transaction::commit()
{
    if (done_)
        return;
    done_ = true;
    auto& s = connections()[db_.path()];
    --s.txDepth;
    if (outer_) {
        QSqlQuery q(db_.connection());
        if (!q.exec(QStringLiteral("COMMIT"))) {
            // A refused COMMIT can leave the transaction open on the shared
            // connection: undo it, so nothing that follows lands in it unseen.
            const AppError e = Sql::toAppError(q.lastError(), {}, db_.path());
            q.exec(QStringLiteral("ROLLBACK"));
            throw e;
        }
    }
}

Transaction::~Transaction()
{
    if (done_)
        return;
    auto& s = connections()[db_.path()];
    --s.txDepth;
    if (outer_) {
        QSqlQuery q(db_.connection());
        q.exec(QStringLiteral("ROLLBACK"));
    }
}

namespace Sql {

QString canonical(const QString& s)
{
    QString out = s;
    out.replace(QStringLiteral("予備20"), QStringLiteral("予備２０"));
    out.replace(QStringLiteral("状管理W"), QStringLiteral("状管理Ｗ"));
    return out;
}

AppError toAppError(const QSqlError& e, const QString& source, const QString& file)
{
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    const QString native = e.nativeErrorCode();
    // The engine's primary result code (an extended code carries it in its low byte).
    const int primary = native.toInt() & 0xFF;
    if (native == QLatin1String("2067") || native == QLatin1String("1555") ||
        text.contains(QLatin1String("UNIQUE constraint failed")))
        return AppError(DbError::DuplicateKey,
                        QStringLiteral("インデックス、主キー、またはリレーションシップで値が重複しているため、"
                                       "テーブルを変更できませんでした。"),
                        source);
    if (isLocked(e))
        return AppError(DbError::FileInUse, QStringLiteral("ファイルは既に使用中です。(%1)").arg(text), source);
    if (!file.isEmpty()) {
        const QString shown = QDir::toNativeSeparators(file);
        // A read-only file, or a read-only folder where the engine cannot keep its
        // journal beside the file.
        if (primary == 8 || primary == 14)
            return AppError(DbError::ReadOnly,
                            QStringLiteral("'%1' に書き込めません。データベースのファイルか、そのフォルダ '%2' が"
                                           "読み取り専用になっています。")
                                .arg(shown, QDir::toNativeSeparators(QFileInfo(file).absolutePath())),
                            source);
        if (primary == 11 || primary == 26)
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

} // namespace Sql
