#pragma once
#include <QString>
#include <QStringList>

// The folders the exports write to, so that KAIRON's start can clear what an export
// killed half-way left in each of them (StagedFiles::removeLeftovers): the floppy
// folder, and every other folder an export has written to (one picked with "…"),
// kept in a small list with the settings until a start finds it clear.
namespace ExportFolders {

// Adds `folder` to the list (the floppy folder is always cleared and is not
// listed). Fails with an AppError naming the settings file when it cannot be
// written.
void remember(const QString& folder);

// The folders the start clears: the floppy folder, then every listed one.
QStringList toClear();

// Clears the leftovers in `folder` (failing as StagedFiles::removeLeftovers does);
// a listed folder that is then clear of this machine's runs leaves the list. A
// folder that is not there (a medium taken out) stays listed.
void clear(const QString& folder);

} // namespace ExportFolders
