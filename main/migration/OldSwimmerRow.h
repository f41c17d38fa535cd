#pragma once
#include "Database.h"
#include "OldRecordRules.h"
#include "SwimmerPageFit.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// An athlete's row as the old edition's import stores it in 競技者情報: a value for
// each field it writes, by the field's place, so that the import checks and stores
// every record without naming its fields again. A null text is no value (stored
// as Null); every other value is stored as it stands.
namespace OldSwimmerRow {

// The fields, in the order of the row and of the import's INSERT.
enum Field : int {
    RegNo, TeamNo, MainSub, Disciplines, OldNo, Kana, Kanji, KanjiEdit, Boundary, Sex, Birth, Category, Grade,
    HomePostal, HomeAddress1, HomeAddress2, WorkPostal, WorkAddress1, WorkAddress2, HomePhone, WorkPhone,
    MeetTimes, LongTimes, ShortTimes, MeetEntries, Password, Status, ExportDate, StatusW, MatchKey, RegisteredAt,
    Height, Weight, Blood, Foot, Spare20,
    Count
};

using Values = std::array<QString, Count>;

// The fields' names in the athletes' table, by place.
const std::array<QString, Count>& names();

// The fields the athlete page's rules read or change
// (SwimmerPageFit::fieldsRead), lent to them by place and taken back, so that
// they hold the row as they hold any import's (OldRecordRules).
class PageFields {
public:
    PageFields();
    // Holds the row to the page's rules (OldRecordRules::holdToSwimmerPage, the
    // old kanji name and its layout given): the notes of the rules. A value longer
    // than its box on the page is kept whole, as the page keeps it.
    OldRecordRules::PageRuleNotes hold(Values& row, const QString& oldKanjiName, const KanjiLayout& layout);

private:
    std::vector<Field> lent_;                   // the row's fields lent, in the row's order
    std::vector<SwimmerPageFit::Field> places_; // each one's place among the page's values
    SwimmerPageFit::PageValues values_;         // their values while lent
};

} // namespace OldSwimmerRow
