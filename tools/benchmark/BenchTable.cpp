/*
 * Collects benchmark rows, each pairing a measured sample with the plain program's sample in time
 * and peak memory, and renders them as a Markdown table. Samples come from measure, which reads
 * resident size from /proc/self/status around the work and resets the peak through
 * /proc/self/clear_refs. median, medianSample and inTurn repeat work runs_ times and reduce the
 * results. The add functions decide each row's goal and which parts of it were missed, and text
 * formats everything, showing a dash wherever a value is negative.
 */
#include "BenchTable.h"

#include <QElapsedTimer>
#include <QFile>

#include <malloc.h>

#include <algorithm>
#include <vector>

namespace {

QString duration(double ms)
{
    // Negative means the value was not measured. For example 12345 ms gives "12.3 s", 1500 gives
    // "1.50 s", 42.7 gives "43 ms", 3.14 gives "3.1 ms" and 0.5 gives "0.50 ms".
    if (ms < 0)
        return QStringLiteral("–");
    if (ms >= 1000)
        return QString::number(ms / 1000, 'f', ms >= 10000 ? 1 : 2) + QStringLiteral(" s");
    if (ms >= 10)
        return QString::number(ms, 'f', 0) + QStringLiteral(" ms");
    return QString::number(ms, 'f', ms >= 1 ? 1 : 2) + QStringLiteral(" ms");
}

QString megabytes(double mb)
{
    if (mb < 0)
        return QStringLiteral("–");
    // For example 12.3 gives "12 MB" and 3.46 gives "3.5 MB".
    return QString::number(mb, 'f', mb >= 10 ? 0 : 1) + QStringLiteral(" MB");
}

QString ratio(double ms, double plainMs)
{
    if (ms < 0 || plainMs <= 0)
        return QStringLiteral("–");
    // For example 150 ms against 100 ms gives "1.50×".
    return QString::number(ms / plainMs, 'f', 2) + QStringLiteral("×");
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when unreadable.
double statusKb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The colon in the key keeps a field from matching a longer name that only begins the same.
    // "VmRSS:   123456 kB" yields 123456.
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble();
    return -1;
}

// Resets the peak (VmHWM) to the present resident size; false when the system
// does not allow it.
bool resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    // Writing "5" to clear_refs is Linux's reset of the peak resident size. Success here requires
    // the one byte to be written.
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

} // namespace

double BenchTable::median(const std::function<double()>& one) const
{
    std::vector<double> times;
    for (int i = 0; i < runs_; ++i)
        times.push_back(one());
    std::sort(times.begin(), times.end());
    const size_t m = times.size() / 2;
    // For example runs of 3, 1, 2 and 4 sort to 1, 2, 3, 4, with m = 2, so the result is (2 + 3) /
    // 2 = 2.5.
    return times.size() % 2 ? times[m] : (times[m - 1] + times[m]) / 2;
}

BenchTable::Sample BenchTable::measure(const std::function<void()>& work)
{
    // Memory freed before is given back first, so that the rise is the work's own.
    malloc_trim(0);
    const double before = statusKb("VmRSS");
    // Without a reset, VmHWM could hold an earlier and higher peak, so the memory rise is reported
    // only when the reset worked.
    const bool peaks = resetPeak();
    QElapsedTimer t;
    t.start();
    work();
    Sample s;
    s.ms = t.nsecsElapsed() / 1e6;
    const double peak = statusKb("VmHWM");
    // For example 200000 kB before and a peak of 251200 kB gives 51200 / 1024 = 50 MB. A peak
    // below the starting size counts as 0.
    if (peaks && before >= 0 && peak >= 0)
        s.peakMb = std::max(0.0, peak - before) / 1024.0;
    return s;
}

BenchTable::Sample BenchTable::medianSample(const std::function<Sample()>& one) const
{
    std::vector<Sample> samples;
    for (int i = 0; i < runs_; ++i)
        samples.push_back(one());
    Sample out;
    std::vector<double> times;
    for (const Sample& s : samples) {
        times.push_back(s.ms);
        // Memory is the largest peak over all runs, while the time is the median.
        out.peakMb = std::max(out.peakMb, s.peakMb);
    }
    std::sort(times.begin(), times.end());
    const size_t m = times.size() / 2;
    out.ms = times.size() % 2 ? times[m] : (times[m - 1] + times[m]) / 2;
    return out;
}

std::pair<BenchTable::Sample, BenchTable::Sample> BenchTable::inTurn(const std::function<Sample()>& own,
                                                                       const std::function<Sample()>& plain) const
{
    std::vector<Sample> owns, plains;
    for (int i = 0; i < runs_; ++i) {
        // The order alternates each run, so running first or second weighs equally on both sides.
        if (i % 2 == 0) {
            owns.push_back(own());
            plains.push_back(plain());
        } else {
            plains.push_back(plain());
            owns.push_back(own());
        }
    }
    size_t o = 0, p = 0;
    // The stored samples are handed back in order. medianSample calls one() exactly runs_ times,
    // which is each vector's size.
    return {medianSample([&] { return owns[o++]; }), medianSample([&] { return plains[p++]; })};
}

void BenchTable::addRow(const QString& work, Sample kairon, Sample plain, QString goal, bool timeMet, const QString& note)
{
    Row row{work, kairon, plain, goal, {}, !goal.isEmpty(), note};
    if (row.hasGoal && !timeMet)
        row.missed << QStringLiteral("time");
    // Memory is held to the plain program's wherever both sides tell it.
    if (plain.ms >= 0 && kairon.peakMb >= 0 && plain.peakMb >= 0) {
        // The memory goal is added only when plain time and both peaks are known. It fails when
        // the measured peak exceeds twice the larger of the plain peak and kMemoryFloorMb.
        row.goal = goal.isEmpty() ? QStringLiteral("memory ≤ 2×") : goal + QStringLiteral(", memory ≤ 2×");
        row.hasGoal = true;
        if (kairon.peakMb > 2 * std::max(plain.peakMb, kMemoryFloorMb))
            row.missed << QStringLiteral("memory");
    }
    rows_.append(row);
}

void BenchTable::add(const QString& work, double ms, double plainMs, const QString& note)
{
    // Peaks of -1 mean unknown, so such a row gets neither a time nor a memory goal.
    add(work, Sample{ms, -1}, Sample{plainMs, -1}, note);
}

void BenchTable::add(const QString& work, Sample kairon, Sample plain, const QString& note)
{
    addRow(work, kairon, plain, QString(), true, note);
}

void BenchTable::addRatio(const QString& work, Sample kairon, Sample plain, double maxRatio, const QString& note)
{
    // For example a maxRatio of 1.5 shows "≤ 1.5× plain". 120 ms against 100 ms is a ratio of 1.2
    // and meets it. A plain time of 0 or less always misses.
    addRow(work, kairon, plain, QStringLiteral("≤ %1× plain").arg(maxRatio), plain.ms > 0 && kairon.ms / plain.ms <= maxRatio,
           note);
}

void BenchTable::addLimit(const QString& work, double ms, double limitMs, const QString& goal, const QString& note)
{
    addLimit(work, Sample{ms, -1}, limitMs, goal, note);
}

void BenchTable::addLimit(const QString& work, Sample kairon, double limitMs, const QString& goal, const QString& note)
{
    // Met when the time is known and at most limitMs.
    addRow(work, kairon, Sample{}, goal, kairon.ms >= 0 && kairon.ms <= limitMs, note);
}

void BenchTable::addLimit(const QString& work, Sample kairon, Sample plain, double limitMs, const QString& goal,
                          const QString& note)
{
    addRow(work, kairon, plain, goal, kairon.ms >= 0 && kairon.ms <= limitMs, note);
}

void BenchTable::addGoal(const QString& work, Sample kairon, const QString& goal, bool met, const QString& missed,
                         const QString& note)
{
    // A row with a goal always, but no memory check. The caller names what was missed.
    Row row{work, kairon, Sample{}, goal, {}, true, note};
    if (!met)
        row.missed << missed;
    rows_.append(row);
}

void BenchTable::skip(const QString& work, const QString& reason)
{
    // No goal, so the met column stays empty and the note explains the skip.
    rows_.append({work, Sample{}, Sample{}, QString(), {}, false, QStringLiteral("skipped: ") + reason});
}

double BenchTable::peakRssMb()
{
    // The whole process's peak so far, not a single sample's rise. It is -1 when unreadable.
    const double kb = statusKb("VmHWM");
    return kb < 0 ? -1 : kb / 1024.0;
}

QString BenchTable::loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    const QList<QByteArray> parts = f.readAll().split(' ');
    // The first three fields of /proc/loadavg, the 1-, 5- and 15-minute load averages.
    return QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(parts.value(0)), QString::fromLatin1(parts.value(1)),
                                          QString::fromLatin1(parts.value(2)));
}

QString BenchTable::text() const
{
    QString out = QStringLiteral("%1 athletes, median of %2 run%3\n")
                      .arg(swimmers_)
                      .arg(runs_)
                      .arg(runs_ == 1 ? QString() : QStringLiteral("s"));
    if (!conditions_.isEmpty())
        out += conditions_ + QLatin1Char('\n');
    out += QStringLiteral("\n| work | KAIRON | peak RSS | plain | peak RSS | ratio | goal | met |\n"
                          "|---|---:|---:|---:|---:|---:|---|---|\n");
    for (const Row& r : rows_) {
        QString work = r.work;
        if (!r.note.isEmpty())
            work += QStringLiteral(" (") + r.note + QLatin1Char(')');
        // The met column is empty for rows without a goal, otherwise "yes" or "NO: " followed by
        // what was missed, for example "NO: time, memory".
        const QString met = !r.hasGoal           ? QString()
                            : r.missed.isEmpty() ? QStringLiteral("yes")
                                                 : QStringLiteral("NO: ") + r.missed.join(QStringLiteral(", "));
        out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 |\n")
                   .arg(work, duration(r.kairon.ms), megabytes(r.kairon.peakMb), duration(r.plain.ms),
                        megabytes(r.plain.peakMb), ratio(r.kairon.ms, r.plain.ms), r.goal, met);
    }
    for (const QString& remark : remarks_)
        out += QStringLiteral("\n") + remark + QLatin1Char('\n');
    return out;
}
