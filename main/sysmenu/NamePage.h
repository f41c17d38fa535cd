#pragma once
#include "MenuPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <array>

// The tab "氏名一括編集": the kanji name of every athlete of the current
// organisation, or of every organisation as the user chooses, laid out anew in the
// five-cell layout, each name shown before and after; the page names whose.
class NamePage : public MenuPage {
public:
    NamePage(FormTMENU& menu, const QString& objectName);

    std::array<QLabel*, 4> Label63{};   // kanji before, kanji after, kana before, kana after
    QLabel* Label64;             // athletes done
    QProgressBar* ProgressBar7;
    QLabel* Label68;             // status line
    QPushButton* 氏名一括編集;      // 実  行
    QCheckBox* chkAllTeams;      // every organisation's athletes
    QLabel* Label69;             // whose athletes the page works on

    void menuLoaded() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString targetTeamNo() const;
    void 氏名一括編集_Click();
};
