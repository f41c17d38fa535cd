#pragma once
class QProgressBar;

// Long work on a screen: shows the progress in a bar, keeps the windows painted and
// ignores the user's input while it runs. One object for the length of the work.
class Progress {
public:
    Progress(QProgressBar* bar, int total);   // bar may be null
    ~Progress();                              // ends the running state
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // The bar's value: the whole part of (done ÷ total × 100), divided first.
    void step(int done);
    // The bar's value for work that works out its own percentage; the windows
    // are painted again when the value changes.
    void showPercent(int percent);
    // Repaints and handles the events that are not the user's.
    void pump();

    // A long operation is under way (a second click on its button is ignored).
    static bool running();

    // The value step() shows for done of total (0 when total is not positive).
    static int percent(int done, int total);

private:
    QProgressBar* bar_;
    int total_;
};
