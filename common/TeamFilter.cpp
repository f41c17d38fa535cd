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
