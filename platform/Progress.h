#pragma once
#include "WorkProgress.h"

#include <QElapsedTimer>
#include <QPointer>

class QFrame;
class QLabel;
class QProgressBar;

// Long work on a screen: shows the progress in a bar, keeps the windows painted and
// ignores the user's input while it runs. One object for the length of the work.
//
// Without a bar of the screen's own, the count the work reports (WorkProgress) is
// shown in a small panel over the active window ("処理中　n / total 件" and a bar),
// brought up to date a few times a second; so is a percentage given to
// showPercent ("処理中　n %").
class Progress {
public:
    Progress(QProgressBar* bar, int total);   // bar may be null
    ~Progress();                              // ends the running state
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // The bar's value: the whole part of (done ÷ total × 100), divided first.
    void step(int done);
    // The bar's value for work that works out its own percentage; the windows
    // are painted again when the value changes. Without a bar, the panel shows
    // the percentage and the windows are painted at each call (the work calls it
    // a few times a second).
    void showPercent(int percent);
    // The panel showing done of total at once (without a bar of the screen's own):
    // for work that has something to show before it reports its first count.
    void showCount(int done, int total);
    // Repaints and handles the events that are not the user's.
    void pump();
    // Handles the events that are not the user's (the windows painted, timers),
    // the user's input dropped: for work that has no Progress of its own yet.
    static void handleEvents();

    // A long operation is under way (a second click on its button is ignored).
    static bool running();

    // The value step() shows for done of total (0 when total is not positive).
    static int percent(int done, int total);

    // The text of the panel for a count, and for a percentage.
    static QString countText(int done, int total);
    static QString percentText(int percent);

private:
    // The panel with this text and its bar at `value` percent (-1: work of unknown
    // length).
    void showPanel(const QString& text, int value);

    QProgressBar* bar_;
    int total_;
    WorkProgress::Listener previous_;
    QPointer<QFrame> panel_;
    QLabel* panelText_ = nullptr;
    QProgressBar* panelBar_ = nullptr;
    QElapsedTimer sinceShown_;
    int shownDone_ = -1;   // the count the panel shows
    int shownTotal_ = -1;
};
