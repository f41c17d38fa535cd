#pragma once
#include "LongList.h"
#include "MenuPage.h"

#include <QLabel>
#include <QPushButton>

class FolderChooser;

// The tab "登録番号取込": the registration numbers of Kaironno.txt in the folder of
// Drive6 written into the current organisation's athletes by their match keys.
class NumberImportPage : public MenuPage {
public:
    NumberImportPage(FormTMENU& menu, const QString& objectName);

    QLabel* Label24_4;           // Label24(4), title
    QLabel* Label47_2;           // Label47(2), explanation
    QLabel* Label30;             // caption of Drive6
    FolderChooser* Drive6;
    QPushButton* Command5;       // 実　行
    QLabel* Label29;             // status line
    QLabel* Label107_0;          // Label107(0) "番号反映件数"
    QLabel* Label106_1;          // Label106(1), the count written
    LongList* List2;             // the file's match keys
    LongList* List3;             // the file's registration numbers

    // The status line at the end of a run: the finish text, and how many of the
    // file's numbers found no athlete when any did not.
    static QString finishedText(int unmatched);

private:
    void Command5_Click();
};
