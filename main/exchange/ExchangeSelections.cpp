#include "ExchangeSelections.h"

#include "Text.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace MDBManager {

namespace {

// A text criterion counts as set when it holds more than half-width blanks; the
// condition then carries the value as it stands.
bool isSet(const QString& v) { return !Text::trimHalf(v).isEmpty(); }

// A LIKE pattern that finds the value anywhere in the column, the value's own
// wildcard characters taken literally.
QString containsPattern(const QString& v)
{
    QString escaped = v;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// A date criterion as the date columns store their values ("yyyy-MM-dd HH:mm:ss"),
// so that "2002/04/23 10:05:00" finds the row stamped then; a text that is no
// date is compared as it stands.
QVariant dateValue(const QString& v)
{
    const FieldValue d = DateText::parse(v);
    return d.isDate() ? QVariant(DateText::storedForm(d)) : QVariant(v);
}

QVariant statusValue(const FieldValue& v)
{
    if (v.isNull())
        return QVariant(); // "= Null" selects nothing
    return QVariant(qlonglong(v.toWhole(32)));
}

// "WHERE " and the fragments without the last "AND ", or "" when none is set.
void complete(Where& w, const QString& fragments)
{
    if (Text::trimHalf(fragments).isEmpty()) {
        w.clause.clear();
        return;
    }
    w.clause = QStringLiteral("WHERE ") + fragments.left(fragments.size() - 4);
}

} // namespace

QString Where::add(const QVariant& v)
{
    const QString name = QStringLiteral(":w%1").arg(values.size() + 1);
    values.insert(name, v);
    return name;
}

QString DBMMakeDateCondition(const QString& c, const DateRange& r, Where& w)
{
    if (isSet(r.Exact))
        return c + QStringLiteral(" = ") + w.add(dateValue(r.Exact)) + QStringLiteral(" AND ");
    const bool from = isSet(r.From);
    const bool to = isSet(r.To);
    if (from && to) {
        if (r.Inclusive)
            return QStringLiteral("(") + c + QStringLiteral(" BETWEEN ") + w.add(dateValue(r.From)) + QStringLiteral(" AND ") +
                   w.add(dateValue(r.To)) + QStringLiteral(") AND ");
        return QStringLiteral("(") + c + QStringLiteral(" > ") + w.add(dateValue(r.From)) + QStringLiteral(" AND ") + c +
               QStringLiteral(" < ") + w.add(dateValue(r.To)) + QStringLiteral(") AND ");
    }
    if (from)
        return c + (r.Inclusive ? QStringLiteral(" >= ") : QStringLiteral(" > ")) + w.add(dateValue(r.From)) +
               QStringLiteral(" AND ");
    if (to)
        return c + (r.Inclusive ? QStringLiteral(" <= ") : QStringLiteral(" < ")) + w.add(dateValue(r.To)) +
               QStringLiteral(" AND ");
    return {};
}

QString DBMMakeFlagCondition(const QString& c, const DisciplineFilter& f)
{
    if (!f.Enabled)
        return {};
    QString terms;
    for (int k = 1; k <= 6; ++k)
        if (f.Flags[k - 1])
            terms += QStringLiteral("substr(%1,%2,1) = '1' OR ").arg(c).arg(k);
    if (terms.isEmpty())
        return {};
    return QStringLiteral("(") + terms.left(terms.size() - 4) + QStringLiteral(") AND ");
}

QString DBMMakeKeyCondition(const ExportKeys& keys, Where& w)
{
    if (keys.isEmpty())
        return {};
    // The keys travel as one bound value, a JSON array of [organisation number,
    // SeqNo] pairs, so that the statement keeps its size whatever the number of
    // keys. A few keys find their rows one by one; many are matched while the rows
    // are read in their order (the columns taken as plain values, so that the
    // keys cannot be used to look rows up), which spares sorting them afterwards.
    constexpr qsizetype lookedUpAtMost = 1000;
    QJsonArray pairs;
    for (const ExportKey& k : keys)
        pairs.append(QJsonArray{k.団体番号, k.SeqNo});
    const QString list = QString::fromUtf8(QJsonDocument(pairs).toJson(QJsonDocument::Compact));
    // The few are found by SeqNo (the row number) and then held to the whole key;
    // a row-value IN on (団体番号, SeqNo) itself would go through the index with a
    // search the database engine gets wrong (it finds no row).
    const QString pairsTest = QStringLiteral("(団体番号 || '', SeqNo + 0) IN (SELECT value ->> 0, value ->> 1 FROM json_each(") +
                              w.add(list) + QStringLiteral(")) AND ");
    if (keys.size() > lookedUpAtMost)
        return pairsTest;
    return QStringLiteral("SeqNo IN (SELECT value ->> 1 FROM json_each(") + w.add(list) + QStringLiteral(")) AND ") + pairsTest;
}

Where DBMMakeWhere_Team(const TeamCriteria& c)
{
    Where w;
    QString f;
    if (isSet(c.団体番号))
        f += QStringLiteral("団体番号 = ") + w.add(c.団体番号) + QStringLiteral(" AND ");
    f += DBMMakeFlagCondition(QStringLiteral("種別"), c.種別);
    if (isSet(c.団体名))
        f += QStringLiteral("団体名 LIKE ") + w.add(containsPattern(c.団体名)) + QStringLiteral(" ESCAPE '\\' AND ");
    if (!c.申請ステータス.isUnset())
        f += QStringLiteral("申請ステータス = ") + w.add(statusValue(c.申請ステータス)) + QStringLiteral(" AND ");
    f += DBMMakeDateCondition(QStringLiteral("登録日付"), c.登録日付, w);
    if (c.NotExportedOnly)
        f += QStringLiteral("エクスポート日付 IS NULL AND ");
    complete(w, f);
    return w;
}

Where DBMMakeWhere_Swimmer(const SwimmerCriteria& c)
{
    Where w;
    QString f;
    if (isSet(c.登録番号))
        f += QStringLiteral("登録番号 = ") + w.add(c.登録番号) + QStringLiteral(" AND ");
    if (isSet(c.団体番号))
        f += QStringLiteral("団体番号 = ") + w.add(c.団体番号) + QStringLiteral(" AND ");
    if (isSet(c.氏名漢字))
        f += QStringLiteral("氏名漢字 LIKE ") + w.add(containsPattern(c.氏名漢字)) + QStringLiteral(" ESCAPE '\\' AND ");
    if (isSet(c.男女性別))
        f += QStringLiteral("男女性別 = ") + w.add(c.男女性別) + QStringLiteral(" AND ");
    if (isSet(c.選手学種))
        f += QStringLiteral("選手学種 = ") + w.add(c.選手学種) + QStringLiteral(" AND ");
    f += DBMMakeDateCondition(QStringLiteral("登録日付"), c.登録日付, w);
    if (!c.申請ステータス.isUnset())
        f += QStringLiteral("申請ステータス = ") + w.add(statusValue(c.申請ステータス)) + QStringLiteral(" AND ");
    f += DBMMakeKeyCondition(c.Keys, w);
    if (c.TransferMode == 1)
        f += QStringLiteral("異動済み <> '1' AND ");
    else if (c.TransferMode == 2)
        f += QStringLiteral("異動済み = '1' AND ");
    complete(w, f);
    return w;
}
} // namespace MDBManager
