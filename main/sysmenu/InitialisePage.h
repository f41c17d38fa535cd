#pragma once
#include "MenuPage.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

// The tab "ｼｽﾃﾑﾌｧｲﾙ初期化": the database returned to its installed state (every
// organisation, athlete and relay entry deleted, the default organisation record
// added), after which the menu's data buttons are disabled and its lists emptied.
class InitialisePage : public MenuPage {
public:
    InitialisePage(FormTMENU& menu, const QString& objectName);

    QLabel* Label43_0;           // Label43(0), the athletes found
    QProgressBar* ProgressBar4_0; // ProgressBar4(0)
    QLabel* Label42;             // status line
    QPushButton* システム初期化;     // 実 行

private:
    void システム初期化_Click();
};
