#include "WorkProgress.h"

#include <utility>

namespace WorkProgress {

namespace {
Listener& current()
{
    static Listener l;
    return l;
}
struct Count {
    int done = 0;
    int total = 0;
    bool told = false;
};
Count last;
} // namespace

void report(int done, int total)
{
    if (const Listener& l = current()) {
        last = Count{done, total, true};
        l(done, total);
    }
}

void again()
{
    if (const Listener& l = current(); l && last.told)
        l(last.done, last.total);
}

bool listened() { return bool(current()) && last.told; }

Listener listen(Listener listener)
{
    last = Count{};
    return std::exchange(current(), std::move(listener));
}

} // namespace WorkProgress
