#include "SamePerson.h"

#include "KanjiName.h"
#include "Text.h"

#include <sqlite3.h>

namespace SamePerson {

namespace {

// A sex as the rule compares it: the empty text when it holds nothing.
QString compared(const QString& value) { return Text::trim(value); }
// A birth date as the rule compares it: as a sex, and without its "/".
QString comparedDate(const QString& value) { return compared(value).remove(QLatin1Char('/')); }

// The stored athletes the rule finds, the first in stored order. The name is
// compared as the index 競技者情報_同一人物 holds it (without its blanks), so that the
// index gives the name's athletes without reading others (named: a search for the
// smallest key would otherwise walk the table in key order); their sex and birth
// date are compared as the rule compares them, the blanks around them left out and
// the date without its "/". The organisation's condition does not use its own index
// ("+"): the person narrows far more.
QString statement(bool scoped)
{
    return QStringLiteral("SELECT 団体番号, SeqNo FROM 競技者情報 WHERE SeqNo = (SELECT min(SeqNo) FROM 競技者情報 "
                          "INDEXED BY 競技者情報_同一人物 "
                          "WHERE replace(replace(氏名漢字, ' ', ''), '　', '') = ?1 "
                          "AND trim(coalesce(男女性別, ''), ' 　') = ?2 "
                          "AND trim(coalesce(replace(生年月日, '/', ''), ''), ' 　') = ?3 AND SeqNo <> ?4") +
           (scoped ? QStringLiteral(" AND +団体番号 = ?5)") : QStringLiteral(")"));
}

// The empty text, not Null, for a value that holds nothing.
QString bound(const QString& v) { return v.isNull() ? QString(QLatin1String("")) : v; }

} // namespace

bool isPerson(const Person& p) { return !ComparableKanjiName(Text::trim(p.kanjiName)).isEmpty(); }

bool same(const Person& a, const Person& b)
{
    return isPerson(a) && ComparableKanjiName(a.kanjiName) == ComparableKanjiName(b.kanjiName) &&
           compared(a.sex) == compared(b.sex) && comparedDate(a.birthDate) == comparedDate(b.birthDate);
}

QString storedValue(const QString& value) { return compared(value).isEmpty() ? QString() : value; }

AppError duplicateError()
{
    return Sql::fromSqlite(SQLITE_CONSTRAINT_UNIQUE,
                           QStringLiteral("UNIQUE constraint failed: 競技者情報.氏名漢字, 競技者情報.男女性別, 競技者情報.生年月日"));
}

Finder::Finder(Db& db) : Finder(db, QString()) {}

Finder::Finder(Db& db, const QString& teamNo) : scoped_(!teamNo.isEmpty()), teamNo_(teamNo)
{
    q_.emplace(db, statement(scoped_));
}

std::optional<Stored> Finder::find(const Person& p, qint64 except)
{
    if (!isPerson(p))
        return std::nullopt;
    const QString sex = bound(compared(p.sex));
    const QString birth = bound(comparedDate(p.birthDate));
    DirectQuery& q = *q_;
    q.bind(1, bound(ComparableKanjiName(p.kanjiName))).bind(2, sex).bind(3, birth).bind(4, except);
    if (scoped_)
        q.bind(5, teamNo_);
    std::optional<Stored> out;
    if (q.next())
        out = Stored{q.text(0), q.integer(1)};
    q.reset();
    return out;
}

} // namespace SamePerson
