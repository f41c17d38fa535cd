// The plain programs of the section backup: the backup and the restore.
#include "BaselinesKit.h"

namespace Plain {

void backup(const QString& target)
{
    const QString temporary = target + QStringLiteral(".plain-backup");
    QFile::remove(temporary);
    {
        // The engine's page copy (the online backup), in one step.
        Connection db(mainFile());
        Connection copy(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite3_backup* b = sqlite3_backup_init(copy.handle(), "main", db.handle(), "main");
        if (!b)
            copy.fail("backup");
        const int rc = sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE)
            copy.fail("backup step");
    }
    const int fd = ::open(QFile::encodeName(temporary).constData(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0 || ::close(fd) != 0)
        throw std::runtime_error("plain backup: cannot flush");
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0)
        throw std::runtime_error("plain backup: cannot rename");
    const int dir = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    ::fsync(dir);
    ::close(dir);
}

namespace {

// The rule of a text field: valid UTF-8 of at most 255 characters, no C0 code,
// DEL, C1 code or line or paragraph separator. 1 when the value misfits.
void textMisfit(sqlite3_context* context, int, sqlite3_value** args)
{
    if (sqlite3_value_type(args[0]) != SQLITE_TEXT) {
        sqlite3_result_int(context, 0);
        return;
    }
    const auto* p = sqlite3_value_text(args[0]);
    const int n = sqlite3_value_bytes(args[0]);
    int characters = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned char b = p[i];
        int follow = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        if (follow < 0) {
            sqlite3_result_int(context, 1);
            return;
        }
        for (int k = 1; k <= follow; ++k)
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80) {
                sqlite3_result_int(context, 1);
                return;
            }
        const bool control = b < 0x20 || b == 0x7F || (b == 0xC2 && p[i + 1] <= 0x9F) ||
                             (b == 0xE2 && p[i + 1] == 0x80 && (p[i + 2] == 0xA8 || p[i + 2] == 0xA9));
        if (control || ++characters > 255) {
            sqlite3_result_int(context, 1);
            return;
        }
        i += follow;
    }
    sqlite3_result_int(context, 0);
}

// A database's tables with their fields and declared types, its other objects
// (index, trigger, view) by type and name.
struct Objects {
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> tables;
    std::vector<std::pair<std::string, std::string>> others;
};

Objects objectsOf(Connection& db, const char* schema)
{
    Objects o;
    Statement t(db, QStringLiteral("SELECT type, name FROM %1.sqlite_schema WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name")
                        .arg(QLatin1String(schema)));
    while (t.step()) {
        if (t.text(0) == "table")
            o.tables.push_back({std::string(t.text(1)), {}});
        else
            o.others.push_back({std::string(t.text(0)), std::string(t.text(1))});
    }
    for (auto& [table, columns] : o.tables) {
        Statement c(db, QStringLiteral("SELECT name, upper(type) FROM pragma_table_info(?1, ?2)"));
        c.bind(1, std::string_view(table));
        c.bind(2, std::string_view(schema));
        while (c.step())
            columns.push_back({std::string(c.text(0)), std::string(c.text(1))});
    }
    return o;
}

// The header's account of the file: an SQLite file whose length holds the pages
// the header counts, its text UTF-8.
void checkHeader(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    struct stat st {};
    unsigned char h[100] = {};
    const bool read = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::read(fd, h, 100) == 100;
    if (fd >= 0)
        ::close(fd);
    if (!read || std::string_view(reinterpret_cast<const char*>(h), 16) != std::string_view("SQLite format 3\0", 16))
        throw std::runtime_error("plain restore: not a database");
    const auto be32 = [&h](int at) { return quint32(h[at]) << 24 | quint32(h[at + 1]) << 16 | quint32(h[at + 2]) << 8 | h[at + 3]; };
    qint64 pageSize = qint64(h[16]) << 8 | h[17];
    if (pageSize == 1)
        pageSize = 65536;
    const qint64 pages = be32(28);
    if (pageSize < 512 || st.st_size % pageSize != 0 || (pages > 0 && be32(24) == be32(92) && st.st_size < pages * pageSize))
        throw std::runtime_error("plain restore: the file is cut short");
    if (be32(56) > 1)
        throw std::runtime_error("plain restore: not UTF-8");
}

} // namespace

Holdings restore(const QString& backup, const QString& schemaSql)
{
    const QString target = mainFile();
    const QString fresh = target + QStringLiteral(".plain-restore");
    QFile::remove(fresh);
    checkHeader(QFile::encodeName(backup).toStdString());
    Holdings held;
    {
        Connection db(fresh, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (sqlite3_create_function_v2(db.handle(), "misfit", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, textMisfit,
                                       nullptr, nullptr, nullptr) != SQLITE_OK)
            db.fail("function");
        // The schema made in one transaction (one sync, not one a statement).
        db.exec("BEGIN");
        db.exec(schemaSql.toUtf8().constData());
        db.exec("COMMIT");
        Statement attach(db, QStringLiteral("ATTACH DATABASE ? AS src"));
        attach.bind(1, std::string_view(QFile::encodeName(backup).toStdString()));
        attach.run();
        // The backup read in one transaction: checked, then copied.
        db.exec("BEGIN");
        // Its objects exactly the schema's: the same tables with the same fields and
        // types, no trigger or view, the schema's unique index there.
        const Objects want = objectsOf(db, "main");
        const Objects have = objectsOf(db, "src");
        if (have.tables != want.tables)
            throw std::runtime_error("plain restore: the tables are not the schema's");
        for (const auto& [type, name] : have.others)
            if (type != "index")
                throw std::runtime_error("plain restore: an object the schema does not make");
        {
            Statement unique(db, QStringLiteral("SELECT count(*) FROM src.sqlite_schema WHERE type = 'index' AND name = "
                                                "'競技者情報_氏名性別生年月日'"));
            if (!unique.step() || sqlite3_column_int(unique.handle(), 0) != 1)
                throw std::runtime_error("plain restore: the unique index is missing");
        }
        {
            Statement check(db, QStringLiteral("PRAGMA src.integrity_check(4)"));
            if (!check.step() || check.text(0) != "ok")
                throw std::runtime_error("plain restore: the backup is damaged");
        }
        // Every row number and value fits its field: a text of at most 255
        // characters without a control character, a whole number of the Long range,
        // a real date or nothing; the athletes' key from 1; the key counter in range.
        for (const auto& [table, columns] : have.tables) {
            std::string misfit = "rowid NOT BETWEEN -2147483648 AND 2147483647";
            if (table == "競技者情報")
                misfit += " OR SeqNo < 1";
            for (const auto& [name, type] : columns) {
                const std::string v = '"' + name + '"';
                misfit += " OR ";
                if (type == "INTEGER")
                    misfit += "coalesce(typeof(" + v + ") NOT IN ('null','integer') OR " + v +
                              " NOT BETWEEN -2147483648 AND 2147483647, 0)";
                else if (type == "DATETIME")
                    misfit += "coalesce(typeof(" + v + ") NOT IN ('null','text') OR misfit(" + v + ") OR (trim(" + v +
                              ") <> '' AND coalesce(datetime(" + v + ") IS NOT NULL AND substr(" + v + ", 1, 10) = date(" +
                              v + ", '+0 days'), 0) = 0), 0)";
                else
                    misfit += "coalesce(typeof(" + v + ") NOT IN ('null','text') OR misfit(" + v + "), 0)";
            }
            Statement bad(db, QString::fromStdString("SELECT 1 FROM src.\"" + table + "\" WHERE " + misfit + " LIMIT 1"));
            if (bad.step())
                throw std::runtime_error("plain restore: a value does not fit in " + table);
        }
        {
            Statement seq(db, QStringLiteral("SELECT 1 FROM src.sqlite_sequence WHERE typeof(seq) <> 'integer' OR seq < 0 "
                                             "OR seq > 2147483647 LIMIT 1"));
            if (seq.step())
                throw std::runtime_error("plain restore: the key counter is out of range");
        }
        for (const auto& [table, columns] : want.tables)
            db.exec(("INSERT INTO main.\"" + table + "\" SELECT * FROM src.\"" + table + "\"").c_str());
        db.exec("DELETE FROM main.sqlite_sequence");
        db.exec("INSERT INTO main.sqlite_sequence SELECT * FROM src.sqlite_sequence");
        db.exec("COMMIT");
        // What the database holds now and what the backup holds: the organisations
        // and athletes, for the question a restore that removes organisations asks.
        Statement attachNow(db, QStringLiteral("ATTACH DATABASE ? AS now"));
        attachNow.bind(1, std::string_view(QFile::encodeName(target).toStdString()));
        attachNow.run();
        Statement counts(db, QStringLiteral("SELECT (SELECT count(DISTINCT 団体番号) FROM now.登録団体情報), "
                                            "(SELECT count(*) FROM now.競技者情報), "
                                            "(SELECT count(DISTINCT 団体番号) FROM main.登録団体情報), "
                                            "(SELECT count(*) FROM main.競技者情報), "
                                            "(SELECT count(*) FROM now.登録団体情報 WHERE 団体番号 NOT IN "
                                            "(SELECT 団体番号 FROM main.登録団体情報))"));
        if (counts.step())
            held = Holdings{sqlite3_column_int64(counts.handle(), 0), sqlite3_column_int64(counts.handle(), 1),
                            sqlite3_column_int64(counts.handle(), 2), sqlite3_column_int64(counts.handle(), 3),
                            sqlite3_column_int64(counts.handle(), 4)};
    }
    // The main database keeps its own permissions.
    struct stat st {};
    if (::stat(QFile::encodeName(target).constData(), &st) == 0)
        ::chmod(QFile::encodeName(fresh).constData(), st.st_mode & 07777);
    if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(target).constData()) != 0)
        throw std::runtime_error("plain restore: cannot rename");
    const int dir = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    ::fsync(dir);
    ::close(dir);
    return held;
}

} // namespace Plain
