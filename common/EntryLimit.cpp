#include "EntryLimit.h"

#include "Text.h"

std::optional<int> ReadEntryLimit(const QString& stored)
{
    const QString limit = Text::trim(Text::toHalfWidth(stored));
    if (limit.isEmpty() || limit == QLatin1String("0"))
        return 2;
    // The number its leading digits form ("4a" is 4), as BASIC's Val reads it.
    return Text::wholeVal(limit, 1, 9);
}

int EntryLimitOf(const QString& stored) { return ReadEntryLimit(stored).value_or(2); }
