#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <array>

#include "DataNavigator.h"
#include "Grid.h"
#include "GridRows.h"
#include "TimesScreen.h"

// The competition master: CONTEST edited in a grid, the template row, the data
// check and the search by competition code. The grid shows the rows as read at
// load (and again before a move to the last row, which the template row makes);
// each typed cell is stored at once, the database opened for that write and let go.
class FormKRNTIM3 : public TimesScreen {
public:
    FormKRNTIM3();

private:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void Command6_Click();   // template row
    void Command5_Click();   // data check
    void Command8_Click();   // search
    void Command2_Click();   // accumulation screen
    void Command3_Click();   // look-up and add screen
    void Command4_Click();   // help: adding competitions
    void Command7_Click();   // help: row format
    void Command1_Click();   // end
    bool showRowCount();
    void bindGrid();
    void rereadGrid();
    void DBGrid1_Edited(int col, int row);

    QLabel* Label2;
    QLabel* Label4;
    QPushButton* Command6;
    QPushButton* Command7;
    QPushButton* Command5;
    QPushButton* Command4;
    QPushButton* Command2;
    QPushButton* Command3;
    QTabWidget* SSTab1;
    Grid* DBGrid1;
    DataNavigator* Data1;
    QLineEdit* Text1;
    QPushButton* Command8;
    std::array<QLabel*, 5> Label6;
    QLabel* Label1_0;
    QPushButton* Command1;

    // The rows the grid shows, as read and as stored since by its edits; no
    // fields while the grid is unbound (CONTEST was empty at load).
    GridRows rows_;
};
