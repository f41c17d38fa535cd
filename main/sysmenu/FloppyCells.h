#pragma once
#include <QColor>
#include <QLabel>
#include <QPalette>

#include "EntryMarks.h"

// The coloured cells of the floppy-check charts: a cell is a label filled with
// its colour, framed. A screen reader hears no colour: a cell is named for the
// event it stands for, and its description says in words what its colour shows
// (EntryMarks, as the entry confirmation sheet says it).
namespace FloppyCells {

inline const QColor White = QColor(255, 255, 255);
inline const QColor Marked = QColor(128, 128, 255);    // an event entered
inline const QColor Cleared = QColor(224, 224, 224);   // an empty grid cell

// The event the cell stands for ("自由形 50m", "リレー").
inline void setEvent(QLabel* cell, const QString& event) { cell->setAccessibleName(event); }

inline void setColour(QLabel* cell, const QColor& c)
{
    cell->setFrameStyle(QFrame::Box | QFrame::Plain);
    cell->setAutoFillBackground(true);
    QPalette p = cell->palette();
    p.setColor(QPalette::Window, c);
    cell->setPalette(p);
    EntryMarks::describeMark(cell, c == Marked);
}

inline QColor colour(const QLabel* cell) { return cell->palette().color(QPalette::Window); }

} // namespace FloppyCells
