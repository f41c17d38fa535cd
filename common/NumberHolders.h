#pragma once
#include "Database.h"
#include "DirectQuery.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <vector>

// Who holds a registration number. A number the federation issued belongs to one
// athlete: every path that stores a number (the athlete page, the number import,
// the transfer import) asks here which other athlete of the database holds it, and
// the submissions ask which numbers two of the athletes they would send hold.
// Numbers are compared as they are read (SwimmerValues::heldNumber: without
// blanks of either width at either end, full-width digits as the half-width
// ones), so that a stored "1234567 ", "１２３４５６７" and "１2３4567" all hold
// 1234567, the number the exports send; none (empty, blanks only) is nobody's
// number.
namespace NumberHolders {

// A stored number as it is compared, in SQL on the athletes' table: trimmed, its
// full-width digits read as the half-width ones (the index 競技者情報_番号保持
// holds this form, so it serves a look-up by it); `alias`: the table's name in
// the statement, if it has one.
QString heldSql(const QString& alias = QString());
// The condition that the stored number of the table `alias`, as it is compared,
// is the number the SQL expression `number` gives (a number as heldNumber gives
// it).
QString heldBySql(const QString& alias, const QString& number);

// The statement that pairs the athletes holding one number: each athlete `a` with
// a number that `aWhere` keeps, with every other athlete `b` holding the same
// number that `bWhere` keeps (found through the index of the numbers), giving
// `columns` in the order `orderBy`. Columns, conditions and order are SQL on the
// aliases a and b (an empty condition keeps every athlete); the values they take
// are the caller's bound parameters, never text put into the statement.
QString heldPairsSql(const QString& columns, const QString& aWhere, const QString& bWhere, const QString& orderBy);

struct Holder {
    qint64 rowid = 0;
    QString teamNo;
    QString line;   // the athlete named (SwimmerValues::personLine)
};

// The athletes of the whole database that hold a number, one prepared statement
// for many look-ups in the caller's open database (its transaction included).
class Lookup {
public:
    explicit Lookup(Db& db);
    // The athletes holding `number` (compared as it is read) in stored order, the
    // athlete with rowid `except` left out; none for no number.
    std::vector<Holder> operator()(const QString& number, qint64 except = -1);

private:
    DirectQuery q_;
};

// The athletes of the whole database holding any of `numbers` (each compared as
// it is read, SwimmerValues::heldNumber), by that number, each number's in stored order: one statement for
// them all (in parts), so that many numbers cost one pass of look-ups in the
// engine; the count last told is told again after each part (WorkProgress::again).
QHash<QString, std::vector<Holder>> holdersOf(Db& db, const QStringList& numbers);

// Some of the athletes: a condition on 競技者情報 that names its columns as they
// stand (no table name; "団体番号 = :team", "rowid > :after"), its named
// placeholders bound from `values`. An empty condition selects every athlete.
struct Athletes {
    QString condition;
    QVariantMap values;
};

// One holder of a number that another athlete holds too, with its kanji name as
// stored.
struct SharingHolder {
    Holder holder;
    QString kanjiName;
};

// The numbers that two athletes or more of `holders` hold, every value bound: the
// holders' numbers read once and compared as read, the told count told again
// every few thousand athletes. Each number (trimmed) is handed to `each` with its
// holders among `holders`, in stored order; the numbers come in their ascending
// order.
void sharedNumbers(Db& db, const Athletes& holders,
                   const std::function<void(const QString& number, const std::vector<SharingHolder>& holders)>& each);

// What a refusal says of a number another athlete holds:
// "1234567 は 山田 太郎 (男, 1990/01/15) の登録番号です" (every holder named, their
// organisation beside those of another organisation than `teamNo`).
QString heldText(const QString& number, const std::vector<Holder>& holders, const QString& teamNo = QString());

// The numbers that two athletes or more of a set hold: each athlete added with its
// stored number, then one line per number so held, in the order the numbers were
// first added: "1234567: 山田 太郎 (男, 1990/01/15)、山田 太朗 (男, 1990/01/16)".
class Shared {
public:
    void add(const QString& storedNumber, const QString& personLine);
    QStringList lines() const;

private:
    QHash<QString, QStringList> holders_;
    QStringList order_;
};

} // namespace NumberHolders
