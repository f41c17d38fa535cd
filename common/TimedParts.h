#pragma once
#include <QtGlobal>
#include <functional>

class Db;

// Long database work committed in parts that each run a fraction of a second:
// few commits to wait for, the windows painted again after each, and a failure or
// a crash keeps the parts committed before it. Inside a caller's transaction the
// parts join it (nothing is committed before the caller commits).
namespace TimedParts {

// How long a part runs before it is committed.
qint64 partMs();

// Runs `step` until it returns false, committing a part each time it has run for
// partMs(); `committed` is called after each part.
void run(Db& db, const std::function<bool()>& step, const std::function<void()>& committed = {});

// Test seam: parts of this length from now on (0: every step a part of its own);
// a negative value puts the usual length back.
void setPartMsForTest(qint64 ms);

} // namespace TimedParts
