#pragma once
#include "MenuPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

// The tab "学年一括更新": the count of the registered athletes by sex, and the
// school category and grade of every athlete brought up to date for today's date:
// the current organisation's athletes, or every organisation's as the user
// chooses (an association updates its clubs' pupils too); the page names whose.
// Started with no organisation numbered yet it works on every organisation.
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
    QCheckBox* chkAllTeams;      // every organisation's athletes
    QLabel* Label62;             // whose athletes the page works on

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The organisation number the count and the update take: empty for every organisation.
    QString targetTeamNo() const;
    void showTarget();
    void Command11_Click();
    void 学年一括更新_Click();
};
