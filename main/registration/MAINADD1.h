#pragma once
#include "Prompter.h"
#include "Refusal.h"

#include <QString>
#include <optional>

struct TeamPageValues;

// The organisation save behind the register button of the organisation page.
namespace MAINADD1 {

// What the save made of the page.
struct TeamSaveResult {
    // The first check that refused the page: its box and the control to focus;
    // std::nullopt when the record was written.
    Outcome refusal;
    // A refused contact person: the contact tab shows this discipline (0-5); -1 otherwise.
    int discipline = -1;
    // The short-name check was reached: values.団体名略 holds the name trimmed, which
    // the box shows from now on.
    bool shortNameTrimmed = false;
    // The athletes moved to the organisation's new number with the record; nothing
    // when they were not to move.
    std::optional<long> moved;
    // The renumbering was answered No: nothing was written.
    bool renumberDeclined = false;
    // The record was added beside the current organisation's (another
    // organisation's, in a program started with a number): the program still
    // works on the organisation it was started for.
    bool addedBeside = false;
    // A new record was made (beside the current one or as the organisation the
    // program now works on): its system password is the initial one.
    bool added = false;
    bool saved() const { return !refusal && !renumberDeclined; }
};

// The athletes' move that a save of a changed organisation number offers: `from`
// is the number the organisation was loaded under (empty: nothing is offered),
// `ask` asks whether its athletes move too.
struct SwimmerMove {
    QString from;
    Prompter ask;
};

// Checks the page's values in their fixed order and stops at the first failure;
// when every check is met writes the whole record from the values and the
// program-wide variables (the contact arrays, the carried fields) and makes the
// organisation the current one. Shows nothing: the screen reports the refusal, or
// the success and the organisation buttons. Database errors are not caught.
// A number another organisation's record carries is refused (the record is
// that organisation's). When `move` names a number other than the page's, the
// question whether the athletes move too is asked once the checks are met, before
// anything is written; on No nothing is written (neither the record nor its
// athletes are renumbered); on Yes the record and the move of every athlete of the old number are one unit
// of work: a failure or a crash leaves both as they were, never an athlete under
// a number no organisation holds any more.
TeamSaveResult SaveTeamRecord(TeamPageValues& values, const SwimmerMove& move = {});

} // namespace MAINADD1
