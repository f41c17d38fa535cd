#include "SamePerson.h"

#include "Text.h"
#include "WorkProgress.h"

#include <QHashFunctions>

#include <sqlite3.h>

#include <algorithm>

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

ManyFinder::ManyFinder(Db& db) : db_(db), finder_(db)
{
    DirectQuery q(db, QStringLiteral("SELECT max(rowid) FROM 競技者情報"));
    storedAtMost_ = q.next() ? q.integer(0) : 0;
}

quint64 ManyFinder::keyOf(const Person& p)
{
    // The values as find() binds them: the name as it is, the others trimmed.
    return quint64(qHashMulti(0, p.kanjiName, compared(p.sex), compared(p.birthDate)));
}

void ManyFinder::readKeys()
{
    // The values as the search compares them, read from the index of name, sex and
    // birth date alone.
    DirectQuery q(db_, QStringLiteral("SELECT 氏名漢字, trim(coalesce(男女性別, ''), ' 　'), trim(coalesce(生年月日, ''), ' 　') "
                                      "FROM 競技者情報 WHERE 氏名漢字 IS NOT NULL"));
    for (qint64 n = 1; q.next(); ++n) {
        keys_.insert(keyOf({q.text(0), q.text(1), q.text(2)}));
        if (n % 4096 == 0)
            WorkProgress::again(); // the count told goes on being shown
    }
    keyed_ = true;
}

std::optional<Stored> ManyFinder::find(const Person& p)
{
    if (!isPerson(p))
        return std::nullopt;
    // The set pays once many are looked for: after as many searches as a 32nd of
    // the athletes stored (and a few).
    if (!keyed_ && ++searches_ >= std::max<qint64>(64, storedAtMost_ / 32))
        readKeys();
    if (keyed_ && !keys_.contains(keyOf(p)))
        return std::nullopt;
    return finder_.find(p);
}

void ManyFinder::added(const Person& p)
{
    // A row without a name is nobody the search finds (it compares the name).
    if (keyed_ && !p.kanjiName.isNull())
        keys_.insert(keyOf(p));
}

void ManyFinder::Keys::insert(quint64 key)
{
    key = key ? key : 1;
    if ((count_ + 1) * 2 > places_.size()) {
        std::vector<quint64> old(std::max<size_t>(1024, places_.size() * 2), 0);
        old.swap(places_);
        count_ = 0;
        for (const quint64 k : old)
            if (k)
                insert(k);
    }
    const size_t mask = places_.size() - 1;
    for (size_t i = size_t(key) & mask;; i = (i + 1) & mask) {
        if (places_[i] == key)
            return;
        if (!places_[i]) {
            places_[i] = key;
            ++count_;
            return;
        }
    }
}

bool ManyFinder::Keys::contains(quint64 key) const
{
    key = key ? key : 1;
    if (places_.empty())
        return false;
    const size_t mask = places_.size() - 1;
    for (size_t i = size_t(key) & mask;; i = (i + 1) & mask) {
        if (places_[i] == key)
            return true;
        if (!places_[i])
            return false;
    }
}

} // namespace SamePerson
