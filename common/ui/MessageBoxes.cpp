#include "MessageBoxes.h"

#include "MsgBox.h"
#include "State.h"
#include "TeamFilter.h"

void ShowMessage(const QString& code)
{
    // The box follows the code passed, not the line found: a missing "I" code shows
    // the fallback line as information, a missing "E" code as an error.
    if (code.startsWith(QLatin1Char('I')))
        MsgBox::information(MessageLine(code), messageBoxTitle());
    else if (code.startsWith(QLatin1Char('E')))
        MsgBox::critical(MessageLine(code), messageBoxTitle());
}

int ShowWarning(const QString& text)
{
    return MsgBox::exclamation(text, warningBoxTitle());
}

bool currentTeamOrRefuse()
{
    const std::optional<Refusal> none = noCurrentTeam(state().CurrentTeamNo);
    if (none)
        MsgBox::show(*none);
    return !none;
}
