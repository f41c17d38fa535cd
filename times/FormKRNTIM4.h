#pragma once
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <array>

#include "DataNavigator.h"
#include "ListGrid.h"
#include "TimesScreen.h"

// The times viewer: the four times tables, one read-only grid per tab page.
class FormKRNTIM4 : public TimesScreen {
public:
    FormKRNTIM4();

private:
    void Form_Load() override;
    void loadGrids();
    void Command2_Click();   // accumulation screen
    void Command3_Click();   // look-up and add screen
    void Command1_Click();   // end

    QLabel* Label2;
    QLabel* Label3;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command1;
    QTabWidget* SSTab1;
    std::array<DataNavigator*, 4> Data1;
    std::array<ListGrid*, 4> DBGrid;   // DBGrid1 to DBGrid4
};
