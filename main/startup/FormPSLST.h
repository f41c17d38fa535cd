#pragma once
#include "Forms.h"

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

// The forgotten-password screen: what the organisation record keeps about the
// system password, and the sheet that prints it.
class FormPSLST : public QWidget, public FormEvents {
public:
    explicit FormPSLST(QWidget* parent = nullptr);

    // Fills the value labels from the current organisation's row (left empty
    // when there is none). Database errors reach the caller.
    void fillFromRecord();

private:
    void Command1_Click();        // back to the change screen
    void btnPrintPass_Click();    // print the sheet

    QLabel* Label4;
    std::array<QLabel*, 5> Label2{};
    std::array<QLabel*, 5> Label3{};
    QPushButton* btnPrintPass;
    QPushButton* Command1;
};
