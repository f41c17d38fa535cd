#include "MenuBench.h"

#include <QDateTime>

#include "Baselines.h"
#include "BenchData.h"
#include "BenchTable.h"
#include "PaintWatch.h"

#include "BuckUpData.h"
#include "Clock.h"
#include "Database.h"
#include "ExchangeLayouts.h"
#include "FdEntrySub.h"
#include "FieldChecks.h"
#include "FolderChooser.h"
#include "FormTMENU.h"
#include "ListGrid.h"
#include "Forms.h"
#include "MDBManagerExchange.h"
#include "MFileManager.h"
#include "MsgBox.h"
#include "NumberImportPage.h"
#include "Navigation.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "ScreenIds.h"
#include "Sjis.h"
#include "State.h"
#include "SubmissionSelection.h"
#include "SysmenuScreens.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cerrno>
#include <deque>
#include <cstdio>
#include <fcntl.h>
#include <iconv.h>
#include <malloc.h>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace MenuBench {

namespace {

// ------------------------------------------------------------ measuring

double statusMb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray k(key);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(k))
            return line.mid(k.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

struct Measured {
    double ms = 0;
    double peakMb = 0; // the growth of the peak RSS over the RSS at the start
};

Measured measure(const std::function<void()>& work)
{
    malloc_trim(0);
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (reset.open(QIODevice::WriteOnly))
            reset.write("5"); // the peak starts again from the current RSS
    }
    const double base = statusMb("VmRSS:");
    QElapsedTimer t;
    t.start();
    work();
    Measured m;
    m.ms = double(t.nsecsElapsed()) / 1e6;
    m.peakMb = statusMb("VmHWM:") - base;
    return m;
}

// The median time of the runs, with the largest memory growth among them.
Measured median(int runs, const std::function<Measured()>& one)
{
    std::vector<Measured> all;
    for (int i = 0; i < runs; ++i)
        all.push_back(one());
    std::sort(all.begin(), all.end(), [](const Measured& a, const Measured& b) { return a.ms < b.ms; });
    Measured m = all[all.size() / 2];
    for (const Measured& x : all)
        m.peakMb = std::max(m.peakMb, x.peakMb);
    return m;
}

// The system's and the plain program's samples taken in turn, so that a change of
// the machine's load falls on both sides alike, the side that goes first changing
// from pair to pair; the median of each side.
std::pair<Measured, Measured> inTurn(int runs, const std::function<Measured()>& own, const std::function<Measured()>& plain)
{
    std::vector<Measured> owns, plains;
    for (int i = 0; i < runs; ++i) {
        if (i % 2 == 0) {
            owns.push_back(own());
            plains.push_back(plain());
        } else {
            plains.push_back(plain());
            owns.push_back(own());
        }
    }
    return {median(runs, [&, i = 0]() mutable { return owns[size_t(i++)]; }),
            median(runs, [&, i = 0]() mutable { return plains[size_t(i++)]; })};
}

// The median of samples already taken.
Measured medianOf(const std::vector<Measured>& all)
{
    return median(int(all.size()), [&, i = 0]() mutable { return all[size_t(i++)]; });
}

// The median of the first paints of a window (-1 when it never came in a sample).
double medianFirstPaint(std::vector<double> firsts)
{
    std::sort(firsts.begin(), firsts.end());
    return firsts.empty() ? -1 : firsts[firsts.size() / 2];
}

// A measurement as the table takes it, with its memory.
BenchSample sample(const Measured& m) { return BenchSample{m.ms, m.peakMb}; }

// A row of the first paint of the screen the user waits on after a click, from the
// click: within half a second where the work takes longer.
void addFirstPaint(BenchTable& table, const QString& work, double firstMs, double workMs)
{
    table.addGoal(work, BenchSample{firstMs, -1}, QStringLiteral("< 0.5 s where the work takes longer"),
                  workMs < 500 || (firstMs >= 0 && firstMs < 500), QStringLiteral("first paint"),
                  firstMs < 0 ? QStringLiteral("never painted") : QString());
}

// A row of the longest the window went without a paint while a button's work ran,
// from the click to its end (the first paint included), the longest of the
// samples: within half a second, so that the window never stays unpainted.
void addLongestGap(BenchTable& table, const QString& work, double gapMs)
{
    table.addLimit(work, gapMs, 500, QStringLiteral("< 0.5 s"));
}

// The longest of the gaps of several samples.
double longest(const std::vector<double>& gaps)
{
    return gaps.empty() ? -1 : *std::max_element(gaps.begin(), gaps.end());
}

QString memory(const Measured& m, const Measured& plain)
{
    if (plain.ms < 0)
        return QStringLiteral("peak RSS +%1 MB").arg(m.peakMb, 0, 'f', 0);
    return QStringLiteral("peak RSS +%1 MB, plain +%2 MB").arg(m.peakMb, 0, 'f', 0).arg(plain.peakMb, 0, 'f', 0);
}

// ------------------------------------------------------------ the plain programs

struct Plain {
    sqlite3* db = nullptr;
    // The main database, or the file given.
    explicit Plain(const QString& file = {})
    {
        const QByteArray path =
            QFile::encodeName(file.isEmpty() ? ProgramFolder::file(QStringLiteral("Data/MINAMODB.mdb")) : file);
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("plain: cannot open the database");
        // Each commit synced as the program's are.
        exec("PRAGMA synchronous=EXTRA");
    }
    ~Plain() { sqlite3_close(db); }
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("plain: ") + sqlite3_errmsg(db));
        return st;
    }
    void exec(const char* sql)
    {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("plain: ") + sqlite3_errmsg(db));
    }
};

void bindTeam(sqlite3_stmt* st, const QString& team)
{
    const QByteArray t = team.toUtf8();
    sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

std::string column(sqlite3_stmt* st, int c)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    return p ? std::string(p, size_t(sqlite3_column_bytes(st, c))) : std::string();
}

// Whether a UTF-8 text holds nothing but blanks, half-width or full-width.
bool blanksOnly(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        if (text[i] == ' ')
            ++i;
        else if (text.compare(i, 3, "\xE3\x80\x80") == 0)
            i += 3;
        else
            return false;
    }
    return true;
}

using ListRow = std::array<std::string, 11>;

// What the menu's lists show, read the plain way.
std::vector<ListRow> plainLists(const QString& team)
{
    Plain p;
    sqlite3_stmt* st = p.prepare(
        "SELECT 登録番号, 氏名漢字, 男女性別, 生年月日, 主副登録, 選手学種, 選手学年, 選手種目, エクスポート日付, SeqNo, 異動済み "
        "FROM 競技者情報 WHERE (団体番号 = ?1 OR ?1 = '') AND 異動済み <> '1' ORDER BY 氏名漢字");
    bindTeam(st, team);
    std::vector<ListRow> rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ListRow r;
        for (int c = 0; c < 11; ++c)
            r[size_t(c)] = column(st, c);
        rows.push_back(std::move(r));
    }
    sqlite3_finalize(st);
    return rows;
}

// Every table's rows of a database file (the engine's key counter too), folded
// into one number.
quint64 databaseDigest(const QString& path)
{
    std::vector<std::string> tables;
    {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path.toStdString());
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name", -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            tables.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    quint64 h = 0;
    for (const std::string& t : tables)
        h = h * 31 + ::Plain::rowsDigest(path, QStringLiteral("SELECT rowid, * FROM \"%1\"").arg(QString::fromStdString(t)));
    return h;
}

// Lines converted to code page 932 and written in blocks, flushed to the disk at the end.
struct PlainFile {
    FILE* f;
    iconv_t cd;
    std::string buffer;
    explicit PlainFile(const QString& path) : f(std::fopen(QFile::encodeName(path).constData(), "wb")), cd(iconv_open("CP932", "UTF-8"))
    {
        if (!f || cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("plain: cannot write");
    }
    void line(std::string& utf8)
    {
        utf8 += "\r\n";
        const size_t at = buffer.size();
        buffer.resize(at + utf8.size() * 2);
        char* in = utf8.data();
        size_t inLeft = utf8.size();
        char* out = buffer.data() + at;
        size_t outLeft = utf8.size() * 2;
        if (iconv(cd, &in, &inLeft, &out, &outLeft) == size_t(-1))
            throw std::runtime_error("plain: iconv");
        buffer.resize(size_t(out - buffer.data()));
        if (buffer.size() > 256 * 1024) {
            std::fwrite(buffer.data(), 1, buffer.size(), f);
            buffer.clear();
        }
    }
    ~PlainFile()
    {
        std::fwrite(buffer.data(), 1, buffer.size(), f);
        std::fflush(f);
        ::fsync(fileno(f));
        std::fclose(f);
        iconv_close(cd);
    }
};

void appendItem(std::string& line, sqlite3_stmt* st, int c)
{
    if (c > 0)
        line += ',';
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_NULL: line += "#NULL#"; break;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: line += column(st, c); break;
    default:
        line += '"';
        line += column(st, c);
        line += '"';
    }
}

// A header line: the names quoted.
std::string headerLine(const QStringList& names)
{
    std::string line;
    for (const QString& n : names) {
        if (!line.empty())
            line += ',';
        line += '"' + n.toStdString() + '"';
    }
    return line;
}

// The competition-entry floppy the plain way, the same work as the button: the
// athletes counted (the count it shows), the organisation file (its header and
// first record, the stored password left out, dates as dates), the entry file
// (its header and the entered athletes' fourteen columns) with the entries counted
// by event and sex and each entrant checked for a kanji name, a sex, a birth date
// and a school category as it is written, both files written under temporary names and renamed
// into place together.
void plainEntries(const QString& folder, const QString& team)
{
    Plain p;
    sqlite3_stmt* count = p.prepare(team.isEmpty() ? "SELECT COUNT(*) FROM 競技者情報"
                                                   : "SELECT COUNT(*) FROM 競技者情報 WHERE 団体番号 = ?1");
    if (!team.isEmpty())
        bindTeam(count, team);
    sqlite3_step(count);
    volatile int swimmers = sqlite3_column_int(count, 0);
    (void)swimmers;
    sqlite3_finalize(count);

    const QString teamPath = QDir(folder).filePath(QStringLiteral(".plain-Teamdt.csv"));
    const QString entryPath = QDir(folder).filePath(QStringLiteral(".plain-RIZARUTO.csv"));
    {
        PlainFile file(teamPath);
        const QStringList& columns = ExchangeLayout::TeamColumns();
        std::string header = headerLine(columns);
        file.line(header);
        const QByteArray sql = (QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) +
                                QStringLiteral(" FROM 登録団体情報 WHERE (団体番号 = ?1 OR ?1 = '') ORDER BY rowid LIMIT 1"))
                                   .toUtf8();
        sqlite3_stmt* st = p.prepare(sql.constData());
        bindTeam(st, team);
        if (sqlite3_step(st) == SQLITE_ROW) {
            std::string line;
            // Column 74 (the stored password) goes out empty; neither it nor a date is the first.
            for (int c = 0; c < int(columns.size()); ++c) {
                const char* declared = sqlite3_column_decltype(st, c);
                if (c == 73)
                    line += ",\"\"";
                else if (declared && std::string(declared) == "DATETIME" && sqlite3_column_type(st, c) != SQLITE_NULL)
                    line += ",#" + column(st, c) + '#';
                else
                    appendItem(line, st, c);
            }
            file.line(line);
        }
        sqlite3_finalize(st);
    }
    {
        PlainFile file(entryPath);
        const QStringList& columns = ExchangeLayout::EntryColumns();
        std::string header = headerLine(columns);
        file.line(header);
        const QByteArray sql = (QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) +
                                QStringLiteral(" FROM 競技者情報 WHERE (団体番号 = ?1 OR ?1 = '') AND 異動済み <> '1' "
                                               "AND instr(substr(大会申込, 1, 23), '1') > 0 ORDER BY rowid"))
                                   .toUtf8();
        sqlite3_stmt* st = p.prepare(sql.constData());
        bindTeam(st, team);
        const int n = int(columns.size());
        const int flagsAt = int(columns.indexOf(QStringLiteral("大会申込")));
        const int nameAt = int(columns.indexOf(QStringLiteral("氏名漢字")));
        const int sexAt = int(columns.indexOf(QStringLiteral("男女性別")));
        const int birthAt = int(columns.indexOf(QStringLiteral("生年月日")));
        const int categoryAt = int(columns.indexOf(QStringLiteral("選手学種")));
        std::array<std::array<int, 23>, 3> counts{}; // men, women, all; position 23 the relay
        std::string line;
        int incomplete = 0; // entrants lacking a kanji name, a sex, a birth date or a school category, as the button checks
        while (sqlite3_step(st) == SQLITE_ROW) {
            line.clear();
            for (int c = 0; c < n; ++c)
                appendItem(line, st, c);
            file.line(line);
            const auto* flags = reinterpret_cast<const char*>(sqlite3_column_text(st, flagsAt));
            const int length = sqlite3_column_bytes(st, flagsAt);
            const std::string sex = column(st, sexAt);
            const std::string birth = column(st, birthAt), category = column(st, categoryAt);
            if (blanksOnly(column(st, nameAt)) || (sex != "1" && sex != "2") || blanksOnly(birth) ||
                category.size() != 1 || category[0] < '0' || category[0] > '6')
                ++incomplete;
            for (int k = 0; k < 23 && k < length; ++k)
                if (flags[k] == '1') {
                    ++counts[2][size_t(k)];
                    if (sex == "1")
                        ++counts[0][size_t(k)];
                    else if (sex == "2")
                        ++counts[1][size_t(k)];
                }
        }
        sqlite3_finalize(st);
        volatile int tallied = counts[2][0] + counts[2][22];
        (void)tallied;
        if (incomplete > 0)
            throw std::runtime_error("plain: entrants lacking a required value");
    }
    for (const char* name : {"Teamdt.csv", "RIZARUTO.csv"}) {
        const QString from = QDir(folder).filePath(QStringLiteral(".plain-") + QLatin1String(name));
        const QString to = QDir(folder).filePath(QStringLiteral("plain-") + QLatin1String(name));
        if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
            throw std::runtime_error("plain: cannot rename");
    }
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    ::fsync(dir);
    ::close(dir);
}

// The items of a transfer file's text as views into it (quotes hold commas; a
// comma or a line end closes an item), and where each line's items start, the
// last entry the end of the items.
struct SplitItems {
    std::vector<std::string_view> items;
    std::vector<size_t> lineStarts;
};
SplitItems splitItems(const std::string& text)
{
    SplitItems split;
    std::vector<std::string_view>& items = split.items;
    std::vector<size_t>& lineStarts = split.lineStarts;
    items.reserve(text.size() / 8);
    const std::string_view all(text);
    size_t i = 0;
    while (i < all.size()) {
        if (lineStarts.empty() || all[i - 1] == '\n')
            lineStarts.push_back(items.size());
        size_t end;
        if (all[i] == '"') {
            const size_t close = all.find('"', i + 1);
            if (close == std::string_view::npos)
                throw std::runtime_error("plain: unclosed quote");
            items.push_back(all.substr(i + 1, close - i - 1));
            end = close + 1;
        } else {
            end = all.find_first_of(",\r\n", i);
            if (end == std::string_view::npos)
                end = all.size();
            items.push_back(all.substr(i, end - i));
        }
        if (end < all.size() && all[end] == '\r')
            ++end;
        i = end + 1;
    }
    lineStarts.push_back(items.size());
    return split;
}

// The transfer import the plain way: the file read, converted in one pass, split
// into items (quotes honoured) held as views into the converted text, no string of
// its own per item, and inserted by one prepared INSERT in one transaction under
// the organisation's number.
void plainImport(const QString& path, const QString& team)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("plain: cannot read the transfer file");
    QByteArray bytes = f.readAll();
    iconv_t cd = iconv_open("UTF-8", "CP932");
    std::string text(size_t(bytes.size()) * 2 + 16, '\0');
    char* in = bytes.data();
    size_t inLeft = size_t(bytes.size());
    char* out = text.data();
    size_t outLeft = text.size();
    iconv(cd, &in, &inLeft, &out, &outLeft);
    iconv_close(cd);
    text.resize(size_t(out - text.data()));
    bytes.clear();

    // Every item of every line in one run of views; where each line's items start.
    auto [items, lineStarts] = splitItems(text);
    if (lineStarts.size() < 3)
        return;
    // The columns the import stores: the file's own, less the numbers the
    // database gives and the marks it does not take.
    std::vector<size_t> taken;
    QStringList names{QStringLiteral("団体番号"), QStringLiteral("申請ステータス")};
    for (size_t c = 0; c < lineStarts[1]; ++c) {
        const QString n = Sql::canonical(QString::fromUtf8(items[c].data(), qsizetype(items[c].size())));
        // The organisation number, the key, the status, the export date and the
        // transfer mark (items 2, 3 and 48 to 50) are not taken from the file.
        if (c == 1 || c == 2 || (c >= 47 && c <= 49))
            continue;
        taken.push_back(c);
        names << n;
    }
    QStringList marks;
    for (qsizetype k = 0; k < names.size(); ++k)
        marks << QStringLiteral("?");
    const QByteArray sql = QStringLiteral("INSERT INTO 競技者情報 (%1) VALUES (%2)")
                               .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                               .toUtf8();
    // The file checked whole before the database is touched, as the program checks
    // it: every line of the header's number of items, its key (item 3) empty or a
    // whole number of 32 bits, its status (item 48) a whole number of 16 bits.
    const auto whole = [](std::string_view v, qint64 lo, qint64 hi) {
        if (!v.empty() && (v.front() == '-' || v.front() == '+'))
            v.remove_prefix(1);
        if (v.empty() || v.size() > 18 || v.find_first_not_of("0123456789") != std::string_view::npos)
            return false;
        const qint64 n = std::stoll(std::string(v));
        return n >= lo && n <= hi;
    };
    for (size_t l = 1; l + 1 < lineStarts.size(); ++l) {
        if (lineStarts[l + 1] - lineStarts[l] != lineStarts[1])
            throw std::runtime_error("plain: a line of the transfer file has another number of items");
        const std::string_view* line = items.data() + lineStarts[l];
        if ((!line[2].empty() && line[2] != "#NULL#" && !whole(line[2], -2147483648LL, 2147483647LL)) ||
            !whole(line[47], -32768, 32767))
            throw std::runtime_error("plain: a line of the transfer file holds a wrong number");
    }
    const qint64 lines = qint64(lineStarts.size()) - 2;
    Plain p;
    p.exec("BEGIN");
    {
        // Every athlete of the file gets a key inside the key range, or none is added.
        sqlite3_stmt* highest = p.prepare("SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = '競技者情報'), 0), "
                                          "coalesce((SELECT max(SeqNo) FROM 競技者情報), 0))");
        sqlite3_step(highest);
        const qint64 key = sqlite3_column_int64(highest, 0);
        sqlite3_finalize(highest);
        if (key > 2147483647LL - lines)
            throw std::runtime_error("plain: the keys would leave the key range");
    }
    sqlite3_stmt* st = p.prepare(sql.constData());
    const QByteArray t = team.toUtf8();
    for (size_t l = 1; l + 1 < lineStarts.size(); ++l) {
        const std::string_view* line = items.data() + lineStarts[l];
        sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_STATIC);
        sqlite3_bind_int(st, 2, 0);
        int k = 3;
        for (size_t c : taken) {
            const std::string_view v = line[c];
            // #NULL# and an item with nothing in it store no value; a quoted empty
            // text ("") stores the empty text.
            if (v == "#NULL#" || (v.empty() && v.data()[-1] != '"')) {
                sqlite3_bind_null(st, k++);
            } else if (v.size() >= 12 && v.front() == '#' && v.back() == '#') {
                // A date as the database stores it: "yyyy-MM-dd HH:mm:ss".
                std::string date(v.substr(1, v.size() - 2));
                std::replace(date.begin(), date.end(), '/', '-');
                if (date.size() == 10)
                    date += " 00:00:00";
                sqlite3_bind_text(st, k++, date.data(), int(date.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_text(st, k++, v.data(), int(v.size()), SQLITE_STATIC);
            }
        }
        if (sqlite3_step(st) != SQLITE_DONE)
            throw std::runtime_error(std::string("plain insert: ") + sqlite3_errmsg(p.db));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    p.exec("COMMIT");
}

// The transfer file's preview the plain way, the same work as 取り込み: the file
// read and converted in one pass (the buffer grown where the text needs more),
// split into items held as views, every line checked for the header's number of
// items, its key (item 3) empty or a whole number of 32 bits, its status (item 48)
// a whole number of 16 bits, its sex (item `sex`) and school category (item
// `school`) one of their codes or none; then the six cells the list shows of each
// athlete (number, name, sex and school category by their names, birth date,
// grade) copied out into one run of text, and the converted text freed. The cells,
// one run of text a row of six, with where each row's cells end.
struct PreviewCells {
    std::string text;
    std::vector<std::array<quint32, 6>> ends; // each row's cells: where each ends in `text`
};
PreviewCells plainPreview(const QString& path, const std::array<int, 6>& at)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("plain: cannot read the transfer file");
    QByteArray bytes = f.readAll();
    f.close();
    std::string text;
    {
        iconv_t cd = iconv_open("UTF-8", "CP932");
        text.resize(size_t(bytes.size()) + size_t(bytes.size()) / 2 + 16);
        char* in = bytes.data();
        size_t inLeft = size_t(bytes.size());
        size_t done = 0;
        while (inLeft > 0) {
            char* out = text.data() + done;
            size_t outLeft = text.size() - done;
            const size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
            done = size_t(out - text.data());
            if (rc == size_t(-1)) {
                if (errno != E2BIG)
                    throw std::runtime_error("plain: the transfer file is not code page 932");
                text.resize(text.size() + inLeft * 3 + 16);
            }
        }
        iconv_close(cd);
        text.resize(done);
        bytes = QByteArray();
    }
    auto [items, lineStarts] = splitItems(text);
    const auto whole = [](std::string_view v, qint64 lo, qint64 hi) {
        if (!v.empty() && (v.front() == '-' || v.front() == '+'))
            v.remove_prefix(1);
        if (v.empty() || v.size() > 18 || v.find_first_not_of("0123456789") != std::string_view::npos)
            return false;
        const qint64 n = std::stoll(std::string(v));
        return n >= lo && n <= hi;
    };
    static const std::array<std::string_view, 7> schools = {"幼児", "小学", "中学", "高校", "大学", "一般", "高専"};
    PreviewCells out;
    const size_t rows = lineStarts.size() < 3 ? 0 : lineStarts.size() - 2;
    out.ends.reserve(rows);
    out.text.reserve(rows * 48);
    for (size_t l = 1; l <= rows; ++l) {
        if (lineStarts[l + 1] - lineStarts[l] != lineStarts[1])
            throw std::runtime_error("plain: a line of the transfer file has another number of items");
        const std::string_view* line = items.data() + lineStarts[l];
        if ((!line[2].empty() && line[2] != "#NULL#" && !whole(line[2], -2147483648LL, 2147483647LL)) ||
            !whole(line[47], -32768, 32767))
            throw std::runtime_error("plain: a line of the transfer file holds a wrong number");
        const std::string_view sex = line[at[2]], school = line[at[4]];
        if ((!sex.empty() && sex != "1" && sex != "2") ||
            (!school.empty() && (school.size() != 1 || school[0] < '0' || school[0] > '6')))
            throw std::runtime_error("plain: a line of the transfer file holds a wrong code");
        std::array<quint32, 6> ends{};
        for (size_t c = 0; c < 6; ++c) {
            std::string_view v = line[at[c]];
            if (c == 2)
                v = sex == "1" ? std::string_view("男子") : sex == "2" ? std::string_view("女子") : std::string_view();
            else if (c == 4)
                v = school.empty() ? std::string_view() : schools[size_t(school[0] - '0')];
            else if (v == "#NULL#")
                v = {};
            out.text += v;
            ends[c] = quint32(out.text.size());
        }
        out.ends.push_back(ends);
    }
    return out;
}

// ------------------------------------------------------------ the menu

template <class W = QAbstractButton>
W& control(QWidget& menu, const char* name)
{
    W* w = menu.findChild<W*>(QString::fromUtf8(name));
    if (!w)
        throw std::runtime_error(std::string("no control ") + name);
    return *w;
}

// The system menu, its widgets and the progress panel it holds.
bool isMenu(QWidget* w) { return dynamic_cast<FormTMENU*>(w) != nullptr; }

// The events posted handled until the window has been painted once more after the
// work: what the work changed is then on the screen (a window the work left
// unchanged is painted once, as the user would see it again).
void untilPainted(PaintWatch& watch, QWidget& window)
{
    const int before = watch.paints();
    QCoreApplication::processEvents();
    if (watch.paints() == before) {
        window.update();
        QCoreApplication::processEvents();
    }
}

FormTMENU& openMenu()
{
    state().ReturnScreen = ReturnTo::Registration;
    PaintWatch watch(isMenu);
    if (!Navigation::open(ScreenId::SystemMenu))
        throw std::runtime_error("the system menu did not open");
    FormTMENU* menu = Forms::find<FormTMENU>();
    QApplication::setActiveWindow(menu);
    untilPainted(watch, *menu);
    // Work the menu left for after its first paint (its lists filled once it is
    // shown) runs before a timer posted now fires; what it changed is then painted.
    bool settled = false;
    QTimer::singleShot(0, menu, [&settled] { settled = true; });
    while (!settled)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    untilPainted(watch, *menu);
    return *menu;
}

// The menu opened as from the registration screen's button, until it is painted
// with its lists filled; its first paint from the click.
struct Opened {
    Measured m;
    double firstPaint = -1;
    double gap = 0; // the longest the menu went without a paint, from the click to the end
};
Opened openMenuWatched()
{
    PaintWatch watch(isMenu);
    Opened o;
    o.m = measure([] { openMenu(); });
    o.firstPaint = watch.firstPaintMs();
    return o;
}

void closeMenu()
{
    Forms::unload<FormTMENU>();
    QCoreApplication::processEvents();
}

// A click, until the window has handled what it posted.
void click(QWidget& menu, const char* name)
{
    control(menu, name).click();
    QCoreApplication::processEvents();
}

// A click timed until its result is painted, with the menu's first paint from the
// click (-1: none while it ran).
Opened clickPainted(QAbstractButton& button)
{
    PaintWatch watch(isMenu);
    Opened c;
    c.m = measure([&] {
        button.click();
        untilPainted(watch, *button.window());
    });
    watch.end();
    c.firstPaint = watch.firstPaintMs();
    c.gap = watch.longestGapMs();
    return c;
}
Opened clickPainted(QWidget& menu, const char* name) { return clickPainted(control(menu, name)); }

qint64 maxRowid()
{
    Db db(DbFile::Main);
    Query q(db, QStringLiteral("SELECT MAX(rowid) AS m FROM 競技者情報"));
    q.exec();
    return q.next() ? q.value(QStringLiteral("m")).toLongLong() : 0;
}

qint64 rowsAfter(qint64 rowid)
{
    Db db(DbFile::Main);
    Query q(db, QStringLiteral("SELECT COUNT(*) AS n FROM 競技者情報 WHERE rowid > :r"));
    q.bind(QStringLiteral(":r"), rowid).exec();
    return q.next() ? q.value(QStringLiteral("n")).toLongLong() : 0;
}

void dropRowsAfter(qint64 rowid)
{
    Db db(DbFile::Main);
    db.execute(QStringLiteral("DELETE FROM 競技者情報 WHERE rowid > :r"), {{QStringLiteral(":r"), rowid}});
}

// The organisation's rows (every row for the empty number), as a condition on
// 団体番号 with its value bound once.
QString ofTeam(const QString& team) { return team.isEmpty() ? QStringLiteral("1") : QStringLiteral("団体番号 = :t"); }

// The stamps of a submission taken off the athletes the page lists and their
// organisation rows.
void unstamp(const QString& team)
{
    Db db(DbFile::Main);
    const QVariantMap values = team.isEmpty() ? QVariantMap{} : QVariantMap{{QStringLiteral(":t"), team}};
    db.execute(QStringLiteral("UPDATE 登録団体情報 SET 申請ステータス = 0, エクスポート日付 = NULL WHERE ") + ofTeam(team), values);
    db.execute(QStringLiteral("UPDATE 競技者情報 SET 申請ステータス = 0, エクスポート日付 = NULL WHERE 異動済み <> '1' AND ") +
                   ofTeam(team),
               values);
}

// Every athlete the page lists carries a submission's stamp.
void requireStamped(const QString& team)
{
    Db db(DbFile::Main);
    Query q(db, QStringLiteral("SELECT COUNT(*) AS n FROM 競技者情報 WHERE 異動済み <> '1' "
                               "AND (エクスポート日付 IS NULL OR 申請ステータス <> 1) AND ") +
                    ofTeam(team));
    if (!team.isEmpty())
        q.bind(QStringLiteral(":t"), team);
    q.exec();
    if (!q.next() || q.integer(QStringLiteral("n")) != 0)
        throw std::runtime_error("the registration export left athletes unstamped");
}

void registrationPage(const Setup& s, const QString& label, const QString& team)
{
    BenchTable& table = *s.table;
    const int runs = table.runs();
    state().CurrentTeamNo = team;

    // Opening the menu beside the plain read of its lists' columns, in turn.
    std::vector<double> openPaints;
    std::vector<ListRow> shown;
    const auto [open, plainOpen] = inTurn(
        runs,
        [&] {
            const Opened o = openMenuWatched();
            closeMenu();
            openPaints.push_back(o.firstPaint);
            return o.m;
        },
        [&] { return measure([&] { shown = plainLists(team); }); });
    table.addLimit(QStringLiteral("opening the system menu, from the click to the menu painted with its lists filled (%1)")
                       .arg(label),
                   sample(open), sample(plainOpen), 1000, QStringLiteral("< 1 s"),
                   QStringLiteral("plain: the lists' columns read"));
    addFirstPaint(table, QStringLiteral("the system menu first painted, from the click (%1)").arg(label),
                  medianFirstPaint(openPaints), open.ms);

    FormTMENU& menu = openMenu();
    std::vector<ListRow> chosen;
    const auto plainMove = [&](std::vector<ListRow>& from, std::vector<ListRow>& to) {
        return measure([&] {
            to.reserve(to.size() + from.size());
            for (ListRow& r : from)
                to.push_back(std::move(r));
            from.clear();
        });
    };
    // ▶▶ and ◀◀ in turn with the plain moves: each side moves every athlete over
    // and back in its turn.
    std::vector<Measured> alls, backs, plainAlls, plainBacks;
    const auto own = [&] {
        alls.push_back(clickPainted(menu, "btnAll").m);
        backs.push_back(clickPainted(menu, "btnReAll").m);
        return alls.back();
    };
    const auto plainSide = [&] {
        plainAlls.push_back(plainMove(shown, chosen));
        plainBacks.push_back(plainMove(chosen, shown));
        return plainAlls.back();
    };
    inTurn(runs, own, plainSide);
    const Measured all = medianOf(alls), back = medianOf(backs), plainAll = medianOf(plainAlls),
                   plainBack = medianOf(plainBacks);
    table.addLimit(QStringLiteral("▶▶ every athlete to the submission list, until painted (%1)").arg(label), sample(all),
                   sample(plainAll), 500, QStringLiteral("< 0.5 s"), QStringLiteral("plain: a linear append"));
    table.add(QStringLiteral("◀◀ every athlete back, until painted (%1)").arg(label), sample(back), sample(plainBack),
              QStringLiteral("plain: a linear append"));

    // The condition 未提出: every athlete not yet exported, in turn with the plain
    // program's same test over the rows.
    auto& condition = control<QComboBox>(menu, "cmbTouroku");
    std::vector<double> conditionGaps;
    const auto [move, plainCondition] = inTurn(
        runs,
        [&] {
            condition.setEditText(QStringLiteral("未提出"));
            MsgBox::expectAny(MsgBox::AnsOK);
            const Opened c = clickPainted(menu, "cmdZyoken");
            MsgBox::scriptBegin();
            click(menu, "btnReAll");
            conditionGaps.push_back(c.gap);
            return c.m;
        },
        [&] {
            shown = plainLists(team);
            chosen.clear();
            return measure([&] {
                // The newest export date, which the button looks up on every click.
                Plain p;
                sqlite3_stmt* newest = p.prepare("SELECT エクスポート日付 FROM 競技者情報 WHERE エクスポート日付 IS NOT NULL "
                                                 "ORDER BY エクスポート日付 DESC LIMIT 1");
                volatile bool found = sqlite3_step(newest) == SQLITE_ROW;
                (void)found;
                sqlite3_finalize(newest);
                const auto moved =
                    std::stable_partition(shown.begin(), shown.end(), [](const ListRow& r) { return !r[8].empty(); });
                chosen.insert(chosen.end(), std::make_move_iterator(moved), std::make_move_iterator(shown.end()));
                shown.erase(moved, shown.end());
            });
        });
    chosen.clear();
    table.add(QStringLiteral("condition move 未提出, until painted (%1)").arg(label), sample(move), sample(plainCondition),
              QStringLiteral("plain: the newest export date looked up, the same test over the rows"));
    addLongestGap(table,
                  QStringLiteral("condition move 未提出: the longest the menu went without a paint, from the click to the "
                                 "result painted (%1)")
                      .arg(label),
                  longest(conditionGaps));

    // The registration submission by its button, every athlete chosen. Both sides
    // stamp athletes not stamped yet: the stamps are taken off before each sample
    // (not timed), so that every sample writes the stamp of every athlete.
    click(menu, "btnAll");
    const QString floppy = FolderChooser::defaultFolder();
    const QString plainFolder = QDir(s.outDir).filePath(QStringLiteral("plain-submission"));
    QDir().mkpath(plainFolder);
    std::vector<double> submitPaints, submitGaps;
    const auto [submit, plainSubmit] = inTurn(
        runs,
        [&] {
            unstamp(team);
            MsgBox::expectAny(MsgBox::AnsOK);
            const Opened c = clickPainted(menu, "登録データ作成");
            MsgBox::scriptBegin();
            requireStamped(team);
            submitPaints.push_back(c.firstPaint);
            submitGaps.push_back(c.gap);
            return c.m;
        },
        [&] {
            unstamp(team);
            const Measured m = measure([&] {
                ::Plain::registrationSubmission(plainFolder, team, Clock::today().toString(QStringLiteral("yyyy-MM-dd")),
                                                Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            });
            requireStamped(team);
            return m;
        });
    // Both wrote from the same rows, unstamped before each: the same bytes.
    for (const QString& name : {QStringLiteral("KrnVerDat.txt"), QStringLiteral("Teamdt.csv"), QStringLiteral("Krnmerdt.csv")}) {
        QFile own(QDir(floppy).filePath(name)), plain(QDir(plainFolder).filePath(name));
        if (!own.open(QIODevice::ReadOnly) || !plain.open(QIODevice::ReadOnly) || own.readAll() != plain.readAll())
            throw std::runtime_error("the plain registration export's " + name.toStdString() + " differs from the system's");
    }
    table.addRatio(QStringLiteral("registration export by its button, 実　行, from the click to the result painted (%1)").arg(label),
                   sample(submit), sample(plainSubmit), 1.5,
                   QStringLiteral("plain: the same three files byte for byte (checked), each under a temporary name, "
                                  "flushed, renamed, the folder flushed; the rows stamped in one commit; the stamps taken "
                                  "off before each sample"));
    addFirstPaint(table, QStringLiteral("registration export: the menu first painted after 実　行, from the click (%1)").arg(label),
                  medianFirstPaint(submitPaints), submit.ms);
    addLongestGap(table,
                  QStringLiteral("registration export: the longest the menu went without a paint, from the click to the "
                                 "result painted (%1)")
                      .arg(label),
                  longest(submitGaps));
    shown.clear();
    closeMenu();
}

void entryExport(const Setup& s, const QString& label, const QString& team)
{
    BenchTable& table = *s.table;
    const int runs = table.runs();
    state().CurrentTeamNo = team;
    const QString folder = FolderChooser::defaultFolder();
    FormTMENU& menu = openMenu();
    menu.showPage(0, 1); // the page of its button, as the user sees it
    std::vector<double> paints, gaps;
    const auto byButton = [&] {
        MsgBox::expectAny(MsgBox::AnsYes);
        MsgBox::expectAny(MsgBox::AnsOK);
        const Opened c = clickPainted(menu, "大会データ作成");
        MsgBox::scriptBegin();
        paints.push_back(c.firstPaint);
        gaps.push_back(c.gap);
        return c.m;
    };
    // The button beside the function it calls, then beside the plain program, each
    // in turn.
    const auto [clicked, function] =
        inTurn(runs, byButton, [&] { return measure([&] { FdEntrySub::ExportEntries(folder, team, {}); }); });
    table.add(QStringLiteral("competition-entry export by its button, until painted (%1)").arg(label), sample(clicked),
              sample(function),
              QStringLiteral("beside: FdEntrySub::ExportEntries"));
    const auto [own, plain] = inTurn(runs, byButton, [&] { return measure([&] { plainEntries(s.outDir, team); }); });
    closeMenu();
    // Both wrote the same rows: the same bytes.
    for (const QString& name : {ExchangeLayout::TeamFile(), ExchangeLayout::EntryFile()}) {
        QFile mine(QDir(folder).filePath(name)), theirs(QDir(s.outDir).filePath(QStringLiteral("plain-") + name));
        if (!mine.open(QIODevice::ReadOnly) || !theirs.open(QIODevice::ReadOnly) || mine.readAll() != theirs.readAll())
            throw std::runtime_error("the plain competition-entry export's " + name.toStdString() + " differs from the system's");
    }
    table.addRatio(QStringLiteral("competition-entry export by its button beside a plain program (%1)").arg(label),
                   sample(own), sample(plain), 1.5,
                   QStringLiteral("plain: count, SELECT, quote, iconv, tally, write both files (the same bytes, checked), rename"));
    addFirstPaint(table, QStringLiteral("competition-entry export: the menu first painted after its click (%1)").arg(label),
                  medianFirstPaint(paints), own.ms);
    addLongestGap(table,
                  QStringLiteral("competition-entry export: the longest the menu went without a paint, from the click to "
                                 "the result painted (%1)")
                      .arg(label),
                  longest(gaps));
}

// The six cells of every row of a preview, folded into one digest.
QByteArray cellsDigest(const std::function<bool(int row, int col, QByteArray& cell)>& cellAt)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    QByteArray cell;
    for (int row = 0;; ++row)
        for (int col = 0; col < 6; ++col) {
            if (!cellAt(row, col, cell))
                return h.result();
            h.addData(cell);
            h.addData(QByteArrayView("\x1f"));
        }
}

// The transfer file's preview by its button, 取り込み of 年度・期中異動者取込: from
// the click until the menu is painted with the file's athletes listed, beside a
// plain program reading the same file into the same cells. Each sample starts
// from an empty list (emptied untimed), so that no earlier sample's rows are freed
// inside the work it times.
void transferPreview(const Setup& s, FormTMENU& menu, const QString& file, int lines)
{
    BenchTable& table = *s.table;
    const int runs = table.runs();
    auto& list = control<ListGrid>(menu, "vaSpread3");
    const QStringList& columns = ExchangeLayout::SwimmerColumns();
    std::array<int, 6> at{};
    const char16_t* shown[] = {u"登録番号", u"氏名漢字", u"男女性別", u"生年月日", u"選手学種", u"選手学年"};
    for (size_t c = 0; c < 6; ++c)
        if ((at[c] = int(columns.indexOf(QString::fromUtf16(shown[c])))) < 0)
            throw std::runtime_error("the athlete file has no column for a cell of the preview");
    std::vector<double> paints, gaps;
    QByteArray ownCells, plainCells;
    const auto [byButton, plain] = inTurn(
        runs,
        [&] {
            list.setMaxRows(0);
            malloc_trim(0);
            const Opened c = clickPainted(menu, "btnFdKityu");
            const QStringList problems = MsgBox::scriptProblems();
            MsgBox::scriptBegin();
            if (!problems.isEmpty())
                throw std::runtime_error("the transfer preview showed a box: " + problems.join(QLatin1Char('\n')).toStdString());
            paints.push_back(c.firstPaint);
            gaps.push_back(c.gap);
            if (list.maxRows() != lines)
                throw std::runtime_error("the transfer preview listed " + std::to_string(list.maxRows()) + " of " +
                                         std::to_string(lines) + " athletes");
            ownCells = cellsDigest([&](int row, int col, QByteArray& cell) {
                if (row >= lines)
                    return false;
                cell = list.text(col + 1, row + 1).toUtf8();
                return true;
            });
            return c.m;
        },
        [&] {
            PreviewCells cells;
            const Measured m = measure([&] { cells = plainPreview(file, at); });
            plainCells = cellsDigest([&](int row, int col, QByteArray& cell) {
                if (size_t(row) >= cells.ends.size())
                    return false;
                const auto& ends = cells.ends[size_t(row)];
                const quint32 from = col > 0 ? ends[size_t(col) - 1] : row > 0 ? cells.ends[size_t(row) - 1][5] : 0;
                cell = QByteArray(cells.text.data() + from, qsizetype(ends[size_t(col)] - from));
                return true;
            });
            return m;
        });
    list.setMaxRows(0);
    malloc_trim(0);
    if (ownCells != plainCells)
        throw std::runtime_error("the plain transfer preview made other cells than the system's list shows");
    // Its goal is the memory's (at most twice the plain program's), with no ratio of time.
    table.add(QStringLiteral("transfer preview by its button, 取り込み, %1 lines, from the click to the athletes listed "
                             "and painted")
                  .arg(lines),
              sample(byButton), sample(plain),
              QStringLiteral("plain: read, iconv, split into views, the checks (items, numbers, codes), the six cells of "
                             "each athlete copied out; the cells compared with the list's"));
    addFirstPaint(table, QStringLiteral("transfer preview: the menu first painted after 取り込み, from the click"),
                  medianFirstPaint(paints), byButton.ms);
    addLongestGap(table,
                  QStringLiteral("transfer preview: the longest the menu went without a paint, from the click to the "
                                 "athletes listed and painted"),
                  longest(gaps));
}

void transferImport(const Setup& s)
{
    BenchTable& table = *s.table;
    const int runs = table.runs();
    // Every athlete once more, as another organisation sent them: born 60 years
    // earlier and with numbers nobody holds, so none of them is stored yet.
    QList<SwimmerRecord> incoming;
    MDBManager::DBMLoadSwimmers(incoming, {}, true);
    for (qsizetype i = 0; i < incoming.size(); ++i) {
        SwimmerRecord& r = incoming[i];
        r.生年月日 = FieldValue::text(BenchData::transferBirthDate(r.生年月日.toText()));
        r.登録番号 = FieldValue::text(BenchData::transferNumber(int(i)));
    }
    const QString folder = FolderChooser::defaultFolder();
    const QString file = QDir(folder).filePath(QStringLiteral("Krnmerdt.csv"));
    MFileManager::FMWriteCSV_Swimmer(incoming, file);
    const int lines = int(incoming.size());
    incoming.clear();
    malloc_trim(0);

    state().CurrentTeamNo = s.largestTeam;
    const qint64 before = maxRowid();
    FormTMENU& menu = openMenu();
    menu.showPage(3, 2); // the page of its buttons and its list, as the user sees it
    transferPreview(s, menu, file, lines);
    std::vector<Measured> refills;
    std::vector<double> paints, gaps;
    qsizetype listed = 0;
    // The rows each side added, value for value (their keys, which go on rising
    // from run to run, left out).
    const QString added = QStringLiteral("SELECT * FROM 競技者情報 WHERE rowid > %1").arg(before);
    quint64 ownRows = 0, plainRows = 0;
    const auto [byButton, plain] = inTurn(
        runs,
        [&] {
            MsgBox::expectAny(MsgBox::AnsOK);
            const Opened c = clickPainted(menu, "btnKityuTorikomi");
            const Measured m = c.m;
            paints.push_back(c.firstPaint);
            gaps.push_back(c.gap);
            MsgBox::scriptBegin();
            ownRows = ::Plain::rowsDigest(::Plain::mainFile(), added, {}, "SeqNo");
            // The refill the button ends with, timed again on its own: the lists read
            // with the athletes just added.
            refills.push_back(measure([&] { menu.LoadSubmissionLists(); }));
            listed = SubmissionSelection::LoadSubmissionLists(s.largestTeam).swimmers.size();
            // A refused file takes no time: it must not pass for a fast import.
            const qint64 stored = rowsAfter(before);
            dropRowsAfter(before);
            // The next sample starts from the lists the user has before the import
            // (refilled untimed), not from the longer ones this import left.
            menu.LoadSubmissionLists();
            if (stored != lines)
                throw std::runtime_error("the transfer import by its button stored " + std::to_string(stored) + " of " +
                                         std::to_string(lines) + " athletes");
            return m;
        },
        [&] {
            // The button ends with the lists read again: so does the plain program.
            const Measured m = measure([&] {
                plainImport(file, s.largestTeam);
                plainLists(s.largestTeam);
            });
            plainRows = ::Plain::rowsDigest(::Plain::mainFile(), added, {}, "SeqNo");
            dropRowsAfter(before);
            return m;
        });
    closeMenu();
    if (ownRows != plainRows)
        throw std::runtime_error("the plain transfer import stored other values than the system's");
    table.addRatio(QStringLiteral("transfer import by its button, %1 lines, from the click to the lists refilled and painted")
                       .arg(lines),
                   sample(byButton), sample(plain), 1.5,
                   QStringLiteral("plain: read, iconv, split into views, the program's checks (items, numbers, key range), "
                                  "prepared INSERTs, the lists' columns read again; the rows stored compared value for value"));
    addFirstPaint(table, QStringLiteral("transfer import: the menu first painted after 実 行, from the click"),
                  medianFirstPaint(paints), byButton.ms);
    addLongestGap(table,
                  QStringLiteral("transfer import: the longest the menu went without a paint, from the click to the lists "
                                 "refilled and painted"),
                  longest(gaps));
    const Measured refill = median(runs, [&, i = 0]() mutable { return refills[size_t(i++)]; });
    // The goal is a second for 100,000 athletes; the lists hold the organisation's
    // athletes and the file's, and the refill takes time in proportion to them.
    const double limitMs = 1000.0 * double(listed) / 100000.0;
    table.addLimit(QStringLiteral("the lists refilled after the transfer import (%1 athletes listed)").arg(listed), refill.ms,
                   limitMs,
                   QStringLiteral("< %1 s (1 s a 100,000 listed)").arg(limitMs / 1000.0, 0, 'f', 2),
                   memory(refill, Measured{-1, 0}));
    QFile::remove(file);
}

// The registration-number import (登録番号取込) by its button: the federation's
// numbers for as many as 25,000 athletes of the largest organisation (those whose
// key carries no blank), every one new to its athlete (the numbers taken off
// before each sample, not timed).
void numberImportPage(const Setup& s)
{
    BenchTable& table = *s.table;
    const int runs = table.runs();
    const QString team = s.largestTeam;
    QByteArray file;
    int records = 0;
    {
        Db db(DbFile::Main);
        Query q(db, QStringLiteral("SELECT trim(反映キー) AS k FROM 競技者情報 WHERE 団体番号 = :t ORDER BY SeqNo"));
        q.bind(QStringLiteral(":t"), team).exec();
        while (q.next() && records < 25000) {
            const QString key = q.text(QStringLiteral("k"));
            const std::optional<QByteArray> k = Sjis::encode(Sjis::padBytes(key, 25));
            if (key.isEmpty() || key.contains(QLatin1Char(' ')) || key.contains(QChar(0x3000)) || key.contains(QLatin1Char('/')) ||
                !k || k->size() != 25)
                continue;
            // A number the federation could issue (its check digit right) that no
            // athlete of the benchmark's data holds, so that every one is written
            // and the run ends without a box.
            const QString six = QString::number(900000 + records);
            file += QByteArray("00001") + *k + QByteArray("XXXXXX") + six.toLatin1() +
                    QByteArray::number(RegistrationCheckDigit(six)) + QByteArray("\r\n");
            ++records;
        }
    }
    const QString path = QDir(FolderChooser::defaultFolder()).filePath(QStringLiteral("Kaironno.txt"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size())
            throw std::runtime_error("cannot write the registration-number file");
    }
    const auto clear = [&] {
        Db db(DbFile::Main);
        db.execute(QStringLiteral("UPDATE 競技者情報 SET 登録番号 = NULL WHERE 団体番号 = :t"), {{QStringLiteral(":t"), team}});
    };
    const auto numbered = [&] {
        Db db(DbFile::Main);
        Query q(db, QStringLiteral("SELECT COUNT(*) AS n FROM 競技者情報 WHERE 団体番号 = :t AND 登録番号 IS NOT NULL"));
        q.bind(QStringLiteral(":t"), team).exec();
        return q.next() ? q.integer(QStringLiteral("n")) : 0;
    };
    state().CurrentTeamNo = team;
    FormTMENU& menu = openMenu();
    menu.showPage(3, 0);
    NumberImportPage* page = menu.page<NumberImportPage>();
    if (!page)
        throw std::runtime_error("no registration-number page");
    int ownWrote = 0, plainWrote = 0;
    // Every athlete's number after each side's run, value for value.
    const QString numbers = QStringLiteral("SELECT rowid, 登録番号 FROM 競技者情報 WHERE 団体番号 = ?1");
    quint64 ownNumbers = 0, plainNumbers = 0;
    std::vector<double> paints, gaps;
    const auto [byButton, plain] = inTurn(
        runs,
        [&] {
            clear();
            const Opened c = clickPainted(control(*page, "Command5"));
            paints.push_back(c.firstPaint);
            gaps.push_back(c.gap);
            ownWrote = numbered();
            ownNumbers = ::Plain::rowsDigest(::Plain::mainFile(), numbers, team);
            return c.m;
        },
        [&] {
            clear();
            const Measured m = measure([&] { ::Plain::importNumbers(path, team); });
            plainWrote = numbered();
            plainNumbers = ::Plain::rowsDigest(::Plain::mainFile(), numbers, team);
            return m;
        });
    closeMenu();
    if (ownWrote != plainWrote || ownWrote < records || ownNumbers != plainNumbers)
        throw std::runtime_error("the number imports wrote " + std::to_string(ownWrote) + " and " +
                                 std::to_string(plainWrote) + " numbers of " + std::to_string(records) +
                                 (ownNumbers != plainNumbers ? ", not the same values" : ""));
    table.addRatio(QStringLiteral("registration-number import by its button, 実 行 of 登録番号取込, from the click to the "
                                  "result painted (%1 numbers)")
                       .arg(records),
                   sample(byButton), sample(plain), 1.5,
                   QStringLiteral("plain: the file read and its keys converted, the athletes' keys read, an UPDATE by "
                                  "rowid each in rowid order, one commit; every athlete's number compared"));
    addFirstPaint(table, QStringLiteral("registration-number import: the menu first painted after 実 行, from the click"),
                  medianFirstPaint(paints), byButton.ms);
    addLongestGap(table,
                  QStringLiteral("registration-number import: the longest the menu went without a paint, from the click "
                                 "to the result painted"),
                  longest(gaps));
    QFile::remove(path);
}

void backupRestorePage(const Setup& s)
{
    BenchTable& table = *s.table;
    const int runs = table.runs();
    state().CurrentTeamNo.clear();
    state().StartedWithTeamArg = false;
    const QString folder = FolderChooser::defaultFolder();
    const QString backup = QDir(folder).filePath(BuckUpData::backupFileName());
    // The panel's painting while a button's work runs: when it was first painted
    // and the longest time without a paint, the worst of the runs.
    struct Watched {
        Measured m;
        double first = -1;
        double gap = 0;
    };
    // One click of a button, its panel watched.
    const auto oneClick = [&](const char* button) {
        FormTMENU& menu = openMenu();
        MsgBox::expectAny(MsgBox::AnsYes);
        MsgBox::expectAny(MsgBox::AnsOK);
        PaintWatch watch(QStringLiteral("ProgressPanel"));
        PaintWatch shown(isMenu);
        Watched w;
        w.m = measure([&] {
            control(menu, button).click();
            untilPainted(shown, menu);
        });
        watch.end();
        const QStringList problems = MsgBox::scriptProblems();
        MsgBox::scriptBegin();
        if (!problems.isEmpty())
            throw std::runtime_error(problems.join(QLatin1Char('\n')).toStdString());
        w.first = watch.firstPaintMs();
        w.gap = watch.longestGapMs();
        closeMenu();
        return w;
    };
    // The button's samples in turn with the plain program's: the median of each,
    // the panel's median first paint and its longest gap in any sample.
    // `check` tells, after each sample (not timed), whether that side's output is right.
    const auto inTurnWithPlain = [&](const char* button, const std::function<void()>& plainWork,
                                     const std::function<void(const char*)>& check) {
        std::vector<Watched> all;
        std::vector<Measured> plains;
        const auto own = [&] {
            all.push_back(oneClick(button));
            check("the system's");
        };
        const auto plain = [&] {
            plains.push_back(measure(plainWork));
            check("the plain program's");
        };
        for (int i = 0; i < runs; ++i) {
            if (i % 2 == 0) {
                own();
                plain();
            } else {
                plain();
                own();
            }
        }
        Watched out;
        out.m = median(runs, [&, i = 0]() mutable { return all[size_t(i++)].m; });
        std::vector<double> firsts;
        for (const Watched& w : all) {
            firsts.push_back(w.first);
            out.gap = std::max(out.gap, w.gap);
        }
        std::sort(firsts.begin(), firsts.end());
        out.first = firsts[firsts.size() / 2];
        return std::pair{out, median(runs, [&, i = 0]() mutable { return plains[size_t(i++)]; })};
    };
    const auto panel = [](const Watched& w) {
        return w.first < 0 ? QStringLiteral("no progress shown")
                           : QStringLiteral("progress shown after %1 ms, longest unpainted %2 ms")
                                 .arg(w.first, 0, 'f', 0)
                                 .arg(w.gap, 0, 'f', 0);
    };

    // Each side's backup holds the database's rows, value for value.
    const quint64 held = databaseDigest(::Plain::mainFile());
    const auto requireBackedUp = [&](const char* side) {
        if (databaseDigest(backup) != held)
            throw std::runtime_error(std::string(side) + " backup does not hold the database's rows value for value");
    };
    const auto [saved, plainSaved] = inTurnWithPlain("データ保存", [&] { ::Plain::backup(backup); }, requireBackedUp);
    const double megabytes = double(QFileInfo(backup).size()) / 1e6;
    table.addRatio(QStringLiteral("backup by its button, データ保存 (the whole database, %1 MB)").arg(megabytes, 0, 'f', 0),
                   sample(saved.m), sample(plainSaved), 1.5,
                   panel(saved) + QStringLiteral("; plain: the engine's page copy (online backup) into a temporary file, "
                                                 "flushed, renamed; both backups' rows compared with the database's"));
    addFirstPaint(table, QStringLiteral("backup: the progress panel first painted, from the click"), saved.first, saved.m.ms);
    table.addLimit(QStringLiteral("the longest the backup went without a paint of the progress panel, from the click"), saved.gap, 500,
                   QStringLiteral("< 0.5 s"));

    // The backup the plain program left in place is the engine's copy of the same
    // database: both restore it.
    // Each restore's rows compared with the backup's, value for value.
    const quint64 backedUp = databaseDigest(backup);
    const auto requireRestored = [&](const char* side) {
        if (databaseDigest(::Plain::mainFile()) != backedUp)
            throw std::runtime_error(std::string(side) + " restore did not put the backup's rows back value for value");
    };
    const auto plainRestore = [&] {
        ::Plain::restore(backup, Schema::mainSql());
    };
    const auto [restored, plainRestored] = inTurnWithPlain("データ復元", plainRestore, requireRestored);
    const auto [restoreAlone, plainAlone] = inTurn(
        runs,
        [&] {
            const Measured m = measure([&] { BuckUpData::Restore(folder); });
            requireRestored("the system's");
            return m;
        },
        [&] {
            const Measured m = measure(plainRestore);
            requireRestored("the plain program's");
            return m;
        });
    table.addRatio(QStringLiteral("restore by its button, 保存データ復元 (a backup of %1 MB: checked, copied, put in place, "
                                  "the lists refilled)")
                       .arg(megabytes, 0, 'f', 0),
                   sample(restored.m), sample(plainRestored), 1.5,
                   panel(restored) + QStringLiteral("; plain: the program's checks (header, objects, integrity, every row "
                                                    "number and value), rows copied into a database made from the schema, "
                                                    "both databases' holdings counted, one commit, renamed; the rows "
                                                    "restored compared with the backup's value for value"));
    table.add(QStringLiteral("restore: check + copy + put in place (BuckUpData::Restore)"), sample(restoreAlone),
              sample(plainAlone), QStringLiteral("the button's work without the lists refilled"));
    addFirstPaint(table, QStringLiteral("restore: the progress panel first painted, from the click"), restored.first,
                  restored.m.ms);
    table.addLimit(QStringLiteral("the longest the restore went without a paint of the progress panel, from the click"), restored.gap, 500,
                   QStringLiteral("< 0.5 s"));
    QFile::remove(backup);
}

// A dBASE IV table of character fields (code page 932), as the old edition kept
// its tables: the header, one descriptor a field, the records (blank-padded), the
// end mark.
QByteArray dbaseTable(const std::vector<std::pair<QString, int>>& fields, const std::vector<QByteArray>& records)
{
    const auto put = [](QByteArray& b, int at, quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    int recordLength = 1;
    for (const auto& f : fields)
        recordLength += f.second;
    QByteArray out(32, '\0');
    out[0] = 0x03;
    out[1] = 102;
    out[2] = 4;
    out[3] = 23;
    put(out, 4, quint32(records.size()), 4);
    put(out, 8, quint32(32 + 32 * int(fields.size()) + 1), 2);
    put(out, 10, quint32(recordLength), 2);
    out[29] = 0x13; // code page 932
    for (const auto& [name, length] : fields) {
        QByteArray d(32, '\0');
        const QByteArray n = Sjis::encode(name).value_or(QByteArray());
        d.replace(0, n.size(), n);
        d[11] = 'C';
        d[16] = char(length);
        out += d;
    }
    out += '\r';
    out.reserve(out.size() + qsizetype(records.size()) * recordLength + 1);
    for (const QByteArray& r : records)
        out += r;
    out += '\x1A';
    return out;
}

// The old edition's athlete table MASTERBK with the athletes of the installation
// (their names, sexes, school categories and grades, addresses and phones), born
// in years the two-digit years of the old edition give and no athlete stored has
// (1915 to 1959), so that none of them is stored yet; and an empty organisation
// table TEAMBK. The number of athletes written.
int writeOldEdition(const QString& folder)
{
    std::vector<std::pair<QString, int>> fields;
    for (const auto& [name, length] :
         std::initializer_list<std::pair<const char16_t*, int>>{
             {u"登録番号", 10}, {u"加盟団体", 5}, {u"主登録", 1}, {u"副登録", 1}, {u"旧登録番号", 12}, {u"氏名カナ", 20},
             {u"氏名漢字", 20}, {u"性別", 1}, {u"生年月日", 8}, {u"学種", 1}, {u"学年", 1}, {u"郵便01", 8},
             {u"自住所上", 30}, {u"自住所下", 30}, {u"郵便02", 8}, {u"勤住所上", 30}, {u"勤住所下", 30},
             {u"電話自宅", 15}, {u"電話勤務", 15}, {u"保護区分", 4}, {u"反映キー", 30}, {u"状態管理", 2},
             {u"状態管理W", 2}})
        fields.push_back({QString::fromUtf16(name), length});
    for (int k = 1; k <= 6; ++k)
        fields.push_back({QStringLiteral("種別%1").arg(k), 1});
    for (int k = 1; k <= 22; ++k) {
        fields.push_back({QStringLiteral("長水%1").arg(k, 2, 10, QLatin1Char('0')), 8});
        fields.push_back({QStringLiteral("短水%1").arg(k, 2, 10, QLatin1Char('0')), 8});
    }
    std::vector<QByteArray> records;
    QSet<QString> taken; // the unique index: kanji name, sex, birth date
    {
        Db db(DbFile::Main);
        Query q(db, QStringLiteral("SELECT 氏名カナ, 氏名漢字, 男女性別, 生年月日, 選手学種, 選手学年, 自宅郵便, 自宅住前, "
                                   "自宅電話 FROM 競技者情報 ORDER BY rowid"));
        q.exec();
        while (q.next()) {
            const QDate born = QDate::fromString(q.text(QStringLiteral("生年月日")), QStringLiteral("yyyy/MM/dd"));
            if (!born.isValid())
                continue;
            const QDate old(1915 + (born.year() - 1960 + 45) % 45, born.month(), born.day());
            const QString kanji = q.text(QStringLiteral("氏名漢字")), sex = q.text(QStringLiteral("男女性別"));
            if (taken.contains(kanji + sex + old.toString(Qt::ISODate)))
                continue;
            QStringList values(int(fields.size()));
            values[5] = q.text(QStringLiteral("氏名カナ"));
            values[6] = kanji;
            values[7] = sex;
            values[8] = old.toString(QStringLiteral("yy/MM/dd"));
            values[11] = q.text(QStringLiteral("自宅郵便"));
            values[9] = q.text(QStringLiteral("選手学種"));
            values[10] = q.text(QStringLiteral("選手学年"));
            values[12] = q.text(QStringLiteral("自宅住前"));
            values[17] = q.text(QStringLiteral("自宅電話"));
            values[2] = QStringLiteral("1");
            values[23] = QStringLiteral("1");
            QByteArray record(1, ' ');
            bool fits = true;
            for (size_t f = 0; f < fields.size() && fits; ++f) {
                const QByteArray b = Sjis::encode(values[qsizetype(f)]).value_or(QByteArray());
                fits = b.size() <= fields[f].second;
                record += b + QByteArray(fields[f].second - b.size(), ' ');
            }
            if (!fits)
                continue;
            taken.insert(kanji + sex + old.toString(Qt::ISODate));
            records.push_back(record);
        }
    }
    std::vector<std::pair<QString, int>> teamFields;
    for (const char16_t* n : {u"団体番号", u"団体名", u"カナ名", u"略称", u"代表者", u"郵便番号1", u"代表住所上",
                              u"代表住所下", u"代表電話", u"広報者", u"郵便番号3", u"広報住所上", u"広報住所下",
                              u"広報電話", u"連絡者", u"郵便番号2", u"連絡住所上", u"連絡住所下", u"連絡電話"})
        teamFields.push_back({QString::fromUtf16(n), 30});
    for (int k = 1; k <= 6; ++k)
        teamFields.push_back({QStringLiteral("種別%1").arg(k), 1});
    for (const auto& [name, bytes] : {std::pair{QStringLiteral("MASTERBK.DBF"), dbaseTable(fields, records)},
                                      std::pair{QStringLiteral("TEAMBK.DBF"), dbaseTable(teamFields, {})}}) {
        QFile f(QDir(folder).filePath(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write the old edition's tables");
    }
    return int(records.size());
}

// The old edition's import by its button, 実 行 of 旧ﾃﾞｰﾀ取込, with several
// organisations kept (the organisation number given at the start): the old
// edition's athletes added to the largest organisation, from the click (the
// question answered Yes) to the lists refilled and painted, the menu's painting
// watched. Each sample's athletes are taken out again and the lists refilled
// (not timed).
void oldEditionImport(const Setup& s)
{
    BenchTable& table = *s.table;
    const int runs = table.runs();
    const QString folder = FolderChooser::defaultFolder();
    const int athletes = writeOldEdition(folder);
    malloc_trim(0);
    state().StartedWithTeamArg = true;
    state().CurrentTeamNo = s.largestTeam;
    const qint64 before = maxRowid();
    FormTMENU& menu = openMenu();
    menu.showPage(3, 1); // the page of its button and its status, as the user sees it
    std::vector<Measured> samples;
    std::vector<double> paints, gaps;
    for (int i = 0; i < runs; ++i) {
        MsgBox::expectAny(MsgBox::AnsYes);
        MsgBox::expectAny(MsgBox::AnsOK);
        const Opened c = clickPainted(menu, "旧DATA取込");
        const std::deque<MsgBox::Shown> boxes = MsgBox::shownBoxes();
        const QStringList problems = MsgBox::scriptProblems();
        MsgBox::scriptBegin();
        const qint64 stored = rowsAfter(before);
        dropRowsAfter(before);
        menu.LoadSubmissionLists();
        if (!problems.isEmpty() || stored != athletes)
            throw std::runtime_error("the old edition's import by its button stored " + std::to_string(stored) + " of " +
                                     std::to_string(athletes) + " athletes: " +
                                     (boxes.empty() ? std::string() : boxes.back().text.toStdString()) +
                                     problems.join(QLatin1Char('\n')).toStdString());
        samples.push_back(c.m);
        paints.push_back(c.firstPaint);
        gaps.push_back(c.gap);
    }
    closeMenu();
    state().StartedWithTeamArg = false;
    const Measured byButton = medianOf(samples);
    table.add(QStringLiteral("old edition's import by its button, 実 行 of 旧ﾃﾞｰﾀ取込, from the click to the lists "
                             "refilled and painted (%1 athletes of MASTERBK added to one organisation)")
                  .arg(athletes),
              sample(byButton));
    addFirstPaint(table, QStringLiteral("old edition's import: the menu first painted after 実 行, from the click"),
                  medianFirstPaint(paints), byButton.ms);
    addLongestGap(table,
                  QStringLiteral("old edition's import: the longest the menu went without a paint, from the click to "
                                 "the lists refilled and painted"),
                  longest(gaps));
    for (const char* name : {"MASTERBK.DBF", "TEAMBK.DBF"})
        QFile::remove(QDir(folder).filePath(QString::fromLatin1(name)));
}

// The menu's screens and the folder that stands for the floppy.
void prepare(const Setup& s)
{
    Navigation::reset();
    SysmenuScreens::registerAll();
    const QString floppy = QDir(s.outDir).filePath(QStringLiteral("floppy"));
    QDir().mkpath(floppy);
    FolderChooser::setDefaultFolder([floppy] { return floppy; });
    MsgBox::scriptBegin();
}

} // namespace

void transfer(const Setup& s)
{
    prepare(s);
    transferImport(s);
    state().CurrentTeamNo.clear();
}

void run(const Setup& s)
{
    prepare(s);
    // A third of the athletes entered for two events and the relay.
    {
        Db db(DbFile::Main);
        db.execute(QStringLiteral("UPDATE 競技者情報 SET 大会申込 = '1 1' || substr('                    ', 1, 19) || '1' "
                                  "WHERE SeqNo % 3 = 0"));
    }
    const QString one = QStringLiteral("%1 athletes of one organisation").arg(s.largestTeamSize);
    const QString every = QStringLiteral("all %1 athletes, no organisation current").arg(s.swimmers);
    registrationPage(s, one, s.largestTeam);
    registrationPage(s, every, QString());
    entryExport(s, one, s.largestTeam);
    entryExport(s, every, QString());
    transferImport(s);
    oldEditionImport(s);
    state().CurrentTeamNo.clear();
}

void numberImport(const Setup& s)
{
    prepare(s);
    numberImportPage(s);
    state().CurrentTeamNo.clear();
}

void backupAndRestore(const Setup& s)
{
    prepare(s);
    backupRestorePage(s);
    state().CurrentTeamNo.clear();
}

} // namespace MenuBench
