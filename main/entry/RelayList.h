#pragma once
#include "ReportLayout.h"

#include <QVariant>
#include <vector>

// The relay entry list: the organisation's relay teams for the current
// competition, read from リレーエントリー and printed at 11 points, 50 a page on
// lines 11 to 60. Neither operation shows a box: the print menu's relay button does.
namespace FdEntrySub {

// One relay team: the 16 columns of リレーエントリー as stored (a Null stays null).
struct RelayEntryRecord {
    QVariant 大会コード, 団体番号, チーム番号, 長短種目, 種目区分, 団体性別, 記録1, 泳者記録1, 番号11, クラスCD, 距離,
        エントリー, チーム名, ヨミガナ, 学校, 電光;
};

// Appends the relay rows of the organisation `teamNo` (every organisation's when
// it is empty) in stored order; their number. Failures are raised under
// "FdEntrySub::DBRelayLoad".
qint32 DBRelayLoad(const QString& teamNo, std::vector<RelayEntryRecord>& records);

// Prints the records (at least one) under the header of `team` and ends the
// document. A failure discards the document and is raised under "FdEntrySub::PrintRelay".
void PrintRelay(const std::vector<RelayEntryRecord>& records, const ReportLayout::ReportTeam& team, ReportCanvas& c);

// The class as printed: one digit 1 to 9 with a "0" in front, else as stored.
// (The coded sex, kind and distance are printed in the words of RelayCodes.)
QString relayClassText(const QVariant& v);

} // namespace FdEntrySub
