#pragma once
#include "Maintenance.h"

#include <QString>
#include <functional>
#include <memory>

class Progress;
class QCheckBox;
class QLabel;
class QProgressBar;
class QWidget;

// Shows a maintenance run on its page while it works: the status line, the number
// of athletes selected, the running count and the progress bar. The page is
// repainted as the bar moves and the user's input waits until the run ends.
class MaintenanceRunDisplay {
public:
    MaintenanceRunDisplay(QLabel* status, QProgressBar* bar);
    ~MaintenanceRunDisplay();
    MaintenanceRunDisplay(const MaintenanceRunDisplay&) = delete;
    MaintenanceRunDisplay& operator=(const MaintenanceRunDisplay&) = delete;

    QLabel* totalLabel = nullptr;                         // the athletes selected
    QLabel* doneLabel = nullptr;                          // the athletes done so far
    std::function<void(const MaintenanceStep&)> onStep;   // what else a step shows

    MaintenanceView view();

    // A run is under way: a second click on a run button is ignored.
    static bool busy();

private:
    QLabel* status_;
    QProgressBar* bar_;
    std::unique_ptr<Progress> progress_;
    int shown_ = -1;
};

// The choice "全ての団体の競技者を更新する" of the grade and name pages, as the
// log-in allows it: ticked and fixed while no organisation is current (the empty
// number, whose run then asks for the installation's own log-in itself); else
// offered to the installation's own organisation's log-in alone (InstallationOwner)
// and unticked and off for any other, a log-in whose record was deleted included.
// `fresh` (the menu's load) starts it unticked.
void offerEveryTeam(QCheckBox* choice, bool fresh);

// A page's heading at the top of its inner tab.
void addPageHeading(QWidget* page, const QString& name, const QString& caption);

// A status line or a count box: sunken, on white.
constexpr const char* kFieldStyle = "background-color: white;";
