#pragma once
#include "Progress.h"

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QLabel;
class QWidget;

// A small window of its own that shows how far long work has come, for work that
// runs where no screen of the work has a bar: a report being drawn, the roll-over
// of the fiscal year before the opening screen is shown. It is titled with the
// work's name, may say in a line what the work does, and has a bar from 0 to 100.
// It stands in front of the active window (centred on the screen when there is
// none) and appears once the work has run for the delay; meanwhile and while it is
// up the windows stay painted and ignore the user's input (Progress).
class ProgressWindow {
public:
    // `name` is the window's objectName (its bar's is the same with "Bar").
    ProgressWindow(const QString& name, const QString& title, int delayMs);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    // The line that says what the work does (none by default).
    void setText(const QString& text) { text_ = text; }

    // `done` of `total` (which may change from one call to the next): the window
    // comes up once the delay has passed, then shows the share done and keeps the
    // windows painted.
    void show(int done, int total);
    // Takes the window down (the work has ended, or reached a part with no count).
    void close();

private:
    QString name_, title_, text_;
    int delayMs_;
    // How often the events are handled before the window comes up.
    static constexpr qint64 kHandleMs = 50;
    QElapsedTimer since_;
    QElapsedTimer sinceHandled_;
    std::unique_ptr<QWidget> window_;
    std::unique_ptr<Progress> progress_;
};
