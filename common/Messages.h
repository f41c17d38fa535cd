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

// The box of a code for a screen to show: its line, an information box for a code
// beginning "I", a critical box otherwise, titled messageBoxTitle(); as a refusal
// (a check that stops an action) or as a notice (how a piece of work ended).
Refusal messageRefusal(const QString& code);
Notice messageNotice(const QString& code);

// The title of the message-table boxes.
inline QString messageBoxTitle() { return QStringLiteral("KAIRON/WIN"); }

// The title of the fixed warning boxes (spelt otherwise than the message table's).
inline QString warningBoxTitle() { return QStringLiteral("KAIRON/Win"); }
// A fixed warning box (exclamation icon, one OK button, titled "KAIRON/Win") as a
// refusal for a screen to show. (ShowWarning in MessageBoxes.h shows it at once.)
Refusal warningRefusal(const QString& text);
