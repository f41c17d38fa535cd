#pragma once
#include "AppError.h"
#include "LeftoverClearing.h"

#include <QList>
#include <QString>
#include <QStringList>

// The folders the exports write to, so that KAIRON's start can clear what an export
// killed half-way left in each of them (LeftoverClearing::clear): the floppy
// folder, and every other folder an export has written to (one picked with "…"),
// kept in the program's own list (listPath) until a start finds it clear. The
// folders that earlier versions listed in the settings file are cleared too; the
// settings file, the user's own, is only read.
namespace ExportFolders {

// The list: Data/ExportFolders.txt in the program folder, one folder a line
// (UTF-8; "%", a line break and a carriage return in a path written as %25, %0A
// and %0D), written whole. Changed only under an advisory lock on
// Data/ExportFolders.txt.lock (left in place). Either of them that is no regular
// file (a named pipe, a folder) is refused at once, never waited on, as is a list
// with a line longer than any folder's path can be (PATH_MAX bytes), met as it
// is read a block at a time.
QString listPath();

// Adds `folder` to the list (the floppy folder is always cleared and is not
// listed). Fails with an AppError naming the list when it cannot be written.
void remember(const QString& folder);

// Clears the leftovers in the floppy folder, then in every listed one (LeftoverClearing::clear,
// asking `question` about the ended runs' work), KAIRON's start: the listed
// folders then clear of this machine's runs leave the list, which is read to
// learn the folders and, when some leave it, read again and written once under
// its lock, whatever its length. A folder that is not there (a medium taken out)
// stays listed, as does one that cannot be looked at or read or holds what the
// clearing cannot settle, to be cleared once it can be; these are told. Returns
// the failures, one for each folder that failed or holds an ended run nobody here
// can judge (LeftoverClearing::undecided), one for each folder where files another
// program placed since stand under an undone run's names
// (LeftoverClearing::leftStanding), and one for the list, in the order met.
QList<AppError> clearAll(const LeftoverClearing::CommitQuestion& question);

} // namespace ExportFolders
