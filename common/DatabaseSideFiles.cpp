// The files the engine keeps beside a database file: refused when they are not
// the file's own or no regular files, and a file left in the write-ahead log mode
// turned back to the rollback journal.
#include "DatabaseLayer.h"

#include "RegularFile.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace DbLayer {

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

} // namespace DbLayer

namespace Sql {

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
