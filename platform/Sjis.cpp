#include "Sjis.h"

#include <QList>

#include <iconv.h>
#include <cerrno>
#include <utility>
#include <vector>

namespace {

std::optional<QByteArray> convert(const char* to, const char* from, const QByteArray& in)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::vector<char> out(static_cast<size_t>(in.size()) * 4 + 16);
    char* inPtr = const_cast<char*>(in.constData());
    size_t inLeft = static_cast<size_t>(in.size());
    char* outPtr = out.data();
    size_t outLeft = out.size();
    size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    bool ok = rc != static_cast<size_t>(-1) && inLeft == 0;
    // glibc may substitute silently for characters without a mapping and count them
    // in the result: any non-reversible conversion is refused as well.
    if (ok && rc != 0)
        ok = false;
    if (ok) {
        rc = iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        ok = rc != static_cast<size_t>(-1);
    }
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    return QByteArray(out.data(), static_cast<qsizetype>(out.size() - outLeft));
}

} // namespace

namespace Sjis {

std::optional<QByteArray> encode(const QString& text)
{
    if (text.isEmpty())
        return QByteArray();
    auto bytes = convert("CP932", "UTF-8", text.toUtf8());
    if (!bytes)
        return std::nullopt;
    // iconv maps a few characters one way only ("¥" to 5C, U+301C to the wave
    // dash): such a character would come back as another one, so it has no form.
    auto back = convert("UTF-8", "CP932", *bytes);
    if (!back || QString::fromUtf8(*back) != text)
        return std::nullopt;
    return bytes;
}

std::optional<QString> decode(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QString();
    auto utf8 = convert("UTF-8", "CP932", bytes);
    if (!utf8)
        return std::nullopt;
    return QString::fromUtf8(*utf8);
}

bool encodable(const QString& text)
{
    return encode(text).has_value();
}

QString firstUnencodable(const QString& text)
{
    for (char32_t ch : text.toUcs4()) {
        QString one = QString::fromUcs4(&ch, 1);
        if (!encode(one))
            return one;
    }
    return {};
}

QString withCp932Twins(const QString& text)
{
    static const std::pair<char16_t, char16_t> twins[] = {
        {0x301C, 0xFF5E}, {0x2212, 0xFF0D}, {0x2016, 0x2225}, {0x00A2, 0xFFE0},
        {0x00A3, 0xFFE1}, {0x00AC, 0xFFE2}, {0x2014, 0x2015},
    };
    QString out = text;
    for (QChar& c : out)
        for (const auto& [from, to] : twins)
            if (c.unicode() == from)
                c = QChar(to);
    return out;
}

int charBytes(char32_t ch)
{
    if (ch < 0x80)
        return 1;
    if (ch >= 0xFF61 && ch <= 0xFF9F) // half-width katakana
        return 1;
    QString one = QString::fromUcs4(&ch, 1);
    if (auto b = encode(one))
        return static_cast<int>(b->size());
    return 2;
}

int byteLength(const QString& text)
{
    if (auto b = encode(text))
        return static_cast<int>(b->size());
    int n = 0;
    for (char32_t ch : text.toUcs4())
        n += charBytes(ch);
    return n;
}

QString cutBytes(const QString& text, int n)
{
    QString out;
    int used = 0;
    for (char32_t ch : text.toUcs4()) {
        int w = charBytes(ch);
        if (used + w > n)
            break;
        used += w;
        out += QString::fromUcs4(&ch, 1);
    }
    return out;
}

QString padBytes(const QString& text, int n)
{
    QString out = cutBytes(text, n);
    int len = byteLength(out);
    if (len < n)
        out += QString(n - len, QLatin1Char(' '));
    return out;
}

} // namespace Sjis
