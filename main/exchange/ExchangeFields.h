#pragma once
#include "ExchangeRecords.h"

#include <array>

// Which record field each column of the organisation file and the athlete file
// carries, for the file writers and readers and the database loaders alike.
namespace ExchangeFields {

// The value field of each of the 85 organisation columns; nullptr for the columns
// with a conversion of their own (1 団体番号, 3 種別, 83 申請ステータス, 84 登録日付,
// 85 エクスポート日付). Columns 59 and 60 (専, 大) carry fee slots 5 and 4.
std::array<FieldValue*, 85> team(TeamRecord& r);

// The value field of each of the 51 athlete columns; nullptr for 2 団体番号,
// 3 SeqNo, 14 選手種目, 27 長水TIME, 28 短水TIME and 48 申請ステータス.
std::array<FieldValue*, 51> swimmer(SwimmerRecord& r);

// The same tables of a record that is only read.
std::array<const FieldValue*, 85> team(const TeamRecord& r);
std::array<const FieldValue*, 51> swimmer(const SwimmerRecord& r);

// The six one-character flags of a discipline text (characters 1 to 6; an empty
// text past its end).
std::array<QString, 6> flagTexts(const QString& text);

// Whether athlete column i (from 0) carries private data.
bool swimmerPrivate(int i);

} // namespace ExchangeFields
