// The benchmark of the main operations at scale: generates an installation of N
// athletes in a temporary program folder and times, through the system's own
// functions, the start-up to the opening screen, the organisation load, the
// athlete page, the athlete file, the transfer import, the selection and stamp by
// keys, the accumulation, the athlete list report to PDF and the opening of the
// competition-entry screen, each beside a plain program doing the same work where
// there is one (plain SQLite on a connection of its own, plain iconv, plain
// QPainter), with the peak memory of each. The reads run warm and once more with
// the files' pages dropped from the disk cache. Prints one table (Markdown) with
// the machine's load. A benchmark, not a test: it asserts no time.
//   kairon_bench [N] [--runs R] [--only SECTION,...] [--keep]
//   N athletes (10000), the median of R runs (3), only the sections named (all);
//   --keep leaves the generated installation in its temporary folder.
#include "Baselines.h"
#include "BenchData.h"
#include "BenchTable.h"
#include "EntryBench.h"
#include "MenuBench.h"
#include "PageBench.h"
#include "PaintWatch.h"

#include "Clock.h"
#include "Fonts.h"
#include "Form初画面.h"
#include "Forms.h"
#include "KaironScreens.h"
#include "PainterCanvas.h"
#include "PrintSelect.h"
#include "ReportOutput.h"
#include "SwimmerLists.h"
#include "ColumnKinds.h"
#include "Database.h"
#include "ExchangeFields.h"
#include "ExchangeLayouts.h"
#include "MDBManager.h"
#include "MDBManagerExchange.h"
#include "MFileManager.h"
#include "MsgBox.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "State.h"
#include "TimeAccumulation.h"
#include "WorkProgress.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {

double timed(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

using Sample = BenchTable::Sample;

// Drops the file's pages from the disk cache (written out first), so that the
// next read comes from the disk: a cold read of that file alone.
void dropFromCache(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path.toStdString());
    ::fdatasync(fd);
    const int rc = ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
    if (rc != 0)
        throw std::runtime_error("cannot drop the cached pages of " + path.toStdString());
}

qint64 maxRowid(const QString& table)
{
    Db db(DbFile::Main);
    Query q(db, QStringLiteral("SELECT COALESCE(MAX(rowid), 0) AS n FROM \"%1\"").arg(table));
    q.exec();
    q.next();
    return q.value(QStringLiteral("n")).toLongLong();
}

QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return QString::fromUtf8(f.readAll());
}

int swimmerCount()
{
    Db db(DbFile::Main);
    Query q(db, QStringLiteral("SELECT COUNT(*) AS n FROM 競技者情報"));
    q.exec();
    q.next();
    return q.integer(QStringLiteral("n"));
}

// The values DBMSaveChanged stores for a record, for the plain INSERTs.
QList<QVariantList> storedValues(QList<SwimmerRecord> list, const QString& team, QStringList& columns)
{
    const QStringList& names = ExchangeLayout::SwimmerColumns();
    const QString table = QStringLiteral("競技者情報");
    QList<QVariantList> rows;
    for (SwimmerRecord& r : list) {
        const auto fields = ExchangeFields::swimmer(r);
        QVariantList row;
        columns.clear();
        for (int i = 0; i < 51; ++i) {
            if (!fields[i] || i == 48 || i == 49)
                continue;
            columns << names[i];
            row << ColumnKinds::toDatabase(*fields[i], ColumnKinds::of(table, names[i]), names[i]);
        }
        columns << QStringLiteral("団体番号") << QStringLiteral("選手種目") << QStringLiteral("長水TIME")
                << QStringLiteral("短水TIME") << QStringLiteral("申請ステータス");
        row << team << joinValues(r.選手種目).toText() << joinValues(r.長水TIME).toText()
            << joinValues(r.短水TIME).toText() << 0;
        rows << row;
    }
    return rows;
}

void dropSwimmerIndexes()
{
    Db db(DbFile::Main);
    Query q(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = '競技者情報' "
                               "AND name <> '競技者情報_氏名性別生年月日' AND sql IS NOT NULL"));
    q.exec();
    QStringList names;
    while (q.next())
        names << q.text(QStringLiteral("name"));
    for (const QString& n : names)
        db.execute(QStringLiteral("DROP INDEX \"%1\"").arg(n));
}

// What the sections share: the installation, the output folder and the athletes
// loaded once.
struct Context {
    int n = 0;
    BenchTable* table = nullptr;
    BenchData::Installation inst;
    QString outDir;
    QList<SwimmerRecord> all;
    double load = -1; // the median of the plain athlete load by the system's loader

    double median(const std::function<double()>& one) const { return table->median(one); }
    QString out(const char* name) const { return QDir(outDir).filePath(QString::fromUtf8(name)); }
    // Every athlete with private data, as the athlete file's export loads them.
    double loadAll()
    {
        if (load < 0)
            load = median([&] {
                all.clear();
                return timed([&] { MDBManager::DBMLoadSwimmers(all, {}, true); });
            });
        return load;
    }
};

void openSection(Context& c)
{
    dropSwimmerIndexes();
    c.table->add(QStringLiteral("first open of a database without the athlete indexes"), timed([] { Db db(DbFile::Main); }));
    if (swimmerCount() != c.n)
        throw std::runtime_error("rows lost while the indexes were added");
    c.table->add(QStringLiteral("open of the main database"), c.median([] { return timed([] { Db db(DbFile::Main); }); }));
}

// The marks a year of use leaves, which the first start of the next fiscal year
// resets: every athlete transferred, exported and applied for, every organisation
// exported and applied for, the last roll-over a year ago. Not timed.
void markYearOfUse()
{
    Db db(DbFile::Main);
    Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM 年度処理"));
    db.execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES ('2024')"));
    db.execute(QStringLiteral("UPDATE 競技者情報 SET 期中異動 = '1', エクスポート日付 = '2025-03-01 10:00:00', 状態管理 = '3'"));
    db.execute(QStringLiteral("UPDATE 登録団体情報 SET エクスポート日付 = '2025-03-01 10:00:00', 登録管理 = '1'"));
    tx.commit();
}

// A roll-over that left a mark in place did not do the work it was timed for.
void requireRolledOver()
{
    Db db(DbFile::Main);
    Query q(db, QStringLiteral("SELECT (SELECT COUNT(*) FROM 競技者情報 WHERE 期中異動 <> '0' OR エクスポート日付 IS NOT NULL "
                               "OR 状態管理 <> '0') + (SELECT COUNT(*) FROM 登録団体情報 WHERE エクスポート日付 IS NOT NULL "
                               "OR 登録管理 <> '0') AS n"));
    q.exec();
    if (!q.next() || q.integer(QStringLiteral("n")) != 0)
        throw std::runtime_error("the roll-over left marks in place");
}

// Now on the clock that every process of the machine shares (CLOCK_MONOTONIC), in
// nanoseconds: the start-up probe's times are read on it by the process that
// launched it.
qint64 monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The start-up probe: this program started again in a process of its own, on the
// installation's program folder, to start as KAIRON starts (the opening screen
// loaded, its start-up sequence run, shown) and to tell on the shared clock when
// the opening screen was first painted, when the roll-over's window was, the
// longest the roll-over went without painting it, and its peak memory.
int startProbe(const QString& programFolder)
{
    const qint64 began = monotonicNs();
    PaintWatch rollOver(QStringLiteral("RollOverProgress"));
    PaintWatch opening(QStringLiteral("Form初画面"));
    ProgramFolder::setPath(programFolder);
    Clock::setFixed(QDateTime(QDate(2025, 6, 1), QTime(10, 0)));
    MsgBox::scriptBegin();
    registerKaironScreens();
    Form初画面& f = Forms::load<Form初画面>();
    if (f.rollOverFailed())
        return 1;
    Forms::show(f);
    rollOver.end();
    QElapsedTimer waited;
    waited.start();
    while (opening.firstPaintMs() < 0 && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (opening.firstPaintMs() < 0)
        return 1;
    std::printf("painted %lld\nwindow %lld %.3f\nrss %.1f\n", static_cast<long long>(began + qint64(opening.firstPaintMs() * 1e6)),
                static_cast<long long>(rollOver.firstPaintMs() < 0 ? -1 : began + qint64(rollOver.firstPaintMs() * 1e6)),
                rollOver.longestGapMs(), BenchTable::peakRssMb());
    std::fflush(stdout);
    Forms::unloadAll();
    return 0;
}

// One start of the program timed from the launch of its process to its opening
// screen painted, as the probe tells it.
struct Start {
    Sample toPainted;        // from the launch; peak: the process's whole peak memory
    double windowFirst = -1; // the roll-over's window first painted, from the launch
    double windowGap = 0;    // the longest the roll-over went without painting it
};

Start launchAndStart()
{
    QProcess p;
    const qint64 launched = monotonicNs();
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--start-probe"), ProgramFolder::path()});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("the start-up probe failed: " + p.readAllStandardError().toStdString());
    Start out;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.value(0) == "painted")
            out.toPainted.ms = double(f.value(1).toLongLong() - launched) / 1e6;
        else if (f.value(0) == "window" && f.value(1).toLongLong() >= 0)
            out.windowFirst = double(f.value(1).toLongLong() - launched) / 1e6;
        if (f.value(0) == "window")
            out.windowGap = f.value(2).toDouble();
        else if (f.value(0) == "rss")
            out.toPainted.peakMb = f.value(1).toDouble();
    }
    if (out.toPainted.ms < 0)
        throw std::runtime_error("the start-up probe told no paint");
    return out;
}

// The start-up as the user waits for it: from the launch of the program's process
// (its libraries loaded, the opening screen loaded with its start-up sequence,
// the registration screen built hidden) to the opening screen painted, each
// sample a process of its own.
void startUpSection(Context& c)
{
    // The first start of a fiscal year after a year of use: every athlete's marks
    // rolled over in every sample, its window watched.
    std::vector<Start> starts;
    const Sample rolled = c.table->medianSample([&] {
        markYearOfUse();
        starts.push_back(launchAndStart());
        requireRolledOver();
        return starts.back().toPainted;
    });
    // The median first paint of the window; the longest time unpainted in any sample.
    std::vector<double> firstPaints;
    double gap = 0;
    for (const Start& st : starts) {
        firstPaints.push_back(st.windowFirst);
        gap = std::max(gap, st.windowGap);
    }
    std::sort(firstPaints.begin(), firstPaints.end());
    const double firstPaint = firstPaints[firstPaints.size() / 2];
    const bool windowInTime = firstPaint >= 0 && firstPaint < 500;
    const bool fits = rolled.ms < 500;
    c.table->addGoal(QStringLiteral("start-up, from the launch of the process to the opening screen painted, first in a "
                                    "fiscal year (every athlete's and organisation's marks and export dates set, all "
                                    "rolled over)"),
                     rolled, QStringLiteral("< 0.5 s, or its window by then"), fits || windowInTime,
                     QStringLiteral("peak RSS: the process's whole"));
    // Where the start-up does not fit the half second, the window must be up by then.
    c.table->addGoal(QStringLiteral("the roll-over's progress window first painted, from the launch of the process"),
                     Sample{firstPaint, -1}, QStringLiteral("< 0.5 s where the start-up takes longer"), fits || windowInTime,
                     firstPaint < 0 ? QStringLiteral("not shown") : QString());
    c.table->addLimit(QStringLiteral("the longest the roll-over went without a paint of its window"), gap, 500,
                      QStringLiteral("< 0.5 s"));
    // The roll-over alone beside a plain program doing the same: both reset the
    // marks of a year of use in each sample, in turn.
    const auto [own, plain] = c.table->inTurn(
        [&] {
            markYearOfUse();
            const Sample s = BenchTable::measure([] {
                if (!MDBManager::RunFiscalYearRollOver())
                    throw std::runtime_error("no roll-over ran");
            });
            requireRolledOver();
            return s;
        },
        [&] {
            markYearOfUse();
            const Sample s = BenchTable::measure([] { Plain::rollOver(QStringLiteral("2025")); });
            requireRolledOver();
            return s;
        });
    c.table->addRatio(QStringLiteral("fiscal-year roll-over alone, every athlete's marks set (RunFiscalYearRollOver)"), own,
                      plain, 1.5, QStringLiteral("plain: the year recorded, the marked rows reset by two UPDATEs, one commit"));
    c.table->addLimit(QStringLiteral("start-up, from the launch of the process to the opening screen painted"),
                      c.table->medianSample([] { return launchAndStart().toPainted; }), 500, QStringLiteral("< 0.5 s"),
                      QStringLiteral("peak RSS: the process's whole"));
}

void teamsSection(Context& c)
{
    const auto [own, plain] = c.table->inTurnWork(
        [] {
            QList<TeamRecord> teams;
            MDBManager::DBMLoadTeams(teams, {});
        },
        [] { Plain::select(QStringLiteral("SELECT * FROM 登録団体情報 ORDER BY 団体番号")); });
    c.table->add(QStringLiteral("organisation load, all (DBMLoadTeams)"), own, plain, QStringLiteral("plain: SELECT"));
}

// The athlete file's own functions, which the exchange work is built of; no
// screen calls them as they stand here, so their rows carry no goal (the screens'
// paths through them are timed with their buttons in the system menu's rows).
void fileSection(Context& c)
{
    BenchTable& table = *c.table;
    c.loadAll();
    const QString plainSelect = QStringLiteral("SELECT * FROM 競技者情報 ORDER BY 団体番号, SeqNo");
    const auto load = [&] {
        c.all.clear();
        MDBManager::DBMLoadSwimmers(c.all, {}, true);
    };
    const auto [loaded, plainLoaded] = table.inTurnWork(load, [&] { Plain::select(plainSelect); });
    table.add(QStringLiteral("athlete load, all, private data (DBMLoadSwimmers)"), loaded, plainLoaded,
              QStringLiteral("plain: SELECT"));
    const QString mainDb = Plain::mainFile();
    const auto [coldLoad, plainColdLoad] = table.inTurn(
        [&] {
            dropFromCache(mainDb);
            return BenchTable::measure(load);
        },
        [&] {
            dropFromCache(mainDb);
            return BenchTable::measure([&] { Plain::select(plainSelect); });
        });
    table.add(QStringLiteral("athlete load, cold cache"), coldLoad, plainColdLoad,
              QStringLiteral("the database file's pages dropped from the disk cache before each run"));
    const QString file = c.out("Krnmerdt.csv");
    const QString plainFile = c.out("plain.csv");
    const auto [written, plainWritten] = table.inTurnWork([&] { MFileManager::FMWriteCSV_Swimmer(c.all, file); },
                                                          [&] { Plain::exportSwimmers(plainFile, true); });
    table.add(QStringLiteral("athlete file write (FMWriteCSV_Swimmer)"), written);
    table.add(QStringLiteral("athlete file export: load + write"),
              Sample{loaded.ms + written.ms, std::max(loaded.peakMb, written.peakMb)}, plainWritten,
              QStringLiteral("plain: SELECT, quote, one iconv to code page 932, write"));
    if (readText(file) != readText(plainFile))
        table.remark(QStringLiteral("Note: the plain exporter's file differs from the system's."));
    QList<SwimmerRecord> read;
    const auto readBack = [&] {
        read.clear();
        MFileManager::FMReadCSV_Swimmer(read, file);
    };
    const auto [readOwn, readPlain] = table.inTurnWork(readBack, [&] { Plain::readAndSplit(file); });
    table.add(QStringLiteral("athlete file read (FMReadCSV_Swimmer)"), readOwn, readPlain,
              QStringLiteral("plain: read, one iconv pass, split into views"));
    const auto [coldRead, plainColdRead] = table.inTurn(
        [&] {
            dropFromCache(file);
            return BenchTable::measure(readBack);
        },
        [&] {
            dropFromCache(file);
            return BenchTable::measure([&] { Plain::readAndSplit(file); });
        });
    table.add(QStringLiteral("athlete file read, cold cache"), coldRead, plainColdRead,
              QStringLiteral("the file's pages dropped from the disk cache before each run"));
    if (read.size() != c.all.size())
        throw std::runtime_error("the file read back does not hold every athlete");
}

// One key per athlete, as the submission selects and stamps.
void keysSection(Context& c)
{
    c.loadAll();
    SwimmerCriteria keyed;
    QList<QPair<QString, qint64>> keys;
    for (const SwimmerRecord& r : c.all) {
        keyed.Keys.append({r.団体番号, r.SeqNo});
        keys.append({r.団体番号, r.SeqNo});
    }
    QList<SwimmerRecord> selected;
    const auto [chosen, plainChosen] = c.table->inTurnWork(
        [&] {
            selected.clear();
            MDBManager::DBMLoadSwimmers(selected, keyed, true);
        },
        [&] {
            if (Plain::selectByKeys(keys) != keys.size())
                throw std::runtime_error("the plain selection by keys missed athletes");
        });
    c.table->add(QStringLiteral("selection by keys, one per athlete (DBMLoadSwimmers)"), chosen, plainChosen,
                 QStringLiteral("plain: one prepared SELECT per key"));
    if (selected.size() != c.all.size())
        throw std::runtime_error("the selection by keys missed athletes");
    const QString stamp = QStringLiteral("2025/06/01 10:00:00");
    // Both sides stamp athletes not stamped yet: the stamps are taken off before
    // each sample (not timed), so that every sample writes every row.
    const auto unstamp = [] {
        Db db(DbFile::Main);
        db.execute(QStringLiteral("UPDATE 競技者情報 SET 申請ステータス = 0, エクスポート日付 = NULL"));
    };
    const auto [stamped, plainStamped] = c.table->inTurn(
        [&] {
            unstamp();
            return BenchTable::measure([&] {
                Db db(DbFile::Main);
                Transaction tx(db);
                MDBManager::DBMSetAppStatus_Swimmer(keyed, 1, stamp, 0);
                tx.commit();
            });
        },
        [&] {
            unstamp();
            return BenchTable::measure([&] { Plain::stampByKeys(keys, 1, QStringLiteral("2025-06-01 10:00:00")); });
        });
    c.table->add(QStringLiteral("status stamp by keys, committed (DBMSetAppStatus_Swimmer)"), stamped, plainStamped,
                 QStringLiteral("plain: one prepared UPDATE per key by the primary key, one committed transaction; "
                                "the stamps taken off before each sample"));
}

// Athletes of another installation, born 60 years earlier, so none is stored yet.
// Each import is committed, then taken out again (not timed).
void transferSection(Context& c)
{
    c.loadAll();
    QList<SwimmerRecord> incoming = c.all;
    for (SwimmerRecord& r : incoming)
        r.生年月日 = FieldValue::text(BenchData::transferBirthDate(r.生年月日.toText()));
    const QString transferFile = c.out("transfer.csv");
    MFileManager::FMWriteCSV_Swimmer(incoming, transferFile);
    const QString team = c.inst.teams.value(1);
    const QString table = QStringLiteral("競技者情報");
    const qint64 last = maxRowid(table);
    const auto takeOut = [&] { Plain::removeRowsFrom(table, last + 1); };
    QStringList columns;
    const QList<QVariantList> plainRows = storedValues(incoming, team, columns);
    // The exchange library's functions on their own (the transfer import's button
    // is timed in the system menu's rows): no goal.
    const auto [imported, plainImported] = c.table->inTurn(
        [&] {
            const Sample s = BenchTable::measure([&] {
                Db db(DbFile::Main);
                Transaction tx(db);
                QList<SwimmerRecord> list;
                MFileManager::FMReadCSV_Swimmer(list, transferFile);
                MDBManager::DBMSaveChanged(list, team);
                tx.commit();
            });
            takeOut();
            return s;
        },
        [&] {
            const Sample s = BenchTable::measure([&] {
                Plain::readAndSplit(transferFile);
                Plain::insertRows(table, columns, plainRows);
            });
            takeOut();
            return s;
        });
    c.table->add(QStringLiteral("transfer import: file read + append, committed (FMReadCSV_Swimmer, DBMSaveChanged)"),
                 imported, plainImported,
                 QStringLiteral("plain: read and split, prepared INSERTs of values made beforehand, one commit"));
    const auto [appended, plainAppended] = c.table->inTurn(
        [&] {
            const Sample s = BenchTable::measure([&] {
                Db db(DbFile::Main);
                Transaction tx(db);
                MDBManager::DBMSaveChanged(incoming, team);
                tx.commit();
            });
            takeOut();
            return s;
        },
        [&] {
            const Sample s = BenchTable::measure([&] { Plain::insertRows(table, columns, plainRows); });
            takeOut();
            return s;
        });
    c.table->add(QStringLiteral("append, committed (DBMSaveChanged)"), appended, plainAppended,
                 QStringLiteral("plain: prepared INSERTs in one committed transaction"));
    if (swimmerCount() != c.n)
        throw std::runtime_error("an import taken out again left rows");
}

// TOKEI's accumulation of both sexes and both courses, the screen's progress bar
// painted as it goes: the first run of a competition (every result row new) and a
// run repeated over the same competition (the usual update).
void accumulationSection(Context& c)
{
    QProgressBar bar;
    bar.resize(300, 20);
    bar.show();
    const QString competition = QStringLiteral("2025001");
    const auto emptyTimes = [] {
        Db times(DbFile::Times);
        for (int t = 0; t < 4; ++t)
            times.execute(QStringLiteral("DELETE FROM TIMEMST%1").arg(t));
    };
    // The rows each side wrote in its last run: both must do the same work.
    int systemWrote = 0;
    int plainWrote = 0;
    const auto system = [&] {
        systemWrote = 0;
        for (int course = 0; course < 2; ++course)
            for (int sex = 0; sex < 2; ++sex) {
                TimeAccumulation::Request request;
                request.competitionNo = competition;
                request.sex = sex;
                request.course = course;
                const auto result = TimeAccumulation::run(request, [&](int percent) {
                    if (bar.value() != percent) {
                        bar.setValue(percent);
                        bar.repaint();
                    }
                });
                systemWrote += result.rowsAdded + result.rowsChanged;
            }
    };
    const auto plain = [&] {
        plainWrote = 0;
        for (int course = 0; course < 2; ++course)
            for (int sex = 0; sex < 2; ++sex)
                plainWrote += Plain::accumulate(competition, sex, course);
    };
    const auto sameWork = [&](const char* run) {
        if (systemWrote != plainWrote)
            throw std::runtime_error(std::string("the accumulation's ") + run + " run wrote " +
                                     std::to_string(systemWrote) + " rows, its plain program " +
                                     std::to_string(plainWrote));
    };
    // The system's and the plain program's samples are taken in turn, so that a
    // change of the machine's load falls on both sides alike; each row gives the
    // median of each side's samples. `prepare` readies the table for a side's run.
    using Work = std::function<void()>;
    const auto inTurn = [&](const std::function<void(const Work&)>& prepare) {
        std::vector<Sample> own, plainOnes;
        for (int i = 0; i < c.table->runs(); ++i) {
            prepare(system);
            own.push_back(BenchTable::measure(system));
            prepare(plain);
            plainOnes.push_back(BenchTable::measure(plain));
        }
        const auto median = [&](const std::vector<Sample>& samples) {
            size_t next = 0;
            return c.table->medianSample([&] { return samples[next++]; });
        };
        return std::pair{median(own), median(plainOnes)};
    };
    // First run: every result row new. Repeated run: over the rows the same side
    // wrote in a run just before.
    const auto [firstRun, firstPlain] = inTurn([&](const Work&) { emptyTimes(); });
    sameWork("first");
    c.table->addRatio(QStringLiteral("accumulation, both sexes and courses, first run (TimeAccumulation::run × 4)"), firstRun,
                      firstPlain, 1.5, QStringLiteral("plain: one SELECT per sex, prepared INSERTs, one commit each"));
    const auto [repeatedRun, repeatedPlain] = inTurn([&](const Work& work) {
        emptyTimes();
        work();
    });
    sameWork("repeated");
    c.table->addRatio(QStringLiteral("accumulation, both sexes and courses, repeated run"), repeatedRun, repeatedPlain,
                      1.5, QStringLiteral("plain: stored rows read, changed rows updated, one commit each"));
    c.table->addLimit(QStringLiteral("accumulation per 10,000 athletes, one sex and course, first run"),
                      firstRun.ms / 4 / c.n * 10000 * 2, 1000, QStringLiteral("< 1 s"));
}

// The athlete list of the print menu, drawn into a PDF file, in the largest
// organisation and with no organisation current (every athlete), through the
// report output the print menu uses: its progress window watched from the start
// of the report (the click) for when it is first painted and the longest the
// report went without painting it.
void reportSection(Context& c)
{
    const auto list = [&](const QString& label, const QString& teamNo) {
        // The report reads the organisation's header values itself.
        state().CurrentTeamNo = teamNo;
        QStringList notices;
        const Notifier notify = [&](const Notice& r) { notices << r.text; };
        int run = 0;
        qint64 bytes = 0;
        std::vector<double> firstPaints;
        double gap = 0;
        const QString plainFile = c.out("plain-list.pdf");
        int pages = 0;
        QString pdf;
        ReportOutput::setFactory([&](const QString& jobName) {
            PainterCanvas::Options o;
            o.jobName = QStringLiteral("%1 %2").arg(jobName).arg(++run);
            o.forcePdf = true;
            o.pdfFolder = c.outDir;
            o.tellPdfPath = false;
            return std::unique_ptr<ReportCanvas>(std::make_unique<PainterCanvas>(o));
        });
        const auto [kairon, plain] = c.table->inTurn(
            [&] {
                ReportLayout::ReportResult result;
                PaintWatch watch(QStringLiteral("ReportProgress"));
                const Sample s = BenchTable::measure([&] {
                    const std::unique_ptr<ReportCanvas> canvas = ReportOutput::open(QStringLiteral("競技者登録情報一覧表"));
                    auto request = PrintSelect::PrintRequestFromState();
                    result = PRINT020::PrintSwimmerList({}, request, *canvas, notify);
                    pdf = static_cast<PainterCanvas*>(canvas.get())->pdfPath();
                });
                watch.end();
                firstPaints.push_back(watch.firstPaintMs());
                gap = std::max(gap, watch.longestGapMs());
                bytes = QFileInfo(pdf).size();
                if (!result.printed || !bytes)
                    throw std::runtime_error("the list report was not written: " + result.box.text.toStdString());
                QFile::remove(pdf);
                return s;
            },
            [&] { return BenchTable::measure([&] { pages = Plain::listToPdf(plainFile, teamNo); }); });
        ReportOutput::resetFactory();
        c.table->addRatio(QStringLiteral("list report to PDF (PRINT020::PrintSwimmerList, %1, %2 pages, %3 MB)")
                              .arg(label)
                              .arg(pages)
                              .arg(double(bytes) / 1e6, 0, 'f', 1),
                          kairon, plain, 2,
                          QStringLiteral("plain: one SELECT, one text a line, QPainter to PDF, %1 MB")
                              .arg(double(QFileInfo(plainFile).size()) / 1e6, 0, 'f', 1));
        std::sort(firstPaints.begin(), firstPaints.end());
        const double first = firstPaints[firstPaints.size() / 2];
        // A report over before half a second needs no window.
        c.table->addGoal(QStringLiteral("list report: its progress window first painted, from the start (%1)").arg(label),
                         Sample{first, -1}, QStringLiteral("< 0.5 s where the report takes longer"),
                         kairon.ms < 500 || (first >= 0 && first < 500),
                         first < 0 ? QStringLiteral("not shown") : QString());
        c.table->addLimit(QStringLiteral("list report: the longest it went without painting its window (%1)").arg(label), gap,
                          500, QStringLiteral("< 0.5 s"));
        if (!notices.isEmpty())
            c.table->remark(QStringLiteral("Note: the list report told: ") + notices.join(QStringLiteral("; ")));
    };
    list(QStringLiteral("%1 athletes of one organisation").arg(c.inst.largestTeamSize), c.inst.teams.first());
    list(QStringLiteral("all %1 athletes, no organisation current").arg(c.n), QString());
}

// The athlete page, last: its saves add athletes.
void pageSection(Context& c)
{
    int next = 0;
    // The plain saves keep their connection from one save to the next; it is
    // opened before them and closed after (the system holds the file while it is
    // open).
    const auto plainSaves = [&] {
        Plain::Saver saver(c.inst.teams.first());
        return c.median([&] { return timed([&] { saver.save(next++); }); });
    };
    const auto page = [&](const QString& label, const QString& teamNo) {
        PageBench::open(teamNo);
        std::vector<PageBench::SaveTimes> saves;
        for (int i = 0; i < c.table->runs(); ++i)
            saves.push_back(PageBench::saveSwimmer(next++));
        int k = 0;
        c.table->add(QStringLiteral("athlete check (ValidateSwimmerInput, %1)").arg(label),
                     c.median([&] { return saves[size_t(k++)].check; }));
        k = 0;
        const double save = c.median([&] { return saves[size_t(k++)].write; });
        c.table->addLimit(QStringLiteral("athlete save (SaveSwimmerRecord, %1)").arg(label), save, 20,
                          QStringLiteral("< 20 ms"));
        c.table->add(QStringLiteral("athlete save beside a plain save"), save, plainSaves(),
                     QStringLiteral("plain: an INSERT and the organisation's counts counted afresh, one commit, on a connection kept open"));
        c.table->addLimit(QStringLiteral("athlete page shown, picker filled (%1)").arg(label),
                          c.median([] { return PageBench::showSwimmerPage(); }), 500, QStringLiteral("< 0.5 s"));
        c.table->addLimit(QStringLiteral("athlete picker drop-down opened (%1)").arg(label),
                          c.median([] { return PageBench::openPicker(); }), 100, QStringLiteral("< 100 ms"));
        const double page = c.median([&] { return PageBench::registerNewSwimmer(next++); });
        c.table->addLimit(QStringLiteral("athlete page after a save, usable again (%1)").arg(label), page, 100,
                          QStringLiteral("< 100 ms"));
        // The page commits once (the athlete with the organisation's counts).
        c.table->add(QStringLiteral("athlete page after a save beside a plain save"), page, plainSaves(),
                     QStringLiteral("plain: an INSERT and the organisation's counts counted afresh, one commit, on a connection kept open"));
        const int count = PageBench::pickerCount();
        int step = 0;
        c.table->add(QStringLiteral("next athlete ▶ (%1)").arg(label), c.median([&] {
                         return PageBench::stepSwimmer(true, (count / 2 + 7 * step++) % (count - 1));
                     }));
        c.table->add(QStringLiteral("previous athlete ◀ (%1)").arg(label), c.median([&] {
                         return PageBench::stepSwimmer(false, 1 + (count / 3 + 7 * step++) % (count - 1));
                     }));
        PageBench::close();
    };
    page(QStringLiteral("%1 athletes of one organisation").arg(c.inst.largestTeamSize), c.inst.teams.first());
    page(QStringLiteral("all %1 athletes, no organisation current").arg(c.n), QString());
}

// The individual competition-entry screen opened on the largest organisation:
// every athlete of it listed.
void entrySection(Context& c)
{
    int listed = 0;
    const double ms = c.median([&] { return EntryBench::open(c.inst.teams.first(), listed); });
    c.table->addLimit(QStringLiteral("the competition-entry screen opened (KRN 1200, %1 athletes of one organisation, "
                                     "%2 listed)")
                          .arg(c.inst.largestTeamSize)
                          .arg(listed),
                      ms, 500, QStringLiteral("< 0.5 s"));
}

// What the system menu's sections are given of the installation.
MenuBench::Setup menuSetup(const Context& c)
{
    MenuBench::Setup s;
    s.table = c.table;
    s.swimmers = c.n;
    s.largestTeam = c.inst.teams.first();
    s.largestTeamSize = c.inst.largestTeamSize;
    s.outDir = c.outDir;
    return s;
}

// The system menu through its buttons (its own file): last but one, its imports
// and exports stamp and add athletes for a while.
void menuSection(Context& c)
{
    MenuBench::run(menuSetup(c));
}

// The registration-number import by its button; it leaves the largest
// organisation's athletes with the numbers of its file.
void numbersSection(Context& c)
{
    MenuBench::numberImport(menuSetup(c));
}

// The backup of the whole database and its restore, through the system menu's
// buttons.
void backupSection(Context& c)
{
    MenuBench::backupAndRestore(menuSetup(c));
    if (swimmerCount() != c.n)
        throw std::runtime_error("the restore did not put every athlete back");
}

const std::pair<const char*, void (*)(Context&)> kSections[] = {
    {"open", openSection},   {"startup", startUpSection}, {"teams", teamsSection},
    {"file", fileSection},   {"keys", keysSection},       {"transfer", transferSection},
    {"accumulation", accumulationSection}, {"report", reportSection}, {"entry", entrySection},
    {"backup", backupSection}, {"menu", menuSection}, {"numbers", numbersSection}, {"page", pageSection},
};

void runBench(int n, const QStringList& only, bool keep, BenchTable& table)
{
    QTemporaryDir dir;
    dir.setAutoRemove(!keep);
    if (keep)
        std::fprintf(stderr, "the installation is kept in %s\n", qPrintable(dir.path()));
    QDir(dir.path()).mkpath(QStringLiteral("Data"));
    QDir(dir.path()).mkpath(QStringLiteral("out"));
    ProgramFolder::setPath(dir.path());
    Schema::createIfAbsent(ProgramFolder::file(QStringLiteral("Data/MINAMODB.mdb")), Schema::mainSql());
    Schema::createIfAbsent(ProgramFolder::file(QStringLiteral("Data/MINAMOTEMP.mdb")), Schema::mainSql());
    Schema::createIfAbsent(ProgramFolder::file(QStringLiteral("Data/MINAMOTIMEDB.mdb")),
                           readText(QStringLiteral(KAIRON_TIMES_SCHEMA)));
    Context c;
    c.n = n;
    c.table = &table;
    c.outDir = QDir(dir.path()).filePath(QStringLiteral("out"));
    const double generated = timed([&] { c.inst = BenchData::generate(n); });
    std::fprintf(stderr, "generated %d athletes of %lld organisations in %.1f s (largest %d)\n", n,
                 static_cast<long long>(c.inst.teams.size()), generated / 1000, c.inst.largestTeamSize);
    for (const auto& [name, section] : kSections)
        if (only.isEmpty() || only.contains(QLatin1String(name)))
            section(c);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Fonts::installSubstitutions();
    if (app.arguments().value(1) == QLatin1String("--start-probe"))
        return startProbe(app.arguments().value(2));
    int n = 10000;
    int runs = 3;
    QStringList only;
    bool keep = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = args[++i].toInt();
        else if (args[i] == QLatin1String("--keep"))
            keep = true;
        else if (args[i] == QLatin1String("--only") && i + 1 < args.size())
            only = args[++i].split(QLatin1Char(','));
        else
            n = args[i].toInt();
    }
    if (n < 20 || runs < 1) {
        std::fprintf(stderr, "usage: kairon_bench [N >= 20] [--runs R >= 1] [--only SECTION,...] [--keep]\n"
                             "sections: open startup teams file keys transfer accumulation report entry backup menu numbers page\n");
        return 2;
    }
    Clock::setFixed(QDateTime(QDate(2025, 6, 1), QTime(10, 0)));
    MsgBox::scriptBegin(); // a box never waits for an answer
    registerKaironScreens();
    BenchTable table(n, runs);
    const QString loadBefore = BenchTable::loadAverage();
    try {
        runBench(n, only, keep, table);
        table.setConditions(QStringLiteral("Load average (1, 5, 15 min) %1 at the start, %2 at the end; disk cache warm "
                                           "(each file read before) except in the rows marked cold cache; peak RSS: "
                                           "the rise of the resident memory above its level before the work.")
                                .arg(loadBefore, BenchTable::loadAverage()));
    } catch (const AppError& e) {
        std::fprintf(stderr, "kairon_bench: %s (%s)\n", qPrintable(e.description()), qPrintable(e.source()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kairon_bench: %s\n", e.what());
        return 1;
    }
    std::fputs(qPrintable(table.text()), stdout);
    return 0;
}
