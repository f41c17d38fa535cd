#pragma once
#include <QString>

// The coded columns of a relay team (リレーエントリー, and the relay file written
// from it) and the words the relay screens, lists and checks show for them: one
// table for all of them.
//   種目区分: "6" フリー, "7" メドレー
//   団体性別: "1" 男子, "2" 女子, "3" 混合
//   距離:     "3" 100, "4" 200, "5" 400, "6" 800, "7" 1500
namespace RelayCodes {

enum class Column { Kind, Sex, Distance };

// The word of a stored code. A code the table does not have (an empty one
// included) is shown as it is: no word is made up for it.
QString word(Column column, const QString& code);
// The code of a word; none (a null text) for a text that is none of the words.
QString code(Column column, const QString& word);

} // namespace RelayCodes
