#include "MAINADD1.h"

#include "TeamRecord.h"

namespace MAINADD1 {

TeamSaveResult SaveTeamRecord(TeamPageValues& values)
{
    TeamSaveResult r;
    const std::optional<TeamCheckFailure> failure = TeamRecord::checkPage(values);
    // Check 10 trims the short name once it is reached.
    r.shortNameTrimmed = !failure || failure->check >= 10;
    if (failure) {
        r.refusal = failure->refusal;
        r.discipline = failure->discipline;
        return r;
    }
    TeamRecord::write(values);
    return r;
}

} // namespace MAINADD1
