#pragma once
#include "MenuPage.h"

#include <QPushButton>

class FolderChooser;
class ListGrid;

// The tab "ﾘﾚｰ ｴﾝﾄﾘｰ": the relay teams of a competition-entry folder's relay file,
// one row each, their codes of kind, sex and distance in words.
class RelayCheckPage : public MenuPage {
public:
    RelayCheckPage(FormTMENU& menu, const QString& objectName);

    FolderChooser* Drive9;
    QPushButton* Command10;   // 実 行
    ListGrid* vaSpread4;

private:
    void Command10_Click();
};
