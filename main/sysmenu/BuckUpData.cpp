#include "BuckUpData.h"

#include "BackupFiles.h"
#include "BackupSteps.h"
#include "Database.h"
#include "EngineProgress.h"
#include "FileErrors.h"
#include "Schema.h"
#include "WholeFile.h"
#include "WorkProgress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <functional>
#include <optional>
#include <sqlite3.h>

#include <cerrno>
#include <sys/stat.h>

using BackupFiles::TempFile;

namespace {

const QString kStem = QStringLiteral("KRNMERBK");

// The columns of a table as the database has them; NoSuchTable when it is missing.
QStringList columnsOf(Db& db, const QString& table)
{
    Query q(db, QStringLiteral("SELECT name FROM pragma_table_info(:t) ORDER BY cid"));
    q.bind(QStringLiteral(":t"), table).exec();
    QStringList names;
    while (q.next())
        names << q.text(QStringLiteral("name"));
    if (names.isEmpty())
        throw AppError(DbError::NoSuchTable,
                       QStringLiteral("入力テーブルまたはクエリ '%1' が見つかりません。").arg(table));
    return names;
}

// The backup `file` (its temporary name) cannot be written: its folder is named, in
// words, with the disk's reason (errno).
AppError backupFolderFailure(const QString& file, int error)
{
    return AppError(BackupFiles::CannotWrite, QStringLiteral("フォルダ '%1' にバックアップを書き込めません。%2")
                                                  .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath()),
                                                       FileErrors::reason(error)));
}

bool refusedLock(int engineCode) { return (engineCode & 0xFF) == SQLITE_BUSY || (engineCode & 0xFF) == SQLITE_LOCKED; }

// Runs `step`, which writes the backup's file `to`: a failure of the disk or of a
// lock there is the backup folder's (the file is this run's alone), never the main
// database's that the rows are read from.
template <class Step>
void writingTo(Db& to, Step step)
{
    try {
        step();
    } catch (const Sql::Failure& f) {
        const int error = f.fileSystemError();
        if (error == 0 && !refusedLock(f.engineCode()))
            throw;
        throw backupFolderFailure(to.path(), error != 0 ? error : EIO);
    }
}

// Copies the rows of `table` that `condition` selects in `from` into the same table
// of `to`, field by field by name (the fields of the backup's table), with bound
// values; `adjust` may change a row's values before they are written, `copied` is
// told after each row. Returns the number of rows copied.
int copyRows(Db& from, Db& to, const QString& table, const QString& condition = {},
             const QVariantMap& values = {}, const std::function<void(const QStringList&, QVariantList&)>& adjust = {},
             const std::function<void()>& copied = {})
{
    const QStringList cols = columnsOf(to, table);
    QStringList names, holders;
    for (int i = 0; i < cols.size(); ++i) {
        names << Sql::quotedName(cols[i]);
        holders << QStringLiteral(":c%1").arg(i);
    }
    Query read(from, QStringLiteral("SELECT %1 FROM %2 %3").arg(names.join(QLatin1Char(',')), Sql::quotedName(table), condition));
    for (auto it = values.begin(); it != values.end(); ++it)
        read.bind(it.key(), it.value());
    read.exec();
    Query write(to, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(Sql::quotedName(table), names.join(QLatin1Char(',')), holders.join(QLatin1Char(','))));
    int n = 0;
    while (read.next()) {
        QVariantList row;
        for (int i = 0; i < cols.size(); ++i)
            row << read.value(i);
        if (adjust)
            adjust(cols, row);
        for (int i = 0; i < cols.size(); ++i)
            write.bind(holders[i], row[i]);
        writingTo(to, [&] { write.exec(); });
        ++n;
        if (copied)
            copied();
    }
    return n;
}

// The version field of the organisation record: a Null or empty value is written
// as one half-width blank.
void fillVersion(const QStringList& cols, QVariantList& row)
{
    const qsizetype i = cols.indexOf(QStringLiteral("KAIRONバージョン"));
    if (i >= 0 && row[i].toString().isEmpty())
        row[i] = QStringLiteral(" ");
}

// The rows of `table` that `condition` selects.
qint64 countRows(Db& db, const QString& table, const QString& condition = {}, const QVariantMap& values = {})
{
    Query q(db, QStringLiteral("SELECT COUNT(*) AS n FROM %1 %2").arg(Sql::quotedName(table), condition));
    for (auto it = values.begin(); it != values.end(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    return q.next() ? q.value(QStringLiteral("n")).toLongLong() : 0;
}

// The engine's lock on the main database refused (another program writes it): told
// in words naming the file, never with the engine's own text.
AppError mainInUse()
{
    return AppError(DbError::FileInUse, QStringLiteral("'%1' を使用できません。ファイルは既に使用中です。")
                                            .arg(QDir::toNativeSeparators(databasePath(DbFile::Main))));
}

// Runs `work`, which writes the backup `file`: a failure of the disk there (a full
// folder...) names the backup's folder, not the main database the work reads. A
// commit of the backup's file whose folder flush failed leaves the backup unsaved
// as well: its temporary file goes, the backup before stays. A lock refused is the
// main database's (the backup's own writes are told by writingTo).
template <class Work>
void writingBackup(const QString& file, Work work)
{
    try {
        work();
    } catch (const Sql::Failure& f) {
        if (refusedLock(f.engineCode()))
            throw mainInUse();
        if (f.diskError() == 0)
            throw;
        throw backupFolderFailure(file, f.diskError());
    } catch (const AppError& e) {
        // The backup's file, made a moment ago in a folder found writable, that
        // cannot be opened or written now: the disk failed there.
        const bool backupRefused = e.number() == DbError::ReadOnly && e.description().contains(QDir::toNativeSeparators(file));
        if (e.number() != DbError::Unconfirmed && !backupRefused)
            throw;
        throw backupFolderFailure(file, EIO);
    }
}

// The engine's consistent copy of the whole main database into the empty file
// `target` (VACUUM INTO), on the main database's connection. The copy reads the
// main database and writes only `target`: a read that fails is the main
// database's, any other failure of the disk or the file system (the file that
// cannot be opened, written or flushed, its folder's flush) the backup folder's,
// never told as a change of the main database.
void copyInto(Db& db, const QString& target, bool again = true)
{
    sqlite3* h = Sql::handleOf(db);
    // The engine flushes the copy as it flushes the database it copies: here not at
    // all, for the copy is flushed whole before it takes the backup's name
    // (TempFile::putInPlace), apart from the screen's thread. The main database's
    // own setting is put back at once (the copy changes nothing of it).
    int synchronous = -1;
    {
        sqlite3_stmt* read = nullptr;
        if (sqlite3_prepare_v2(h, "PRAGMA main.synchronous", -1, &read, nullptr) == SQLITE_OK && sqlite3_step(read) == SQLITE_ROW)
            synchronous = sqlite3_column_int(read, 0);
        sqlite3_finalize(read);
    }
    if (synchronous > 0)
        sqlite3_exec(h, "PRAGMA main.synchronous = OFF", nullptr, nullptr, nullptr);
    const auto putBack = qScopeGuard([h, synchronous] {
        if (synchronous > 0)
            sqlite3_exec(h, QByteArray("PRAGMA main.synchronous = " + QByteArray::number(synchronous)).constData(), nullptr,
                         nullptr, nullptr);
    });
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(h, "VACUUM INTO ?1", -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray name = target.toUtf8();
        sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(statement);
    }
    const int code = sqlite3_extended_errcode(h);
    const int diskError = (code & 0xFF) == SQLITE_FULL ? ENOSPC : (code & 0xFF) == SQLITE_READONLY ? EACCES : 0;
    const Sql::Failure failed(AppError(DbError::Generic, QString()), QString::fromUtf8(sqlite3_errmsg(h)), diskError,
                              code, sqlite3_system_errno(h));
    sqlite3_finalize(statement);
    if (rc == SQLITE_DONE)
        return;
    const bool read = code == SQLITE_IOERR_READ || code == SQLITE_IOERR_SHORT_READ;
    // Which file a failure other than a write was on (the main database the copy
    // reads whole, or the backup's own) the engine does not say: a failure that
    // passes is told by a second copy into the file emptied again (done when it
    // passes); one that comes again is said of the main database for a read or a
    // lock, of the backup's folder otherwise. A write is the backup's.
    const bool writing = code == SQLITE_FULL || (code & 0xFF) == SQLITE_READONLY || code == SQLITE_IOERR_WRITE ||
                         code == SQLITE_IOERR_FSYNC || code == SQLITE_IOERR_DIR_FSYNC || code == SQLITE_IOERR_TRUNCATE ||
                         code == SQLITE_IOERR_DELETE;
    if (again && !writing) {
        if (!QFile::resize(target, 0))
            throw backupFolderFailure(target, EIO);
        copyInto(db, target, false);
        return;
    }
    if (const int error = failed.fileSystemError(); error != 0 && !read)
        throw backupFolderFailure(target, error);
    if (refusedLock(code))
        throw mainInUse();
    throw Sql::fromSqlite(code, failed.engineText(), {}, db.path());
}

// Removes what lies beside the backup's name under the engine's names (a journal,
// log or shared memory left by a program that opened an earlier backup there):
// they belong to the file the backup replaces, and an engine that opened the new
// file would take a stale log or journal for part of it. Only regular files are
// there by now (requireRestorable refused the rest before any work); one that
// cannot be removed refuses the backup, naming it, before the backup there is
// replaced.
void removeStaleSideFiles(const QString& target)
{
    for (const char* suffix : Sql::kSideFileSuffixes) {
        const QString side = target + QLatin1String(suffix);
        struct stat st {};
        if (::lstat(QFile::encodeName(side).constData(), &st) != 0)
            continue;
        if (!WholeFile::remove(side))
            throw AppError(BackupFiles::PathFileAccess,
                           QStringLiteral("バックアップ '%1' を置けません。横にある以前の '%2' を削除できません。%3"
                                          "以前のバックアップは元のままです。")
                               .arg(QDir::toNativeSeparators(target), QFileInfo(side).fileName(), FileErrors::reason(errno)));
    }
}

// A backup only when it can be restored: a file beside it under the engine's names
// that is no regular file (a named pipe, a socket, a folder named
// KRNMERBK.mdb-journal) would make the restore refuse it, so the backup is refused
// first, before anything is written.
void requireRestorable(const QString& folder)
{
    const QString target = QDir(folder).absoluteFilePath(BuckUpData::backupFileName());
    if (const QString why = Sql::irregularSideFile(target); !why.isEmpty())
        throw AppError(BackupFiles::PathFileAccess,
                       QStringLiteral("バックアップ '%1' を作れません。%2 このままではバックアップから復元できないため、"
                                      "取り除いてから、もう一度保存して下さい。")
                           .arg(QDir::toNativeSeparators(target), why));
}

// Puts the backup's file in place. Its flush and its folder's take a while on a
// slow medium: they run apart while the panel is told the last percentage again,
// so that the windows stay painted.
void placeWhileShown(TempFile& tmp, const QString& target, const BuckUpData::BackupProgress& progress)
{
    WorkProgress::runApart([&] { tmp.putInPlace(target); },
                    progress ? std::function<void()>([&] { progress(95); }) : std::function<void()>());
}

} // namespace

namespace BuckUpData {

QString backupFileName() { return QStringLiteral("KRNMERBK.mdb"); }

void Krn_BuckUp(const QString& folder, const BackupProgress& progress)
{
    try {
        BackupFiles::requireFolder(folder);
        requireRestorable(folder);
        BackupFiles::removeLeftovers(folder, kStem);
        BackupFiles::requireWritableFolder(folder, kStem);
        TempFile tmp(folder, kStem);
        // The engine writes a consistent copy of the whole database into an empty file.
        tmp.create();
        writingBackup(tmp.path(), [&] {
            Db db(DbFile::Main);
            EngineProgress meter(db, progress);
            // The file put in place (flushed, renamed) takes the last few percent.
            meter.stage(BackupSteps::vacuum(databasePath(DbFile::Main), 95));
            copyInto(db, tmp.path());
            meter.tell(95);
        });
        const QString target = QDir(folder).absoluteFilePath(backupFileName());
        removeStaleSideFiles(target);
        placeWhileShown(tmp, target, progress);
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("BuckUpData::Krn_BuckUp"));
    }
}

bool Prf_BuckUp(const QString& folder, const QString& teamNo, const BackupProgress& progress)
{
    try {
        BackupFiles::requireFolder(folder);
        requireRestorable(folder);
        BackupFiles::removeLeftovers(folder, kStem);
        BackupFiles::requireWritableFolder(folder, kStem);
        TempFile tmp(folder, kStem);
        writingBackup(tmp.path(), [&] {
            // The backup's own file made and opened in the backup's folder: any
            // failure there is that folder's (the engine's text never shown).
            const auto inBackupFolder = [&tmp](const auto& step) {
                try {
                    step();
                } catch (const Sql::Failure& f) {
                    throw backupFolderFailure(tmp.path(), f.fileSystemError() != 0 ? f.fileSystemError() : EIO);
                } catch (const AppError&) {
                    throw backupFolderFailure(tmp.path(), EIO);
                }
            };
            // Made and flushed apart (its own connection, opened and closed on that
            // thread) while the panel is told again.
            inBackupFolder([&] {
                WorkProgress::runApart([&] { Schema::createIfAbsent(tmp.path(), Schema::mainSql()); },
                                progress ? std::function<void()>([&] { progress(0); }) : std::function<void()>());
            });
            Db main(DbFile::Main);
            std::optional<Db> opened;
            inBackupFolder([&] {
                opened.emplace(tmp.path());
                // The engine does not flush the file at the commit: it is flushed
                // whole before it takes the backup's name (TempFile::putInPlace),
                // apart from the screen's thread.
                opened->execute(QStringLiteral("PRAGMA synchronous = OFF"));
            });
            Db& backup = *opened;
            std::optional<Transaction> tx;
            writingTo(backup, [&] { tx.emplace(backup); });
            const QString ofTeam = QStringLiteral("WHERE 団体番号 = :no");
            // An empty number selects the rows whose number is empty (never Null).
            const QString no = teamNo.isNull() ? QString(QLatin1String("")) : teamNo;
            const QVariantMap team{{QStringLiteral(":no"), no}};
            const char* const whole[] = {"ユーザ管理", "クラス設定", "CONTEST", "TIMEMST0", "TIMEMST1", "TIMEMST2", "TIMEMST3"};
            // The progress counts the rows copied of the athletes and the whole tables.
            qint64 rows = countRows(main, QStringLiteral("競技者情報"), ofTeam, team);
            for (const char* table : whole)
                rows += countRows(main, QString::fromUtf8(table));
            const std::function<void()> copied = [&, done = qint64(0), told = QElapsedTimer()]() mutable {
                ++done;
                if (progress && (!told.isValid() || told.elapsed() >= 50)) {
                    told.start();
                    progress(int(double(done) / double(rows) * 95.0));
                }
            };
            copyRows(main, backup, QStringLiteral("登録団体情報"), ofTeam, team, fillVersion);
            copyRows(main, backup, QStringLiteral("競技者情報"), ofTeam, team, {}, copied);
            copyRows(main, backup, QStringLiteral("リレーエントリー"), ofTeam, team);
            for (const char* table : whole)
                copyRows(main, backup, QString::fromUtf8(table), {}, {}, {}, copied);
            if (copyRows(main, backup, QStringLiteral("年度処理"), QStringLiteral("ORDER BY rowid LIMIT 1")) == 0)
                throw AppError(DbError::NoCurrentRecord, QStringLiteral("カレント レコードがありません。"));
            writingTo(backup, [&] { tx->commit(); });
        });
        if (progress)
            progress(95);
        const QString target = QDir(folder).absoluteFilePath(backupFileName());
        removeStaleSideFiles(target);
        placeWhileShown(tmp, target, progress);
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("BuckUpData::Prf_BuckUp"));
    }
    return true;
}

} // namespace BuckUpData
