/*
 * Runs a CUPS server of its own as a child of the test process, with all its configuration, spool,
 * logs and socket in a temporary folder, and one queue whose device writes each job's PDF to a
 * file there. The constructor points this process's CUPS clients at that folder through the
 * environment. start writes the configuration, launches cupsd, waits for its socket, adds the
 * queue as the default and checks that the client sees it; stop ends the server. jobs, lastJobId
 * and waitForJob read the queue through the CUPS API, and printOnQueue notes the last job, prints
 * a report and waits for the next one. Failures come back as text, empty on success.
 */
#include "PrivateCups.h"

#include "ReportCanvas.h"
#include "ReportOutput.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <cups/cups.h>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// The filter that hands the document on unchanged; the file device needs one
// (a queue without a filter writes nothing to its file).
const QString PassThroughFilter = QStringLiteral("/usr/lib/cups/filter/gziptoany");

// A queue description that takes PDF, the document Qt's printer engine makes,
// and passes it to the device as it is. A4 is its paper; it also takes Letter
// with half-inch margins (setPaper).
const char* const Ppd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "KAIRONT.PPD"
*Manufacturer: "KAIRON"
*Product: "(KAIRON test queue)"
*ModelName: "KAIRON test queue"
*ShortNickName: "KAIRON test queue"
*NickName: "KAIRON test queue, PDF kept as sent"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/pdf 0 gziptoany"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageSize Letter/Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageRegion Letter/Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 18 577 824"
*ImageableArea Letter/Letter: "36 36 576 756"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/Letter: "612 792"
)ppd";

// A program of the CUPS packages: on the path, or in the system folders an
// ordinary user's path leaves out.
QString findTool(const QString& name)
{
    // The PATH is searched first, then the sbin folders where cupsd and lpadmin usually live;
    // empty when neither has the program.
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                                      QStringLiteral("/usr/local/sbin")});
    return found;
}

bool writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    // Succeeds only when every byte was written; an existing file is emptied first.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// The group whose members administer the server: the running user's own.
QString systemGroup()
{
    // Falls back to root when the group id has no entry.
    const group* g = getgrgid(getgid());
    return g ? QString::fromLocal8Bit(g->gr_name) : QStringLiteral("root");
}

QString skipReason(const QString& why)
{
    return QStringLiteral("private CUPS server not available: ") + why;
}

} // namespace

// The folder sits under the system temporary path with a random suffix, and the owning pointer
// keeps it until the object ends.
PrivateCups::PrivateCups()
    : dir_(std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("kairon-cups-XXXXXX"))))
{
    // Run as root, the server runs its filters as the user lp: they must be able
    // to pass through the folder to the spool (which the server guards itself).
    QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup |
                                            QFile::ExeOther);
    // Every CUPS client of this process and its children asks the private server;
    // the client settings of the machine (CUPS_SERVERROOT: client.conf, lpoptions)
    // and a default printer chosen by the environment are left out.
    qputenv("CUPS_SERVER", QFile::encodeName(path(QStringLiteral("cups.sock"))));
    qputenv("CUPS_SERVERROOT", QFile::encodeName(path(QStringLiteral("conf"))));
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
}

PrivateCups::~PrivateCups() { stop(); }

QString PrivateCups::folder() const { return dir_->path(); }
QString PrivateCups::path(const QString& relative) const { return QDir(dir_->path()).filePath(relative); }

// Makes the subfolders first, then writes the two server files and the queue description; the
// first failure ends it with its reason.
QString PrivateCups::writeConfiguration() const
{
    // mkpath of spool/tmp also makes spool; out is the folder the queue's device writes into.
    for (const char* sub : {"conf", "spool/tmp", "cache", "state", "log", "out"})
        if (!QDir().mkpath(path(QString::fromLatin1(sub))))
            return QStringLiteral("cannot make %1").arg(path(QString::fromLatin1(sub)));

    // Every file and folder the server uses, in the private folder.
    const QString files = QStringLiteral("ServerRoot %1\n"
                                         "RequestRoot %2\n"
                                         "TempDir %3\n"
                                         "CacheDir %4\n"
                                         "StateDir %5\n"
                                         "Printcap %5/printcap\n"
                                         "ServerKeychain %1/ssl\n"
                                         "ErrorLog %6/error_log\n"
                                         "AccessLog %6/access_log\n"
                                         "PageLog %6/page_log\n"
                                         "SystemGroup %7\n"
                                         "CreateSelfSignedCerts no\n"
                                         "FileDevice Yes\n")
                              .arg(path(QStringLiteral("conf")), path(QStringLiteral("spool")),
                                   path(QStringLiteral("spool/tmp")), path(QStringLiteral("cache")),
                                   path(QStringLiteral("state")), path(QStringLiteral("log")), systemGroup());
    // The local socket only, nothing shared or announced, and every operation
    // open to the local user: the tests administer the queue themselves.
    const QString server = QStringLiteral("LogLevel info\n"
                                          "Listen %1\n"
                                          "Browsing No\n"
                                          "BrowseLocalProtocols none\n"
                                          "DefaultShared No\n"
                                          "WebInterface No\n"
                                          "DefaultAuthType None\n"
                                          "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                          "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                               .arg(path(QStringLiteral("cups.sock")));
    // The || chain stops at the first write that fails, leaving the later files unwritten.
    if (!writeFile(path(QStringLiteral("conf/cups-files.conf")), files.toLocal8Bit()) ||
        !writeFile(path(QStringLiteral("conf/cupsd.conf")), server.toLocal8Bit()) ||
        !writeFile(path(QStringLiteral("kairon-test.ppd")), Ppd))
        return QStringLiteral("cannot write the configuration in %1").arg(folder());
    return {};
}

QString PrivateCups::start()
{
    // A server already started is left as it is, so calling start again does nothing.
    if (cupsd_)
        return {};
    // Each missing piece gives a reason to skip the test rather than a failure, checked in order:
    // server, client tools, filter, configuration.
    const QString cupsd = findTool(QStringLiteral("cupsd"));
    if (cupsd.isEmpty())
        return skipReason(QStringLiteral("cupsd is not installed (tools/bootstrap installs cups-daemon)"));
    for (const char* tool : {"lpadmin", "cupsaccept", "cupsreject"})
        if (findTool(QString::fromLatin1(tool)).isEmpty())
            return skipReason(QStringLiteral("%1 is not installed (cups-client)").arg(QString::fromLatin1(tool)));
    if (!QFileInfo(PassThroughFilter).isExecutable())
        return skipReason(QStringLiteral("%1 is missing (cups-core-drivers)").arg(PassThroughFilter));
    if (const QString error = writeConfiguration(); !error.isEmpty())
        return skipReason(error);

    cupsd_ = std::make_unique<QProcess>();
    cupsd_->setProgram(cupsd);
    // In the foreground, as this process's child: stopped with it.
    cupsd_->setArguments({QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("conf/cupsd.conf")),
                          QStringLiteral("-s"), path(QStringLiteral("conf/cups-files.conf"))});
    // Output starts a fresh file and errors are appended to the same one, so both end up in
    // cupsd.out for the failure reason below.
    cupsd_->setStandardOutputFile(path(QStringLiteral("log/cupsd.out")));
    cupsd_->setStandardErrorFile(path(QStringLiteral("log/cupsd.out")), QIODevice::Append);
    // Ended with the test even when the test dies.
    cupsd_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    cupsd_->start();
    if (!cupsd_->waitForStarted(10000)) {
        const QString error = cupsd_->errorString();
        cupsd_.reset();
        return skipReason(QStringLiteral("cupsd does not start: ") + error);
    }

    // Ready once it listens on its socket.
    const QDeadlineTimer deadline(15000);
    // Polls every 10 ms for the socket file; if the server exits or 15 seconds pass without the
    // socket, it gives up, quoting cupsd's own output and the log's tail.
    while (!QFileInfo::exists(path(QStringLiteral("cups.sock")))) {
        if (cupsd_->state() == QProcess::NotRunning || deadline.hasExpired()) {
            QFile out(path(QStringLiteral("log/cupsd.out")));
            out.open(QIODevice::ReadOnly);
            const QString why = QStringLiteral("cupsd did not come up\n") + QString::fromLocal8Bit(out.readAll()) +
                                logTail();
            stop();
            return skipReason(why);
        }
        QThread::msleep(10);
    }

    // Every job of the queue writes to this one file; waitForJob renames it after each completed
    // job, so the next job starts a fresh file.
    const QString device = QUrl::fromLocalFile(path(QStringLiteral("out/job.pdf"))).toString(QUrl::FullyEncoded);
    // -E enables the queue and lets it accept jobs; the second call makes it the server's default,
    // which the check below relies on.
    QString error = run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue(), QStringLiteral("-E"),
                                                    QStringLiteral("-v"), device, QStringLiteral("-P"),
                                                    path(QStringLiteral("kairon-test.ppd"))});
    if (error.isEmpty())
        error = run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), queue()});
    if (!error.isEmpty()) {
        stop();
        return skipReason(QStringLiteral("the queue cannot be added: ") + error);
    }

    // The default printer as this process sees it (a user's own ~/.cups/lpoptions
    // could name another).
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    // With no name given, the client resolves the default as any program of this process would,
    // lpoptions included; a null result gives an empty name and so a mismatch.
    const QString seen = dest ? QString::fromUtf8(dest->name) : QString();
    // A count of 0 when nothing was returned.
    cupsFreeDests(dest ? 1 : 0, dest);
    if (seen != queue()) {
        stop();
        return skipReason(QStringLiteral("the default printer seen is \"%1\", not the private queue "
                                         "(is one set in ~/.cups/lpoptions?)").arg(seen));
    }
    return {};
}

void PrivateCups::stop()
{
    if (!cupsd_)
        return;
    // Asks the server to end, waits up to 10 seconds, then kills it and waits 5 seconds more.
    if (cupsd_->state() != QProcess::NotRunning) {
        cupsd_->terminate();
        if (!cupsd_->waitForFinished(10000)) {
            cupsd_->kill();
            cupsd_->waitForFinished(5000);
        }
    }
    // With the process gone, a later start runs everything again.
    cupsd_.reset();
}

QString PrivateCups::run(const QString& tool, const QStringList& args) const
{
    QProcess p;
    // findTool again, so tools in the sbin folders are found; a tool that cannot start makes the
    // wait return false and gives "did not finish".
    p.start(findTool(tool), args);
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("%1 did not finish").arg(tool);
    }
    // The reason names the tool, its arguments and its trimmed standard error.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("%1 %2: %3").arg(tool, args.join(QLatin1Char(' ')),
                                               QString::fromLocal8Bit(p.readAllStandardError()).trimmed());
    return {};
}

QString PrivateCups::setPaper(const QString& pageSize) const
{
    // Sets the queue's default PageSize option, meant to be one of the names the description
    // lists, A4 or Letter.
    return run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue(), QStringLiteral("-o"),
                                           QStringLiteral("PageSize=") + pageSize});
}

QString PrivateCups::setAccepting(bool accepting) const
{
    // A rejecting queue refuses new jobs until it accepts again.
    return run(accepting ? QStringLiteral("cupsaccept") : QStringLiteral("cupsreject"), {queue()});
}

QList<PrivateCups::Job> PrivateCups::jobs() const
{
    cups_job_t* list = nullptr;
    // A null name asks for the jobs of every queue, finished ones included; n entries are returned
    // and freed with the same count.
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, nullptr, 0, CUPS_WHICHJOBS_ALL);
    QList<Job> out;
    for (int i = 0; i < n; ++i)
        out.append(Job{list[i].id, QString::fromUtf8(list[i].dest), QString::fromUtf8(list[i].title),
                       int(list[i].state)});
    cupsFreeJobs(n, list);
    // Ascending ids, so the last entry is the newest job.
    std::sort(out.begin(), out.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
    return out;
}

int PrivateCups::lastJobId() const
{
    const QList<Job> all = jobs();
    // 0 when the server knows no job, so waitForJob(0) takes any job.
    return all.isEmpty() ? 0 : all.back().id;
}

// Polls every 20 ms for the lowest job id above afterId until that job reaches a final state or
// the deadline passes; a completed job's file is then renamed. Example: afterId 3, job 4 pending:
// the loop waits until job 4 completes, then out/job.pdf becomes out/job-4.pdf.
PrivateCups::Finished PrivateCups::waitForJob(int afterId, int timeoutMs) const
{
    Finished f;
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Cleared each round, so a job that leaves the list between polls is not kept.
        f.job = Job{};
        for (const Job& j : jobs())
            if (j.id > afterId) {
                f.job = j;
                break;
            }
        // Stopped (6), canceled, aborted or completed: it goes no further.
        if (f.job.id && f.job.state >= IPP_JSTATE_STOPPED)
            break;
        if (deadline.hasExpired()) {
            f.failure = f.job.id ? QStringLiteral("job %1 did not end (state %2)").arg(f.job.id).arg(f.job.state)
                                 : QStringLiteral("no job after job %1 came to the queue").arg(afterId);
            f.failure += QLatin1Char('\n') + logTail();
            return f;
        }
        QThread::msleep(20);
    }
    // Only a completed job counts; a stopped, canceled or aborted one reports its state number and
    // the log.
    if (!f.job.completed()) {
        f.failure = QStringLiteral("job %1 ended in state %2\n").arg(f.job.id).arg(f.job.state) + logTail();
        return f;
    }
    const QString output = path(QStringLiteral("out/job-%1.pdf").arg(f.job.id));
    // A completed job whose device wrote nothing leaves no job.pdf to rename.
    if (!QFile::rename(path(QStringLiteral("out/job.pdf")), output)) {
        f.failure = QStringLiteral("job %1 completed without output\n").arg(f.job.id) + logTail();
        return f;
    }
    f.output = output;
    return f;
}

QString PrivateCups::logTail(int lines) const
{
    QFile log(path(QStringLiteral("log/error_log")));
    if (!log.open(QIODevice::ReadOnly))
        return QStringLiteral("(no server log)");
    const QStringList all = QString::fromLocal8Bit(log.readAll()).split(QLatin1Char('\n'));
    // Keeps the last `lines` entries; text ending in a newline splits with an empty last entry,
    // which counts as one of them.
    return all.mid(std::max(0, int(all.size()) - lines)).join(QLatin1Char('\n'));
}

// Sets the program's print target to the printer, then opens a canvas for the job and draws the
// report on it. The inner block ends the canvas before the queue is polled, so whatever the canvas
// does at its end comes first.
PrintedReport printOnQueue(const PrivateCups& cups, const QString& jobName,
                           const std::function<void(ReportCanvas&)>& report)
{
    writeSetting(QStringLiteral("PrintTarget"), QStringLiteral("printer"));
    // Taken before printing, so the job waited for is the first one after it.
    const int before = cups.lastJobId();
    PrintedReport printed;
    {
        std::unique_ptr<ReportCanvas> canvas;
        try {
            canvas = ReportOutput::open(jobName);
            report(*canvas);
        } catch (const std::exception& e) {
            // A throw from open leaves canvas null, so only a canvas already open is aborted; the
            // error text is returned and no job is waited for.
            if (canvas)
                canvas->abort();
            printed.error = QString::fromUtf8(e.what());
            return printed;
        }
    }
    printed.job = cups.waitForJob(before);
    return printed;
}
