#include "ExchangeLoaders.h"

#include "SwimmerValues.h"

#include "ColumnKinds.h"
#include "Database.h"
#include "ExchangeErrors.h"
#include "ExchangeFields.h"
#include "ExchangeLayouts.h"
#include "ExchangeSelections.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace MDBManager {

namespace {

const QString TeamTable = QStringLiteral("登録団体情報");
const QString SwimmerTable = QStringLiteral("競技者情報");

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
    const QStringList& names = ExchangeLayout::SwimmerColumns();
    // The kinds of the file's columns in the table, found once.
    static const std::vector<Column> c = [&names] {
        std::vector<Column> out;
        for (int i = 0; i < int(names.size()); ++i)
            out.push_back({i, ColumnKinds::of(SwimmerTable, names[i]), names[i]});
        return out;
    }();
    // The columns with a conversion of their own, and the two never read.
    static const int teamNo = ExchangeLayout::SwimmerColumn(u"団体番号"), seqNo = ExchangeLayout::SwimmerColumn(u"SeqNo"),
                     status = ExchangeLayout::SwimmerColumn(u"申請ステータス"),
                     events = ExchangeLayout::SwimmerColumn(u"選手種目"),
                     longCourse = ExchangeLayout::SwimmerColumn(u"長水TIME"),
                     shortCourse = ExchangeLayout::SwimmerColumn(u"短水TIME"),
                     exportDate = ExchangeLayout::SwimmerColumn(u"エクスポート日付"),
                     transferred = ExchangeLayout::SwimmerColumn(u"異動済み");
    const auto valueOf = [&](int i) { return ColumnKinds::fromDatabase(value(i), c[size_t(i)].kind, c[size_t(i)].name); };
    SwimmerRecord r;
    const auto fields = ExchangeFields::swimmer(r);
    for (int i = 0; i < int(fields.size()); ++i) {
        if (!fields[size_t(i)] || i == exportDate || i == transferred) // never read
            continue;
        if (ExchangeFields::swimmerPrivate(i) && !withPrivate)
            continue;
        *fields[size_t(i)] = valueOf(i);
    }
    const QVariant team = value(teamNo);
    if (team.isNull())
        throw ExchangeError::make(ExchangeError::InvalidUseOfNull, c[size_t(teamNo)].name);
    r.団体番号 = team.toString();
    r.SeqNo = qint32(valueOf(seqNo).toWhole(32));
    r.申請ステータス = qint16(valueOf(status).toWhole(16));
    // The birth date as every path reads it: a two-digit year of an older record
    // goes out with its century (SwimmerValues::birthDate).
    if (r.生年月日.isText())
        if (const std::optional<QString> date = SwimmerValues::readBirthDate(r.生年月日.textValue()))
            r.生年月日 = FieldValue::text(*date);
    // The grade as the page shows and saves it: one digit without the blanks
    // around it (" 1" is 1); any other value as stored, for the checks to name.
    if (r.選手学年.isText())
        if (const QString grade = SwimmerValues::shownGrade(r.選手学年.textValue());
            !grade.isEmpty() && grade != r.選手学年.textValue())
            r.選手学年 = FieldValue::text(grade);
    // The password as the athlete page reads it: a stored form of more than four
    // characters as its first four.
    if (r.機密保護.isText())
        if (const QString password = SwimmerValues::storedPassword(r.機密保護.textValue()); password != r.機密保護.textValue())
            r.機密保護 = FieldValue::text(password);
    // The kind of registration as the athlete page reads it ("１" is 1).
    if (r.主副登録.isText())
        if (const QString kind = SwimmerValues::registrationKind(r.主副登録.textValue()); kind != r.主副登録.textValue())
            r.主副登録 = FieldValue::text(kind);
    // The number as the athlete page shows it: without blanks at either end, its
    // digits half-width.
    if (r.登録番号.isText())
        r.登録番号 = FieldValue::text(SwimmerValues::heldNumber(r.登録番号.textValue()));
    r.選手種目 = splitValue<6>(valueOf(events), 1);
    if (withPrivate) {
        r.長水TIME = splitValue<22>(valueOf(longCourse), 8);
        r.短水TIME = splitValue<22>(valueOf(shortCourse), 8);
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

} // namespace MDBManager
