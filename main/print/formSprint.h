#pragma once
#include "Forms.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

class ListGrid;

// The transfer application screen "期中・年度異動願作成 ( KRN 2200 )": the
// organisation's athletes transferred out, sortable by any column with a double
// click; 印 刷 prints the form of the athlete in the active row; 終 了 goes back to
// the print menu. The grid is read only: the row's name and SeqNo find the athlete.
// No Q_OBJECT: plain handlers.
class formSprint : public QWidget, public FormEvents {
public:
    formSprint();

    QLabel* Label1;
    ListGrid* vaSpread1;
    QPushButton* btnPrint;
    QPushButton* btnEnd;

private:
    void Form_Load() override;
    void vaSpread1_DblClick(int col, int row);
    void btnPrint_Click();
    void btnEnd_Click();
};
