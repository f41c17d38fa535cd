#pragma once
#include "AppError.h"

#include <QString>

// The errors of file and value handling, by their numbers and texts. A detail
// (the file, the item) may follow the text.
namespace ExchangeError {

// The numbers are the program's own (RunError), reached here by the same names.
using namespace RunError;

// The standard text of an error number.
QString text(int number);
// The error with its standard text, followed by the detail in brackets when given.
AppError make(int number, const QString& detail = {});
// The error of a failed system call on a file (errno): its number (FileErrors) and
// a text that names the file and says why (FileErrors::reason).
AppError fromErrno(int err, const QString& path);

} // namespace ExchangeError
