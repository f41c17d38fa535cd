#pragma once
#include <QString>

// The organisation's entry limit (エ制限数), the most individual events an athlete
// may be entered in, read one way wherever it is read (the fee screen that shows
// and sets it, the entry screen and the bulk entry that hold to it): a whole number
// from 1 to 9 as stored; nothing stored, 0, or any other text (a value this system
// never writes) is the default of two events.
int EntryLimitOf(const QString& stored);
