#pragma once
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "TimesScreen.h"

// The accumulation screen: copies the registered times of the athletes of one sex
// and course, in one event or in all, into the times table of the competition.
class FormKRNTIM2 : public TimesScreen {
public:
    FormKRNTIM2();

private:
    void Form_Load() override;
    void Form_Activate() override;
    void Combo2_Click();
    void Command2_Click();   // run
    void Command3_Click();   // help page
    void Command4_Click();   // look-up and add screen
    void Command1_Click();   // end
    void showCourse(int course);

    QLabel* Label1;
    QLabel* Label2;
    QGroupBox* Frame3;
    QLabel* Label9;
    QLineEdit* Text2;
    QLabel* Label6;
    QGroupBox* Frame2;
    QRadioButton* Option1_0;
    QComboBox* Combo1;
    QComboBox* Combo2;
    QComboBox* Combo3;
    QLabel* Label10;
    QGroupBox* FrameStatus;
    QLabel* RowCount;
    QLabel* MenCount;
    QLabel* WomenCount;
    QLabel* TotalCount;
    QProgressBar* ProgressBar1;
    QLabel* Label3;
    QPushButton* Command2;
    QPushButton* Command1;
    QPushButton* Command3;
    QPushButton* Command4;
};
