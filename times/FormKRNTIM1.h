#pragma once
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "LongList.h"
#include "TimeLookup.h"
#include "TimesScreen.h"

// The look-up of one athlete's times in one event and course, the display of a
// listed competition, and the manual add of a result row.
class FormKRNTIM1 : public TimesScreen {
public:
    FormKRNTIM1();

private:
    void Command2_Click();   // look-up
    void List1_Click(int row);
    void Command3_Click();   // add
    void Command4_Click();   // accumulation screen
    void Command5_Click();   // help page
    void Command1_Click();   // end
    // After the look-up or the add: false when it ended with a message (shown here).
    // Whether the work was done; otherwise its message is shown and the status line
    // set as the refusal leaves it (`before`: what it showed before the click).
    bool finished(TimeLookup::After after, const QString& message, const QString& before);

    QLabel* Label1;
    QLineEdit* Text1;
    QComboBox* Combo2;
    std::array<QComboBox*, 5> Combo1;        // 0 to 3 the add, 4 the look-up
    QPushButton* Command2;
    LongList* List1;
    QGroupBox* Frame1;
    std::array<QLabel*, 6> Label5;
    QLineEdit* Text2;
    std::array<QLineEdit*, 4> MaskEdBox1;
    QLineEdit* Text3;
    QLineEdit* Text4;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;
    QPushButton* Command1;
    QLabel* Label3;
};
