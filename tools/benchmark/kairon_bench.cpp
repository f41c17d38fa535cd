// The benchmark of the main operations at scale: generates an installation of N
// athletes in a temporary program folder and times, as the user waits for them,
// the start-up of KAIRON itself to its opening screen, TOKEI's accumulation and the
// list report by their buttons, the system menu's and the athlete page's work by
// their controls, and through the system's own functions the organisation load, the
// athlete file, the transfer import and the selection and stamp by keys, each
// beside a plain program doing the same work where there is one (plain SQLite on a
// connection of its own, plain iconv, plain QPainter), with the peak memory of
// each. The reads run warm and once more with the files' pages dropped from the
// disk cache. Prints one table (Markdown) with the machine's load. A benchmark, not
// a test: it asserts no time.
//   kairon_bench [N] [--runs R] [--only SECTION,...] [--keep]
//   N athletes (10000), the median of R runs (3), only the sections named (all);
//   --keep leaves the generated installation in its temporary folder.
#include "Baselines.h"
#include "BenchData.h"
#include "BenchTable.h"
#include "EntryBench.h"
#include "MenuBench.h"
#include "OldImportBench.h"
#include "PageBench.h"
#include "PaintWatch.h"

#include "Clock.h"
#include "Fonts.h"
#include "FormKRNTIM2.h"
#include "FormSortSelect.h"
#include "Forms.h"
#include "KaironScreens.h"
#include "Navigation.h"
#include "PainterCanvas.h"
#include "ReportOutput.h"
#include "ColumnKinds.h"
#include "Database.h"
#include "ExchangeFields.h"
#include "ExchangeLayouts.h"
#include "MDBManager.h"
#include "ExchangeLoaders.h"
#include "SwimmerAppender.h"
#include "MFileManager.h"
#include "MsgBox.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "ScreenIds.h"
#include "State.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <csignal>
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

// One sample of work that fills `list`: what an earlier sample left in it is freed
// first, untimed, so that the work cannot take that memory back and hide its own
// peak (the rise is then what a fresh process needs for the work).
template <class List>
Sample freshSample(List& list, const std::function<void()>& work)
{
    list = List();
    return BenchTable::measure(work);
}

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
                all = {};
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
// milliseconds: the painting times KAIRON's process logs are read on it.
double monotonicMs()
{
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                      .count()) /
           1e6;
}

// KAIRON itself, copied into the installation's program folder (the program finds
// its data beside itself), once per run of the benchmark.
QString installedKairon()
{
    const QString target = ProgramFolder::file(QStringLiteral("KAIRON"));
    if (!QFileInfo::exists(target) && !QFile::copy(QStringLiteral(KAIRON_BINARY), target))
        throw std::runtime_error("cannot copy KAIRON into the program folder");
    return target;
}

// One start of KAIRON timed from the launch of its process to its opening screen
// painted.
struct Start {
    Sample toPainted;        // from the launch; peak: the process's whole peak memory
    double windowFirst = -1; // the roll-over's window first painted, from the launch
    double windowGap = 0;    // the longest the roll-over went without painting it
};

// Launches KAIRON as the user does and watches its windows being painted through
// Qt's own log of the painting (the category qt.widgets.painting, each line
// stamped on the shared clock): the opening screen's first flush to the screen
// ends the wait. Its peak memory is read then; it is then ended by SIGTERM, as a
// logout ends it.
Start launchAndStart()
{
    const QString program = installedKairon();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.widgets.painting=true"));
    env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{time boot} %{message}"));
    p.setProcessEnvironment(env);
    p.setProgram(program);
    const double launched = monotonicMs();
    p.start();
    if (!p.waitForStarted(10000))
        throw std::runtime_error("KAIRON did not start");
    Start out;
    double lastWindowPaint = -1;
    QByteArray pending, told;
    QElapsedTimer waited;
    waited.start();
    while (out.toPainted.ms < 0 && waited.elapsed() < 60000 && p.state() == QProcess::Running) {
        p.waitForReadyRead(100);
        pending += p.readAllStandardError();
        qsizetype nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(nl).trimmed();
            pending.remove(0, nl + 1);
            if (!line.contains("Flushing QRegion")) {
                if (!line.contains("qt.widgets") && !line.contains("Marking") && !line.contains("Syncing") &&
                    !line.contains("Drawing") && !line.contains("Sending") && !line.contains("Painting") &&
                    !line.contains("Flushing"))
                    told += line + '\n';
                continue;
            }
            const double at = line.left(line.indexOf(' ')).toDouble() * 1000 - launched;
            if (line.contains("name=\"RollOverProgress")) {
                if (out.windowFirst < 0)
                    out.windowFirst = at;
                else
                    out.windowGap = std::max(out.windowGap, at - lastWindowPaint);
                lastWindowPaint = at;
            } else if (line.contains("name=\"Form")) {
                out.toPainted.ms = at;
                // The roll-over's window is gone once the opening screen is shown.
                if (lastWindowPaint >= 0)
                    out.windowGap = std::max(out.windowGap, at - lastWindowPaint);
                QFile status(QStringLiteral("/proc/%1/status").arg(p.processId()));
                if (status.open(QIODevice::ReadOnly))
                    for (const QByteArray& l : status.readAll().split('\n'))
                        if (l.startsWith("VmHWM:"))
                            out.toPainted.peakMb = l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
                break;
            }
        }
    }
    ::kill(pid_t(p.processId()), SIGTERM);
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished(5000);
    }
    if (out.toPainted.ms < 0)
        throw std::runtime_error("KAIRON's opening screen was never painted: " + (told + p.readAllStandardError()).toStdString());
    if (p.exitStatus() != QProcess::NormalExit)
        throw std::runtime_error("KAIRON did not end by its end request");
    return out;
}

// The start-up as the user waits for it: from the launch of KAIRON's process (its
// libraries loaded, the start-up sequence run, the registration screen built
// hidden) to the opening screen painted, each sample a process of its own.
void startUpSection(Context& c)
{
    // The first start of a fiscal year after a year of use: every athlete's marks
    // rolled over in every sample, its window watched; in turn with a plain
    // program's roll-over followed by a start with nothing to roll over, which is
    // the same work done the careful way.
    std::vector<Start> starts;
    const auto [rolled, plain] = c.table->inTurn(
        [&] {
            markYearOfUse();
            starts.push_back(launchAndStart());
            requireRolledOver();
            return starts.back().toPainted;
        },
        [&] {
            markYearOfUse();
            // KAIRON's process runs on the real date: the fiscal year (from April) of today.
            const QDate today = QDate::currentDate();
            const QString fiscal = QString::number(today.month() >= 4 ? today.year() : today.year() - 1);
            const Sample s = BenchTable::measure([&] { Plain::rollOver(fiscal); });
            requireRolledOver();
            const Sample started = launchAndStart().toPainted;
            return Sample{s.ms + started.ms, started.peakMb};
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
    c.table->addGoal(QStringLiteral("start-up of KAIRON, from the launch of its process to the opening screen painted, "
                                    "first in a fiscal year (every athlete's and organisation's marks and export dates "
                                    "set, all rolled over)"),
                     rolled, QStringLiteral("< 0.5 s, or its window by then"), fits || windowInTime,
                     QStringLiteral("time, and no window by 0.5 s"), QStringLiteral("peak RSS: the process's whole"));
    // Where the start-up does not fit the half second, the window must be up by then.
    c.table->addGoal(QStringLiteral("the roll-over's progress window first painted, from the launch of the process"),
                     Sample{firstPaint, -1}, QStringLiteral("< 0.5 s where the start-up takes longer"), fits || windowInTime,
                     QStringLiteral("first paint"), firstPaint < 0 ? QStringLiteral("not shown") : QString());
    c.table->addLimit(QStringLiteral("the longest the roll-over went without a paint of its window"), gap, 500,
                      QStringLiteral("< 0.5 s"));
    c.table->addRatio(QStringLiteral("the first start of a fiscal year, from the launch to the opening screen painted, "
                                     "beside a plain roll-over and a start with nothing to roll over"),
                      rolled, plain, 1.5,
                      QStringLiteral("plain: the year recorded, the marked rows reset by two UPDATEs, one commit, then "
                                     "KAIRON launched until painted; peak RSS: the processes' whole"));
    c.table->addLimit(QStringLiteral("start-up of KAIRON, from the launch of its process to the opening screen painted"),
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
    // Each load fills an emptied list: the previous sample's list is freed before
    // the sample, not inside it.
    const auto load = [&] { MDBManager::DBMLoadSwimmers(c.all, {}, true); };
    const auto [loaded, plainLoaded] = table.inTurn([&] { return freshSample(c.all, load); },
                                                    [&] { return BenchTable::measure([&] { Plain::select(plainSelect); }); });
    table.add(QStringLiteral("athlete load, all, private data (DBMLoadSwimmers)"), loaded, plainLoaded,
              QStringLiteral("plain: SELECT"));
    const QString mainDb = Plain::mainFile();
    const auto [coldLoad, plainColdLoad] = table.inTurn(
        [&] {
            dropFromCache(mainDb);
            return freshSample(c.all, load);
        },
        [&] {
            dropFromCache(mainDb);
            return BenchTable::measure([&] { Plain::select(plainSelect); });
        });
    table.add(QStringLiteral("athlete load, cold cache"), coldLoad, plainColdLoad,
              QStringLiteral("the database file's pages dropped from the disk cache before each run"));
    const QString file = c.out("Krnmerdt.csv");
    const QString plainFile = c.out("plain.csv");
    table.add(QStringLiteral("athlete file write (FMWriteCSV_Swimmer)"),
              table.sample([&] { MFileManager::FMWriteCSV_Swimmer(c.all, file); }));
    // The export as one piece of work: the list loaded and written, its memory the
    // peak of both (the list is held while it is written).
    const auto [exported, plainExported] = table.inTurn(
        [&] {
            return freshSample(c.all, [&] {
                load();
                MFileManager::FMWriteCSV_Swimmer(c.all, file);
            });
        },
        [&] { return BenchTable::measure([&] { Plain::exportSwimmers(plainFile, true); }); });
    table.add(QStringLiteral("athlete file export: load + write"), exported, plainExported,
              QStringLiteral("plain: SELECT, quote, one iconv to code page 932, write; the same bytes, checked"));
    // Both wrote every athlete: the same bytes.
    if (readText(file) != readText(plainFile))
        throw std::runtime_error("the plain athlete file export wrote other bytes than the system's");
    QList<SwimmerRecord> read;
    const auto readBack = [&] { MFileManager::FMReadCSV_Swimmer(read, file); };
    const auto [readOwn, readPlain] = table.inTurn([&] { return freshSample(read, readBack); },
                                                   [&] { return BenchTable::measure([&] { Plain::readAndSplit(file); }); });
    table.add(QStringLiteral("athlete file read (FMReadCSV_Swimmer)"), readOwn, readPlain,
              QStringLiteral("plain: read, one iconv pass, split into views"));
    const auto [coldRead, plainColdRead] = table.inTurn(
        [&] {
            dropFromCache(file);
            return freshSample(read, readBack);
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
    const auto [chosen, plainChosen] = c.table->inTurn(
        [&] { return freshSample(selected, [&] { MDBManager::DBMLoadSwimmers(selected, keyed, true); }); },
        [&] {
            return BenchTable::measure([&] {
                if (Plain::selectByKeys(keys) != keys.size())
                    throw std::runtime_error("the plain selection by keys missed athletes");
            });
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
    // The stamps each side left, value for value.
    const QString stamps = QStringLiteral("SELECT SeqNo, 申請ステータス, エクスポート日付 FROM 競技者情報");
    quint64 ownStamps = 0, plainStamps = 0;
    const auto [stamped, plainStamped] = c.table->inTurn(
        [&] {
            unstamp();
            const Sample s = BenchTable::measure([&] {
                Db db(DbFile::Main);
                Transaction tx(db);
                MDBManager::DBMSetAppStatus_Swimmer(keyed, 1, stamp, 0);
                tx.commit();
            });
            ownStamps = Plain::rowsDigest(Plain::mainFile(), stamps);
            return s;
        },
        [&] {
            unstamp();
            const Sample s =
                BenchTable::measure([&] { Plain::stampByKeys(keys, 1, QStringLiteral("2025-06-01 10:00:00")); });
            plainStamps = Plain::rowsDigest(Plain::mainFile(), stamps);
            return s;
        });
    if (ownStamps != plainStamps)
        throw std::runtime_error("the plain stamp by keys left other stamps than the system's");
    c.table->add(QStringLiteral("status stamp by keys, committed (DBMSetAppStatus_Swimmer)"), stamped, plainStamped,
                 QStringLiteral("plain: one prepared UPDATE per key by the primary key, one committed transaction; "
                                "the stamps taken off before each sample; the stamps left compared"));
}

// Athletes of another installation, born 60 years earlier and with numbers nobody
// holds, so none is stored yet.
// Each import is committed, then taken out again (not timed).
void transferSection(Context& c)
{
    c.loadAll();
    QList<SwimmerRecord> incoming = c.all;
    for (qsizetype i = 0; i < incoming.size(); ++i) {
        SwimmerRecord& r = incoming[i];
        r.生年月日 = FieldValue::text(BenchData::transferBirthDate(r.生年月日.toText()));
        r.登録番号 = FieldValue::text(BenchData::transferNumber(int(i)));
    }
    const QString transferFile = c.out("transfer.csv");
    MFileManager::FMWriteCSV_Swimmer(incoming, transferFile);
    const QString team = c.inst.teams.value(1);
    const QString table = QStringLiteral("競技者情報");
    const qint64 last = maxRowid(table);
    // The rows each side added, value for value (their keys, which go on rising from
    // run to run, left out); checked before they are taken out again.
    const QString added = QStringLiteral("SELECT * FROM 競技者情報 WHERE rowid > %1").arg(last);
    quint64 ownAdded = 0, plainAdded = 0;
    const auto takeOut = [&](quint64& rows) {
        rows = Plain::rowsDigest(Plain::mainFile(), added, {}, "SeqNo");
        Plain::removeRowsFrom(table, last + 1);
    };
    const auto sameRows = [&](const char* which) {
        if (ownAdded != plainAdded)
            throw std::runtime_error(std::string("the plain ") + which + " stored other values than the system's");
    };
    QStringList columns;
    const QList<QVariantList> plainRows = storedValues(incoming, team, columns);
    // The values the file holds (it carries no competition entries), made
    // beforehand from the file read once (not timed).
    QList<SwimmerRecord> fromFile;
    MFileManager::FMReadCSV_Swimmer(fromFile, transferFile);
    const QList<QVariantList> plainFileRows = storedValues(fromFile, team, columns);
    fromFile.clear();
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
            takeOut(ownAdded);
            return s;
        },
        [&] {
            const Sample s = BenchTable::measure([&] {
                Plain::readAndSplit(transferFile);
                Plain::insertRows(table, columns, plainFileRows);
            });
            takeOut(plainAdded);
            return s;
        });
    sameRows("transfer import");
    c.table->add(QStringLiteral("transfer import: file read + append, committed (FMReadCSV_Swimmer, DBMSaveChanged)"),
                 imported, plainImported,
                 QStringLiteral("plain: read and split, prepared INSERTs of values made beforehand, one commit; the rows "
                                "stored compared value for value"));
    const auto [appended, plainAppended] = c.table->inTurn(
        [&] {
            const Sample s = BenchTable::measure([&] {
                Db db(DbFile::Main);
                Transaction tx(db);
                MDBManager::DBMSaveChanged(incoming, team);
                tx.commit();
            });
            takeOut(ownAdded);
            return s;
        },
        [&] {
            const Sample s = BenchTable::measure([&] { Plain::insertRows(table, columns, plainRows); });
            takeOut(plainAdded);
            return s;
        });
    sameRows("append");
    c.table->add(QStringLiteral("append, committed (DBMSaveChanged)"), appended, plainAppended,
                 QStringLiteral("plain: prepared INSERTs in one committed transaction; the rows stored compared value for "
                                "value"));
    if (swimmerCount() != c.n)
        throw std::runtime_error("an import taken out again left rows");
}

// TOKEI's accumulation screen (記録抽出処理) driven through its button: 実 行 once
// for each sex and course, each click timed until the screen is painted with its
// counts, its progress bar watched: the first run of a competition (every result
// row new) and a run repeated over the same competition (the usual update).
void accumulationSection(Context& c)
{
    const QString competition = QStringLiteral("2025001");
    const auto emptyTimes = [] {
        Db times(DbFile::Times);
        for (int t = 0; t < 4; ++t)
            times.execute(QStringLiteral("DELETE FROM TIMEMST%1").arg(t));
    };
    // What the four result tables hold after a side's run, value for value (the
    // row numbers, which follow the order of writing, left out): both sides must do
    // the same work.
    const auto results = [] {
        quint64 h = 0;
        for (int t = 0; t < 4; ++t)
            h = h * 31 + Plain::rowsDigest(Plain::timesFile(),
                                           QStringLiteral("SELECT 登録ＮＯ, 大会ＮＯ, 種目１, 記録１, 種目２, 記録２, 種目３, 記録３, "
                                                          "種目４, 記録４, 選手身長, 選手体重 FROM TIMEMST%1")
                                               .arg(t));
        return h;
    };
    FormKRNTIM2& form = Forms::load<FormKRNTIM2>();
    Forms::show(form);
    QCoreApplication::processEvents();
    const auto child = [&form](const char* name) {
        QWidget* w = form.findChild<QWidget*>(QString::fromUtf8(name));
        if (!w)
            throw std::runtime_error(std::string("no control ") + name + " on the accumulation screen");
        return w;
    };
    auto* number = static_cast<QLineEdit*>(child("Text2"));
    auto* sexes = static_cast<QComboBox*>(child("Combo1"));
    auto* courses = static_cast<QComboBox*>(child("Combo2"));
    auto* events = static_cast<QComboBox*>(child("Combo3"));
    auto* run = static_cast<QPushButton*>(child("Command2"));
    auto* status = static_cast<QLabel*>(child("Label3"));
    std::vector<double> firstPaints;
    double gap = 0;
    quint64 systemWrote = 0, plainWrote = 0;
    const auto system = [&] {
        PaintWatch watch([&form](QWidget* w) { return w == &form; });
        const Sample s = BenchTable::measure([&] {
            for (int course = 0; course < 2; ++course)
                for (int sex = 0; sex < 2; ++sex) {
                    number->setText(competition);
                    sexes->setCurrentIndex(sex);
                    courses->setCurrentIndex(course);
                    events->setCurrentIndex(-1);
                    const int before = watch.paints();
                    run->click();
                    // Until the screen shows its counts.
                    QCoreApplication::processEvents();
                    if (watch.paints() == before) {
                        form.update();
                        QCoreApplication::processEvents();
                    }
                    if (!status->text().contains(QStringLiteral("終了しました")))
                        throw std::runtime_error("the accumulation did not run: " + status->text().toStdString());
                }
        });
        watch.end();
        firstPaints.push_back(watch.firstPaintMs());
        gap = std::max(gap, watch.longestGapMs());
        systemWrote = results();
        return s;
    };
    const auto plain = [&] {
        const Sample s = BenchTable::measure([&] {
            for (int course = 0; course < 2; ++course)
                for (int sex = 0; sex < 2; ++sex)
                    Plain::accumulate(competition, sex, course);
        });
        plainWrote = results();
        return s;
    };
    const auto sameWork = [&](const char* which) {
        if (systemWrote != plainWrote)
            throw std::runtime_error(std::string("the accumulation's ") + which +
                                     " run stored other result rows than its plain program");
    };
    // First run: every result row new. Repeated run: over the rows the same side
    // wrote in a run just before (not timed).
    const auto [firstRun, firstPlain] = c.table->inTurn(
        [&] {
            emptyTimes();
            return system();
        },
        [&] {
            emptyTimes();
            return plain();
        });
    sameWork("first");
    c.table->addRatio(QStringLiteral("accumulation by its button, 実 行 for both sexes and courses, each click until the "
                                     "screen is painted with its counts, first run"),
                      firstRun, firstPlain, 1.5,
                      QStringLiteral("plain: one SELECT per sex, prepared INSERTs, one commit each; the result rows compared "
                                     "value for value"));
    const auto [repeatedRun, repeatedPlain] = c.table->inTurn(
        [&] {
            emptyTimes();
            system();
            return system();
        },
        [&] {
            emptyTimes();
            plain();
            return plain();
        });
    sameWork("repeated");
    c.table->addRatio(QStringLiteral("accumulation by its button, repeated run"), repeatedRun, repeatedPlain, 1.5,
                      QStringLiteral("plain: stored rows read, changed rows updated, one commit each"));
    std::sort(firstPaints.begin(), firstPaints.end());
    c.table->addGoal(QStringLiteral("accumulation: the screen first painted after 実 行, from the click"),
                     Sample{firstPaints[firstPaints.size() / 2], -1}, QStringLiteral("< 0.5 s where the work takes longer"),
                     firstRun.ms / 4 < 500 || (firstPaints[firstPaints.size() / 2] >= 0 && firstPaints[firstPaints.size() / 2] < 500),
                     QStringLiteral("first paint"));
    c.table->addLimit(QStringLiteral("accumulation: the longest the screen went without a paint"), gap, 500,
                      QStringLiteral("< 0.5 s"));
    c.table->addLimit(QStringLiteral("accumulation per 10,000 athletes, one sex and course, first run, by its button"),
                      firstRun.ms / 4 / c.n * 10000 * 2, 1000, QStringLiteral("< 1 s"));
    Forms::unload(form);
}

// The athlete list of the print menu, drawn into a PDF file, in the largest
// organisation and with no organisation current (every athlete), through the
// sort-order screen's 印刷 button: timed from the Yes to its question until the
// notice that the report is written, its progress window watched from the Yes for
// when it is first painted and the longest the report went without painting it.
void reportSection(Context& c)
{
    const auto list = [&](const QString& label, const QString& teamNo) {
        // The report reads the organisation's header values itself.
        state().CurrentTeamNo = teamNo;
        state().PrintReportKind = 2;
        int run = 0;
        std::vector<double> firstPaints;
        double gap = 0;
        qint64 bytes = 0;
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
        // The screen the button goes back to after the notice: where the wait ends.
        QElapsedTimer clock;
        double noticed = -1;
        Navigation::add(ScreenId::PrintMenu, [&] {
            noticed = clock.nsecsElapsed() / 1e6;
            return true;
        });
        const auto [kairon, plain] = c.table->inTurn(
            [&] {
                FormSortSelect& screen = Forms::load<FormSortSelect>();
                Forms::show(screen);
                QCoreApplication::processEvents();
                auto* print = screen.findChild<QAbstractButton*>(QStringLiteral("Command1"));
                if (!print)
                    throw std::runtime_error("no 印刷 button on the sort-order screen");
                MsgBox::expect(QStringLiteral("競技者登録情報一覧表を印刷しますか?"), MsgBox::Information, MsgBox::AnsYes);
                MsgBox::expectAny(MsgBox::AnsOK);
                noticed = -1;
                PaintWatch watch(QStringLiteral("ReportProgress"));
                Sample s = BenchTable::measure([&] {
                    clock.start(); // the box answers Yes at once: the click is the Yes
                    print->click();
                });
                watch.end();
                pdf.clear();
                const std::deque<MsgBox::Shown> boxes = MsgBox::shownBoxes();
                const QStringList problems = MsgBox::scriptProblems();
                MsgBox::scriptBegin();
                if (Forms::find<FormSortSelect>())
                    Forms::unload<FormSortSelect>();
                if (!problems.isEmpty() || noticed < 0)
                    throw std::runtime_error("the list report by its button did not end at its notice: " +
                                             problems.join(QLatin1Char('\n')).toStdString());
                s.ms = noticed;
                firstPaints.push_back(watch.firstPaintMs());
                gap = std::max(gap, watch.longestGapMs());
                // The report's PDF: the one file of the folder the plain program did not write.
                const QStringList written = QDir(c.outDir).entryList({QStringLiteral("*.pdf")}, QDir::Files);
                for (const QString& name : written)
                    if (QDir(c.outDir).filePath(name) != plainFile)
                        pdf = QDir(c.outDir).filePath(name);
                bytes = QFileInfo(pdf).size();
                if (!bytes)
                    throw std::runtime_error("the list report was not written: " + boxes.back().text.toStdString());
                QFile::remove(pdf);
                return s;
            },
            [&] { return BenchTable::measure([&] { pages = Plain::listToPdf(plainFile, teamNo); }); });
        ReportOutput::resetFactory();
        registerKaironScreens();
        c.table->addRatio(QStringLiteral("list report by its button, 印刷: from Yes to the notice that the PDF is written "
                                         "(PRINT020::PrintSwimmerList, %1, %2 pages, %3 MB)")
                              .arg(label)
                              .arg(pages)
                              .arg(double(bytes) / 1e6, 0, 'f', 1),
                          kairon, plain, 2,
                          QStringLiteral("plain: one SELECT, one text a line, QPainter to PDF, %1 MB")
                              .arg(double(QFileInfo(plainFile).size()) / 1e6, 0, 'f', 1));
        std::sort(firstPaints.begin(), firstPaints.end());
        const double first = firstPaints[firstPaints.size() / 2];
        // A report over before half a second needs no window.
        c.table->addGoal(QStringLiteral("list report: its progress window first painted, from Yes (%1)").arg(label),
                         Sample{first, -1}, QStringLiteral("< 0.5 s where the report takes longer"),
                         kairon.ms < 500 || (first >= 0 && first < 500), QStringLiteral("first paint"),
                         first < 0 ? QStringLiteral("not shown") : QString());
        c.table->addLimit(QStringLiteral("list report: the longest it went without painting its window (%1)").arg(label), gap,
                          500, QStringLiteral("< 0.5 s"));
    };
    list(QStringLiteral("%1 athletes of one organisation").arg(c.inst.largestTeamSize), c.inst.teams.first());
    list(QStringLiteral("all %1 athletes, no organisation current").arg(c.n), QString());
}

// The athlete page, last: its saves add athletes.
void pageSection(Context& c)
{
    int next = 0;
    const auto page = [&](const QString& label, const QString& teamNo) {
        PageBench::open(teamNo);
        // The plain saves keep their connection from one save to the next, as the
        // page keeps its screen; each side's saves taken in turn with the other's.
        Plain::Saver saver(c.inst.teams.first());
        const auto plainSave = [&] { return BenchTable::measure([&] { saver.save(next++); }); };
        std::vector<PageBench::SaveTimes> saves;
        const auto [save, plainSaved] = c.table->inTurn(
            [&] {
                // The save's time; the peak memory of its check and write.
                const Sample whole = BenchTable::measure([&] { saves.push_back(PageBench::saveSwimmer(next++)); });
                return Sample{saves.back().write, whole.peakMb};
            },
            plainSave);
        int k = 0;
        c.table->add(QStringLiteral("athlete check (ValidateSwimmerInput, %1)").arg(label),
                     c.median([&] { return saves[size_t(k++)].check; }));
        c.table->addLimit(QStringLiteral("athlete save (SaveSwimmerRecord, %1)").arg(label), save, plainSaved, 20,
                          QStringLiteral("< 20 ms"),
                          QStringLiteral("plain: an INSERT and the organisation's counts counted afresh, one commit, on a "
                                         "connection kept open"));
        c.table->addLimit(QStringLiteral("athlete page shown, picker filled (%1)").arg(label),
                          c.median([] { return PageBench::showSwimmerPage(); }), 500, QStringLiteral("< 0.5 s"));
        c.table->addLimit(QStringLiteral("athlete picker drop-down opened (%1)").arg(label),
                          c.median([] { return PageBench::openPicker(); }), 100, QStringLiteral("< 100 ms"));
        // The page commits once (the athlete with the organisation's counts).
        const auto [usable, plainUsable] = c.table->inTurn(
            [&] {
                double ms = 0;
                const Sample whole = BenchTable::measure([&] { ms = PageBench::registerNewSwimmer(next++); });
                return Sample{ms, whole.peakMb};
            },
            plainSave);
        c.table->addLimit(QStringLiteral("athlete page after a save, usable again (%1)").arg(label), usable, plainUsable, 100,
                          QStringLiteral("< 100 ms"),
                          QStringLiteral("plain: an INSERT and the organisation's counts counted afresh, one commit, on a "
                                         "connection kept open"));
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

// The menu's transfer import and preview alone (part of the menu section).
void transferMenuSection(Context& c)
{
    MenuBench::transfer(menuSetup(c));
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

// The old edition's import, on its own and by its button.
void oldImportSection(Context& c)
{
    OldImportBench::run({c.table, c.n, c.inst.teams.first(), c.outDir});
}

const std::pair<const char*, void (*)(Context&)> kSections[] = {
    {"open", openSection},   {"startup", startUpSection}, {"teams", teamsSection},
    {"file", fileSection},   {"keys", keysSection},       {"transfer", transferSection},
    {"accumulation", accumulationSection}, {"report", reportSection}, {"entry", entrySection},
    {"backup", backupSection}, {"menu", menuSection}, {"transfermenu", transferMenuSection}, {"numbers", numbersSection}, {"oldimport", oldImportSection}, {"page", pageSection},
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
                             "sections: open startup teams file keys transfer accumulation report entry backup menu transfermenu numbers oldimport page\n");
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
