#pragma once
#include "Forms.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <array>

// The concurrent-contact dialog "兼務連絡者選択": the main contact discipline and the
// disciplines whose empty contact fields take the main contact over. Shown by the
// contact tab's "主兼複写" button, which hides the registration screen; "終 了" shows
// it again. The choice lives in MainContactFlags and ConcurrentContactDigits.
class FormRENRK : public QWidget, public FormEvents {
public:
    FormRENRK();

    QLabel* Label2;
    std::array<QLabel*, 2> Label1;
    std::array<QRadioButton*, 6> Option1;  // main contact, screen order
    std::array<QCheckBox*, 6> Check1;      // concurrent contacts, screen order
    QLabel* Label3;                         // status line
    QPushButton* Command2;                  // 設 定
    QPushButton* Command1;                  // 終 了

private:
    void Form_Load() override;
    void Command2_Click();
    void Command1_Click();
};
