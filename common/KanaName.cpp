/*
 * Splits and joins the stored kana name at its first half-width blank, and tests whether a name
 * already stands in the joined form.
 */
#include "KanaName.h"

#include "Text.h"

KanaNameParts SplitKanaName(const QString& stored)
{
    const qsizetype blank = stored.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return {QString(), Text::trim(stored)};
    return {stored.left(blank), Text::trim(stored.mid(blank + 1))};
}

QString ComposeKanaName(const QString& family, const QString& given)
{
    return Text::trim(family) + QLatin1Char(' ') + Text::trim(given);
}

bool IsComposedKanaName(const QString& name)
{
    if (name.isEmpty() || Text::isBlank(name.front()) || Text::isBlank(name.back()))
        return false;
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    // "ｲﾄｳ  ﾀﾛｳ" fails: the character after its first blank is a blank.
    return blank > 0 && blank + 1 < name.size() && !Text::isBlank(name[blank - 1]) && !Text::isBlank(name[blank + 1]);
}
