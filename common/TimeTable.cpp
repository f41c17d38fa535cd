/*
 * Moves an athlete's stored time strings into and out of a grid of cells, one per stroke and kind
 * of time, and lays out a single time for display. SplitSwimmerTimes cuts a stored string into
 * cells that hold every distance of a stroke, with blanks for the distances the stroke lacks.
 * JoinSwimmerTimes drops those blanks again, so the two round-trip characters 1 to 176 of a stored
 * string. Any index outside strokes 0–5 and kinds 0–3 throws a subscript error.
 */
#include "TimeTable.h"

#include "AppError.h"
#include "Text.h"

using namespace TimeTable;

namespace {

// Blank-filled or cut to exactly n characters.
QString fixedWidth(const QString& s, int n)
{
    return s.size() >= n ? s.left(n) : s + Text::spaces(n - static_cast<int>(s.size()));
}

// Characters start..start+n-1 (1-based) of s.
QString chars(const QString& s, int start, int n) { return s.mid(start - 1, n); }

// The run-time subscript error for an index outside the table.
void checkIndex(int stroke, int kind)
{
    if (stroke < 0 || stroke > 5 || kind < 0 || kind > 3)
        throw AppError(RunError::SubscriptOutOfRange, QStringLiteral("インデックスが有効範囲にありません。"), QStringLiteral("KAIRON"));
}

} // namespace

QString LayOutTime(const QString& t)
{
    // The layout depends on the length, and lengths 4 to 7 all come out eight characters wide:
    // "123456" becomes " 1:23456" and "1234567" becomes "12:34567". Any other length comes back
    // unchanged.
    switch (t.size()) {
    case 4: return QStringLiteral("    ") + t;
    case 5: return QStringLiteral("   ") + t;
    case 6: return QStringLiteral(" ") + t.left(1) + QLatin1Char(':') + t.mid(1);
    case 7: return t.left(2) + QLatin1Char(':') + t.mid(2);
    default: return t;
    }
}

QString GetSwimmerTimeCell(const SwimmerTimeCells& table, int stroke, int kind)
{
    checkIndex(stroke, kind);
    return table[stroke][kind];
}

void SplitSwimmerTimes(SwimmerTimeCells& table, int kind, const QString& stored)
{
    // Only the kind can be out of range here, since stroke 0 always passes the check.
    checkIndex(0, kind);
    const QString t = fixedWidth(stored, kStoredChars);
    // 自由形: events 1-7, all seven distances.
    table[0][kind] = chars(t, 1, 56);
    // 背泳ぎ, 平泳ぎ, バタフライ: events 8-11, 12-15, 16-19 (25 to 200 m), then 400, 800, 1500 m blank.
    for (int s = 1; s <= 3; ++s)
        table[s][kind] = chars(t, (s - 1) * 32 + 57, 32) + Text::spaces(24);
    // 個人メドレー: 25 and 50 m blank, events 20-22 (100 to 400 m), 800 and 1500 m blank.
    table[4][kind] = Text::spaces(16) + chars(t, 153, 24) + Text::spaces(16);
}

QString JoinSwimmerTimes(SwimmerTimeCells& table, int kind)
{
    checkIndex(0, kind);
    // Empty cells are blanked in the table itself before the join, so the caller's table changes
    // as well.
    for (int s = 0; s < kStrokes; ++s)
        if (table[s][kind].isEmpty())
            table[s][kind] = Text::spaces(kCellChars);
    const auto cell = [&](int s) { return fixedWidth(table[s][kind], kCellChars); };
    // Takes back exactly what SplitSwimmerTimes placed: the whole 自由形 cell, the first 32
    // characters of strokes 1–3, and characters 17–40 of the medley cell.
    return cell(0) + chars(cell(1), 1, 32) + chars(cell(2), 1, 32) + chars(cell(3), 1, 32) + chars(cell(4), 17, 24);
}

void SplitSwimmerTimes(SwimmerTimeCells& table, const QString& entryTimes, const QString& longCourseTimes,
                       const QString& shortCourseTimes)
{
    // Kind 3 is left as it was.
    SplitSwimmerTimes(table, 0, entryTimes);
    SplitSwimmerTimes(table, 1, longCourseTimes);
    SplitSwimmerTimes(table, 2, shortCourseTimes);
}

void CopyInSwimmerTimes(SwimmerTimeCells& table, const SwimmerTimeCells& screenCopy)
{
    for (int s = 0; s < kStrokes; ++s)
        for (int k = 0; k < kKinds; ++k)
            table[s][k] = screenCopy[s][k];
}
