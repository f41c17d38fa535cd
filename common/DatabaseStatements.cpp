// The statements on an open database: Query and its rows, the rows written by
// RowWriter, and the names and values as SQL takes them.
#include "DatabaseLayer.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

using namespace DbLayer;

// The QSqlQuery lives behind s_, so moving a Query moves one pointer and leaves the prepared
// statement where it is.
struct Query::Statement {
    QSqlQuery q;
};

namespace {

// Whether the statement changes the file (not one that only reads it).
bool changesFile(const QSqlQuery& q)
{
    // Qt's SQLite driver hands out its statement as a QVariant holding an sqlite3_stmt*. Any other
    // handle, an invalid one or a null pointer counts as not changing the file.
    const QVariant handle = q.result() ? q.result()->handle() : QVariant();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0)
        if (sqlite3_stmt* statement = *static_cast<sqlite3_stmt* const*>(handle.data()))
            return sqlite3_stmt_readonly(statement) == 0;
    return false;
}

} // namespace

// The SQL is prepared at once in its canonical spelling, so SQL that cannot be prepared throws
// here, not at the first exec. path_ names the file in every error.
Query::Query(Db& db, const QString& sql)
    : s_(std::make_unique<Statement>(Statement{QSqlQuery(DbAccess::connection(db))})), sql_(Sql::canonical(sql)),
      path_(db.path())
{
    // Forward only: a scrollable statement would keep a copy of every row read.
    s_->q.setForwardOnly(true);
    if (!s_->q.prepare(sql_))
        fail(s_->q.lastError(), path_);
}

Query::~Query() = default;
Query::Query(Query&&) noexcept = default;
Query& Query::operator=(Query&&) noexcept = default;

Query& Query::bind(const QString& placeholder, const QVariant& value)
{
    s_->q.bindValue(placeholder, value);
    return *this;
}

Query& Query::exec()
{
    // Both caches are dropped on every run and filled again on first use.
    columns_.clear();
    names_.clear();
    if (!s_->q.exec()) {
        // A statement of its own transaction (no Transaction open) that changed the
        // file commits as it ends.
        if (changesFile(s_->q) && committedUnconfirmed(s_->q.driver()))
            throw unconfirmed(path_);
        fail(s_->q.lastError(), path_, s_->q.driver());
    }
    return *this;
}

bool Query::next() { return s_->q.next(); }
bool Query::first()
{
    // A statement already stepped is run again, so the first row is read afresh. One that has run
    // but not yet stepped just moves to its first row.
    if (s_->q.at() != QSql::BeforeFirstRow && s_->q.isActive())
        exec();
    return s_->q.next();
}

int Query::indexOf(const QString& field) const
{
    // The cache is keyed by the name as given, so "予備20" and "予備２０" are cached apart though both
    // reach one column. A missing name throws and is never cached.
    if (const auto it = columns_.constFind(field); it != columns_.constEnd())
        return *it;
    const int i = s_->q.record().indexOf(Sql::canonical(field));
    if (i < 0)
        throw AppError(DbError::NoSuchField,
                       QStringLiteral("このコレクションにアイテムが見つかりません。(%1)").arg(field), kSource);
    columns_.insert(field, i);
    return i;
}

QString Query::text(const QString& field) const
{
    QVariant v = s_->q.value(indexOf(field));
    // Null gives a null QString, not an empty one.
    return v.isNull() ? QString() : v.toString();
}

QVariant Query::value(const QString& field) const { return s_->q.value(indexOf(field)); }
QVariant Query::value(int column) const { return s_->q.value(column); }
bool Query::isNull(const QString& field) const { return s_->q.value(indexOf(field)).isNull(); }
int Query::integer(const QString& field) const { return s_->q.value(indexOf(field)).toInt(); }
int Query::rowsAffected() const { return s_->q.numRowsAffected(); }
QVariant Query::lastInsertId() const { return s_->q.lastInsertId(); }
void Query::finish() { s_->q.finish(); }

QStringList Query::fieldNames() const
{
    // Filled once per run from the result's record, and kept until the next exec clears it.
    if (names_.isEmpty()) {
        const QSqlRecord r = s_->q.record();
        for (int i = 0; i < r.count(); ++i)
            names_ << r.fieldName(i);
    }
    return names_;
}

DbRow Query::row() const
{
    // A copy of the current row in column order, which stays usable after the query moves on.
    DbRow r;
    r.names_ = fieldNames();
    r.values_.reserve(r.names_.size());
    for (int i = 0; i < r.names_.size(); ++i)
        r.values_ << s_->q.value(i);
    return r;
}

QVariant DbRow::value(const QString& field) const
{
    // The match ignores case, the first match wins and no alias is made canonical. An absent field
    // gives an invalid QVariant instead of throwing.
    for (qsizetype i = 0; i < names_.size(); ++i)
        if (names_[i].compare(field, Qt::CaseInsensitive) == 0)
            return values_[i];
    return {};
}

namespace {

// The pairs keep their order, so the i-th value meets the placeholder of the i-th name.
QStringList namesOf(const FieldValues& fields)
{
    QStringList names;
    for (const auto& f : fields)
        names << f.first;
    return names;
}

QVariantList valuesOf(const FieldValues& fields)
{
    QVariantList values;
    for (const auto& f : fields)
        values << f.second;
    return values;
}

} // namespace

QVariant insertRow(Db& db, const QString& table, const FieldValues& fields)
{
    return RowWriter::inserting(db, table, namesOf(fields)).insert(valuesOf(fields));
}

int updateRows(Db& db, const QString& table, const FieldValues& fields, const QString& where,
               const QVariantMap& whereValues)
{
    return RowWriter::updating(db, table, namesOf(fields), where).update(valuesOf(fields), whereValues);
}

// holders_ repeats the SQL's numbering, ":f0" to ":f(n-1)", since bindFields binds by these names.
RowWriter::RowWriter(Db& db, const QString& sql, qsizetype fields) : q_(db, sql)
{
    for (qsizetype i = 0; i < fields; ++i)
        holders_ << QStringLiteral(":f%1").arg(i);
}

QString RowWriter::insertSql(const QString& table, const QStringList& fields)
{
    // Named placeholders are numbered as they first appear: ":f0" is the first.
    QStringList names, holders;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        names << Sql::quotedName(fields[i]);
        holders << QStringLiteral(":f%1").arg(i);
    }
    // For table T and fields a and b this gives: INSERT INTO "T" ("a","b") VALUES (:f0,:f1).
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(Sql::quotedName(table), names.join(QLatin1Char(',')), holders.join(QLatin1Char(',')));
}

RowWriter RowWriter::inserting(Db& db, const QString& table, const QStringList& fields)
{
    return RowWriter(db, insertSql(table, fields), fields.size());
}

RowWriter RowWriter::updating(Db& db, const QString& table, const QStringList& fields, const QString& where)
{
    // `where` goes in as written, and its own placeholders are bound in update. Fields x and y
    // with "id = :id" give UPDATE "T" SET "x" = :f0,"y" = :f1 WHERE id = :id.
    QStringList sets;
    for (qsizetype i = 0; i < fields.size(); ++i)
        sets << QStringLiteral("%1 = :f%2").arg(Sql::quotedName(fields[i])).arg(i);
    return RowWriter(db, QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(Sql::quotedName(table), sets.join(QLatin1Char(',')), where),
                     fields.size());
}

void RowWriter::bindFields(const QVariantList& values)
{
    // The count of placeholders decides how many values are bound. A missing value binds an
    // invalid QVariant, and extra values are ignored.
    for (qsizetype i = 0; i < holders_.size(); ++i)
        q_.bind(holders_[i], values.value(i));
}

QVariant RowWriter::insert(const QVariantList& values)
{
    bindFields(values);
    q_.exec();
    return q_.lastInsertId();
}

int RowWriter::update(const QVariantList& values, const QVariantMap& whereValues)
{
    bindFields(values);
    // Each key must be the placeholder as written in `where`, colon included.
    for (auto it = whereValues.begin(); it != whereValues.end(); ++it)
        q_.bind(it.key(), it.value());
    q_.exec();
    return q_.rowsAffected();
}

namespace Sql {

QString canonical(const QString& s)
{
    // The half-width spellings become the full-width ones anywhere in the text, so either form
    // reaches the same name.
    QString out = s;
    out.replace(QStringLiteral("予備20"), QStringLiteral("予備２０"));
    out.replace(QStringLiteral("状管理W"), QStringLiteral("状管理Ｗ"));
    return out;
}

QString quotedName(const QString& name)
{
    // Each double quote inside is doubled: a"b becomes "a""b", one quoted identifier.
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// A 24-hour time to the second, with no zone or fraction.
QString dateTimeText(const QDateTime& dt) { return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

} // namespace Sql
