#include "SwimmerPicker.h"

#include "Database.h"
#include "TeamFilter.h"
#include "Text.h"

namespace SwimmerPicker {

QString itemText(const QString& kanjiName, const QString& birthDate, qint64 seqNo)
{
    return Text::trim(kanjiName) + QLatin1Char(' ') + birthDate + Text::spaces(30) + QString::number(seqNo);
}

QStringList items(const QString& teamNo)
{
    Db db(DbFile::Main);
    Query q = teamQuery(db, QStringLiteral("SELECT 氏名漢字, 生年月日, SeqNo FROM 競技者情報"), teamNo,
                        QStringLiteral("ORDER BY 男女性別, 氏名カナ"));
    QStringList out;
    while (q.next())
        out << itemText(q.text(QStringLiteral("氏名漢字")), q.text(QStringLiteral("生年月日")),
                        q.value(QStringLiteral("SeqNo")).toLongLong());
    return out;
}

} // namespace SwimmerPicker
