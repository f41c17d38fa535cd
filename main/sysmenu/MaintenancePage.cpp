/*
 * Connects a maintenance run to the widgets of its page. MaintenanceRunDisplay turns a status
 * label, optional count labels and a progress bar into the MaintenanceView callbacks a maintenance
 * routine calls. The total callback starts a new Progress for each run, and each step after that
 * moves the bar only when the percentage changes. The view's lambdas capture the display, so the
 * display must outlive the run.
 */
#include "MaintenancePage.h"

#include "Fonts.h"
#include "FormBuilder.h"
#include "InstallationOwner.h"
#include "Progress.h"
#include "State.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>

MaintenanceRunDisplay::MaintenanceRunDisplay(QLabel* status, QProgressBar* bar) : status_(status), bar_(bar) {}

MaintenanceRunDisplay::~MaintenanceRunDisplay() = default;

bool MaintenanceRunDisplay::busy() { return Progress::running(); }

MaintenanceView MaintenanceRunDisplay::view()
{
    MaintenanceView v;
    v.status = [this](const QString& text) {
        status_->setText(text);
        status_->repaint();
    };
    v.total = [this](int total) {
        if (totalLabel)
            totalLabel->setText(QString::number(total));
        progress_ = std::make_unique<Progress>(bar_, total);
        // This is reset so the first step of a new run always moves the bar, even if its percent
        // matches where the last run ended.
        shown_ = -1;
    };
    v.step = [this](const MaintenanceStep& s) {
        if (doneLabel)
            doneLabel->setText(QString::number(s.done));
        if (onStep)
            onStep(s);
        // The window is painted each time the bar moves: a hundred times in a run,
        // however many athletes it has.
        const int percent = Progress::percent(s.done, s.total);
        if (progress_ && percent != shown_) {
            shown_ = percent;
            progress_->step(s.done);
        }
    };
    return v;
}

void addPageHeading(QWidget* page, const QString& name, const QString& caption)
{
    FormBuilder(page).label(name, caption, {150, 150, 9000, 360}).font(Fonts::Mincho, 12, true);
}

void offerEveryTeam(QCheckBox* choice, bool fresh)
{
    const ProgramState& s = state();
    if (s.CurrentTeamNo.isEmpty()) {
        choice->setChecked(true);
        choice->setEnabled(false);
        return;
    }
    // The every-organisation choice is enabled only for the installation owner's log-in, and it is
    // unticked for any other log-in.
    const bool owner = !notInstallationOwner(s.ProvedTeamRow, QString());
    if (fresh || !owner)
        choice->setChecked(false);
    choice->setEnabled(owner);
}
