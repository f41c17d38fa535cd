#pragma once
// Work killed part-way, as a crash or a power cut stops the program: the work runs
// in a child process (a copy of the test made by fork) and is killed there, with
// SIGKILL, where it calls the kill function it is given; nothing of the child's
// runs after it (no destructor, no rollback). The test then goes on in its own
// process as the next start of the program would, on what the child left.
#include <QtGlobal>

#include <csignal>
#include <functional>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// How the work in the child ended.
enum class KilledRunEnd {
    Killed,   // killed where it called kill
    Finished, // it ended without calling kill
    Failed,   // it threw, or the child could not be made
};

// Runs the work in a child and tells how it ended. No database handle may be open
// while it is called.
inline KilledRunEnd runUntilKilled(const std::function<void(const std::function<void()>& kill)>& work)
{
    const pid_t child = ::fork();
    if (child < 0)
        return KilledRunEnd::Failed;
    if (child == 0) {
        try {
            work([] { ::kill(::getpid(), SIGKILL); });
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return KilledRunEnd::Failed;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return KilledRunEnd::Killed;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? KilledRunEnd::Finished : KilledRunEnd::Failed;
}

// Whether the work was killed (false: it ended before it called kill, or the
// child could not be made).
inline bool runKilled(const std::function<void(const std::function<void()>& kill)>& work)
{
    return runUntilKilled(work) == KilledRunEnd::Killed;
}
