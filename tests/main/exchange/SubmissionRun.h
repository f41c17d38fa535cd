#pragma once
// The submission export as a run of the program makes it once its checks have
// passed: the organisation's record found once, on a database held to the
// export's end, and the files staged as the run stages them.
#include "Database.h"
#include "ExportRuns.h"
#include "MDataTransport.h"
#include "StagedFiles.h"
#include "TeamFilter.h"

#include <QtGlobal>

#include <optional>

// The organisation `teamNo` must have its record.
inline bool exportSubmission(const QString& folder, const ExportKeys& keys, const QString& teamNo, qint16 transferKind,
                             bool withPrivate)
{
    Db db(DbFile::Main);
    const std::optional<TeamOnRecord> team = TeamOnRecord::find(db, teamNo);
    if (!team)
        qFatal("no organisation record of the number");
    StagedFiles files(ExportRuns::RunQuestion());
    return MDataTransport::DTRNExport(folder, keys, *team, transferKind, withPrivate, files);
}
