#pragma once
#include <QCollatorSortKey>
#include <QString>

class Db;

// Japanese dictionary order of kana names: ｺﾞﾄｳ before ｺﾊﾞﾔｼ, ｦ after ﾜ, a blank
// before any kana. Voiced marks, small kana and the width of a character only
// count where the names are otherwise alike; names still alike go by character
// code, so that two different names never compare equal.
namespace KanaOrder {

// <0, 0 or >0 as a comes before, with or after b.
int compare(const QString& a, const QString& b);
inline bool less(const QString& a, const QString& b) { return compare(a, b) < 0; }

// A key whose comparison orders two non-empty names as compare() does before its
// tie-break by character code (for sorting many names: one key per name).
QCollatorSortKey sortKey(const QString& name);

// The collation name under which a database connection sorts by this order
// ("ORDER BY 氏名カナ COLLATE KANA").
inline const QString CollationName = QStringLiteral("KANA");

// Registers the collation on the handle's open connection; throws AppError when the
// connection does not take it.
void registerCollation(Db& db);

} // namespace KanaOrder
