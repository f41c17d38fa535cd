/*
 * Runs statements through SQLite's C interface on a shared connection. The constructor refuses any
 * handle that is not shared, takes a Db of its own on the same path and prepares the canonical SQL
 * once. The bind calls fill placeholders, next and run step the statement, and the column readers
 * read the current row straight from SQLite. Every failure goes through fail, which throws the
 * connection's error code and message as the database layer maps them. The destructor finalises
 * the statement before handle_ lets the connection go.
 */
#include "DirectQuery.h"

#include <sqlite3.h>

namespace {

// The file of a handle of a shared connection.
const QString& sharedPath(const Db& db)
{
    // A private handle throws Generic before anything is prepared.
    if (!db.isShared())
        throw AppError(DbError::Generic,
                       QStringLiteral("データベースエラー: 共有の接続ではありません。(%1)").arg(db.path()),
                       QStringLiteral("Database"));
    return db.path();
}

} // namespace

DirectQuery::DirectQuery(Db& db, const QString& sql)
    : handle_(sharedPath(db)), db_(Sql::handleOf(handle_)), path_(db.path())
{
    const QByteArray text = Sql::canonical(sql).toUtf8();
    // The byte length is passed, so the text needs no terminator. PERSISTENT tells SQLite the
    // statement is kept and run many times.
    const int rc = sqlite3_prepare_v3(db_, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt_,
                                      nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

DirectQuery::~DirectQuery() { sqlite3_finalize(stmt_); }

void DirectQuery::fail(int rc) const
{
    // The extended code is preferred. When the connection reports none, the code the call returned
    // is used.
    const int code = sqlite3_extended_errcode(db_);
    throw Sql::fromSqlite(code != SQLITE_OK ? code : rc, QString::fromUtf8(sqlite3_errmsg(db_)), {}, path_);
}

DirectQuery& DirectQuery::bind(int index, const QString& value)
{
    if (value.isNull())
        return bindNull(index);
    // The length is in bytes, two per UTF-16 unit, and SQLite copies the text. An empty but
    // non-null QString binds empty text.
    const int rc = sqlite3_bind_text16(stmt_, index, value.utf16(), int(value.size() * sizeof(char16_t)),
                                       SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        fail(rc);
    return *this;
}

DirectQuery& DirectQuery::bindUtf8(int index, QByteArrayView value)
{
    // A view without data becomes "", so an empty view binds empty text, not Null.
    const int rc = sqlite3_bind_text(stmt_, index, value.data() ? value.data() : "", int(value.size()),
                                     SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        fail(rc);
    return *this;
}

DirectQuery& DirectQuery::bindUtf8Kept(int index, QByteArrayView value)
{
    const int rc = sqlite3_bind_text(stmt_, index, value.data() ? value.data() : "", int(value.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK)
        fail(rc);
    return *this;
}

DirectQuery& DirectQuery::bind(int index, qint64 value)
{
    const int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK)
        fail(rc);
    return *this;
}

DirectQuery& DirectQuery::bind(int index, double value)
{
    const int rc = sqlite3_bind_double(stmt_, index, value);
    if (rc != SQLITE_OK)
        fail(rc);
    return *this;
}

DirectQuery& DirectQuery::bindNull(int index)
{
    const int rc = sqlite3_bind_null(stmt_, index);
    if (rc != SQLITE_OK)
        fail(rc);
    return *this;
}

DirectQuery& DirectQuery::bindAll(const QVariantMap& values)
{
    for (auto it = values.begin(); it != values.end(); ++it) {
        // The key is the full placeholder name with its prefix. For example, a value of true binds
        // the integer 1.
        const int i = parameter(it.key().toUtf8().constData());
        const QVariant& v = it.value();
        if (v.isNull())
            bindNull(i);
        else if (v.typeId() == QMetaType::QString)
            bind(i, v.toString());
        else if (v.typeId() == QMetaType::Double)
            bind(i, v.toDouble());
        else
            bind(i, qint64(v.toLongLong()));
    }
    return *this;
}

int DirectQuery::parameter(const char* name) const
{
    const int i = sqlite3_bind_parameter_index(stmt_, name);
    if (i == 0)
        throw AppError(DbError::NoSuchField,
                       QStringLiteral("このコレクションにアイテムが見つかりません。(%1)").arg(QLatin1String(name)),
                       QStringLiteral("Database"));
    return i;
}

bool DirectQuery::next()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // A failed step leaves the statement to be reset before it can run again.
    sqlite3_reset(stmt_);
    fail(rc);
}

int DirectQuery::run()
{
    while (next()) {
    }
    // Counts the rows of the connection's last completed INSERT, UPDATE or DELETE, read before the
    // reset keeps the bindings for another run.
    const int changed = sqlite3_changes(db_);
    sqlite3_reset(stmt_);
    return changed;
}

void DirectQuery::reset() { sqlite3_reset(stmt_); }

int DirectQuery::column(const QString& field) const
{
    const QString wanted = Sql::canonical(field);
    const int n = sqlite3_column_count(stmt_);
    // Every column is scanned on each call, matched against the canonical spelling without regard
    // to case.
    for (int i = 0; i < n; ++i)
        if (QString::fromUtf8(sqlite3_column_name(stmt_, i)).compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    throw AppError(DbError::NoSuchField, QStringLiteral("このコレクションにアイテムが見つかりません。(%1)").arg(field),
                   QStringLiteral("Database"));
}

int DirectQuery::columnCount() const { return sqlite3_column_count(stmt_); }
bool DirectQuery::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
QByteArrayView DirectQuery::blob(int column) const
{
    if (sqlite3_column_type(stmt_, column) != SQLITE_BLOB)
        return {};
    // A zero-length blob may come back as a null pointer, which gives the empty view.
    const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    return p ? QByteArrayView(p, sqlite3_column_bytes(stmt_, column)) : QByteArrayView();
}

DirectQuery::Storage DirectQuery::storage(int column) const
{
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER: return Storage::Integer;
    case SQLITE_FLOAT: return Storage::Real;
    case SQLITE_TEXT: return Storage::Text;
    case SQLITE_BLOB: return Storage::Blob;
    default: return Storage::Null;
    }
}

QByteArrayView DirectQuery::utf8(int column) const
{
    // The pointer is taken before the byte count, so the count is of the text after any conversion
    // to UTF-8.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!p)
        return {};
    return QByteArrayView(p, sqlite3_column_bytes(stmt_, column));
}

QString DirectQuery::text(int column) const
{
    return QString::fromUtf8(utf8(column));
}

QVariant DirectQuery::value(int column) const
{
    switch (storage(column)) {
    // Null gives a null QString-typed QVariant, as Query reads a Null.
    case Storage::Null: return QVariant(QMetaType::fromType<QString>());
    case Storage::Integer: return QVariant(qlonglong(integer(column)));
    case Storage::Real: return QVariant(real(column));
    case Storage::Blob: return QVariant(blob(column).toByteArray());
    case Storage::Text: break;
    }
    return QVariant(text(column));
}

qint64 DirectQuery::integer(int column) const { return sqlite3_column_int64(stmt_, column); }
double DirectQuery::real(int column) const { return sqlite3_column_double(stmt_, column); }
// The rowid of the last insert on the whole connection, which is shared with every other statement
// on it.
qint64 DirectQuery::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
