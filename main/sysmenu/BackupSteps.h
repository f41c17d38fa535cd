#pragma once
#include "EngineProgress.h"

#include <QString>
#include <vector>

// What the backup and the restore expect of the database engine, for their
// progress (EngineProgress): the engine steps each piece of the work takes for a
// database file of a given size, and the share of the time it takes. Measured on
// main databases of 10,000 and 100,000 athletes, whose rows are the bulk of any
// installation; a file of other rows moves the bar less evenly, never past the end
// of a stage before it is over.
namespace BackupSteps {

using Parts = std::vector<EngineProgress::Part>;

// The check of a database file (DatabaseCheck::problem: the engine's integrity
// check, then every value), taking the whole from `from` to `to` percent.
Parts check(const QString& file, int from, int to);
// The copy of the file's rows into a database made afresh from the schema.
Parts copy(const QString& file, int to);
// The copy of the main database the engine writes itself (VACUUM INTO).
Parts vacuum(const QString& file, int to);

} // namespace BackupSteps
