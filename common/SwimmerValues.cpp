/*
 * Checks and normalizes an athlete's stored values the way the athlete page reads them:
 * registration and old numbers, birth dates in several written forms, sex, school category and
 * grade, kana and kanji names, disciplines, registration kind and password. The single-value
 * checks (problem, gradeProblem, kanaNameProblem, oldNumberProblem, passwordProblem) each return a
 * message line or nothing. refusedByPage runs them over one athlete's CarriedValues, while
 * refusedByPageSql states the same rules as one SQL condition over the athletes' table. The
 * remaining helpers build the message lines and the capped lists that name athletes.
 */
#include "SwimmerValues.h"

#include "FieldChecks.h"
#include "Clock.h"
#include "KanaName.h"
#include "KanjiName.h"
#include "Text.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>

namespace SwimmerValues {

namespace {

// The digits at `from` on as a number; -1 when one of them is no digit.
int digitsAt(const QString& text, qsizetype from, qsizetype count)
{
    // Callers check the length first, because no index is bounds-checked here. For example,
    // digitsAt("1985/04/01", 5, 2) reads "04" and gives 4, and any non-digit in the range gives
    // -1.
    int n = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// "yyyy/mm/dd", slashes included (the same-person search and the match key read
// them so), a day of the calendar from the year 1900 on.
bool isRealDate(const QString& value)
{
    // The shape is tested first, then the digits, then the calendar. "1990/02/30" passes the shape
    // test but fails QDate::isValid.
    if (value.size() != 10 || value[4] != QLatin1Char('/') || value[7] != QLatin1Char('/'))
        return false;
    const int year = digitsAt(value, 0, 4), month = digitsAt(value, 5, 2), day = digitsAt(value, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return false;
    return year >= 1900 && QDate(year, month, day).isValid();
}

} // namespace

QString registrationNumber(const QString& text) { return Text::trim(text); }

// The test runs on the raw UTF-8 bytes, so any byte from 0x80 up, such as part of a full-width
// digit, fails. An empty value passes, and " 1234567" fails on its leading blank.
bool isShownNumberUtf8(QByteArrayView stored)
{
    // Half-width characters only: a full-width digit or blank is shown otherwise.
    for (const char c : stored)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return stored.isEmpty() || (stored.front() != ' ' && stored.back() != ' ');
}

// Only full-width digits are mapped, after trimming. "１２３４５６７" becomes "1234567", and any other
// character stays as it is.
QString heldNumber(const QString& text)
{
    QString n = registrationNumber(text);
    for (QChar& c : n)
        if (c.unicode() >= u'０' && c.unicode() <= u'９')
            c = QChar(char16_t(c.unicode() - u'０' + u'0'));
    return n;
}

// This is the inverse of heldNumber's digit mapping: half-width digits become full-width and every
// other character is kept.
QString fullWidthTwin(const QString& heldNumber)
{
    QString n = heldNumber;
    for (QChar& c : n)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QChar(char16_t(c.unicode() - u'0' + u'０'));
    return n;
}

// Both empty and seven digits pass, and the test runs after trimming.
bool isRegistrationNumber(const QString& text)
{
    const QString n = registrationNumber(text);
    return n.isEmpty() || Text::isDigits(n, 7);
}

// Only a number of seven digits is tested, so an empty or malformed number never counts as a
// failed check digit. CheckRegistrationNumber reports a failure by leaving `bad` non-zero.
bool checkDigitFails(const QString& text)
{
    const QString n = registrationNumber(text);
    if (!Text::isDigits(n, 7))
        return false;
    int bad = 0;
    CheckRegistrationNumber(n, bad);
    return bad != 0;
}

// Both sides are compared after trimming. A number equal to the stored one, such as " 1234567"
// against "1234567", is not tested, because only a number typed anew has its check digit tested.
bool checkDigitTested(const QString& number, const QString& stored)
{
    return registrationNumber(number) != registrationNumber(stored);
}

QString checkDigitNote(const QString& number)
{
    return QStringLiteral("登録番号「%1」").arg(registrationNumber(number));
}

// Two-digit years below 15 fall in the 2000s and the rest in the 1900s. So 14 gives 2014, 15 gives
// 1915 and 85 gives 1985.
int centuryOf(int twoDigitYear) { return twoDigitYear < 15 ? 2000 + twoDigitYear : 1900 + twoDigitYear; }

namespace {

// Whether the characters at `at` are `count` half-width digits.
bool digits(const QString& t, qsizetype at, qsizetype count) { return digitsAt(t, at, count) >= 0; }

} // namespace

// After trimming, the value must be eight characters with digit pairs at 0, 3 and 6, and any
// non-digit at 2 and 5. So "85/04/01" and "85.04.01" pass, but "85040101" fails.
bool isTwoDigitYearDate(const QString& stored)
{
    const QString t = Text::trim(stored);
    return t.size() == 8 && digits(t, 0, 2) && digits(t, 3, 2) && digits(t, 6, 2) && !t[2].isDigit() && !t[5].isDigit();
}

// The result is always yyyy/mm/dd, but month and day are not range-checked here. "85/13/45" reads
// as "1985/13/45", and problem() then refuses it through isRealDate.
std::optional<QString> readBirthDate(const QString& stored)
{
    // Full-width digits and signs read as their half-width twins.
    const QString t = Text::toHalfWidth(Text::trim(stored));
    if (isTwoDigitYearDate(t))
        return QString::number(centuryOf(digitsAt(t, 0, 2))) + QLatin1Char('/') + t.mid(3, 2) + QLatin1Char('/') + t.mid(6, 2);
    // A four-digit year with non-digit separators has its separators replaced by slashes, so
    // "1985.04.01" becomes "1985/04/01".
    if (t.size() == 10 && digits(t, 0, 4) && digits(t, 5, 2) && digits(t, 8, 2) && !t[4].isDigit() && !t[7].isDigit()) {
        if (t[4] == QLatin1Char('/') && t[7] == QLatin1Char('/'))
            return t;
        return t.left(4) + QLatin1Char('/') + t.mid(5, 2) + QLatin1Char('/') + t.mid(8, 2);
    }
    // A month or day of one digit ("1990/1/5", "85-4-1"), or the date written in
    // kanji ("1990年1月15日").
    static const QRegularExpression loose(QStringLiteral("^([0-9]{4}|[0-9]{2})(?:([/.-])([0-9]{1,2})\\2([0-9]{1,2})|"
                                                         "年([0-9]{1,2})月([0-9]{1,2})日)$"));
    // The back-reference \2 makes both separators the same sign, so "1990/1-5" does not match and
    // gives nothing.
    const QRegularExpressionMatch m = loose.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    // A two-digit year goes through centuryOf, so "85-4-1" gives "1985/04/01".
    const QString year = m.captured(1).size() == 2 ? QString::number(centuryOf(m.captured(1).toInt())) : m.captured(1);
    // The kanji form leaves group 2 empty, so its month and day are in groups 5 and 6. For
    // example, "1990年1月15日" gives "1990/01/15".
    const bool kanji = m.captured(2).isEmpty();
    const auto twoDigits = [](const QString& n) { return n.rightJustified(2, QLatin1Char('0')); };
    return year + QLatin1Char('/') + twoDigits(m.captured(kanji ? 5 : 3)) + QLatin1Char('/') + twoDigits(m.captured(kanji ? 6 : 4));
}

// A date that cannot be read comes back trimmed but otherwise as stored. This lets lines still
// show it, and problem() then refuses it.
QString birthDate(const QString& stored)
{
    std::optional<QString> date = readBirthDate(stored);
    return date ? *date : Text::trim(stored);
}

std::optional<QString> problem(const QString& field, const QString& value)
{
    // The current year comes from Clock, and a birth year from it on is refused.
    return problem(field, value, Clock::today().year());
}

std::optional<QString> problem(const QString& field, const QString& value, int thisYear)
{
    return problem(ruleOf(field), value, thisYear);
}

// Any other column name maps to Rule::None, which checks nothing.
Rule ruleOf(const QString& field)
{
    if (field == QStringLiteral("登録番号"))
        return Rule::RegistrationNumber;
    if (field == QStringLiteral("男女性別"))
        return Rule::Sex;
    if (field == QStringLiteral("生年月日"))
        return Rule::BirthDate;
    if (field == QStringLiteral("選手学種"))
        return Rule::SchoolCategory;
    return Rule::None;
}

std::optional<QString> problem(Rule rule, const QString& value, int thisYear)
{
    switch (rule) {
    case Rule::RegistrationNumber:
        if (!isRegistrationNumber(value))
            return QStringLiteral("登録番号「%1」が 7 桁の数字ではありません").arg(value);
        break;
    case Rule::Sex:
        if (!value.isEmpty() && value != QLatin1String("1") && value != QLatin1String("2"))
            return QStringLiteral("性別「%1」が 1 (男) でも 2 (女) でもありません").arg(value);
        break;
    case Rule::BirthDate: {
        // Tested as it is read (birthDate): "85/04/01" is 1985/04/01.
        const QString date = birthDate(value);
        // An empty date, or one of blanks only, is not a problem here. Whether it is required is
        // decided by refusedByPage.
        if (date.isEmpty())
            return std::nullopt;
        if (!isRealDate(date))
            return QStringLiteral("生年月日「%1」が 1900 年以降の正しい日付ではありません").arg(value);
        // The athlete page's year box takes a year before this one.
        if (digitsAt(date, 0, 4) >= thisYear)
            return QStringLiteral("生年月日「%1」が今年以降の日付です").arg(value);
        break;
    }
    case Rule::SchoolCategory:
        // The category must be exactly one character from 0 to 6, or empty.
        if (!value.isEmpty() && (value.size() != 1 || value[0] < QLatin1Char('0') || value[0] > QLatin1Char('6')))
            return QStringLiteral("学種「%1」が 0 から 6 の数字ではありません").arg(value);
        break;
    case Rule::None: break;
    }
    return std::nullopt;
}

bool isOldRegistrationNumber(const QString& text)
{
    // Callers pass the trimmed value, so in practice anything of one to eleven characters is
    // refused. This matches the SQL test `BETWEEN 1 AND 11`.
    return text.isEmpty() || text == Text::spaces(12) || text.size() >= 12;
}

QString highestGrade(int category)
{
    // Category 1 (小学) has grades up to 6, categories 2 and 3 up to 3, and categories 4 and 6 up to
    // 9. Categories 0 and 5, and anything else, have no grade list.
    switch (category) {
    case 1: return QStringLiteral("6");
    case 2:
    case 3: return QStringLiteral("3");
    case 4:
    case 6: return QStringLiteral("9");
    default: return QString();
    }
}

bool isGrade(int category, const QString& grade)
{
    if (grade.isEmpty())
        return true;
    const QString highest = highestGrade(category);
    // Grades are compared as single characters, which works because the highest grade is one
    // digit. For category 2, grade "4" is above "3" and is refused. A category without a highest
    // grade refuses every non-empty grade.
    return grade.size() == 1 && !highest.isEmpty() && grade >= QLatin1String("1") && grade <= highest;
}

QString categoryName(const QString& category)
{
    static const QStringList names = {QStringLiteral("幼児"), QStringLiteral("小学"), QStringLiteral("中学"),
                                      QStringLiteral("高校"), QStringLiteral("大学"), QStringLiteral("一般"),
                                      QStringLiteral("高専")};
    // The one-digit code indexes the list directly, so "0" gives 幼児 and "6" gives 高専. Anything
    // else gives an empty text.
    return category.size() == 1 && category[0] >= QLatin1Char('0') && category[0] <= QLatin1Char('6')
               ? names[category[0].unicode() - '0']
               : QString();
}

std::optional<QString> gradeProblem(const QString& category, const QString& grade)
{
    if (grade.isEmpty())
        return std::nullopt;
    const QString name = categoryName(category);
    // The highest grade is looked up only for a known category. For category "5" or an unknown
    // one, any single digit passes further down, so category "5" with grade "7" is no problem.
    const QString highest = name.isEmpty() ? QString() : highestGrade(category.toInt());
    if (!highest.isEmpty()) {
        if (isGrade(category.toInt(), grade))
            return std::nullopt;
        // For category "2" with grade "5", the line names 中学 and the range 1 to 3.
        return QStringLiteral("学年「%1」が%2の学年 (1 から %3) ではありません").arg(grade, name, highest);
    }
    if (grade.size() == 1 && Text::isDigits(grade))
        return std::nullopt;
    return QStringLiteral("学年「%1」が 1 桁の数字ではありません").arg(grade);
}

QString shownGrade(const QString& stored)
{
    const QString grade = Text::trim(stored);
    // Anything but one digit after trimming gives an empty but non-null text.
    return grade.size() == 1 && Text::isDigits(grade) ? grade : QString(QLatin1String(""));
}

bool isStoredPassword(const QString& stored) { return stored.isEmpty() || Text::isDigits(stored.left(4), 4); }

// A value starting with four digits is cut to them, so "12345" becomes "1234". A value that does
// not start that way is returned whole.
QString storedPassword(const QString& stored) { return isStoredPassword(stored) ? stored.left(4) : stored; }

KanaFault kanaFault(const QString& family, const QString& given)
{
    // The first fault found wins, in this order: no family part, no given part, too long, then
    // full-width characters. So a name without a given part is never reported as too long.
    if (Text::trim(family).isEmpty())
        return KanaFault::NoFamily;
    if (Text::trim(given).isEmpty())
        return KanaFault::NoGiven;
    if (ComposeKanaName(family, given).size() > KanaNameLength)
        return KanaFault::TooLong;
    if (HasWrongWidthChars(family, 1))
        return KanaFault::WideFamily;
    if (HasWrongWidthChars(given, 1))
        return KanaFault::WideGiven;
    return KanaFault::None;
}

std::optional<QString> kanaNameProblem(const QString& stored)
{
    if (Text::trim(stored).isEmpty())
        return std::nullopt;
    const KanaNameParts parts = SplitKanaName(stored);
    switch (kanaFault(parts.family, parts.given)) {
    case KanaFault::None: return std::nullopt;
    case KanaFault::NoFamily:
    case KanaFault::NoGiven: return QStringLiteral("氏名カナ「%1」が姓と名に分かれていません").arg(stored);
    case KanaFault::TooLong:
        // The composed name holds one blank between the parts, so the message counts the parts
        // together as one character fewer than KanaNameLength.
        return QStringLiteral("氏名カナ「%1」が姓と名を合わせて %2 文字を超えています").arg(stored).arg(KanaNameLength - 1);
    case KanaFault::WideFamily:
    case KanaFault::WideGiven: return QStringLiteral("氏名カナ「%1」に全角文字が含まれています").arg(stored);
    }
    return std::nullopt;
}

std::array<bool, 6> disciplineFlags(const QString& stored)
{
    std::array<bool, 6> flags{};
    // Only the first six characters are read, and each is set only for '1'. A shorter text leaves
    // the rest false, so "1001" gives true, false, false, true, false, false.
    for (qsizetype k = 0; k < 6; ++k)
        flags[size_t(k)] = k < stored.size() && stored[k] == QLatin1Char('1');
    return flags;
}

bool hasDiscipline(const QString& stored)
{
    const std::array<bool, 6> flags = disciplineFlags(stored);
    return std::find(flags.begin(), flags.end(), true) != flags.end();
}

QString registrationKind(const QString& stored)
{
    // A padded or full-width "１" reads as "1". Any other value comes back exactly as stored,
    // neither trimmed nor widened.
    const QString kind = Text::trim(Text::toHalfWidth(stored));
    if (kind == QLatin1String("1") || kind == QLatin1String("2") || kind == QLatin1String("3"))
        return kind;
    return stored;
}

bool isRegistrationKind(const QString& stored)
{
    const QString kind = registrationKind(stored);
    return kind == QLatin1String("1") || kind == QLatin1String("2") || kind == QLatin1String("3");
}

std::optional<QString> oldNumberProblem(const QString& stored)
{
    const QString trimmed = Text::trim(stored);
    if (isOldRegistrationNumber(trimmed))
        return std::nullopt;
    return QStringLiteral("旧登番号「%1」が 12 桁ではありません").arg(trimmed);
}

std::optional<QString> passwordProblem(const QString& stored)
{
    if (isStoredPassword(stored))
        return std::nullopt;
    return QStringLiteral("保護区分「%1」が 4 桁の数字で始まっていません").arg(stored);
}

// With `required`, each missing value that must be given is named by its field alone. Without it,
// empty values pass and only wrong ones are named. The optional members (kana name, disciplines,
// kind, old number, password) are checked only when present.
QStringList refusedByPage(const CarriedValues& v, bool required)
{
    QStringList out;
    const bool named = !Text::trim(v.kanjiName).isEmpty();
    if (required && !named)
        out << QStringLiteral("漢字氏名");
    if (named) {
        // A non-empty kanji name is split at its stored boundary, and it is refused when either
        // part is blank.
        const KanjiNameParts parts = SplitKanjiName(v.kanjiName, v.boundary);
        if (Text::trim(parts.family).isEmpty() || Text::trim(parts.given).isEmpty())
            out << QStringLiteral("漢字氏名「%1」が姓と名に分かれていません").arg(Text::trim(v.kanjiName));
    }
    if (v.kanaName) {
        if (Text::trim(*v.kanaName).isEmpty()) {
            if (required)
                out << QStringLiteral("氏名カナ");
        } else if (auto why = kanaNameProblem(*v.kanaName)) {
            out << *why;
        }
    }
    // The registration number as the page shows and saves a stored one (heldNumber:
    // "１２３４５６７" is 1234567): none or seven half-width digits; its check digit
    // is the page's only for a number typed there (checkDigitTested), never for one
    // stored.
    if (auto why = problem(Rule::RegistrationNumber, heldNumber(v.regNo), 0))
        out << *why;
    // Only "1" and "2" count as a sex. When required, a missing or wrong sex is named by its field
    // alone, so the wrong value does not appear.
    const bool hasSex = v.sex == QLatin1String("1") || v.sex == QLatin1String("2");
    if (required && !hasSex)
        out << QStringLiteral("性別");
    else if (!hasSex && !v.sex.isEmpty())
        out << *problem(QStringLiteral("男女性別"), v.sex);
    if (Text::trim(v.birthDate).isEmpty()) {
        if (required)
            out << QStringLiteral("生年月日");
    } else if (auto why = problem(QStringLiteral("生年月日"), v.birthDate)) {
        out << *why;
    }
    // A known category is exactly one of "0" to "6". In the branch below, problem() refuses
    // exactly what categoryName does not know, so the dereference always has a line.
    const bool hasCategory = !categoryName(v.category).isEmpty();
    if (required && !hasCategory)
        out << QStringLiteral("学種");
    else if (!hasCategory && !v.category.isEmpty())
        out << *problem(QStringLiteral("選手学種"), v.category);
    // The grade as the page reads it, without the blanks around it (" 1" is 1).
    const QString grade = Text::trim(v.grade);
    // An empty grade is only missing for a known category with a grade list. Categories 0 and 5
    // need none. Every other case goes to gradeProblem, which passes an empty grade.
    if (hasCategory && grade.isEmpty() && !highestGrade(v.category.toInt()).isEmpty()) {
        if (required)
            out << QStringLiteral("学年");
    } else if (auto why = gradeProblem(v.category, grade)) {
        out << *why;
    }
    // Disciplines are only checked for being required: at least one '1' among the first six
    // characters.
    if (v.disciplines && required && !hasDiscipline(*v.disciplines))
        out << QStringLiteral("選手種目");
    // A wrong non-empty kind is always named, but an empty one is named only when required.
    if (v.registrationKind && !isRegistrationKind(*v.registrationKind)) {
        if (!v.registrationKind->isEmpty())
            out << QStringLiteral("主副登録「%1」が 1 から 3 ではありません").arg(*v.registrationKind);
        else if (required)
            out << QStringLiteral("主副登録");
    }
    if (v.oldRegNo)
        if (auto why = oldNumberProblem(*v.oldRegNo))
            out << *why;
    if (v.password)
        if (auto why = passwordProblem(*v.password))
            out << *why;
    return out;
}

// The condition is true for a row that has any value the page would refuse. Its rules mirror
// refusedByPage, and the whole is wrapped in parentheses so it can be joined to other conditions.
QString refusedByPageSql(bool required)
{
    // Every part holds for a row of Null values too (coalesce): a condition that is
    // Null would leave the row out.
    // A name plainly split at its boundary: the boundary a whole number, both
    // parts holding a character, neither a full-width blank inside.
    const QString family = QStringLiteral("trim(substr(氏名漢字, 1, CAST(氏名境界 AS INTEGER)), ' 　')");
    const QString given = QStringLiteral("trim(substr(氏名漢字, CAST(氏名境界 AS INTEGER) + 1), ' 　')");
    // The boundary must be all digits and start with 1 to 9. Both parts around it must be
    // non-empty after trimming and free of full-width blanks.
    const QString plainName = QStringLiteral("(coalesce(氏名境界, '') GLOB '[1-9]*' AND NOT coalesce(氏名境界, '') GLOB '*[^0-9]*' AND %1 <> '' AND %2 <> '' "
                                             "AND instr(%1, '　') = 0 AND instr(%2, '　') = 0)")
                                  .arg(family, given);
    const QString named = QStringLiteral("trim(coalesce(氏名漢字, ''), ' 　') <> ''");
    const QString birth = QStringLiteral("trim(coalesce(生年月日, ''), ' 　')");
    // The year is the clock's, never an outside value.
    const QString year = QString::number(Clock::today().year());
    // A kana name plainly in two half-width parts of at most 16 characters together.
    const QString kana = QStringLiteral("coalesce(氏名カナ, '')");
    // In the kana test, instr(...) <= 1 means the name has no half-width blank or starts with one.
    // The GLOB catches any character outside printable ASCII and the half-width katakana range.
    // Grades and years are compared as text, which works for one and four digits.
    QStringList refused{
        QStringLiteral("(%1 AND NOT %2)").arg(named, plainName),
        QStringLiteral("(trim(%1, ' 　') <> '' AND (instr(%1, ' ') <= 1 OR length(%1) > %2 OR %1 GLOB '*[^ -~｡-ﾟ]*' "
                       "OR trim(substr(%1, instr(%1, ' ') + 1), ' 　') = ''))")
            .arg(kana)
            .arg(KanaNameLength),
        QStringLiteral("coalesce(主副登録, '') NOT IN ('', '1', '2', '3')"),
        QStringLiteral("length(trim(coalesce(旧登番号, ''), ' 　')) BETWEEN 1 AND 11"),
        QStringLiteral("(coalesce(機密保護, '') <> '' AND 機密保護 NOT GLOB '[0-9][0-9][0-9][0-9]*')"),
        QStringLiteral("(trim(coalesce(登録番号, ''), ' 　') <> '' AND trim(登録番号, ' 　') NOT GLOB '[0-9][0-9][0-9][0-9][0-9][0-9][0-9]')"),
        QStringLiteral("coalesce(男女性別, '') NOT IN ('', '1', '2')"),
        QStringLiteral("(%1 <> '' AND (生年月日 NOT GLOB '[0-9][0-9][0-9][0-9]/[0-9][0-9]/[0-9][0-9]' "
                       "OR substr(生年月日, 1, 4) < '1900' OR substr(生年月日, 1, 4) >= '%2' "
                       // no such day (1990/02/30, 1990/13/45): the day the engine counts it as differs, or is none
                       "OR coalesce(date(julianday(replace(生年月日, '/', '-'))), '') <> replace(生年月日, '/', '-')))")
            .arg(birth, year),
        QStringLiteral("coalesce(選手学種, '') NOT IN ('', '0', '1', '2', '3', '4', '5', '6')"),
        QStringLiteral("(coalesce(選手学年, '') <> '' AND (length(選手学年) <> 1 OR 選手学年 NOT GLOB '[0-9]' "
                       "OR (coalesce(選手学種, '') = '1' AND 選手学年 NOT BETWEEN '1' AND '6') "
                       "OR (coalesce(選手学種, '') IN ('2', '3') AND 選手学年 NOT BETWEEN '1' AND '3') "
                       "OR (coalesce(選手学種, '') IN ('4', '6') AND 選手学年 = '0')))"),
    };
    // These conditions add the values that must be given, matching the `required` lines of
    // refusedByPage.
    if (required)
        refused << QStringLiteral("NOT %1").arg(named) << QStringLiteral("coalesce(男女性別, '') NOT IN ('1', '2')")
                << QStringLiteral("%1 = ''").arg(birth)
                << QStringLiteral("coalesce(選手学種, '') NOT IN ('0', '1', '2', '3', '4', '5', '6')")
                << QStringLiteral("(coalesce(選手学種, '') IN ('1', '2', '3', '4', '6') AND coalesce(選手学年, '') = '')")
                << QStringLiteral("trim(%1, ' 　') = ''").arg(kana)
                << QStringLiteral("substr(coalesce(選手種目, ''), 1, 6) NOT GLOB '*1*'")
                << QStringLiteral("coalesce(主副登録, '') NOT IN ('1', '2', '3')");
    return QLatin1Char('(') + refused.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

namespace {

// The kanji name as a line names the athlete: trimmed, followed by a blank; nothing
// for an athlete without one.
QString namePart(const QString& kanjiName)
{
    const QString name = Text::trim(kanjiName);
    // The trailing blank separates the name from the parenthesis personLine adds after it.
    return name.isEmpty() ? name : name + QLatin1Char(' ');
}

} // namespace

QString missingLine(const QString& kanjiName, const QString& sex, const QString& birthDate, const QStringList& missing)
{
    // The missing or refused values follow the person, joined with 、.
    return personLine(kanjiName, sex, birthDate) + QStringLiteral(": ") + missing.join(QStringLiteral("、"));
}

QString sexWord(const QString& code)
{
    if (code == QLatin1String("1"))
        return QStringLiteral("男子");
    if (code == QLatin1String("2"))
        return QStringLiteral("女子");
    return {};
}

QString personLine(const QString& kanjiName, const QString& sex, const QString& storedBirthDate)
{
    // A sex other than "1" or "2" shows as 性別なし, and a date that cannot be read shows trimmed as
    // stored (birthDate).
    const QString sexText = sex == QLatin1String("1")   ? QStringLiteral("男")
                            : sex == QLatin1String("2") ? QStringLiteral("女")
                                                        : QStringLiteral("性別なし");
    // The date as the page and the files show it ("84/09/12" is 1984/09/12).
    const QString birth = birthDate(storedBirthDate);
    return QStringLiteral("%1(%2, %3)").arg(namePart(kanjiName), sexText, birth.isEmpty() ? QStringLiteral("生年月日なし") : birth);
}

namespace {

QString listed(const QStringList& first, qsizetype total, const QString& unit)
{
    constexpr qsizetype shown = 10;
    // At most ten lines are written, each preceded by CRLF, and the rest are only counted. With 25
    // athletes of which ten were kept, ten lines follow and then "ほか 15 名". This matches
    // ShownLines::kShown, so lists cut by ShownLines lose no line here.
    const qsizetype n = std::min({shown, first.size(), total});
    QString text;
    for (qsizetype i = 0; i < n; ++i)
        text += QStringLiteral("\r\n") + first[i];
    if (total > n)
        text += QStringLiteral("\r\nほか %1 %2").arg(total - n).arg(unit);
    return text;
}

} // namespace

// 名 counts athletes and 件 counts other lines. The two-argument forms take a list already cut to
// its first lines along with the full count.
QString listedSwimmers(const QStringList& lines) { return listed(lines, lines.size(), QStringLiteral("名")); }
QString listedLines(const QStringList& lines) { return listed(lines, lines.size(), QStringLiteral("件")); }
QString listedSwimmers(const QStringList& first, qsizetype total) { return listed(first, total, QStringLiteral("名")); }
QString listedLines(const QStringList& first, qsizetype total) { return listed(first, total, QStringLiteral("件")); }

QString firstItems(const QStringList& items, qsizetype shown)
{
    // With five items and three shown, the result is "a、b、c、ほか 2 件". When all items fit, no count
    // is added.
    QString text = items.mid(0, shown).join(QStringLiteral("、"));
    if (items.size() > shown)
        text += QStringLiteral("、ほか %1 件").arg(items.size() - shown);
    return text;
}

} // namespace SwimmerValues
