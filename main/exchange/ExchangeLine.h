#pragma once
#include "Sjis.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <charconv>

class FieldValue;

// The exchange files' items (their forms: ExchangeFile.h) appended to the bytes of
// a line: the one place that makes them. The record writer (ExchangeWriter) and the
// rows written straight from the database (ExchangeRowLines) both write through it.
// A text the dialect cannot carry (a double quote would end the item, a line break
// the line, and a character without a code page 932 form has no bytes) is refused:
// the appending function returns false and the line is as it was.
namespace ExchangeLine {

inline void separator(QByteArray& line) { line.append(','); }
inline void end(QByteArray& line) { line.append("\r\n", 2); }
inline void null(QByteArray& line) { line.append("#NULL#", 6); }
inline void emptyText(QByteArray& line) { line.append("\"\"", 2); }

// A whole number: its digits, a minus sign before a negative one.
inline void whole(QByteArray& line, qint64 n)
{
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, n);
    line.append(digits, r.ptr - digits);
}

// A text item from stored UTF-8 text, at most `units` UTF-16 units of it (the whole
// text when negative). The whole text is looked at for a quote or a line break.
inline bool utf8Text(QByteArray& line, QByteArrayView utf8, qsizetype units = -1)
{
    for (const char c : utf8)
        if (c == '"' || c == '\r' || c == '\n')
            return false;
    const qsizetype mark = line.size();
    line.append('"');
    if (!Sjis::appendUtf8(line, utf8, units)) {
        line.truncate(mark);
        return false;
    }
    line.append('"');
    return true;
}

// A text item from a text.
bool text(QByteArray& line, const QString& text);

// The item of any value; false only for a text the dialect cannot carry.
bool item(QByteArray& line, const FieldValue& v);

} // namespace ExchangeLine
