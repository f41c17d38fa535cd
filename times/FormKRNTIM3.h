#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <array>

#include "DataNavigator.h"
#include "GridRowsModel.h"
#include "TimesUi.h"

// The competition master: CONTEST edited in a grid, the template row, the data
// check and the search by competition code. The grid shows the rows as read at
// load (and again before a move to the last row); each typed cell is stored at
// once, the database opened for that write and let go.
class FormKRNTIM3 : public TimesScreen {
public:
    FormKRNTIM3();

    // The grid's model while the grid is bound (null when CONTEST was empty at load).
    GridRowsModel* gridModel() const { return model_; }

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

    QLabel* Label2;
    QLabel* Label4;
    QPushButton* Command6;
    QPushButton* Command7;
    QPushButton* Command5;
    QPushButton* Command4;
    QPushButton* Command2;
    QPushButton* Command3;
    QTabWidget* SSTab1;
    QTableView* DBGrid1;
    DataNavigator* Data1;
    QLineEdit* Text1;
    QPushButton* Command8;
    std::array<QLabel*, 5> Label6;
    QLabel* Label1_0;
    QPushButton* Command1;

    GridRowsModel* model_ = nullptr;
};
