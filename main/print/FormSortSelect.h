#pragma once
#include "Forms.h"
#include "PrintSort.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <array>

// The sort-order dialog "印刷 並び順選択 ( KRN 2100 )": three frames 並び順 1 to 3,
// each with the seven keys; 印刷 asks, prints the report of PrintReportKind in
// that order and shows the print menu again; キャンセル shows a fresh menu. No
// Q_OBJECT: plain handlers.
class FormSortSelect : public QWidget, public FormEvents {
public:
    FormSortSelect();

    QLabel* Label3;                                   // the report's name
    std::array<QGroupBox*, 3> Frame1{};               // 並び順 1, 2, 3
    std::array<std::array<QRadioButton*, 7>, 3> Option{};   // Option1(i), Option2(i), Option3(i): key i of each frame
    QPushButton* Command1;                            // 印刷
    QPushButton* Command2;                            // キャンセル

    // The keys chosen: for each frame the index of its chosen option, -1 for none.
    PrintSelect::SortOrder chosenOrder() const;

private:
    void Form_Load() override;
    void Command1_Click();
    void Command2_Click();
    // Shows the print menu and closes the dialog.
    void backToMenu();
};
