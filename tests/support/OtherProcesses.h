#pragma once
#include <QProcess>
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
