#pragma once
// Maps the font names the screens and reports use to the installed IPA fonts.
namespace Fonts {
void installSubstitutions();
}
