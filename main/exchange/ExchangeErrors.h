#pragma once
#include "AppError.h"

#include <QString>

// The errors of file and value handling, by their numbers and texts. A detail
// (the file, the item) may follow the text.
namespace ExchangeError {

constexpr int InvalidCall = 5;      // a value the file cannot carry
constexpr int Overflow = 6;
constexpr int TypeMismatch = 13;
constexpr int FileNotFound = 53;
constexpr int BadRecordLength = 59; // a fixed-length record not of its length
constexpr int DiskFull = 61;
constexpr int InputPastEnd = 62;
constexpr int PermissionDenied = 70;
constexpr int DiskNotReady = 71;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int InvalidUseOfNull = 94;

// The standard text of an error number.
QString text(int number);
// The error with its standard text, followed by the detail in brackets when given.
AppError make(int number, const QString& detail = {});
// The error of a failed system call on a file (errno), with the file as detail.
AppError fromErrno(int err, const QString& path);

} // namespace ExchangeError
