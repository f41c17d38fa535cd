#include "SwimmerPicker.h"

#include "Database.h"
#include "KanaOrder.h"
#include "TeamFilter.h"
#include "Text.h"

#include <algorithm>
#include <vector>

namespace SwimmerPicker {

QString itemText(const QString& kanjiName, const QString& birthDate, qint64 seqNo)
{
    return Text::trim(kanjiName) + QLatin1Char(' ') + birthDate + Text::spaces(30) + QString::number(seqNo);
}

QStringList items(const QString& teamNo)
{
    struct Row {
        QString sex, kana, item;
    };
    std::vector<Row> rows;
    {
        Db db(DbFile::Main);
        Query q = teamQuery(db, QStringLiteral("SELECT 男女性別, 氏名カナ, 氏名漢字, 生年月日, SeqNo FROM 競技者情報"),
                            teamNo, QStringLiteral("ORDER BY rowid"));
        while (q.next())
            rows.push_back({q.text(QStringLiteral("男女性別")), q.text(QStringLiteral("氏名カナ")),
                            itemText(q.text(QStringLiteral("氏名漢字")), q.text(QStringLiteral("生年月日")),
                                     q.value(QStringLiteral("SeqNo")).toLongLong())});
    }
    // The sex code by its characters, then the kana name; athletes alike in both
    // keep their stored order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.sex != b.sex)
            return a.sex < b.sex;
        return KanaOrder::less(a.kana, b.kana);
    });
    QStringList out;
    for (const Row& r : rows)
        out << r.item;
    return out;
}

} // namespace SwimmerPicker
