#include "FieldLimits.h"

#include "AppError.h"
#include "Database.h"
#include "Text.h"

#include <QVariant>

#include <sqlite3.h>

namespace FieldLimits {

qsizetype characters(QStringView text)
{
    qsizetype n = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
            --n;
            ++i;
        }
    return n;
}

std::optional<QString> lengthProblem(QStringView text)
{
    // A text of no more places than the limit has no more characters either: counted
    // only when it might pass.
    const qsizetype n = text.size() <= MaxText ? text.size() : characters(text);
    if (n > MaxText)
        return QStringLiteral("の値が長すぎます。(%1 文字、最大 %2 文字)").arg(n).arg(MaxText);
    return std::nullopt;
}

std::optional<QString> textProblem(QStringView text)
{
    if (auto why = lengthProblem(text))
        return why;
    if (const qsizetype at = firstControl(text); at >= 0)
        return QStringLiteral("の値に%1 があります。").arg(controlName(text[at]));
    return std::nullopt;
}

bool isUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        // The lead byte gives the length and the range of the byte after it: no
        // overlong form (C0, C1, E0 80-9F, F0 80-8F), no surrogate (ED A0-BF), nothing
        // past U+10FFFF (F4 90-BF, F5-FF).
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0)
                low = 0xA0;
            else if (b == 0xED)
                high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0)
                low = 0x90;
            else if (b == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (i + length > n || p[i + 1] < low || p[i + 1] > high)
            return false;
        for (int k = 2; k < length; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

std::optional<QString> storedTextProblem(QByteArrayView utf8)
{
    if (!isUtf8(utf8))
        return QStringLiteral("の値が UTF-8 の文字として読めません。");
    return textProblem(QString::fromUtf8(utf8));
}

qsizetype firstControl(QStringView text)
{
    // Looked for in one pass without a stop first (the compiler runs it over many
    // characters at once): most texts hold none.
    unsigned any = 0;
    const char16_t* const chars = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const unsigned u = chars[i]; // Text::isControl, without a jump
        any |= unsigned(u < 0x20) | unsigned(u - 0x7F <= 0x9F - 0x7F) | unsigned((u | 1) == 0x2029);
    }
    if (!any)
        return -1;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (Text::isControl(text[i]))
            return i;
    return -1;
}

QString controlName(QChar c)
{
    return QStringLiteral("制御文字 (U+%1)").arg(QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper());
}

namespace {

// The SQL function kairon_text_misfit(x): 1 when x is a text that does not fit a
// text field (more than MaxText characters, a NUL and what follows it counted, or a
// control character as Text::isControl has it), 0 otherwise. One pass over the
// stored UTF-8 bytes: a character is a byte that does not continue another; the
// C0 codes and DEL are single bytes, the C1 codes C2 80 to C2 9F, the separators
// E2 80 A8 and E2 80 A9. Bytes that are not UTF-8 do not fit either.
void textMisfit(sqlite3_context* context, int, sqlite3_value** args)
{
    if (sqlite3_value_type(args[0]) != SQLITE_TEXT) {
        sqlite3_result_int(context, 0);
        return;
    }
    const auto* p = sqlite3_value_text(args[0]);
    const int n = sqlite3_value_bytes(args[0]);
    if (!isUtf8(QByteArrayView(reinterpret_cast<const char*>(p), n))) {
        sqlite3_result_int(context, 1);
        return;
    }
    qsizetype characters = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned char b = p[i];
        if ((b & 0xC0) != 0x80)
            ++characters;
        const bool control = b < 0x20 || b == 0x7F || (b == 0xC2 && i + 1 < n && p[i + 1] >= 0x80 && p[i + 1] <= 0x9F) ||
                             (b == 0xE2 && i + 2 < n && p[i + 1] == 0x80 && (p[i + 2] == 0xA8 || p[i + 2] == 0xA9));
        if (control || characters > MaxText) {
            sqlite3_result_int(context, 1);
            return;
        }
    }
    sqlite3_result_int(context, 0);
}

} // namespace

void addSqlFunctions(Db& db)
{
    const int rc = sqlite3_create_function_v2(Sql::handleOf(db), "kairon_text_misfit", 1,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, textMisfit,
                                              nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw AppError(DbError::Generic, QStringLiteral("データベースエラー: %1").arg(QString::fromUtf8(sqlite3_errstr(rc))),
                       QStringLiteral("FieldLimits"));
}

QString textMisfitSql(const QString& field) { return QStringLiteral("kairon_text_misfit(%1)").arg(field); }

qint64 highestSwimmerKey(Db& db)
{
    Query q(db, QStringLiteral("SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = '競技者情報'), 0), "
                               "coalesce((SELECT max(SeqNo) FROM 競技者情報), 0)) AS highest"));
    q.exec();
    q.next();
    return q.value(QStringLiteral("highest")).toLongLong();
}

std::optional<QString> swimmerKeyProblem(Db& db, qint64 count)
{
    if (count <= 0 || highestSwimmerKey(db) <= MaxLong - count)
        return std::nullopt;
    return keyRangeText();
}

QString keyRangeText()
{
    return QStringLiteral("競技者番号（SeqNo）が上限の %1 を超えるため、これ以上競技者を登録できません。").arg(MaxLong);
}

AppError keyRangeError() { return AppError(RunError::Overflow, keyRangeText()); }

} // namespace FieldLimits
