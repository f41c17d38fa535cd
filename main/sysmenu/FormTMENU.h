#pragma once
#include "Forms.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <vector>

class MenuPage;

// The system menu "システム　システム処理メニュー ( KRN 1100 )": a heading, the end
// button and the outer tab control SSTab1 of five pages, each holding one inner tab
// control (SSTab2 to SSTab6) whose tabs are pages of their own (MenuPage). It is
// loaded afresh by its first showing after its end button unloaded it; going to
// the entry screen only hides it. No Q_OBJECT: its handlers are plain members.
class FormTMENU : public QWidget, public FormEvents {
public:
    FormTMENU();
    static QString caption() { return QStringLiteral("システム　システム処理メニュー ( KRN 1100 )"); }

    QLabel* Label88;
    QPushButton* Command2;       // 終　了
    QTabWidget* SSTab1;          // outer pages
    QTabWidget* SSTab2;          // ｼｽﾃﾑ連携：提出
    QTabWidget* SSTab3;          // ｼｽﾃﾑ処理
    QTabWidget* SSTab4;          // 個別処理
    QTabWidget* SSTab5;          // ｼｽﾃﾑ連携：取込
    QTabWidget* SSTab6;          // ＦＤ内容確認
    QPushButton* Command1;       // エントリー画面 (on "ｴﾝﾄﾘｰ初期化")
    QPushButton* Command9;       // 電 卓 (on "競技者登録")

    // The inner tab control of an outer page (0 to 4), or null.
    QTabWidget* innerTabs(int page) const;
    // What an opener does after showing the menu: the outer page first (which
    // resets that page's inner tab when the page really changes), then the inner tab.
    void showPage(int page, int tab);

    // The load step's lists, filled when the menu has been shown after its load:
    // the menu is painted first, then the lists are read, the panel over the menu
    // counting the athletes read where that takes longer.
    void fillListsOnceShown();
    // Refills the athlete list and the relay list of the submission page from the
    // database and empties the list of athletes to submit; the ten data buttons are
    // enabled when there are athletes to list, disabled (and both lists emptied)
    // when there are none.
    void LoadSubmissionLists();
    // The menu's ten data buttons that need athletes: 登録データ作成, 学年一括更新,
    // 氏名一括編集, 大会データ作成, Command1, Command5, Command11, btnKityu, btnNendo,
    // btnExpRData.
    void setDataButtonsEnabled(bool enabled);

    // The page of a class, or null.
    template <class P>
    P* page() const
    {
        for (MenuPage* p : pages_)
            if (auto* found = dynamic_cast<P*>(p))
                return found;
        return nullptr;
    }

private:
    void Form_Load() override;
    void Command2_Click();
    void Command1_Click();
    void Command9_Click();

    std::vector<MenuPage*> pages_;
};
