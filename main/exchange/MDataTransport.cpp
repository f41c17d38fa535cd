#include "MDataTransport.h"

#include "AppError.h"
#include "Database.h"
#include "ExchangeLayouts.h"
#include "ExchangeLoaders.h"
#include "MFileManager.h"
#include "RegistrationCounts.h"
#include "ExchangeErrors.h"
#include "ExportRuns.h"
#include "StagedFiles.h"
#include "SwimmerFileExport.h"
#include "TeamFilter.h"
#include "WorkProgress.h"

#include <QDir>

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
// case. No row: no organisation file, and one already in the folder stays. Each
// row's registration counts go out as its athletes give them (CountRegistrations),
// whatever the record holds.
void Export_Team(Export& x, Db& db)
{
    const TeamCriteria criteria = SetCriteria_Team(x);
    QList<TeamRecord> teams;
    if (MDBManager::DBMLoadTeams(teams, criteria) > 0) {
        const QHash<QString, RegistrationCounts> counts =
            raisingAs(kWriteTeam, [&] { return CountRegistrations(db, teams.size() == 1 ? teams[0].団体番号 : QString()); });
        for (TeamRecord& t : teams) {
            const RegistrationCounts c = counts.value(t.団体番号);
            t.男登録数 = FieldValue::text(QString::number(c.maleMain));
            t.女登録数 = FieldValue::text(QString::number(c.femaleMain));
            t.男副登録 = FieldValue::text(QString::number(c.maleSub));
            t.女副登録 = FieldValue::text(QString::number(c.femaleSub));
        }
        WriteFile_Team(x, teams);
    }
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


// The files are put in place, the old ones set aside, before the stamps are
// committed (StagedFiles::writeSet); the old ones go only once both are done. Any
// failure before that brings back the old files and leaves the stamps as they
// were. A commit that stands although the disk did not confirm it keeps the new
// files with the new stamps, and says so.
bool RunExport(Export& x)
{
    bool written = false;
    bool committed = false;
    std::optional<AppError> unconfirmed;
    // The database is held until the run's stamp is settled: the runs of one
    // installation take their stamps one after the other.
    std::optional<Db> held;
    std::optional<Transaction> tx;
    std::optional<ExportRuns::RunStamp> run;
    const auto write = [&] {
        held.emplace(DbFile::Main);
        run = ExportRuns::takeStamp();
        x.stamp = run->stamp;
        tx.emplace(*held);
        Export_Team(x, *held);
        written = Export_Swimmer(x);
        // A run that ends between the files put in place and the commit leaves the
        // record of its run beside them: the next clearing puts the old files back
        // unless the stamps of that run are committed.
        x.files.awaitCommit(run->record());
    };
    const auto commit = [&] {
        try {
            tx->commit();
            WorkProgress::again();
        } catch (const AppError& e) {
            if (e.number() != DbError::Unconfirmed)
                throw;
            unconfirmed = e;
        }
        committed = true;
        tx.reset();
        held.reset();
    };
    const auto failed = [&](const AppError& e, const QString& folderLine) {
        // The transaction is rolled back as its handle goes.
        tx.reset();
        // Nothing carries the stamp now: the next run may take it again.
        if (run && folderLine == StagedFiles::folderUnchanged())
            ExportRuns::giveBack(*run);
        held.reset();
        return told(e, folderLine, kStampsKept);
    };
    std::optional<AppError> notRemoved;
    try {
        x.files.writeSet(write, commit, failed);
    } catch (const AppError& e) {
        // After the commit only the removal of the old files can fail.
        if (!committed)
            throw;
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


QStringList IncompleteSwimmers(const ExportKeys& keys, const TeamOnRecord& team, qint16 transferKind)
{
    return SwimmerFileExport::Incomplete(swimmerCriteria(keys, team.number(), transferKind), transferKind == Registration);
}

QStringList SharedNumberSwimmers(const ExportKeys& keys, const TeamOnRecord& team, qint16 transferKind)
{
    return SwimmerFileExport::SharedNumbers(swimmerCriteria(keys, team.number(), transferKind));
}

namespace {

bool exportAs(Export& x)
{
    try {
        return RunExport(x);
    } catch (const AppError& e) {
        // A database or rename failure comes without a procedure's name: the box
        // names the export.
        throw e.withSource(e.sourceOr(QStringLiteral("MDataTransport::DTRNExport")));
    }
}

} // namespace

bool DTRNExport(const QString& folder, const ExportKeys& keys, const TeamOnRecord& team, qint16 transferKind,
                bool withPrivate, StagedFiles& files)
{
    Export x{files, folder, keys, team.number(), transferKind, withPrivate, {}};
    return exportAs(x);
}

} // namespace MDataTransport
