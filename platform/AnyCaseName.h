#pragma once
#include <QString>
#include <QStringList>

// Files that come from another system (a floppy written elsewhere, a folder copied
// from a stick) may carry their names in any letter case: `KRNMERBK.MDB`,
// `krnmerdt.csv`. Every place that looks for a file of a fixed name in a folder asks
// here, so that all of them take the same file.
//
// An entry of every kind counts (a file, a link, a named pipe, a folder): the caller
// opens it as its kind of file allows and refuses the rest with a reason, instead of
// overlooking it. The exact name comes first, then the other spellings in name order.
namespace AnyCaseName {

// The names in `folder` that spell `name` in any letter case (names only, no path).
// A folder that cannot be read holds none; its errno goes to *error when given.
QStringList spellings(const QString& folder, const QString& name, int* error = nullptr);

// The path of the first spelling, or an empty text when the folder holds none (or
// cannot be read: *error tells it when given).
QString find(const QString& folder, const QString& name, int* error = nullptr);

} // namespace AnyCaseName
