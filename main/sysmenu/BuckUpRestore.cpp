#include "BuckUpData.h"

#include "BackupFiles.h"
#include "Database.h"
#include "OpenHandles.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtEndian>

#include <map>

using BackupFiles::TempFile;

namespace {

using Tables = std::map<QString, QStringList>;

// The tables and their columns of an open database.
Tables tablesOf(QSqlDatabase& db)
{
    Tables t;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT m.name, p.name FROM sqlite_schema AS m, pragma_table_info(m.name) AS p "
                               "WHERE m.type = 'table' ORDER BY m.name, p.cid")))
        throw Sql::toAppError(q.lastError());
    while (q.next())
        t[q.value(0).toString()] << q.value(1).toString();
    return t;
}

QString readOnlyConnectionName()
{
    static int counter = 0;
    return QStringLiteral("kairon-readonly-%1").arg(++counter);
}

// Runs `work` on a file opened read-only through its own connection.
template <class F>
auto withReadOnly(const QString& path, F work)
{
    const QString name = readOnlyConnectionName();
    struct Remove {
        QString name;
        ~Remove() { QSqlDatabase::removeDatabase(name); }
    } remove{name};
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=0"));
    struct Close {
        QSqlDatabase& db;
        ~Close() { db.close(); }
    } close{db};
    if (!db.open())
        throw Sql::toAppError(db.lastError());
    return work(db);
}

// The tables and columns the schema gives the main database.
const Tables& schemaTables()
{
    static const Tables tables = [] {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("schema.db"));
        Schema::createIfAbsent(path, Schema::mainSql());
        return withReadOnly(path, [](QSqlDatabase& db) { return tablesOf(db); });
    }();
    return tables;
}

// The header's own account of the file: an SQLite file whose length holds the
// pages the header counts.
std::optional<QString> checkHeader(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("ファイルを読み込めません。(%1)").arg(f.errorString());
    const QByteArray h = f.read(100);
    if (h.size() < 100 || !h.startsWith(QByteArray("SQLite format 3\0", 16)))
        return QStringLiteral("このシステムのデータベースファイルではありません。");
    qint64 pageSize = qFromBigEndian<quint16>(h.constData() + 16);
    if (pageSize == 1)
        pageSize = 65536;
    const qint64 pages = qFromBigEndian<quint32>(h.constData() + 28);
    const bool pagesValid = pages > 0 && qFromBigEndian<quint32>(h.constData() + 24) ==
                                             qFromBigEndian<quint32>(h.constData() + 92);
    if (pageSize < 512 || f.size() % pageSize != 0 || (pagesValid && f.size() < pages * pageSize))
        return QStringLiteral("データベースファイルが途中で切れています。");
    return std::nullopt;
}

} // namespace

namespace BuckUpData {

QString findBackupFile(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    QString found;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (name == backupFileName())
            return dir.absoluteFilePath(name);
        if (found.isEmpty() && name.compare(backupFileName(), Qt::CaseInsensitive) == 0)
            found = dir.absoluteFilePath(name);
    }
    return found;
}

std::optional<QString> checkBackupFile(const QString& path)
{
    if (auto why = checkHeader(path))
        return why;
    const Tables& expected = schemaTables();
    try {
        return withReadOnly(path, [&expected](QSqlDatabase& db) -> std::optional<QString> {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA quick_check")))
                return QStringLiteral("データベースファイルが壊れています。(%1)").arg(q.lastError().text());
            QStringList problems;
            while (q.next())
                problems << q.value(0).toString();
            if (problems != QStringList{QStringLiteral("ok")})
                return QStringLiteral("データベースファイルが壊れています。(%1)").arg(problems.join(QLatin1String("; ")));
            const Tables have = tablesOf(db);
            for (const auto& [table, columns] : expected) {
                const auto it = have.find(table);
                if (it == have.end())
                    return QStringLiteral("テーブル '%1' がありません。").arg(table);
                for (const QString& c : columns)
                    if (!it->second.contains(c, Qt::CaseInsensitive))
                        return QStringLiteral("テーブル '%1' にフィールド '%2' がありません。").arg(table, c);
            }
            return std::nullopt;
        });
    } catch (const AppError& e) {
        return QStringLiteral("データベースファイルを開けません。(%1)").arg(e.description());
    }
}

void Restore(const QString& folder)
{
    try {
        BackupFiles::requireFolder(folder);
        const QString source = findBackupFile(folder);
        if (source.isEmpty())
            throw AppError(53, QStringLiteral("ファイルが見つかりません。: %1")
                                   .arg(QDir::toNativeSeparators(QDir(folder).absoluteFilePath(backupFileName()))));
        if (auto why = checkBackupFile(source))
            throw AppError(DbError::Generic, *why);

        const QString mainPath = databasePath(DbFile::Main);
        // The copy goes beside the main database, so that one rename puts it in place.
        TempFile copy(QFileInfo(mainPath).absolutePath(), QStringLiteral("MINAMODB"));
        if (!QFile::copy(source, copy.path()))
            throw AppError(BackupFiles::CannotWrite,
                           QStringLiteral("ファイルをコピーできません。: %1").arg(QDir::toNativeSeparators(source)));
        // What was read must be what was checked (a medium may fail while it is read).
        if (auto why = checkBackupFile(copy.path()))
            throw AppError(DbError::Generic, *why);

        // A handle of this program on the main database would go on reading the old file.
        if (OpenHandles::current().contains(QFileInfo(mainPath).absoluteFilePath()))
            throw AppError(DbError::FileInUse, QStringLiteral("ファイルは既に使用中です。(%1)").arg(mainPath));
        if (QFileInfo::exists(mainPath)) {
            // Held exclusively while it is replaced: fails when another program uses it.
            Db hold(DbFile::Main);
            copy.putInPlace(mainPath);
        } else {
            copy.putInPlace(mainPath);
        }
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("BuckUpData::Restore"));
    }
}

} // namespace BuckUpData
