#include "ProgressWindow.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

ProgressWindow::ProgressWindow(const QString& name, const QString& title, int delayMs)
    : name_(name), title_(title), delayMs_(delayMs)
{
    since_.start();
}

ProgressWindow::~ProgressWindow() { close(); }

void ProgressWindow::show(int done, int total)
{
    if (!window_) {
        if (since_.elapsed() < delayMs_) {
            // Until it comes up the windows stay painted: the events are handled a
            // few times a second.
            if (!sinceHandled_.isValid() || sinceHandled_.elapsed() >= kHandleMs) {
                Progress::handleEvents();
                sinceHandled_.start();
            }
            return;
        }
        window_ = std::make_unique<QWidget>(QApplication::activeWindow(),
                                            Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        window_->setObjectName(name_);
        window_->setWindowTitle(title_);
        window_->setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(window_.get());
        int height = 64;
        if (!text_.isEmpty()) {
            auto* line = new QLabel(text_, window_.get());
            line->setObjectName(name_ + QStringLiteral("Text"));
            line->setAlignment(Qt::AlignCenter);
            layout->addWidget(line);
            height += 28;
        }
        auto* bar = new QProgressBar(window_.get());
        bar->setObjectName(name_ + QStringLiteral("Bar"));
        // Said by the work its line names (the window's title where there is none).
        bar->setAccessibleName(text_.isEmpty() ? title_ : text_);
        bar->setRange(0, 100);
        layout->addWidget(bar);
        window_->setFixedSize(360, height);
        if (const QWidget* parent = window_->parentWidget())
            window_->move(parent->frameGeometry().center() - window_->rect().center());
        else if (const QScreen* screen = QApplication::primaryScreen())
            window_->move(screen->availableGeometry().center() - window_->rect().center());
        window_->show();
        progress_ = std::make_unique<Progress>(bar, 100);
        // Painted at once, not at the next value the work tells.
        window_->repaint();
    }
    // The total may change from one call to the next (a count before the work's own).
    progress_->step(Progress::percent(done, total));
}

void ProgressWindow::close()
{
    progress_.reset();
    window_.reset();
}
