#pragma once
#include "Database.h"
#include "KanjiName.h"
#include "SwimmerPageFit.h"

#include <QString>
#include <QStringList>
#include <array>

// How the values of the old MS-DOS edition's tables become the values of this
// system's records. Pure functions: no database, no screen.
namespace OldRecordRules {

// 主副登録: "1" when the main mark is exactly "1", else "2" when the sub mark is
// exactly "1", else "3".
QString mainSubCode(const QString& mainMark, const QString& subMark);

// The six discipline flags from the marks 種別1 to 種別6: "1" where a mark is
// exactly "1", a blank elsewhere; "1     " (競泳 only) when no mark is set.
QString disciplineFlags(const std::array<QString, 6>& marks);
// The organisation's responsible discipline: the lowest set position, 1 to 6
// (1 when no mark is set).
int responsibleDiscipline(const std::array<QString, 6>& marks);

// The old kanji name ("family given", a half-width or a full-width blank
// between, or no separator) laid out as the athlete record keeps it, with its
// boundary (the family name's length) as 氏名境界 gets it: the rule of every
// import (LayoutKanjiName), the old edition's names carrying no boundary.
using KanjiLayout = ::KanjiLayout;
KanjiLayout layoutKanjiName(const QString& oldName);

// The birth date "yy/mm/dd" with its century as every path reads a two-digit
// year (SwimmerValues::birthDate: 00 to 14 are 2000 to 2014, 15 to 99 are 1915
// to 1999); a date already of four digits as it is read. Another text gets "20"
// before it when it lies from "00" up to (not including) "15" in character order,
// "19" otherwise. A date without a character but blanks stays empty.
QString fourDigitBirthDate(const QString& twoDigitYearDate);

// One course's 176-character time text from the 22 old time columns: a column
// that is empty or reads ":  ." once trimmed leaves its eight-blank slot; any
// other is written untrimmed from the slot's first character, eight at most.
QString timeSlots(const std::array<QString, 22>& columns);
// The same from views of the columns (the texts a reader holds, not copied).
QString timeSlots(const std::array<QStringView, 22>& columns);


// The scoreboard name カナ名: the first eight characters of the old kana name, or
// seven where the eighth is a half-width kana whose voiced or semi-voiced mark
// (ﾞ ﾟ) is the ninth: a kana is never parted from its mark.
QString boardName(const QString& kanaName);
// What taking the scoreboard name cut, as a line of the closing message's list of
// values adjusted ("登録団体のカナ名 (電光用略称)「ｶﾜﾁｽｲﾐﾝｸﾞ」を 8 文字までの「ｶﾜﾁｽｲﾐﾝ」
// としました"); empty when the name is taken whole.
QString boardNameNote(const QString& kanaName);

// The athlete row by place (SwimmerPageFit::PageValues) held to the rules by which the athlete page refuses or changes
// a value it shows, so that a save without an edit keeps what is stored: the
// rules of every import (SwimmerPageFit::holdToPage: the registration number's
// check digit, the kana name, the old number, the grade, the password), and the
// old edition's own: a kanji name split
// without a separator or left in one part named. What was emptied, and what was
// changed or still needs the user, each as the end of a line that names the
// place before it. A value longer than its box on the page is kept whole, as the
// page keeps it, as every import that stores an athlete keeps it. The old name's
// layout is the one layoutKanjiName gives.
using PageRuleNotes = SwimmerPageFit::PageRuleNotes;
PageRuleNotes holdToSwimmerPage(SwimmerPageFit::PageValues& values, const QString& oldKanjiName,
                                const KanjiLayout& layout);

// Whether an old organisation number can be this system's: five characters once
// its blanks are trimmed.
bool isTeamNumber(const QString& teamNo);

} // namespace OldRecordRules
