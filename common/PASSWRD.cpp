#include "PASSWRD.h"

#include "DANINIT.h"
#include "Database.h"
#include "Settings.h"
#include "State.h"
#include "TeamFilter.h"
#include "Text.h"

#include <cmath>

namespace {

int digitAt(const QString& s, int pos)
{
    if (pos < 1 || pos > s.size())
        return 0;
    const QChar c = s[pos - 1];
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0;
}

const QString kChangedAlready = QStringLiteral("  既に「ＰＡＳＳＷＯＲＤ」 は、変更されています。 確認して下さい。  ");
const QString kNotChangedYet = QStringLiteral("  システムを使用するパスワードの変更が行われていません。 設定して下さい。  ");
const QString kWrongPassword = QStringLiteral("  入力されたパスワードに誤りがあります。パスワードを確認して下さい。  ");

QString formatWarning()
{
    return QStringLiteral(" PASSWORD の形式に誤りがあります。形式を確認して下さい。") + QLatin1Char('\r') +
           QStringLiteral(" * PASSWORD が未入力状態｡ ") + QLatin1Char('\r') +
           QStringLiteral(" * PASSWORD が数字４桁ではない。") + QLatin1Char('\r') +
           QStringLiteral(" * PASSWORD に数字以外の文字が入力されている。");
}

// The row the constructor has just added to the empty table.
QVariant createdTeamRow(Db& db)
{
    Query q = teamQuery(db, QStringLiteral("SELECT rowid AS r FROM 登録団体情報"), QString(),
                        QStringLiteral("ORDER BY rowid DESC LIMIT 1"));
    return q.next() ? q.value(QStringLiteral("r")) : QVariant();
}

bool anyTeamRow(Db& db)
{
    Query q(db, QStringLiteral("SELECT 1 AS x FROM 登録団体情報 LIMIT 1"));
    q.exec();
    return q.next();
}

// The number of the row the password was proved against, as the program then
// works on it: an accepted log-in opens that organisation and no other.
QString numberOfRow(Db& db, const QVariant& row)
{
    Query q(db, QStringLiteral("SELECT 団体番号 FROM 登録団体情報 WHERE rowid = :r"));
    q.bind(QStringLiteral(":r"), row).exec();
    return q.next() ? q.text(QStringLiteral("団体番号")) : QString();
}

// Accepted, or refused with its warning; a row that has gone is refused silently.
struct RowCheck {
    bool ok = false;
    Outcome warning;
};

RowCheck refused(const QString& text) { return {false, warningRefusal(text)}; }

// The stored use count when it is a whole number of uses from 0 to 8 ("3", " 3",
// "3.0"); none for any other text.
std::optional<int> useCount(const QString& stored)
{
    const std::optional<double> n = Text::number(stored);
    if (!n || *n != std::trunc(*n))
        return std::nullopt;
    return Text::whole(*n, 0, 8);
}

RowCheck checkRow(Db& db, const QVariant& row, const QString& typed)
{
    Query q(db, QStringLiteral("SELECT 機密保護, 使用日付, 使用回数 FROM 登録団体情報 WHERE rowid = :r"));
    q.bind(QStringLiteral(":r"), row).exec();
    if (!q.next())
        return {};
    const QString stored = q.text(QStringLiteral("機密保護"));
    const QString defaultPassword = Settings::defaultSystemPassword();

    if (typed == defaultPassword) {
        if (stored != defaultPassword)
            return refused(kChangedAlready);
        // The uses so far, "0" to "8"; a count no use of the program writes (a
        // restored backup's "1e300", "1e400", "-5" or "7.5", a text that is no
        // number, no value at all) counts as used up, so that the limit holds
        // whatever the record carries: a count with a fraction is never rounded
        // into fresh uses.
        const std::optional<int> used = useCount(q.text(QStringLiteral("使用回数")));
        const int n = used ? *used + 1 : 9;
        if (n < 9) {
            db.execute(QStringLiteral("UPDATE 登録団体情報 SET 使用回数 = :n WHERE rowid = :r"),
                       {{QStringLiteral(":n"), QString::number(n)}, {QStringLiteral(":r"), row}});
            return {true, std::nullopt};
        }
        return refused(kNotChangedYet);
    }

    if (!Text::isDigits(typed, 4))
        return refused(formatWarning());
    const QString useDate = q.text(QStringLiteral("使用日付"));
    state().PasswordDate = useDate;
    if (MakePasswordCode(typed, useDate) == stored) {
        state().LoggedIn = QStringLiteral("1");
        return {true, std::nullopt};
    }
    return refused(kWrongPassword);
}

} // namespace

LoginForm loginForm(const QString& teamNo)
{
    if (teamNo.isEmpty())
        return LoginForm::Own;
    if (teamNo == QLatin1String("xxxxx") || Text::trim(teamNo).isEmpty())
        return LoginForm::NotNumbered;
    return LoginForm::Number;
}

QVariant FindLoginTeamRow(Db& db)
{
    const QString& no = state().CurrentTeamNo;
    const QString key = loginForm(no) == LoginForm::NotNumbered ? Text::spaces(5) : no;
    Query q = ownTeamQuery(db, QStringLiteral("SELECT rowid AS r FROM 登録団体情報"), key);
    return q.next() ? q.value(QStringLiteral("r")) : QVariant();
}

QString MakePasswordCode(const QString& digits, const QString& useDate)
{
    const int t[4] = {digitAt(digits, 1), digitAt(digits, 2), digitAt(digits, 3), digitAt(digits, 4)};
    const int d[4] = {digitAt(useDate, 6), digitAt(useDate, 7), digitAt(useDate, 9), digitAt(useDate, 10)};
    int start = d[1] + d[3];
    // Positions count from 1: a date whose digits add up to 0 (10, 20 or 30
    // October, or no date) starts the window at position 1, in the check and in
    // the change alike, so such an organisation can still set its password.
    if (start < 1)
        start = 1;
    const QString window = Text::mid(Settings::passwordCodeTable(), start, 18);
    QString code;
    for (int i = 0; i < 4; ++i) {
        const int pos = t[i] + d[i] + 1;
        if (pos <= window.size())
            code += window[pos - 1];
    }
    return code;
}

Outcome CheckSystemPassword(QString& passwordInput)
{
    ProgramState& st = state();
    const QString typed = passwordInput;
    const LoginForm form = loginForm(st.CurrentTeamNo);
    RowCheck result;
    QString provedNumber;
    qint64 provedRow = 0;
    {
        Db db(DbFile::Main);
        QVariant row = FindLoginTeamRow(db);
        if (!row.isValid() && anyTeamRow(db)) {
            // The organisations there are open with their own passwords only: no
            // fresh record is made beside them, none of them is replaced, and
            // none is opened in place of the one named.
            passwordInput = QStringLiteral("NG");
            return warningRefusal(form == LoginForm::Number ? unknownTeamText(st.CurrentTeamNo) : notNumberedTeamText());
        }
        if (!row.isValid()) {
            // A database without any organisation: its fresh record, the one
            // organisation there is (a start with a number works on it as one without).
            CreateDefaultTeamRecord();
            row = createdTeamRow(db);
            if (form == LoginForm::Number)
                st.CurrentTeamNo = QString();
        }
        if (row.isValid()) {
            result = checkRow(db, row, typed);
            provedNumber = numberOfRow(db, row);
            provedRow = row.toLongLong();
        }
    }
    passwordInput = result.ok ? QStringLiteral("OK") : QStringLiteral("NG");
    if (result.ok) {
        // The program works on the record the password was proved against, under
        // the number as that record carries it: a start of "27001" opens a record
        // stored as "27001 " and then finds it, its athletes and its files alike.
        // A number of blanks alone is the organisation not numbered yet; the
        // installation's own organisation not numbered yet is every organisation's
        // (the one there is).
        const bool blank = Text::trim(provedNumber).isEmpty();
        if (loginForm(st.CurrentTeamNo) == LoginForm::NotNumbered)
            st.CurrentTeamNo = Text::spaces(5);
        else if (st.CurrentTeamNo.isEmpty())
            st.CurrentTeamNo = blank ? QString() : provedNumber;
        else if (!blank)
            st.CurrentTeamNo = provedNumber;
        st.ProvedTeamRow = provedRow;
    }
    return result.warning;
}
