#pragma once

class QWidget;

namespace AccessibleNames {

// Gives every input control inside `root` that has no accessible name of its own
// the text of its caption: the label placed left of it on its line, or else the
// one just above it, among the labels beside it (or beside the control that holds
// it, for a box inside a control of the kit). A screen reader then says "氏名"
// rather than "edit". Inputs: text boxes, drop-down lists, spin boxes, lists and
// grids, and check boxes and option buttons that carry no caption of their own.
// The edit line of a drop-down list one can type into takes the list's name.
void nameInputsByLabels(QWidget* root);

// Whether `w` is an input control in the sense above.
bool isInput(const QWidget* w);

} // namespace AccessibleNames
