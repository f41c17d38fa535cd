#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

// Code page 932 (Shift-JIS with the NEC and IBM extensions) through iconv "CP932", and the
// display-byte widths measured in it: a half-width character one byte, a
// full-width character two.
namespace Sjis {

// Why the texts cannot be converted, in the program's words: the system has no
// code page 932 converter (iconv "CP932", glibc's gconv modules); empty when it
// has one. The programs ask it at their start and tell it in a box before any
// conversion is needed; it builds the conversion tables then, so that the converter
// is not asked again. Where they are first built later and the converter fails
// then, the conversion raises an AppError (source "Sjis") that the work tells.
QString missingConverter();
// Test seam: the converter's name looked for instead of "CP932" (empty: CP932);
// the tables are built afresh with it at their next use.
void setConverterNameForTest(const char* name);

// Encodes the whole text; std::nullopt when a character has no CP932 form.
std::optional<QByteArray> encode(const QString& text);
// Appends the CP932 bytes of UTF-8 text to `out`, taking at most `units` UTF-16 code
// units of the text (the whole text when negative), as QString::left would cut it.
// False, with `out` as it was, when the text holds a character without a CP932
// form, a character beyond U+FFFF or a malformed sequence: for work that writes
// the stored UTF-8 of many texts without making a QString of each.
bool appendUtf8(QByteArray& out, QByteArrayView utf8, qsizetype units = -1);
// Decodes CP932 bytes; std::nullopt on a malformed or unmapped sequence.
std::optional<QString> decode(QByteArrayView bytes);
// Whether the bytes are all printable ASCII (0x20 to 0x7E) that code page 932
// reads as the same characters: their text is QString::fromLatin1(bytes), and it
// holds no control character.
bool isPrintableAscii(QByteArrayView bytes);

// Whether the bytes end in the first byte of a double-byte character without its
// second byte (read from the start, pairs taken as they come).
bool endsInLoneLeadByte(QByteArrayView bytes);

// Whether every character of the text has a CP932 form.
bool encodable(const QString& text);

// The text with each character that has a code page 932 twin replaced by the twin:
// the forms other systems and input methods give these characters, which code page
// 932 holds under another code (U+301C wave dash → U+FF5E, U+2212 minus → U+FF0D,
// U+2016 → U+2225, U+00A2 ¢ → U+FFE0, U+00A3 £ → U+FFE1, U+00AC ¬ → U+FFE2,
// U+2014 em dash → U+2015). The twin looks the same and comes back unchanged from
// the files.
QString withCp932Twins(const QString& text);

// <0, 0 or >0 as a comes before, with or after b in code page 932 order: the order
// of the texts' CP932 bytes, which follows the reading of the common kanji (伊藤,
// 井上, 加藤, 吉田). A character without a CP932 form comes after every character
// that has one, by its UTF-16 code.
int compare(QStringView a, QStringView b);

// Display bytes of one character / of a text. A character without a CP932 form
// counts two, like the full-width characters.
int charBytes(char32_t ch);
int byteLength(const QString& text);

// The longest prefix of at most n display bytes; never splits a double-byte character.
QString cutBytes(const QString& text, int n);
// The text cut to n display bytes, then filled with half-width blanks to n bytes.
QString padBytes(const QString& text, int n);

} // namespace Sjis
