#pragma once
#include <QString>
#include <array>

// The athlete times table between the three stored time strings of an athlete
// (大会TIME, 長水TIME, 短水TIME: 22 event slots of eight characters, 176 in all)
// and the times tab, which shows one stroke at a time.
//
// A table has a cell per stroke (0 自由形, 1 背泳ぎ, 2 平泳ぎ, 3 バタフライ, 4 個人メドレー;
// row 5 unused) and time kind (0 entry, 1 long course, 2 short course; column 3
// unused). A cell is empty or seven 8-character slots for 25, 50, 100, 200, 400,
// 800 and 1500 m; slots without an event are blank. The athlete page of the
// registration screen keeps two tables: the one of the athlete loaded (its store
// in the program state) and the one its time boxes edit. The functions here work
// on the table they are given.
using SwimmerTimeCells = std::array<std::array<QString, 4>, 6>;

namespace TimeTable {
constexpr int kStrokes = 5;      // filled stroke rows
constexpr int kKinds = 3;        // filled kind columns
constexpr int kSlotChars = 8;
constexpr int kCellChars = 56;   // seven slots
constexpr int kStoredChars = 176; // 22 events
} // namespace TimeTable

// Lays a time given as S.HH, SS.HH, MSS.HH or MMSS.HH (4 to 7 characters, no
// blanks) out in the eight-character right-aligned time text: four blanks and
// S.HH, three blanks and SS.HH, a blank, M, a colon and SS.HH, MM, a colon and
// SS.HH. A text of any other length comes back unchanged.
QString LayOutTime(const QString& t);

// A copy of one cell of the table. A stroke outside 0-5 or a kind outside 0-3
// raises the subscript error (number 9).
QString GetSwimmerTimeCell(const SwimmerTimeCells& table, int stroke, int kind);

// Splits the three stored strings into the fifteen used cells of the table (the
// others are untouched). A string shorter than 176 characters (Null read as empty
// included) is filled with blanks first, so every event keeps its place.
void SplitSwimmerTimes(SwimmerTimeCells& table, const QString& entryTimes, const QString& longCourseTimes,
                       const QString& shortCourseTimes);
// The split of one time kind (0-2).
void SplitSwimmerTimes(SwimmerTimeCells& table, int kind, const QString& stored);

// Copies the fifteen used cells of the screen's copy into the table.
void CopyInSwimmerTimes(SwimmerTimeCells& table, const SwimmerTimeCells& screenCopy);

// Joins the cells of one time kind (0-2) of the table into its 176-character
// stored string. Empty cells become 56 blanks in the table; every cell is read as
// exactly 56 characters (filled with blanks or cut), so one short cell cannot move
// the events after it. The slots without an event are dropped.
QString JoinSwimmerTimes(SwimmerTimeCells& table, int kind);
