#include "KanaOrder.h"

#include "AppError.h"
#include "Database.h"

#include <QCollator>
#include <QLocale>

#include <sqlite3.h>

namespace KanaOrder {

namespace {
const QCollator& japanese()
{
    static const QCollator c(QLocale(QLocale::Japanese, QLocale::Japan));
    return c;
}
} // namespace

QCollatorSortKey sortKey(const QString& name) { return japanese().sortKey(name); }

int compare(const QString& a, const QString& b)
{
    const int c = japanese().compare(a, b);
    if (c != 0)
        return c;
    return a < b ? -1 : (b < a ? 1 : 0);
}

namespace {

// SQLite hands the texts over in the connection's UTF-16 form with their byte lengths.
int collate(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    const QString ta = QString::fromUtf16(static_cast<const char16_t*>(a), lengthA / 2);
    const QString tb = QString::fromUtf16(static_cast<const char16_t*>(b), lengthB / 2);
    return compare(ta, tb);
}

} // namespace

void registerCollation(Db& db)
{
    const int rc = sqlite3_create_collation(Sql::handleOf(db), CollationName.toUtf8().constData(), SQLITE_UTF16,
                                            nullptr, &collate);
    if (rc != SQLITE_OK)
        throw AppError(DbError::Generic, QStringLiteral("並び順 %1 を登録できません。(%2)").arg(CollationName).arg(rc),
                       QStringLiteral("KanaOrder::registerCollation"));
}

} // namespace KanaOrder
