// The start-up of KAIRON itself (section startup).
#include "BenchSections.h"

namespace BenchSections {

namespace {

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

} // namespace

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

} // namespace BenchSections
