#pragma once
#include "MenuPage.h"

#include <QLabel>
#include <QPushButton>

class FolderChooser;

// The tab "データ保存": the backup of the database into the folder of Drive12,
// the whole database, or the current organisation's rows when the program was
// started with an organisation number.
class BackupPage : public MenuPage {
public:
    BackupPage(FormTMENU& menu, const QString& objectName);

    FolderChooser* Drive12;
    FolderChooser* Drive4;       // read by nothing; not shown
    QLabel* Text1;               // the file name, fixed
    QLabel* Label27;             // status line
    QPushButton* データ保存;       // 実 行

private:
    void データ保存_Click();
};

// The frame "バックアップ元情報" that lists what a backup holds (backup and restore tabs).
void addBackupContents(QWidget* page, const QString& name, const QRect& twips);
