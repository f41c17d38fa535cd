/*
 * Appends one item in the exchange dialect to a line being built. A text is checked first and
 * written in quotes as code page 932 bytes; when it cannot be written, the call returns false
 * without appending anything.
 */
#include "ExchangeLine.h"

#include "FieldValue.h"

#include <optional>

namespace ExchangeLine {

bool text(QByteArray& line, const QString& text)
{
    // The dialect has no escape, so a quote or line break inside a text would end the item or the
    // line early.
    if (text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        return false;
    // The conversion refuses a character without a code or whose code reads back
    // as another one, so a text it takes is one ExchangeFile::unwritableReason passes.
    const std::optional<QByteArray> bytes = Sjis::encode(text);
    if (!bytes)
        return false;
    line.append('"');
    line.append(*bytes);
    line.append('"');
    return true;
}

bool item(QByteArray& line, const FieldValue& v)
{
    switch (v.kind()) {
    // Nothing is appended, so the commas around this item stand together.
    case FieldValue::Kind::Unset: return true;
    case FieldValue::Kind::Null: null(line); return true;
    case FieldValue::Kind::Text: return text(line, v.textValue());
    case FieldValue::Kind::Integer: whole(line, v.integerValue()); return true;
    case FieldValue::Kind::Decimal: line.append(v.toText().toLatin1()); return true;
    // A date alone gives "#2002-04-23#" and a time alone "#10:05:00#". The blank is written only
    // when both parts are present.
    case FieldValue::Kind::DateTime: {
        line.append('#');
        if (v.datePart().isValid())
            line.append(v.datePart().toString(QStringLiteral("yyyy-MM-dd")).toLatin1());
        if (v.timePart().isValid()) {
            if (v.datePart().isValid())
                line.append(' ');
            line.append(v.timePart().toString(QStringLiteral("HH:mm:ss")).toLatin1());
        }
        line.append('#');
        return true;
    }
    case FieldValue::Kind::Boolean: line.append(v.booleanValue() ? "#TRUE#" : "#FALSE#"); return true;
    }
    return true;
}

} // namespace ExchangeLine
