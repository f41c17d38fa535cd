#pragma once
#include <QString>

namespace PostalCode {

// The text of an empty postal-code box, "###-####" with every digit place "_": what
// the records hold for a postal code left empty.
inline QString emptyMask() { return QStringLiteral("___-____"); }

} // namespace PostalCode
