#pragma once
#include "MenuPage.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

// The tab "学年一括更新": the count of the registered athletes by sex, and the
// school category and grade of every athlete of the current organisation brought
// up to date for today's date.
class GradePage : public MenuPage {
public:
    GradePage(FormTMENU& menu, const QString& objectName);

    void menuLoaded() override;

    QLabel* Label51;             // today's date
    QLabel* Label49;             // men
    QLabel* Label54;             // women
    QLabel* Label57;             // all athletes
    QLabel* Label56;             // athletes done
    QProgressBar* ProgressBar6;
    QLabel* Label61;             // status line
    QPushButton* Command11;      // 登録情報確認
    QPushButton* 学年一括更新;      // 実  行

private:
    void Command11_Click();
    void 学年一括更新_Click();
};
