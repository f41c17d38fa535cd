#pragma once
#include "Refusal.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

// The checks a screen runs when the user enters or leaves one of its fields.
//
// A leave rule runs when the user leaves the field (Tab, Shift+Tab, a click
// elsewhere in the window, a keyboard shortcut). When it refuses, the kit shows the
// box (MsgBox::show(text, OK, icon, title)) and, once the focus change under way has
// ended, puts the focus back on the refusal's field (found by objectName under the
// screen; empty: the field the rule is on) and selects its text when asked. A
// button pressed by the click that left the field is released without a click.
//
// Focus changes that are not the user's are ignored: the window becoming active or
// inactive (ActiveWindowFocusReason), a pop-up (PopupFocusReason), those while a
// rule's box is open, and the kit's own move back.
class FieldRules : public QObject {
public:
    explicit FieldRules(QWidget* screen);
    ~FieldRules() override;

    void onLeave(QWidget* field, std::function<Outcome()> rule);
    // A plain action on leaving (no refusal possible), e.g. normalise an amount
    // before a click is handled.
    void onLeaveDo(QWidget* field, std::function<void()> action);
    void onEnter(QWidget* field, std::function<Outcome()> rule);
    void onEnterDo(QWidget* field, std::function<void()> action);

    // A rule's box is open or the focus is being moved back.
    bool busy() const;

    // Runs the leave rules of `field` now (a save button checks the field it took
    // the focus from). True = accepted; refused: box and focus back as above.
    bool check(QWidget* field);

    // Shows a refusal and puts the focus back as above: on refusal.field, else on
    // `fallback`, else where the focus was.
    void refuse(const Refusal& r, QWidget* fallback = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Rules {
        std::vector<std::function<Outcome()>> leave, enter;
        std::vector<std::function<void()>> leaveDo, enterDo;
    };
    Rules& rulesOf(QWidget* field);
    bool runLeave(QWidget* field);
    bool runEnter(QWidget* field);
    QWidget* target(const Refusal& r, QWidget* fallback) const;
    void focusBack(QPointer<QWidget> w, bool selectAll);
    void releasePressedButtons();

    QWidget* screen_;
    std::map<QWidget*, Rules> rules_;
    int boxOpen_ = 0;
    bool movingBack_ = false;
    bool pendingBack_ = false;
};
