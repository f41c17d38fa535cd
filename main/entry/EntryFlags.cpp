/*
 * Maps a stroke and distance row to an event number, and reads and builds the entry flag text,
 * which has one character per event position. eventOf is the one mapping the other functions rely
 * on: name searches it in reverse, strokeFlags spreads stored flags into a stroke's seven rows,
 * and joinStrokeFlags gathers those rows back into 22 positions. The readers clamp positions to
 * the text's length, so a short, empty or Null-read text simply has fewer entries.
 */
#include "EntryFlags.h"

#include "EntryLimit.h"
#include "Text.h"

namespace EntryEvents {

int eventOf(int stroke, int row)
{
    if (row < 0 || row >= kRows)
        return 0;
    switch (stroke) {
    case 0: return 1 + row;                                        // 1-7
    // Strokes 1 to 3 take four events each, in stroke order. For example, 平泳ぎ (stroke 2) at 50 m
    // (row 1) is 8 + 4 + 1 = 13.
    case 1: case 2: case 3: return row <= 3 ? 8 + (stroke - 1) * 4 + row : 0;   // 8-19
    case 4: return row >= 2 && row <= 4 ? 20 + row - 2 : 0;      // 20-22
    default: return 0;
    }
}

QString strokeName(int stroke)
{
    static const char* const strokes[kStrokes] = {"自由形", "背泳ぎ", "平泳ぎ", "バタフライ", "個人メドレー"};
    return stroke >= 0 && stroke < kStrokes ? QString::fromUtf8(strokes[stroke]) : QString();
}

QString distanceName(int row)
{
    static const char* const distances[kRows] = {"25m", "50m", "100m", "200m", "400m", "800m", "1500m"};
    return row >= 0 && row < kRows ? QString::fromUtf8(distances[row]) : QString();
}

QString name(int event)
{
    if (event == kRelay)
        return QStringLiteral("リレー");
    for (int s = 0; s < kStrokes; ++s)
        for (int r = 0; r < kRows; ++r)
            if (eventOf(s, r) == event && event > 0)
                return strokeName(s) + QLatin1Char(' ') + distanceName(r);
    return {};
}

} // namespace EntryEvents

namespace EntryFlags {

QString clearedOne() { return Text::spaces(24); }

bool isEntered(const QString& flags, int position)
{
    return position >= 1 && position <= flags.size() && flags[position - 1] == QLatin1Char('1');
}

bool hasEntry(const QString& flags) { return countEntered(flags, 1, EntryEvents::kRelay) > 0; }

int countEntered(const QString& flags, int first, int last)
{
    int n = 0;
    // Counting starts at position 1 and stops at the text's end, so countEntered("1 1", 0, 23) is
    // 2.
    for (int k = std::max(first, 1); k <= last && k <= flags.size(); ++k)
        if (flags[k - 1] == QLatin1Char('1'))
            ++n;
    return n;
}

int countMarked(const QString& flags, int first, int last)
{
    int n = 0;
    for (int k = std::max(first, 1); k <= last && k <= flags.size(); ++k)
        if (!Text::isBlank(flags[k - 1]))
            ++n;
    return n;
}

int limitValue(const QString& limit) { return EntryLimitOf(limit); }

QString strokeFlags(const QString& flags, int stroke)
{
    QString out;
    for (int r = 0; r < EntryEvents::kRows; ++r) {
        const int k = EntryEvents::eventOf(stroke, r);
        // Rows whose eventOf is 0 stay blank, so the result is always seven characters.
        out += k > 0 && isEntered(flags, k) ? QLatin1Char('1') : QLatin1Char(' ');
    }
    return out;
}

QString joinStrokeFlags(const std::array<QString, EntryEvents::kStrokes>& strokes)
{
    QString out = Text::spaces(EntryEvents::kEvents);
    for (int s = 0; s < EntryEvents::kStrokes; ++s)
        for (int r = 0; r < EntryEvents::kRows; ++r) {
            const int k = EntryEvents::eventOf(s, r);
            // Only a '1' is carried over. Any other character, and any row past the end of a short
            // stroke text, leaves the blank.
            if (k > 0 && r < strokes[s].size() && strokes[s][r] == QLatin1Char('1'))
                out[k - 1] = QLatin1Char('1');
        }
    return out;
}

QString screenFlags(const QString& events22, bool relay)
{
    QString out = events22.left(EntryEvents::kEvents);
    out += Text::spaces(EntryEvents::kEvents - int(out.size()));
    // The events are cut or padded to 22 first, so the relay flag always lands at position 23.
    return out + (relay ? QLatin1Char('1') : QLatin1Char(' '));
}

QString withEvent(const QString& flags, int event)
{
    QString out = flags.isEmpty() ? Text::spaces(24) : flags;
    if (out.size() < EntryEvents::kRelay)
        out += Text::spaces(EntryEvents::kRelay - int(out.size()));
    // For example, "1" with event 5 is padded to 23 characters: "1", three blanks, "1", then 18
    // blanks.
    if (event >= 1 && event <= out.size())
        out[event - 1] = QLatin1Char('1');
    return out;
}

} // namespace EntryFlags
