#pragma once
#include "MenuPage.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

// The tab "ｴﾝﾄﾘｰ初期化": every competition entry of the current organisation's
// athletes (of every athlete when no organisation is current) cleared. The frame
// puts its entry-screen button Command1 on this tab.
class EntryClearPage : public MenuPage {
public:
    EntryClearPage(FormTMENU& menu, const QString& objectName);

    QLabel* Label38;             // the athletes selected
    QLabel* Label43_1;           // Label43(1), the entries found so far
    QProgressBar* ProgressBar5;
    QLabel* Label31;             // "　処理結果　：", and the completion once entries were cleared
    QLabel* Label32;             // the entries cleared in all
    QLabel* Label40;             // status line
    QPushButton* ENTRINIT;       // 実 行

private:
    void ENTRINIT_Click();
};
