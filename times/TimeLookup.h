#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// One athlete's times: the look-up of an event in the times table of a course,
// and the manual add of a result row. The athlete's sex comes from the main
// database (read only).
namespace TimeLookup {

// The registration-number test both actions start with: the message, or empty.
QString registrationNumberError(const QString& regNo);

// FindAthleteSex: the sex code of the last athlete row, in stored order, whose
// registration number equals `regNo` (the empty text when that row has no sex);
// std::nullopt when no athlete has the number. Throws AppError.
std::optional<QString> findSwimmerSex(const QString& regNo);

// What the screen does after an action.
enum class After {
    Done,            // finished: the status line gets the closing text
    Refused,         // a message; the status line keeps its text
    NoSwimmer,       // a message (no athlete, or one without a sex); the status line
                     // is emptied, focus to the number box
};

struct LookupResult {
    After after = After::Done;
    QString message;
    QStringList lines;   // " " + 大会ＮＯ + "=" + time, one per matching slot
};
// The look-up of one event (index 0 to 21, -1 none) in the table of the course
// (0 long, 1 short, -1 none). Throws AppError (source "TimeLookup::lookUp").
LookupResult lookUp(const QString& regNo, int eventIndex, int course);

// The competition key of a listed line: its characters 2 to 8.
QString lineCompetition(const QString& line);

// An empty masked time box reads like this.
inline QString emptyTimeBox() { return QStringLiteral(" __：__．__"); }

struct AddInput {
    QString regNo;
    QString competitionNo;
    int course = -1;
    std::array<int, 4> eventIndex{-1, -1, -1, -1};   // the four event lists, -1 none
    std::array<QString, 4> timeBox;                    // the masked boxes as displayed
    QString height;
    QString weight;
};
struct AddResult {
    After after = After::Done;
    QString message;
    // Done, but the disk did not confirm the commit's last step
    // (DbError::Unconfirmed): the warning that says the row is saved.
    QString unconfirmed;
};
// The time a masked box stores: " 01：12．38" gives "01:12.38".
QString storedTime(const QString& box);
// Checks the input and adds one result row (a row saved without the disk's
// confirmation is Done, with its warning). Throws AppError (source
// "TimeLookup::addTimes").
AddResult addTimes(const AddInput& in);

} // namespace TimeLookup
