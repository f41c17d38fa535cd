#include "MDataTransport.h"

#include "AppError.h"
#include "Clock.h"
#include "ColumnKinds.h"
#include "Database.h"
#include "ExchangeLayouts.h"
#include "ExchangeLoaders.h"
#include "MFileManager.h"
#include "ExchangeErrors.h"
#include "FileErrors.h"
#include "ProgramFolder.h"
#include "RegularFile.h"
#include "WholeFile.h"
#include "StagedFiles.h"
#include "SwimmerFileExport.h"
#include "WorkProgress.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <optional>

namespace MDataTransport {

namespace {

// One export call: the set its files join (with any the caller staged before),
// its arguments and the stamp taken at its start.
struct Export {
    StagedFiles& files;
    QString folder;
    ExportKeys keys;
    QString teamCode;
    qint16 transferKind = 0;
    bool withPrivate = true;
    QString stamp;
};

TeamCriteria SetCriteria_Team(const Export& x)
{
    TeamCriteria c;
    c.団体番号 = x.teamCode;
    return c;
}

// A registration leaves out the athletes transferred out (and those whose mark is
// Null); a transfer takes every keyed athlete of the organisation.
SwimmerCriteria swimmerCriteria(const ExportKeys& keys, const QString& teamCode, qint16 transferKind)
{
    SwimmerCriteria c;
    c.Keys = keys;
    c.TransferMode = transferKind == Registration ? 1 : 0;
    c.団体番号 = teamCode;
    return c;
}

SwimmerCriteria SetCriteria_Swimmer(const Export& x) { return swimmerCriteria(x.keys, x.teamCode, x.transferKind); }

const QString kWriteTeam = QStringLiteral("MDataTransport::WriteFile_Team");
const QString kWriteSwimmer = QStringLiteral("MDataTransport::WriteFile_Swimmer");

// The file steps: the lines their writer wrote. The fifth argument of the file
// steps is never read and is left out. Their bytes go to a staged file.
qint32 WriteFile_Team(Export& x, const QList<TeamRecord>& list)
{
    return raisingAs(kWriteTeam, [&] {
        const QString path = QDir(x.folder).filePath(ExchangeLayout::TeamFile());
        const int file = x.files.stage(path, kWriteTeam);
        const qint32 lines = MFileManager::FMWriteCSV_Team(list, path, [&](const QByteArray& b) { x.files.write(file, b); });
        x.files.close(file);
        return lines;
    });
}

// The organisation rows of the number: written when there is one, stamped in any
// case. No row: no organisation file, and one already in the folder stays.
void Export_Team(Export& x)
{
    const TeamCriteria criteria = SetCriteria_Team(x);
    QList<TeamRecord> teams;
    if (MDBManager::DBMLoadTeams(teams, criteria) > 0)
        WriteFile_Team(x, teams);
    MDBManager::DBMSetAppStatus_Team(criteria, 1, x.stamp);
}

// The keyed athletes, each written as it is read (never all held at once), the
// file started at the first one, so that no athlete means no file; those written
// are stamped. The transfer mark of the lines changes in the file only.
bool Export_Swimmer(Export& x)
{
    SwimmerFileExport::Request request;
    request.criteria = SetCriteria_Swimmer(x);
    request.withPrivate = x.withPrivate;
    if (x.transferKind == MidYearTransfer || x.transferKind == AnnualTransfer)
        request.transferMark = x.transferKind == MidYearTransfer ? QStringLiteral("1") : QString();
    request.path = QDir(x.folder).filePath(ExchangeLayout::SwimmerFile());
    request.writeSource = kWriteSwimmer;
    int file = -1;
    SwimmerFileExport::Written written;
    const qint32 lines = SwimmerFileExport::Write(
        request,
        [&](const QByteArray& bytes) {
            if (file < 0)
                file = x.files.stage(request.path, kWriteSwimmer);
            x.files.write(file, bytes);
        },
        written);
    if (file >= 0)
        raisingAs(kWriteSwimmer, [&] { x.files.close(file); });
    SwimmerFileExport::Stamp(written, 1, x.stamp, x.transferKind);
    return lines > 0;
}

// A failure's message goes on to say what the folder and the stamps hold.
AppError told(const AppError& e, const QString& folderLine, const QString& stampsLine)
{
    return AppError(e.number(), e.description() + QStringLiteral("\n") + folderLine + stampsLine,
                    e.sourceOr(QStringLiteral("MDataTransport::RunExport")));
}

const QString kStampsKept = QStringLiteral("提出の記録（申請ステータス、エクスポート日付）は変更していません。");
const QString kStampsUpdated = QStringLiteral("提出の記録（申請ステータス、エクスポート日付）は更新しました。");

const QString kStampFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");

// The installation's record of its export runs: Data/ExportRun.txt, one line of
// the installation's own mark (32 hex digits, drawn when the file is made) and
// the last stamp a run took. Each run takes a stamp later than the last one, so
// that the stamps a run commits are its own, whatever runs went before it in the
// same second (one killed at its commit among them); the mark tells this
// installation's runs from those of another installation or computer sharing a
// folder, whose database is not this one.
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

// A stamp taken by a run, with the installation's mark.
struct RunStamp {
    QString stamp;
    QString mark;
    QString before; // the last stamp taken before it (empty: none)
    // What the run leaves in its stamp files while it waits for its commit.
    QString record() const { return stamp + QLatin1Char(' ') + mark; }
};

// A run that failed with its stamp files all removed gives its stamp back. Where
// that cannot be done, the next run takes a later second: nothing is lost.
void giveBack(const RunStamp& run)
{
    try {
        if (readRunFile().last == QDateTime::fromString(run.stamp, kStampFormat))
            writeRunFile(run.mark, run.before);
    } catch (const AppError&) {
    }
}

// Takes the run's stamp: the clock's second, or the second after the last run's
// when that is not earlier and lies within a minute of the clock (a clock that
// was once set ahead and put right takes the clock's time again), recorded
// (flushed to the disk) before it is used.
// How far ahead of the clock the second after the last run's may lie.
constexpr qint64 kStampAheadAtMostSecs = 60;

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

// The files are put in place, the old ones set aside, before the stamps are
// committed; the old ones go only once both are done. Any failure before that
// brings back the old files and leaves the stamps as they were. A commit that
// stands although the disk did not confirm it keeps the new files with the new
// stamps, and says so.
bool RunExport(Export& x)
{
    bool written = false;
    std::optional<AppError> unconfirmed;
    // The database is held until the run's stamp is settled: the runs of one
    // installation take their stamps one after the other.
    std::optional<Db> held;
    std::optional<RunStamp> run;
    try {
        held.emplace(DbFile::Main);
        Db& db = *held;
        run = takeStamp();
        x.stamp = run->stamp;
        Transaction tx(db);
        Export_Team(x);
        written = Export_Swimmer(x);
        // A run that ends between the files put in place and the commit leaves the
        // record of its run beside them: the next clearing puts the old files back
        // unless the stamps of that run are committed.
        x.files.awaitCommit(run->record());
        x.files.putInPlace();
        try {
            // Never over a set another program's clearing undid meanwhile.
            x.files.confirmInPlace();
            tx.commit();
            WorkProgress::again();
        } catch (const AppError& e) {
            if (e.number() != DbError::Unconfirmed)
                throw;
            unconfirmed = e;
        }
    } catch (const AppError& e) {
        // The transaction has been rolled back when its handle went.
        const QString folderLine = x.files.restore();
        // Nothing carries the stamp now: the next run may take it again.
        if (run && folderLine == StagedFiles::folderUnchanged())
            giveBack(*run);
        held.reset();
        throw told(e, folderLine, kStampsKept);
    }
    held.reset();
    std::optional<AppError> notRemoved;
    try {
        x.files.keep();
    } catch (const AppError& e) {
        notRemoved = e;
    }
    if (unconfirmed) {
        QString text = unconfirmed->description() + QStringLiteral("\nフォルダーには新しいファイルを書き出しました。") + kStampsUpdated;
        if (notRemoved)
            text += QStringLiteral("\n") + notRemoved->description();
        throw AppError(DbError::Unconfirmed, text, unconfirmed->sourceOr(QStringLiteral("MDataTransport::RunExport")));
    }
    if (notRemoved)
        throw AppError(notRemoved->number(), notRemoved->description() + QStringLiteral("\n") + kStampsUpdated,
                       notRemoved->source());
    return written;
}

} // namespace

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

std::optional<bool> RunCommitted(const QString& record)
{
    if (!IsRunRecord(record))
        return std::nullopt;
    if (record.size() > 19) {
        try {
            // Another installation's run: this database cannot tell.
            if (readRunFile().mark != record.mid(20))
                return std::nullopt;
        } catch (const AppError&) {
            return std::nullopt;
        }
    }
    return StampsCommitted(record.left(19));
}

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

QStringList IncompleteSwimmers(const ExportKeys& keys, const QString& teamCode, qint16 transferKind)
{
    return SwimmerFileExport::Incomplete(swimmerCriteria(keys, teamCode, transferKind), transferKind == Registration);
}

QStringList SharedNumberSwimmers(const ExportKeys& keys, const QString& teamCode, qint16 transferKind)
{
    return SwimmerFileExport::SharedNumbers(swimmerCriteria(keys, teamCode, transferKind));
}

bool DTRNExport(const QString& folder, const ExportKeys& keys, const QString& teamCode, qint16 transferKind,
                bool withPrivate)
{
    StagedFiles files;
    return DTRNExport(folder, keys, teamCode, transferKind, withPrivate, files);
}

bool DTRNExport(const QString& folder, const ExportKeys& keys, const QString& teamCode, qint16 transferKind,
                bool withPrivate, StagedFiles& files)
{
    Export x{files, folder, keys, teamCode, transferKind, withPrivate, {}};
    try {
        return RunExport(x);
    } catch (const AppError& e) {
        // A database or rename failure comes without a procedure's name: the box
        // names the export.
        throw e.withSource(e.sourceOr(QStringLiteral("MDataTransport::DTRNExport")));
    }
}

} // namespace MDataTransport
