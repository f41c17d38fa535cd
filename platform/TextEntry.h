#pragma once
#include <QString>

class QLineEdit;

// What a one-line text box takes, typed or pasted: no control characters (a pasted
// text keeps its characters without its line breaks and tabs), and the code page
// 932 twin of a character that has one (a wave dash from an input method becomes
// the "～" the files carry). The form builder gives every text box these rules;
// the grid gives them to its cell editors.
namespace TextEntry {

// The text as a one-line box keeps it.
QString cleaned(const QString& text);

// Gives the box these rules, as its validator. A validator the box already has is
// kept and asked after them (the box's own limits still apply). A screen that sets
// a validator of its own afterwards calls install again.
void install(QLineEdit* box);

// Whether the box has these rules (a text box of the screen kit).
bool installed(const QLineEdit* box);

} // namespace TextEntry
