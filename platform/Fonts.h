#pragma once
#include <QString>

// The font families the screens and reports name, and their mapping to the
// installed IPA fonts. Screens use these constants, never typed-out names.
namespace Fonts {

inline const QString Gothic = QStringLiteral("ＭＳ ゴシック");
inline const QString PGothic = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString Mincho = QStringLiteral("ＭＳ 明朝");
inline const QString PMincho = QStringLiteral("ＭＳ Ｐ明朝");

void installSubstitutions();

} // namespace Fonts
