#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

// The benchmark's one table: a row per piece of work with the system's time and
// peak memory, the plain program's where there is one, their time ratio and the
// goal.
// One measured piece of work: its time, and how far the process's resident
// memory (RSS) rose above its level before the work, at its peak.
struct BenchSample {
    double ms = -1;
    double peakMb = -1;   // -1: not measured
};

class BenchTable {
public:
    using Sample = BenchSample;

    BenchTable(int swimmers, int runs) : swimmers_(swimmers), runs_(runs) {}

    int runs() const { return runs_; }
    // The median of `runs` timings (milliseconds) of one piece of work.
    double median(const std::function<double()>& one) const;
    // One run of the work, timed, with its peak memory.
    static Sample measure(const std::function<void()>& work);
    // The median time of `runs` samples, with the highest peak among them.
    Sample medianSample(const std::function<Sample()>& one) const;
    // The same for work that needs no preparation between runs.
    Sample sample(const std::function<void()>& work) const
    {
        return medianSample([&] { return measure(work); });
    }

    // The work's and its plain program's samples taken in turn, `runs` of each, so
    // that a change of the machine's load falls on both sides alike, the side that
    // goes first changing from pair to pair (the program first in the first pair):
    // the median of each side (its highest peak memory). `own` and `plain` take one
    // sample each (preparing it untimed where they need to).
    std::pair<Sample, Sample> inTurn(const std::function<Sample()>& own, const std::function<Sample()>& plain) const;
    // The same for work that needs no preparation between samples.
    std::pair<Sample, Sample> inTurnWork(const std::function<void()>& own, const std::function<void()>& plain) const
    {
        return inTurn([&] { return measure(own); }, [&] { return measure(plain); });
    }

    // Every row beside a plain program whose memory both sides tell holds the
    // program's memory to it: the rise of the peak memory at most twice the plain
    // program's (below kMemoryFloorMb of the plain program's rise, twice that floor).
    // A goal missed is named in the row ("NO: time", "NO: memory").
    static constexpr double kMemoryFloorMb = 8;
    // A row without a goal of time; plainMs < 0 when there is no plain program.
    void add(const QString& work, double ms, double plainMs = -1, const QString& note = {});
    void add(const QString& work, Sample kairon, Sample plain = {}, const QString& note = {});
    // A row whose goal is a ratio to the plain program.
    void addRatio(const QString& work, Sample kairon, Sample plain, double maxRatio, const QString& note = {});
    // A row whose goal is a time, alone or beside a plain program.
    void addLimit(const QString& work, double ms, double limitMs, const QString& goal, const QString& note = {});
    void addLimit(const QString& work, Sample kairon, double limitMs, const QString& goal, const QString& note = {});
    void addLimit(const QString& work, Sample kairon, Sample plain, double limitMs, const QString& goal,
                  const QString& note = {});
    // A row whose goal is met or not by a test of its own (several times at once);
    // `missed` names what failed when it is not met.
    void addGoal(const QString& work, Sample kairon, const QString& goal, bool met, const QString& missed,
                 const QString& note = {});
    // A row for work that is not measured, with the reason.
    void skip(const QString& work, const QString& reason);
    // A remark printed under the table.
    void remark(const QString& text) { remarks_ << text; }
    // A line printed above the table (the machine's state).
    void setConditions(const QString& text) { conditions_ = text; }

    // The table in Markdown.
    QString text() const;

    // The process's peak resident memory (VmHWM) in MB; -1 when unreadable.
    static double peakRssMb();
    // The system's load averages (1, 5 and 15 minutes), as /proc/loadavg gives them.
    static QString loadAverage();

private:
    struct Row {
        QString work;
        Sample kairon;
        Sample plain;
        QString goal;
        QStringList missed; // the goals missed; empty when every goal is met
        bool hasGoal = false;
        QString note;
    };
    // A row with its goals: the time's (`goal`, met or not) and, beside a plain
    // program, the memory's.
    void addRow(const QString& work, Sample kairon, Sample plain, QString goal, bool timeMet, const QString& note);
    int swimmers_;
    int runs_;
    QList<Row> rows_;
    QStringList remarks_;
    QString conditions_;
};
