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
// A file refused for what it holds, said in words alone ("C:\\fd\\Kaironno.txt の 2
// 行目の登録番号「１２３」が 7 桁の半角数字ではありません。"): the error's number
// kept for the callers that tell the faults apart, no standard text before it.
AppError refusal(int number, const QString& words);
// Whether the error is a file refused or failing as it was read (a number of the
// program's own, RunError), not a failure of the database: what the import pages
// show in words alone.
bool isFileFault(const AppError& e);
// The error of a failed system call on a file (errno): its number (FileErrors) and
// a text that names the file and says why (FileErrors::reason).
AppError fromErrno(int err, const QString& path);

} // namespace ExchangeError
