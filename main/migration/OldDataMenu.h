#pragma once
#include "OLDATAR.h"

#include <QString>

class QWidget;

namespace OLDATAR {

// The import as the system menu's old-data button runs it: the question and the
// organisation-type dialog on screen, the status label Label17 and the count
// Label18 of `owner` (found by name when present), the organisation buttons
// of `owner` and the registration buttons enabled after the current
// organisation's row is written, and the completion or failure box. The caller refills its lists after.
void runFromMenu(QWidget* owner, const QString& folder);

// The import in the program's current mode and organisation (the program state).
// The imported organisation becomes the current one once its row is written when
// it took the current organisation's place (no organisation numbered yet, or the
// one record overwritten); a club's record written beside the current
// organisation's leaves the current organisation as it was, and the completion
// text says so.
ImportResult importIntoCurrentState(const QString& folder, const Prompter& ask, const TeamTypeChooser& chooseType);

} // namespace OLDATAR
