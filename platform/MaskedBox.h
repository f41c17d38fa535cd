#pragma once
#include <QLineEdit>

class QAccessibleInterface;

// A one-line box that shows a fixed pattern to type into (a time " 00：00．00",
// its signs in place, the places for digits shown as "_"). A screen reader is told
// the text typed with the pattern's signs; a box with nothing typed in it is told
// as empty, not as the bare signs (" ：．").
class MaskedBox : public QLineEdit {
public:
    MaskedBox(QWidget* parent, const QString& mask);

    // What the box holds as a screen reader is told it.
    QString said() const;
};

namespace MaskedBoxes {
// The screen-reader interface for `object` when it is a MaskedBox; otherwise none.
QAccessibleInterface* interfaceFor(QObject* object);
} // namespace MaskedBoxes
