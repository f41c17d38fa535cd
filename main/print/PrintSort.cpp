/*
 * Maps each of the seven dialog keys to a fixed SQL fragment and builds ORDER BY text from the
 * three chosen keys. clause skips keys that are out of range or have empty SQL, and orderBy adds
 * rowid as the final tie-breaker.
 */
#include "PrintSort.h"

#include "KanaOrder.h"

#include <QStringList>

namespace PrintSelect {

const std::array<SortKey, 7>& SortKeys()
{
    static const std::array<SortKey, 7> keys{{
        {QStringLiteral("学種"), QStringLiteral("選手学種")},
        {QStringLiteral("学年"), QStringLiteral("選手学年")},
        {QStringLiteral("生年月日"), QStringLiteral("生年月日")},
        {QStringLiteral("性別"), QStringLiteral("男女性別")},
        {QStringLiteral("カナ名"), QStringLiteral("氏名カナ COLLATE ") + KanaOrder::CollationName},
        {QStringLiteral("7桁 ID"), QStringLiteral("登録番号")},
        {QStringLiteral("指定しない"), QString()},
    }};
    return keys;
}

QString SortOrder::clause() const
{
    QStringList fields;
    // The range check makes -1 add nothing; key 6 adds nothing because its SQL is empty.
    for (int key : keys)
        if (key >= 0 && key < int(SortKeys().size()) && !SortKeys()[key].sql.isEmpty())
            fields << SortKeys()[key].sql;
    return fields.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + fields.join(QLatin1Char(','));
}

QString SortOrder::orderBy() const
{
    const QString c = clause();
    // Example: keys {3,4,-1} give "ORDER BY 男女性別,氏名カナ COLLATE …,rowid", with trimmed dropping the
    // leading blank; no keys give "ORDER BY rowid".
    return c.isEmpty() ? QStringLiteral("ORDER BY rowid") : c.trimmed() + QStringLiteral(",rowid");
}

} // namespace PrintSelect
