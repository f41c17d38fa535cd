/*
 * Checks a requested system-password change and stores the new code, and converts text to
 * full-width letters. The checks run in the order of PasswordChangeResult, and the main database
 * is opened only after the three inputs pass their shape checks.
 */
#include "PasswordChange.h"

#include "Database.h"
#include "PASSWRD.h"
#include "Settings.h"
#include "State.h"
#include "Text.h"

PasswordChangeResult ChangeSystemPassword(const QString& current, const QString& newPassword,
                                          const QString& repeated)
{
    if (current.size() != 4)
        return PasswordChangeResult::CurrentNotFourCharacters;
    if (!Text::isDigits(newPassword, 4) || !Text::isDigits(repeated, 4))
        return PasswordChangeResult::NewNotFourDigits;
    if (repeated != newPassword)
        return PasswordChangeResult::RepeatDiffers;

    Db db(DbFile::Main);
    const QVariant row = FindLoginTeamRow(db);
    if (!row.isValid())
        return PasswordChangeResult::NoTeam;

    Query q(db, QStringLiteral("SELECT 機密保護, 使用日付 FROM 登録団体情報 WHERE rowid = :r"));
    q.bind(QStringLiteral(":r"), row).exec();
    if (!q.next())
        return PasswordChangeResult::NoTeam;
    const QString stored = q.text(QStringLiteral("機密保護"));
    const QString useDate = q.text(QStringLiteral("使用日付"));

    const QString defaultPassword = Settings::defaultSystemPassword();
    // A current password equal to the default proves only while the stored value is that default
    // text itself; any other current password must be four digits whose code under the row's use
    // date equals the stored value.
    const bool proven = current == defaultPassword
                            ? stored == defaultPassword
                            : Text::isDigits(current, 4) && MakePasswordCode(current, useDate) == stored;
    if (!proven)
        return PasswordChangeResult::CurrentWrong;

    // The new code is made under the same use date that the proof above reads, so the next proof
    // of this password gives the same code.
    db.execute(QStringLiteral("UPDATE 登録団体情報 SET 機密保護 = :code WHERE rowid = :r"),
               {{QStringLiteral(":code"), MakePasswordCode(newPassword, useDate)}, {QStringLiteral(":r"), row}});
    // Clearing LoggedIn makes the next launcher ask for the password again.
    state().LoggedIn = QStringLiteral("0");
    return PasswordChangeResult::Changed;
}

QString toFullWidth(const QString& text)
{
    QString out;
    for (QChar c : text) {
        const ushort u = c.unicode();
        // A space becomes the ideographic space U+3000, and printable ASCII 0x21 to 0x7E moves up
        // by 0xFEE0; for example '1' (0x31) becomes U+FF11. Any other character is kept as it is.
        if (u == 0x20)
            out += QChar(0x3000);
        else if (u > 0x20 && u < 0x7F)
            out += QChar(ushort(u + 0xFEE0));
        else
            out += c;
    }
    return out;
}
