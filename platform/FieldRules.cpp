#include "FieldRules.h"

#include "MsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

namespace {

// Program-wide: one rule's box at a time, and the kit's own focus moves.
int g_boxOpen = 0;
int g_movingBack = 0;

// Eats the mouse presses and releases of one window until the focus is back: the
// click that left a refused field presses nothing.
class SpentClick : public QObject {
public:
    explicit SpentClick(QWidget* window) : window_(window) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (auto* w = qobject_cast<QWidget*>(watched); w && window_ && w->window() == window_)
                return true;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
};

bool notTheUsers(Qt::FocusReason r) { return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason; }

// Brings the tab pages holding w into view.
void reveal(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        QWidget* stack = p->parentWidget();
        if (auto* tabs = qobject_cast<QTabWidget*>(stack ? stack->parentWidget() : nullptr)) {
            const int i = tabs->indexOf(p);
            if (i >= 0 && tabs->currentIndex() != i)
                tabs->setCurrentIndex(i);
        }
        if (p->isWindow())
            break;
    }
}

void selectText(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->selectAll();
    else if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit())
        c->lineEdit()->selectAll();
}

} // namespace

FieldRules::FieldRules(QWidget* screen) : QObject(screen), screen_(screen) {}

FieldRules::~FieldRules()
{
    for (auto& [watched, field] : watched_)
        watched->removeEventFilter(this);
}

FieldRules::Rules& FieldRules::rulesOf(QWidget* field)
{
    auto it = rules_.find(field);
    if (it != rules_.end())
        return it->second;
    auto watch = [this, field](QObject* w) {
        watched_[w] = field;
        w->installEventFilter(this);
        connect(w, &QObject::destroyed, this, [this, w] { watched_.erase(w); });
    };
    watch(field);
    if (QWidget* proxy = field->focusProxy())
        watch(proxy);
    connect(field, &QObject::destroyed, this, [this, field] { rules_.erase(field); });
    return rules_[field];
}

void FieldRules::onLeave(QWidget* field, std::function<Outcome()> rule) { rulesOf(field).leave.push_back(std::move(rule)); }
void FieldRules::onLeaveDo(QWidget* field, std::function<void()> action) { rulesOf(field).leaveDo.push_back(std::move(action)); }
void FieldRules::onEnterDo(QWidget* field, std::function<void()> action) { rulesOf(field).enterDo.push_back(std::move(action)); }
void FieldRules::leaveTo(QWidget* field, QWidget* next) { rulesOf(field).next = next; }

bool FieldRules::busy() const { return anyBusy(); }
bool FieldRules::anyBusy() { return g_boxOpen > 0 || g_movingBack > 0; }

bool FieldRules::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::FocusOut || t == QEvent::FocusIn) {
        auto it = watched_.find(watched);
        if (it != watched_.end())
            focusEvent(it->second, t == QEvent::FocusOut, static_cast<QFocusEvent*>(event)->reason());
    }
    return QObject::eventFilter(watched, event);
}

void FieldRules::focusEvent(QWidget* field, bool leaving, Qt::FocusReason reason)
{
    if (notTheUsers(reason) || anyBusy())
        return;
    // A field with a focus proxy: the focus moving between the field and its
    // proxy is no leaving (both are the field).
    if (leaving) {
        QWidget* now = QApplication::focusWidget();
        if (now && now != field && (now == field->focusProxy() || field->isAncestorOf(now)))
            return;
    }
    auto it = rules_.find(field);
    if (it == rules_.end())
        return;
    ++inFocusEvent_;
    QPointer<QWidget> guard(field);
    if (leaving) {
        // Copied: an action or a rule may register further rules.
        const Rules r = it->second;
        for (const auto& a : r.leaveDo)
            a();
        const bool accepted = guard && runRules(field, r.leave);
        if (accepted && r.next &&
            (reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason))
            focusBack(r.next, false, false);
    } else {
        const Rules r = it->second;
        for (const auto& a : r.enterDo)
            a();
    }
    --inFocusEvent_;
}

bool FieldRules::runRules(QWidget* field, const std::vector<std::function<Outcome()>>& rules)
{
    for (const auto& rule : rules) {
        const Outcome o = rule();
        if (o) {
            refuse(*o, field);
            return false;
        }
    }
    return true;
}

bool FieldRules::check(QWidget* field)
{
    auto it = rules_.find(field);
    if (it == rules_.end())
        return true;
    const Rules r = it->second;
    for (const auto& a : r.leaveDo)
        a();
    return runRules(field, r.leave);
}

bool FieldRules::checkFocused()
{
    QWidget* now = QApplication::focusWidget();
    if (!now || !screen_->isAncestorOf(now))
        return true;
    const auto it = watched_.find(now);
    return it == watched_.end() || check(it->second);
}

QWidget* FieldRules::target(const Refusal& r, QWidget* fallback) const
{
    if (!r.field.isEmpty())
        if (auto* w = screen_->findChild<QWidget*>(r.field))
            return w;
    if (fallback)
        return fallback;
    return QApplication::focusWidget();
}

void FieldRules::show(const Refusal& r)
{
    ++g_boxOpen;
    MsgBox::show(r.text, MsgBox::OK, r.icon, r.title);
    --g_boxOpen;
}

void FieldRules::refuse(const Refusal& r, QWidget* fallback)
{
    QPointer<QWidget> to = target(r, fallback);
    show(r);
    focusBack(to, r.selectAll, true);
}

void FieldRules::moveFocus(QWidget* w, bool selectAll)
{
    ++g_movingBack;
    // A button pressed by the click that left the field does not stay down.
    for (QAbstractButton* b : w->window()->findChildren<QAbstractButton*>())
        if (b->isDown())
            b->setDown(false);
    if (w->isEnabled())
        reveal(w);
    if (w->isEnabled() && w->isVisibleTo(w->window())) {
        w->setFocus(Qt::OtherFocusReason);
        if (selectAll)
            selectText(w);
    }
    --g_movingBack;
}

// Inside a focus change the focus goes back once the change has ended; the
// focus changes until then are not the user's and check nothing. Outside one (a
// save button's refusal) it goes back at once. After a refusal the click that
// left the field is spent.
void FieldRules::focusBack(QPointer<QWidget> w, bool selectAll, bool spendClick)
{
    if (!w)
        return;
    if (inFocusEvent_ == 0) {
        moveFocus(w, selectAll);
        return;
    }
    auto* spent = spendClick ? new SpentClick(w->window()) : nullptr;
    ++g_movingBack;
    QTimer::singleShot(0, qApp, [w, selectAll, spent] {
        --g_movingBack;
        delete spent;
        if (w)
            moveFocus(w, selectAll);
    });
}
