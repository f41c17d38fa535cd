#include "ExportRuns.h"

#include "AppError.h"
#include "Clock.h"
#include "ColumnKinds.h"
#include "Database.h"
#include "ExchangeErrors.h"
#include "FieldValue.h"
#include "FileErrors.h"
#include "Process.h"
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
// a mark drawn when the file is made (32 hex digits), the last stamp a run took
// and the number of runs that took a stamp (absent in the record's earlier form:
// none). Each run takes a stamp later than the last one, so that the stamps a run
// commits are its own, whatever runs went before it in the same second (one killed
// at its commit among them). A run's record carries the installation's mark
// (installationMark): it tells this installation's runs from those of another
// installation or computer sharing a folder, whose database is not this one.
QString runFilePath() { return ProgramFolder::file(QStringLiteral("Data/ExportRun.txt")); }

struct RunFile {
    QString mark;      // empty: no file yet
    QDateTime last;    // invalid: no run yet
    qint64 runs = 0;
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

// The record as it is; fails naming the file when it cannot be read or is no
// record (then with *damaged set, when given).
RunFile readRunFile(bool* damaged = nullptr)
{
    const RegularFile::Contents c = RegularFile::read(runFilePath(), 1024);
    if (c.fault == RegularFile::Fault::Missing)
        return {};
    if (c.fault != RegularFile::Fault::None)
        throw runFileError(RegularFile::refused(c, {}, QStringLiteral("書き出しの記録"), 1024).text);
    const QString text = QString::fromUtf8(c.data).trimmed();
    const QString mark = text.section(QLatin1Char(' '), 0, 0);
    const QString last = text.section(QLatin1Char(' '), 1, 2);
    const QString runs = text.section(QLatin1Char(' '), 3);
    static const QRegularExpression count(QStringLiteral("^[0-9]{1,18}$"));
    if (!markShape().match(mark).hasMatch() || (!last.isEmpty() && !IsStamp(last)) ||
        (!runs.isEmpty() && !count.match(runs).hasMatch())) {
        if (damaged)
            *damaged = true;
        throw runFileError(QStringLiteral("内容が書き出しの記録ではありません。削除してから、もう一度書き出して下さい。"));
    }
    return {mark, last.isEmpty() ? QDateTime() : QDateTime::fromString(last, kStampFormat), runs.toLongLong()};
}

// Writes the record whole: 0, or the errno of the step that failed.
int writeRunFile(const QString& mark, const QString& last, qint64 runs)
{
    WholeFile file = WholeFile::hiddenBeside(runFilePath(), QLatin1String("new"));
    const QString line = last.isEmpty() ? mark : mark + QLatin1Char(' ') + last + QLatin1Char(' ') + QString::number(runs);
    if (file.path().isEmpty() || !file.write((line + QLatin1Char('\n')).toUtf8()) || !file.putInPlace(runFilePath()))
        return file.error();
    return 0;
}

// The place of the folder that holds the record and the database (its path, links
// resolved).
QByteArray dataPlace()
{
    const QString data = QFileInfo(runFilePath()).absolutePath();
    const QString canonical = QFileInfo(data).canonicalFilePath();
    return (canonical.isEmpty() ? QDir::cleanPath(data) : canonical).toUtf8();
}

QString digestOf(const QList<QByteArray>& parts)
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            digest.addData(QByteArrayView("\n"));
        digest.addData(parts[i]);
    }
    return QString::fromLatin1(digest.result().left(16).toHex());
}

// The installation's mark as a run's record carries it: a digest of the drawn mark,
// of the computer (its name and machine identity as the marks of its processes
// carry them) and of the place of the Data folder. A copy of the program folder
// carries the drawn mark too, but lies elsewhere on this computer or on another
// one (where it may lie at the same path): its database, a copy of this one up to
// the moment it was made, never takes this installation's runs for its own, nor
// this one the copy's. A program folder moved elsewhere, or on a computer whose
// identity changed, no longer knows its earlier runs: they stay for the user to
// settle, never undone on a guess, and are told as this installation's
// (installationId).
QString installationMark(const QString& drawn)
{
    return digestOf({drawn.toLatin1(), Process::ownMachine().toUtf8(), dataPlace()});
}

// Which installation made a run, wherever it lies now: a digest of the drawn mark
// alone.
QString installationId(const QString& drawn) { return digestOf({QByteArrayLiteral("installation"), drawn.toLatin1()}); }

// The installation's mark as the records of the earlier form carry it: the
// computer's identity read from the system (its host name where it has none).
QString earlierInstallationMark(const QString& drawn)
{
    const QByteArray place = dataPlace();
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

QString RunStamp::record() const
{
    return stamp + QLatin1Char(' ') + installationMark(mark) + QLatin1Char(' ') + installationId(mark) + QLatin1Char(' ') +
           QString::number(serial);
}

void giveBack(const RunStamp& run)
{
    try {
        if (readRunFile().last == QDateTime::fromString(run.stamp, kStampFormat))
            writeRunFile(run.mark, run.before, run.serial);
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
    const RunStamp taken{stamp, run.mark, run.last.isValid() ? run.last.toString(kStampFormat) : QString(), run.runs + 1};
    if (const int err = writeRunFile(run.mark, stamp, taken.serial)) {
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
    static const QRegularExpression marks(QStringLiteral("^[0-9a-f]{32}( [0-9a-f]{32} [1-9][0-9]{0,17})?$"));
    return text.size() > 20 && text[19] == QLatin1Char(' ') && IsStamp(text.left(19)) && marks.match(text.mid(20)).hasMatch();
}

LeftoverClearing::Answer RunCommitted(const QString& record)
{
    if (!IsRunRecord(record))
        return {};
    // A record of the earliest form (the stamp alone) carries no mark: it is asked
    // of the stamps, as it was made.
    if (record.size() > 19) {
        const QStringList parts = record.mid(20).split(QLatin1Char(' '));
        RunFile run;
        bool damaged = false;
        try {
            run = readRunFile(&damaged);
        } catch (const AppError& e) {
            if (damaged)
                return {std::nullopt,
                        QStringLiteral("この KAIRON の書き出しの記録 %1 が壊れています").arg(QDir::toNativeSeparators(runFilePath())),
                        true, runFilePath()};
            return {std::nullopt, e.description(), true, {}};
        }
        // Another installation's run: this database cannot tell.
        if (run.mark.isEmpty())
            return {};
        if (parts.size() == 1) {
            // The earlier form tells no more than whether the run is this one's.
            if (earlierInstallationMark(run.mark) != parts[0])
                return {std::nullopt,
                        QStringLiteral("ほかの KAIRON か、ほかのコンピューターか、プログラムフォルダーを移す前のこの KAIRON の書き出しです"),
                        false, {}};
        } else {
            if (installationId(run.mark) != parts[1])
                return {};
            if (installationMark(run.mark) != parts[0])
                return {std::nullopt,
                        QStringLiteral("この KAIRON の書き出しですが、そのあとでプログラムフォルダーが移されたかコピーされたか、"
                                       "コンピューターの識別情報が変わりました"),
                        true, {}};
            // A copy of the program folder made before the run (a cloned computer:
            // the same name, identity and path) has not counted it.
            if (parts[2].toLongLong() > run.runs)
                return {std::nullopt,
                        QStringLiteral("この KAIRON のプログラムフォルダーをコピーしたあとで、コピー元かコピー先の KAIRON がした"
                                       "書き出しです"),
                        true, {}};
        }
    }
    const std::optional<bool> committed = StampsCommitted(record.left(19));
    if (!committed)
        return {std::nullopt, QStringLiteral("データベースを読めません"), true, {}};
    return {committed, {}, false, {}};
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
