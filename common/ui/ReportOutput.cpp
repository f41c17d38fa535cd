#include "ReportOutput.h"

#include "PainterCanvas.h"
#include "ProgressWindow.h"
#include "Settings.h"
#include "WorkProgress.h"

#include <QApplication>
#include <QElapsedTimer>

#include <memory>

namespace ReportOutput {
namespace {
Factory g_factory;
int g_delayMs = DefaultProgressDelayMs;

// The window that shows how far a long report is: titled with the report's name,
// a bar from 0 to 100. It appears once the report has run for the delay, and goes
// when the report has gone through all its records or ends otherwise. Before the
// drawing, while the report reads its rows (told to WorkProgress), it comes up
// all the same, with nothing drawn yet.
class ReportProgress {
public:
    explicit ReportProgress(const QString& title) : window_(QStringLiteral("ReportProgress"), title, g_delayMs) {}

    void show(int done, int total)
    {
        done_ = done;
        total_ = total;
        if (done >= total)
            window_.close();
        else
            window_.show(done, total);
        sinceShown_.start();
    }

    // The report is under way without a count of its own: the window comes up
    // (or stays painted) at the share drawn so far, a few times a second.
    void working()
    {
        if (done_ < total_ && (!sinceShown_.isValid() || sinceShown_.elapsed() >= 50))
            show(done_, total_);
    }

private:
    ProgressWindow window_;
    int done_ = 0;
    int total_ = 1;
    QElapsedTimer sinceShown_;
};

// The report's window and the listener that brings it up for the counts the
// modules tell while the report's canvas is open; the listener that was there
// before is put back when the canvas goes.
struct ReportWatch {
    std::shared_ptr<ReportProgress> window;
    WorkProgress::Listener previous;
    ~ReportWatch() { WorkProgress::listen(std::move(previous)); }
};

void watchProgress(ReportCanvas& canvas, const QString& jobName)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    auto watch = std::make_shared<ReportWatch>();
    watch->window = std::make_shared<ReportProgress>(jobName);
    // A listener left behind by a canvas that has gone does nothing.
    const std::weak_ptr<ReportProgress> window = watch->window;
    watch->previous = WorkProgress::listen([window](int, int) {
        if (const auto w = window.lock())
            w->working();
    });
    canvas.setProgressWatcher([watch](int done, int total) { watch->window->show(done, total); });
}
} // namespace

std::unique_ptr<ReportCanvas> open(const QString& jobName)
{
    std::unique_ptr<ReportCanvas> canvas;
    if (g_factory) {
        canvas = g_factory(jobName);
    } else {
        PainterCanvas::Options o;
        o.jobName = jobName;
        o.forcePdf = Settings::printTarget().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
        o.pdfFolder = Settings::reportsFolder();
        canvas = std::make_unique<PainterCanvas>(o);
    }
    if (canvas)
        watchProgress(*canvas, jobName);
    return canvas;
}

void setFactory(Factory f) { g_factory = std::move(f); }
void resetFactory() { g_factory = nullptr; }
void setProgressDelay(int ms) { g_delayMs = ms; }

} // namespace ReportOutput
