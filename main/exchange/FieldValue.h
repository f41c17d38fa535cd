#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <QtGlobal>
#include <array>
#include <iterator>

// A loosely typed value as it comes out of a database field or out of an item of
// an exchange file: never set, the database's Null, a text, a whole or decimal
// number, a date and/or time, or true/false. The item form written to a file
// follows the kind (see ExchangeFile.h).
class FieldValue {
public:
    enum class Kind : quint8 { Unset, Null, Text, Integer, Decimal, DateTime, Boolean };

    FieldValue() = default;                       // unset
    FieldValue(const QString& text);              // NOLINT: a text converts implicitly
    FieldValue(QString&& text);                   // NOLINT: a text converts implicitly
    static FieldValue null();
    static FieldValue text(const QString& t);
    static FieldValue text(QString&& t);
    static FieldValue integer(qint64 n);
    static FieldValue decimal(double d);
    // A date with a time of day. A time of 00:00:00 counts as no time part and an
    // invalid date as no date part, as the engine's date values have it.
    static FieldValue dateTime(const QDate& date, const QTime& time = {});
    static FieldValue timeOnly(const QTime& time);
    static FieldValue boolean(bool b);

    Kind kind() const { return kind_; }
    bool isUnset() const { return kind_ == Kind::Unset; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isText() const { return kind_ == Kind::Text; }
    bool isDate() const { return kind_ == Kind::DateTime; }

    // The parts of a date/time value (null when the value has no such part).
    QDate datePart() const { return kind_ == Kind::DateTime ? QDate::fromJulianDay(day_) : QDate(); }
    QTime timePart() const
    {
        return kind_ == Kind::DateTime && msecs_ >= 0 ? QTime::fromMSecsSinceStartOfDay(msecs_) : QTime();
    }
    qint64 integerValue() const { return kind_ == Kind::Integer ? int_ : 0; }
    double decimalValue() const
    {
        return kind_ == Kind::Integer ? double(int_) : kind_ == Kind::Decimal ? dbl_ : 0.0;
    }
    bool booleanValue() const { return bool_; }
    // The text of a text value (empty for every other kind).
    const QString& textValue() const { return text_; }

    // The value as a text: a text as it is, a number in decimal digits, a date as
    // "yyyy/MM/dd HH:mm:ss" ("yyyy/MM/dd" without a time part, "HH:mm:ss" without a
    // date part), a boolean as "True"/"False"; unset and Null give the empty text.
    QString toText() const;
    // The value as a signed whole number of the given width in bits (16 or 32).
    // Unset gives 0; Null fails with 94, a text that is no number with 13, a value
    // out of range with 6. Decimals round half to even.
    qint64 toWhole(int bits) const;

    // Characters `start` (from 1) to start+n-1 of the value's text, as a text value;
    // a Null value gives Null. Past the end the text is empty.
    FieldValue midText(int start, int n) const;

    bool operator==(const FieldValue& o) const;
    bool operator!=(const FieldValue& o) const { return !(*this == o); }

private:
    // Kept small: athlete records hold a hundred values each.
    QString text_;
    union {
        qint64 int_ = 0; // a whole number
        double dbl_;     // a decimal
        qint64 day_;     // the date of a date/time value as a Julian day (a null date's for none)
    };
    int msecs_ = -1;     // its time of day in milliseconds, -1 for none
    Kind kind_ = Kind::Unset;
    bool bool_ = false;
};

// Its parts (a text, numbers, a date and a time) may be moved in memory as bytes.
Q_DECLARE_TYPEINFO(FieldValue, Q_RELOCATABLE_TYPE);

// Whether a text is a decimal number as an item of the exchange files carries one:
// an optional sign, digits with an optional point and digits after it (or a point
// and digits), and an optional exponent ("12", "-3", "1.5", ".5", "2.", "1E+20").
// Read in one pass, in time linear in the text's length.
bool isDecimalText(QStringView text);
bool isDecimalText(QLatin1String text);

// Joins the values into one text as the exchange files join the discipline flags
// and the time slots: unset and Null parts count as empty texts, and only when every
// part is Null is the result Null.
template <class Container>
FieldValue joinValues(const Container& parts)
{
    bool allNull = true;
    QString out;
    for (const FieldValue& v : parts) {
        if (!v.isNull())
            allNull = false;
        out += v.toText();
    }
    if (allNull && !std::empty(parts))
        return FieldValue::null();
    return FieldValue::text(out);
}

// The reverse of joinValues for fixed-width groups: part k holds characters
// k*width+1 to k*width+width of the value's text (an empty text past its end); a
// Null value gives N Nulls.
template <std::size_t N>
std::array<FieldValue, N> splitValue(const FieldValue& v, int width)
{
    std::array<FieldValue, N> out;
    for (std::size_t k = 0; k < N; ++k)
        out[k] = v.midText(int(k) * width + 1, width);
    return out;
}

// Date texts of the database and of the system.
namespace DateText {
// Reads "yyyy-MM-dd HH:mm:ss", "yyyy/MM/dd HH:mm:ss" (also with a "T", without
// seconds or without the time) and "HH:mm:ss"; an unset value when the text is no date.
FieldValue parse(const QString& text);
// The form the date-time fields are stored in: "yyyy-MM-dd HH:mm:ss" (midnight and
// time-only values included, so the stored texts sort as dates).
QString storedForm(const FieldValue& date);
// A date as "yyyy/MM/dd" (or with another separator), as QDate::toString has it.
QString dateText(const QDate& date, QChar separator);
} // namespace DateText
