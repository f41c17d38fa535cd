#pragma once
#include <QString>

namespace PostalCode {

// The text of an empty postal-code box, "###-####" with every digit place "_": what
// the records hold for a postal code left empty.
inline QString emptyMask() { return QStringLiteral("___-____"); }

// A stored postal code as the reports print it: one without a digit (the empty
// mask, blanks, nothing) prints nothing.
inline QString printed(const QString& stored)
{
    for (QChar c : stored)
        if (c.isDigit())
            return stored;
    return {};
}

} // namespace PostalCode
