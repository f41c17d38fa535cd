#pragma once
#include "Refusal.h"

#include <QString>
#include <functional>
#include <optional>

// Whole-database maintenance of the main database. Each procedure raises a failure
// again with its own source ("MDBManager::NewYearCheck").
namespace MDBManager {

// The fiscal year (from 1 April) of a "yyyy/mm/dd" date text.
QString FiscalYearOf(const QString& dateText);

// True when a new fiscal year has begun since the last recorded one (or none is
// recorded). On True the new year is recorded.
bool NewYearCheck();
// How far the reset has come, in percent, told a few times a second while it runs
// (90 once every athlete is reset; the organisations and the year take the rest).
using RollOverProgress = std::function<void(int percent)>;

// Resets the yearly fields of every athlete and organisation. Only the rows whose
// fields are not already reset are written; the athletes are gone through in
// slices of their key, committed in parts that each take a fraction of a second
// (inside a caller's transaction they join it).
void NewYearEvent(const RollOverProgress& progress = {});
// Whether the roll-over ran (the result reads as that), and the box that says why
// it cannot run when the recorded year is no year that a fiscal year ever follows
// ("２０２５", "abc", "99999"): it then runs on no start until the record is mended,
// and the user is told so at each start.
struct RollOverResult {
    bool ran = false;
    std::optional<Notice> unreadableYear;
    explicit operator bool() const { return ran; }
};
// The roll-over at start: when a new fiscal year has begun, NewYearEvent, then the
// new year recorded (NewYearCheck), so a failure leaves the old year recorded and
// the next start retries; the rows already reset stay reset.
RollOverResult RunFiscalYearRollOver(const RollOverProgress& progress = {});
// Moves every athlete of the old organisation number to the new one; returns the
// number of athletes moved, the count of those moved told to WorkProgress a few
// times a second. The move is one transaction (inside a caller's it joins it):
// after a failure or a crash no athlete has moved.
long TeamCodeEdit(const QString& newNo, const QString& oldNo);

} // namespace MDBManager
