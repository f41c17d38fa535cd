#include "FieldChecks.h"

#include "Clock.h"
#include "Messages.h"
#include "Sjis.h"
#include "Text.h"

namespace {

// Month lengths: the length of month m is the two characters at position 3m - 2.
const QString kMonthLengths = QStringLiteral("31 28 31 30 31 30 31 31 30 31 30 31");
// Category and grade by school age n: the character at position n.
const QString kCategoryByAge = QStringLiteral("000000111111222333");
const QString kGradeByAge = QStringLiteral("000000123456123123");

int intVal(const QString& s) { return Text::wholeVal(s).value_or(0); }

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The date parts are compared as texts; each must also be digits, so that a text
// such as "19a0" or "1a" that sorts between the limits is not taken for a date.
bool dateIsValid(const QString& dateText)
{
    if (dateText.size() != 10)
        return false;
    const QString year = dateText.mid(0, 4);
    const QString month = dateText.mid(5, 2);
    const QString day = dateText.mid(8, 2);
    if (!Text::isDigits(year) || !Text::isDigits(day))
        return false;

    const QString upperYear = QString::number(Clock::today().year());
    if (year < QLatin1String("1900") || year > upperYear)
        return false;

    if (month < QLatin1String("01") || month > QLatin1String("12"))
        return false;
    const int m = intVal(month);
    if (m < 1 || m > 12 || !Text::isDigits(month))
        return false;

    QString monthLength = kMonthLengths.mid(3 * m - 3, 2);
    if (m == 2)
        monthLength = leapYear(intVal(year)) ? QStringLiteral("29") : QStringLiteral("28");

    return day >= QLatin1String("01") && day <= monthLength;
}

// Month and day joined as a number: 1 April gives 401.
int monthDay(const QString& dateText) { return intVal(dateText.mid(5, 2) + dateText.mid(8, 2)); }

} // namespace

QString birthDateWarning()
{
    return QStringLiteral("    生年月日　入力値に誤りがあります、確認してください。    ");
}

Outcome CheckBirthDate(const QString& dateText)
{
    if (dateIsValid(dateText))
        return std::nullopt;
    return Refusal{birthDateWarning(), MsgBox::NoIcon};
}

int SchoolAge(const QString& birthDate)
{
    const QDate today = Clock::today();
    const int todayMd = today.month() * 100 + today.day();
    const int birthMd = monthDay(birthDate);
    int n = today.year() - intVal(birthDate.left(4));
    // 2 April is the first day of a school year: a child born on 1 April goes with
    // those born before it, and on 1 April itself the old school year still runs.
    if (todayMd >= 402 && todayMd <= 1231 && birthMd >= 101 && birthMd <= 401)
        ++n;
    else if (todayMd >= 101 && todayMd <= 401 && birthMd >= 402 && birthMd <= 1231)
        --n;
    return n;
}

void DeriveSchoolGrade(const QString& birthDate, QString& category, QString& grade)
{
    const int n = SchoolAge(birthDate);
    const auto fromTables = [&] {
        category = kCategoryByAge.mid(n - 1, 1);
        grade = kGradeByAge.mid(n - 1, 1);
    };

    if (category == QLatin1String("1") || category == QLatin1String("2") || category == QLatin1String("3")) {
        if (n >= 7 && n <= 18) {
            fromTables();
        } else if (n > 18) {
            category = QStringLiteral("5");
            grade = QStringLiteral("0");
        }
    } else if (category == QLatin1String("0")) {
        if (n == 7) {
            category = QStringLiteral("1");
            grade = QStringLiteral("1");
        }
    } else if (category.size() == 1 && category >= QLatin1String("4") && category <= QLatin1String("8")) {
        // 大学, 一般, 高専 and the two codes above them are kept as they are.
    } else if (n < 1) {
        category = QStringLiteral("0");
        grade = QStringLiteral("0");
    } else if (n >= 7 && n <= 18) {
        fromTables();
    } else {
        category.clear();
        grade.clear();
    }
}

int RegistrationCheckDigit(const QString& number)
{
    static constexpr int weights[6] = {1, 3, 4, 3, 1, 2};
    int sum = 10;
    for (int i = 0; i < 6; ++i) {
        const QChar c = i < number.size() ? number[i] : QChar();
        const int d = c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0;
        sum += weights[i] * d;
    }
    return sum % 10;
}

void CheckRegistrationNumber(const QString& number, int& badFlag)
{
    // A number the federation issued is seven half-width digits; anything else
    // (letters, blanks, full-width digits) is not one, whatever its last character.
    if (number.size() < 7 || !Text::isDigits(number.left(7))) {
        badFlag = 1;
        return;
    }
    badFlag = number[6].unicode() - '0' == RegistrationCheckDigit(number) ? 0 : 1;
}

int FieldByteLimit(ByteField field) { return field == ByteField::Name ? 16 : 26; }

int FitByteLength(QString& text, ByteField field)
{
    text = Text::trim(text);
    const int limit = FieldByteLimit(field);
    int bytes = 0;
    int units = 0;
    for (char32_t ch : text.toUcs4()) {
        bytes += Sjis::charBytes(ch);
        if (bytes > limit)
            break;
        units += ch > 0xFFFF ? 2 : 1;
    }
    // A half-width kana is not parted from its voiced mark.
    return int(Text::cutKeepingMarks(text, units));
}

bool HasWrongWidthChars(const QString& text, int mode)
{
    const int wrongWidth = mode == 0 ? 1 : 2;
    for (char32_t ch : text.toUcs4())
        if (Sjis::charBytes(ch) == wrongWidth)
            return true;
    return false;
}

QString UnwritableFileChar(const QString& text)
{
    // The whole text at once first: the exports check every text they write.
    const bool anyBreakOrQuote = text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\r')) ||
                                 text.contains(QLatin1Char('\n'));
    if (!anyBreakOrQuote && Sjis::encodable(text))
        return {};
    for (char32_t ch : text.toUcs4()) {
        const QString one = QString::fromUcs4(&ch, 1);
        if (ch == U'"' || ch == U'\r' || ch == U'\n' || !Sjis::encodable(one))
            return one;
    }
    return {};
}

QString fileTextWarning(const QString& character)
{
    // A character that cannot be seen is named by its code.
    const char32_t ch = character.toUcs4().value(0);
    const QChar::Category k = QChar::category(ch);
    const bool unseen = k == QChar::Other_Control || k == QChar::Other_Format || k == QChar::Separator_Line ||
                        k == QChar::Separator_Paragraph || k == QChar::Separator_Space ||
                        k == QChar::Mark_NonSpacing || k == QChar::Mark_SpacingCombining || k == QChar::Mark_Enclosing;
    const QString named = unseen ? QStringLiteral("文字コード U+%1 の文字").arg(QString::number(uint(ch), 16).toUpper().rightJustified(4, QLatin1Char('0')))
                                 : QStringLiteral("「%1」").arg(character);
    return QStringLiteral("   %1は、提出用のファイルに書き出せない文字です。別の文字に直して下さい。").arg(named);
}

Outcome CheckFileText(const QString& text)
{
    const QString bad = UnwritableFileChar(text);
    if (bad.isEmpty())
        return std::nullopt;
    return warningRefusal(fileTextWarning(bad));
}
