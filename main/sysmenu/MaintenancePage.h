#pragma once
#include "Maintenance.h"

#include <QString>
#include <functional>
#include <memory>

class Progress;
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

// A page's heading at the top of its inner tab.
void addPageHeading(QWidget* page, const QString& name, const QString& caption);

// A status line or a count box: sunken, on white.
constexpr const char* kFieldStyle = "background-color: white;";
