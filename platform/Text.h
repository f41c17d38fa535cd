#pragma once
#include <QString>

#include <climits>
#include <optional>

// Text rules the screens and modules share: blank trimming and the BASIC-style
// conversions between numbers and texts.
namespace Text {

inline bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QChar(0x3000); }

// Removes leading and trailing blanks, half-width and full-width (U+3000) alike.
QString trim(const QString& s);
QString rtrim(const QString& s);
QString ltrim(const QString& s);
// The half-width-only variants: a full-width blank stays.
QString trimHalf(const QString& s);
QString rtrimHalf(const QString& s);

// The text with the full-width forms of the ASCII characters (U+FF01 to U+FF5E:
// the digits, letters and signs an input method types in full-width mode) and the
// full-width blank given as their half-width characters; everything else as it is.
QString toHalfWidth(const QString& s);

// A control character: the C0 codes (line breaks and tabs among them), DEL, the C1
// codes, and the line and paragraph separators. A one-line box never takes one, and
// no stored text holds one.
inline bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
}

// The text without control characters: what a one-line box keeps of a pasted text.
QString withoutControls(const QString& s);

// BASIC Val: skips blanks, tabs and line feeds anywhere, reads an optional sign,
// digits, a decimal point and an exponent (E or D), stops at the first other
// character; "&H" / "&O" prefixes read hexadecimal / octal. 0 when nothing reads.
// A number beyond the range of a double ("1e400", 320 nines) reads as an infinity
// of its sign, never as 0: whole() and the readers below take it as no value.
double val(const QString& s);
// A text that must hold a number: the number when the whole text (blanks, tabs and
// line feeds aside) is one number as val() reads it; none for "abc", an empty
// text, "1,000" or "12ab". A number beyond a double's range is an infinity.
std::optional<double> number(const QString& s);

// The one conversion of a number read from a file or the database to an integer:
// the number with its fraction dropped (toward zero) when that lies in [lowest,
// highest]; none when it lies outside, so that no value is ever cast to an integer
// that cannot hold it (1e300, -1 for a count).
std::optional<int> whole(double v, int lowest = INT_MIN, int highest = INT_MAX);
// A text read as val() reads it (0 when no number reads), then as whole():
// "12" 12, " 1.9" 1, "&H10" 16, "abc" 0; "1e300", "1e400" and
// "&H7FFFFFFFFFFFFFFF" none.
std::optional<int> wholeVal(const QString& s, int lowest = INT_MIN, int highest = INT_MAX);
// A stored text that must hold a number (a count, an amount, an index) read as
// number() reads it, then as whole(): none also for a text that is no number
// ("abc", an empty text, "1,000"), so that a caller tells it from a 0.
std::optional<int> wholeNumber(const QString& s, int lowest = INT_MIN, int highest = INT_MAX);


// n half-width blanks.
inline QString spaces(int n) { return n > 0 ? QString(n, QLatin1Char(' ')) : QString(); }
// A list item that carries a key the user never sees (an athlete's record key):
// the shown text, then this gap of 30 blanks, then the key; the list is cut off
// before the key. What a screen reader is told of such an item is the text
// before the gap (`inSight`); an item without the gap is told whole.
inline QString keyGap() { return spaces(30); }
QString withKeyOutOfSight(const QString& shown, const QString& key);
QString inSight(const QString& item);
// The text right-aligned in a field of n characters (cut on the left when longer).
QString rightAlign(const QString& s, int n);
// Left part, right part and middle part by characters, as BASIC Left$/Right$/Mid$
// (positions from 1, never failing past the end).
QString left(const QString& s, int n);
QString right(const QString& s, int n);
QString mid(const QString& s, int start, int n = -1);

// True when the text is exactly n half-width digits "0" to "9".
bool isDigits(const QString& s, int n = -1);

// A half-width voiced or semi-voiced mark (ﾞ ﾟ): it belongs to the kana before it.
inline bool isHalfWidthMark(QChar c) { return c == QChar(0xFF9E) || c == QChar(0xFF9F); }
// The place of a cut of the text after its first n characters (QString units),
// moved before a character whose half-width voiced mark the cut would leave
// behind ("ｸﾞ" is never cut to "ｸ"): n, or less.
qsizetype cutKeepingMarks(const QString& s, qsizetype n);

} // namespace Text
