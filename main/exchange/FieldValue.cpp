/*
 * Builds loosely typed field values and turns them into texts and whole numbers; it also reads and
 * writes the date texts of the database. Each factory sets `kind_` and the one union member that
 * kind uses. `toText`, `toWhole`, `midText` and `operator==` switch on `kind_` and read only that
 * member. A date/time keeps a Julian day and milliseconds, with -1 for no time. `dateTime`
 * normalizes the parts so that midnight means no time and the zero date with a time means a time
 * of day. `DateText::parse` tries two fixed-width forms in place before its regular expressions,
 * and `storedForm` always writes all nineteen characters.
 */
#include "FieldValue.h"

#include "ExchangeErrors.h"
#include "Text.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>
#include <limits>

// A text value is never a null string, so that an empty text stays an empty text
// (not a Null) when it is stored.
FieldValue::FieldValue(const QString& text) : text_(text.isNull() ? QStringLiteral("") : text), kind_(Kind::Text) {}
FieldValue::FieldValue(QString&& text)
    : text_(text.isNull() ? QStringLiteral("") : std::move(text)), kind_(Kind::Text) {}

// The Null kind carries no payload; the union keeps its default of 0.
FieldValue FieldValue::null()
{
    FieldValue v;
    v.kind_ = Kind::Null;
    return v;
}

FieldValue FieldValue::text(const QString& t) { return FieldValue(t); }
FieldValue FieldValue::text(QString&& t) { return FieldValue(std::move(t)); }

FieldValue FieldValue::integer(qint64 n)
{
    FieldValue v;
    v.kind_ = Kind::Integer;
    v.int_ = n;
    return v;
}

FieldValue FieldValue::decimal(double d)
{
    FieldValue v;
    v.kind_ = Kind::Decimal;
    v.dbl_ = d;
    return v;
}

FieldValue FieldValue::dateTime(const QDate& date, const QTime& time)
{
    FieldValue v;
    v.kind_ = Kind::DateTime;
    // An invalid date becomes a null date, which toJulianDay stores and datePart maps back to a
    // null date.
    QDate d = date.isValid() ? date : QDate();
    // Milliseconds are dropped, and midnight counts as no time, so the time part of 10:20:30.5 is
    // 10:20:30.
    const QTime t =
        (time.isValid() && time != QTime(0, 0)) ? QTime(time.hour(), time.minute(), time.second()) : QTime();
    // The engine's zero date, 1899-12-30, is the date part of a time of day.
    if (d == QDate(1899, 12, 30) && t.isValid())
        d = QDate();
    // With neither part, the value is the zero date itself: dateTime(QDate(), QTime(0, 0)) gives
    // the date part 1899-12-30 and no time part.
    if (!d.isValid() && !t.isValid())
        d = QDate(1899, 12, 30);
    v.day_ = d.toJulianDay();
    // -1 is what timePart reads as no time of day.
    v.msecs_ = t.isValid() ? t.msecsSinceStartOfDay() : -1;
    return v;
}

FieldValue FieldValue::timeOnly(const QTime& time) { return dateTime(QDate(), time); }

FieldValue FieldValue::boolean(bool b)
{
    FieldValue v;
    v.kind_ = Kind::Boolean;
    v.bool_ = b;
    return v;
}

namespace {

QString decimalText(double d)
{
    // Up to 15 significant digits, a point as decimal separator, no exponent.
    QString s = QLocale::c().toString(d, 'f', 15);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // A negative zero, or a tiny negative such as -1e-20 that prints as "-0.000…", ends as "-0"
    // after trimming and is written as "0".
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

} // namespace

QString FieldValue::toText() const
{
    switch (kind_) {
    case Kind::Unset:
    case Kind::Null: return {};
    case Kind::Text: return text_;
    case Kind::Integer: return QString::number(int_);
    case Kind::Decimal: return decimalText(dbl_);
    case Kind::DateTime: {
        QString out;
        if (const QDate d = datePart(); d.isValid())
            out = DateText::dateText(d, u'/');
        if (const QTime t = timePart(); t.isValid()) {
            if (!out.isEmpty())
                out += QLatin1Char(' ');
            out += t.toString(QStringLiteral("HH:mm:ss"));
        }
        return out;
    }
    case Kind::Boolean: return bool_ ? QStringLiteral("True") : QStringLiteral("False");
    }
    return {};
}

// `bits` must be between 1 and 63 for the shift to be defined.
qint64 FieldValue::toWhole(int bits) const
{
    // For 16 bits: hi = 32767 and lo = -32768.
    const qint64 hi = (qint64(1) << (bits - 1)) - 1;
    const qint64 lo = -hi - 1;
    auto inRange = [&](double d) -> qint64 {
        // Rounded half to even, then held to the width.
        const std::optional<int> n = Text::whole(std::nearbyint(d), int(lo), int(hi));
        if (!n)
            throw ExchangeError::make(ExchangeError::Overflow);
        return *n;
    };
    switch (kind_) {
    case Kind::Unset: return 0;
    case Kind::Null: throw ExchangeError::make(ExchangeError::InvalidUseOfNull);
    case Kind::Integer:
        if (int_ < lo || int_ > hi)
            throw ExchangeError::make(ExchangeError::Overflow);
        return int_;
    case Kind::Decimal: return inRange(dbl_);
    // True is -1, every bit set, as the engine's booleans have it.
    case Kind::Boolean: return bool_ ? -1 : 0;
    case Kind::Text: {
        const QString t = Text::trimHalf(text_);
        if (!isDecimalText(t))
            throw ExchangeError::make(ExchangeError::TypeMismatch, text_);
        // "1E+20" passes the form check and then fails here with Overflow.
        return inRange(QLocale::c().toDouble(t));
    }
    case Kind::DateTime: throw ExchangeError::make(ExchangeError::TypeMismatch, toText());
    }
    return 0;
}

namespace {

// One pass over the text; `View` is a view of UTF-16 or Latin-1 characters.
template <class View>
bool decimalForm(View t)
{
    const qsizetype n = t.size();
    qsizetype i = 0;
    // Past the end, `at` gives '\0', which matches no digit, sign, point or exponent, so the
    // lookahead never reads out of range.
    const auto at = [&](qsizetype k) { return k < n ? char16_t(t[k].unicode()) : u'\0'; };
    const auto digits = [&] {
        const qsizetype from = i;
        while (at(i) >= u'0' && at(i) <= u'9')
            ++i;
        return i > from;
    };
    if (at(i) == u'+' || at(i) == u'-')
        ++i;
    // The point needs digits on at least one side: ".5" and "2." pass, "." and "-" fail.
    const bool whole = digits();
    if (at(i) == u'.') {
        ++i;
        if (!digits() && !whole)
            return false;
    } else if (!whole) {
        return false;
    }
    if (at(i) == u'e' || at(i) == u'E') {
        ++i;
        if (at(i) == u'+' || at(i) == u'-')
            ++i;
        // An exponent without digits, as in "1E" or "1E+", fails.
        if (!digits())
            return false;
    }
    // Any character left over fails the whole text, as in "1.5x".
    return i == n;
}

} // namespace

bool isDecimalText(QStringView text) { return decimalForm(text); }
bool isDecimalText(QLatin1String text) { return decimalForm(text); }

FieldValue FieldValue::midText(int start, int n) const
{
    if (kind_ == Kind::Null)
        return null();
    // `start` counts from 1. Past the end mid gives a null string, which the text constructor
    // turns into an empty text. An unset value gives an empty text, not Null.
    return FieldValue::text(toText().mid(start - 1, n));
}

bool FieldValue::operator==(const FieldValue& o) const
{
    // Kinds are compared first, so Integer 1 and Decimal 1.0 are unequal.
    if (kind_ != o.kind_)
        return false;
    switch (kind_) {
    case Kind::Unset:
    case Kind::Null: return true;
    case Kind::Text: return text_ == o.text_;
    case Kind::Integer: return int_ == o.int_;
    // Plain double comparison: a NaN decimal is unequal to itself.
    case Kind::Decimal: return dbl_ == o.dbl_;
    case Kind::DateTime: return day_ == o.day_ && msecs_ == o.msecs_;
    case Kind::Boolean: return bool_ == o.bool_;
    }
    return false;
}

namespace DateText {

namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

int digitsAt(QStringView t, qsizetype at, int count)
{
    int n = 0;
    for (int i = 0; i < count; ++i)
        n = n * 10 + (t[at + i].unicode() - u'0');
    return n;
}

// The plain "yyyy/MM/dd" (or with "-") of ASCII digits, the form nearly every
// date of a file has: read without the patterns below, with the same result.
std::optional<QDate> plainDate(QStringView t)
{
    // Only the shape is checked here; values such as month 13 make an invalid QDate, which the
    // caller turns into an unset value instead of trying the patterns.
    if (t.size() != 10 || (t[4] != u'/' && t[4] != u'-') || (t[7] != u'/' && t[7] != u'-'))
        return std::nullopt;
    for (const qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!isAsciiDigit(t[i]))
            return std::nullopt;
    return QDate(digitsAt(t, 0, 4), digitsAt(t, 5, 2), digitsAt(t, 8, 2));
}

// The same with its time "yyyy/MM/dd HH:mm:ss" (a blank or "T" before the time),
// the form of the dates an export writes: the date and the time, either invalid.
std::optional<std::pair<QDate, QTime>> plainDateTime(QStringView t)
{
    if (t.size() != 19 || (t[10] != u' ' && t[10] != u'T') || t[13] != u':' || t[16] != u':')
        return std::nullopt;
    for (const qsizetype i : {11, 12, 14, 15, 17, 18})
        if (!isAsciiDigit(t[i]))
            return std::nullopt;
    const std::optional<QDate> d = plainDate(t.first(10));
    if (!d)
        return std::nullopt;
    // Hour 25 gives an invalid QTime here, and parse then returns an unset value.
    return std::pair{*d, QTime(digitsAt(t, 11, 2), digitsAt(t, 14, 2), digitsAt(t, 17, 2))};
}

// Writes n in `width` digits at `out`; the place after them.
char16_t* putDigits(char16_t* out, int n, int width)
{
    // The digits are filled from the right; a number wider than `width` loses its leading digits,
    // which is why dates are written here only for four-digit years.
    for (int i = width - 1; i >= 0; --i, n /= 10)
        out[i] = char16_t(u'0' + n % 10);
    return out + width;
}

// "yyyy?MM?dd" of a date of four-digit years at `out` (ten characters); the
// place after them.
char16_t* putDate(char16_t* out, const QDate& d, char16_t separator)
{
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    out = putDigits(out, year, 4);
    *out++ = separator;
    out = putDigits(out, month, 2);
    *out++ = separator;
    return putDigits(out, day, 2);
}

bool hasFourDigitYear(const QDate& d) { return d.isValid() && d.year() >= 1000 && d.year() <= 9999; }

} // namespace

QString dateText(const QDate& d, QChar separator)
{
    if (!hasFourDigitYear(d))
        return d.toString(separator == u'/' ? QStringLiteral("yyyy/MM/dd") : QStringLiteral("yyyy-MM-dd"));
    char16_t text[10];
    putDate(text, d, separator.unicode());
    // The buffer holds exactly ten characters with no terminator; the length is passed.
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

FieldValue parse(const QString& text)
{
    // The text without the half-width blanks around it: looked at in place for the
    // plain forms, copied only for the others.
    QStringView plain(text);
    // Only U+0020 blanks are trimmed, so a tab or an ideographic space makes the text match no
    // form.
    while (!plain.isEmpty() && plain.back() == u' ')
        plain.chop(1);
    while (!plain.isEmpty() && plain.front() == u' ')
        plain = plain.sliced(1);
    if (const std::optional<QDate> d = plainDate(plain))
        return d->isValid() ? FieldValue::dateTime(*d, QTime(0, 0)) : FieldValue();
    if (const auto dt = plainDateTime(plain))
        return dt->first.isValid() && dt->second.isValid() ? FieldValue::dateTime(dt->first, dt->second) : FieldValue();
    const QString t = plain.toString();
    // The patterns allow one-digit month, day and hour and missing seconds. Fractional seconds are
    // matched but dropped.
    static const QRegularExpression dateTime(QStringLiteral(
        "^(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})(?:[ T](\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?(?:\\.\\d+)?)?$"));
    static const QRegularExpression timeOnly(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    if (auto m = dateTime.match(t); m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!d.isValid())
            return {};
        QTime tm(0, 0);
        // Without a time group the time stays at midnight, which dateTime treats as no time part.
        if (m.hasCaptured(4) && !m.captured(4).isEmpty()) {
            tm = QTime(m.captured(4).toInt(), m.captured(5).toInt(),
                       m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
            if (!tm.isValid())
                return {};
        }
        return FieldValue::dateTime(d, tm);
    }
    if (auto m = timeOnly.match(t); m.hasMatch()) {
        const QTime tm(m.captured(1).toInt(), m.captured(2).toInt(),
                       m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
        if (!tm.isValid())
            return {};
        return FieldValue::timeOnly(tm);
    }
    return {};
}

QString storedForm(const FieldValue& v)
{
    // A value with no date part is written with the zero date, and one with no time part with
    // 00:00:00, so every stored text has all nineteen characters.
    const QDate d = v.datePart().isValid() ? v.datePart() : QDate(1899, 12, 30);
    const QTime t = v.timePart().isValid() ? v.timePart() : QTime(0, 0);
    // The leading blank is set here and the other eight characters are written below, making "
    // HH:mm:ss".
    char16_t time[9] = {u' '};
    char16_t* at = putDigits(time + 1, t.hour(), 2);
    *at++ = u':';
    at = putDigits(at, t.minute(), 2);
    *at++ = u':';
    putDigits(at, t.second(), 2);
    // Outside four-digit years the date is written by dateText and may not be ten characters long,
    // so the time is appended instead.
    if (!hasFourDigitYear(d))
        return dateText(d, u'-') + QString(reinterpret_cast<const QChar*>(time), 9);
    char16_t text[19];
    putDate(text, d, u'-');
    std::copy(time, time + 9, text + 10);
    return QString(reinterpret_cast<const QChar*>(text), 19);
}

} // namespace DateText
