#pragma once
#include "Process.h"

#include <QProcess>
#include <QStringList>
#include <QtGlobal>

// Process numbers for the tests of the programs' temporary files, whose names carry
// the number of the process that made them.

// The number of a process that has ended (started, ended and reaped here; the
// system gives numbers out in turn, so it is not given again during a test).
inline qint64 endedProcessId()
{
    QProcess p;
    p.start(QStringLiteral("true"), {});
    if (!p.waitForStarted())
        return 0;
    const qint64 id = p.processId();
    p.waitForFinished();
    return id;
}

// A process that runs while the object lives.
class RunningProcess {
public:
    RunningProcess()
    {
        p_.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        p_.waitForStarted();
    }
    ~RunningProcess()
    {
        p_.kill();
        p_.waitForFinished();
    }
    qint64 id() const { return p_.processId(); }

private:
    QProcess p_;
};

// Marks of temporary files' makers (Process::ownMark,
// "<machine>-<machine id>-<boot>-<process>-<start>") for the tests of the leftovers.
namespace Marks {

// A mark of this machine and start of the system for another process number and start.
inline QString ofProcess(qint64 id, qint64 start)
{
    QStringList parts = Process::ownMark().split(QLatin1Char('-'));
    parts[parts.size() - 2] = QString::number(id);
    parts.last() = QString::number(start);
    return parts.join(QLatin1Char('-'));
}
// A process of this machine that has ended.
inline QString ended() { return ofProcess(endedProcessId(), 4711); }
// A process of another machine sharing the folder (same number and start as this one).
inline QString otherMachine()
{
    QStringList parts = Process::ownMark().split(QLatin1Char('-'));
    return QStringLiteral("elsewhere-pc-") + parts.mid(parts.size() - 3).join(QLatin1Char('-'));
}
// A process of another machine of the same name as this one (a clone, or a name
// that differs after its first dot), with the same boot number, process number and
// start as this process: only the machine's identity differs.
inline QString sameNameOtherMachine()
{
    QStringList parts = Process::ownMark().split(QLatin1Char('-'));
    QString& id = parts[parts.size() - 4];
    id = QString(id).replace(0, 1, id.startsWith(QLatin1Char('f')) ? QStringLiteral("e") : QStringLiteral("f"));
    return parts.join(QLatin1Char('-'));
}
// A mark of the earlier form, without the machine's identity, of `mark`'s maker.
inline QString withoutIdentity(const QString& mark)
{
    QStringList parts = mark.split(QLatin1Char('-'));
    parts.removeAt(parts.size() - 4);
    return parts.join(QLatin1Char('-'));
}
// A process number in use by a process that started after the mark's maker: here
// the first process's number with a start other than its own.
inline QString reusedNumber()
{
    const QString first = Process::markOf(1);
    return ofProcess(1, first.section(QLatin1Char('-'), -1).toLongLong() + 1);
}

} // namespace Marks
