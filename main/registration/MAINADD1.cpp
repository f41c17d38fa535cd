#include "MAINADD1.h"

#include "FormMAIN1.h"
#include "Messages.h"
#include "MsgBox.h"
#include "State.h"
#include "TeamLoaders.h"
#include "TeamRecord.h"

namespace MAINADD1 {

bool SaveTeamRecord()
{
    FormMAIN1& main1 = Forms::load<FormMAIN1>();
    ProgramState& s = state();
    s.ErrorCount = 0;

    TeamPageValues values = main1.teamPageValues();
    const std::optional<TeamCheckFailure> failure = TeamRecord::checkPage(values);
    // Check 10 puts the trimmed short name into its box once it is reached.
    if (!failure || failure->check >= 10)
        main1.団体名略->setText(values.団体名略);
    if (failure) {
        ++s.ErrorCount;
        if (!failure->messageCode.isEmpty())
            ShowMessage(failure->messageCode);
        else
            MsgBox::exclamation(failure->warning, warningBoxTitle());
        main1.focusTeamControl(failure->focus, failure->discipline);
        return false;
    }

    TeamRecord::write(values);
    ShowMessage(QStringLiteral("I010"));
    EnableTeamButtons(1);
    return true;
}

} // namespace MAINADD1
