/*
 * Shows the progress of long work that runs in the GUI thread. Each Progress raises a process-wide
 * count, and either drives the screen's bar or takes over the WorkProgress listener to show a
 * panel over a window. Every update pumps the event loop with the user's input filtered out. The
 * destructor gives the previous listener back, so nested objects must end in reverse order.
 */
#include "Progress.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// A count, not a flag: nested Progress objects keep running() true until the outermost ends.
int g_running = 0;

// The user's input while the work runs is dropped, not kept for later: a click
// on the button that started the work must not start it again afterwards.
class DropUserInput : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
            // A swallowed event never reaches its target; painting and timers pass.
            return true;
        default:
            return false;
        }
    }
};

} // namespace

Progress::Progress(QProgressBar* bar, int total) : bar_(bar), total_(total)
{
    ++g_running;
    if (!bar_)
        previous_ = WorkProgress::listen([this](int done, int all) { showCount(done, all); });
}

Progress::~Progress()
{
    --g_running;
    if (!bar_)
        WorkProgress::listen(std::move(previous_));
    // The QPointer is null if the parent window has already deleted the panel, so nothing is
    // deleted twice.
    delete panel_.data();
}

QString Progress::countText(int done, int total)
{
    if (total > 0)
        return QStringLiteral("処理中　%1 / %2 件").arg(done).arg(total);
    return QStringLiteral("処理中　%1 件").arg(done);
}

QString Progress::percentText(int percent) { return QStringLiteral("処理中　%1 %").arg(percent); }

void Progress::showCount(int done, int total)
{
    // A few times a second, and the last count of the work at once (told again
    // while the work finishes, a few times a second too).
    const bool repeated = done == shownDone_ && total == shownTotal_;
    // Within 100 ms of the last showing, a count is skipped unless it is the final one shown for
    // the first time: 5 of 10 at 40 ms is dropped, 10 of 10 is shown, and 10 of 10 again is
    // dropped.
    if (sinceShown_.isValid() && sinceShown_.elapsed() < 100 && (done != total || repeated))
        return;
    sinceShown_.start();
    shownDone_ = done;
    shownTotal_ = total;
    showPanel(countText(done, total), total > 0 ? percent(done, total) : -1);
}

void Progress::showPanel(const QString& text, int value)
{
    if (!panel_) {
        // The panel needs a window to sit over: the active one, else the first visible,
        // unminimized top-level one; with neither, nothing is shown and a later call tries again.
        QWidget* window = QApplication::activeWindow();
        if (!window)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && !w->isMinimized()) {
                    window = w;
                    break;
                }
        if (!window)
            return;
        panel_ = new QFrame(window);
        panel_->setObjectName(QStringLiteral("ProgressPanel"));
        panel_->setFrameShape(QFrame::Box);
        panel_->setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(panel_);
        panelText_ = new QLabel(panel_);
        panelText_->setObjectName(QStringLiteral("ProgressCount"));
        panelText_->setAlignment(Qt::AlignCenter);
        panelBar_ = new QProgressBar(panel_);
        panelBar_->setTextVisible(false);
        panelBar_->setAccessibleName(QStringLiteral("処理の進行状況"));
        layout->addWidget(panelText_);
        layout->addWidget(panelBar_);
        const QSize size(320, 72);
        panel_->setGeometry(QRect(QPoint((window->width() - size.width()) / 2, (window->height() - size.height()) / 2), size));
        panel_->raise();
        panel_->show();
    }
    panelText_->setText(text);
    if (value >= 0) {
        panelBar_->setRange(0, 100);
        panelBar_->setValue(value);
    } else {
        panelBar_->setRange(0, 0);
    }
    panel_->repaint();
    pump();
}

int Progress::percent(int done, int total)
{
    if (total <= 0)
        return 0;
    // Divided first, in double, then truncated: 1 of 3 gives 33, 2 of 3 gives 66.
    return int(double(done) / double(total) * 100.0);
}

void Progress::step(int done)
{
    if (bar_)
        bar_->setValue(percent(done, total_));
    pump();
}

void Progress::showPercent(int value)
{
    if (!bar_) {
        showPanel(percentText(value), value);
        return;
    }
    if (bar_->value() == value)
        return;
    bar_->setValue(value);
    pump();
}

void Progress::pump()
{
    if (bar_)
        bar_->repaint();
    handleEvents();
}

void Progress::handleEvents()
{
    if (!QCoreApplication::instance())
        return;
    DropUserInput drop;
    // On the application object the filter sees every event this pass delivers, so input queued
    // since the last pump is dropped too; it is removed afterwards so input works again once the
    // work ends.
    QCoreApplication::instance()->installEventFilter(&drop);
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&drop);
}

bool Progress::running() { return g_running > 0; }
