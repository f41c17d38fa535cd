#pragma once
#include "Forms.h"

#include <QCheckBox>
#include <QPushButton>
#include <QWidget>
#include <array>

// The discipline selection "団体種目選択": which of the six disciplines the
// organisation takes part in. Shown by the organisation page's "種別" button, which
// hides the registration screen; OK and 終了 close it and show that screen again.
class FormSYUBT : public QWidget, public FormEvents {
public:
    FormSYUBT();

    std::array<QCheckBox*, 6> Check1;  // screen order of the disciplines
    QPushButton* Command1;             // OK
    QPushButton* Command2;             // 終了

private:
    void Form_Load() override;
    void Command1_Click();
    void Command2_Click();
    void close();
};
