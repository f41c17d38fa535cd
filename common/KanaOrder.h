#pragma once
#include <QCollatorSortKey>
#include <QString>

class Db;

// Japanese dictionary order of kana names: ｺﾞﾄｳ before ｺﾊﾞﾔｼ, ｦ after ﾜ, a blank
// before any kana, the long vowel mark read as the vowel it lengthens (ｺｳ, ｺｰﾀﾞ,
// ｺｵﾘ). Voiced marks and small kana only count where the names are otherwise
// alike. The half-width and full-width forms of every kana and mark order alike:
// the width of a name decides only between names otherwise equal, and names still
// alike go by character code, so that two different names never compare equal.
namespace KanaOrder {

// <0, 0 or >0 as a comes before, with or after b.
int compare(const QString& a, const QString& b);

// The name with its half-width katakana and marks in their full-width forms (a
// half-width voiced or semi-voiced mark joined to the kana before it where the
// two make one): what the order compares before it looks at the width.
QString fullWidth(const QString& name);

// A key whose comparison orders two non-empty names as compare() does before its
// tie-break by character code (for sorting many names: one key per name).
class SortKey {
public:
    explicit SortKey(const QString& name);
    int compare(const SortKey& other) const;

private:
    QCollatorSortKey folded_, whole_;
};
SortKey sortKey(const QString& name);

// The collation name under which a database connection sorts by this order
// ("ORDER BY 氏名カナ COLLATE KANA").
inline const QString CollationName = QStringLiteral("KANA");

// Registers the collation on the handle's open connection; throws AppError when the
// connection does not take it.
void registerCollation(Db& db);

} // namespace KanaOrder
