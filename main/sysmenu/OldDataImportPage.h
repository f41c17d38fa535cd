#pragma once
#include "MenuPage.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

class FolderChooser;

// The tab "旧ﾃﾞｰﾀ取込": the import of the old MS-DOS edition's tables from the
// folder of Drive3, its status line, count and progress bar.
class OldDataImportPage : public MenuPage {
public:
    OldDataImportPage(FormTMENU& menu, const QString& objectName);

    QLabel* Label21;             // explanation
    QLabel* Label22;             // caption of Drive3
    FolderChooser* Drive3;
    QLabel* Label23;
    QLabel* Label17;             // status line
    QLabel* Label19;
    QLabel* Label18;             // count
    QLabel* Label20;
    QProgressBar* ProgressBar3;
    QPushButton* 旧DATA取込;

private:
    void 旧DATA取込_Click();
};
