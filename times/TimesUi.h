#pragma once
#include <QCloseEvent>
#include <QWidget>

#include "AppError.h"
#include "Forms.h"
#include "MsgBox.h"
#include "TimesDb.h"

// Window conventions of TOKEI's screens: every screen is shown modeless as a
// single instance (a screen open already comes to the front unchanged). The end
// button closes the window and closing unloads the screen, so the close box does
// the same, and the program ends when its last window has closed.
class TimesScreen : public QWidget, public FormEvents {
protected:
    TimesScreen() = default;
    void closeEvent(QCloseEvent* e) override
    {
        e->accept();
        Forms::unload(*this);
    }
};

namespace TimesUi {

// A refusal or notice: exclamation icon, OK, titled "KAIRON/Win-Time".
inline void notice(const QString& text, const QString& title = TimesDb::title())
{
    MsgBox::exclamation(text, title);
}

// A failure: description and source in one box; the program goes on.
inline void report(const AppError& e) { MsgBox::critical(e.boxText(), TimesDb::title()); }

template <class T>
T& showScreen()
{
    T& f = Forms::load<T>();
    Forms::show(f);
    return f;
}

} // namespace TimesUi
