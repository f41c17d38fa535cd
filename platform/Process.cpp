#include "Process.h"

#include "AppError.h"
#include "ProgramFolder.h"

#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace Process {
namespace {
Starter g_starter;

AppError notFound(const QString& program)
{
    return AppError(53, QStringLiteral("ファイルが見つかりません。(%1)").arg(program), QStringLiteral("Process::start"));
}

void start(const QString& program, const QStringList& args)
{
    bool ok = g_starter ? g_starter(program, args) : QProcess::startDetached(program, args);
    if (!ok)
        throw notFound(program);
}
} // namespace

void startFromProgramFolder(const QString& name, const QStringList& args)
{
    const QString program = ProgramFolder::file(name);
    if (!g_starter && !QFileInfo(program).isExecutable())
        throw notFound(program);
    start(program, args);
}

void startCommand(const QString& commandLine)
{
    QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty())
        throw AppError(53, QStringLiteral("起動するプログラムが設定されていません。"),
                       QStringLiteral("Process::start"));
    const QString program = parts.takeFirst();
    start(program, parts);
}

void setStarter(Starter s) { g_starter = std::move(s); }
void resetStarter() { g_starter = nullptr; }

qint64 ownId() { return qint64(::getpid()); }

bool isRunning(qint64 id)
{
    if (id <= 0 || id != qint64(pid_t(id)))
        return false;
    // Signal 0 only asks: refused (EPERM) means a process of another user.
    return ::kill(pid_t(id), 0) == 0 || errno == EPERM;
}

} // namespace Process
