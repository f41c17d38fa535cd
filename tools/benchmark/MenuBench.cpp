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
#include "FolderChooser.h"
#include "FormTMENU.h"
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
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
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
// the machine's load falls on both sides alike; the median of each side.
std::pair<Measured, Measured> inTurn(int runs, const std::function<Measured()>& own, const std::function<Measured()>& plain)
{
    std::vector<Measured> owns, plains;
    for (int i = 0; i < runs; ++i) {
        owns.push_back(own());
        plains.push_back(plain());
    }
    return {median(runs, [&, i = 0]() mutable { return owns[size_t(i++)]; }),
            median(runs, [&, i = 0]() mutable { return plains[size_t(i++)]; })};
}

// A measurement as the table takes it, with its memory.
BenchSample sample(const Measured& m) { return BenchSample{m.ms, m.peakMb}; }

QString memory(const Measured& m, const Measured& plain)
{
    if (plain.ms < 0)
        return QStringLiteral("peak RSS +%1 MB").arg(m.peakMb, 0, 'f', 0);
    return QStringLiteral("peak RSS +%1 MB, plain +%2 MB").arg(m.peakMb, 0, 'f', 0).arg(plain.peakMb, 0, 'f', 0);
}

// ------------------------------------------------------------ the plain programs

struct Plain {
    sqlite3* db = nullptr;
    Plain()
    {
        const QByteArray path = QFile::encodeName(ProgramFolder::file(QStringLiteral("Data/MINAMODB.mdb")));
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("plain: cannot open the database");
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
// by event and sex, both files written under temporary names and renamed into
// place together.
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
        const int sexAt = int(columns.indexOf(QStringLiteral("男女性別")));
        std::array<std::array<int, 23>, 3> counts{}; // men, women, all; position 23 the relay
        std::string line;
        while (sqlite3_step(st) == SQLITE_ROW) {
            line.clear();
            for (int c = 0; c < n; ++c)
                appendItem(line, st, c);
            file.line(line);
            const auto* flags = reinterpret_cast<const char*>(sqlite3_column_text(st, flagsAt));
            const int length = sqlite3_column_bytes(st, flagsAt);
            const std::string sex = column(st, sexAt);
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
    std::vector<std::string_view> items;
    std::vector<size_t> lineStarts;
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
    if (lineStarts.size() < 3)
        return;
    // The columns the import stores: the file's own, less the numbers the
    // database gives and the marks it does not take.
    std::vector<size_t> taken;
    QStringList names{QStringLiteral("団体番号"), QStringLiteral("申請ステータス")};
    for (size_t c = 0; c < lineStarts[1]; ++c) {
        const QString n = Sql::canonical(QString::fromUtf8(items[c].data(), qsizetype(items[c].size())));
        if (n == QLatin1String("団体番号") || n == QLatin1String("SeqNo") || n == QLatin1String("申請ステータス") ||
            n == QLatin1String("エクスポート日付") || n == QLatin1String("異動済み"))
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
    Plain p;
    p.exec("BEGIN");
    sqlite3_stmt* st = p.prepare(sql.constData());
    const QByteArray t = team.toUtf8();
    for (size_t l = 1; l + 1 < lineStarts.size(); ++l) {
        if (lineStarts[l + 1] - lineStarts[l] != lineStarts[1])
            throw std::runtime_error("plain: a line of the transfer file has another number of items");
        const std::string_view* line = items.data() + lineStarts[l];
        sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_STATIC);
        sqlite3_bind_int(st, 2, 0);
        int k = 3;
        for (size_t c : taken) {
            const std::string_view v = line[c];
            if (v == "#NULL#" || v.empty())
                sqlite3_bind_null(st, k++);
            else
                sqlite3_bind_text(st, k++, v.data(), int(v.size()), SQLITE_STATIC);
        }
        if (sqlite3_step(st) != SQLITE_DONE)
            throw std::runtime_error(std::string("plain insert: ") + sqlite3_errmsg(p.db));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    p.exec("COMMIT");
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

FormTMENU& openMenu()
{
    state().ReturnScreen = ReturnTo::Registration;
    if (!Navigation::open(ScreenId::SystemMenu))
        throw std::runtime_error("the system menu did not open");
    FormTMENU* menu = Forms::find<FormTMENU>();
    QApplication::setActiveWindow(menu);
    QCoreApplication::processEvents();
    return *menu;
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

    const Measured open = median(runs, [&] {
        const Measured m = measure([] { openMenu(); });
        closeMenu();
        return m;
    });
    std::vector<ListRow> shown;
    const Measured plainOpen = median(runs, [&] { return measure([&] { shown = plainLists(team); }); });
    table.addLimit(QStringLiteral("opening the system menu (%1)").arg(label), open.ms, 1000, QStringLiteral("< 1 s"),
                   memory(open, plainOpen) + QStringLiteral("; plain: the lists' columns read"));
    table.add(QStringLiteral("opening the system menu beside the plain read (%1)").arg(label), open.ms, plainOpen.ms,
              memory(open, plainOpen));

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
    Measured all{}, back{}, plainAll{}, plainBack{};
    std::vector<Measured> alls, backs;
    for (int i = 0; i < runs; ++i) {
        alls.push_back(measure([&] { click(menu, "btnAll"); }));
        backs.push_back(measure([&] { click(menu, "btnReAll"); }));
    }
    all = median(runs, [&, i = 0]() mutable { return alls[size_t(i++)]; });
    back = median(runs, [&, i = 0]() mutable { return backs[size_t(i++)]; });
    plainAll = median(runs, [&] {
        const Measured m = plainMove(shown, chosen);
        plainMove(chosen, shown);
        return m;
    });
    plainBack = median(runs, [&] {
        plainMove(shown, chosen);
        return plainMove(chosen, shown);
    });
    table.addLimit(QStringLiteral("▶▶ every athlete to the submission list (%1)").arg(label), all.ms, 500,
                   QStringLiteral("< 0.5 s"), memory(all, plainAll) + QStringLiteral("; plain: a linear append"));
    table.add(QStringLiteral("▶▶ beside a plain append (%1)").arg(label), all.ms, plainAll.ms, memory(all, plainAll));
    table.add(QStringLiteral("◀◀ every athlete back (%1)").arg(label), back.ms, plainBack.ms, memory(back, plainBack));

    // The condition 未提出: every athlete not yet exported.
    auto& condition = control<QComboBox>(menu, "cmbTouroku");
    std::vector<Measured> moves;
    for (int i = 0; i < runs; ++i) {
        condition.setEditText(QStringLiteral("未提出"));
        MsgBox::expectAny(MsgBox::AnsOK);
        moves.push_back(measure([&] { click(menu, "cmdZyoken"); }));
        click(menu, "btnReAll");
    }
    MsgBox::scriptBegin();
    const Measured move = median(runs, [&, i = 0]() mutable { return moves[size_t(i++)]; });
    const Measured plainCondition = median(runs, [&] {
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
    table.add(QStringLiteral("condition move 未提出 (%1)").arg(label), move.ms, plainCondition.ms,
              memory(move, plainCondition) + QStringLiteral("; plain: the newest export date looked up, the same test over the rows"));

    // The registration submission by its button, every athlete chosen. Both sides
    // stamp athletes not stamped yet: the stamps are taken off before each sample
    // (not timed), so that every sample writes the stamp of every athlete.
    click(menu, "btnAll");
    const QString floppy = FolderChooser::defaultFolder();
    const QString plainFolder = QDir(s.outDir).filePath(QStringLiteral("plain-submission"));
    QDir().mkpath(plainFolder);
    const auto [submit, plainSubmit] = inTurn(
        runs,
        [&] {
            unstamp(team);
            MsgBox::expectAny(MsgBox::AnsOK);
            const Measured m = measure([&] { click(menu, "登録データ作成"); });
            MsgBox::scriptBegin();
            requireStamped(team);
            return m;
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
    table.addRatio(QStringLiteral("registration export by its button, 実　行 (%1)").arg(label), sample(submit), sample(plainSubmit),
                   1.5, memory(submit, plainSubmit) +
                            QStringLiteral("; plain: the same three files byte for byte (checked), each under a temporary "
                                           "name, flushed, renamed, the folder flushed; the rows stamped in one commit; the "
                                           "stamps taken off before each sample"));
    shown.clear();
    closeMenu();
}

void entryExport(const Setup& s, const QString& label, const QString& team)
{
    BenchTable& table = *s.table;
    const int runs = table.runs();
    state().CurrentTeamNo = team;
    FormTMENU& menu = openMenu();
    const Measured byButton = median(runs, [&] {
        MsgBox::expectAny(MsgBox::AnsYes);
        MsgBox::expectAny(MsgBox::AnsOK);
        const Measured m = measure([&] { click(menu, "大会データ作成"); });
        MsgBox::scriptBegin();
        return m;
    });
    closeMenu();
    const QString folder = FolderChooser::defaultFolder();
    const Measured function =
        median(runs, [&] { return measure([&] { FdEntrySub::ExportEntries(folder, team, {}); }); });
    table.add(QStringLiteral("competition-entry export by its button (%1)").arg(label), byButton.ms, function.ms,
              memory(byButton, function) + QStringLiteral("; beside: FdEntrySub::ExportEntries"));
    FormTMENU& again = openMenu();
    const auto [clicked, plain] = inTurn(
        runs,
        [&] {
            MsgBox::expectAny(MsgBox::AnsYes);
            MsgBox::expectAny(MsgBox::AnsOK);
            const Measured m = measure([&] { click(again, "大会データ作成"); });
            MsgBox::scriptBegin();
            return m;
        },
        [&] { return measure([&] { plainEntries(s.outDir, team); }); });
    closeMenu();
    table.addRatio(QStringLiteral("competition-entry export by its button beside a plain program (%1)").arg(label),
                   sample(clicked), sample(plain), 1.5,
                   memory(clicked, plain) + QStringLiteral("; plain: count, SELECT, quote, iconv, tally, write both files, rename"));
}

void transferImport(const Setup& s)
{
    BenchTable& table = *s.table;
    const int runs = table.runs();
    // Every athlete once more, as another organisation sent them: born 60 years
    // earlier, so none of them is stored yet.
    QList<SwimmerRecord> incoming;
    MDBManager::DBMLoadSwimmers(incoming, {}, true);
    for (SwimmerRecord& r : incoming)
        r.生年月日 = FieldValue::text(BenchData::transferBirthDate(r.生年月日.toText()));
    const QString folder = FolderChooser::defaultFolder();
    const QString file = QDir(folder).filePath(QStringLiteral("Krnmerdt.csv"));
    MFileManager::FMWriteCSV_Swimmer(incoming, file);
    const int lines = int(incoming.size());
    incoming.clear();
    malloc_trim(0);

    state().CurrentTeamNo = s.largestTeam;
    const qint64 before = maxRowid();
    FormTMENU& menu = openMenu();
    std::vector<Measured> refills;
    qsizetype listed = 0;
    const auto [byButton, plain] = inTurn(
        runs,
        [&] {
            MsgBox::expectAny(MsgBox::AnsOK);
            const Measured m = measure([&] { click(menu, "btnKityuTorikomi"); });
            MsgBox::scriptBegin();
            // The refill the button ends with, timed again on its own: the lists read
            // with the athletes just added.
            refills.push_back(measure([&] { menu.LoadSubmissionLists(); }));
            listed = SubmissionSelection::LoadSubmissionLists(s.largestTeam).swimmers.size();
            // A refused file takes no time: it must not pass for a fast import.
            const qint64 stored = rowsAfter(before);
            dropRowsAfter(before);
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
            dropRowsAfter(before);
            return m;
        });
    closeMenu();
    table.addRatio(QStringLiteral("transfer import by its button, %1 lines, lists refilled").arg(lines), sample(byButton),
                   sample(plain), 1.5,
                   memory(byButton, plain) +
                       QStringLiteral("; plain: read, iconv, split into views, prepared INSERTs, the lists' columns read again"));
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
            file += QByteArray("00001") + *k + QByteArray("XXXXXX") +
                    QByteArray::number(2000000 + records) + QByteArray("\r\n");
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
    const auto [byButton, plain] = inTurn(
        runs,
        [&] {
            clear();
            const Measured m = measure([&] { page->Command5->click(); });
            QCoreApplication::processEvents();
            ownWrote = numbered();
            return m;
        },
        [&] {
            clear();
            const Measured m = measure([&] { ::Plain::importNumbers(path, team); });
            plainWrote = numbered();
            return m;
        });
    closeMenu();
    if (ownWrote != plainWrote || ownWrote < records)
        throw std::runtime_error("the number imports wrote " + std::to_string(ownWrote) + " and " +
                                 std::to_string(plainWrote) + " numbers of " + std::to_string(records));
    table.addRatio(QStringLiteral("registration-number import by its button, 登録番号取込 (%1 numbers)").arg(records),
                   sample(byButton), sample(plain), 1.5,
                   memory(byButton, plain) + QStringLiteral("; plain: the file read and its keys converted, the athletes' keys "
                                                            "read, an UPDATE by rowid each, one commit"));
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
        Watched w;
        w.m = measure([&] { click(menu, button); });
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
    const auto inTurnWithPlain = [&](const char* button, const std::function<void()>& plainWork) {
        std::vector<Watched> all;
        std::vector<Measured> plains;
        for (int i = 0; i < runs; ++i) {
            all.push_back(oneClick(button));
            plains.push_back(measure(plainWork));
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

    const auto [saved, plainSaved] = inTurnWithPlain("データ保存", [&] { ::Plain::backup(backup); });
    const double megabytes = double(QFileInfo(backup).size()) / 1e6;
    table.addRatio(QStringLiteral("backup by its button, データ保存 (the whole database, %1 MB)").arg(megabytes, 0, 'f', 0),
                   sample(saved.m), sample(plainSaved), 1.5,
                   panel(saved) + QStringLiteral("; plain: the engine's page copy (online backup) into a temporary file, "
                                                 "flushed, renamed"));
    table.addLimit(QStringLiteral("the longest the backup went without a paint of the progress panel, from the click"), saved.gap, 500,
                   QStringLiteral("< 0.5 s"));

    // The backup the plain program left in place is the engine's copy of the same
    // database: both restore it.
    const auto [restored, plainRestored] =
        inTurnWithPlain("データ復元", [&] { ::Plain::restore(backup, Schema::mainSql()); });
    const auto [restoreAlone, plainAlone] = inTurn(
        runs, [&] { return measure([&] { BuckUpData::Restore(folder); }); },
        [&] { return measure([&] { ::Plain::restore(backup, Schema::mainSql()); }); });
    table.addRatio(QStringLiteral("restore by its button, 保存データ復元 (a backup of %1 MB: checked, copied, put in place, "
                                  "the lists refilled)")
                       .arg(megabytes, 0, 'f', 0),
                   sample(restored.m), sample(plainRestored), 1.5,
                   panel(restored) + QStringLiteral("; plain: integrity check, every value tested, rows copied into a "
                                                    "database made from the schema, one commit, renamed"));
    table.add(QStringLiteral("restore: check + copy + put in place (BuckUpData::Restore)"), sample(restoreAlone),
              sample(plainAlone), QStringLiteral("the button's work without the lists refilled"));
    table.addLimit(QStringLiteral("the longest the restore went without a paint of the progress panel, from the click"), restored.gap, 500,
                   QStringLiteral("< 0.5 s"));
    QFile::remove(backup);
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
