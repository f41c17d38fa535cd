#pragma once
#include "Forms.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <array>

// "団体種別選択": the organisation-type choice of the old-data import. Shown modal
// with the organisation's number and name (state().SelectTeamNo, SelectTeamName);
// "決 定" with an option chosen puts its code (0-9) in state().SelectedTeamType and
// unloads the dialog. There is no other way out: no control box, Esc does nothing.
class FormDSelect : public QDialog, public FormEvents {
public:
    FormDSelect();

    QLabel* Label1;
    QLabel* Label2;
    std::array<QLabel*, 2> Label3;          // (0) number, (1) name
    QGroupBox* Frame1;
    std::array<QRadioButton*, 10> Option1;  // index = organisation-type code
    QPushButton* Command1;                  // 決 定

    void reject() override {}

private:
    void Form_Load() override;
    void Command1_Click();
};

namespace OLDATAR {
// Shows FormDSelect for this organisation and returns the chosen code (0-9).
int chooseTeamType(const QString& teamNo, const QString& teamName);
}
