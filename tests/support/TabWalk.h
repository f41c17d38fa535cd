#pragma once
// Walks a shown, active window with the Tab key and checks that the walk follows
// the layout of one part of it (a page, a tab, the whole window).
#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace tabwalk {

// The controls the Tab key reaches inside `area`, in the order it reaches them,
// starting from the focus at `start` and stopping when the walk comes round.
inline std::vector<QWidget*> walk(QWidget* start, QWidget* area, int limit = 400)
{
    std::vector<QWidget*> seen;
    start->setFocus(Qt::TabFocusReason);
    QWidget* first = QApplication::focusWidget();
    for (int i = 0; i < limit; ++i) {
        QWidget* at = QApplication::focusWidget();
        if (!at)
            break;
        QTest::keyClick(at, Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        if (!next || next == first)
            break;
        // A control's inner part (a combo box's edit line) stands for the control.
        QWidget* control = next->focusProxy() ? next->focusProxy() : next;
        if (area->isAncestorOf(control) && (seen.empty() || seen.back() != control))
            seen.push_back(control);
    }
    return seen;
}

// The controls inside `area` that the Tab key should reach: shown, enabled,
// taking the focus by Tab.
inline std::vector<QWidget*> reachable(QWidget* area)
{
    std::vector<QWidget*> out;
    for (QWidget* w : area->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        // Parts of a control (a list's view port, a combo box's edit line) are not controls.
        bool part = false;
        for (QWidget* p = w->parentWidget(); p && p != area; p = p->parentWidget())
            if ((p->focusPolicy() & Qt::TabFocus) && !p->focusProxy() && p->isVisible())
                part = true;
        // Of a group of option buttons the Tab key stops at the chosen one alone.
        auto* option = qobject_cast<QAbstractButton*>(w);
        if (option && option->autoExclusive() && option->isCheckable() && !option->isChecked()) {
            bool chosenBeside = false;
            for (auto* other : w->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
                chosenBeside = chosenBeside || (other->autoExclusive() && other->isChecked());
            if (chosenBeside)
                continue;
        }
        if (!part && !w->focusProxy())
            out.push_back(w);
    }
    return out;
}

inline QRect placeIn(QWidget* w, QWidget* area) { return QRect(w->mapTo(area, QPoint(0, 0)), w->size()); }

// A walk that follows the layout never goes back up within a column (a later
// control wholly above an earlier one that it shares some width with) nor back
// left within a line (a later control wholly left of an earlier one that it
// shares some height with). Returns what went wrong, empty when nothing did.
inline QString outOfLayout(const std::vector<QWidget*>& seen, QWidget* area)
{
    for (std::size_t i = 0; i < seen.size(); ++i)
        for (std::size_t j = i + 1; j < seen.size(); ++j) {
            const QRect a = placeIn(seen[i], area), b = placeIn(seen[j], area);
            const bool shareWidth = a.left() < b.right() && b.left() < a.right();
            const bool shareHeight = a.top() < b.bottom() && b.top() < a.bottom();
            if ((shareWidth && b.bottom() <= a.top()) || (shareHeight && b.right() <= a.left()))
                return QStringLiteral("%1 comes after %2").arg(seen[j]->objectName(), seen[i]->objectName());
        }
    return {};
}

// What the walk missed of the reachable controls.
inline QStringList missed(const std::vector<QWidget*>& seen, QWidget* area)
{
    QStringList out;
    for (QWidget* w : reachable(area))
        if (std::find(seen.begin(), seen.end(), w) == seen.end())
            out << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return out;
}

inline QStringList names(const std::vector<QWidget*>& seen)
{
    QStringList out;
    for (QWidget* w : seen)
        out << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return out;
}

} // namespace tabwalk
