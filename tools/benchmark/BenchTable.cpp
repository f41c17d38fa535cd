#include "BenchTable.h"

#include <algorithm>
#include <vector>

namespace {

QString duration(double ms)
{
    if (ms < 0)
        return QStringLiteral("–");
    if (ms >= 1000)
        return QString::number(ms / 1000, 'f', ms >= 10000 ? 1 : 2) + QStringLiteral(" s");
    if (ms >= 10)
        return QString::number(ms, 'f', 0) + QStringLiteral(" ms");
    return QString::number(ms, 'f', ms >= 1 ? 1 : 2) + QStringLiteral(" ms");
}

QString ratio(double ms, double plainMs)
{
    if (ms < 0 || plainMs <= 0)
        return QStringLiteral("–");
    return QString::number(ms / plainMs, 'f', 2) + QStringLiteral("×");
}

} // namespace

double BenchTable::median(const std::function<double()>& one) const
{
    std::vector<double> times;
    for (int i = 0; i < runs_; ++i)
        times.push_back(one());
    std::sort(times.begin(), times.end());
    const size_t m = times.size() / 2;
    return times.size() % 2 ? times[m] : (times[m - 1] + times[m]) / 2;
}

void BenchTable::add(const QString& work, double ms, double plainMs, const QString& note)
{
    rows_.append({work, ms, plainMs, QString(), -1, note});
}

void BenchTable::addRatio(const QString& work, double ms, double plainMs, double maxRatio, const QString& note)
{
    const QString goal = QStringLiteral("≤ %1× plain").arg(maxRatio);
    rows_.append({work, ms, plainMs, goal, plainMs > 0 && ms / plainMs <= maxRatio ? 1 : 0, note});
}

void BenchTable::addLimit(const QString& work, double ms, double limitMs, const QString& goal, const QString& note)
{
    rows_.append({work, ms, -1, goal, ms <= limitMs ? 1 : 0, note});
}

void BenchTable::skip(const QString& work, const QString& reason)
{
    rows_.append({work, -1, -1, QString(), -1, QStringLiteral("skipped: ") + reason});
}

QString BenchTable::text() const
{
    QString out = QStringLiteral("%1 athletes, median of %2 run%3\n\n")
                      .arg(athletes_)
                      .arg(runs_)
                      .arg(runs_ == 1 ? QString() : QStringLiteral("s"));
    out += QStringLiteral("| work | KAIRON | plain | ratio | goal | met |\n|---|---:|---:|---:|---|---|\n");
    for (const Row& r : rows_) {
        QString work = r.work;
        if (!r.note.isEmpty())
            work += QStringLiteral(" (") + r.note + QLatin1Char(')');
        const QString met = r.met < 0 ? QString() : r.met ? QStringLiteral("yes") : QStringLiteral("NO");
        out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |\n")
                   .arg(work, duration(r.ms), duration(r.plainMs), ratio(r.ms, r.plainMs), r.goal, met);
    }
    for (const QString& remark : remarks_)
        out += QStringLiteral("\n") + remark + QLatin1Char('\n');
    return out;
}
