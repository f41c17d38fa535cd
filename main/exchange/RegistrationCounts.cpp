#include "RegistrationCounts.h"

#include "SwimmerValues.h"

QHash<QString, RegistrationCounts> CountRegistrations(Db& db, const QString& teamNo)
{
    // One grouped pass over the index on (団体番号, 主副登録, 男女性別, 異動済み):
    // the groups come in index order, so nothing is sorted, and the transfer mark
    // is told apart here, where a missing value stays apart from every text.
    Query c(db, teamNo.isEmpty()
                    ? QStringLiteral("SELECT 団体番号, 主副登録, 男女性別, 異動済み, COUNT(*) AS n FROM 競技者情報 "
                                     "GROUP BY 団体番号, 主副登録, 男女性別, 異動済み")
                    : QStringLiteral("SELECT 団体番号, 主副登録, 男女性別, 異動済み, COUNT(*) AS n FROM 競技者情報 "
                                     "WHERE 団体番号 = :team GROUP BY 主副登録, 男女性別, 異動済み"));
    if (!teamNo.isEmpty())
        c.bind(QStringLiteral(":team"), teamNo);
    c.exec();
    const int team = c.column(QStringLiteral("団体番号"));
    const int kind = c.column(QStringLiteral("主副登録"));
    const int sex = c.column(QStringLiteral("男女性別"));
    const int transferred = c.column(QStringLiteral("異動済み"));
    const int count = c.column(QStringLiteral("n"));
    QHash<QString, RegistrationCounts> out;
    while (c.next()) {
        RegistrationCounts& counts = out[c.value(team).toString()];
        const int n = c.value(count).toInt();
        counts.rows += n;
        const QVariant mark = c.value(transferred);
        if (mark.isNull() || mark.toString() == QLatin1String("1"))
            continue;
        const bool male = c.value(sex).toString() == QLatin1String("1");
        const QString k = SwimmerValues::registrationKind(c.value(kind).toString());
        if (k == QLatin1String("1"))
            (male ? counts.maleMain : counts.femaleMain) += n;
        else if (k == QLatin1String("2"))
            (male ? counts.maleSub : counts.femaleSub) += n;
    }
    return out;
}
