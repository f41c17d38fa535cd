// The plain programs' shared tools: the files, a SELECT read, rows added and taken out, a digest of rows.
#include "BaselinesKit.h"

#include "ProgramFolder.h"

namespace Plain {

// Converts in one iconv call into a buffer of outFactor times the input plus 16 bytes. Any
// conversion error, running out of room included, throws runtime_error; otherwise the result is
// cut to the bytes written.
std::string convert(const char* to, const char* from, std::string_view in, size_t outFactor)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv_open");
    std::string out(in.size() * outFactor + 16, '\0');
    // iconv's interface takes a non-const input pointer, but it only advances it.
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1))
        throw std::runtime_error("iconv");
    out.resize(out.size() - outLeft);
    return out;
}

std::string readFile(const QString& path)
{
    // Reads up to the size fstat reports; a short or failed read ends the loop, and the text is
    // cut to the bytes that arrived.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        throw std::runtime_error("open " + path.toStdString());
    std::string bytes(size_t(st.st_size), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

QString mainFile() { return ProgramFolder::file(QStringLiteral("Data/MINAMODB.mdb")); }
QString timesFile() { return ProgramFolder::file(QStringLiteral("Data/MINAMOTIMEDB.mdb")); }

int select(const QString& sql)
{
    Connection db(mainFile());
    Statement q(db, sql);
    // Every text value's length is summed into g_sink, so the reads have a visible result; only
    // the row count is returned.
    const int columns = sqlite3_column_count(q.handle());
    int rows = 0;
    size_t bytes = 0;
    while (q.step()) {
        for (int c = 0; c < columns; ++c)
            bytes += q.text(c).size();
        ++rows;
    }
    g_sink = bytes;
    return rows;
}

qint64 insertRows(const QString& table, const QStringList& columns, const QList<QVariantList>& rows)
{
    Connection db(mainFile());
    // Column names are double-quoted as identifiers, and each gets one ? placeholder, bound by
    // position from 1.
    QStringList names, holders;
    for (const QString& c : columns) {
        names << QLatin1Char('"') + c + QLatin1Char('"');
        holders << QStringLiteral("?");
    }
    // All rows go through one prepared statement inside one transaction. The statement sits in its
    // own block so it is finalised before COMMIT.
    db.exec("BEGIN");
    qint64 first = 0;
    {
        Statement q(db, QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                            .arg(table, names.join(QLatin1Char(',')), holders.join(QLatin1Char(','))));
        for (const QVariantList& row : rows) {
            for (int i = 0; i < row.size(); ++i)
                q.bind(i + 1, row[i]);
            q.run();
            // Only the rowid of the first row is kept; removeRowsFrom later deletes every row from
            // that rowid on.
            if (first == 0)
                first = sqlite3_last_insert_rowid(db.handle());
        }
    }
    db.exec("COMMIT");
    return first;
}

void removeRowsFrom(const QString& table, qint64 rowid)
{
    Connection db(mainFile());
    // Runs as its own statement without an explicit transaction.
    Statement q(db, QStringLiteral("DELETE FROM \"%1\" WHERE rowid >= ?").arg(table));
    q.bind(1, rowid);
    q.run();
}

quint64 rowsDigest(const QString& file, const QString& sql, const QString& team, const char* skip)
{
    // Opened read-only, and `team` is bound only when the statement has a parameter.
    Connection db(file, SQLITE_OPEN_READONLY);
    Statement q(db, sql);
    if (sqlite3_bind_parameter_count(q.handle()) > 0)
        q.bind(1, std::string_view(team.toStdString()));
    const int columns = sqlite3_column_count(q.handle());
    quint64 sum = 0;
    while (q.step()) {
        // Each row starts from the FNV-1a offset basis and folds in, column by column, the value's
        // type and then its bytes, each step multiplied by the FNV prime. Row hashes are added up,
        // so the order of the rows does not change the sum.
        quint64 h = 1469598103934665603ULL;
        for (int c = 0; c < columns; ++c) {
            if (skip && std::string_view(sqlite3_column_name(q.handle(), c)) == skip)
                continue;
            // The type is read before the blob call, which may convert the value, so the hash gets
            // the stored type. NULL has no bytes and differs from an empty text only by this type.
            const int type = sqlite3_column_type(q.handle(), c);
            h = (h ^ quint64(type)) * 1099511628211ULL;
            // For numbers, sqlite3_column_blob yields their text form. sqlite3_column_bytes is
            // called after it, so it counts those converted bytes.
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(q.handle(), c));
            for (int i = 0, n = sqlite3_column_bytes(q.handle(), c); i < n; ++i)
                h = (h ^ bytes[i]) * 1099511628211ULL;
        }
        sum += h;
    }
    return sum;
}

} // namespace Plain
