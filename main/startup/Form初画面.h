#pragma once
#include "Forms.h"

#include <QWidget>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The opening screen: the home of the main program. Its load runs the start-up
// sequence; its launchers open the main screens behind the system password.
class Form初画面 : public QWidget, public FormEvents {   // no Q_OBJECT: no signals of its own
public:
    explicit Form初画面(QWidget* parent = nullptr);

    // The organisation-dependent launchers (fees, print, extended functions).
    void setTeamButtonsEnabled(bool enabled);

    QLineEdit* passwordBox() const { return Text9; }

    // The start-up could not make sure that the fiscal year is rolled over (the
    // roll-over failed, or the database could not be opened for it): its box has
    // been shown and the program is to end without letting any work begin, so
    // that nothing is done in a new year whose marks the next start resets.
    bool rollOverFailed() const { return rollOverFailed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool rollOverFailed_ = false;
    void Form_Load() override;               // the start-up sequence
    void Timer1_Timer();
    void Text2_Click();
    void xCmdBtn2_Click();                   // basic functions
    void xCmdBtn4_Click();                   // print
    void xCmdBtn5_Click();                   // times program
    void xCmdBtn6_Click();                   // extended functions
    void xCmdBtn7_Click();                   // fees
    void xCmdBtn9_Click();                   // help viewer
    void xCmdBtn1_Click();                   // end
    void Command1_Click();                   // password change

    // Copies the password box into PasswordInput and runs the log-in check
    // (skipped for basic functions while logged in). False puts the focus back.
    bool passwordGate(bool skipWhenLoggedIn);
    // A launcher: its password gate, then on "OK" its action. (The launchers run
    // inside the handler guard: an error is shown in the standard box and the
    // screen stays usable.)
    void launch(bool skipWhenLoggedIn, const std::function<void()>& action);
    // Opens a screen of the navigation table; when it came up, hides this one and
    // returns true.
    bool openScreen(const QString& id);

    QLabel* xLabel1;
    QLabel* xLabel7;
    QLabel* Label6;
    QLineEdit* Text2;
    QLabel* Label1;
    QGroupBox* Frame1;
    QLineEdit* Text9;
    QPushButton* Command1;
    QLabel* Text1;        // the panel behind the launch buttons
    QPushButton* xCmdBtn2;
    QPushButton* xCmdBtn7;
    QPushButton* xCmdBtn5;
    QPushButton* xCmdBtn6;
    QPushButton* xCmdBtn4;
    QPushButton* xCmdBtn9;
    QPushButton* xCmdBtn1;
    QLabel* xLabel13;
    QLabel* xLabel14;
    QLabel* Label3;
    QLabel* Label5;
    QLabel* Label7;
    QLabel* Picture11_0;
    QLabel* Label2;
    QTimer* Timer1;
};
