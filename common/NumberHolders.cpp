#include "NumberHolders.h"

#include "SwimmerValues.h"
#include "WorkProgress.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace NumberHolders {

namespace {

// The SQL text with every full-width digit of `expr` read as the half-width one.
QString halfWidthDigits(QString expr)
{
    for (char16_t d = u'0'; d <= u'9'; ++d)
        expr = QStringLiteral("replace(%1, '%2', '%3')").arg(expr, QChar{char16_t(d - u'0' + u'０')}, QChar{d});
    return expr;
}

} // namespace

QString heldSql(const QString& alias)
{
    return halfWidthDigits(
        QStringLiteral("trim(%1登録番号, ' 　')").arg(alias.isEmpty() ? QString() : alias + QLatin1Char('.')));
}

QString heldBySql(const QString& alias, const QString& number)
{
    return QStringLiteral("%1 = %2").arg(heldSql(alias), number);
}

QString heldPairsSql(const QString& columns, const QString& aWhere, const QString& bWhere, const QString& orderBy)
{
    const QString a = heldSql(QStringLiteral("a"));
    const auto also = [](const QString& condition) {
        return condition.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(condition);
    };
    return QStringLiteral("SELECT %1 FROM 競技者情報 a JOIN 競技者情報 b ON %2 AND b.rowid <> a.rowid%4 "
                          "WHERE %3 <> ''%5 ORDER BY %6")
        .arg(columns, heldBySql(QStringLiteral("b"), a), a, also(bWhere), also(aWhere), orderBy);
}

Lookup::Lookup(Db& db)
    : q_(db, QStringLiteral("SELECT rowid, 団体番号, 氏名漢字, 男女性別, 生年月日 FROM 競技者情報 WHERE ") + heldSql() +
                 QStringLiteral(" = ?1 ORDER BY rowid"))
{
}

std::vector<Holder> Lookup::operator()(const QString& number, qint64 except)
{
    std::vector<Holder> out;
    const QString held = SwimmerValues::heldNumber(number);
    if (held.isEmpty())
        return out;
    q_.reset();
    q_.bind(1, held);
    while (q_.next()) {
        const qint64 rowid = q_.integer(0);
        if (rowid != except)
            out.push_back(Holder{rowid, q_.text(1), SwimmerValues::personLine(q_.text(2), q_.text(3), q_.text(4))});
    }
    q_.reset();
    return out;
}

QHash<QString, std::vector<Holder>> holdersOf(Db& db, const QStringList& numbers)
{
    QHash<QString, std::vector<Holder>> out;
    // The numbers travel as one bound value, a JSON array, a part of them at a time
    // so that the array stays small whatever their count.
    constexpr qsizetype part = 1000;
    DirectQuery q(db, QStringLiteral("SELECT rowid, 団体番号, 氏名漢字, 男女性別, 生年月日, ") + heldSql() +
                          QStringLiteral(" FROM 競技者情報 WHERE ") + heldSql() +
                          QStringLiteral(" IN (SELECT value FROM json_each(?1))"));
    for (qsizetype from = 0; from < numbers.size(); from += part) {
        QJsonArray list;
        for (qsizetype i = from; i < std::min(from + part, numbers.size()); ++i)
            if (const QString held = SwimmerValues::heldNumber(numbers[i]); !held.isEmpty())
                list.append(held);
        if (list.isEmpty())
            continue;
        q.reset();
        q.bind(1, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
        while (q.next())
            out[SwimmerValues::heldNumber(q.text(5))].push_back(
                Holder{q.integer(0), q.text(1), SwimmerValues::personLine(q.text(2), q.text(3), q.text(4))});
        // Many numbers take a while: whoever shows the work's count keeps the
        // windows painted.
        WorkProgress::again();
    }
    q.reset();
    for (std::vector<Holder>& holders : out) {
        std::sort(holders.begin(), holders.end(), [](const Holder& a, const Holder& b) { return a.rowid < b.rowid; });
        holders.erase(std::unique(holders.begin(), holders.end(),
                                  [](const Holder& a, const Holder& b) { return a.rowid == b.rowid; }),
                      holders.end());
    }
    return out;
}

namespace {

using EachShared = std::function<void(const QString& number, const std::vector<SharingHolder>& holders)>;

// Every number two athletes or more of `holders` hold. Each athlete's number is
// read once and compared here as it is read (SwimmerValues::heldNumber): the
// engine would work out that form for every athlete twice, and sort them all by
// it. The holders of the numbers so held are then read
// by their rowid.
void sharedAmong(Db& db, const Athletes& holders, const EachShared& each)
{
    std::vector<std::pair<QByteArray, qint64>> numbers;   // (number as compared, rowid)
    {
        DirectQuery q(db, QStringLiteral("SELECT rowid, 登録番号 FROM 競技者情報") +
                              (holders.condition.isEmpty() ? QString() : QStringLiteral(" WHERE (%1)").arg(holders.condition)));
        q.bindAll(holders.values);
        for (int read = 1; q.next(); ++read) {
            if (read % 4096 == 0)
                WorkProgress::again();   // many athletes take a while: the windows kept painted
            if (const QString n = SwimmerValues::heldNumber(q.text(1)); !n.isEmpty())
                numbers.emplace_back(n.toUtf8(), q.integer(0));
        }
    }
    // In the engine's order of texts (their bytes), each number's holders by rowid.
    std::sort(numbers.begin(), numbers.end());
    DirectQuery holder(db, QStringLiteral("SELECT 団体番号, 氏名漢字, 男女性別, 生年月日 FROM 競技者情報 WHERE rowid = ?1"));
    std::vector<SharingHolder> group;
    for (size_t i = 0; i < numbers.size();) {
        size_t end = i + 1;
        while (end < numbers.size() && numbers[end].first == numbers[i].first)
            ++end;
        if (end - i > 1) {
            group.clear();
            for (size_t k = i; k < end; ++k) {
                holder.reset();
                holder.bind(1, numbers[k].second);
                if (!holder.next())
                    continue;
                group.push_back({Holder{numbers[k].second, holder.text(0),
                                        SwimmerValues::personLine(holder.text(1), holder.text(2), holder.text(3))},
                                 holder.text(1)});
            }
            holder.reset();
            if (group.size() > 1)
                each(QString::fromUtf8(numbers[i].first), group);
        }
        i = end;
    }
}

} // namespace

void sharedNumbers(Db& db, const Athletes& holders, const EachShared& each) { sharedAmong(db, holders, each); }

QString heldText(const QString& number, const std::vector<Holder>& holders, const QString& teamNo)
{
    QStringList who;
    for (const Holder& h : holders)
        who << (h.teamNo == teamNo || teamNo.isEmpty() ? h.line : QStringLiteral("%1 (団体番号 %2)").arg(h.line, h.teamNo));
    return QStringLiteral("%1 は %2 の登録番号です").arg(SwimmerValues::heldNumber(number), who.join(QStringLiteral("、")));
}

void Shared::add(const QString& storedNumber, const QString& personLine)
{
    const QString number = SwimmerValues::heldNumber(storedNumber);
    if (number.isEmpty())
        return;
    QStringList& lines = holders_[number];
    if (lines.isEmpty())
        order_ << number;
    lines << personLine;
}

QStringList Shared::lines() const
{
    QStringList out;
    for (const QString& number : order_)
        if (const QStringList& who = holders_.value(number); who.size() > 1)
            out << QStringLiteral("%1: %2").arg(number, who.join(QStringLiteral("、")));
    return out;
}

} // namespace NumberHolders
