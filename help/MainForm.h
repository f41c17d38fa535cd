#pragma once
#include "Forms.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

// The list window of the help viewer: the topics, opened by a double click or
// Enter, and the button that ends the program.
class MainForm : public QWidget, public FormEvents {
public:
    MainForm();

    QLabel* Label1;
    QListWidget* HelpList;
    QPushButton* EndBtn;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closing the window by the window system ends the program, like EndBtn.
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load() override;
    void HelpList_DblClick();
    void HelpList_KeyPress(int keyAscii);
    void EndBtn_Click();
    void keepSelection();
    // Shows the document of the list's current item in the document window.
    void openTopic();
};
