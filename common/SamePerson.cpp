#include "SamePerson.h"

#include "SwimmerValues.h"

#include "KanjiName.h"
#include "Text.h"
#include "WorkProgress.h"

#include <QHashFunctions>

#include <sqlite3.h>

#include <algorithm>

namespace SamePerson {

namespace {

// A sex as the rule compares it: the empty text when it holds nothing.
QString compared(const QString& value) { return Text::trim(value); }
// A birth date as the rule compares it: as every path reads it
// (SwimmerValues::birthDate: the separators of "yyyy-mm-dd" as "/", a two-digit
// year of an older record with its century, "1990年1月5日" as 1990/01/05), without
// its "/". The search and the filter both compare through it, so they agree on
// every stored form.
QString comparedDate(const QString& value) { return SwimmerValues::birthDate(value).remove(QLatin1Char('/')); }

// The stored athletes of the name and sex, in stored order, with their birth
// dates: the rule compares each date as every path reads it (comparedDate), which
// no SQL expression reads alike. The name is compared as the index
// 競技者情報_同一人物 holds it (without its blanks), so that the index gives the
// name's athletes without reading others (named: a search for the smallest key
// would otherwise walk the table in key order); their sex with the blanks around it
// left out. The organisation's condition does not use its own index ("+"): the
// person narrows far more.
QString statement(bool scoped)
{
    return QStringLiteral("SELECT 団体番号, SeqNo, 生年月日 FROM 競技者情報 INDEXED BY 競技者情報_同一人物 "
                          "WHERE replace(replace(氏名漢字, ' ', ''), '　', '') = ?1 "
                          "AND trim(coalesce(男女性別, ''), ' 　') = ?2 AND SeqNo <> ?3") +
           (scoped ? QStringLiteral(" AND +団体番号 = ?4") : QString()) + QStringLiteral(" ORDER BY SeqNo");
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
    const QString birth = comparedDate(p.birthDate);
    DirectQuery& q = *q_;
    q.bind(1, bound(ComparableKanjiName(p.kanjiName))).bind(2, bound(compared(p.sex))).bind(3, except);
    if (scoped_)
        q.bind(4, teamNo_);
    std::optional<Stored> out;
    while (!out && q.next())
        if (comparedDate(q.text(2)) == birth)
            out = Stored{q.text(0), q.integer(1)};
    q.reset();
    return out;
}

ManyFinder::ManyFinder(Db& db) : db_(db), finder_(db)
{
    DirectQuery q(db, QStringLiteral("SELECT max(rowid) FROM 競技者情報"));
    storedAtMost_ = q.next() ? q.integer(0) : 0;
}

quint64 ManyFinder::keyOf(const Person& p)
{
    // The values as the rule compares them (same()): a stored athlete the search
    // finds has the key of the person looked for.
    return quint64(qHashMulti(0, ComparableKanjiName(p.kanjiName), compared(p.sex), comparedDate(p.birthDate)));
}

void ManyFinder::readKeys()
{
    // The three values as stored, read from the index of name, sex and birth date
    // alone; keyOf() lays them out as the rule compares them.
    keys_.emplace();
    DirectQuery q(db_, QStringLiteral("SELECT 氏名漢字, 男女性別, 生年月日 FROM 競技者情報 WHERE 氏名漢字 IS NOT NULL"));
    for (qint64 n = 1; q.next(); ++n) {
        keys_->insert(keyOf({q.text(0), q.text(1), q.text(2)}));
        if (n % 4096 == 0)
            WorkProgress::again(); // the count told goes on being shown
    }
    keyed_ = true;
}

std::optional<Stored> ManyFinder::find(const Person& p)
{
    if (!isPerson(p))
        return std::nullopt;
    // The filter pays once many are looked for: after as many searches as a 32nd of
    // the athletes stored (and a few).
    if (!keyed_ && ++searches_ >= std::max<qint64>(64, storedAtMost_ / 32))
        readKeys();
    if (keyed_ && !keys_->contains(keyOf(p)))
        return std::nullopt;
    return finder_.find(p);
}

void ManyFinder::added(const Person& p)
{
    // A row without a name is nobody the search finds (it compares the name).
    if (keyed_ && !p.kanjiName.isNull())
        keys_->insert(keyOf(p));
}

ManyFinder::Keys::Keys() : bits_(kBits / 64, 0) {}

size_t ManyFinder::Keys::place(quint64 key, int k)
{
    // Three places from the key's two halves (double hashing).
    const quint64 first = key & 0xFFFFFFFFu, step = (key >> 32) | 1;
    return size_t(first + quint64(k) * step) & (kBits - 1);
}

void ManyFinder::Keys::insert(quint64 key)
{
    for (int k = 0; k < 3; ++k) {
        const size_t at = place(key, k);
        bits_[at / 64] |= quint64(1) << (at % 64);
    }
}

bool ManyFinder::Keys::contains(quint64 key) const
{
    for (int k = 0; k < 3; ++k) {
        const size_t at = place(key, k);
        if (!(bits_[at / 64] & (quint64(1) << (at % 64))))
            return false;
    }
    return true;
}

} // namespace SamePerson
