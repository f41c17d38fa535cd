/*
 * Registers each Windows-named family constant so Qt substitutes its IPA counterpart when
 * resolving fonts.
 */
#include "Fonts.h"

#include <QFont>

namespace Fonts {
void installSubstitutions()
{
    QFont::insertSubstitution(Gothic, QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(PGothic, QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(Mincho, QStringLiteral("IPAMincho"));
    QFont::insertSubstitution(PMincho, QStringLiteral("IPAPMincho"));
}
} // namespace Fonts
