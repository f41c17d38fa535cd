#include "ReportOutput.h"

#include "PainterCanvas.h"
#include "ProgressWindow.h"
#include "Settings.h"

#include <QApplication>

namespace ReportOutput {
namespace {
Factory g_factory;
int g_delayMs = 500;

// The window that shows how far a long report is: titled with the report's name,
// a bar from 0 to 100. It appears once the report has run for the delay, and goes
// when the report has gone through all its records or ends otherwise.
class ReportProgress {
public:
    explicit ReportProgress(const QString& title) : window_(QStringLiteral("ReportProgress"), title, g_delayMs) {}

    void show(int done, int total)
    {
        if (done >= total)
            window_.close();
        else
            window_.show(done, total);
    }

private:
    ProgressWindow window_;
};

void watchProgress(ReportCanvas& canvas, const QString& jobName)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    auto window = std::make_shared<ReportProgress>(jobName);
    canvas.setProgressWatcher([window](int done, int total) { window->show(done, total); });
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
