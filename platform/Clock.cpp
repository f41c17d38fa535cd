#include "Clock.h"

namespace Clock {
namespace {
std::optional<QDateTime> g_fixed;
}

QDateTime now() { return g_fixed ? *g_fixed : QDateTime::currentDateTime(); }
qint64 msecsSinceEpoch() { return g_fixed ? g_fixed->toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch(); }
QString todayText() { return today().toString(QStringLiteral("yyyy/MM/dd")); }
void setFixed(const QDateTime& dt) { g_fixed = dt; }
void setFixed(const QDate& d) { g_fixed = QDateTime(d, QTime(10, 0, 0)); }
void reset() { g_fixed.reset(); }
} // namespace Clock
