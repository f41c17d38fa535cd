#pragma once
#include "Refusal.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

// The checks a screen runs when the user leaves one of its fields, and the actions
// it runs when the user enters or leaves one.
//
// A leave rule runs when the user leaves the field (Tab, Shift+Tab, a click
// elsewhere in the window, a keyboard shortcut, a move by a handler). When it
// refuses, the kit shows the box (MsgBox::show(text, OK, icon, title)) and, once the
// focus change under way has ended, puts the focus back on the refusal's field
// (found by objectName under the screen; empty: the field the rule is on; on a tab
// page not in view, the page comes into view) and selects its text when asked. The
// click that left the field is spent: the button it pressed is released, not clicked.
//
// Focus changes that are not the user's are ignored: the window becoming active or
// inactive (ActiveWindowFocusReason), a pop-up (PopupFocusReason), those while a
// rule's box is open, and the kit's own moves. These hold for every screen at once:
// one rule's box at a time in the program.
class FieldRules : public QObject {
public:
    explicit FieldRules(QWidget* screen);
    ~FieldRules() override;

    void onLeave(QWidget* field, std::function<Outcome()> rule);
    // A plain action on leaving (no refusal possible), e.g. normalise an amount
    // before a click is handled. Actions run before the rules.
    void onLeaveDo(QWidget* field, std::function<void()> action);
    void onEnterDo(QWidget* field, std::function<void()> action);

    // Leaving `field` by Shift+Tab or a mouse click moves the focus on to `next`
    // once the change has ended (a button after which the next entry starts in a
    // box). Tab goes on in the screen's order, so that the controls after the
    // button are reached from the keyboard too.
    void leaveTo(QWidget* field, QWidget* next);

    // A rule's box is open or the focus is being moved back (anywhere in the program).
    bool busy() const;
    static bool anyBusy();

    // Runs the leave rules of `field` now (a save button checks the field it took
    // the focus from). True = accepted; refused: box and focus back as above.
    bool check(QWidget* field);
    // Runs the leave rules of the field of this screen that holds the focus, as
    // leaving it would: a button pressed without taking the focus (a screen
    // reader's press) leaves no field, yet what the field holds must pass before
    // a save. True when no such field or accepted.
    bool checkFocused();

    // Shows a refusal and puts the focus back as above: on refusal.field, else on
    // `fallback`, else where the focus was.
    void refuse(const Refusal& r, QWidget* fallback = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Rules {
        std::vector<std::function<Outcome()>> leave;
        std::vector<std::function<void()>> leaveDo, enterDo;
        QPointer<QWidget> next;
    };
    Rules& rulesOf(QWidget* field);
    void focusEvent(QWidget* field, bool leaving, Qt::FocusReason reason);
    bool runRules(QWidget* field, const std::vector<std::function<Outcome()>>& rules);
    QWidget* target(const Refusal& r, QWidget* fallback) const;
    void show(const Refusal& r);
    void focusBack(QPointer<QWidget> w, bool selectAll, bool spendClick);
    static void moveFocus(QWidget* w, bool selectAll);

    QWidget* screen_;
    std::map<QObject*, QWidget*> watched_;   // the watched widget (a field or its focus proxy) → field
    std::map<QWidget*, Rules> rules_;
    int inFocusEvent_ = 0;
};
