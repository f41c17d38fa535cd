#include "Progress.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProgressBar>

namespace {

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
            return true;
        default:
            return false;
        }
    }
};

} // namespace

Progress::Progress(QProgressBar* bar, int total) : bar_(bar), total_(total) { ++g_running; }

Progress::~Progress() { --g_running; }

int Progress::percent(int done, int total)
{
    if (total <= 0)
        return 0;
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
    if (bar_ && bar_->value() == value)
        return;
    if (bar_)
        bar_->setValue(value);
    pump();
}

void Progress::pump()
{
    if (bar_)
        bar_->repaint();
    if (!QCoreApplication::instance())
        return;
    DropUserInput drop;
    QCoreApplication::instance()->installEventFilter(&drop);
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&drop);
}

bool Progress::running() { return g_running > 0; }
