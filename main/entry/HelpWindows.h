#pragma once
#include <QLabel>
#include <QPushButton>
#include <QWidget>

// The two help windows of the individual entry screen: fixed texts shown beside
// it, each closed only by its own "終 了". No Q_OBJECT.

// "競技会エントリー処理情報": how the registered times become entry times.
class FormHELP2 : public QWidget {
public:
    FormHELP2();
    static QString caption() { return QStringLiteral("競技会エントリー処理情報"); }
    QPushButton* Command1;   // 終 了
};

// "エントリー操作手順": what each button does and the steps of an entry.
class FormHELP6 : public QWidget {
public:
    FormHELP6();
    static QString caption() { return QStringLiteral("エントリー操作手順"); }
    QPushButton* Command1;   // 終 了
};

namespace HelpWindows {
void showEntryInfo();    // FormHELP2
void showEntrySteps();   // FormHELP6
// Both closed: they go with the entry screen they tell of.
void closeAll();
} // namespace HelpWindows
