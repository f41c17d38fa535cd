#pragma once
#include "Guard.h"
#include "MenuPage.h"

#include <QLabel>
#include <QPushButton>
#include <functional>
#include <optional>
#include <tuple>

class AppError;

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

// The object names of a backup-file tab's controls and its heading.
struct BackupTabNames {
    QString heading, headingText;
    QString driveLabel, drive, fileLabel, fileName, contents, status, run;
};

// Lays out a backup-file tab (backup or restore): heading, drive list, the fixed file
// name, the frame of what a backup holds, the status line and the run button. The
// drive list, the file name, the status line and the button, in this order.
std::tuple<FolderChooser*, QLabel*, QLabel*, QPushButton*> addBackupTab(QWidget* page, const BackupTabNames& names);

// How a confirmed run ended: whether the work ran through, and the answer to the
// failure box when it failed.
struct ConfirmedRun {
    bool ranThrough = false;
    std::optional<int> failureAnswer;
};

// Asks the run's question; on Yes puts the working text in the status line at once
// and runs the work inside the guard: on a failure `cleanUp` runs, then the failure
// is shown in `failed`.
ConfirmedRun runConfirmed(QWidget* page, QLabel* status, const QString& question, const QString& working,
                          const std::function<void()>& work, const Guard::Box& failed,
                          const std::function<void()>& cleanUp);
