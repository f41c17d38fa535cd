#pragma once
#include "EntryFileList.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// What the floppy-check page reads from a registration submission folder or a
// competition-entry folder, decoded for its tabs. It only reads: every file is
// found without regard to letter case and closed before a function returns. A
// file that is not found names itself and its folder; a malformed one (a line
// with too few or too many items, bytes outside code page 932, a file ending
// inside a record) fails with a message naming the file and the line.
namespace FdCheck {

using FdEntrySub::EntryRecord;

// ---- the entry file, athlete by athlete

// The records of the entry file after its header line; std::nullopt when the
// file holds nothing at all. Failures are raised under "FdCheck::ReadEntries".
std::optional<std::vector<EntryRecord>> ReadEntries(const QString& folder);

// What tells one state of the folder's entry file from another: its path (the
// name found without regard to case), size and times of change; empty when there
// is no such file. A file rewritten or another medium put in gives another stamp.
QString entryFileStamp(const QString& folder);

// The text by which the athlete list shows a record and finds it again: the
// kanji name, 25 blanks, the SeqNo in digits.
QString listText(const EntryRecord& r);

// One athlete on the chart of events.
struct SwimmerChart {
    std::array<bool, 23> marked{};   // events 1 to 22 at 0 to 21, the relay at 22
    std::array<QString, 22> times;   // the time shown beside each marked event
    QString relayTime;               // "--:--.--" when the relay is marked
};
SwimmerChart chartOf(const EntryRecord& r);

// ---- the entry file, event by event

// The strokes of the stroke choice: 0 自由形, 1 背泳ぎ, 2 平泳ぎ, 3 バタフライ,
// 4 個人メドレー, 5 the relay.
constexpr int StrokeCount = 6;
QString strokeCaption(int stroke);   // the option's caption
QString strokeText(int stroke);      // the text shown as the stroke chosen

// One row of the grid: the athlete's name, the distance columns (0 = 25 m to
// 6 = 1500 m) of the stroke's events entered, or the relay cell.
struct EventRow {
    QString name;
    std::vector<int> columns;
    bool relay = false;
    int marks() const { return int(columns.size()) + (relay ? 1 : 0); }
};
// The row of a record that is entered for an event of the stroke; std::nullopt
// when it is entered for none (the relay counts only when the entry flags are
// longer than 22 characters).
std::optional<EventRow> eventRow(const EntryRecord& r, int stroke);

// ---- the relay file

// The relay teams in file order, each as the seven texts of the relay grid
// (kind, sex, class, distance, team name, scoreboard name, entry time), the
// codes of kind, sex and distance in words (RelayCodes); std::nullopt when the
// file holds nothing at all. Failures are raised under "FdCheck::ReadRelays".
std::optional<QList<QStringList>> ReadRelays(const QString& folder);

// ---- the registration submission

struct TeamHeading {
    QString number, name, shortName;
};
// The first organisation of the organisation file; std::nullopt when the file
// holds nothing at all. A file holding only its header line fails. Failures are
// raised under "FdCheck::ReadTeamHeading".
std::optional<TeamHeading> ReadTeamHeading(const QString& folder);

// The registrations of the athlete file: rows male, female and all athletes,
// columns main, sub and total. An athlete whose 主副登録 is neither "1" nor "2"
// is not counted; one whose sex is neither "1" nor "2" counts in the row of all
// athletes only.
enum Row { Male = 0, Female = 1, All = 2 };
enum Col { Main = 0, Sub = 1, Total = 2 };
using Counts = std::array<std::array<int, 3>, 3>;
// std::nullopt when the athlete file holds nothing at all. The lines read are
// counted to WorkProgress. Failures are raised under "FdCheck::CountRegistrations".
std::optional<Counts> CountRegistrations(const QString& folder);

} // namespace FdCheck
