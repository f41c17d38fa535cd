#pragma once
#include <QString>
#include <QVariant>

#include "Messages.h"
#include "Refusal.h"

class Db;

// The system password: the log-in check and the code kept in the organisation record.

// The code of four typed digits under the record's use date (使用日付).
QString MakePasswordCode(const QString& digits, const QString& useDate);

// The log-in check. passwordInput holds the typed password on entry and "OK" or
// "NG" on return; a refusal comes back as its warning (exclamation, titled like
// the fixed warnings) for the caller to show once the database is closed again.
// Creates the organisation record when none exists; a number (given on the command
// line) that no organisation row carries, while there are organisation rows, is
// refused instead (unknownTeamText), nothing written. Database errors reach the caller.
[[nodiscard]] Outcome CheckSystemPassword(QString& passwordInput);

// The refusal of a start with an organisation number the database does not hold,
// with the way a new organisation's record is added: a start with the number of
// an organisation already registered, whose organisation page saved under a new
// number adds a record of that number (the started one's record left as it is).
inline QString unknownTeamText(const QString& teamNo)
{
    return QStringLiteral("  団体番号「%1」の団体は登録されていません。団体番号を確認して、起動し直して下さい。  ").arg(teamNo) +
           QStringLiteral("\r\r  新しい団体を登録するときは、登録済みの団体の団体番号を指定して起動し、"
                          "登録団体情報で新しい団体の団体番号と団体情報を入れて「登録」を押して下さい。\r"
                          "  新しい団体のシステムパスワードは初期パスワードです。  ");
}

// The rowid of the organisation row the log-in and the password screens work on:
// the row of CurrentTeamNo, the row numbered with five blanks for "xxxxx" (the
// organisation named so on the command line), the installation's own organisation
// when CurrentTeamNo is empty (ownTeamQuery); an invalid QVariant when there is none.
QVariant FindLoginTeamRow(Db& db);

// The title of the log-in and password warning boxes: that of the fixed warnings.
inline QString passwordBoxTitle() { return warningBoxTitle(); }
