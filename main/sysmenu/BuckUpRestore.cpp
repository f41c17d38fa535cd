#include "BuckUpData.h"

#include "AnyCaseName.h"
#include "BackupFiles.h"
#include "BackupSteps.h"
#include "Database.h"
#include "DatabaseCheck.h"
#include "EngineProgress.h"
#include "FileErrors.h"
#include "OpenHandles.h"
#include "RegularFile.h"
#include "Schema.h"
#include "WholeFile.h"
#include "WorkProgress.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QUrl>
#include <QtEndian>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <zlib.h>

using BackupFiles::TempFile;

namespace {

// The bytes of a file as read, to tell afterwards whether a copy still holds
// them: their count and their CRC-32. It looks for a disk's damage, not for
// anyone's tampering, and costs a fraction of a cryptographic digest.
struct BytesRead {
    quint64 count = 0;
    uLong crc = crc32(0L, Z_NULL, 0);

    void add(const QByteArray& block)
    {
        count += quint64(block.size());
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(block.constData()), size_t(block.size()));
    }
    bool operator==(const BytesRead&) const = default;
};

// The name of the database made afresh beside the main database.
const QString kRestoreStem = QStringLiteral("MINAMODB");

// The options of the connections of a restore and a backup check.
const QString kOptions = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=0");

// Runs a statement; why it failed (the engine's text), or std::nullopt.
std::optional<QString> attempt(Db& db, const QString& sql, const QVariantMap& values = {})
{
    try {
        db.execute(sql, values);
        return std::nullopt;
    } catch (const Sql::Failure& f) {
        return f.engineText();
    }
}

// Runs a statement that fills the database made beside the main database; whether
// the backup's rows refused it (`why` said of them). A failure of the disk there is
// raised as it is: the data folder's, not the backup's (withCheckedBackup).
std::optional<QString> fill(Db& db, const QString& sql, const QString& why)
{
    try {
        db.execute(sql);
        return std::nullopt;
    } catch (const Sql::Failure& f) {
        if (f.fileSystemError() != 0)
            throw;
        return why;
    }
}

// What the backup's content is told as when the engine cannot read it as a database.
const QString kDamaged = QStringLiteral("データベースとして読めません。ファイルが壊れています。");

// Why a file could not be read, in the program's words: the read of `error`.
QString readFailure(int error)
{
    RegularFile::Contents c;
    c.fault = RegularFile::Fault::Unreadable;
    c.error = error;
    return RegularFile::refused(c, {}, {}, 0).text;
}

// What every failure of the restore but one says at its end: nothing was changed
// (the one failure after the rename, the disk not confirming it, says otherwise).
const QString kAsBefore = QStringLiteral("データベースは元のままです。");

QString nativePath(const QString& path) { return QDir::toNativeSeparators(path); }
// A file's name alone, for a message that names its folder in full.
QString nameOf(const QString& path) { return QFileInfo(path).fileName(); }

// A file of the restore's own in the data folder (the backup's bytes read there, the
// database made afresh) cannot be written (a full disk...).
AppError dataFolderFailure(const QString& file, int error)
{
    return AppError(BackupFiles::CannotWrite,
                    QStringLiteral("復元のためのファイル '%1' をデータフォルダー '%2' に書き込めません。%3")
                            .arg(nameOf(file), nativePath(QFileInfo(file).absolutePath()), FileErrors::reason(error)) +
                        kAsBefore);
}

// The restore's own files in the data folder (`files`: the backup's bytes read there,
// the database made afresh) cannot be read back: the data folder's disk, not the backup.
AppError dataFolderReadFailure(const QStringList& files, int error)
{
    QStringList named;
    for (const QString& f : files)
        named << QStringLiteral("'%1'").arg(nameOf(f));
    return AppError(BackupFiles::PathFileAccess,
                    QStringLiteral("復元のためにデータフォルダー '%1' に置いたファイル %2 を読めません。%3バックアップの"
                                   "せいではありません。")
                            .arg(nativePath(QFileInfo(files.value(0)).absolutePath()), named.join(QStringLiteral("、")),
                                 FileErrors::reason(error)) +
                        kAsBefore);
}

// A failure of the engine on the main database `path` while the restore reads or
// holds it: told in words naming the file, never with the engine's own text.
AppError mainDatabaseFault(const Sql::Failure& f, const QString& path)
{
    const int primary = f.engineCode() & 0xFF;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return AppError(DbError::FileInUse,
                        QStringLiteral("'%1' を使用できません。ファイルは既に使用中です。").arg(nativePath(path)) + kAsBefore);
    if (const int error = f.fileSystemError())
        return AppError(BackupFiles::PathFileAccess, QStringLiteral("データフォルダー '%1' のデータベース '%2' を読めません。%3")
                                                             .arg(nativePath(QFileInfo(path).absolutePath()), nameOf(path),
                                                                  FileErrors::reason(error)) +
                                                         kAsBefore);
    if (!f.engineText().isEmpty() && f.description().contains(f.engineText()))
        return AppError(f.number(), QStringLiteral("データベース '%1' を読めません。").arg(nativePath(path)) + kAsBefore);
    return f;
}

// Runs `work`, which reads or holds the main database `path`: a failure of the
// engine there is told by mainDatabaseFault.
template <class Work>
void onMainDatabase(const QString& path, Work work)
{
    try {
        work();
    } catch (const Sql::Failure& f) {
        throw mainDatabaseFault(f, path);
    }
}

// The failure as the restore tells it: every one but the rename's unconfirmed flush
// says that the database is as it was.
AppError toldAsBefore(const AppError& e)
{
    if (e.number() == DbError::Unconfirmed || e.description().endsWith(kAsBefore))
        return e;
    const QString end = e.description().endsWith(QStringLiteral("。")) ? QString() : QStringLiteral("\n");
    return AppError(e.number(), e.description() + end + kAsBefore, e.source());
}

// Where a restore's progress stands once the backup is read into the data folder,
// the file checked, its rows copied and committed; putting the file in place takes
// the rest.
constexpr int kRead = 5;
constexpr int kChecked = 45;
constexpr int kCopied = 92;
constexpr int kCommitted = 95;

// What a failure of the disk under the engine (its errno; `writing`: a write, not a
// read or an open) means for the work: the restore raises it as the data folder's
// (everything the engine opens lies there).
using DiskFault = std::function<std::optional<QString>(int error, bool writing)>;

// Attaches the backup `source` read-only to the connection as "src", holds its
// reading still in a transaction and checks it (DatabaseCheck); then, when it
// passes, runs `work` (which returns why it failed, or std::nullopt) and commits.
// The backup check and the restore both come this way, so that they give the same
// answer for every file. The file is attached as immutable: the engine reads the
// file alone and never looks beside it for a journal, log or shared memory of its
// name (a stale log or journal left there by another program would otherwise be
// taken for part of the file, or played back into it), so what is checked and
// restored is the file's bytes as the backup wrote them. The check's progress goes
// to `meter` from `from` to `checkedAt` percent. Why the backup cannot be taken;
// std::nullopt once done.
template <class Work>
std::optional<QString> withCheckedBackup(Db& db, const QString& source, EngineProgress& meter, int from, int checkedAt,
                                         const DiskFault& diskFault, Work work)
{
    const QString uri = QStringLiteral("%1?mode=ro&immutable=1")
                            .arg(QUrl::fromLocalFile(QFileInfo(source).absoluteFilePath()).toString(QUrl::FullyEncoded));
    try {
        db.execute(QStringLiteral("ATTACH DATABASE :file AS src"), {{QStringLiteral(":file"), uri}});
    } catch (const Sql::Failure& f) {
        if (const int error = f.fileSystemError())
            return diskFault(error, false);
        return kDamaged;
    }
    struct Detach {
        Db& db;
        ~Detach() { attempt(db, QStringLiteral("DETACH DATABASE src")); }
    } detach{db};
    try {
        Transaction tx(db);
        meter.stage(BackupSteps::check(source, from, checkedAt));
        if (auto why = DatabaseCheck::problem(db, QStringLiteral("src")))
            return why;
        meter.tell(checkedAt);
        if (auto why = work())
            return why;
        tx.commit();
    } catch (const Sql::Failure& f) {
        if (const int error = f.fileSystemError())
            return diskFault(error, f.diskError() != 0);
        return kDamaged;
    } catch (const AppError& e) {
        // The commit made, the disk not confirming the data folder's flush.
        if (e.number() == DbError::Unconfirmed)
            return diskFault(EIO, true);
        throw;
    }
    return std::nullopt;
}

// Reads the backup `source` into `copy`, a file of this run's own beside the main
// database, told to `progress` up to kRead percent. The engine then reads only
// that file: the backup's medium is read once, by the program, so that a failure
// of it is told as the backup's and every failure after it as the data folder's.
// Throws `refuse(why)` when the backup cannot be read, dataFolderFailure when the
// copy cannot be written. Returns what was read (sameAsRead).
template <class Refuse>
BytesRead readBackup(const QString& source, const QString& copy, const BuckUpData::BackupProgress& progress, Refuse refuse)
{
    BytesRead digest;
    RegularFile::Stream in(source);
    if (in.opened().fault != RegularFile::Fault::None)
        throw refuse(RegularFile::refused(in.opened(), {}, {}, 0).text);
    const RegularFile::Opened out = RegularFile::open(copy, O_WRONLY | O_CREAT | O_EXCL);
    if (out.fd < 0)
        throw dataFolderFailure(copy, out.contents.error);
    const auto closing = qScopeGuard([fd = out.fd] { ::close(fd); });
    QByteArray block;
    QElapsedTimer told;
    told.start();
    if (progress)
        progress(0);
    const double size = std::max<double>(1, double(in.size()));
    for (;;) {
        block.clear();
        if (!in.readMore(block, qint64(1) << 20))
            throw refuse(readFailure(in.error()));
        if (block.isEmpty())
            break;
        digest.add(block);
        if (!RegularFile::writeAll(out.fd, block))
            throw dataFolderFailure(copy, errno);
        if (progress && told.elapsed() >= 50) {
            told.start();
            progress(int(kRead * std::min(1.0, double(in.offset()) / size)));
        }
    }
    if (progress)
        progress(kRead);
    return digest;
}

// Whether the copy still holds the bytes read from the backup (their count and CRC-32): 0,
// or the errno of a read that failed (EIO when it holds other bytes). A copy that
// the data folder's disk spoiled is no fault of the backup's.
int sameAsRead(const QString& copy, const BytesRead& read)
{
    RegularFile::Stream in(copy);
    if (in.opened().fault != RegularFile::Fault::None)
        return in.opened().error != 0 ? in.opened().error : EIO;
    BytesRead digest;
    QByteArray block;
    for (;;) {
        block.clear();
        if (!in.readMore(block, qint64(1) << 20))
            return in.error() != 0 ? in.error() : EIO;
        if (block.isEmpty())
            break;
        digest.add(block);
    }
    return digest == read ? 0 : EIO;
}

// Fills `target`, an empty database made from the schema, with the rows of the
// checked backup `source`, table by table, each row keeping its number, in the
// transaction of the check. Why it cannot be done; std::nullopt once the copy is
// committed.
std::optional<QString> rebuild(const QString& source, const QString& target, const BuckUpData::BackupProgress& progress)
{
    // The file was made a moment ago in the data folder: one that cannot be
    // opened now is the disk's failure there.
    std::optional<PrivateDb> opened;
    try {
        opened.emplace(target, kOptions);
        // The engine's own temporary files (a statement's journal, a sort) stay in
        // memory: the restore touches no folder but the backup's and the data folder.
        opened->execute(QStringLiteral("PRAGMA temp_store = MEMORY"));
        // The engine does not flush the file at its commit: it is a file of this
        // run's own, flushed whole before it takes the main database's name
        // (TempFile::putInPlace), apart from the screen's thread.
        opened->execute(QStringLiteral("PRAGMA synchronous = OFF"));
    } catch (const Sql::Failure& f) {
        const int error = f.fileSystemError();
        throw dataFolderReadFailure({target}, error != 0 ? error : EIO);
    } catch (const AppError&) {
        throw dataFolderReadFailure({target}, EIO);
    }
    PrivateDb& db = *opened;
    EngineProgress meter(db, progress);
    // Where the read of the backup ended.
    meter.tell(kRead);
    // Both files lie in the data folder: a failure of the disk is its. A write goes
    // to the database being built; a read may be of either file.
    const DiskFault dataFolder = [&target, &source](int error, bool writing) -> std::optional<QString> {
        if (writing)
            throw dataFolderFailure(target, error);
        throw dataFolderReadFailure({source, target}, error);
    };
    auto why = withCheckedBackup(db, source, meter, kRead, kChecked, dataFolder, [&]() -> std::optional<QString> {
        meter.stage(BackupSteps::copy(source, kCopied));
        for (const DatabaseCheck::SchemaTable& t : DatabaseCheck::schemaTables()) {
            // A table whose key is its row number copies whole rows: the check has
            // found its definition to be the schema's, field for field, and the
            // engine then copies the stored rows as they are. Any other table
            // names its row number to keep it.
            QString sql;
            if (t.keyIsRowid) {
                sql = QStringLiteral("INSERT INTO main.%1 SELECT * FROM src.%1").arg(Sql::quotedName(t.name));
            } else {
                QStringList fields{QStringLiteral("rowid")};
                for (const QString& f : t.fields)
                    fields << Sql::quotedName(f);
                const QString list = fields.join(QLatin1Char(','));
                sql = QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM src.%1 ORDER BY rowid").arg(Sql::quotedName(t.name), list);
            }
            if (auto failed = fill(db, sql, QStringLiteral("テーブル '%1' を復元できません。ファイルが壊れています。").arg(t.name)))
                return failed;
        }
        // The numbers already given out are not given again.
        const QString keys = QStringLiteral("キーの番号を復元できません。ファイルが壊れています。");
        if (auto failed = fill(db, QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) SELECT name, 0 FROM "
                                                  "src.sqlite_sequence WHERE name NOT IN (SELECT name FROM "
                                                  "main.sqlite_sequence)"), keys))
            return failed;
        return fill(db, QStringLiteral("UPDATE main.sqlite_sequence SET seq = max(seq, coalesce((SELECT max(s.seq) "
                                          "FROM src.sqlite_sequence AS s WHERE s.name = main.sqlite_sequence.name), 0))"), keys);
    });
    if (!why)
        meter.tell(kCommitted);
    return why;
}

// The header's own account of the file: a regular file (opened as the exchange
// readers open theirs, never waiting on a named pipe or reading a device), with
// nothing beside it under the engine's names that is no regular file
// (Sql::irregularSideFile), an SQLite
// file whose length holds the pages the header counts.
std::optional<QString> checkHeader(const QString& path)
{
    const RegularFile::Contents f = RegularFile::head(path, 100);
    if (f.fault != RegularFile::Fault::None && f.fault != RegularFile::Fault::TooLarge)
        return RegularFile::refused(f, {}, {}, 0).text;
    if (const QString why = Sql::irregularSideFile(path); !why.isEmpty())
        return why;
    const QByteArray& h = f.data;
    if (h.size() < 100 || !h.startsWith(QByteArray("SQLite format 3\0", 16)))
        return QStringLiteral("このシステムのデータベースファイルではありません。");
    qint64 pageSize = qFromBigEndian<quint16>(h.constData() + 16);
    if (pageSize == 1)
        pageSize = 65536;
    const qint64 pages = qFromBigEndian<quint32>(h.constData() + 28);
    const bool pagesValid = pages > 0 && qFromBigEndian<quint32>(h.constData() + 24) ==
                                             qFromBigEndian<quint32>(h.constData() + 92);
    if (pageSize < 512 || f.size % pageSize != 0 || (pagesValid && f.size < pages * pageSize))
        return QStringLiteral("データベースファイルが途中で切れています。");
    // The text encoding (0 in a file that has no table yet): a file in another one
    // cannot be attached to this system's databases, which are UTF-8.
    switch (qFromBigEndian<quint32>(h.constData() + 56)) {
    case 0:
    case 1: return std::nullopt;
    case 2: return DatabaseCheck::encodingProblem(QStringLiteral("UTF-16le"));
    case 3: return DatabaseCheck::encodingProblem(QStringLiteral("UTF-16be"));
    }
    return DatabaseCheck::encodingProblem(QString::number(qFromBigEndian<quint32>(h.constData() + 56)));
}

// The organisations and athletes a database holds.
struct Holdings {
    QSet<QString> teams;   // the organisation numbers
    qint64 swimmers = 0;
};

Holdings holdings(Db& db)
{
    Holdings h;
    Query teams(db, QStringLiteral("SELECT 団体番号 FROM 登録団体情報"));
    teams.exec();
    while (teams.next())
        h.teams.insert(teams.text(QStringLiteral("団体番号")));
    Query swimmers(db, QStringLiteral("SELECT COUNT(*) AS n FROM 競技者情報"));
    swimmers.exec();
    if (swimmers.next())
        h.swimmers = swimmers.value(QStringLiteral("n")).toLongLong();
    return h;
}

// The question asked before a restore that removes organisations the backup does
// not hold, with what the database holds now and what the backup holds.
Question removalQuestion(const Holdings& now, const Holdings& backup)
{
    return Question{QStringLiteral("ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀにない団体は、その競技者とともに削除されます。\r"
                                   "現在のﾃﾞｰﾀ　　　：団体 %1 件、競技者 %2 人\r"
                                   "ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀ：団体 %3 件、競技者 %4 人\r"
                                   "復元してよろしいですか?")
                        .arg(now.teams.size())
                        .arg(now.swimmers)
                        .arg(backup.teams.size())
                        .arg(backup.swimmers),
                    MsgBox::YesNo, MsgBox::Exclamation, QString()};
}

} // namespace

namespace BuckUpData {

QString findBackupFile(const QString& folder)
{
    // Every entry of the name, whatever it is: the check then says why one that is
    // not a regular file cannot be restored.
    return AnyCaseName::find(folder, backupFileName());
}

void removeRestoreLeftovers()
{
    try {
        BackupFiles::removeLeftovers(QFileInfo(databasePath(DbFile::Main)).absolutePath(), kRestoreStem);
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("BuckUpData::Restore"));
    }
}

bool Restore(const QString& folder, const BackupProgress& progress, const Prompter& ask)
{
    try {
        // The panel shown at once; the steps that wait for a disk (the data folder's
        // leftovers cleared, the backup's medium looked at, the files flushed) run
        // apart while it is told again, so that the windows stay painted.
        const auto toldAgain = [&progress](int percent) {
            return progress ? std::function<void()>([&progress, percent] { progress(percent); }) : std::function<void()>();
        };
        const std::function<void()> shown = toldAgain(0), backupRead = toldAgain(kRead), committed = toldAgain(kCommitted);
        if (shown)
            shown();
        QString source;
        int unlisted = 0; // the errno of a backup folder that cannot be read
        WorkProgress::runApart(
            [&] {
                removeRestoreLeftovers();
                BackupFiles::requireFolder(folder);
                source = AnyCaseName::find(folder, backupFileName(), &unlisted);
            },
            shown);
        if (unlisted != 0)
            throw AppError(RunError::DiskNotReady, QStringLiteral("バックアップのフォルダ '%1' を読めません。%2")
                                                       .arg(nativePath(folder), FileErrors::reason(unlisted)));
        if (source.isEmpty())
            throw AppError(RunError::FileNotFound, QStringLiteral("ファイルが見つかりません。: %1")
                                   .arg(QDir::toNativeSeparators(QDir(folder).absoluteFilePath(backupFileName()))));
        const auto refuse = [&source](const QString& why) {
            return AppError(DbError::Generic, QStringLiteral("'%1' は復元できません。%2データベースは元のままです。")
                                                  .arg(QDir::toNativeSeparators(source), why));
        };
        std::optional<QString> headerProblem;
        WorkProgress::runApart([&] { headerProblem = checkHeader(source); }, shown);
        if (headerProblem)
            throw refuse(*headerProblem);

        const QString mainPath = databasePath(DbFile::Main);
        const QString dataFolder = QFileInfo(mainPath).absolutePath();
        // The backup's bytes, read into a file of this run's own beside the main
        // database; it goes once its rows are copied.
        std::optional<TempFile> read;
        read.emplace(dataFolder, kRestoreStem);
        const BytesRead readDigest = readBackup(source, read->path(), progress, refuse);
        // The backup's rows go into a database made afresh from the schema beside the
        // main database, so that one rename puts it in place; nothing of the file
        // but its checked values is taken.
        TempFile fresh(dataFolder, kRestoreStem);
        try {
            // Made and flushed apart (its own connection, opened and closed on that
            // thread) while the panel is told again.
            WorkProgress::runApart([&] { Schema::createIfAbsent(fresh.path(), Schema::mainSql()); }, backupRead);
        } catch (const Sql::Failure& f) {
            // The schema's file is made under the fresh database's name and a suffix.
            const QString made = fresh.path() + Schema::stagingSuffix();
            if (const int error = f.fileSystemError())
                throw f.diskError() != 0 ? dataFolderFailure(made, error) : dataFolderReadFailure({made}, error);
            // A step of the program's own (its permissions, its rename) says in words
            // what failed; the engine's text is never shown.
            if (f.engineCode() == 0 && f.description().contains(nativePath(made)))
                throw AppError(BackupFiles::CannotWrite, f.description() + kAsBefore);
            throw AppError(BackupFiles::CannotWrite,
                           QStringLiteral("復元するデータベース '%1' をデータフォルダー '%2' に作れません。")
                                   .arg(nameOf(made), nativePath(dataFolder)) +
                               kAsBefore);
        }
        // The panel never goes back: a second run is told from where the first one
        // stopped.
        int highest = 0;
        const BuckUpData::BackupProgress forward =
            progress ? BuckUpData::BackupProgress([&progress, &highest](int percent) {
                highest = std::max(highest, percent);
                progress(highest);
            })
                     : BuckUpData::BackupProgress();
        if (auto why = rebuild(read->path(), fresh.path(), forward)) {
            // Said of the backup only while the copy holds what was read from it,
            // and only when a second run gives the same answer: the check and the
            // copy read the same bytes the same way each time, so an answer that
            // is not given again came of reads that the data folder's disk failed
            // (the second run, when it passes, has built the database whole).
            if (const int error = sameAsRead(read->path(), readDigest))
                throw dataFolderReadFailure({read->path()}, error);
            if (auto again = rebuild(read->path(), fresh.path(), forward)) {
                if (*again != *why)
                    throw dataFolderReadFailure({read->path(), fresh.path()}, EIO);
                throw refuse(*why);
            }
        }
        try {
            read->remove();
        } catch (const AppError& e) {
            throw AppError(e.number(), e.description() + QStringLiteral("復元をやめました。") + kAsBefore);
        }
        read.reset();

        // A backup that lacks organisations the database holds (one organisation's
        // backup put into an association's database) removes them: asked once more,
        // with both counts, while no handle is open.
        if (ask && QFileInfo::exists(mainPath)) {
            Holdings now;
            Holdings backup;
            onMainDatabase(mainPath, [&] {
                Db db(DbFile::Main);
                now = holdings(db);
            });
            try {
                PrivateDb db(fresh.path(), kOptions + QStringLiteral(";QSQLITE_OPEN_READONLY"));
                backup = holdings(db);
            } catch (const Sql::Failure& f) {
                const int error = f.fileSystemError();
                throw dataFolderReadFailure({fresh.path()}, error != 0 ? error : EIO);
            }
            if (!(now.teams - backup.teams).isEmpty() && ask(removalQuestion(now, backup)) != MsgBox::AnsYes)
                return false;
        }

        // A handle of this program on the main database would go on reading the old file.
        if (OpenHandles::current().contains(QFileInfo(mainPath).absoluteFilePath()))
            throw AppError(DbError::FileInUse, QStringLiteral("ファイルは既に使用中です。(%1)").arg(mainPath));
        if (QFileInfo::exists(mainPath)) {
            // The main database keeps its own permissions.
            BackupFiles::copyPermissions(mainPath, fresh.path());
            // A journal beside the old file that cannot be removed would be taken by
            // the new file for its own: the restore stops before the file is held.
            const QString journal = mainPath + QLatin1String(Sql::kJournalSuffix);
            const auto journalStays = [&journal](const QString& why) {
                return AppError(BackupFiles::PathFileAccess,
                                QStringLiteral("データベースの書き込み途中の記録 '%1' を削除できないため、復元できません。%2"
                                               "データベースは元のままです。")
                                    .arg(QDir::toNativeSeparators(journal), why));
            };
            const QFileInfo journalInfo(journal);
            if (journalInfo.exists() && !journalInfo.isFile())
                throw journalStays(journalInfo.isDir() ? QStringLiteral("フォルダーです。")
                                                       : QStringLiteral("通常のファイルではありません。"));
            // Held exclusively while it is replaced: fails when another program uses it.
            // Opened as a file, not as the main database: the file being replaced is
            // not checked.
            onMainDatabase(mainPath, [&] {
                Db hold(mainPath);
                // A journal the old file kept from a transaction cut short is played
                // back into the old file now; one that cannot be (the old file
                // damaged) must not stay beside the new file, which would take it
                // for its own.
                try {
                    Query(hold, QStringLiteral("PRAGMA schema_version")).exec();
                } catch (const AppError&) {
                }
                if (!WholeFile::remove(journal))
                    throw journalStays(FileErrors::reason(errno));
                WorkProgress::runApart([&] { fresh.putInPlace(mainPath); }, committed);
            });
        } else {
            WorkProgress::runApart([&] { fresh.putInPlace(mainPath); }, committed);
        }
        return true;
    } catch (const AppError& e) {
        throw toldAsBefore(e).withSource(QStringLiteral("BuckUpData::Restore"));
    }
}

} // namespace BuckUpData
