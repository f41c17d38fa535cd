#pragma once

#include <QStringList>

// How much the athlete page's boxes take as they are typed, in characters (an
// address box 26 display bytes, FitByteLength); a stored value longer than its box
// is shown whole and saved back as stored. The imports that fill the athlete
// record keep such a value whole too (SwimmerPageFit).
namespace SwimmerFieldSizes {

constexpr int RegNo = 7;          // 登録番号
constexpr int OldRegNo = 12;      // 旧登番号
constexpr int NamePart = 8;       // each of the family and given name, kanji and kana
constexpr int Grade = 1;          // 選手学年
constexpr int OtherTeam = 5;      // 副団番号
constexpr int Password = 4;       // 機密保護, as typed
constexpr int Address = 26;       // 自宅住前/後, 勤務住前/後; 26 display bytes once left
constexpr int Phone = 17;         // 自宅電話, 勤務電話
constexpr int Email = 35;         // 選手EMID
constexpr int Mobile = 15;        // 選手携帯
constexpr int Height = 5;         // 選手身長, 選手体重
constexpr int YearDigits = 4, MonthDigits = 2, DayDigits = 2;

} // namespace SwimmerFieldSizes

// The athlete page's foot sizes: four blanks for none, then 10.0 to 33.0 by
// halves, as the page lists them.
const QStringList& FootSizeEntries();
// The place of a text in FootSizeEntries(), -1 for a text the list does not hold:
// worked out from the text, without a search.
int FootSizeIndex(const QString& text);
