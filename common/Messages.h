#pragma once
#include "Refusal.h"

#include <QList>
#include <QString>

// The numbered message table: four-character codes ("I010", "E105"), each with one
// stored line (the code, " : ", the text, blanks up to 44 display bytes). "I" codes
// are notices, "E" codes errors; the one "S" entry is never shown.

struct MessageEntry {
    QString code;
    QString line;
};

// All 124 entries in table order.
const QList<MessageEntry>& MessageTable();

// The line of a code (exact match, case and length included); the line of "E999"
// for a code that is not in the table.
QString MessageLine(const QString& code);

// The title of the message-table boxes.
inline QString messageBoxTitle() { return QStringLiteral("KAIRON/WIN"); }

// The box of a code, for a module to hand back instead of showing it: the code's
// line, an information icon for a code beginning "I", a critical one otherwise,
// the message-table title. (ShowMessage in MessageBoxes.h shows such boxes.)
Refusal messageRefusal(const QString& code);

// The title of the fixed warning boxes (spelt otherwise than the message table's).
inline QString warningBoxTitle() { return QStringLiteral("KAIRON/Win"); }

// A box with one OK button as a refusal: its text, icon and title (empty: the
// application title); the focus comes back to the field with its text selected.
Refusal boxRefusal(const QString& text, MsgBox::Icon icon, const QString& title = {});
// A fixed warning box (exclamation icon, one OK button, titled "KAIRON/Win") as a
// refusal. (ShowWarning in MessageBoxes.h shows such boxes.)
Refusal warningRefusal(const QString& text);
