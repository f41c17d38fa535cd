#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

class QWidget;

// Watches the painting of one window (a widget of this object name, with what it
// holds) while a piece of work runs: when it was first painted, and the longest
// time the work went on without painting it, from the start of the work (a window
// that never came counts the whole work) until it went away or the work ended. A
// window that is painted again keeps the program's windows painted: they are
// painted in the same pass through the events.
//
// It also watches the program's event loop: a thread of its own posts an event
// every few milliseconds, and the longest time between two of them handled (from
// the start of the work to its end) is the longest a screen reader's question, or
// any event but the user's input, went unanswered. A window repainted directly
// (repaint()) without the events handled shows as painted but unanswering.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(const QString& windowName);   // the clock starts
    // The window whose widgets the test picks (a screen by its type).
    explicit PaintWatch(std::function<bool(QWidget*)> isWindow);
    ~PaintWatch() override;

    // The work has ended now.
    void end();

    double firstPaintMs() const { return first_; }    // -1: never painted
    double longestGapMs() const { return gap_; }
    // The longest the events went unhandled.
    double longestUnansweredMs() const { return unanswered_; }
    int paints() const { return paints_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* named(QObject* o) const;
    double now() const { return double(clock_.nsecsElapsed()) / 1e6; }
    void closeGap(double at);

    std::function<bool(QWidget*)> isWindow_;
    QElapsedTimer clock_;
    QPointer<QWidget> window_;
    double first_ = -1;
    double last_ = 0;    // the start of the work, then the last paint
    double gap_ = 0;
    int paints_ = 0;
    bool gone_ = false;
    double answered_ = 0;     // the start of the work, then the last posted event handled
    double unanswered_ = 0;
    bool loopEnded_ = false;
    std::atomic<bool> ended_{false};
    std::thread poster_;
};

// What a screen reader does as it meets a window: asks it for its parts, and each
// part for its own, to the end; of each part its name, description, role, states
// and place, and of a list or table its row and column counts, its selected rows
// and its columns' headings. The time it takes the program to answer them all
// (the program's events wait meanwhile), and how many parts there were.
struct ReaderWalk {
    double ms = 0;
    int parts = 0;
};
ReaderWalk walkAsReader(QWidget* window);

// A screen reader at work while it lives: every 100 ms it walks the active window
// (walkAsReader) as a reader does on meeting it again, its questions answered
// between the work's events. The longest walk and the most parts met.
class ReaderAtWork : public QObject {
public:
    ReaderAtWork();
    ~ReaderAtWork() override;
    ReaderAtWork(const ReaderAtWork&) = delete;
    ReaderAtWork& operator=(const ReaderAtWork&) = delete;

    double longestWalkMs() const { return longest_; }
    int mostParts() const { return parts_; }
    int walks() const { return walks_; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    int timer_ = 0;
    double longest_ = 0;
    int parts_ = 0;
    int walks_ = 0;
};
