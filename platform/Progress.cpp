#include "Progress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressBar>

namespace {
int g_running = 0;
}

Progress::Progress(QProgressBar* bar, int total) : bar_(bar), total_(total)
{
    ++g_running;
}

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

void Progress::pump()
{
    if (bar_)
        bar_->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool Progress::running() { return g_running > 0; }
