#include "ReportOutput.h"

#include "PainterCanvas.h"
#include "Progress.h"
#include "Settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace ReportOutput {
namespace {
Factory g_factory;
int g_delayMs = 500;

// The window that shows how far a long report is: titled with the report's name,
// a bar from 0 to 100. It appears once the report has run for the delay, and goes
// when the report has gone through all its records or ends otherwise.
class ProgressWindow {
public:
    explicit ProgressWindow(const QString& title) : title_(title) { since_.start(); }

    void show(int done, int total)
    {
        if (done >= total) {
            progress_.reset();
            window_.reset();
            return;
        }
        if (!window_) {
            if (since_.elapsed() < g_delayMs)
                return;
            window_ = std::make_unique<QWidget>(QApplication::activeWindow(),
                                                Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
            window_->setObjectName(QStringLiteral("ReportProgress"));
            window_->setWindowTitle(title_);
            window_->setWindowModality(Qt::ApplicationModal);
            auto* layout = new QVBoxLayout(window_.get());
            auto* bar = new QProgressBar(window_.get());
            bar->setObjectName(QStringLiteral("ReportProgressBar"));
            bar->setRange(0, 100);
            layout->addWidget(bar);
            window_->setFixedSize(360, 64);
            if (const QWidget* parent = window_->parentWidget())
                window_->move(parent->frameGeometry().center() - window_->rect().center());
            else if (const QScreen* screen = QApplication::primaryScreen())
                window_->move(screen->availableGeometry().center() - window_->rect().center());
            window_->show();
            progress_ = std::make_unique<Progress>(bar, total);
        }
        progress_->step(done);
    }

private:
    QString title_;
    QElapsedTimer since_;
    std::unique_ptr<QWidget> window_;
    std::unique_ptr<Progress> progress_;
};

void watchProgress(ReportCanvas& canvas, const QString& jobName)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    auto window = std::make_shared<ProgressWindow>(jobName);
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
