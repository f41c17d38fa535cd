#include "BuckUpData.h"

#include "BackupFiles.h"
#include "BackupSteps.h"
#include "Database.h"
#include "DatabaseCheck.h"
#include "EngineProgress.h"
#include "OpenHandles.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QtEndian>

using BackupFiles::TempFile;

namespace {

QString connectionName()
{
    static int counter = 0;
    return QStringLiteral("kairon-restore-%1").arg(++counter);
}

// Runs `work` on a file through its own connection, opened with these options.
template <class F>
auto withConnection(const QString& path, const QString& options, F work)
{
    const QString name = connectionName();
    struct Remove {
        QString name;
        ~Remove() { QSqlDatabase::removeDatabase(name); }
    } remove{name};
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    db.setConnectOptions(options);
    struct Close {
        QSqlDatabase& db;
        ~Close() { db.close(); }
    } close{db};
    if (!db.open())
        throw Sql::toAppError(db.lastError());
    return work(db);
}

QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// Where a restore's progress stands once the file is checked, its rows copied and
// committed; putting the file in place takes the rest.
constexpr int kChecked = 45;
constexpr int kCopied = 92;
constexpr int kCommitted = 95;

QString errorText(const QSqlQuery& q)
{
    return q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText();
}

// Fills `target`, an empty database made from the schema, with the rows of the
// backup `source`: the backup is attached read-only, checked (DatabaseCheck) and
// copied table by table, each row keeping its number, in one transaction that
// also holds the backup's reading still. Why it cannot be done; std::nullopt once
// the copy is committed.
std::optional<QString> rebuild(const QString& source, const QString& target, const BuckUpData::BackupProgress& progress)
{
    return withConnection(target, QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=0"),
                          [&source, &progress](QSqlDatabase& db) -> std::optional<QString> {
        EngineProgress meter(db, progress);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("ATTACH DATABASE ? AS src"));
        q.addBindValue(QStringLiteral("%1?mode=ro").arg(QUrl::fromLocalFile(QFileInfo(source).absoluteFilePath())
                                                            .toString(QUrl::FullyEncoded)));
        if (!q.exec())
            return QStringLiteral("データベースファイルを開けません。(%1)").arg(errorText(q));
        struct Detach {
            QSqlDatabase& db;
            ~Detach() { QSqlQuery(db).exec(QStringLiteral("DETACH DATABASE src")); }
        } detach{db};
        if (!q.exec(QStringLiteral("BEGIN")))
            return errorText(q);
        struct Rollback {
            QSqlDatabase& db;
            bool done = false;
            ~Rollback()
            {
                if (!done)
                    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            }
        } rollback{db};
        meter.stage(BackupSteps::check(source, 0, kChecked));
        if (auto why = DatabaseCheck::problem(db, QStringLiteral("src")))
            return why;
        meter.stage(BackupSteps::copy(source, kCopied));
        for (const DatabaseCheck::SchemaTable& t : DatabaseCheck::schemaTables()) {
            QStringList fields;
            for (const QString& f : t.fields)
                fields << quoted(f);
            if (!t.keyIsRowid)
                fields.prepend(QStringLiteral("rowid"));
            const QString list = fields.join(QLatin1Char(','));
            if (!q.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM src.%1 ORDER BY rowid").arg(quoted(t.name), list)))
                return QStringLiteral("テーブル '%1' を復元できません。(%2)").arg(t.name, errorText(q));
        }
        // The numbers already given out are not given again.
        if (!q.exec(QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) SELECT name, 0 FROM src.sqlite_sequence "
                                   "WHERE name NOT IN (SELECT name FROM main.sqlite_sequence)")) ||
            !q.exec(QStringLiteral("UPDATE main.sqlite_sequence SET seq = max(seq, coalesce((SELECT max(s.seq) FROM "
                                   "src.sqlite_sequence AS s WHERE s.name = main.sqlite_sequence.name), 0))")))
            return errorText(q);
        if (!q.exec(QStringLiteral("COMMIT")))
            return errorText(q);
        rollback.done = true;
        meter.tell(kCommitted);
        return std::nullopt;
    });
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

std::optional<QString> checkBackupFile(const QString& path, const BackupProgress& progress)
{
    if (auto why = checkHeader(path))
        return why;
    try {
        return withConnection(path, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=0"), [&](QSqlDatabase& db) {
            EngineProgress meter(db, progress);
            meter.stage(BackupSteps::check(path, 0, 100));
            auto why = DatabaseCheck::problem(db);
            meter.tell(100);
            return why;
        });
    } catch (const AppError& e) {
        return QStringLiteral("データベースファイルを開けません。(%1)").arg(e.description());
    }
}

void Restore(const QString& folder, const BackupProgress& progress)
{
    try {
        BackupFiles::requireFolder(folder);
        const QString source = findBackupFile(folder);
        if (source.isEmpty())
            throw AppError(53, QStringLiteral("ファイルが見つかりません。: %1")
                                   .arg(QDir::toNativeSeparators(QDir(folder).absoluteFilePath(backupFileName()))));
        const auto refuse = [&source](const QString& why) {
            return AppError(DbError::Generic,
                            QStringLiteral("'%1' は復元できません。%2").arg(QDir::toNativeSeparators(source), why));
        };
        if (auto why = checkHeader(source))
            throw refuse(*why);

        const QString mainPath = databasePath(DbFile::Main);
        // The backup's rows go into a database made afresh from the schema beside the
        // main database, so that one rename puts it in place; nothing of the file
        // but its checked values is taken.
        TempFile fresh(QFileInfo(mainPath).absolutePath(), QStringLiteral("MINAMODB"));
        Schema::createIfAbsent(fresh.path(), Schema::mainSql());
        if (auto why = rebuild(source, fresh.path(), progress))
            throw refuse(*why);

        // A handle of this program on the main database would go on reading the old file.
        if (OpenHandles::current().contains(QFileInfo(mainPath).absoluteFilePath()))
            throw AppError(DbError::FileInUse, QStringLiteral("ファイルは既に使用中です。(%1)").arg(mainPath));
        if (QFileInfo::exists(mainPath)) {
            // The main database keeps its own permissions.
            BackupFiles::copyPermissions(mainPath, fresh.path());
            // Held exclusively while it is replaced: fails when another program uses it.
            // Opened as a file, not as the main database: the file being replaced is
            // not checked.
            // Once the new file has the name, the old file's log and index files
            // beside it (left by the handle on the old file) must go: the new file
            // would read them as its own.
            const auto dropOldLog = [&] {
                for (const char* suffix : {"-wal", "-shm"})
                    QFile::remove(mainPath + QLatin1String(suffix));
            };
            try {
                Db hold(mainPath);
                // The old file's log written back and emptied first: a log left
                // with commits in it would be read as the new file's own.
                hold.writeBack();
                fresh.putInPlace(mainPath);
            } catch (...) {
                if (fresh.placed())
                    dropOldLog();
                throw;
            }
            dropOldLog();
        } else {
            fresh.putInPlace(mainPath);
        }
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("BuckUpData::Restore"));
    }
}

} // namespace BuckUpData
