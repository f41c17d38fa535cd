#pragma once
#include <QFontMetrics>
#include <QHash>
#include <QString>

#include "Text.h"

// A name shown with a birth date after it (Namesakes::withBirthDate) in a box or
// list row of limited width: when the whole does not fit, the name loses its end
// ("…"), never the date that tells two athletes of the name apart.
namespace NameFit {

// `name` followed by `tail` (" 2010/04/01", or nothing) within `room` pixels: as it
// is; or else with each run of blanks inside the name (the gap of the page's
// eight-cell layout) made one blank; or else without them; or else shortened.
inline QString fitted(const QFontMetrics& fm, int room, const QString& name, const QString& tail)
{
    if (fm.horizontalAdvance(name + tail) <= room)
        return name + tail;
    QString oneBlank, joined;
    for (const QChar c : name) {
        if (!(Text::isBlank(c) && !oneBlank.isEmpty() && Text::isBlank(oneBlank.back())))
            oneBlank += c;
        if (!Text::isBlank(c))
            joined += c;
    }
    for (const QString& closer : {oneBlank, joined})
        if (fm.horizontalAdvance(closer + tail) <= room)
            return closer + tail;
    return fm.elidedText(joined, Qt::ElideRight, room - fm.horizontalAdvance(tail)) + tail;
}

// Many names fitted into one room (a list of every athlete): the width of each
// distinct name and tail is measured once, and a name whose parts leave a pixel
// or two to spare is taken whole without measuring it again; the others are
// fitted as `fitted` does.
class Fitter {
public:
    Fitter(const QFontMetrics& fm, int room) : fm_(fm), room_(room) {}

    QString operator()(const QString& name, const QString& tail)
    {
        // The parts' widths are rounded apart: their sum may miss the whole's by a
        // pixel each way.
        constexpr int kRounding = 2;
        if (width(names_, name) + width(tails_, tail) + kRounding <= room_)
            return name + tail;
        return fitted(fm_, room_, name, tail);
    }

private:
    int width(QHash<QString, int>& known, const QString& text)
    {
        auto it = known.constFind(text);
        if (it == known.constEnd())
            it = known.insert(text, fm_.horizontalAdvance(text));
        return *it;
    }

    QFontMetrics fm_;
    int room_;
    QHash<QString, int> names_, tails_;
};

} // namespace NameFit
