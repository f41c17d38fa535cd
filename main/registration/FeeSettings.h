#pragma once
#include <QString>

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
};

namespace FeeSettings {

// The row the fee screen edits: the row of the current organisation `teamNo`, or,
// when it is empty, the installation's own (ownTeamQuery: the row the load of the
// current organisation has loaded).
// Reads it into the screen's form: a Null fee shows empty, any other fee as a plain
// amount; a stored entry limit that is no number from 1 to 9 shows 2.
// `found` is false when there is no such row; the values are then the screen's
// defaults (empty boxes, 2 events, long course, entry time).
struct Loaded {
    bool found = false;
    FeeScreenValues values;
};
Loaded Load(const QString& teamNo);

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
} // namespace KANECHG1
