/*
 * Reads an organisation's athletes in rowid order for the password tab. Each athlete becomes a
 * list item made from the kanji name with the SeqNo kept out of sight. FindSwimmer rescans the
 * same query and returns the first row whose item matches the text. Both functions open their own
 * connection to the main database.
 */
#include "PasswordLookup.h"

#include "Database.h"
#include "SwimmerValues.h"
#include "TeamFilter.h"
#include "Text.h"
#include "WorkProgress.h"

namespace PasswordLookup {
namespace {

Query swimmers(Db& db, const QString& teamNo)
{
    return teamQuery(db,
                     QStringLiteral("SELECT SeqNo, 氏名漢字, 登録番号, 生年月日, 男女性別, 機密保護, 異動済み FROM 競技者情報"),
                     teamNo, QStringLiteral("ORDER BY rowid"));
}

QString itemOf(const Query& q) { return listItem(q.text(QStringLiteral("氏名漢字")), q.text(QStringLiteral("SeqNo"))); }

} // namespace

QString listItem(const QString& kanjiName, const QString& seqNo) { return Text::withKeyOutOfSight(kanjiName, seqNo); }

Listing ListSwimmers(const QString& teamNo)
{
    Listing l;
    Db db(DbFile::Main);
    Query q = swimmers(db, teamNo);
    while (q.next()) {
        ++l.swimmers;
        // An athlete with a null 異動済み is counted but not listed, the same as one whose value is
        // "1".
        if (!q.isNull(QStringLiteral("異動済み")) && q.text(QStringLiteral("異動済み")) != QLatin1String("1"))
            l.items << itemOf(q);
        WorkProgress::report(l.swimmers, 0);
    }
    return l;
}

std::optional<Swimmer> FindSwimmer(const QString& teamNo, const QString& item)
{
    Db db(DbFile::Main);
    Query q = swimmers(db, teamNo);
    // This is a linear scan that rebuilds each row's item. Because the rows come in the same rowid
    // order as the list, the first duplicate item found is the one listed first.
    while (q.next()) {
        if (itemOf(q) != item)
            continue;
        return Swimmer{q.text(QStringLiteral("氏名漢字")), q.text(QStringLiteral("登録番号")),
                       SwimmerValues::birthDate(q.text(QStringLiteral("生年月日"))),
                       q.text(QStringLiteral("男女性別")), q.text(QStringLiteral("機密保護"))};
    }
    return std::nullopt;
}

} // namespace PasswordLookup
