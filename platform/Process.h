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

// The number of this process. The programs' temporary files carry it in their
// names, so that a later run can tell the files of a process that has ended (left
// by a crash) from those of one still at work.
qint64 ownId();
// Whether a process of that number runs on this machine, whoever's it is. A number
// given to another program since counts as running too: its files then wait for a
// later run rather than be taken from a process still at work.
bool isRunning(qint64 id);

} // namespace Process
