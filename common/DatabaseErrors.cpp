// The engine's failures in the system's words: the system's error numbers, the
// file named, the disk's own error kept.
#include "DatabaseLayer.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <sqlite3.h>

#include <cerrno>

namespace DbLayer {

namespace {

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

} // namespace

// The text of a driver error: the engine's message, or the driver's own when the
// engine gave none.
QString errorText(const QSqlError& e) { return e.databaseText().isEmpty() ? e.text() : e.databaseText(); }

// A driver error as the system's error (Sql::fromSqlite).
AppError toAppError(const QSqlError& e, const QString& file)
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

void fail(const QSqlError& e, const QString& path, const QSqlDriver* driver)
{
    throw failureOf(e, path, extendedCode(driver), systemErrorOf(driver));
}

} // namespace DbLayer

using namespace DbLayer;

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

} // namespace Sql
