#pragma once
#include <QString>

// The system password: the log-in check and the code kept in the organisation record.

// The code of four typed digits under the record's use date (使用日付).
QString MakePasswordCode(const QString& digits, const QString& useDate);

// The log-in check. passwordInput holds the typed password on entry and "OK" or
// "NG" on return; every refusal shows its own warning box. Creates the organisation
// record when none exists. Database errors reach the caller.
void CheckSystemPassword(QString& passwordInput);

// The title of the log-in and password warning boxes.
inline QString passwordBoxTitle() { return QStringLiteral("KAIRON/Win"); }
