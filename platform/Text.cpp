#include "Text.h"

#include <algorithm>

#include <QList>

#include <cmath>
#include <cstdio>

namespace Text {

QString ltrim(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && isBlank(s[i]))
        ++i;
    return s.mid(i);
}

QString rtrim(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && isBlank(s[n - 1]))
        --n;
    return s.left(n);
}

QString trim(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && isBlank(s[n - 1]))
        --n;
    qsizetype i = 0;
    while (i < n && isBlank(s[i]))
        ++i;
    return s.mid(i, n - i);
}

QString withoutControls(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (!isControl(c))
            out += c;
    return out;
}

QString rtrimHalf(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

QString trimHalf(const QString& s)
{
    QString r = rtrimHalf(s);
    qsizetype i = 0;
    while (i < r.size() && r[i] == QLatin1Char(' '))
        ++i;
    return r.mid(i);
}

QString toHalfWidth(const QString& s)
{
    QString r = s;
    for (QChar& c : r) {
        if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E)
            c = QChar(char16_t(c.unicode() - 0xFF01 + 0x21));
        else if (c.unicode() == 0x3000)
            c = QLatin1Char(' ');
    }
    return r;
}

namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Moves a leading "+" or "-" at s[i] over to out.
void takeSign(const QString& s, qsizetype& i, QString& out)
{
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        out += s[i++];
}

// Moves the half-width digits from s[i] on over to out; true when there was one.
bool takeDigits(const QString& s, qsizetype& i, QString& out)
{
    const qsizetype from = i;
    while (i < s.size() && isAsciiDigit(s[i]))
        out += s[i++];
    return i > from;
}

} // namespace

namespace {

// What val() reads from a text: the value, and whether it read a number and that
// number was the whole text (blanks, tabs and line feeds aside).
struct ReadNumber {
    double value = 0.0;
    bool read = false;
    bool wholeText = false;
};

ReadNumber readNumber(const QString& input)
{
    // The common case, a few half-width digits and nothing else (a stored length,
    // a code), read as it is without building texts: the same value as below.
    if (!input.isEmpty() && input.size() <= 9 && std::all_of(input.cbegin(), input.cend(), isAsciiDigit)) {
        int v = 0;
        for (QChar c : input)
            v = v * 10 + (c.unicode() - '0');
        return {double(v), true, true};
    }
    QString s;
    for (QChar c : input)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s += c;
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
        s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        int base = s[1].toUpper() == QLatin1Char('H') ? 16 : 8;
        qsizetype i = 2;
        double v = 0;
        for (; i < s.size(); ++i) {
            const QChar c = s[i].toLower();
            const int d = isAsciiDigit(c) ? c.unicode() - '0'
                          : base == 16 && c >= QLatin1Char('a') && c <= QLatin1Char('f') ? c.unicode() - 'a' + 10
                                                                                          : -1;
            if (d < 0 || d >= base)
                break;
            v = v * base + d;
        }
        return {v, i > 2, i > 2 && i == s.size()};
    }
    QString num;
    qsizetype i = 0;
    takeSign(s, i, num);
    bool digits = takeDigits(s, i, num);
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        num += s[i++];
        digits = takeDigits(s, i, num) || digits;
    }
    if (!digits)
        return {};
    if (i < s.size() && (s[i].toUpper() == QLatin1Char('E') || s[i].toUpper() == QLatin1Char('D'))) {
        QString exp = QStringLiteral("e");
        qsizetype j = i + 1;
        takeSign(s, j, exp);
        if (takeDigits(s, j, exp)) {
            num += exp;
            i = j;
        }
    }
    // A number beyond the range of a double reads as an infinity of its sign (as
    // QString::toDouble gives it), one too small for a double as 0.
    const double v = num.toDouble();
    return {v, true, i == s.size()};
}

} // namespace

double val(const QString& input) { return readNumber(input).value; }

std::optional<double> number(const QString& s)
{
    const ReadNumber n = readNumber(s);
    if (!n.wholeText)
        return std::nullopt;
    return n.value;
}

std::optional<int> whole(double v, int lowest, int highest)
{
    const double t = std::trunc(v);
    // A double holds every int exactly, so the comparison decides before any cast;
    // NaN fails it.
    if (!(t >= double(lowest) && t <= double(highest)))
        return std::nullopt;
    return static_cast<int>(t);
}

std::optional<int> wholeVal(const QString& s, int lowest, int highest) { return whole(val(s), lowest, highest); }

std::optional<int> wholeNumber(const QString& s, int lowest, int highest)
{
    const std::optional<double> n = number(s);
    return n ? whole(*n, lowest, highest) : std::nullopt;
}

QString rightAlign(const QString& s, int n)
{
    if (s.size() >= n)
        return s.right(n);
    return spaces(n - static_cast<int>(s.size())) + s;
}

QString left(const QString& s, int n) { return n <= 0 ? QString() : s.left(n); }

qsizetype cutKeepingMarks(const QString& s, qsizetype n)
{
    // The marks left after the cut, and the character they belong to.
    while (n > 0 && n < s.size() && isHalfWidthMark(s[n]))
        --n;
    return n;
}
QString right(const QString& s, int n) { return n <= 0 ? QString() : s.right(n); }
QString mid(const QString& s, int start, int n)
{
    if (start < 1 || start > s.size())
        return {};
    return n < 0 ? s.mid(start - 1) : s.mid(start - 1, n);
}

bool isDigits(const QString& s, int n)
{
    if (n >= 0 && s.size() != n)
        return false;
    if (s.isEmpty())
        return n == 0;
    for (QChar c : s)
        if (!isAsciiDigit(c))
            return false;
    return true;
}

QString withKeyOutOfSight(const QString& shown, const QString& key) { return shown + keyGap() + key; }

QString inSight(const QString& item)
{
    const qsizetype gap = item.indexOf(keyGap());
    return gap < 0 ? item : item.left(gap);
}

} // namespace Text
