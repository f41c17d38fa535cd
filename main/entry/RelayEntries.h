#pragma once
#include "Refusal.h"

#include <QString>
#include <vector>

// The organisation's relay teams (table リレーエントリー) as the relay grid shows them:
// loading, checking, saving and clearing. No screen: the grid's texts come in and
// go out as values, refusals come back for the screen to show, and a database
// failure is raised (AppError with this module's source) after the work is undone.

// One relay team: the texts of the grid's seven cells.
struct RelayGridRow {
    QString kind;        // "フリー", "メドレー" (blank: no kind)
    QString sex;         // "男子", "女子", "混合"
    QString classCode;   // as typed, at most 4 bytes
    QString distance;    // "100", "200", "400", "800", "1500"
    QString teamName;
    QString boardName;   // scoreboard name
    QString time;        // the normalised 8-character time or empty
};

namespace RelayEntries {

// A team name as it is kept: trimmed, every half-width and full-width blank removed.
QString compactTeamName(const QString& name);
// A class as the cell takes it when left: one digit 1 to 9 gets a leading zero.
QString paddedClass(const QString& classCode);

// The rows whose 団体番号 is exactly `teamNo` (an empty number: the rows with an
// empty number), in table order, whatever their competition code.
std::vector<RelayGridRow> RelayLoad(const QString& teamNo);

// Which rows a save takes: rows 1 to `count` up to the first row without a kind.
struct SaveScope {
    bool anyKind = false;          // some row has a kind
    bool firstHasKind = false;     // row 1 has one
    int count = 0;                 // rows before the first row without a kind
    bool kindsBelow = false;       // a row after that gap has a kind: they are left out
};
SaveScope scopeOf(const std::vector<RelayGridRow>& rows);

// The first failing check of rows 1 to count, in row order and, in a row, column
// order (sex, class, distance, team name, scoreboard name, time); std::nullopt when
// all pass. The time is checked as its cell checks it when typed: it must read as a
// relay time and be no faster than the limit for the row's kind, sex and distance
// on the course ("1" long course), so that no text reaches the table unchecked.
Outcome CheckRows(const std::vector<RelayGridRow>& rows, int count, const QString& course);

// The two messages of a refused time, as the time cell and the save show them.
Refusal malformedTime();
Refusal timeUnderLimit(const QString& limit);

// Checks rows 1 to count (CheckRows) and, when they pass, replaces the
// organisation's stored rows (those RelayLoad reads, every competition) by them,
// numbered in grid order and stamped with the competition number, in one
// transaction: a failure leaves the stored rows as they were. Each row is written
// as its cells keep it once left: the class of one digit with its leading zero,
// the team name without blanks, the time normalised. A refusal writes nothing.
Outcome RelaySave(const QString& teamNo, const QString& competitionNo, const QString& course,
                  const std::vector<RelayGridRow>& rows, int count);

// Deletes the organisation's stored rows of this competition (other competitions'
// rows stay); the number deleted.
int RelayClear(const QString& teamNo, const QString& competitionNo);

} // namespace RelayEntries
