#pragma once
#include <QString>

// What the errno of a failed file operation means, in the program's words: the one
// table of the system's file errors the program tells apart, with the program's
// error number (RunError) and the reason shown to the user.
namespace FileErrors {

// The program's error number for the failure: PathNotFound, PermissionDenied,
// DiskFull, DiskNotReady, or PathFileAccess for any other.
int number(int err);
// Why it failed, as a sentence ("ディスクの空き容量が足りません。"), always in
// Japanese: an error the table does not hold by its number
// ("システムのエラーです。(エラー番号 22)"). The words are a
// writer's (EACCES: "書き込みが許可されていません。"): a file that may not be read
// is told by RegularFile::refused.
QString reason(int err);

} // namespace FileErrors
