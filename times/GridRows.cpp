#include "GridRows.h"

#include "Database.h"

GridRows readGridRows(Db& db, const QString& sql)
{
    Query q(db, sql);
    q.exec();
    GridRows out;
    // The field names are known before the first row, also when there is none.
    const QSqlRecord names = q.record();
    for (int i = 0; i < names.count(); ++i)
        out.fields << names.fieldName(i);
    while (q.next()) {
        QVariantList row;
        row.reserve(out.fields.size());
        for (int i = 0; i < out.fields.size(); ++i)
            row << q.value(i);
        out.rows.push_back(std::move(row));
    }
    return out;
}
