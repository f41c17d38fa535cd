#pragma once
#include "Forms.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <vector>

class Grid;
struct RelayGridRow;

// The relay entry screen "競技会リレーエントリー処理 ( KRN 1210 )": the organisation's
// relay teams for the current competition, one grid row a team (up to 99). Typed
// times are normalised and checked against the relay limits as they are entered;
// "実 行" checks the rows and replaces the stored teams. Opened from the individual
// entry screen, to which its end button always returns. No Q_OBJECT: plain handlers.
class FormEntry4 : public QWidget, public FormEvents {
public:
    FormEntry4();
    static QString caption() { return QStringLiteral("競技会リレーエントリー処理 ( KRN 1210 )"); }

    // The grid's columns.
    enum Column { ColKind = 1, ColSex, ColClass, ColDistance, ColTeamName, ColBoardName, ColTime };
    static constexpr int MaxRows = 99;

    QLabel* Label2;      // title
    QLabel* Label8;      // "大 会 番 号   ："
    QLabel* Label7;      // competition number
    QLabel* Label4;      // "参加団体名　："
    QLabel* Label11;     // organisation name
    QLabel* Label10;     // "ｴﾝﾄﾘｰ数："
    QLabel* Label9;      // relay rows loaded or last saved
    QLabel* Label1;      // status line
    Grid* vaSpread1;
    QPushButton* Command5;   // Time 一括削除
    QPushButton* Command4;   // ALL - CLEAR
    QPushButton* Command1;   // 実 行
    QPushButton* Command2;   // 終 了

    // 0 after loading and after a completed save; -1 after a save stopped by a check
    // or answered No to the partial-save question.
    int UnsavedFlag = 0;

    // A cell changed by the user (the grid's change event).
    void vaSpread1_Change(int col, int row);

private:
    void Form_Load() override;
    void vaSpread1_Click(int col, int row);
    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    void Command5_Click();

    std::vector<RelayGridRow> usedRows() const;
    // True when the typed time was refused (its cell emptied).
    bool timeChanged(int row);
    // Runs the change handling of the cells edited so far, in the order they were
    // left; true when a typed time among them was refused.
    bool runPendingChanges();

    struct CellRef {
        int col, row;
    };
    std::vector<CellRef> pendingChanges_;
};
