#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// Starting another program as a separate process, not waited for.
namespace Process {

// Starts the program of that name from the program folder ("TOKEI"). Throws
// AppError (number 53, "File not found") when it cannot be started.
void startFromProgramFolder(const QString& name, const QStringList& args = {});

// Starts a command line taken from a setting: the program and its arguments split
// on blanks, with no shell in between. Throws AppError when it cannot be started.
void startCommand(const QString& commandLine);

// Test seam: when set, starts are handed to it instead of the system.
// It receives the absolute program path and arguments and returns success.
using Starter = std::function<bool(const QString& program, const QStringList& args)>;
void setStarter(Starter s);
void resetStarter();

// The number of this process.
qint64 ownId();
// Whether a process of that number runs on this machine, whoever's it is.
bool isRunning(qint64 id);

// The mark that the programs' temporary files carry in their names, so that a
// later run can tell the files of a process that has ended (left by a crash) from
// those of one still at work, here or on another machine sharing the folder:
// "<machine>-<machine id>-<system start>-<process>-<process start>", the
// machine's name (its first part, letters, digits and hyphens) and its identity
// (the 32 hex digits of /etc/machine-id: machines named alike are told apart by
// it), the first 8 hex digits of the boot number the system gives each start, the
// process number and the moment the process started (in the system's clock ticks
// since it started). A process number given to another program since is told
// apart by its start. A mark of the earlier form without the identity is read by
// the machine's name.
QString ownMark();
// The mark of a process that runs on this machine; empty when none has that number.
QString markOf(qint64 id);
// A regular expression (no groups of its own) that matches a mark.
QString markPattern();

enum class Maker {
    This,         // this process
    Running,      // another process of this machine, still at work
    Ended,        // a process of this machine that has ended (or the machine started again since)
    OtherMachine, // a process of another machine: nothing here can tell whether it is at work
};
// Whose the mark is (a text that is not a mark counts as another machine's: it is
// never taken for a leftover of this one).
Maker makerOf(const QString& mark);

} // namespace Process
