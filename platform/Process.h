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
// "<machine>-<identity>-<system start>-<process>-<process start>": the machine's
// name (its first part, letters, digits and hyphens), its identity, the first 8
// hex digits of the boot number the system gives each start, the process number
// and the moment the process started (in the system's clock ticks since it
// started). A process number given to another program since is told apart by its
// start.
//
// The identity is the one the system draws once when it is installed, read from
// /etc/machine-id, or from the message bus's copy (/var/lib/dbus/machine-id) only
// where that holds none. A mark carries a digest of it keyed for this program
// (HMAC-SHA256 under the program's own key, cut to 128 bits and shaped as a random
// UUID, as the system's own application-specific identities are: 32 hex digits),
// so that the identity itself never travels in a file name; 32 zeros where the
// system keeps no identity.
QString ownMark();
// The machine's part of the marks: "<machine>-<identity>" as ownMark carries them.
QString ownMachine();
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
// Whose the mark is. A mark is this machine's only when both its name and its
// identity are this machine's: a copied system image keeps its identity under
// another name, and machines may share a name. Where the system keeps no identity,
// every such machine's mark carries 32 zeros and the name alone tells them apart.
// Marks written before the identity was digested carry the identity itself (the
// system's or the message bus's copy) and are read by it; marks of the form before
// that, without an identity, by the name alone. A text that is not a mark counts
// as another machine's: it is never taken for a leftover of this one.
Maker makerOf(const QString& mark);

// Test seam: the files the identity is read from instead of the system's (the
// system's file, then the message bus's copy).
void setIdentityFiles(const QString& system, const QString& bus);
void resetIdentityFiles();
// Test seam: the host name the marks carry instead of the system's (empty: the
// system's again).
void setHostName(const QString& name);

} // namespace Process
