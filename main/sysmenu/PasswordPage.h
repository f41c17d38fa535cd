#pragma once
#include "LongList.h"
#include "MenuPage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

// The tab "パスワード確認": an athlete's password shown in digits to a user who
// gives the system password. The display button is enabled by the first pick of
// an athlete, and only when the program was started without an organisation
// number. The typed system password and the shown password are emptied on every
// change of the page's inner tab; the typed one also after a display.
class PasswordPage : public MenuPage {
public:
    PasswordPage(FormTMENU& menu, const QString& objectName);

    void menuLoaded() override;

    QLineEdit* Text3;                   // the system password, masked
    LongList* List4;                    // the athletes
    QPushButton* Command15;             // 内容表示
    std::array<QLabel*, 5> Label110{};  // name, number, birth date, sex, the password
    QPushButton* Command14;             // 実　行
    QLabel* Label111;                   // status line

private:
    void Command15_Click();
    void List4_Click();
    void Command14_Click();
    void SSTab4_Click();

    QString PickedPasswordCode;         // the picked athlete's stored password
};
