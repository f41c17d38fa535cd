#pragma once
#include "Refusal.h"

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
    bool saved() const { return !refusal; }
};

// Checks the page's values in their fixed order and stops at the first failure;
// when every check is met writes the whole record from the values and the
// program-wide variables (the contact arrays, the carried fields) and makes the
// organisation the current one. Shows nothing: the screen reports the refusal, or
// the success and the organisation buttons. Database errors are not caught.
TeamSaveResult SaveTeamRecord(TeamPageValues& values);

} // namespace MAINADD1
