/*
 * Derives the kind of each main-database column from the schema SQL text and converts values
 * between the stored QVariant and FieldValue by that kind. The schema is parsed line by line,
 * once, into one Table per CREATE TABLE. Each Table keeps its columns in declared order for
 * columns() and a name-to-kind map for of(). An unknown table or column throws instead of
 * defaulting to a kind.
 */
#include "ColumnKinds.h"

#include "Database.h"
#include "ExchangeErrors.h"
#include "Schema.h"
#include "Text.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// order serves listing in declaration order; kinds serves lookup by name.
struct Table {
    QStringList order;
    QHash<QString, ColumnKind> kinds;
};

// The tables of the schema text: CREATE TABLE "name" ( "column" TYPE ..., ... );
QHash<QString, Table> parseSchema(const QString& sql)
{
    // Anchored at the line start, so a table header must begin its own line with its name in
    // double quotes.
    static const QRegularExpression create(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+\"([^\"]+)\"\\s*\\("),
                                           QRegularExpression::CaseInsensitiveOption);
    // The type is the first run of letters after the quoted name, so "VARCHAR(20)" yields VARCHAR.
    static const QRegularExpression column(QStringLiteral("^\\s*\"([^\"]+)\"\\s+([A-Za-z]+)"));
    QHash<QString, Table> tables;
    QString current;
    for (const QString& line : sql.split(QLatin1Char('\n'))) {
        if (auto m = create.match(line); m.hasMatch()) {
            current = m.captured(1);
            // insert replaces an earlier entry, so a repeated table name starts again with no
            // columns.
            tables.insert(current, Table{});
            continue;
        }
        // Lines outside any table, such as indexes or comments, are skipped.
        if (current.isEmpty())
            continue;
        // A line opening with ')' closes the table; later column-like lines are ignored until the
        // next CREATE TABLE.
        if (line.trimmed().startsWith(QLatin1Char(')'))) {
            current.clear();
            continue;
        }
        if (auto m = column.match(line); m.hasMatch()) {
            const QString type = m.captured(2).toUpper();
            ColumnKind k = ColumnKind::Text;
            // The types are compared exactly: BIGINT or TEXT stays Text, and only the four words
            // listed become Number.
            if (type == QLatin1String("INTEGER") || type == QLatin1String("INT") || type == QLatin1String("REAL") ||
                type == QLatin1String("NUMERIC"))
                k = ColumnKind::Number;
            else if (type == QLatin1String("DATETIME") || type == QLatin1String("DATE"))
                k = ColumnKind::Date;
            // A duplicate column name is listed twice in order, while kinds keeps the later kind.
            tables[current].order.append(m.captured(1));
            tables[current].kinds.insert(m.captured(1), k);
        }
    }
    return tables;
}

const QHash<QString, Table>& schemaTables()
{
    // A function-local static: parsed on first use, with initialisation that C++ makes
    // thread-safe.
    static const QHash<QString, Table> tables = parseSchema(Schema::mainSql());
    return tables;
}

const Table& tableOf(const QString& table)
{
    auto it = schemaTables().find(table);
    if (it == schemaTables().end())
        throw AppError(DbError::NoSuchTable,
                       QStringLiteral("入力テーブルまたはクエリ '%1' が見つかりません。").arg(table));
    return *it;
}

} // namespace

namespace ColumnKinds {

ColumnKind of(const QString& table, const QString& column)
{
    const Table& t = tableOf(table);
    // Only the column name is canonicalised; the table name must match the schema exactly.
    auto it = t.kinds.find(Sql::canonical(column));
    if (it == t.kinds.end())
        throw AppError(DbError::NoSuchField,
                       QStringLiteral("このコレクションにアイテムが見つかりません。(%1)").arg(column));
    return *it;
}

QStringList columns(const QString& table) { return tableOf(table).order; }

FieldValue fromDatabase(const QVariant& stored, ColumnKind kind, const QString& column)
{
    if (stored.isNull())
        return FieldValue::null();
    switch (kind) {
    case ColumnKind::Text: return FieldValue::text(stored.toString());
    case ColumnKind::Number: {
        bool ok = false;
        // An integer is tried first: "12" gives integer 12, "1.5" falls to decimal 1.5, and "abc"
        // reaches the mismatch below.
        const qlonglong n = stored.toLongLong(&ok);
        if (ok)
            return FieldValue::integer(n);
        const double d = stored.toDouble(&ok);
        if (ok)
            return FieldValue::decimal(d);
        break;
    }
    case ColumnKind::Date: {
        // A blank text in a date column is no date: it reads as a field without a value.
        if (Text::trimHalf(stored.toString()).isEmpty())
            return FieldValue::null();
        FieldValue d = DateText::parse(stored.toString());
        if (d.isDate())
            return d;
        break;
    }
    }
    // Reached only by a Number or Date value that could not be converted.
    throw ExchangeError::make(ExchangeError::TypeMismatch, column);
}

QVariant toDatabase(const FieldValue& v, ColumnKind kind, const QString& column)
{
    if (v.isUnset() || v.isNull())
        return QVariant();
    switch (kind) {
    case ColumnKind::Text: return v.toText();
    case ColumnKind::Number:
        switch (v.kind()) {
        case FieldValue::Kind::Integer: return QVariant(qlonglong(v.integerValue()));
        case FieldValue::Kind::Decimal: return QVariant(v.decimalValue());
        // True is stored as -1 and false as 0.
        case FieldValue::Kind::Boolean: return QVariant(qlonglong(v.booleanValue() ? -1 : 0));
        case FieldValue::Kind::Text: {
            bool ok = false;
            // The text is trimmed first, so " 42 " stores 42.
            const QString t = v.textValue().trimmed();
            const qlonglong n = t.toLongLong(&ok);
            if (ok)
                return QVariant(n);
            const double d = t.toDouble(&ok);
            if (ok)
                return QVariant(d);
            break;
        }
        default: break;
        }
        break;
    case ColumnKind::Date:
        if (v.isDate())
            return DateText::storedForm(v);
        // A blank text is checked before parsing, so it stores Null instead of failing as a bad
        // date.
        if (v.isText() && Text::trimHalf(v.textValue()).isEmpty())
            return QVariant(); // an empty date text stores no date
        if (v.isText()) {
            const FieldValue d = DateText::parse(v.textValue());
            if (d.isDate())
                return DateText::storedForm(d);
        }
        break;
    }
    throw ExchangeError::make(ExchangeError::TypeMismatch, column);
}

} // namespace ColumnKinds
