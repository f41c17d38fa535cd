#pragma once
#include <QString>

class QComboBox;

// A drop-down list that holds many items (tens of thousands): it opens as a plain
// list under its box, all rows one height, so that opening it lays out only the
// rows in view instead of measuring every item.
namespace LongDropDown {

// Sets the box up so. Its list shows no sideways scroll bar and cuts its items off
// at its right edge.
void apply(QComboBox* box);

// Makes the open list as wide as `widest` needs (the widest text meant to be seen
// of any item, in the list's font), with room for the list's scroll bar, but no
// wider than shows all of `hiddenFrom` (the shortest text up to what must stay out
// of sight); never narrower than the box.
void fitWidth(QComboBox* box, const QString& widest, const QString& hiddenFrom);

} // namespace LongDropDown
