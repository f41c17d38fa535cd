#pragma once
#include <QString>

// The databases' schema, kept as SQL in the repository and built into the
// programs. The install step makes the empty database files from it.
namespace Schema {
// SQL text of the main (and template) database.
QString mainSql();
// Creates a database file from SQL when the file is absent. Returns true when it
// made the file, false when one was already there (it is never replaced).
// Throws AppError when the file cannot be made.
bool createIfAbsent(const QString& path, const QString& sql);
} // namespace Schema
