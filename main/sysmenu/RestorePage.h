#pragma once
#include "MenuPage.h"

#include <QLabel>
#include <QPushButton>

class FolderChooser;

// The tab "保存データ復元": the backup in the folder of Drive5 put in place of the
// whole main database, after it has been checked.
class RestorePage : public MenuPage {
public:
    RestorePage(FormTMENU& menu, const QString& objectName);

    FolderChooser* Drive5;
    QLabel* Text2;               // the file name, fixed
    QLabel* Label28;             // status line
    QPushButton* データ復元;       // 実 行

private:
    void データ復元_Click();
};
