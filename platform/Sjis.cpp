#include "Sjis.h"

#include "AppError.h"

#include <QList>

#include <iconv.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <cstring>
#include <utility>
#include <vector>

namespace {

const char* converterName = "CP932";

// One conversion through a descriptor opened for many: the whole input converted,
// nothing substituted (glibc counts a substitution in its result), the state reset
// for the next use.
std::optional<QByteArray> convertWith(iconv_t cd, const QByteArray& in)
{
    char out[16];
    char* inPtr = const_cast<char*>(in.constData());
    size_t inLeft = static_cast<size_t>(in.size());
    char* outPtr = out;
    size_t outLeft = sizeof out;
    size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    bool ok = rc != static_cast<size_t>(-1) && inLeft == 0 && rc == 0;
    if (ok)
        ok = iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<size_t>(-1);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (!ok)
        return std::nullopt;
    return QByteArray(out, static_cast<qsizetype>(sizeof out - outLeft));
}

// Code page 932 as glibc's iconv "CP932" converts it, taken from iconv once, one
// character at a time: the code page has no shift states, so a text converts as
// its characters do, and a table look-up gives what iconv gives for the whole text.
struct Tables {
    static constexpr char16_t None = 0xFFFF;     // no character (U+FFFF is no CP932 character)
    static constexpr quint16 NoBytes = 0xFFFF;   // no code

    std::array<char16_t, 256> single;            // a byte that is a character by itself
    std::array<bool, 256> lead{};                // a byte that starts a two-byte character
    std::vector<char16_t> pair;                  // (lead << 8 | trail) -> character
    std::vector<quint16> code;                   // character -> its bytes: < 0x100 one byte, else two
    bool asciiSame = true;                       // the bytes below 0x80 are the characters of their codes

    Tables() : pair(65536, None), code(65536, NoBytes)
    {
        single.fill(None);
        iconv_t toUnicode = iconv_open("UTF-8", converterName);
        iconv_t fromUnicode = iconv_open(converterName, "UTF-8");
        // The programs build the tables as they start (missingConverter), so the
        // converter is not asked again later; one that fails when first asked (the
        // process out of files, the modules taken away) fails the work under way,
        // which is told, never the program.
        if (toUnicode == reinterpret_cast<iconv_t>(-1) || fromUnicode == reinterpret_cast<iconv_t>(-1)) {
            if (toUnicode != reinterpret_cast<iconv_t>(-1))
                iconv_close(toUnicode);
            if (fromUnicode != reinterpret_cast<iconv_t>(-1))
                iconv_close(fromUnicode);
            throw AppError(RunError::InvalidCall,
                           QStringLiteral("シフトJIS（コードページ932）の変換機能（iconv の CP932）を使えないため、"
                                          "この処理を行えません。プログラムを終了し、もう一度起動して下さい。"),
                           QStringLiteral("Sjis"));
        }
        const auto character = [&](const QByteArray& bytes) -> char16_t {
            const auto utf8 = convertWith(toUnicode, bytes);
            const QString s = utf8 ? QString::fromUtf8(*utf8) : QString();
            return s.size() == 1 && s[0].unicode() != None ? s[0].unicode() : None;
        };
        for (int b = 0; b < 256; ++b)
            single[b] = character(QByteArray(1, char(b)));
        for (int b = 0; b < 0x80; ++b)
            asciiSame = asciiSame && single[b] == b;
        for (int b = 0x80; b < 256; ++b) {
            if (single[b] != None)
                continue;
            for (int t = 0; t < 256; ++t) {
                const char bytes[2] = {char(b), char(t)};
                const char16_t c = character(QByteArray(bytes, 2));
                if (c != None) {
                    pair[b << 8 | t] = c;
                    lead[b] = true;
                }
            }
        }
        // A character has a code when iconv gives it one that reads back as the
        // same character (a one-way mapping would change the text).
        const auto encodeOne = [&](char16_t c) {
            if (code[c] != NoBytes)
                return;
            const auto bytes = convertWith(fromUnicode, QString(QChar(c)).toUtf8());
            if (!bytes || bytes->isEmpty() || bytes->size() > 2)
                return;
            const quint8 b0 = quint8(bytes->at(0));
            if (bytes->size() == 1 && single[b0] == c)
                code[c] = b0;
            else if (bytes->size() == 2 && pair[b0 << 8 | quint8(bytes->at(1))] == c)
                code[c] = quint16(b0 << 8 | quint8(bytes->at(1)));
        };
        for (char16_t c : single)
            if (c != None)
                encodeOne(c);
        for (char16_t c : pair)
            if (c != None)
                encodeOne(c);
        iconv_close(toUnicode);
        iconv_close(fromUnicode);
    }
};

// The tables, built at their first use (again while building fails); dropped when
// a test names another converter.
std::atomic<const Tables*> built{nullptr};
std::mutex building;

const Tables& tables()
{
    if (const Tables* t = built.load(std::memory_order_acquire))
        return *t;
    const std::lock_guard<std::mutex> hold(building);
    if (const Tables* t = built.load(std::memory_order_acquire))
        return *t;
    const Tables* t = new Tables;
    built.store(t, std::memory_order_release);
    return *t;
}

} // namespace

namespace Sjis {

QString missingConverter()
{
    for (const auto& [to, from] : {std::pair{"UTF-8", converterName}, std::pair{converterName, "UTF-8"}}) {
        const iconv_t cd = iconv_open(to, from);
        if (cd == reinterpret_cast<iconv_t>(-1))
            return QStringLiteral("このコンピューターにはシフトJIS（コードページ932）の変換機能（iconv の CP932）が"
                                  "ないため、プログラムを使えません。glibc の変換モジュール（gconv）を"
                                  "インストールしてから、もう一度起動して下さい。");
        iconv_close(cd);
    }
    // Built now, so that no later work asks the converter again.
    try {
        tables();
    } catch (const AppError& e) {
        return e.description();
    }
    return {};
}

void setConverterNameForTest(const char* name)
{
    converterName = name ? name : "CP932";
    // The tables of the earlier converter are kept (a reader may still hold them).
    built.store(nullptr, std::memory_order_release);
}

std::optional<QByteArray> encode(const QString& text)
{
    if (text.isEmpty())
        return QByteArray();
    const Tables& t = tables();
    QByteArray out;
    out.reserve(text.size() * 2);
    for (const QChar ch : text) {
        const quint16 code = t.code[ch.unicode()];
        if (code == Tables::NoBytes)
            return std::nullopt;
        if (code >= 0x100)
            out.append(char(code >> 8));
        out.append(char(code & 0xFF));
    }
    return out;
}

int compare(QStringView a, QStringView b)
{
    const Tables& t = tables();
    // A character's place: its one byte or its two bytes as the first byte reads
    // them (a one-byte character never shares its byte with a two-byte one's first).
    const auto place = [&t](QChar c) -> quint32 {
        const quint16 code = t.code[c.unicode()];
        if (code == Tables::NoBytes)
            return 0x10000u + c.unicode();
        return code < 0x100 ? quint32(code) << 8 : code;
    };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] == b[i])
            continue;
        const quint32 x = place(a[i]), y = place(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool appendUtf8(QByteArray& out, QByteArrayView utf8, qsizetype units)
{
    const Tables& t = tables();
    const qsizetype start = out.size();
    // Room for the most the text can give: at most two bytes for each character,
    // which takes at least one byte of UTF-8.
    out.resize(start + 2 * utf8.size());
    char* o = out.data() + start;
    const auto* p = reinterpret_cast<const quint8*>(utf8.data());
    const auto* end = p + utf8.size();
    const auto refuse = [&] {
        out.truncate(start);
        return false;
    };
    for (qsizetype taken = 0; p < end && taken != units; ++taken) {
        char32_t c = *p++;
        if (c >= 0x80) {
            int more = 0;
            if ((c & 0xE0) == 0xC0) {
                c &= 0x1F;
                more = 1;
            } else if ((c & 0xF0) == 0xE0) {
                c &= 0x0F;
                more = 2;
            } else {
                return refuse(); // beyond U+FFFF, or no lead byte
            }
            if (end - p < more)
                return refuse();
            for (int k = 0; k < more; ++k) {
                if ((p[k] & 0xC0) != 0x80)
                    return refuse();
                c = c << 6 | (p[k] & 0x3F);
            }
            p += more;
            // Overlong forms and surrogates are no characters.
            if ((more == 1 && c < 0x80) || (more == 2 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))))
                return refuse();
        }
        const quint16 code = t.code[c];
        if (code == Tables::NoBytes)
            return refuse();
        if (code >= 0x100)
            *o++ = char(code >> 8);
        *o++ = char(code & 0xFF);
    }
    out.truncate(o - out.constData());
    return true;
}

std::optional<QString> decode(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QString();
    const Tables& t = tables();
    const qsizetype size = bytes.size();
    // Most items are ASCII alone (numbers, codes, times): converted in one piece.
    unsigned high = 0;
    for (const char b : bytes)
        high |= quint8(b) & 0x80u;
    if (t.asciiSame && !high)
        return QString::fromLatin1(bytes);
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    qsizetype n = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const quint8 b = quint8(bytes[i]);
        char16_t c = t.single[b];
        if (c == Tables::None) {
            if (!t.lead[b] || i + 1 >= size)
                return std::nullopt;
            c = t.pair[b << 8 | quint8(bytes[++i])];
            if (c == Tables::None)
                return std::nullopt;
        }
        o[n++] = c;
    }
    out.truncate(n);
    return out;
}

bool isPrintableAscii(QByteArrayView bytes)
{
    // One pass without a stop, eight bytes at a time: a byte with its high bit set
    // shows itself, 0x7F sets it once one is added, a byte below 0x20 once 0x20 is
    // taken away (a carry or borrow that crosses into the next byte starts only
    // from a byte that has shown itself already).
    constexpr quint64 ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    const char* p = bytes.data();
    qsizetype n = bytes.size();
    quint64 outside = 0;
    for (; n >= 8; p += 8, n -= 8) {
        quint64 w;
        std::memcpy(&w, p, sizeof w);
        outside |= w | (w + ones) | (w - 0x20 * ones);
    }
    outside &= highs;
    for (; n > 0; ++p, --n)
        outside |= unsigned(quint8(quint8(*p) - 0x20) >= 0x7F - 0x20);
    static const bool asciiSame = tables().asciiSame;
    return asciiSame && !outside;
}

bool endsInLoneLeadByte(QByteArrayView bytes)
{
    const Tables& t = tables();
    qsizetype i = 0;
    const qsizetype size = bytes.size();
    while (i < size) {
        const quint8 b = quint8(bytes[i]);
        if (t.single[b] == Tables::None && t.lead[b]) {
            if (i + 1 == size)
                return true;
            i += 2;
        } else {
            ++i;
        }
    }
    return false;
}

bool encodable(const QString& text)
{
    return encode(text).has_value();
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
