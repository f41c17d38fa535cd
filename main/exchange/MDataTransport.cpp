#include "MDataTransport.h"

#include "AppError.h"
#include "Clock.h"
#include "Database.h"
#include "ExchangeLayouts.h"
#include "MDBManagerExchange.h"
#include "MFileManager.h"
#include "StagedFiles.h"

#include <QDir>

namespace MDataTransport {

namespace {

// One export call: its arguments, the stamp taken at its start and the files it
// has written so far under their temporary names.
struct Export {
    QString folder;
    QList<ExportKey> keys;
    QString teamCode;
    qint16 transferKind = 0;
    bool withPrivate = true;
    QString stamp;
    StagedFiles files;
};

TeamCriteria SetCriteria_Team(const Export& x)
{
    TeamCriteria c;
    c.団体番号 = x.teamCode;
    return c;
}

// A registration leaves out the athletes transferred out (and those whose mark is
// Null); a transfer takes every keyed athlete of the organisation.
SwimmerCriteria SetCriteria_Swimmer(const Export& x)
{
    SwimmerCriteria c;
    c.Keys = x.keys;
    c.TransferMode = x.transferKind == Registration ? 1 : 0;
    c.団体番号 = x.teamCode;
    return c;
}

// The file steps: the lines their writer wrote. The fifth argument of the file
// steps is never read and is left out.
qint32 WriteFile_Team(Export& x, const QList<TeamRecord>& list)
{
    try {
        const QString path = QDir(x.folder).filePath(ExchangeLayout::TeamFile());
        return MFileManager::FMWriteCSV_Team(list, x.files.stage(path));
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MDataTransport::WriteFile_Team"));
    }
}

qint32 WriteFile_Swimmer(Export& x, const QList<SwimmerRecord>& list)
{
    try {
        const QString path = QDir(x.folder).filePath(ExchangeLayout::SwimmerFile());
        return MFileManager::FMWriteCSV_Swimmer(list, x.files.stage(path));
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MDataTransport::WriteFile_Swimmer"));
    }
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

// The keyed athletes: written when there is one, stamped in any case. The
// transfer mark of the lines changes in the file only.
bool Export_Swimmer(Export& x)
{
    const SwimmerCriteria criteria = SetCriteria_Swimmer(x);
    QList<SwimmerRecord> swimmers;
    qint32 lines = 0;
    if (MDBManager::DBMLoadSwimmers(swimmers, criteria, x.withPrivate) > 0) {
        if (x.transferKind == MidYearTransfer || x.transferKind == AnnualTransfer)
            for (SwimmerRecord& r : swimmers)
                r.期中異動 = FieldValue::text(x.transferKind == MidYearTransfer ? QStringLiteral("1") : QString());
        lines = WriteFile_Swimmer(x, swimmers);
    }
    MDBManager::DBMSetAppStatus_Swimmer(criteria, 1, x.stamp, x.transferKind);
    return lines > 0;
}

bool RunExport(Export& x)
{
    bool written = false;
    {
        Db db(DbFile::Main);
        Transaction tx(db);
        Export_Team(x);
        written = Export_Swimmer(x);
        tx.commit();
    }
    // Only a committed export shows its files under their names.
    x.files.putInPlace();
    return written;
}

} // namespace

bool DTRNExport(int /*mode*/, int /*kind*/, int /*format*/, const QString& folder, const QList<ExportKey>& keys,
                const QString& teamCode, qint16 transferKind, bool withPrivate)
{
    Export x;
    x.folder = folder;
    x.keys = keys;
    x.teamCode = teamCode;
    x.transferKind = transferKind;
    x.withPrivate = withPrivate;
    x.stamp = Clock::now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    try {
        return RunExport(x);
    } catch (const AppError& e) {
        // A database or rename failure comes without a procedure's name: the box
        // names the export.
        throw e.source().isEmpty() ? e.withSource(QStringLiteral("MDataTransport::DTRNExport")) : e;
    }
}

} // namespace MDataTransport
