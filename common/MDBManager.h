#pragma once
#include <QString>

// Whole-database maintenance of the main database. Each procedure raises a failure
// again with its own source ("MDBManager::NewYearCheck").
namespace MDBManager {

// The fiscal year (from 1 April) of a "yyyy/mm/dd" date text.
QString FiscalYearOf(const QString& dateText);

// True when a new fiscal year has begun since the last recorded one (or none is
// recorded). On True the new year is recorded.
bool NewYearCheck();
// Resets the yearly fields of every athlete and organisation.
void NewYearEvent();
// The roll-over at start: NewYearCheck and, when it is True, NewYearEvent, in one
// transaction, so a failure leaves the old year recorded and the next start retries.
// Returns whether a roll-over ran.
bool RunFiscalYearRollOver();
// Moves every athlete of the old organisation number to the new one; returns the
// number of athletes moved.
long TeamCodeEdit(const QString& newNo, const QString& oldNo);

} // namespace MDBManager
