#pragma once
#include "FieldChecks.h"
#include "FormBuilder.h"

#include <QRect>
#include <QString>

class QLineEdit;

// How much of a page's text box its field keeps: a number of characters, or the
// display bytes of a name or an address line (FieldByteLimit, the text trimmed).
struct BoxLimit {
    enum class Unit { Characters, DisplayBytes };
    Unit unit = Unit::Characters;
    int size = 0;
    ByteField byteField = ByteField::Name;

    static BoxLimit characters(int n) { return {Unit::Characters, n, ByteField::Name}; }
    static BoxLimit displayBytes(ByteField field) { return {Unit::DisplayBytes, FieldByteLimit(field), field}; }
};

// The one helper of the pages' text boxes: it holds a box to what its field keeps.
//  - A text the program puts in the box (a stored value, a copied contact) is shown
//    whole and left as it is, however long: a stored value longer than the field
//    (a database mended by hand, an older edition) is kept as stored until the
//    user changes it.
//  - What the user types or pastes is held to the field as it comes: of an edit
//    that would make the text longer than the field keeps, only the characters
//    that fit are taken (a longer stored value may be shortened, never lengthened).
//  - An edit that gives back the value the program put there (an undo after the
//    box was emptied) brings it back whole.
// The box's own length limit is lifted: the helper keeps the field's.
void HoldBoxToField(QLineEdit* box, BoxLimit limit);

// The cut of a display-byte box as it is left: a text the user changed, trimmed
// and cut to the display bytes its field keeps. A blank box, a text the user has
// not changed since the program set it, and a box held to characters stay as
// they are.
void CutBoxOnLeave(QLineEdit* box);

// A text box of the organisation or athlete page in the pages' Gothic box font,
// held to what its field keeps (HoldBoxToField): a stored value longer than that
// is shown whole.
Ctl<QLineEdit> PageBox(FormBuilder& f, const QString& name, const QRect& r, BoxLimit limit);
Ctl<QLineEdit> PageBox(FormBuilder& f, const QString& name, const QRect& r, int characters);
