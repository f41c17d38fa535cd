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
// The password is proved against the row of FindLoginTeamRow alone, and an
// accepted log-in leaves CurrentTeamNo naming that row by its number as the row
// carries it (for a start without a number too; five blanks for "xxxxx"), so the
// screens then load the organisation whose password was typed, and ProvedTeamRow
// naming the row itself (the proof the works of every organisation ask for:
// InstallationOwner). In a database
// without any organisation the fresh record is made first. While there are
// organisation rows, a number (given on the command line) that none carries is
// refused (unknownTeamText), and so is "xxxxx" when no row is numbered with five
// blanks (notNumberedTeamText): nothing is written, no row made, deleted or
// replaced. Database errors reach the caller.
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

// The refusal of "xxxxx" (the organisation not numbered yet) in a database whose
// organisations are all numbered.
inline QString notNumberedTeamText()
{
    return QStringLiteral("  団体番号のない団体（xxxxx）は登録されていません。登録済みの団体の団体番号を指定するか、"
                          "団体番号を指定しないで起動し直して下さい。  ");
}

// Which organisation a number of the program names at the log-in: the
// installation's own (the empty number), the organisation not numbered yet
// ("xxxxx" or blanks: the row numbered with five blanks), or the one of that number.
enum class LoginForm { Own, NotNumbered, Number };
LoginForm loginForm(const QString& teamNo);

// The rowid of the organisation row the log-in and the password screens work on:
// the row of CurrentTeamNo, the row numbered with five blanks for "xxxxx" or
// blanks, the installation's own organisation when CurrentTeamNo is empty
// (ownTeamQuery); an invalid QVariant when there is none.
QVariant FindLoginTeamRow(Db& db);

// The title of the log-in and password warning boxes: that of the fixed warnings.
inline QString passwordBoxTitle() { return warningBoxTitle(); }
