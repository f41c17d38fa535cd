#pragma once
#include "MenuBench.h"

#include <QAbstractButton>
#include <QFile>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class BenchTable;
class FormTMENU;
class PaintWatch;
struct BenchSample;

// What the system menu's sections share: the measuring of a sample, the plain
// programs' database connection and the lists read the plain way, and the menu
// driven through its buttons until it is painted.
namespace MenuBench {

// ------------------------------------------------------------ measuring

struct Measured {
    double ms = 0;
    double peakMb = 0; // the growth of the peak RSS over the RSS at the start
};

// The work timed, with the growth of the peak resident memory while it ran.
Measured measure(const std::function<void()>& work);
// The median time of the runs, with the largest memory growth among them.
Measured median(int runs, const std::function<Measured()>& one);
// The system's and the plain program's samples taken in turn, the side that goes
// first changing from pair to pair; the median of each side.
std::pair<Measured, Measured> inTurn(int runs, const std::function<Measured()>& own, const std::function<Measured()>& plain);
// The median of samples already taken.
Measured medianOf(const std::vector<Measured>& all);
// The median of the first paints of a window (-1 when it never came in a sample).
double medianFirstPaint(std::vector<double> firsts);
// A measurement as the table takes it, with its memory.
BenchSample sample(const Measured& m);
// A row of the first paint after a click: within half a second where the work
// takes longer.
void addFirstPaint(BenchTable& table, const QString& work, double firstMs, double workMs);
// A row of the longest the window went without a paint while a button's work ran;
// with `unansweredMs` (PaintWatch::longestUnansweredMs) a row of the longest the
// program's events went unhandled (a screen reader unanswered) too.
void addLongestGap(BenchTable& table, const QString& work, double gapMs, double unansweredMs = -1);
// The longest of the gaps of several samples.
double longest(const std::vector<double>& gaps);
// The memory of a sample (and of its plain program's, unless its time is < 0).
QString memory(const Measured& m, const Measured& plain);

// ------------------------------------------------------------ the plain programs

// A plain program's own connection to the main database (or the file given), each
// commit synced as the program's are.
struct Plain {
    sqlite3* db = nullptr;
    explicit Plain(const QString& file = {});
    ~Plain() { sqlite3_close(db); }
    Plain(const Plain&) = delete;
    Plain& operator=(const Plain&) = delete;
    sqlite3_stmt* prepare(const char* sql);
    void exec(const char* sql);
};

void bindTeam(sqlite3_stmt* st, const QString& team);
std::string column(sqlite3_stmt* st, int c);

using ListRow = std::array<std::string, 11>;
// What the menu's lists show, read the plain way.
std::vector<ListRow> plainLists(const QString& team);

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
bool isMenu(QWidget* w);
// The events posted handled until the window has been painted once more.
void untilPainted(PaintWatch& watch, QWidget& window);
// The menu opened as from the registration screen, painted with its lists filled.
FormTMENU& openMenu();

// A click's sample: its time and memory, the menu's first paint from the click
// (-1: none while it ran) and the longest it went without a paint.
struct Opened {
    Measured m;
    double firstPaint = -1;
    double gap = 0;
    double unanswered = 0;   // the longest its events went unhandled
};
Opened openMenuWatched();
void closeMenu();
// A click, until the window has handled what it posted.
void click(QWidget& menu, const char* name);
// A click timed until its result is painted.
Opened clickPainted(QAbstractButton& button);
Opened clickPainted(QWidget& menu, const char* name);

// The athletes' rows: the highest rowid, how many lie past a rowid, and those
// taken out again (not timed).
qint64 maxRowid();
qint64 rowsAfter(qint64 rowid);
void dropRowsAfter(qint64 rowid);

// ------------------------------------------------------------ the sections

// Each a file of its own: the submission page (opening the menu, ▶▶ and ◀◀, the
// condition move, the registration export), the competition-entry export, the
// transfer preview and import, the registration-number import, the backup and
// restore, the old edition's import.
void registrationPage(const Setup& s, const QString& label, const QString& team);
void entryExport(const Setup& s, const QString& label, const QString& team);
void transferImport(const Setup& s);
void numberImportPage(const Setup& s);
void backupRestorePage(const Setup& s);
void oldEditionImport(const Setup& s);

} // namespace MenuBench
