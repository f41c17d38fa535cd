#pragma once
#include "MenuPage.h"

#include <QLabel>
#include <QPushButton>
#include <array>

class FolderChooser;

// The tab "競技者登録": the organisation of a registration submission folder and
// its athletes' main and sub registrations counted by sex; its print button
// prints the folder's athletes as a list. The frame puts the calculator button
// Command9 on this tab.
class RegistrationCountPage : public MenuPage {
public:
    RegistrationCountPage(FormTMENU& menu, const QString& objectName);

    FolderChooser* Drive10;
    // Label99(0) number, (1) name, (2) short name; (3) to (11) the counts row by
    // row (male, female, both) in the column order main, sub, total.
    std::array<QLabel*, 12> Label99{};
    QLabel* Label101;                  // status line
    QPushButton* Command8;             // 実 行
    QPushButton* cmdKyougisyaPrint;    // 印刷

private:
    void Command8_Click();
    void cmdKyougisyaPrint_Click();
};
