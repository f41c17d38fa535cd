#pragma once
#include "Messages.h"

#include <QString>

// The boxes of the message table and the fixed warnings.

// Shows the line of a code in a modal box with an OK button: an information box for
// a code beginning "I", a critical box for "E", nothing for any other code.
void ShowMessage(const QString& code);

// A fixed warning box: exclamation icon, one OK button, titled "KAIRON/Win".
// Returns the answer code.
int ShowWarning(const QString& text);

// The gate of a screen or launcher that works under the current organisation's
// record (noCurrentTeam on CurrentTeamNo): true when there is one; otherwise its
// refusal is shown (the database already closed) and false comes back.
bool currentTeamOrRefuse();
