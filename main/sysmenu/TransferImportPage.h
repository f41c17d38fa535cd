#pragma once
#include "MenuPage.h"

#include <QLabel>
#include <QPushButton>

class FolderChooser;
class ListGrid;

// The tab "年度・期中異動者取込": the athletes of the transfer file Krnmerdt.csv in
// the folder of Drive11, shown (取り込み) and added to the current organisation
// (実 行).
class TransferImportPage : public MenuPage {
public:
    TransferImportPage(FormTMENU& menu, const QString& objectName);

    QLabel* Label70_4;           // Label70(4), caption of Drive11
    FolderChooser* Drive11;
    QPushButton* btnFdKityu;     // 取り込み
    QPushButton* btnKityuTorikomi; // 実 行
    ListGrid* vaSpread3;

private:
    void btnFdKityu_Click();
    void btnKityuTorikomi_Click();
};
