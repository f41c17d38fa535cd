#include "Keyboard.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <vector>

namespace Keyboard {

namespace {

// One control or container of a tab chain, where it stands in its parent.
struct Placed {
    QRect rect;
    std::vector<QWidget*> chain;
};

std::vector<QWidget*> chainOf(QWidget* container);

// A control the Tab key stops at itself (its inner parts, such as a list's view
// port or a combo box's edit line, are its own business).
bool isControl(QWidget* w) { return w->focusPolicy() & Qt::TabFocus; }

// A container that hands its focus to a part of its own (a folder chooser to its
// edit line) is one control with its parts; it takes the Tab key as that part does,
// and the Tab key goes on through its other parts that take it (the folder
// chooser's button) before it leaves.
bool isCompound(QWidget* w)
{
    QWidget* target = w;
    while (target->focusProxy())
        target = target->focusProxy();
    if (target == w || !w->isAncestorOf(target) || !isControl(target))
        return false;
    if (!isControl(w))
        w->setFocusPolicy(target->focusPolicy());
    return true;
}

std::vector<QWidget*> chainOfChild(QWidget* w)
{
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        // The tab bar is the stop; the tab control itself is none, or the Tab key
        // would come to it where it was made and jump to its bar from there.
        tabs->setFocusProxy(nullptr);
        tabs->setFocusPolicy(Qt::NoFocus);
        std::vector<QWidget*> chain{tabs->tabBar()};
        for (int i = 0; i < tabs->count(); ++i) {
            const std::vector<QWidget*> page = chainOf(tabs->widget(i));
            chain.insert(chain.end(), page.begin(), page.end());
        }
        return chain;
    }
    if (isControl(w) || isCompound(w))
        return {w};
    return chainOf(w);
}

// Orders `items` by recursive cuts: first into bands across the gaps from top to
// bottom, otherwise into columns across the gaps from left to right; items that
// overlap both ways go by their top, then their left.
void order(std::vector<Placed>& items, std::vector<QWidget*>& out)
{
    auto split = [&](auto start, auto end) {
        std::vector<std::vector<Placed>> groups;
        std::vector<Placed> sorted = items;
        std::stable_sort(sorted.begin(), sorted.end(), [&](const Placed& a, const Placed& b) { return start(a.rect) < start(b.rect); });
        int reach = 0;
        for (const Placed& p : sorted) {
            if (groups.empty() || start(p.rect) >= reach)
                groups.emplace_back();
            groups.back().push_back(p);
            reach = std::max(groups.back().size() == 1 ? end(p.rect) : reach, end(p.rect));
        }
        return groups;
    };
    if (items.size() > 1) {
        for (auto groups : {split([](const QRect& r) { return r.top(); }, [](const QRect& r) { return r.top() + r.height(); }),
                            split([](const QRect& r) { return r.left(); }, [](const QRect& r) { return r.left() + r.width(); })}) {
            if (groups.size() > 1) {
                for (std::vector<Placed>& g : groups)
                    order(g, out);
                return;
            }
        }
        std::stable_sort(items.begin(), items.end(), [](const Placed& a, const Placed& b) {
            return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top() : a.rect.left() < b.rect.left();
        });
    }
    for (const Placed& p : items)
        out.insert(out.end(), p.chain.begin(), p.chain.end());
}

std::vector<QWidget*> chainOf(QWidget* container)
{
    std::vector<Placed> items;
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        std::vector<QWidget*> chain = chainOfChild(w);
        if (!chain.empty())
            items.push_back({w->geometry(), std::move(chain)});
    }
    std::vector<QWidget*> out;
    order(items, out);
    return out;
}

} // namespace

void tabOrderByLayout(QWidget* root)
{
    const std::vector<QWidget*> chain = chainOf(root);
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void setDefaultButton(QWidget* scope, QAbstractButton* button)
{
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* s = new QShortcut(QKeySequence(key), scope);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(s, &QShortcut::activated, button, [scope, button] {
            auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
            if (focused && focused != button && scope->isAncestorOf(focused)) {
                if (focused->isEnabled())
                    focused->click();
                return;
            }
            if (button->isEnabled() && button->isVisible())
                button->click();
        });
    }
}

namespace {

// Tells the clicks and drags on a list's rows from moves by the keyboard.
class PickWatch : public QObject {
public:
    PickWatch(QAbstractItemView* list, std::function<void(int, Pick)> picked)
        : QObject(list), list_(list), picked_(std::move(picked))
    {
        list->viewport()->installEventFilter(this);
        QObject::connect(list, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
            if (index.isValid())
                picked_(index.row(), Pick::Mouse);
        });
        QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
            const int row = pickedRow();
            if (row < 0)
                return;
            if (mouseDown_)
                changedByMouse_ = true;
            else if (list_->hasFocus())
                picked_(row, Pick::Keys);
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress) {
            mouseDown_ = true;
            changedByMouse_ = false;
            pressedOn_ = list_->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint()).row();
        } else if (e->type() == QEvent::MouseButtonRelease && mouseDown_) {
            mouseDown_ = false;
            // A press and release on one row is a click, reported by the list
            // itself; a drag that ended on another row picks that row.
            const int releasedOn = list_->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint()).row();
            const int row = pickedRow();
            if (changedByMouse_ && releasedOn != pressedOn_ && row >= 0)
                picked_(row, Pick::Mouse);
        }
        return false;
    }

private:
    // The current row when it is selected; -1 otherwise.
    int pickedRow() const
    {
        const QModelIndex current = list_->currentIndex();
        return current.isValid() && list_->selectionModel()->isSelected(current) ? current.row() : -1;
    }

    QAbstractItemView* list_;
    std::function<void(int, Pick)> picked_;
    bool mouseDown_ = false;
    bool changedByMouse_ = false;
    int pressedOn_ = -1;
};

} // namespace

void onPick(QAbstractItemView* list, std::function<void(int row, Pick)> picked) { new PickWatch(list, std::move(picked)); }

} // namespace Keyboard
