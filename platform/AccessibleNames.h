#pragma once
#include <QLabel>

class QAbstractButton;

namespace AccessibleNames {

// Gives every input control inside `root` that has no accessible name of its own
// the text of its caption: the label placed left of it on its line, or else the
// one just above it, among the labels beside it (or beside the control that holds
// it, for a box inside a control of the kit). A screen reader then says "氏名"
// rather than "edit". Inputs: text boxes, drop-down lists, spin boxes, lists and
// grids, and check boxes and option buttons that carry no caption of their own;
// and display boxes (below), which are said by that caption too.
// The edit line of a drop-down list one can type into takes the list's name.
void nameInputsByLabels(QWidget* root);

// Whether `w` is an input control in the sense above.
bool isInput(const QWidget* w);

// One button of a menu's sections: the section shown now is told to a screen
// reader by the button's state (checked), not only by its colour. The first call
// (at the button's making, before it is shown) makes it such a button.
void tellCurrentSection(QAbstractButton* button, bool current);

// Makes the screen reader's interfaces of the kit's own (a drop-down list named
// by its name, a display box); the screen builder and every display box ask it.
void install();

} // namespace AccessibleNames

// A box that only shows a value (a count, a date, a name read from the database)
// beside the caption that says what it is. A screen reader says the caption as its
// name (the caption beside it, found as an input's is, or the builder's
// `.accessibleName`) and the text shown as its value, which its text interface
// gives too; a box without a caption is said by its text, as any label.
class DisplayBox : public QLabel {
public:
    explicit DisplayBox(QWidget* parent);
};
