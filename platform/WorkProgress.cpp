#include "WorkProgress.h"

#include <utility>

namespace WorkProgress {

namespace {
Listener& current()
{
    static Listener l;
    return l;
}
} // namespace

void report(int done, int total)
{
    if (const Listener& l = current())
        l(done, total);
}

Listener listen(Listener listener) { return std::exchange(current(), std::move(listener)); }

} // namespace WorkProgress
