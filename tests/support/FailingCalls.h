#pragma once

// The system's file calls failing one at a time, for the tests of work that touches
// several folders (the backup and the restore): the test program that links
// FailingCalls.cpp puts itself between every library of the process and the C
// library's file calls (open, read, write, flush, stat, rename, remove, lock ...),
// passing each to the real one unless it is the chosen call of a file in the chosen
// folder, which then fails with the chosen errno without touching the file. Calls
// are counted only while a folder is chosen; a call on an open file counts for the
// folder of the name it was opened under.
#include <QString>
#include <QStringList>

#include <thread>

namespace FailingCalls {

// Counts the calls on files in `folder` or below it (its own name included) from now
// on; the n-th of them (1: the first) fails with `error`, 0 for none. The count
// and the failed call start afresh.
void failIn(const QString& folder, int n, int error);
// Counts and fails nothing any more.
void stop();

// The calls counted since failIn.
int counted();
// The call that was made to fail ("open /x/Data/MINAMODB.mdb"), empty when none was.
QString failed();

// Every flush (fsync, fdatasync) of a file in `folder` or below it from now on takes
// `ms` milliseconds more, as on a slow medium, and is recorded with its thread;
// an empty folder ends it.
void slowSyncsIn(const QString& folder, int ms);
struct Sync {
    QString path;
    std::thread::id thread;
    int number; // from 1, in the order they began
};
// The flushes recorded since slowSyncsIn.
QList<Sync> syncs();
// The flush under way now (its number), 0 when none is.
int syncing();

} // namespace FailingCalls
