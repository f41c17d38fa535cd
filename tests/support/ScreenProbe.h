#pragma once
// Reaching a screen's controls by their names, and keeping pictures of screens.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QPointer>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWidget>

// The control named `name` (its name in the screen's control table) inside
// `screen`; the test program stops with the name when there is none.
template <class T = QWidget>
T* findControl(const QObject& screen, const QString& name)
{
    T* c = screen.findChild<T*>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

// Where a list shows its row `row` (from 0), in its viewport's coordinates: what
// a click on the row aims at.
inline QRect rowRect(const QAbstractItemView* list, int row) { return list->visualRect(list->model()->index(row, 0)); }

// Saves a picture of `w` as <name>.png in the folder KAIRON_GRAB_DIR names (made
// when missing); nothing when it is not set.
inline void grabScreen(QWidget& w, const QString& name)
{
    const QString dir = qEnvironmentVariable("KAIRON_GRAB_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QApplication::processEvents();
    w.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Presses `b` as a screen reader does, through the press action of its
// accessibility interface: the focus stays where it is. Returns once the press
// has been handled (the button shows the press for a moment before it clicks).
inline void pressAsScreenReader(QAbstractButton* b)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
    QAccessibleActionInterface* actions = a ? a->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        qFatal("%s cannot be pressed over the accessibility interface", qPrintable(b->objectName()));
    const QString name = b->objectName();
    // The press may close the button's window (終 了): a button deleted is up.
    const QPointer<QAbstractButton> pressed(b);
    actions->doAction(QAccessibleActionInterface::pressAction());
    if (!QTest::qWaitFor([pressed] { return !pressed || !pressed->isDown(); }))
        qFatal("%s stays down", qPrintable(name));
}

// Toggles `b` as a screen reader does, through the toggle action of its
// accessibility interface (the only action an option button offers): the button
// changes its state without a click, and the focus stays where it is.
inline void toggleAsScreenReader(QAbstractButton* b)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
    QAccessibleActionInterface* actions = a ? a->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::toggleAction()))
        qFatal("%s cannot be toggled over the accessibility interface", qPrintable(b->objectName()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
    QApplication::processEvents();
}
