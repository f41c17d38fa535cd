#pragma once
#include "Grid.h"

#include <QLineEdit>
#include <QtTest>

// Opens the editor of cell (1, 1) of an editable grid whose column 1 takes at most
// six display bytes, as F2 opens it; null when the grid is not shown or no editor opens.
inline QLineEdit* openLimitedCell(Grid& g)
{
    g.setEditable(true);
    g.setByteLimit(1, 6);
    g.resize(300, 200);
    g.show();
    if (!QTest::qWaitForWindowExposed(&g))
        return nullptr;
    g.setActiveCell(1, 1);
    QTest::keyClick(g.viewport(), Qt::Key_F2);
    return g.viewport()->findChild<QLineEdit*>();
}
