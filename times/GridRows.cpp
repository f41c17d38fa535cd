/*
 * Reads statement results whole into GridRows. readGridRows runs a statement and copies each row's
 * values by column position. readTimesTables uses it on TIMEMST0 to TIMEMST3 under one Db handle,
 * keeping each table's AppError instead of stopping at the first one.
 */
#include "GridRows.h"

#include "Database.h"
#include "TimesDb.h"

GridRows readGridRows(Db& db, const QString& sql)
{
    Query q(db, sql);
    q.exec();
    GridRows out;
    // The field names are known before the first row, also when there is none.
    out.fields = q.fieldNames();
    while (q.next()) {
        QVariantList row;
        row.reserve(out.fields.size());
        for (int i = 0; i < out.fields.size(); ++i)
            row << q.value(i);
        out.rows.push_back(std::move(row));
    }
    return out;
}

namespace {

QString selectTimesTable(int table)
{
    QStringList fields{QStringLiteral("登録ＮＯ"), QStringLiteral("大会ＮＯ")};
    for (int s = 1; s <= TimesDb::SlotCount; ++s)
        fields << TimesDb::codeField(s) << TimesDb::timeField(s);
    fields << QStringLiteral("選手身長") << QStringLiteral("選手体重");
    for (QString& f : fields)
        f = Sql::quotedName(f);
    // Every field name is quoted, and the table number is appended to TIMEMST (2 gives TIMEMST2).
    return QStringLiteral("SELECT %1 FROM TIMEMST%2 ORDER BY KeyNo").arg(fields.join(u',')).arg(table);
}

} // namespace

TimesTables readTimesTables()
{
    TimesTables read;
    Db db(DbFile::Times);
    for (int i = 0; i < 4; ++i) {
        try {
            // A throw leaves this entry as std::nullopt, and the remaining tables are still read.
            read.tables[size_t(i)] = readGridRows(db, selectTimesTable(i));
        } catch (const AppError& e) {
            read.failed.push_back(e);
        }
    }
    return read;
}
