#include "MenuKit.h"

#include "BenchTable.h"
#include "PaintWatch.h"

#include "Database.h"
#include "Forms.h"
#include "FormTMENU.h"
#include "Navigation.h"
#include "ProgramFolder.h"
#include "ScreenIds.h"
#include "State.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <malloc.h>

namespace MenuBench {

namespace {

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

} // namespace

// ------------------------------------------------------------ measuring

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
void addLongestGap(BenchTable& table, const QString& work, double gapMs, double unansweredMs)
{
    table.addLimit(work, gapMs, 500, QStringLiteral("< 0.5 s"));
    if (unansweredMs >= 0)
        table.addLimit(work + QStringLiteral(": the longest its events went unhandled (a screen reader unanswered)"),
                       unansweredMs, 500, QStringLiteral("< 0.5 s"));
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

Plain::Plain(const QString& file)
{
    const QByteArray path =
        QFile::encodeName(file.isEmpty() ? ProgramFolder::file(QStringLiteral("Data/MINAMODB.mdb")) : file);
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("plain: cannot open the database");
    // Each commit synced as the program's are.
    exec("PRAGMA synchronous=EXTRA");
}

sqlite3_stmt* Plain::prepare(const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("plain: ") + sqlite3_errmsg(db));
    return st;
}

void Plain::exec(const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("plain: ") + sqlite3_errmsg(db));
}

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

// ------------------------------------------------------------ the menu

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
Opened openMenuWatched()
{
    PaintWatch watch(isMenu);
    Opened o;
    o.m = measure([] { openMenu(); });
    watch.end();
    o.firstPaint = watch.firstPaintMs();
    o.gap = watch.longestGapMs();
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
    c.unanswered = watch.longestUnansweredMs();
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

} // namespace MenuBench
