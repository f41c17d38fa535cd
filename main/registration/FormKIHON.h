#pragma once
#include "Forms.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>
#include <array>

struct FeeScreenValues;

// The fee and competition settings screen "登録費等・設定 ( KRN 3000 )": the
// organisation fee, the athlete fee per school category, the competition number,
// course and entry limit, the three participation fees and which of the athletes'
// times the entries use, for the loaded organisation's row. It is loaded each time
// it is shown and unloaded by its end button, which returns to the screen that
// opened it (ReturnToEntry, then ReturnScreen). No Q_OBJECT: plain handlers.
class FieldRules;

class FormKIHON : public QWidget, public FormEvents {
public:
    FormKIHON();

    QLabel* Label1;                        // title
    QLineEdit* Text2;                      // 団体登録費
    std::array<QLineEdit*, 7> Text3{};     // athlete fees (0)-(4), (6); there is no (5)
    QLineEdit* Text1;                      // 大会 コード
    std::array<QRadioButton*, 2> Option1;  // 長水路, 短水路
    QComboBox* エントリ制限;                  // "１" ... "９"
    std::array<QLineEdit*, 3> Text4;       // 団体参加費, 個人参加費, リレー参加費
    std::array<QRadioButton*, 3> Option2;  // ｴﾝﾄﾘｰﾀｲﾑ, 長水路ﾀｲﾑ, 短水路ﾀｲﾑ
    QPushButton* Command2;                 // 電 卓
    QPushButton* 登録実行;                    // 登録設定
    QPushButton* Command1;                 // 終 了

private:
    void Form_Load() override;
    void 登録実行_Click();
    void Command1_Click();
    void Command2_Click();

    void showValues(const FeeScreenValues& v);
    FeeScreenValues shownValues() const;
    int maxLengthOf(QObject* o) const;
    // Selects a box's text from its first character over the box's maximum length,
    // as the box does when it gets the focus.
    void selectWhole(QLineEdit* box) const;

    // The field of 登録団体情報 a fee box edits; empty for another box.
    QString feeFieldOf(const QLineEdit* box) const;

    FieldRules* rules_ = nullptr;
    // The fee fields whose stored value no box could show and whose box has not
    // been typed in since: the save keeps them as stored.
    QStringList keptAsStored_;
};
