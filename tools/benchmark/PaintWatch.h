#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

// Watches the painting of one window (a widget of this object name, with what it
// holds) while a piece of work runs: when it was first painted, and the longest
// time the work went on without painting it, from the start of the work (a window
// that never came counts the whole work) until it went away or the work ended. A
// window that is painted again keeps the program's windows painted: they are
// painted in the same pass through the events.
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
    int paints() const { return paints_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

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
};
