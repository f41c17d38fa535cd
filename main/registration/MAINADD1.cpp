#include "MAINADD1.h"

#include "Database.h"
#include "MDBManager.h"
#include "Messages.h"
#include "State.h"
#include "TeamFilter.h"
#include "TeamRecord.h"

namespace MAINADD1 {

TeamSaveResult SaveTeamRecord(TeamPageValues& values, const SwimmerMove& move)
{
    TeamSaveResult r;
    // A number two records carry: which one the page means cannot be told, and
    // neither is written, whatever the page holds.
    if (TeamRows::sharedNumber(values.団体番号)) {
        Refusal shared = warningRefusal(sharedTeamNumberText(values.団体番号));
        shared.field = QStringLiteral("団体番号");
        r.refusal = shared;
        return r;
    }
    const std::optional<TeamCheckFailure> failure = TeamRows::checkPage(values);
    // Check 10 trims the short name once it is reached.
    r.shortNameTrimmed = !failure || failure->check >= 10;
    if (failure) {
        r.refusal = failure->refusal;
        r.discipline = failure->discipline;
        return r;
    }
    // The number of another organisation's record: that record is saved from
    // its own program, never overwritten or doubled from this one.
    if (TeamRows::heldByAnother(values.団体番号)) {
        Refusal held = warningRefusal(TeamRows::heldByAnotherText(values.団体番号));
        held.field = QStringLiteral("団体番号");
        r.refusal = held;
        return r;
    }
    const bool renumbering = !move.from.isEmpty() && move.from != values.団体番号;
    bool moving = false;
    if (renumbering && move.ask) {
        moving = move.ask(Question{QStringLiteral("団体番号が変更されました。競技者の団体番号も変更しますか?"),
                                   MsgBox::YesNo, MsgBox::Information, QString()}) == MsgBox::AnsYes;
        // いいえ keeps the athletes' number: the record keeps it too, so that no
        // athlete is left under a number no organisation holds. Nothing is written.
        if (!moving) {
            r.renumberDeclined = true;
            return r;
        }
    }
    if (!moving) {
        const TeamRows::TeamWrite written = TeamRows::write(values);
        r.addedBeside = written.beside;
        r.added = written.added;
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
        r.added = TeamRows::write(values).added;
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
