#pragma once
#include <QString>
#include <QStringList>

// The folders the exports write to, so that KAIRON's start can clear what an export
// killed half-way left in each of them (StagedFiles::removeLeftovers): the floppy
// folder, and every other folder an export has written to (one picked with "…"),
// kept in the program's own list (listPath) until a start finds it clear. The
// folders that earlier versions listed in the settings file are cleared too; the
// settings file, the user's own, is only read.
namespace ExportFolders {

// The list: Data/ExportFolders.txt in the program folder, one folder a line
// (UTF-8; "%", a line break and a carriage return in a path written as %25, %0A
// and %0D), written whole.
QString listPath();

// Adds `folder` to the list (the floppy folder is always cleared and is not
// listed). Fails with an AppError naming the list when it cannot be written.
void remember(const QString& folder);

// The folders the start clears: the floppy folder, then every listed one.
QStringList toClear();

// Clears the leftovers in `folder` (failing as StagedFiles::removeLeftovers does);
// a listed folder that is then clear of this machine's runs leaves the list. A
// folder that is not there (a medium taken out) or that cannot be read stays
// listed, to be cleared once it can be.
void clear(const QString& folder);

} // namespace ExportFolders
