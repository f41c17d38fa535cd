#pragma once
#include "Forms.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

// The print menu "印刷処理メニュー ( KRN 2000 )": the report buttons (each sortable
// report through the sort-order dialog), the relay entry list, the transfer
// application screen, and the end button that returns to the screen that opened
// the menu (ReturnScreen). The label between "印刷処理は、" and "処理を行いました。"
// shows the report last run while the menu was away; the name lives in the
// program state (PrintMenuLabel), since the menu is unloaded while the dialog or
// the transfer application screen is open, and is forgotten whenever the menu
// closes. No Q_OBJECT: plain handlers.
class FormPRINT : public QWidget, public FormEvents {
public:
    FormPRINT();

    QLabel* Label1;        // the title
    QLabel* Label5;        // the report last run
    QPushButton* Command3; // 競技者登録情報明細表
    QPushButton* Command4; // 競技者登録情報一覧表
    QPushButton* Command7; // 競技者登録申請書　・　作成
    QPushButton* Command10;// 期中・年度異動申請書
    QPushButton* Command5; // 競技会申込み(ｴﾝﾄﾘｰTIME)一覧表
    QPushButton* Command6; // 競技会申込み（ｴﾝﾄﾘｰ）データ一覧表
    QPushButton* Command8; // 競技会申込み(ﾘﾚｰ)ﾃﾞｰﾀ一覧表
    QPushButton* Command9; // 予備　１
    QPushButton* Command1; // 終 了

private:
    void Form_Load() override;
    void openSortDialog(int kind);
    void Command10_Click();
    void Command8_Click();
    void Command9_Click();
    void Command1_Click();
    // Closes the menu: it is unloaded and forgets its report label.
    void leave();
};
