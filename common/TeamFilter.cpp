#include "TeamFilter.h"

Query teamQuery(Db& db, const QString& head, const QString& teamNo, const QString& tail)
{
    QString sql = head;
    if (!teamNo.isEmpty())
        sql += QStringLiteral(" WHERE 団体番号 = :teamNo");
    if (!tail.isEmpty())
        sql += QLatin1Char(' ') + tail;
    Query q(db, sql);
    if (!teamNo.isEmpty())
        q.bind(QStringLiteral(":teamNo"), teamNo);
    q.exec();
    return q;
}

QString ownTeamOrder()
{
    // Numbered rows first, each group in stored order. Rows of one number are all
    // numbered or all not, so for a number this is the stored order.
    return QStringLiteral("ORDER BY COALESCE(TRIM(団体番号), '') = '', rowid LIMIT 1");
}

Query ownTeamQuery(Db& db, const QString& head, const QString& teamNo)
{
    return teamQuery(db, head, teamNo, ownTeamOrder());
}
