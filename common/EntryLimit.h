#pragma once
#include <QString>

#include <optional>

// The organisation's entry limit (エ制限数), the most individual events an athlete
// may be entered in, read one way wherever it is read (the fee screen that shows
// and sets it, the entry screen and the bulk entry that hold to it): a whole number
// from 1 to 9 as its leading digits form it ("4a" is 4), its digits half-width or
// full-width ("３" is 3), blanks around it left out; nothing stored (Null, the empty text, blanks) or 0 is the default of
// two events, as a new organisation record holds it.
// Any other text ("abc", "10", "-1", "0a": a value this system never writes)
// cannot be read: std::nullopt, for the fee screen to name it.
std::optional<int> ReadEntryLimit(const QString& stored);
// The limit the entry screens hold to: the reading, or the default of two events
// for a stored value that cannot be read (the fee screen names it).
int EntryLimitOf(const QString& stored);
