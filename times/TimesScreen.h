#pragma once
#include <QCloseEvent>
#include <QPointer>
#include <QWidget>

#include "Forms.h"
#include "MsgBox.h"
#include "TimesDb.h"

// Window conventions of TOKEI's screens: every screen is shown modeless as a
// single instance (a screen open already comes to the front unchanged). The end
// button closes the window and closing unloads the screen, so the close box does
// the same, and the program ends when its last window has closed.
class TimesScreen : public QWidget, public FormEvents {
public:
    // A refusal or notice: exclamation icon, OK, titled "KAIRON/Win-Time".
    static void notice(const QString& text, const QString& title = TimesDb::title())
    {
        MsgBox::exclamation(text, title);
    }

    // Where a window of this size stands centred on `opener`, kept on the screen.
    static QPoint centredOn(const QWidget& opener, QSize size);

    // The name a screen reader gives the window: the screen's own name with the
    // program's ("記録抽出処理 - KAIRON/Win-Time"). Every window keeps the program's
    // caption, so a listener tells them apart by this name.
    static QString windowName(const QString& screen) { return screen + QStringLiteral(" - ") + TimesDb::title(); }

protected:
    TimesScreen() = default;
    void nameWindow(const QString& screen) { setAccessibleName(windowName(screen)); }

    // Runs when the screen becomes the program's active screen: when it is shown,
    // or chosen while another of TOKEI's windows was the active one. Coming back
    // to it from a message box or from another program is no activation, so the
    // focus stays where the user left it.
    virtual void Form_Activate() {}

    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::WindowActivate) {
            QPointer<QWidget>& last = lastActivated();
            const bool fromAnotherScreen = last != this;
            last = this;
            if (fromAnotherScreen)
                Form_Activate();
        }
        return QWidget::event(e);
    }

    void closeEvent(QCloseEvent* e) override
    {
        e->accept();
        Forms::unload(*this);
    }

private:
    static QPointer<QWidget>& lastActivated()
    {
        static QPointer<QWidget> last;
        return last;
    }
};
