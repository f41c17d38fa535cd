#pragma once
#include <QApplication>
#include <QList>
#include <QString>
#include <QTest>
#include <functional>
#include <memory>

class QProcess;
class QTemporaryDir;
class ReportCanvas;

// A CUPS server of the test run's own: its configuration, spool, logs and the
// jobs' output live in a temporary folder, it listens on a local socket only,
// and this process's CUPS clients (Qt's printer list, the report canvas, the
// command-line tools it runs) are pointed at it through CUPS_SERVER. It has one
// queue, the default printer, whose `file:` device keeps each document exactly
// as the program sent it. The machine's own CUPS server and settings are never
// used or changed.
//
// The CUPS client library reads where its server is once, so the object is made
// in main() before the application object (see KAIRON_PRINT_QUEUE_TEST_MAIN).
class PrivateCups {
public:
    // The private server's only queue, its default printer.
    static QString queue() { return QStringLiteral("KAIRON_TEST"); }

    PrivateCups();
    ~PrivateCups();   // stops the server; the folder goes with it
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Starts cupsd and adds the queue as the default printer. Returns why that
    // could not be done (for the tests to skip with), or an empty text.
    QString start();
    void stop();

    // Whether the queue takes jobs (cupsaccept / cupsreject). Returns an error
    // text when the command failed, otherwise an empty text.
    QString setAccepting(bool accepting) const;
    // The queue's default paper: "A4" (as started) or "Letter" (half-inch margins).
    // Returns an error text when the command failed, otherwise an empty text.
    QString setPaper(const QString& pageSize) const;

    struct Job {
        int id = 0;
        QString queue;
        QString title;
        int state = 0;   // the IPP job state (3 pending ... 9 completed)
        bool completed() const { return state == 9; }
    };
    // Every job the server has had, ended ones included, in number order.
    QList<Job> jobs() const;
    // The highest job number so far (0 before the first job).
    int lastJobId() const;

    // The first job after job `afterId`, waited for until it ended. When it
    // completed, its output (the queue's device file, which each job overwrites)
    // is moved to a file of its own.
    struct Finished {
        Job job;
        QString output;    // the job's output file; empty when it did not complete
        QString failure;   // why there is no output
    };
    Finished waitForJob(int afterId, int timeoutMs = 30000) const;

    QString folder() const;
    // The last lines of the server's error log, for failure messages.
    QString logTail(int lines = 25) const;

private:
    QString path(const QString& relative) const;
    QString run(const QString& tool, const QStringList& args) const;
    QString writeConfiguration() const;

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QProcess> cupsd_;
};

// A report printed as the user's print does with PrintTarget "printer": the
// report draws on the canvas the program's report output gives (the default
// printer: the private queue) and the job is waited for. `report` is a report
// function of the program (it ends the document itself); a failure it throws
// aborts the document, as the screens do, and is returned.
struct PrintedReport {
    PrivateCups::Finished job;   // the job's output, when one came
    QString error;               // the report's own failure, if any
};
PrintedReport printOnQueue(const PrivateCups& cups, const QString& jobName,
                           const std::function<void(ReportCanvas&)>& report);

// main() of a test executable that prints on the private queue: the server's
// folder and CUPS_SERVER come before the application object. The test class
// takes the server in its constructor.
#define KAIRON_PRINT_QUEUE_TEST_MAIN(TestClass)                    \
    int main(int argc, char** argv)                                \
    {                                                              \
        PrivateCups cups;                                          \
        QApplication app(argc, argv);                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                   \
        TestClass test(cups);                                      \
        const int result = QTest::qExec(&test, argc, argv);        \
        cups.stop();                                               \
        return result;                                             \
    }
