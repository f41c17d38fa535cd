#include "SamePerson.h"

#include "Text.h"

#include <sqlite3.h>

namespace SamePerson {

namespace {

// A value as the rule compares it: blanks at either end left out, none empty.
QString compared(const QString& value) { return Text::trim(value); }

} // namespace

bool isPerson(const Person& p) { return !compared(p.kanjiName).isEmpty(); }

bool same(const Person& a, const Person& b)
{
    return isPerson(a) && a.kanjiName == b.kanjiName && compared(a.sex) == compared(b.sex) &&
           compared(a.birthDate) == compared(b.birthDate);
}

QString storedValue(const QString& value) { return compared(value).isEmpty() ? QString() : value; }

AppError duplicateError()
{
    return Sql::fromSqlite(SQLITE_CONSTRAINT_UNIQUE,
                           QStringLiteral("UNIQUE constraint failed: 競技者情報.氏名漢字, 競技者情報.男女性別, 競技者情報.生年月日"));
}

Finder::Finder(Db& db)
    // The first in stored order found by its key alone: the index of name, sex and
    // birth date gives the keys of the name's athletes without sorting them.
    : q_(db, QStringLiteral("SELECT 団体番号, SeqNo FROM 競技者情報 WHERE SeqNo = (SELECT min(SeqNo) FROM 競技者情報 "
                            "WHERE 氏名漢字 = ?1 AND trim(coalesce(男女性別, ''), ' 　') = ?2 "
                            "AND trim(coalesce(生年月日, ''), ' 　') = ?3)"))
{
}

std::optional<Stored> Finder::find(const Person& p)
{
    if (!isPerson(p))
        return std::nullopt;
    // The empty text, not Null, for a value that holds nothing: compared with the
    // stored value's coalesce.
    const auto bound = [](const QString& v) { return v.isNull() ? QString(QLatin1String("")) : v; };
    q_.bind(1, p.kanjiName).bind(2, bound(compared(p.sex))).bind(3, bound(compared(p.birthDate)));
    std::optional<Stored> out;
    if (q_.next())
        out = Stored{q_.text(0), q_.integer(1)};
    q_.reset();
    return out;
}

} // namespace SamePerson
