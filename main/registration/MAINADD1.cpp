#include "MAINADD1.h"

#include "Database.h"
#include "MDBManager.h"
#include "State.h"
#include "TeamRecord.h"

namespace MAINADD1 {

TeamSaveResult SaveTeamRecord(TeamPageValues& values, const SwimmerMove& move)
{
    TeamSaveResult r;
    const std::optional<TeamCheckFailure> failure = TeamRows::checkPage(values);
    // Check 10 trims the short name once it is reached.
    r.shortNameTrimmed = !failure || failure->check >= 10;
    if (failure) {
        r.refusal = failure->refusal;
        r.discipline = failure->discipline;
        return r;
    }
    const bool moving = !move.from.isEmpty() && move.from != values.団体番号 && move.ask &&
                        move.ask(Question{QStringLiteral("団体番号が変更されました。競技者の団体番号も変更しますか?"),
                                          MsgBox::YesNo, MsgBox::Information, QString()}) == MsgBox::AnsYes;
    if (!moving) {
        TeamRows::write(values);
        return r;
    }
    // The record and its athletes' move commit together. The state that the
    // record's write sets follows only a commit.
    ProgramState& s = state();
    const QString teamNo = s.TeamNo, currentTeamNo = s.CurrentTeamNo;
    const int responsible = s.ResponsibleDisciplineNo;
    try {
        Db db(DbFile::Main);
        Transaction unit(db);
        TeamRows::write(values);
        r.moved = MDBManager::TeamCodeEdit(values.団体番号, move.from);
        unit.commit();
    } catch (...) {
        s.TeamNo = teamNo;
        s.CurrentTeamNo = currentTeamNo;
        s.ResponsibleDisciplineNo = responsible;
        throw;
    }
    return r;
}

} // namespace MAINADD1
