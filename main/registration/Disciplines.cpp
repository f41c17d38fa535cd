/*
 * Maps screen indexes to record letters and shown names. An index outside 0 to 5 gives an empty
 * text, and contactField then gives the field name without a prefix.
 */
#include "Disciplines.h"

namespace Disciplines {

QString letter(int screenIndex)
{
    for (const ContactGroup& g : RecordOrder)
        if (g.screenIndex == screenIndex)
            return QString::fromUtf16(g.letter);
    return {};
}

QString contactField(int screenIndex, const char16_t* field)
{
    return letter(screenIndex) + QString::fromUtf16(field);
}

QString shownName(int screenIndex)
{
    static const char16_t* const names[Count] = {u"競泳", u"飛込", u"水球", u"シンクロ", u"日本泳法", u"O W S"};
    return screenIndex >= 0 && screenIndex < Count ? QString::fromUtf16(names[screenIndex]) : QString();
}

} // namespace Disciplines
