#pragma once

class FieldRules;
class QWidget;

// The text boxes of a screen whose values go into the exchange files: each refuses,
// when it is left, a value the files cannot carry (CheckFileText: a double quote, a
// character outside code page 932), with the warning naming the character, and the
// focus goes back to it. Every one-line box of the screen kit under `area` counts
// (the time and postal-code controls take digits only), except password boxes.
void RefuseUnwritableText(FieldRules& rules, QWidget* area);
