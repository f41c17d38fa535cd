#pragma once
#include "PASSWRD.h"

#include <QString>
#include <QVariant>

class Db;

// The organisation row the password screens work on is the log-in check's
// (FindLoginTeamRow).

// The outcome of a password change, in the order the checks run.
enum class PasswordChangeResult {
    Changed,
    CurrentNotFourCharacters,   // the current password is not four characters
    NewNotFourDigits,           // the new password or its repetition is not four digits
    RepeatDiffers,              // the repetition differs from the new password
    NoTeam,                     // no organisation row
    CurrentWrong,               // the current password does not prove
};

// Proves the current password against the organisation row and stores the code
// of the new one (under the row's unchanged use date). On success LoggedIn
// becomes "0", so the password is asked again. Database errors reach the caller.
PasswordChangeResult ChangeSystemPassword(const QString& current, const QString& newPassword,
                                          const QString& repeated);

// The text in full-width letters, as the change screen names the default password.
QString toFullWidth(const QString& text);
