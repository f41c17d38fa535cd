#pragma once
#include <QString>
#include <array>

// The competition-entry flag string of an athlete (大会申込): "1" at position k
// (from 1) for each individual event k entered (1 to 22), "1" at position 23 for
// the relay, a blank elsewhere. The individual entry screen writes 23 characters;
// the single-athlete clearing writes 24 blanks, the all-entries clearing the empty
// text, and a stored value may also be Null (read as the empty text). Every form
// means what its "1"s say: the readers below look only at positions 1 to 23.

// The event numbering shared by the entry screens: strokes as the entry screen's
// option buttons number them (0 自由形, 1 背泳ぎ, 2 平泳ぎ, 3 バタフライ, 4 個人メドレー),
// rows 0 to 6 for 25, 50, 100, 200, 400, 800 and 1500 m.
namespace EntryEvents {
constexpr int kEvents = 22;      // individual events
constexpr int kRelay = 23;       // the relay's position
constexpr int kStrokes = 5;
constexpr int kRows = 7;
// The event of a stroke's row (1 to 22), 0 when the stroke has no such distance
// (背泳ぎ, 平泳ぎ, バタフライ: 25 to 200 m; 個人メドレー: 100 to 400 m).
int eventOf(int stroke, int row);
// A stroke's name as the entry screens show it ("自由形" ... "個人メドレー"), and a
// row's distance ("25m" ... "1500m"); the empty text outside them.
QString strokeName(int stroke);
QString distanceName(int row);
// Event k said in words, stroke and distance ("自由形 50m", "個人メドレー 200m");
// the relay position "リレー"; the empty text for any other number.
QString name(int event);
} // namespace EntryEvents

namespace EntryFlags {

// The flags the single-athlete clearing writes: 24 blanks.
QString clearedOne();
// The flags the all-entries clearing writes: the empty text (not Null).
inline QString clearedAll() { return QString(QLatin1String("")); }

// Whether position k (from 1) holds "1"; a position past the end holds none.
bool isEntered(const QString& flags, int position);
// Whether any of positions 1 to 23 holds "1".
bool hasEntry(const QString& flags);
// The number of "1"s among positions first to last.
int countEntered(const QString& flags, int first, int last);
// The number of characters among positions first to last that are neither a
// half-width nor a full-width blank (the entry screens' count of entries).
int countMarked(const QString& flags, int first, int last);

// The entry limit as a number, as the fee screen shows it (EntryLimitOf): nothing
// stored, or a value this system never writes, is the default of two.
int limitValue(const QString& limit);

// One stroke's seven row flags ("1" or " " each) taken from stored flags; rows
// without an event, and positions the stored text does not reach, are blanks.
QString strokeFlags(const QString& flags, int stroke);
// The 22 individual-event flags from the five strokes' row flags; an empty or
// short stroke text counts as blanks.
QString joinStrokeFlags(const std::array<QString, EntryEvents::kStrokes>& strokes);
// What the individual entry screen stores: the 22 event flags and the relay flag.
QString screenFlags(const QString& events22, bool relay);

// The bulk entry's new value for one athlete entered into `event` (1 to 23): a
// Null or empty value starts as 24 blanks, a shorter one is padded with blanks to
// 23 characters, a longer one keeps its length; then "1" is put at the event.
QString withEvent(const QString& flags, int event);

} // namespace EntryFlags
