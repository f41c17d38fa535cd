#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// The fee and competition settings of the loaded organisation's row of 登録団体情報,
// in the form the fee screen shows them.
struct FeeScreenValues {
    QString teamFee;          // Text2      団体費用
    QString feeElementary;    // Text3(0)   学登録費
    QString feeJuniorHigh;    // Text3(1)   中登録費
    QString feeHighSchool;    // Text3(2)   高登録費
    QString feeUniversity;    // Text3(3)   大登録費
    QString feeGeneral;       // Text3(4)   般登録費
    QString feeTechCollege;   // Text3(6)   専登録費
    QString competitionNo;    // Text1      大会番号
    int entryLimitIndex = 1;  // エントリ制限: index n - 1 for n events (エ制限数)
    bool shortCourse = false; // Option1(1) 短水路, else Option1(0) 長水路 (エ長短種)
    int timeSourceIndex = 0;  // Option2(i): 0 entry time, 1 long course, 2 short course (エ使用種)
    QString entryFeeTeam;     // Text4(0)   大参加費
    QString entryFeeIndividual; // Text4(1) 個参加費
    QString entryFeeRelay;    // Text4(2)   Ｒ参加費
    // The fee fields (by their names in 登録団体情報) whose stored value the save
    // leaves as it is: a stored value no box could show whole, shown as no value
    // and not typed over; エ制限数 for a stored limit that cannot be read, while no
    // other is chosen.
    QStringList keptAsStored;
};

namespace FeeSettings {

// The row the fee screen edits: the row of the current organisation `teamNo`, or,
// when it is empty, the installation's own (ownTeamQuery: the row the load of the
// current organisation has loaded).
// Reads it into the screen's form: a Null fee shows empty, any other fee as a plain
// amount; the stored entry limit as it is read (ReadEntryLimit: "３" is 3).
// A stored fee that is no amount as a whole (KANECHG1::WholeAmount: "12abc",
// "abc", "0x10"), or whose plain amount its box cannot hold ("123456", "1e5" in a
// box of five), is never shown cut or read in part: its box shows no value, the
// field is kept as stored at a save (keptAsStored) and it is named in `unshown`
// ("大学 登録費「123456」"). A stored entry limit that cannot be read ("abc",
// "10") shows 2, is kept as stored at a save until another is chosen (keptAsStored
// holds エ制限数) and is named in `unreadLimit`.
// `found` is false when there is no such row; the values are then the screen's
// defaults (empty boxes, 2 events, long course, entry time).
struct Loaded {
    bool found = false;
    FeeScreenValues values;
    QStringList unshown;
    std::optional<QString> unreadLimit; // the stored entry limit that cannot be read
};
Loaded Load(const QString& teamNo);

// What the screen tells of the stored fees it could not show (Loaded::unshown)
// and of a stored entry limit it could not read: empty when there are none.
QString UnshownNotice(const QStringList& unshown, const std::optional<QString>& unreadLimit = std::nullopt);

// How many characters a fee box holds: the organisation fee's six, every other
// fee's five.
constexpr int TeamFeeLength = 6;
constexpr int FeeLength = 5;

// Writes the values (texts trimmed, full-width digits of the fees as half-width)
// into the same row. Returns the stored code of the entry times' source (エ使用種,
// "1" to "3"), which the screen keeps as the program's EntryTimeSource; none, writing
// nothing, when the organisation has no row: fees are never kept in a row without an
// organisation number.
std::optional<QString> Save(const QString& teamNo, const FeeScreenValues& values);

// The list index that a stored エ制限数 selects.
int EntryLimitIndexOf(const QString& stored);

} // namespace FeeSettings

namespace KANECHG1 {
// An amount typed or stored in a loose form as a plain decimal text: the number at
// the start of the text (blanks skipped, thousands separators dropped, an optional
// sign, one decimal point, an optional exponent; 0 when there is none), written
// without blanks or separators: "1,500" -> "1500", " 2.5 " -> "2.5", "abc" -> "0".
// Full-width digits and signs count as their half-width twins: "２０００" -> "2000".
// None for a number beyond the range of a double ("1e400"): no amount says it.
std::optional<QString> NormalizeAmount(const QString& text);
// The amount a text holds as a whole: NormalizeAmount of it when the text, its
// blanks and thousands separators aside, is one number and nothing else (an empty
// text is 0); none for a text with anything after its number ("12abc", "0x10",
// "12円"), a text of no number ("abc"), a hexadecimal or octal form ("&H10") or a
// number beyond a double. A fee typed or stored is read so: never in part.
std::optional<QString> WholeAmount(const QString& text);
} // namespace KANECHG1
