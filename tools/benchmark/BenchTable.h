#pragma once
#include <QList>
#include <QString>
#include <functional>

// The benchmark's one table: a row per piece of work with the system's time, the
// plain program's time where there is one, their ratio and the goal.
class BenchTable {
public:
    BenchTable(int athletes, int runs) : athletes_(athletes), runs_(runs) {}

    int runs() const { return runs_; }
    // The median of `runs` timings (milliseconds) of one piece of work.
    double median(const std::function<double()>& one) const;

    // A row without a goal; plainMs < 0 when there is no plain program.
    void add(const QString& work, double ms, double plainMs = -1, const QString& note = {});
    // A row whose goal is a ratio to the plain program.
    void addRatio(const QString& work, double ms, double plainMs, double maxRatio, const QString& note = {});
    // A row whose goal is a time.
    void addLimit(const QString& work, double ms, double limitMs, const QString& goal, const QString& note = {});
    // A row for work that is not measured, with the reason.
    void skip(const QString& work, const QString& reason);
    // A remark printed under the table.
    void remark(const QString& text) { remarks_ << text; }

    // The table in Markdown.
    QString text() const;

private:
    struct Row {
        QString work;
        double ms = -1;
        double plainMs = -1;
        QString goal;
        int met = -1; // -1 no goal, 0 missed, 1 met
        QString note;
    };
    int athletes_;
    int runs_;
    QList<Row> rows_;
    QStringList remarks_;
};
