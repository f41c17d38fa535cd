#pragma once
// What the plain programs share: their connection of their own and its
// statements, one iconv pass, a whole file read, and the athlete file's lines as a
// plain program writes them. Only the benchmark's plain programs include it.
#include "Baselines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <fcntl.h>
#include <iconv.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Plain {

// A stored registration number as the program compares it when it asks who holds
// a number: trimmed, full-width digits read as half-width (the expression of the
// index 競技者情報_番号保持, so that a look-up by it is the index's).
inline const std::string kHeldNumber = "replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(trim(登録番号, ' 　'), '０', '0'), '１', '1'), '２', '2'), '３', '3'), '４', '4'), '５', '5'), '６', '6'), '７', '7'), '８', '8'), '９', '9')";

// A connection of its own: the engine's rollback journal, each commit synced as
// the program's are (synchronous=EXTRA: the folder synced too once the journal
// has gone).
class Connection {
public:
    explicit Connection(const QString& path, int flags = SQLITE_OPEN_READWRITE)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr) != SQLITE_OK)
            fail("open");
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA synchronous=EXTRA");
    }
    ~Connection() { sqlite3_close_v2(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return db_; }
    void exec(const char* sql)
    {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sql);
    }
    [[noreturn]] void fail(const char* what) const
    {
        throw std::runtime_error(std::string("plain SQLite: ") + what + ": " + sqlite3_errmsg(db_));
    }

private:
    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement(Connection& c, const QString& sql) : c_(c)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(c.handle(), text.constData(), int(text.size()), &s_, nullptr) != SQLITE_OK)
            c.fail(text.constData());
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* handle() const { return s_; }
    // True while there is a row.
    bool step()
    {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            c_.fail("step");
        return false;
    }
    void run()
    {
        step();
        sqlite3_reset(s_);
    }
    void bind(int i, std::string_view text) { sqlite3_bind_text(s_, i, text.data(), int(text.size()), SQLITE_TRANSIENT); }
    void bind(int i, qint64 n) { sqlite3_bind_int64(s_, i, n); }
    void bindNull(int i) { sqlite3_bind_null(s_, i); }
    void bind(int i, const QVariant& v)
    {
        if (v.isNull())
            bindNull(i);
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            bind(i, v.toLongLong());
        else
            bind(i, std::string_view(v.toString().toStdString()));
    }
    std::string_view text(int col) const
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
        return p ? std::string_view(p, size_t(sqlite3_column_bytes(s_, col))) : std::string_view();
    }
    bool isNull(int col) const { return sqlite3_column_type(s_, col) == SQLITE_NULL; }

private:
    Connection& c_;
    sqlite3_stmt* s_ = nullptr;
};

// Where the bytes read go, so that the reading is not optimised away.
inline volatile size_t g_sink = 0;

// One glibc iconv pass over the whole text.
std::string convert(const char* to, const char* from, std::string_view in, size_t outFactor);
// A file read whole.
std::string readFile(const QString& path);

// The athlete file's header line and the statement that reads its columns
// (followed by the caller's condition and order).
extern const char* const kSwimmerHeader;
extern const char* const kSwimmerSelect;
// Every athlete line of the statement (the columns of kSwimmerSelect) appended.
void appendSwimmerLines(std::string& text, Statement& q);
// Writes the bytes to the file and, with writeThrough, flushes it to the disk.
void writeBytes(const QString& path, const std::string& bytes, bool writeThrough);
// A stored date-time ("yyyy-MM-dd HH:mm:ss") as the organisation file shows it:
// "yyyy/MM/dd HH:mm:ss", the date alone at midnight.
std::string shownDateTime(std::string_view v);

} // namespace Plain
