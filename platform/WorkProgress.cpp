/*
 * Keeps one process-wide listener and the last count told to it: report() records and passes on
 * each count, again() repeats it, and listen() swaps the listener and forgets the count. runApart
 * moves one long step onto its own thread while the calling thread repeats the count every 50 ms,
 * then joins it and raises any failure of the step.
 */
#include "WorkProgress.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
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
        // The count is kept only while someone listens, so again() never repeats a count no
        // listener saw.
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
    // The new listener hears nothing from again() until report() tells it a count.
    last = Count{};
    return std::exchange(current(), std::move(listener));
}

void runApart(const std::function<void()>& work)
{
    runApart(work, listened() ? std::function<void()>(again) : std::function<void()>());
}

void runApart(const std::function<void()>& work, const std::function<void()>& again)
{
    // With nothing to repeat, work runs on this thread and there is no worker to join.
    if (!again) {
        work();
        return;
    }
    std::exception_ptr failed;
    bool done = false;
    std::mutex m;
    std::condition_variable ended;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failed = std::current_exception();
        }
        const std::lock_guard<std::mutex> hold(m);
        done = true;
        ended.notify_all();
    });
    try {
        std::unique_lock<std::mutex> hold(m);
        // The wait returns false each 50 ms while done is unset; the lock is let go around again()
        // so the worker can set done meanwhile.
        while (!ended.wait_for(hold, std::chrono::milliseconds(50), [&] { return done; })) {
            hold.unlock();
            again();
            hold.lock();
        }
    } catch (...) {
        // A joinable thread would terminate the process when destroyed, and the worker still
        // refers to this frame's locals.
        worker.join();
        throw;
    }
    worker.join();
    if (failed)
        std::rethrow_exception(failed);
}

} // namespace WorkProgress
