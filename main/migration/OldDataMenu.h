#pragma once
#include "OLDATAR.h"

#include <QString>

class QWidget;

namespace OLDATAR {

// The import as the system menu's old-data button runs it: the question and the
// organisation-type dialog on screen, the status label Label17 and the count
// Label18 of `owner` (found by name when present), the ten organisation buttons
// of `owner` and the registration buttons enabled after the organisation row is
// written, and the completion or failure box. The caller refills its lists after.
void runFromMenu(QWidget* owner, const QString& folder);

// The import in the program's current mode and organisation (the program state),
// the imported organisation kept as the current one once its row is written.
ImportResult importIntoCurrentState(const QString& folder, const Prompter& ask, const TeamTypeChooser& chooseType);

} // namespace OLDATAR
