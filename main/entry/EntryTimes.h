#pragma once
#include "EntryFlags.h"

#include <QString>
#include <array>

// The time texts of competition entry.
//
// - The eight-character time (the form of 大会TIME, 長水TIME, 短水TIME slots and of
//   the time box): right-aligned, " 1:05.23", "   58.12", "    9.85", "10:05.23";
//   eight blanks or the empty text for no time.
// - The six-character slot of the entry times (大会時間): characters 1-2, 4-5 and 7-8
//   of the eight-character time (MMSSHH, minutes under ten keeping their leading
//   blank, "  5812" for 58.12 seconds); six blanks for no time.
// - The entry times (大会時間): 144 characters, slot k (characters 6k-5 to 6k) for
//   event k (1 to 22), then 12 blanks; the empty text after the all-entries
//   clearing; Null (read as the empty text).
// - The display form of a slot: "t12:t34.t56" ("  :  .  " for no time).
namespace EntryTimes {

constexpr int kSlotChars = 6;
constexpr int kTimeChars = 8;
constexpr int kStoredChars = 144;
constexpr int kStrokeChars = EntryEvents::kRows * kSlotChars;   // 42: one stroke's seven rows

// 144 blanks.
QString blankTimes();
// Whether a slot holds no time: empty or six blanks.
bool isBlankSlot(const QString& slot);

// Slot k (1 to 22) of entry times, always six characters: a slot the text does
// not reach (Null, empty or short entry times) is six blanks.
QString slot(const QString& times, int event);

// The slot of an eight-character time: six blanks when the time trimmed is empty,
// else its characters 1-2, 4-5 and 7-8 (a short text is filled with blanks).
QString slotFromTime(const QString& time8);
// What the entry screen hands its time box for a slot: MMSS.HH (the slot's first
// four characters, a point, its last two), or the empty text for no time.
QString boxTextFromSlot(const QString& slot);
// The display form of a slot: characters 1-2, ":", 3-4, ".", 5-6.
QString displayFromSlot(const QString& slot);

// One stroke's seven row slots (42 characters) taken from stored entry times;
// rows without an event are blanks.
QString strokeTimes(const QString& times, int stroke);
// The 144-character entry times from the five strokes' row slots; an empty or
// short stroke text counts as blanks, rows without an event are dropped.
QString joinStrokeTimes(const std::array<QString, EntryEvents::kStrokes>& strokes);

// Entry-time application for one athlete: the new entry times when the source
// time string (22 eight-character slots) is laid over the stored entry times.
// Only a slot of the entry times that is six blanks or "******" (or that the
// stored text does not reach) takes the source slot, and only when the source
// slot holds a time; the source contributes only the slots it fully holds.
// The result always has 144 characters. (A Null source is the caller's: the
// athlete is left as it is.)
QString applySourceTimes(const QString& entryTimes, const QString& sourceTimes);

} // namespace EntryTimes
