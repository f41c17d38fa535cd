#pragma once
#include <QApplication>

#include <functional>

// The application object of each program. Its notify() is the last-resort catch:
// an AppError that no handler caught is shown in the standard error box, any other
// exception in a critical box with its text, and the program goes on. Making it
// also maps the screens' font names to the installed fonts.
class KitApplication : public QApplication {
public:
    KitApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The standard buttons of the boxes in Japanese ("はい", "いいえ") whatever the
    // machine's locale.
    static void installJapaneseBoxButtons();

    // SIGTERM, SIGHUP and SIGINT (a desktop logout, a closed terminal, Ctrl+C) end
    // the program through `end`, as its own end button does: once no database file
    // is open and no box or dialog waits for an answer (until then the request
    // waits), never in the middle of an operation.
    // A signal that comes while a box of the start-up waits (before the event loop
    // runs) ends the program too: the box goes, and exec() then returns at once.
    void endOnSignals(std::function<void()> end);

    // Runs the program's event loop; returns 0 at once when a signal has ended the
    // program before it began (QApplication::exec would forget that end).
    static int exec();

private:
    void signalled();
    std::function<void()> end_;
    bool ending_ = false;
};
