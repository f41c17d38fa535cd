#pragma once
#include "MenuPage.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <array>

// The tab "氏名一括編集": the kanji name of every athlete of the current
// organisation laid out anew in the five-cell layout, each name shown before and
// after.
class NamePage : public MenuPage {
public:
    NamePage(FormTMENU& menu, const QString& objectName);

    std::array<QLabel*, 4> Label63{};   // kanji before, kanji after, kana before, kana after
    QLabel* Label64;             // athletes done
    QProgressBar* ProgressBar7;
    QLabel* Label68;             // status line
    QPushButton* 氏名一括編集;      // 実  行

private:
    void 氏名一括編集_Click();
};
