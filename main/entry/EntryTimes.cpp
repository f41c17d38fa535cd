/*
 * Converts between the entry-time forms: eight-character times, six-character slots, box and
 * display texts, and 42-character stroke blocks laid over the 144-character stored text.
 * fixedWidth pads or cuts each piece, so the fixed-position slicing never runs short.
 * applySourceTimes merges a source time string into the stored times.
 */
#include "EntryTimes.h"

#include "Text.h"
#include "TimeTable.h"

namespace EntryTimes {

namespace {

// Blank-filled or cut to exactly n characters.
QString fixedWidth(const QString& s, int n)
{
    return s.size() >= n ? s.left(n) : s + Text::spaces(n - int(s.size()));
}

// applySourceTimes fills the positions the stored text does not reach with '*'. Such a slot then
// equals this mark and is treated like a stored "******".
const QString kUnset = QStringLiteral("******");

} // namespace

QString blankTimes() { return Text::spaces(kStoredChars); }

bool isBlankSlot(const QString& s) { return s.isEmpty() || s == Text::spaces(kSlotChars); }

QString slot(const QString& times, int event)
{
    if (event < 1 || event > EntryEvents::kEvents)
        return Text::spaces(kSlotChars);
    return fixedWidth(times.mid((event - 1) * kSlotChars, kSlotChars), kSlotChars);
}

QString slotFromTime(const QString& time8)
{
    if (Text::trim(time8).isEmpty())
        return Text::spaces(kSlotChars);
    const QString t = fixedWidth(time8, kTimeChars);
    // " 1:05.23" gives " 1", "05" and "23", so the slot is " 10523". The separators at characters
    // 3 and 6 are dropped.
    return t.mid(0, 2) + t.mid(3, 2) + t.mid(6, 2);
}

QString boxTextFromSlot(const QString& s)
{
    if (isBlankSlot(s))
        return QString();
    const QString t = fixedWidth(s, kSlotChars);
    // For example, the slot " 10523" becomes " 105.23".
    return t.left(4) + QLatin1Char('.') + t.mid(4, 2);
}

QString displayFromSlot(const QString& s)
{
    const QString t = fixedWidth(s, kSlotChars);
    return t.left(2) + QLatin1Char(':') + t.mid(2, 2) + QLatin1Char('.') + t.mid(4, 2);
}

QString strokeTimes(const QString& times, int stroke)
{
    QString out;
    for (int r = 0; r < EntryEvents::kRows; ++r) {
        const int k = EntryEvents::eventOf(stroke, r);
        out += k > 0 ? slot(times, k) : Text::spaces(kSlotChars);
    }
    return out;
}

QString joinStrokeTimes(const std::array<QString, EntryEvents::kStrokes>& strokes)
{
    // Starting from 144 blanks keeps characters 133 to 144 blank.
    QString out = blankTimes();
    for (int s = 0; s < EntryEvents::kStrokes; ++s) {
        const QString cell = fixedWidth(strokes[s], kStrokeChars);
        for (int r = 0; r < EntryEvents::kRows; ++r) {
            const int k = EntryEvents::eventOf(s, r);
            if (k > 0)
                out.replace((k - 1) * kSlotChars, kSlotChars, cell.mid(r * kSlotChars, kSlotChars));
        }
    }
    return out;
}

QString applySourceTimes(const QString& entryTimes, const QString& sourceTimes)
{
    QString buffer(kStoredChars, QLatin1Char('*'));
    buffer.replace(0, std::min<qsizetype>(entryTimes.size(), kStoredChars), entryTimes.left(kStoredChars));
    // The loop stops at the first event the source text does not fully hold. A source of 20
    // characters gives only events 1 and 2.
    for (int k = 1; k <= EntryEvents::kEvents && sourceTimes.size() >= k * kTimeChars; ++k) {
        const QString s = slotFromTime(sourceTimes.mid((k - 1) * kTimeChars, kTimeChars));
        if (isBlankSlot(s))
            continue;
        const QString current = buffer.mid((k - 1) * kSlotChars, kSlotChars);
        if (current == Text::spaces(kSlotChars) || current == kUnset)
            buffer.replace((k - 1) * kSlotChars, kSlotChars, s);
    }
    // Every remaining '*' becomes a blank. This includes unreached slots and any stored "******"
    // that got no time.
    buffer.replace(QLatin1Char('*'), QLatin1Char(' '));
    return buffer;
}

} // namespace EntryTimes
