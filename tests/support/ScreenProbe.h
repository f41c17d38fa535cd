#pragma once
// Reaching a screen's controls by their names, and keeping pictures of screens.
#include <QApplication>
#include <QDir>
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
