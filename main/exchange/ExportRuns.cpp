#include "ExportRuns.h"

#include "AppError.h"
#include "Clock.h"
#include "ColumnKinds.h"
#include "Database.h"
#include "ExchangeErrors.h"
#include "FieldValue.h"
#include "FileErrors.h"
#include "ProgramFolder.h"
#include "RegularFile.h"
#include "WholeFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUuid>

namespace ExportRuns {

namespace {

const QString kStampFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");

// The installation's record of its export runs: Data/ExportRun.txt, one line of
// a mark drawn when the file is made (32 hex digits) and the last stamp a run
// took. Each run takes a stamp later than the last one, so that the stamps a run
// commits are its own, whatever runs went before it in the same second (one killed
// at its commit among them). A run's record carries the installation's mark
// (installationMark): it tells this installation's runs from those of another
// installation or computer sharing a folder, whose database is not this one.
QString runFilePath() { return ProgramFolder::file(QStringLiteral("Data/ExportRun.txt")); }

struct RunFile {
    QString mark;      // empty: no file yet
    QDateTime last;    // invalid: no run yet
};

const QRegularExpression& markShape()
{
    static const QRegularExpression shape(QStringLiteral("^[0-9a-f]{32}$"));
    return shape;
}

AppError runFileError(const QString& why)
{
    return AppError(ExchangeError::PathFileAccess,
                    QStringLiteral("書き出しの記録 %1 を使えません。%2").arg(QDir::toNativeSeparators(runFilePath()), why));
}

// The record as it is; fails naming the file when it cannot be read or is no record.
RunFile readRunFile()
{
    const RegularFile::Contents c = RegularFile::read(runFilePath(), 1024);
    if (c.fault == RegularFile::Fault::Missing)
        return {};
    if (c.fault != RegularFile::Fault::None)
        throw runFileError(RegularFile::refused(c, {}, QStringLiteral("書き出しの記録"), 1024).text);
    const QString text = QString::fromUtf8(c.data).trimmed();
    const QString mark = text.section(QLatin1Char(' '), 0, 0);
    const QString last = text.section(QLatin1Char(' '), 1);
    if (!markShape().match(mark).hasMatch() || (!last.isEmpty() && !IsStamp(last)))
        throw runFileError(QStringLiteral("内容が書き出しの記録ではありません。削除してから、もう一度書き出して下さい。"));
    return {mark, last.isEmpty() ? QDateTime() : QDateTime::fromString(last, kStampFormat)};
}

// Writes the record whole: 0, or the errno of the step that failed.
int writeRunFile(const QString& mark, const QString& last)
{
    WholeFile file = WholeFile::hiddenBeside(runFilePath(), QLatin1String("new"));
    const QString line = last.isEmpty() ? mark : mark + QLatin1Char(' ') + last;
    if (file.path().isEmpty() || !file.write((line + QLatin1Char('\n')).toUtf8()) || !file.putInPlace(runFilePath()))
        return file.error();
    return 0;
}

// The installation's mark as a run's record carries it: a digest of the drawn mark,
// of the computer (its machine identity, its host name where it has none) and of
// the place of the folder that holds the record and the database (its path, links
// resolved). A copy of the program folder carries the drawn mark too, but lies
// elsewhere on this computer or on another one (where it may lie at the same
// path): its database, a copy of this one up to the moment it was made, never
// takes this installation's runs for its own, nor this one the copy's.
// A program folder moved elsewhere no longer knows its earlier runs: they stay for
// the user to settle, never undone on a guess.
QString installationMark(const QString& drawn)
{
    const QString data = QFileInfo(runFilePath()).absolutePath();
    const QString canonical = QFileInfo(data).canonicalFilePath();
    const QByteArray place = (canonical.isEmpty() ? QDir::cleanPath(data) : canonical).toUtf8();
    QByteArray computer = QSysInfo::machineUniqueId();
    if (computer.isEmpty())
        computer = QSysInfo::machineHostName().toUtf8();
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(drawn.toLatin1());
    digest.addData(QByteArrayView("\n"));
    digest.addData(computer);
    digest.addData(QByteArrayView("\n"));
    digest.addData(place);
    return QString::fromLatin1(digest.result().left(16).toHex());
}

// How far ahead of the clock the second after the last run's may lie.
constexpr qint64 kStampAheadAtMostSecs = 60;

} // namespace

QString RunStamp::record() const { return stamp + QLatin1Char(' ') + installationMark(mark); }

void giveBack(const RunStamp& run)
{
    try {
        if (readRunFile().last == QDateTime::fromString(run.stamp, kStampFormat))
            writeRunFile(run.mark, run.before);
    } catch (const AppError&) {
    }
}

RunStamp takeStamp()
{
    RunFile run = readRunFile();
    if (run.mark.isEmpty())
        run.mark = QUuid::createUuid().toString(QUuid::Id128);
    QDateTime now = Clock::now();
    now = now.addMSecs(-now.time().msec());
    if (run.last.isValid() && now <= run.last && now.secsTo(run.last) < kStampAheadAtMostSecs)
        now = run.last.addSecs(1);
    const QString stamp = now.toString(kStampFormat);
    QDir().mkpath(QFileInfo(runFilePath()).absolutePath());
    const RunStamp taken{stamp, run.mark, run.last.isValid() ? run.last.toString(kStampFormat) : QString()};
    if (const int err = writeRunFile(run.mark, stamp)) {
        // Written but not flushed, it may stand: nothing carries the stamp yet.
        giveBack(taken);
        throw runFileError(FileErrors::reason(err));
    }
    return taken;
}

bool IsStamp(const QString& text)
{
    // The date and the time apart: a local time the clock skipped is a stamp too.
    if (text.size() != 19 || text[10] != QLatin1Char(' '))
        return false;
    const QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy/MM/dd"));
    const QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss"));
    return day.isValid() && time.isValid() && day.toString(QStringLiteral("yyyy/MM/dd")) == text.left(10) &&
           time.toString(QStringLiteral("HH:mm:ss")) == text.mid(11);
}

bool IsRunRecord(const QString& text)
{
    if (text.size() == 19)
        return IsStamp(text);
    return text.size() == 52 && text[19] == QLatin1Char(' ') && IsStamp(text.left(19)) &&
           markShape().match(text.mid(20)).hasMatch();
}

LeftoverClearing::Answer RunCommitted(const QString& record)
{
    if (!IsRunRecord(record))
        return {};
    // A record of the earliest form (the stamp alone) carries no mark: it is asked
    // of the stamps, as it was made.
    if (record.size() > 19) {
        try {
            // Another installation's run (a copy of this one too): this database
            // cannot tell.
            const RunFile run = readRunFile();
            if (run.mark.isEmpty() || installationMark(run.mark) != record.mid(20))
                return {};
        } catch (const AppError& e) {
            return {std::nullopt, e.description()};
        }
    }
    const std::optional<bool> committed = StampsCommitted(record.left(19));
    if (!committed)
        return {std::nullopt, QStringLiteral("データベースを読めません")};
    return {committed, {}};
}

LeftoverClearing::CommitQuestion RunQuestion() { return {IsRunRecord, RunCommitted}; }

std::optional<bool> StampsCommitted(const QString& stamp)
{
    if (!IsStamp(stamp))
        return std::nullopt;
    try {
        const QVariant stored =
            ColumnKinds::toDatabase(FieldValue::text(stamp), ColumnKind::Date, QStringLiteral("エクスポート日付"));
        if (stored.isNull())
            return false;
        Db db(DbFile::Main);
        for (const char* table : {"登録団体情報", "競技者情報"}) {
            Query q(db, QStringLiteral("SELECT 1 FROM %1 WHERE エクスポート日付 = :stamp LIMIT 1").arg(QString::fromUtf8(table)));
            if (q.bind(QStringLiteral(":stamp"), stored).exec().next())
                return true;
        }
        return false;
    } catch (const AppError&) {
        return std::nullopt;
    }
}

} // namespace ExportRuns
