#include "DatabaseCheck.h"

#include "AppError.h"
#include "Database.h"
#include "FieldLimits.h"
#include "Schema.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <map>
#include <sqlite3.h>

namespace {

struct Column {
    QString name, type, dflt;
    int notNull = 0;
    int pk = 0;
    bool operator==(const Column&) const = default;
};

struct Table {
    QList<Column> columns;
    QString sql;
};

struct Index {
    QString table, sql;
};

struct Objects {
    std::map<QString, Table> tables;
    std::map<QString, Index> indexes;
    QStringList tableOrder;
};

QString quoted(const QString& name) { return Sql::quotedName(name); }

// The statement text as compared: blanks and line breaks collapsed.
QString normal(const QString& sql) { return sql.simplified(); }

struct Unreadable {
    QString why;
};

// A statement run, its placeholders (":v0", ":v1" ...) bound in order; a failure
// means that the file cannot be read as a database.
Query run(Db& db, const QString& sql, const QVariantList& values = {})
{
    try {
        Query q(db, sql);
        for (qsizetype i = 0; i < values.size(); ++i)
            q.bind(QStringLiteral(":v%1").arg(i), values[i]);
        q.exec();
        return q;
    } catch (const Sql::Failure& f) {
        // The disk failing (a read, an open) is no fault of the file's: told by
        // the caller, who knows which disk the file lies on.
        if (f.fileSystemError() != 0)
            throw;
        throw Unreadable{QStringLiteral("データベースとして読めません。ファイルが壊れています。")};
    }
}

// The tables (with their fields) and indexes of a database; views and triggers are
// returned in `others` as "type name".
Objects objectsOf(Db& db, const QString& schema, QStringList* others = nullptr)
{
    Objects o;
    Query q = run(db, QStringLiteral("SELECT type, name, tbl_name, sql FROM %1.sqlite_schema ORDER BY rowid").arg(quoted(schema)));
    QList<QStringList> rows;
    while (q.next())
        rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
    for (const QStringList& r : rows) {
        if (r[0] == QLatin1String("table")) {
            o.tables[r[1]].sql = normal(r[3]);
            o.tableOrder << r[1];
        } else if (r[0] == QLatin1String("index")) {
            o.indexes[r[1]] = Index{r[2], normal(r[3])};
        } else if (others) {
            *others << r[0] + QLatin1Char(' ') + r[1];
        }
    }
    for (const QString& t : o.tableOrder) {
        Query c = run(db, QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_xinfo(:v0, :v1) ORDER BY cid"),
                          {t, schema});
        while (c.next())
            o.tables[t].columns << Column{c.value(0).toString(), c.value(1).toString(), c.value(3).toString(),
                                          c.value(2).toInt(), c.value(4).toInt()};
    }
    return o;
}

// The schema's own objects, read once from a database made from it.
const Objects& reference()
{
    // Made in memory: the check needs no folder of its own, and no disk can fail it.
    static const Objects o = [] {
        try {
            PrivateDb db(QStringLiteral(":memory:"));
            Schema::build(db, Schema::mainSql());
            return objectsOf(db, QStringLiteral("main"));
        } catch (const Unreadable& u) {
            throw AppError(DbError::Generic, u.why, QStringLiteral("DatabaseCheck"));
        } catch (const AppError& e) {
            throw AppError(DbError::Generic, e.description(), QStringLiteral("DatabaseCheck"));
        }
    }();
    return o;
}

bool isAddedIndex(const QString& name)
{
    static const QSet<QString> added = [] {
        QSet<QString> s;
        for (const Schema::AddedIndex& i : Schema::addedIndexes(Schema::mainSql()))
            s.insert(i.name);
        return s;
    }();
    return added.contains(name);
}

std::optional<QString> objectProblem(const Objects& have, const QStringList& others)
{
    const Objects& want = reference();
    for (const QString& o : others) {
        const QString type = o.section(QLatin1Char(' '), 0, 0);
        const QString name = o.section(QLatin1Char(' '), 1);
        if (type == QLatin1String("trigger"))
            return QStringLiteral("このシステムにないトリガー '%1' があります。").arg(name);
        if (type == QLatin1String("view"))
            return QStringLiteral("このシステムにないビュー '%1' があります。").arg(name);
        return QStringLiteral("このシステムにないオブジェクト '%1' があります。").arg(name);
    }
    for (const QString& t : have.tableOrder)
        if (!want.tables.count(t))
            return QStringLiteral("このシステムにないテーブル '%1' があります。").arg(t);
    for (const QString& t : want.tableOrder) {
        const auto it = have.tables.find(t);
        if (it == have.tables.end())
            return QStringLiteral("テーブル '%1' がありません。").arg(t);
        const QList<Column>& wanted = want.tables.at(t).columns;
        const QList<Column>& got = it->second.columns;
        for (const Column& c : wanted) {
            const auto found = std::find_if(got.begin(), got.end(), [&c](const Column& g) {
                return g.name.compare(c.name, Qt::CaseInsensitive) == 0;
            });
            if (found == got.end())
                return QStringLiteral("テーブル '%1' にフィールド '%2' がありません。").arg(t, c.name);
        }
        for (const Column& g : got) {
            const auto found = std::find_if(wanted.begin(), wanted.end(), [&g](const Column& c) {
                return g.name.compare(c.name, Qt::CaseInsensitive) == 0;
            });
            if (found == wanted.end())
                return QStringLiteral("テーブル '%1' にこのシステムにないフィールド '%2' があります。").arg(t, g.name);
        }
        for (qsizetype i = 0; i < wanted.size(); ++i)
            if (!(got.value(i) == wanted[i]))
                return QStringLiteral("テーブル '%1' のフィールド '%2' の定義がこのシステムのものと違います。").arg(t, wanted[i].name);
        if (it->second.sql != want.tables.at(t).sql)
            return QStringLiteral("テーブル '%1' の定義がこのシステムのものと違います。").arg(t);
    }
    for (const auto& [name, index] : have.indexes) {
        const auto it = want.indexes.find(name);
        if (it == want.indexes.end())
            return QStringLiteral("このシステムにないインデックス '%1' があります。").arg(name);
        // An index the schema added later is made again, when the database is
        // opened, where an earlier build made it otherwise.
        if (it->second.table != index.table || (it->second.sql != index.sql && !isAddedIndex(name)))
            return QStringLiteral("インデックス '%1' の定義がこのシステムのものと違います。").arg(name);
    }
    // An index the schema added later is made when the database is opened (or
    // rebuilt); every other index, the unique one among them, must be there.
    for (const auto& [name, index] : want.indexes)
        if (!have.indexes.count(name) && !isAddedIndex(name))
            return QStringLiteral("インデックス '%1' がありません。").arg(name);
    return std::nullopt;
}

std::optional<QString> integrityProblem(Db& db, const QString& schema)
{
    Query q = run(db, QStringLiteral("PRAGMA %1.integrity_check(4)").arg(quoted(schema)));
    QStringList found;
    while (q.next())
        found << q.value(0).toString();
    if (found == QStringList{QStringLiteral("ok")})
        return std::nullopt;
    // A page the engine could not read for the disk (an error code of a read or an
    // open, or a page of a list it could not get at all, the file's length holding
    // it) is no answer about the file: raised as the disk's failure.
    static const QRegularExpression code(QStringLiteral("error code=([0-9]+)"));
    static const QRegularExpression notGot(QStringLiteral("^(failed to get page|Failed to read ptrmap)"));
    for (const QString& line : std::as_const(found)) {
        const QRegularExpressionMatch m = code.match(line);
        const int engineCode = m.hasMatch() ? m.captured(1).toInt() : notGot.match(line).hasMatch() ? SQLITE_IOERR_READ : 0;
        if ((engineCode & 0xFF) == SQLITE_IOERR || (engineCode & 0xFF) == SQLITE_CANTOPEN)
            throw Sql::Failure(AppError(DbError::Generic, QStringLiteral("ディスクからファイルを読めません。")), line, 0,
                               engineCode, EIO);
    }
    return QStringLiteral("ファイルが壊れています。");
}

// The test that a value of a field does not fit it, as SQL on the field `c`.
QString misfit(const Column& column)
{
    const QString c = quoted(column.name);
    const QString badText = FieldLimits::textMisfitSql(c);
    if (column.type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("coalesce(typeof(%1) NOT IN ('null', 'integer') OR %1 NOT BETWEEN %2 AND %3, 0)")
            .arg(c)
            .arg(FieldLimits::MinLong)
            .arg(FieldLimits::MaxLong);
    if (column.type.compare(QLatin1String("DATETIME"), Qt::CaseInsensitive) == 0)
        // A blank text reads as no date; any other text is a real date (no 30 February).
        return QStringLiteral("coalesce(typeof(%1) NOT IN ('null', 'text') OR %2 OR (trim(%1) <> '' AND "
                              "coalesce(datetime(%1) IS NOT NULL AND substr(%1, 1, 10) = date(%1, '+0 days'), 0) = 0), 0)")
            .arg(c, badText);
    return QStringLiteral("coalesce(typeof(%1) NOT IN ('null', 'text') OR %2, 0)").arg(c, badText);
}

// The athletes' key, which runs from FieldLimits::MinSwimmerKey.
bool isSwimmerKey(const QString& table, const Column& c)
{
    return table == QStringLiteral("競技者情報") && c.name == QLatin1String("SeqNo");
}

// Why the value of field `c` in row `row` of table `t` does not fit, once the row is
// known to hold such a value.
QString misfitReason(Db& db, const QString& schema, const QString& t, qlonglong row, const Column& c)
{
    Query v = run(db, QStringLiteral("SELECT typeof(%1), CAST(%1 AS BLOB) FROM %2.%3 WHERE rowid = :v0")
                              .arg(quoted(c.name), quoted(schema), quoted(t)),
                      {row});
    v.next();
    const QString type = v.value(0).toString();
    const QString where = QStringLiteral("テーブル '%1' の行 (rowid %2) のフィールド '%3'").arg(t).arg(row).arg(c.name);
    const bool integer = c.type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
    if (type != QLatin1String(integer ? "integer" : "text"))
        return QStringLiteral("%1 の値の型が違います。(%2)").arg(where, type);
    if (integer && isSwimmerKey(t, c)) {
        const qlonglong key = QString::fromLatin1(v.value(1).toByteArray()).toLongLong();
        if (key < FieldLimits::MinSwimmerKey)
            return QStringLiteral("%1 の値 %2 は競技者の番号に使えません。(%3 以上)")
                .arg(where)
                .arg(key)
                .arg(FieldLimits::MinSwimmerKey);
    }
    if (integer)
        return QStringLiteral("%1 の値が範囲を超えています。").arg(where);
    // Every character counts, those after a NUL too; the bytes as stored.
    if (auto why = FieldLimits::storedTextProblem(v.value(1).toByteArray()))
        return where + QLatin1Char(' ') + *why;
    return QStringLiteral("%1 の値が日付ではありません。").arg(where);
}

std::optional<QString> valueProblem(Db& db, const QString& schema)
{
    const Objects& want = reference();
    for (const QString& t : want.tableOrder) {
        if (t.startsWith(QLatin1String("sqlite_")))
            continue;
        const QList<Column>& columns = want.tables.at(t).columns;
        QStringList flags;
        for (const Column& c : columns)
            flags << (isSwimmerKey(t, c) ? QStringLiteral("(%1 OR coalesce(%2 < %3, 0))")
                                               .arg(misfit(c), quoted(c.name))
                                               .arg(FieldLimits::MinSwimmerKey)
                                         : misfit(c));
        // The row's number last: the restore keeps it, and it is a key as the fields are.
        flags << QStringLiteral("rowid NOT BETWEEN %1 AND %2").arg(FieldLimits::MinLong).arg(FieldLimits::MaxLong);
        Query q = run(db, QStringLiteral("SELECT rowid, %1 FROM %2.%3 WHERE %4 LIMIT 1")
                                  .arg(flags.join(QLatin1Char(',')), quoted(schema), quoted(t),
                                       flags.join(QLatin1String(" OR "))));
        if (!q.next())
            continue;
        const qlonglong row = q.value(0).toLongLong();
        for (qsizetype i = 0; i < columns.size(); ++i)
            if (q.value(int(i) + 1).toInt() != 0)
                return misfitReason(db, schema, t, row, columns[i]);
        return QStringLiteral("テーブル '%1' の行番号 (rowid %2) が範囲を超えています。").arg(t).arg(row);
    }
    // The counter of the numbered table: whole numbers of the schema's tables only,
    // inside the key range (the next key is one past it).
    Query s = run(db, QStringLiteral("SELECT name, seq FROM %1.sqlite_sequence WHERE typeof(seq) <> 'integer' OR seq < 0 "
                                         "OR seq > %2 OR name NOT IN (SELECT name FROM %1.sqlite_schema WHERE type = 'table') "
                                         "LIMIT 1")
                              .arg(quoted(schema))
                              .arg(FieldLimits::MaxLong));
    if (s.next()) {
        if (s.value(1).typeId() == QMetaType::LongLong && s.value(1).toLongLong() > FieldLimits::MaxLong)
            return QStringLiteral("番号の記録 (sqlite_sequence) の '%1' の値が範囲を超えています。(%2、最大 %3)")
                .arg(s.value(0).toString())
                .arg(s.value(1).toLongLong())
                .arg(FieldLimits::MaxLong);
        return QStringLiteral("番号の記録 (sqlite_sequence) に誤った値があります。(%1)").arg(s.value(0).toString());
    }
    return std::nullopt;
}

} // namespace

namespace DatabaseCheck {

std::optional<QString> problem(Db& db, const QString& schema)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(schema).hasMatch())
        throw AppError(DbError::Generic, QStringLiteral("データベース名が正しくありません。(%1)").arg(schema), QStringLiteral("DatabaseCheck"));
    // Nothing the file defines runs while it is looked at; the connection's own
    // setting is put back after.
    QVariant trusted;
    try {
        Query q = run(db, QStringLiteral("PRAGMA trusted_schema"));
        if (q.next())
            trusted = q.value(0);
    } catch (const Unreadable& u) {
        return u.why;
    }
    struct Restore {
        Db& db;
        QVariant value;
        ~Restore()
        {
            if (!value.isValid())
                return;
            try {
                db.execute(QStringLiteral("PRAGMA trusted_schema = %1").arg(value.toInt()));
            } catch (const AppError&) {
                // The connection's next statement meets the same failure itself.
            }
        }
    } restore{db, trusted};
    try {
        run(db, QStringLiteral("PRAGMA trusted_schema = OFF"));
        FieldLimits::addSqlFunctions(db);
        Query encoding = run(db, QStringLiteral("PRAGMA %1.encoding").arg(quoted(schema)));
        if (auto why = encodingProblem(encoding.next() ? encoding.value(0).toString() : QString()))
            return why;
        QStringList others;
        const Objects have = objectsOf(db, schema, &others);
        if (auto why = objectProblem(have, others))
            return why;
        if (auto why = integrityProblem(db, schema))
            return why;
        return valueProblem(db, schema);
    } catch (const Unreadable& u) {
        return u.why;
    }
}

std::optional<QString> encodingProblem(const QString& encoding)
{
    if (encoding == QLatin1String("UTF-8"))
        return std::nullopt;
    return QStringLiteral("データベースの文字コードが UTF-8 ではありません。(%1)").arg(encoding);
}

QList<SchemaTable> schemaTables()
{
    QList<SchemaTable> out;
    const Objects& want = reference();
    for (const QString& t : want.tableOrder) {
        if (t.startsWith(QLatin1String("sqlite_")))
            continue;
        SchemaTable table{t, {}, false};
        for (const Column& c : want.tables.at(t).columns) {
            table.fields << c.name;
            if (c.pk == 1 && c.type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                table.keyIsRowid = true;
        }
        out << table;
    }
    return out;
}

} // namespace DatabaseCheck
