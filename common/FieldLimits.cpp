#include "FieldLimits.h"

#include "AppError.h"
#include "Database.h"
#include "Text.h"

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

std::optional<QString> textProblem(QStringView text)
{
    const qsizetype n = characters(text);
    if (n > MaxText)
        return QStringLiteral("の値が長すぎます。(%1 文字、最大 %2 文字)").arg(n).arg(MaxText);
    if (const qsizetype at = firstControl(text); at >= 0)
        return QStringLiteral("の値に%1 があります。").arg(controlName(text[at]));
    return std::nullopt;
}

qsizetype firstControl(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (Text::isControl(text[i]))
            return i;
    return -1;
}

QString controlName(QChar c)
{
    return QStringLiteral("制御文字 (U+%1)").arg(QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper());
}

QString textMisfitSql(const QString& field)
{
    // length() and GLOB stop at a NUL, which instr() finds in the stored bytes; a
    // control character is a single byte in UTF-8 except the C1 codes and the two
    // separators, which GLOB's class takes as characters.
    static const QString controls = QStringLiteral("'*[") + QChar(0x01) + QLatin1Char('-') + QChar(0x1F) + QChar(0x7F) +
                                    QLatin1Char('-') + QChar(0x9F) + QChar(0x2028) + QChar(0x2029) + QStringLiteral("]*'");
    return QStringLiteral("(typeof(%1) = 'text' AND (length(%1) > %2 OR instr(CAST(%1 AS BLOB), x'00') > 0 OR %1 GLOB %3))")
        .arg(field)
        .arg(MaxText)
        .arg(controls);
}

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

AppError keyRangeError() { return AppError(6, keyRangeText()); }

} // namespace FieldLimits
