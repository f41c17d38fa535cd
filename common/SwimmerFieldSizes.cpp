#include "SwimmerFieldSizes.h"

const QStringList& FootSizeEntries()
{
    static const QStringList entries = [] {
        QStringList l{QStringLiteral("    ")};
        for (int half = 20; half <= 66; ++half)
            l << QString::number(half / 2) + (half % 2 ? QStringLiteral(".5") : QStringLiteral(".0"));
        return l;
    }();
    return entries;
}
