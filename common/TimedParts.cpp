#include "TimedParts.h"

#include "Database.h"

#include <QElapsedTimer>

namespace TimedParts {

namespace {
// Short enough that no commit has much to write and the progress moves several
// times a second; long enough that the commits' syncs take little of the time.
constexpr qint64 kPartMs = 60;
qint64 g_partMs = kPartMs;
} // namespace

qint64 partMs() { return g_partMs; }

void setPartMsForTest(qint64 ms) { g_partMs = ms < 0 ? kPartMs : ms; }

void run(Db& db, const std::function<bool()>& step, const std::function<void()>& committed)
{
    for (bool more = true; more;) {
        Transaction part(db);
        QElapsedTimer partTime;
        partTime.start();
        do {
            more = step();
        } while (more && partTime.elapsed() < g_partMs);
        part.commit();
        if (committed)
            committed();
    }
}

} // namespace TimedParts
