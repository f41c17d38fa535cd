#pragma once
#include "EntryFlags.h"
#include "EntryRecords.h"
#include "Forms.h"
#include "LongList.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

class UCTIMEORG1;
class FieldRules;

// The individual entry screen "競技会エントリー処理 ( KRN 1200 )": for the athlete
// chosen in the list the user ticks, stroke by stroke, the distances swum, types
// an entry time per distance, ticks the relay and saves (大会申込, 大会時間). The same
// screen carries the entry-time source and its application, the three clearings,
// the confirmation sheet, the help windows and the ways to the relay entry, the
// competition-entry floppy page of the system menu and the fee screen. It is
// loaded afresh each time it is shown after it unloaded itself; its end button
// returns to the screen that opened it (ReturnToMenu, then ReturnScreen).
//
// The athletes are read when the screen loads and each operation reads and writes
// the rows it needs through EntryRecords; no database handle stays open while the
// screen waits for the user. No Q_OBJECT: plain handlers.
class FormEntry2 : public QWidget, public FormEvents {
public:
    FormEntry2();
    static QString caption() { return QStringLiteral("競技会エントリー処理 ( KRN 1200 )"); }

    QLabel* Label2;              // title
    QLabel* Label7;              // 大会番号
    QLabel* Label5;              // エ制限数
    QLabel* Label17;             // 長水路 / 短水路
    QLabel* Label11;             // 氏名漢字
    QLabel* Label12;             // 氏名カナ
    QLabel* Label9;              // current number of entries
    std::array<QRadioButton*, 3> Option1{};   // ｴﾝﾄﾘｰﾀｲﾑ, 長水路ﾀｲﾑ, 短水路ﾀｲﾑ
    QPushButton* Command6;       // 設定
    QLabel* Label16;             // the entry-time source in force
    QPushButton* Command7;       // 登録記録反映
    LongList* List1;             // the athletes listed: row i is Athletes.listed[i]
    std::array<QRadioButton*, 5> optEnt{};
    QLabel* lblKyougi;
    std::array<QLabel*, 7> lblKyori{};
    std::array<QCheckBox*, 7> chkEnt{};
    std::array<UCTIMEORG1*, 7> ucTimeEnt{};
    QCheckBox* chkRelay;
    QPushButton* Command1;       // 実 行
    QPushButton* Command2;       // 終 了
    QPushButton* Command3;       // リレーエントリー
    QPushButton* Command12;      // competition-entry floppy
    QPushButton* Command13;      // 基本環境設定
    QPushButton* Command4;       // ｴﾝﾄﾘｰ 削除
    QPushButton* Command5;       // ｴﾝﾄﾘｰＴｉｍｅ 削除
    QPushButton* Command10;      // all-entries clearing
    QPushButton* Command9;       // ｴﾝﾄﾘｰ内容確認
    QPushButton* Command8;       // HELP
    QPushButton* Command11;      // Help：操作説明
    QProgressBar* ProgressBar1;
    QLabel* Label1;              // status line

    static constexpr int kNoSwimmer = 9999;

    // The texts of the screen's fixed messages.
    static QString noSwimmerRowsText() { return QStringLiteral(" 競技者登録データがありません｡　"); }
    static QString noSelectionText()
    {
        return QStringLiteral("     エントリーのための競技者が選択されていません。　　");
    }
    static QString overLimitText()
    {
        return QStringLiteral("エントリー制限を越えて、登録しようとしています。") + QLatin1Char('\r') +
               QStringLiteral("確認してください。");
    }
    static QString savedText() { return QStringLiteral(" 競技会（大会）エントリーは正常に処理されました。　　"); }

private:
    void Form_Load() override;
    void Form_Unload() override;
    void List1_Click();
    void optEnt_Click(int index);
    void strokeChosen(int index);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command12_Click();
    void Command13_Click();
    void Command6_Click();
    void Command7_Click();
    void Command4_Click();
    void Command5_Click();
    void Command10_Click();
    void Command9_Click();

    void selectSwimmer();
    bool timesChecked();
    void StoreStrokeRows();
    void ShowStrokeRows();
    void showSourceInForce(bool atLoad);
    void enable100mRow();
    void clearRows();
    // Leaves for another screen: it is opened first and, when it came up, this
    // screen unloads itself; a screen that does not come up leaves this one as it was.
    bool leaveFor(const QString& screen);

    FieldRules* rules_;
    EntryRecords::SwimmerList Athletes;
    // Per listed athlete: whether another listed athlete has the same name (its
    // birth date then shows beside the name, in the list and the 対象競技者 line).
    std::vector<bool> SharedName;
    // The selected athlete in the 対象競技者 line.
    void showSelectedName(const EntryRecords::Swimmer& a);
    std::optional<EntryRecords::Swimmer> current_;
    int SelectedAthleteIndex = kNoSwimmer;
    int ShownStroke = 0;
    std::array<QString, EntryEvents::kStrokes> StrokeTimes;
    std::array<QString, EntryEvents::kStrokes> StrokeFlags;
};
