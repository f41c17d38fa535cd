#pragma once
#include <QStringList>

namespace SwimmerPicker {

// The picker items of an organisation's athletes (every athlete for the empty
// number) in the order of 男女性別, then 氏名カナ in Japanese dictionary order:
// 氏名漢字 trimmed, one blank, 生年月日 as stored, 30 blanks and SeqNo.
QStringList items(const QString& teamNo);

// One item's text.
QString itemText(const QString& kanjiName, const QString& birthDate, qint64 seqNo);

} // namespace SwimmerPicker
