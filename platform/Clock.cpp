/*
 * Answers the system time, or a fixed instant from setFixed until reset; setFixed also stores that
 * instant's milliseconds, so msecsSinceEpoch converts nothing.
 */
#include "Clock.h"

namespace Clock {
namespace {
std::optional<QDateTime> g_fixed;
qint64 g_fixedMsecs = 0; // g_fixed's instant, converted once
}

QDateTime now() { return g_fixed ? *g_fixed : QDateTime::currentDateTime(); }
qint64 msecsSinceEpoch() { return g_fixed ? g_fixedMsecs : QDateTime::currentMSecsSinceEpoch(); }
QString todayText() { return today().toString(QStringLiteral("yyyy/MM/dd")); }
void setFixed(const QDateTime& dt)
{
    g_fixed = dt;
    g_fixedMsecs = dt.toMSecsSinceEpoch();
}
// A date alone fixes ten o'clock that morning.
void setFixed(const QDate& d) { setFixed(QDateTime(d, QTime(10, 0, 0))); }
void reset() { g_fixed.reset(); }
} // namespace Clock
