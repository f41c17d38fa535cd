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
    void endOnSignals(std::function<void()> end);

private:
    void signalled();
    std::function<void()> end_;
    bool ending_ = false;
};
