#pragma once
#include <QColor>
#include <QLabel>
#include <QPalette>

// The coloured cells of the floppy-check charts: a cell is a label filled with
// its colour, framed.
namespace FloppyCells {

inline const QColor White = QColor(255, 255, 255);
inline const QColor Marked = QColor(128, 128, 255);    // an event entered
inline const QColor Cleared = QColor(224, 224, 224);   // an empty grid cell

inline void setColour(QLabel* cell, const QColor& c)
{
    cell->setFrameStyle(QFrame::Box | QFrame::Plain);
    cell->setAutoFillBackground(true);
    QPalette p = cell->palette();
    p.setColor(QPalette::Window, c);
    cell->setPalette(p);
}

inline QColor colour(const QLabel* cell) { return cell->palette().color(QPalette::Window); }

} // namespace FloppyCells
