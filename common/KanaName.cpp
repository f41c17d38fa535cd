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
