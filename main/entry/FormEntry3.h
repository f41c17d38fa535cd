#pragma once
#include "Forms.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <array>

// The entry confirmation sheet "競技会エントリー情報": the selected athlete's stored
// entries (a mark per event entered, the relay mark) with the entry time of each
// individual event and the number of entries. It shows what is stored, not what is
// on the entry screen, and writes nothing. Its end button unloads it and shows the
// entry screen again, which was only hidden. No Q_OBJECT.
class FormEntry3 : public QWidget {
public:
    FormEntry3();
    static QString caption() { return QStringLiteral("競技会エントリー情報"); }

    // Fills the sheet from the athlete's row as stored (nothing when it is gone).
    void showSwimmer(qint64 seqNo);

    // The colours of a mark box.
    static QColor markColour(bool entered);

    QLabel* Label18;                  // 登録番号
    QLabel* Label9;                   // number of entries
    std::array<QLabel*, 2> Label15{}; // 氏名漢字, 氏名カナ
    std::array<QLabel*, 23> Label1{}; // mark boxes of events 1-22 and the relay
    std::array<QLabel*, 22> Label5{}; // entry times of events 1-22
    QPushButton* Command2;            // 終 了

private:
    void Command2_Click();
    void mark(QLabel* box, bool entered);
};
