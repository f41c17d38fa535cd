#pragma once
#include "Database.h"

#include <QString>
#include <QStringList>

// An athlete's values cut to what the athlete page holds, as the page would cut
// them at a save without an edit: every import that stores an athlete (the
// transfer file, the old edition's tables) stores them so and names what it cut,
// so that the page opens what was stored and saves it back unchanged.
namespace SwimmerPageFit {

// The fields the fit reads or may change, by their names in the athletes' table.
const QStringList& fieldsRead();

// The athlete row cut to the page's boxes (SwimmerFieldSizes): each part of the
// kanji and kana name to its box (the kanji name laid out again from the cut
// parts), the old registration number, 副団番号, grade, telephones, e-mail,
// mobile, height and weight to their boxes, an address to the 26 display bytes its
// box keeps (trimmed); a grade that is no half-width digit, or one its school
// category does not have (小学 1 to 6, 中学 and 高校 1 to 3), is emptied; a foot
// size that is none of the page's list becomes the page's none (five blanks), a
// blank one too (not named). A value that fits stays as it is, a field without a
// value too. The names of the fields cut, in the row's order.
QStringList fit(FieldValues& fields);

// What a closing message adds when values were cut to the page's boxes: the
// athletes (lines naming each and its fields), ten at most, and how many more.
// Empty when nothing was cut.
QString cutNotice(const QStringList& lines);

} // namespace SwimmerPageFit
