#include "MDBManagerExchange.h"

#include "ColumnKinds.h"
#include "Database.h"
#include "DirectQuery.h"
#include "ExchangeErrors.h"
#include "ExchangeFields.h"
#include "ExchangeLayouts.h"
#include "FieldLimits.h"
#include "SamePerson.h"
#include "SwimmerPageFit.h"
#include "SwimmerValues.h"
#include "Text.h"
#include "WorkProgress.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringEncoder>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace MDBManager {

namespace {

const QString TeamTable = QStringLiteral("登録団体情報");
const QString SwimmerTable = QStringLiteral("競技者情報");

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

void bindAll(Query& q, const Where& w)
{
    for (auto it = w.values.begin(); it != w.values.end(); ++it)
        q.bind(it.key(), it.value());
}

// Runs the SELECT with the clause's values and hands each row to `row`; returns
// the number of rows.
template <class Row>
qint32 forEachRow(const QString& sql, const Where& w, Row row)
{
    Db db(DbFile::Main);
    Query q(db, sql);
    bindAll(q, w);
    q.exec();
    qint32 n = 0;
    while (q.next()) {
        row(q);
        ++n;
    }
    return n;
}

// A column of the loaded table: where the statement has it and the kind the schema
// gives it, found once for all the rows.
struct Column {
    int index = -1;
    ColumnKind kind = ColumnKind::Text;
    QString name;
};

template <std::size_t N>
std::array<Column, N> columnsOf(const Query& q, const QString& table, const QStringList& names)
{
    std::array<Column, N> out;
    for (std::size_t i = 0; i < N; ++i) {
        const QString& name = names[qsizetype(i)];
        out[i] = {q.column(name), ColumnKinds::of(table, name), name};
    }
    return out;
}

// The stored value of a column that a record keeps as text or as a number; a Null
// cannot be converted.
QVariant notNull(const Query& q, const Column& c)
{
    QVariant v = q.value(c.index);
    if (v.isNull())
        throw ExchangeError::make(ExchangeError::InvalidUseOfNull, c.name);
    return v;
}

FieldValue valueOf(const Query& q, const Column& c) { return ColumnKinds::fromDatabase(q.value(c.index), c.kind, c.name); }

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

qint32 DBMLoadTeams(QList<TeamRecord>& list, const TeamCriteria& criteria)
{
    try {
        const Where w = DBMMakeWhere_Team(criteria);
        const QString sql = QStringLiteral("SELECT * FROM 登録団体情報 ") + w.clause + QStringLiteral(" ORDER BY 団体番号");
        std::optional<std::array<Column, 85>> columns;
        return forEachRow(sql, w, [&](const Query& q) {
            if (!columns)
                columns = columnsOf<85>(q, TeamTable, ExchangeLayout::TeamColumns());
            const auto& c = *columns;
            TeamRecord r;
            const auto fields = ExchangeFields::team(r);
            for (int i = 0; i < 85; ++i)
                if (fields[i])
                    *fields[i] = valueOf(q, c[i]);
            r.団体番号 = notNull(q, c[0]).toString();
            r.種別 = ExchangeFields::flagTexts(notNull(q, c[2]).toString());
            r.申請ステータス = qint16(valueOf(q, c[82]).toWhole(16));
            notNull(q, c[83]);
            r.登録日付 = valueOf(q, c[83]).toText();
            list.append(std::move(r));
        });
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MDBManager::DBMLoadTeams"));
    }
}

SwimmerRecord DBMSwimmerFromRow(const std::function<QVariant(int column)>& value, bool withPrivate)
{
    // The kinds of the file's columns in the table, found once.
    static const std::array<Column, 51> c = [] {
        std::array<Column, 51> out;
        const QStringList& names = ExchangeLayout::SwimmerColumns();
        for (int i = 0; i < 51; ++i)
            out[size_t(i)] = {i, ColumnKinds::of(SwimmerTable, names[i]), names[i]};
        return out;
    }();
    const auto valueOf = [&](int i) { return ColumnKinds::fromDatabase(value(i), c[size_t(i)].kind, c[size_t(i)].name); };
    SwimmerRecord r;
    const auto fields = ExchangeFields::swimmer(r);
    for (int i = 0; i < 51; ++i) {
        if (!fields[i] || i == 48 || i == 49) // エクスポート日付 and 異動済み are never read
            continue;
        if (ExchangeFields::swimmerPrivate(i) && !withPrivate)
            continue;
        *fields[i] = valueOf(i);
    }
    const QVariant teamNo = value(1);
    if (teamNo.isNull())
        throw ExchangeError::make(ExchangeError::InvalidUseOfNull, c[1].name);
    r.団体番号 = teamNo.toString();
    r.SeqNo = qint32(valueOf(2).toWhole(32));
    r.申請ステータス = qint16(valueOf(47).toWhole(16));
    r.選手種目 = splitValue<6>(valueOf(13), 1);
    if (withPrivate) {
        r.長水TIME = splitValue<22>(valueOf(26), 8);
        r.短水TIME = splitValue<22>(valueOf(27), 8);
    }
    return r;
}

qint32 DBMLoadSwimmers(const SwimmerCriteria& criteria, bool withPrivate, const std::function<void(SwimmerRecord&)>& each)
{
    // An error of `each` is not the loader's: it goes on with its own source.
    std::optional<AppError> fromEach;
    try {
        const Where w = DBMMakeWhere_Swimmer(criteria);
        const QString sql = QStringLiteral("SELECT * FROM 競技者情報 ") + w.clause + QStringLiteral(" ORDER BY 団体番号, SeqNo");
        std::optional<std::array<Column, 51>> columns;
        return forEachRow(sql, w, [&](const Query& q) {
            if (!columns)
                columns = columnsOf<51>(q, SwimmerTable, ExchangeLayout::SwimmerColumns());
            const auto& c = *columns;
            SwimmerRecord r = DBMSwimmerFromRow([&](int i) { return q.value(c[size_t(i)].index); }, withPrivate);
            try {
                each(r);
            } catch (const AppError& e) {
                fromEach = e;
                throw;
            }
        });
    } catch (const AppError& e) {
        if (fromEach)
            throw;
        throw e.withSource(QStringLiteral("MDBManager::DBMLoadSwimmers"));
    }
}

qint32 DBMLoadSwimmers(QList<SwimmerRecord>& list, const SwimmerCriteria& criteria, bool withPrivate)
{
    return DBMLoadSwimmers(criteria, withPrivate, [&](SwimmerRecord& r) { list.append(std::move(r)); });
}

namespace {

// Sets 申請ステータス and エクスポート日付 (and whatever `more` sets) of the rows
// the clause selects; the stamp is stored in the date columns' form.
void stampRows(const QString& table, const QString& more, const Where& w, int status, const QString& stamp)
{
    const QVariant stored =
        ColumnKinds::toDatabase(FieldValue::text(stamp), ColumnKind::Date, QStringLiteral("エクスポート日付"));
    QVariantMap values = w.values;
    values.insert(QStringLiteral(":status"), status);
    values.insert(QStringLiteral(":stamp"), stored);
    Db db(DbFile::Main);
    db.execute(QStringLiteral("UPDATE %1 SET 申請ステータス = :status, エクスポート日付 = :stamp ").arg(table) + more +
                   w.clause,
               values);
}

} // namespace

void DBMSetAppStatus_Team(const TeamCriteria& criteria, int status, const QString& stamp)
{
    try {
        stampRows(TeamTable, QString(), DBMMakeWhere_Team(criteria), status, stamp);
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MDBManager::DBMSetAppStatus_Team"));
    }
}

void DBMSetAppStatus_Swimmer(const SwimmerCriteria& criteria, int status, const QString& stamp, qint16 transferKind)
{
    try {
        // A transfer also marks the athletes transferred out and not registered.
        const QString more = (transferKind == 1 || transferKind == 2) ? QStringLiteral(", 異動済み = '1', 主副登録 = '3' ")
                                                                      : QString();
        stampRows(SwimmerTable, more, DBMMakeWhere_Swimmer(criteria), status, stamp);
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MDBManager::DBMSetAppStatus_Swimmer"));
    }
}

// The old edition's "yy/mm/dd" takes its century from a fixed window:
// 00 to 29 are 2000 to 2029, 30 to 99 are 1930 to 1999.
FieldValue StoredBirthDate(const FieldValue& v)
{
    if (v.isDate())
        return FieldValue::text(DateText::dateText(v.datePart(), u'/'));
    if (v.isText()) {
        // Most birth dates come as they are stored, "yyyy/MM/dd": kept as they are.
        if (const QString& t = v.textValue(); t.size() == 10 && t[4] == u'/' && t[7] == u'/') {
            const auto number = [&t](qsizetype from, qsizetype count) {
                int n = 0;
                for (qsizetype i = from; i < from + count; ++i)
                    n = t[i] >= u'0' && t[i] <= u'9' && n >= 0 ? n * 10 + (t[i].unicode() - u'0') : -1;
                return n;
            };
            const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
            if (year >= 0 && month >= 0 && day >= 0 && QDate(year, month, day).isValid())
                return v;
        }
        // A date of blanks only is none: stored empty, as the athlete page has none.
        if (Text::trim(v.textValue()).isEmpty())
            return FieldValue::text(QString(QLatin1String("")));
        const FieldValue d = DateText::parse(v.textValue());
        if (d.isDate() && d.datePart().isValid())
            return FieldValue::text(DateText::dateText(d.datePart(), u'/'));
        static const QRegularExpression shortYear(QStringLiteral("^(\\d{2})/(\\d{1,2})/(\\d{1,2})$"));
        if (auto m = shortYear.match(Text::trimHalf(v.textValue())); m.hasMatch()) {
            const int yy = m.captured(1).toInt();
            const QDate date(yy < 30 ? 2000 + yy : 1900 + yy, m.captured(2).toInt(), m.captured(3).toInt());
            if (date.isValid())
                return FieldValue::text(date.toString(QStringLiteral("yyyy/MM/dd")));
        }
    }
    return v;
}

FieldValue StoredRegistrationNumber(const FieldValue& v)
{
    if (v.isNull() || v.isUnset())
        return v;
    return FieldValue::text(SwimmerValues::registrationNumber(v.toText()));
}

namespace {

// The columns of the athlete file whose values the athlete page's fit reads, in
// the order of SwimmerPageFit::fieldsRead().
const std::vector<int>& fitColumns()
{
    static const std::vector<int> columns = [] {
        std::vector<int> out;
        for (const QString& field : SwimmerPageFit::fieldsRead())
            out.push_back(int(ExchangeLayout::SwimmerColumns().indexOf(field)));
        return out;
    }();
    return columns;
}

// An athlete's values, read through `fieldOf(column)`, held to the athlete page's
// rules and cut to what it holds (SwimmerPageFit::holdAndFit): the values changed,
// by column, go into `changed`; what was done is returned.
template <class FieldOf>
SwimmerPageHold fitToPage(FieldOf fieldOf, std::vector<std::pair<int, FieldValue>>& changed)
{
    const std::vector<int>& columns = fitColumns();
    // Its room kept from athlete to athlete: a file's lines are held one after
    // another, never one inside another.
    thread_local SwimmerPageFit::PageValues values;
    for (size_t k = 0; k < columns.size(); ++k) {
        const FieldValue& v = fieldOf(columns[k]);
        SwimmerPageFit::PageValue& value = values[k];
        value.changed = false;
        if (v.isNull() || v.isUnset()) {
            value.state = SwimmerPageFit::PageValue::Null;
            value.text = QString();
        } else {
            value.state = SwimmerPageFit::PageValue::Text;
            // A text is looked at where it stands, for the length of this call: no
            // count of its holders is changed for it.
            if (v.isText())
                value.text = QString::fromRawData(v.textValue().constData(), v.textValue().size());
            else
                value.text = v.toText();
        }
    }
    SwimmerPageHold held;
    held.cut = SwimmerPageFit::holdAndFit(values, held.rules);
    changed.clear();
    for (size_t k = 0; k < columns.size(); ++k) {
        SwimmerPageFit::PageValue& after = values[k];
        if (after.changed && after.hasValue()) {
            const FieldValue& v = fieldOf(columns[k]);
            // A value changed is a text of its own: it may still stand in another
            // value's characters.
            if (v.isNull() || v.isUnset() || (v.isText() ? after.text != v.textValue() : after.text != v.toText()))
                changed.emplace_back(columns[k], FieldValue::text(QString(after.text.constData(), after.text.size())));
        }
        after.text = QString(); // nothing kept of the athlete's values
    }
    return held;
}

} // namespace

SwimmerPageHold FitSwimmerItems(QList<FieldValue>& items)
{
    std::vector<std::pair<int, FieldValue>> changed;
    // Read without a write: a list shared with the reader's is copied only where a
    // value changes.
    const SwimmerPageHold held = fitToPage([&](int i) -> const FieldValue& { return std::as_const(items)[i]; }, changed);
    for (const auto& [i, v] : changed)
        items[i] = v;
    return held;
}

// The appended rows: one prepared INSERT on the shared connection, each value bound
// as the column's kind stores it. The fields written: the file's columns a record
// carries as they stand (SeqNo is numbered by the database; エクスポート日付 and
// 異動済み take the table's defaults), then the ones set here.
struct SwimmerLineAppender::Rows {
    Db db{DbFile::Main};
    std::vector<int> fromRecord;        // the record's columns, in the statement's order
    std::vector<ColumnKind> kinds;      // of every column of the statement
    QStringList names;
    std::optional<DirectQuery> insert;
    int grouped = 0;                    // the statement's index of 選手種目, then 長水TIME and 短水TIME
    // The row's texts in UTF-8, bound from the buffer once the row is complete.
    struct Text {
        int at;
        qsizetype start, size;
    };
    QByteArray buffer;
    std::vector<Text> texts;
    QStringEncoder utf8{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
    qint64 highestKey = FieldLimits::highestSwimmerKey(db); // the next row gets the one after

    explicit Rows(const QString& teamNo)
    {
        const QStringList& columns = ExchangeLayout::SwimmerColumns();
        const auto carried = ExchangeFields::swimmer(SwimmerRecord());
        for (int i = 0; i < 51; ++i) {
            if (!carried[i] || i == 48 || i == 49)
                continue;
            fromRecord.push_back(i);
            names << columns[i];
        }
        names << QStringLiteral("団体番号") << QStringLiteral("選手種目") << QStringLiteral("長水TIME")
              << QStringLiteral("短水TIME") << QStringLiteral("申請ステータス");
        QStringList quoted, holders;
        for (const QString& name : names) {
            kinds.push_back(ColumnKinds::of(SwimmerTable, name));
            quoted << Sql::quotedName(name);
            holders << QStringLiteral("?%1").arg(holders.size() + 1);
        }
        insert.emplace(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(Sql::quotedName(SwimmerTable), quoted.join(QLatin1Char(',')), holders.join(QLatin1Char(','))));
        // The organisation number and the status are the same in every row: bound
        // once, they stay bound from row to row.
        const int teamIndex = int(fromRecord.size());
        bind(teamIndex, FieldValue::text(teamNo));
        bind(teamIndex + 4, FieldValue::integer(0));
        for (const Text& t : texts) // copied: the buffer is reused by every row
            insert->bindUtf8(t.at, QByteArrayView(buffer.constData() + t.start, t.size));
        grouped = teamIndex + 1;
    }

    // The value at the statement's index (from 0) as its column stores it. A text
    // goes into the row's buffer as UTF-8 and is bound from there once the row is
    // complete (the buffer may move while it grows).
    void bind(int index, const FieldValue& v)
    {
        const int at = index + 1;
        if (v.isUnset() || v.isNull()) {
            insert->bindNull(at);
            return;
        }
        const ColumnKind kind = kinds[size_t(index)];
        if (kind == ColumnKind::Text) {
            addText(at, v.isText() ? v.textValue() : v.toText());
            return;
        }
        const QVariant stored = ColumnKinds::toDatabase(v, kind, names[index]);
        if (stored.isNull())
            insert->bindNull(at);
        else if (stored.typeId() == QMetaType::LongLong)
            insert->bind(at, qint64(stored.toLongLong()));
        else if (stored.typeId() == QMetaType::Double)
            insert->bind(at, stored.toDouble());
        else
            addText(at, stored.toString());
    }

    void addText(int at, QStringView text)
    {
        const qsizetype start = buffer.size();
        buffer.resize(start + text.size() * 3);
        char* end = utf8.appendToBuffer(buffer.data() + start, text);
        buffer.resize(end - buffer.constData());
        texts.push_back({at, start, buffer.size() - start});
    }

    std::vector<std::pair<int, FieldValue>> fitted; // the values the page's fit changed, reused

    std::optional<SamePerson::ManyFinder> samePerson; // prepared at its first use

    static QString personText(const FieldValue& v) { return v.isNull() || v.isUnset() ? QString() : v.toText(); }
    // A value as its text column stores it (bind); no value as a null text.
    static QString storedText(const FieldValue& v)
    {
        return v.isNull() || v.isUnset() ? QString() : v.isText() ? v.textValue() : v.toText();
    }

    // The athlete is one person with an athlete stored (or appended before it) by
    // the rule of every import (SamePerson): refused as the table refuses a
    // duplicate, also where the table's index would take it (a sex or birth date
    // that holds nothing is stored as no value). `name` may be the kanji name as
    // given, to find a row stored before names were laid out.
    void refuseSamePerson(const FieldValue& name, const FieldValue& sex, const FieldValue& birth)
    {
        if (!name.isText())
            return;
        if (!samePerson)
            samePerson.emplace(db);
        if (samePerson->find({name.textValue(), personText(sex), personText(birth)}))
            throw SamePerson::duplicateError();
    }

    // A value of the three that tell one person from another (the kanji name, the
    // sex, the birth date) that holds nothing is stored as no value
    // (SamePerson::storedValue): the table's unique index never takes two athletes
    // lacking a name for one.
    static FieldValue personValue(const FieldValue& v)
    {
        if (v.isText() && SamePerson::storedValue(v.textValue()).isNull())
            return FieldValue::null();
        return v;
    }

    // One row: the fields of the record's columns (by column), held to what the
    // athlete page keeps, then the joined groups. What the page's rules and the
    // fit did.
    template <class FieldOf>
    SwimmerPageHold append(FieldOf read, const FieldValue& events, const FieldValue& longCourse, const FieldValue& shortCourse)
    {
        buffer.resize(0); // its room is kept from row to row
        texts.clear();
        const SwimmerPageHold held = fitToPage(read, fitted);
        const auto fieldOf = [&](int i) -> const FieldValue& {
            for (const auto& [column, v] : fitted)
                if (column == i)
                    return v;
            return read(i);
        };
        const FieldValue name = personValue(fieldOf(6)), sex = personValue(fieldOf(9)),
                         birth = personValue(StoredBirthDate(fieldOf(10)));
        refuseSamePerson(name, sex, birth);
        for (const auto& [column, v] : fitted)
            if (column == 6)
                refuseSamePerson(read(6), sex, birth);
        for (size_t k = 0; k < fromRecord.size(); ++k) {
            const int i = fromRecord[k];
            if (i == 10)
                bind(int(k), personValue(StoredBirthDate(fieldOf(i))));
            else if (i == 0)
                bind(int(k), StoredRegistrationNumber(fieldOf(i)));
            else if (i == 6 || i == 9)
                bind(int(k), personValue(fieldOf(i)));
            else
                bind(int(k), fieldOf(i));
        }
        bind(grouped, events);
        bind(grouped + 1, longCourse);
        bind(grouped + 2, shortCourse);
        for (const Text& t : texts)
            insert->bindUtf8Kept(t.at, QByteArrayView(buffer.constData() + t.start, t.size));
        // No athlete gets a key past the key range.
        if (highestKey >= FieldLimits::MaxLong)
            throw FieldLimits::keyRangeError();
        insert->run();
        highestKey = std::max(highestKey, insert->lastInsertId());
        if (samePerson)
            samePerson->added({storedText(name), storedText(sex), storedText(birth)});
        return held;
    }
};

namespace {

// A file item as a record's fixed-width groups take it apart and the append joins
// the groups again: a Null stays Null, any other value becomes the text of its
// first `chars` characters (the groups hold no more).
FieldValue regrouped(const FieldValue& v, int chars)
{
    if (v.isNull())
        return v;
    return FieldValue::text(v.toText().left(chars));
}

} // namespace

qint32 DBMSaveChanged(const QList<SwimmerRecord>& list, const QString& teamNo)
{
    if (list.isEmpty())
        return 0;
    try {
        SwimmerLineAppender::Rows rows(teamNo);
        qint32 n = 0;
        for (const SwimmerRecord& r : list) {
            const auto fields = ExchangeFields::swimmer(r);
            rows.append([&](int i) -> const FieldValue& { return *fields[size_t(i)]; }, joinValues(r.選手種目),
                        joinValues(r.長水TIME), joinValues(r.短水TIME));
            WorkProgress::report(++n, int(list.size()));
        }
        return n;
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MDBManager::DBMSaveChanged"));
    }
}

SwimmerLineAppender::SwimmerLineAppender(const QString& teamNo)
{
    try {
        rows_ = std::make_unique<Rows>(teamNo);
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MDBManager::DBMSaveChanged"));
    }
}

SwimmerLineAppender::~SwimmerLineAppender() = default;

qint64 SwimmerLineAppender::lastKey() const { return rows_->insert->lastInsertId(); }

SwimmerPageHold SwimmerLineAppender::append(const QList<FieldValue>& items)
{
    try {
        return rows_->append([&](int i) -> const FieldValue& { return items[i]; }, regrouped(items[13], 6),
                      regrouped(items[26], 22 * 8), regrouped(items[27], 22 * 8));
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("MDBManager::DBMSaveChanged"));
    }
}

} // namespace MDBManager
