#include "PaintWatch.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

PaintWatch::PaintWatch(const QString& windowName)
    : PaintWatch([windowName](QWidget* w) { return w->objectName() == windowName; })
{
}

namespace {
// The event the watch's thread posts to find the event loop running.
const QEvent::Type kKnock = QEvent::Type(QEvent::User + 714);
} // namespace

PaintWatch::PaintWatch(std::function<bool(QWidget*)> isWindow) : isWindow_(std::move(isWindow))
{
    clock_.start();
    QCoreApplication::instance()->installEventFilter(this);
    poster_ = std::thread([this] {
        while (!ended_.load()) {
            QCoreApplication::postEvent(this, new QEvent(kKnock));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
}

PaintWatch::~PaintWatch()
{
    ended_ = true;
    poster_.join();
    QCoreApplication::removePostedEvents(this, kKnock);
    QCoreApplication::instance()->removeEventFilter(this);
}

bool PaintWatch::event(QEvent* event)
{
    if (event->type() != kKnock)
        return QObject::event(event);
    if (!loopEnded_) {
        const double at = now();
        unanswered_ = std::max(unanswered_, at - answered_);
        answered_ = at;
    }
    return true;
}

QWidget* PaintWatch::named(QObject* o) const
{
    for (auto* w = qobject_cast<QWidget*>(o); w; w = w->parentWidget())
        if (isWindow_(w))
            return w;
    return nullptr;
}

void PaintWatch::closeGap(double at)
{
    if (!gone_)
        gap_ = std::max(gap_, at - last_);
}

bool PaintWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        if (QWidget* w = named(watched)) {
            const double at = now();
            if (!window_) {
                window_ = w;
                gone_ = false;
                connect(w, &QObject::destroyed, this, [this] {
                    closeGap(now());
                    gone_ = true;
                });
            }
            if (first_ < 0)
                first_ = at;
            closeGap(at);
            last_ = at;
            ++paints_;
        }
    } else if (event->type() == QEvent::Hide && window_ && watched == window_) {
        closeGap(now());
        gone_ = true;
    }
    return false;
}

void PaintWatch::end()
{
    const double at = now();
    closeGap(at);
    if (!loopEnded_)
        unanswered_ = std::max(unanswered_, at - answered_);
    loopEnded_ = true;
    gone_ = true;
}

namespace {

int partsOf(QAccessibleInterface* a)
{
    if (!a)
        return 0;
    int parts = 1;
    for (int i = 0; i < a->childCount(); ++i)
        parts += partsOf(a->child(i));
    return parts;
}

} // namespace

ReaderWalk walkAsReader(QWidget* window)
{
    QElapsedTimer clock;
    clock.start();
    ReaderWalk w;
    w.parts = partsOf(QAccessible::queryAccessibleInterface(window));
    w.ms = double(clock.nsecsElapsed()) / 1e6;
    return w;
}
