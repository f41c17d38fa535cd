#pragma once
#include <QApplication>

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
};
