#pragma once
#include "Process.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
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

// The machine's identity read from files the test writes (Process::setIdentityFiles)
// while the object lives: the system's file holds `system`, the message bus's copy
// `bus` (no file where empty).
class KnownIdentity {
public:
    static constexpr const char* kSystem = "0123456789abcdef0123456789abcdef";
    static constexpr const char* kBus = "fedcba9876543210fedcba9876543210";
    explicit KnownIdentity(const QByteArray& system = kSystem, const QByteArray& bus = kBus)
    {
        write(QStringLiteral("machine-id"), system);
        write(QStringLiteral("dbus-machine-id"), bus);
        Process::setIdentityFiles(dir_.filePath(QStringLiteral("machine-id")), dir_.filePath(QStringLiteral("dbus-machine-id")));
    }
    ~KnownIdentity() { Process::resetIdentityFiles(); }
    KnownIdentity(const KnownIdentity&) = delete;
    KnownIdentity& operator=(const KnownIdentity&) = delete;

private:
    void write(const QString& name, const QByteArray& content)
    {
        if (content.isEmpty())
            return;
        QFile f(dir_.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(content);
    }
    QTemporaryDir dir_;
};

// Marks of temporary files' makers (Process::ownMark,
// "<machine>-<identity>-<boot>-<process>-<start>") for the tests of the leftovers.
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
// `mark` with the machine's identity part replaced by `id` (32 hex digits): the
// identity itself as marks carried it before it was digested, or another machine's.
inline QString withIdentity(const QString& mark, const QString& id)
{
    QStringList parts = mark.split(QLatin1Char('-'));
    parts[parts.size() - 4] = id;
    return parts.join(QLatin1Char('-'));
}
// `mark` of a machine of another name with the same identity (a copied system
// image): the name replaced, whatever hyphens the machine's own name holds.
inline QString withOtherName(const QString& mark)
{
    const QStringList parts = mark.split(QLatin1Char('-'));
    return QStringLiteral("copied-image-") + parts.mid(parts.size() - 4).join(QLatin1Char('-'));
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
