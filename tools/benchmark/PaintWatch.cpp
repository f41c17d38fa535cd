/*
 * PaintWatch filters every application event to time the paints of the window its predicate picks.
 * Its own thread posts a knock every 5 ms to measure how long the event loop stalls. end() closes
 * both measures. walkAsReader queries a window's accessibility tree recursively, and ReaderAtWork
 * repeats that walk on a 100 ms timer.
 */
#include "PaintWatch.h"

#include <QAccessible>
#include <QApplication>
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
    // The clock starts before the filter and the thread, so every time is measured from
    // construction.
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
    // Stop, then join so nothing more is posted, then drop any knocks still queued so none reaches
    // a destroyed object.
    ended_ = true;
    poster_.join();
    QCoreApplication::removePostedEvents(this, kKnock);
    QCoreApplication::instance()->removeEventFilter(this);
}

bool PaintWatch::event(QEvent* event)
{
    if (event->type() != kKnock)
        return QObject::event(event);
    // For example, knocks handled at 10 and 130 ms give an unanswered time of 120. After end(),
    // knocks are ignored.
    if (!loopEnded_) {
        const double at = now();
        unanswered_ = std::max(unanswered_, at - answered_);
        answered_ = at;
    }
    return true;
}

QWidget* PaintWatch::named(QObject* o) const
{
    // Climbs from the watched object to its first ancestor the predicate accepts. Non-widgets give
    // null.
    for (auto* w = qobject_cast<QWidget*>(o); w; w = w->parentWidget())
        if (isWindow_(w))
            return w;
    return nullptr;
}

void PaintWatch::closeGap(double at)
{
    // After the window is gone, later calls no longer grow the gap.
    if (!gone_)
        gap_ = std::max(gap_, at - last_);
}

bool PaintWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        if (QWidget* w = named(watched)) {
            const double at = now();
            // window_ is a QPointer and becomes null after destruction. A later matching window is
            // then adopted again, and gone_ is reset.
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
            // last_ starts at 0, so a first paint at 300 ms counts as a 300 ms gap.
            closeGap(at);
            last_ = at;
            ++paints_;
        }
    } else if (event->type() == QEvent::Hide && window_ && watched == window_) {
        closeGap(now());
        gone_ = true;
    }
    // Never consumes the event.
    return false;
}

void PaintWatch::end()
{
    const double at = now();
    closeGap(at);
    if (!loopEnded_)
        unanswered_ = std::max(unanswered_, at - answered_);
    // Stops knock handling and further gaps from then on.
    loopEnded_ = true;
    gone_ = true;
}

namespace {

// Asks `a` what a reader asks of a part it meets; the count of parts asked.
int askAsReader(QAccessibleInterface* a)
{
    // A null or invalid interface counts as no part.
    if (!a || !a->isValid())
        return 0;
    QString heard = a->text(QAccessible::Name) + a->text(QAccessible::Description);
    const QAccessible::Role role = a->role();
    const QAccessible::State state = a->state();
    const QRect place = a->rect();
    for (const auto& relation : a->relations(QAccessible::Label))
        if (relation.first)
            heard += relation.first->text(QAccessible::Name);
    if (QAccessibleTableInterface* t = a->tableInterface()) {
        const int columns = t->columnCount();
        heard += QString::number(t->rowCount() + columns + t->selectedRowCount());
        for (const int row : t->selectedRows())
            heard += QString::number(row);
        for (int c = 0; c < columns; ++c)
            heard += t->columnDescription(c);
    }
    if (QAccessibleTableCellInterface* cell = a->tableCellInterface())
        heard += QString::number(cell->rowIndex() + cell->columnIndex());
    if (QAccessibleValueInterface* v = a->valueInterface())
        heard += v->currentValue().toString();
    Q_UNUSED(role);
    Q_UNUSED(state);
    Q_UNUSED(place);
    // Counts itself and every descendant. A window with three children of two parts each counts 1
    // + 3 × 3 = 10.
    int parts = 1;
    for (int i = 0; i < a->childCount(); ++i)
        parts += askAsReader(a->child(i));
    return parts;
}

} // namespace

ReaderWalk walkAsReader(QWidget* window)
{
    QElapsedTimer clock;
    clock.start();
    ReaderWalk w;
    w.parts = askAsReader(QAccessible::queryAccessibleInterface(window));
    w.ms = double(clock.nsecsElapsed()) / 1e6;
    return w;
}

// The timer fires on the main thread, so each walk runs between the work's events.
ReaderAtWork::ReaderAtWork() { timer_ = startTimer(100); }

ReaderAtWork::~ReaderAtWork() { killTimer(timer_); }

void ReaderAtWork::timerEvent(QTimerEvent*)
{
    QWidget* window = QApplication::activeWindow();
    if (!window)
        return;
    const ReaderWalk w = walkAsReader(window);
    // Keeps maxima, not sums. Timer ticks with no active window add no walk.
    longest_ = std::max(longest_, w.ms);
    parts_ = std::max(parts_, w.parts);
    ++walks_;
}
