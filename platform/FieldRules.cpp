#include "FieldRules.h"

#include "MsgBox.h"

FieldRules::FieldRules(QWidget* screen) : QObject(screen), screen_(screen) {}
FieldRules::~FieldRules() = default;

FieldRules::Rules& FieldRules::rulesOf(QWidget* field) { return rules_[field]; }
void FieldRules::onLeave(QWidget* field, std::function<Outcome()> rule) { rulesOf(field).leave.push_back(std::move(rule)); }
void FieldRules::onLeaveDo(QWidget* field, std::function<void()> action) { rulesOf(field).leaveDo.push_back(std::move(action)); }
void FieldRules::onEnter(QWidget* field, std::function<Outcome()> rule) { rulesOf(field).enter.push_back(std::move(rule)); }
void FieldRules::onEnterDo(QWidget* field, std::function<void()> action) { rulesOf(field).enterDo.push_back(std::move(action)); }
bool FieldRules::busy() const { return boxOpen_ > 0 || movingBack_; }
bool FieldRules::check(QWidget* field) { return runLeave(field); }
void FieldRules::refuse(const Refusal& r, QWidget* fallback)
{
    MsgBox::show(r.text, MsgBox::OK, r.icon, r.title);
    focusBack(target(r, fallback), r.selectAll);
}
bool FieldRules::eventFilter(QObject* watched, QEvent* event) { return QObject::eventFilter(watched, event); }
bool FieldRules::runLeave(QWidget*) { return true; }
bool FieldRules::runEnter(QWidget*) { return true; }
QWidget* FieldRules::target(const Refusal&, QWidget* fallback) const { return fallback; }
void FieldRules::focusBack(QPointer<QWidget>, bool) {}
void FieldRules::releasePressedButtons() {}
