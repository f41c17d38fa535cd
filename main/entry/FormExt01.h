#pragma once
#include "Forms.h"
#include "LongList.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QWidget>
#include <array>
#include <functional>

// The extended-functions screen "拡張機能 ( KRN 4000 )": a second home screen. Its
// first page is a launcher of 21 tiles in three frames, each opening one screen or
// one tab of the system menu, which then returns here (ReturnScreen 3); its second
// page enters many athletes into one event at once. It stays loaded, hidden, while
// a tile's screen is in front; its end button returns to the opening screen and
// unloads it. No Q_OBJECT: plain handlers.
class FormExt01 : public QWidget, public FormEvents {
public:
    FormExt01();
    static QString caption() { return QStringLiteral("拡張機能 ( KRN 4000 )"); }

    QLabel* Label9;            // title
    QTabWidget* SSTab1;        // 0 目的別処理メニュー, 1 種目別競技者選択ｴﾝﾄﾘｰ
    QPushButton* Command1;     // 終 了

    // ---- the launcher (tab 0) --------------------------------------------------------
    QGroupBox* Frame1;         // 競技者登録関連
    QGroupBox* Frame2;         // データ作成／連携関連
    QGroupBox* Frame3;         // 初期～競技者登録データ作成
    // Tiles, by their indices (Option4 has no 7, Option6 no 6: null there).
    std::array<QPushButton*, 9> Option4{};
    std::array<QPushButton*, 6> Option5{};
    std::array<QPushButton*, 8> Option6{};
    // The hidden "画面表示" buttons of the frames: each acts on its frame's tiles that are down.
    QPushButton* Command2;     // Frame1
    QPushButton* Command3;     // Frame2
    QPushButton* Command6;     // Frame3

    // The light blue mark of the last used tile, and the button-face colour of the others.
    static constexpr unsigned MarkColour = 0xC0C0FF;

    // ---- bulk entry (tab 1) ------------------------------------------------------------
    QLabel* Label13;                        // page title
    QLabel* Label14;                        // instruction
    QPushButton* Command4;                  // エントリー状況
    QGroupBox* Frame4;                      // 性 別
    std::array<QRadioButton*, 6> Option1{}; // (3) 男 子, (4) 女 子, (5) 男女無関係
    QGroupBox* Frame5;                      // 種 目
    std::array<QRadioButton*, 10> Option2{};// (5)-(9) strokes, (0) リレー
    QGroupBox* Frame6;                      // 距 離
    std::array<QRadioButton*, 14> Option3{};// (7)-(13): 25m to 1500m
    QLabel* Label7_2;                       // 登録競技者
    QLabel* Label7_3;                       // 選択競技者
    LongList* List3;                        // candidates (every athlete of the organisation)
    LongList* List4;                        // chosen athletes
    QPushButton* btnEnt;
    QPushButton* btnRe;
    QPushButton* btnAllRe;
    QPushButton* Command5;                  // 実 行
    QLabel* Label11;                        // status line
    QLabel* Label12;                        // "エントリー人数　："
    QLabel* Label10;                        // athletes written by the last execution

    // The positions last clicked in List3 and List4 (-1 for none).
    int list3Position = -1;
    int list4Position = -1;

private:
    void Form_Load() override;
    void Command1_Click();

    // Launcher.
    void buildLauncher(QWidget* page);
    void tileClicked(QPushButton* tile);
    void showFrameTiles(const std::vector<std::pair<QPushButton*, std::function<void()>>>& tiles);
    void mark(QPushButton* tile);
    void Command2_Click();
    void Command3_Click();
    void Command6_Click();
    // The tiles' actions.
    void openRegistration(bool swimmerPage);
    void openScreen(const QString& id);
    void openSystemMenu(int page, int tab);

    // Bulk entry.
    void buildBulkEntry(QWidget* page);
    void Option1_Click(int index);
    void List3_Click();
    void List4_Click();
    void btnEnt_Click();
    void btnRe_Click();
    void btnAllRe_Click();
    void Command4_Click();
    void Command5_Click();
    // Both remembered positions forgotten and the move buttons disabled, whenever
    // the lists are refilled or emptied.
    void forgetPositions();
    int chosenStroke() const;
    int chosenDistance() const;
    static void moveItem(LongList* from, int row, LongList* to);

    QPushButton* pressed_ = nullptr;   // the tile whose click is being handled
};
