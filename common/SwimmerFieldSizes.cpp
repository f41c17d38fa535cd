/*
 * Builds the foot-size list once and finds a text's place by arithmetic on its digits.
 */
#include "SwimmerFieldSizes.h"

const QStringList& FootSizeEntries()
{
    static const QStringList entries = [] {
        QStringList l{QStringLiteral("    ")};
        // Halves 20 to 66 give sizes 10.0 to 33.0, at places 1 to 47 after the blank.
        for (int half = 20; half <= 66; ++half)
            l << QString::number(half / 2) + (half % 2 ? QStringLiteral(".5") : QStringLiteral(".0"));
        return l;
    }();
    return entries;
}

int FootSizeIndex(const QString& text)
{
    if (text.size() != 4)
        return -1;
    if (text == QLatin1String("    "))
        return 0;
    const auto digit = [&text](qsizetype i) { return text[i] >= u'0' && text[i] <= u'9' ? text[i].unicode() - u'0' : -1; };
    const int tens = digit(0), ones = digit(1), tenths = digit(3);
    if (tens < 0 || ones < 0 || text[2] != u'.' || (tenths != 0 && tenths != 5))
        return -1;
    const int half = (tens * 10 + ones) * 2 + (tenths == 5 ? 1 : 0);
    // For example "24.5" gives half 49 and place 30; "10.0" gives half 20, place 1.
    return half >= 20 && half <= 66 ? half - 19 : -1;
}
