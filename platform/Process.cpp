#include "Process.h"

#include "AppError.h"
#include "ProgramFolder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace Process {
namespace {
Starter g_starter;

AppError notFound(const QString& program)
{
    return AppError(RunError::FileNotFound, QStringLiteral("ファイルが見つかりません。(%1)").arg(program), QStringLiteral("Process::start"));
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
        throw AppError(RunError::FileNotFound, QStringLiteral("起動するプログラムが設定されていません。"),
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

namespace {

// The host name the marks are made of instead of the system's (the test seam).
QString g_hostName;

// The machine's name as a mark carries it: its first part, letters, digits and
// hyphens only.
QString machine()
{
    static QString hostRead;
    static QString name;
    // The system's name is read once a process.
    static const QString system = QSysInfo::machineHostName();
    const QString host = g_hostName.isEmpty() ? system : g_hostName;
    if (name.isEmpty() || host != hostRead) {
        hostRead = host;
        QString n = host.section(QLatin1Char('.'), 0, 0);
        for (QChar& c : n)
            if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-'))
                c = QLatin1Char('-');
        name = n.isEmpty() ? QStringLiteral("localhost") : n;
    }
    return name;
}

// The files the machine's identity is read from, in turn.
struct IdentityFiles {
    QString system = QStringLiteral("/etc/machine-id");
    QString bus = QStringLiteral("/var/lib/dbus/machine-id");
};
IdentityFiles g_identityFiles;
// Counts the changes of the seam, so that what was read before is read again.
int g_identityFilesSet = 0;

// The 32 lower-case hex digits a machine-id file holds (its first line); an empty
// text when it is missing or holds no identity.
QString identityIn(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString id = QString::fromLatin1(f.read(64)).section(QLatin1Char('\n'), 0, 0).trimmed().toLower();
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    return hex.match(id).hasMatch() && id != QString(32, QLatin1Char('0')) ? id : QString();
}

// The program's own key for the digest of the machine's identity (a random
// 128-bit number drawn once for this program; never to change, or the marks a
// run left before would be taken for another machine's).
const QByteArray kIdentityKey = QByteArray::fromHex("edfcbed39ceb4724be1c61f43bc39a84");

// The digest a mark carries of the identity `id`: the first 128 bits of the
// HMAC-SHA256 of the program's key under the identity, with the version and
// variant bits of a random UUID, in 32 hex digits.
QString digestOf(const QString& id)
{
    QByteArray d = QMessageAuthenticationCode::hash(kIdentityKey, QByteArray::fromHex(id.toLatin1()),
                                                    QCryptographicHash::Sha256)
                       .left(16);
    d[6] = char((uchar(d[6]) & 0x0F) | 0x40);
    d[8] = char((uchar(d[8]) & 0x3F) | 0x80);
    return QString::fromLatin1(d.toHex());
}

// The machine's identity as this machine's marks carry it and as the marks of
// earlier versions carried it.
struct Identity {
    QString digest;      // in the marks made now
    QStringList before;  // the identity itself, in marks made before it was digested
};

const Identity& identity()
{
    static Identity id;
    static int read = -1;
    if (read != g_identityFilesSet) {
        read = g_identityFilesSet;
        const QString system = identityIn(g_identityFiles.system);
        const QString bus = identityIn(g_identityFiles.bus);
        const QString own = system.isEmpty() ? bus : system;
        id.digest = own.isEmpty() ? QString(32, QLatin1Char('0')) : digestOf(own);
        // Earlier versions took the bus's copy first: either may be in their marks.
        id.before.clear();
        for (const QString& raw : {system, bus})
            if (!raw.isEmpty() && !id.before.contains(raw))
                id.before << raw;
    }
    return id;
}

// The first 8 hex digits of the number the system gives each of its starts.
QString systemStart()
{
    static const QString boot = [] {
        QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        QString id = f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).remove(QLatin1Char('-')).trimmed().toLower()
                                                 : QString();
        static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{8}"));
        return hex.match(id).hasMatch() ? id.left(8) : QStringLiteral("00000000");
    }();
    return boot;
}

// When the process started, in clock ticks since the system started (the 22nd
// field of its stat line, counted after the command's closing parenthesis); -1
// when it cannot be read (no such process).
qint64 startOf(qint64 id)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(id));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = f.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return -1;
    // Fields 3 onwards follow the parenthesis: the start is the 20th of them.
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    bool ok = false;
    const qint64 start = fields.size() > 19 ? fields[19].toLongLong(&ok) : -1;
    return ok ? start : -1;
}

QString mark(qint64 id, qint64 start)
{
    return QStringLiteral("%1-%2-%3-%4-%5").arg(machine(), identity().digest, systemStart()).arg(id).arg(start);
}

} // namespace

QString ownMark()
{
    // Read once a process; a copy made by fork is a process of its own.
    static qint64 markedId = 0;
    static int identityRead = -1;
    static QString own;
    if (markedId != ownId() || identityRead != g_identityFilesSet) {
        markedId = ownId();
        identityRead = g_identityFilesSet;
        own = mark(markedId, std::max<qint64>(0, startOf(markedId)));
    }
    return own;
}

QString ownMachine() { return machine() + QLatin1Char('-') + identity().digest; }

QString markOf(qint64 id)
{
    if (id <= 0 || !isRunning(id))
        return {};
    const qint64 start = startOf(id);
    return start < 0 ? QString() : mark(id, start);
}

QString markPattern() { return QStringLiteral("[A-Za-z0-9-]+-[0-9a-f]{8}-[1-9][0-9]{0,9}-[0-9]{1,20}"); }

Maker makerOf(const QString& text)
{
    // "<machine>-<identity>-<system start>-<process>-<process start>", or of the
    // earliest form without the identity.
    static const QRegularExpression shape(
        QStringLiteral("^(.+)-([0-9a-f]{8})-([1-9][0-9]{0,9})-([0-9]{1,20})$"));
    static const QRegularExpression identified(QStringLiteral("^(.+)-([0-9a-f]{32})$"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch())
        return Maker::OtherMachine;
    const QRegularExpressionMatch machineOf = identified.match(m.captured(1));
    const QString name = machineOf.hasMatch() ? machineOf.captured(1) : m.captured(1);
    bool thisMachine = name.compare(machine(), Qt::CaseInsensitive) == 0;
    if (thisMachine && machineOf.hasMatch()) {
        const QString id = machineOf.captured(2);
        thisMachine = id == identity().digest || identity().before.contains(id);
    }
    if (!thisMachine)
        return Maker::OtherMachine;
    if (text == ownMark())
        return Maker::This;
    // Every process of an earlier start of the system has ended.
    if (m.captured(2) != systemStart())
        return Maker::Ended;
    const qint64 id = m.captured(3).toLongLong();
    if (!isRunning(id))
        return Maker::Ended;
    // A process whose start cannot be read (hidden from this user) is taken to be
    // the one that made the file; one that started at another moment has the
    // number again.
    const qint64 start = startOf(id);
    return start < 0 || start == m.captured(4).toLongLong() ? Maker::Running : Maker::Ended;
}

void setIdentityFiles(const QString& system, const QString& bus)
{
    g_identityFiles = {system, bus};
    ++g_identityFilesSet;
}

void setHostName(const QString& name)
{
    g_hostName = name;
    ++g_identityFilesSet;
}

void resetIdentityFiles()
{
    g_identityFiles = {};
    ++g_identityFilesSet;
}

} // namespace Process
