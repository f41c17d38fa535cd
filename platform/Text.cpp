#include "Text.h"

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

QString trim(const QString& s) { return ltrim(rtrim(s)); }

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

double val(const QString& input)
{
    QString s;
    for (QChar c : input)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s += c;
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
        s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        int base = s[1].toUpper() == QLatin1Char('H') ? 16 : 8;
        qsizetype i = 2;
        long long v = 0;
        while (i < s.size()) {
            int d = s[i].isDigit() ? s[i].digitValue()
                    : (base == 16 && QString(QLatin1String("abcdef")).contains(s[i].toLower()))
                        ? s[i].toLower().unicode() - 'a' + 10 : -1;
            if (d < 0 || d >= base)
                break;
            v = v * base + d;
            ++i;
        }
        return static_cast<double>(v);
    }
    QString num;
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        num += s[i++];
    bool digits = false;
    while (i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9')) {
        num += s[i++];
        digits = true;
    }
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        num += s[i++];
        while (i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9')) {
            num += s[i++];
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    if (i < s.size() && (s[i].toUpper() == QLatin1Char('E') || s[i].toUpper() == QLatin1Char('D'))) {
        QString exp = QStringLiteral("e");
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            exp += s[j++];
        bool expDigits = false;
        while (j < s.size() && s[j] >= QLatin1Char('0') && s[j] <= QLatin1Char('9')) {
            exp += s[j++];
            expDigits = true;
        }
        if (expDigits)
            num += exp;
    }
    return num.toDouble();
}

QString str(double v)
{
    if (v == 0.0)
        return QStringLiteral(" 0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", std::fabs(v));
    QString body = QString::fromLatin1(buf);
    if (body.contains(QLatin1Char('E'))) {
        // Scientific form as BASIC prints it: 1E+20, 1.5E-07.
        qsizetype e = body.indexOf(QLatin1Char('E'));
        QString mant = body.left(e);
        QString exp = body.mid(e + 1);
        QChar sign = exp[0];
        QString digits = exp.mid(1);
        while (digits.size() < 2)
            digits.prepend(QLatin1Char('0'));
        body = mant + QLatin1Char('E') + sign + digits;
    } else if (body.startsWith(QLatin1String("0."))) {
        body = body.mid(1);
    }
    return (v < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + body;
}

QString rightAlign(const QString& s, int n)
{
    if (s.size() >= n)
        return s.right(n);
    return spaces(n - static_cast<int>(s.size())) + s;
}

QString left(const QString& s, int n) { return n <= 0 ? QString() : s.left(n); }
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
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace Text
