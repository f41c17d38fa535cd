#pragma once
#include <QLabel>
#include <QPushButton>

#include "TimesScreen.h"

// The start menu of TOKEI: opens its four screens, starts the help viewer and
// ends the program.
class FormTIMFIRST : public TimesScreen {
public:
    FormTIMFIRST();

    // Ends the program: every window closes with it.
    static void endProgram();

private:
    void Command2_Click();   // accumulation
    void Command6_Click();   // viewer
    void Command3_Click();   // look-up and add
    void Command4_Click();   // competition master
    void Command5_Click();   // help viewer
    void Command1_Click();   // end

    QLabel* Label2;
    QPushButton* Command2;
    QPushButton* Command6;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;
    QPushButton* Command1;
};
