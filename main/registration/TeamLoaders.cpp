#include "TeamLoaders.h"

#include "Database.h"
#include "FormMAIN1.h"
#include "RegistrationLinks.h"
#include "State.h"
#include "TeamFilter.h"
#include "TeamRecord.h"
#include "Text.h"

namespace {

// The first organisation row of CurrentTeamNo (of the table when it is empty).
std::optional<TeamRow> firstCurrentRow()
{
    const QString& no = state().CurrentTeamNo;
    Db db(DbFile::Main);
    Query q = teamQuery(db, QStringLiteral("SELECT * FROM 登録団体情報"), no, QStringLiteral("ORDER BY rowid LIMIT 1"));
    if (!q.next())
        return std::nullopt;
    TeamRow row;
    for (const char16_t* field : {u"団体番号", u"略称", u"大会番号", u"エ制限数", u"エ長短種", u"大参加費", u"団体費用",
                                  u"学登録費", u"中登録費", u"高登録費", u"専登録費", u"大登録費", u"般登録費"}) {
        const QString name = QString::fromUtf16(field);
        row.values.insert(name, q.value(name));
    }
    return row;
}

} // namespace

void LoadCurrentTeam()
{
    FormMAIN1& main1 = Forms::load<FormMAIN1>();
    if (const std::optional<TeamRow> row = TeamRecord::readCurrent()) {
        main1.fillTeamFields(*row);
        TeamRecord::applyToState(*row);
    }
    // 競泳 on the contact tab, normalised in the arrays, and the shown discipline.
    main1.showDisciplineWithoutStore(0);
    main1.StoreDisciplineContact(0);

    if (main1.isVisible()) {
        if (main1.teamPageShown())
            main1.団体番号->setFocus();
        else if (auto* family = main1.findChild<QWidget*>(QStringLiteral("氏名漢字1")))
            family->setFocus();
    }
}

void LoadTeamSettings()
{
    const std::optional<TeamRow> row = firstCurrentRow();
    if (!row)
        return;
    ProgramState& s = state();
    auto f = [&](const char16_t* field, int blanks) {
        const QString name = QString::fromUtf16(field);
        return row->isNull(name) ? Text::spaces(blanks) : row->text(name);
    };
    s.TeamNo = f(u"団体番号", 5);
    s.TeamShortName = f(u"略称", 24);
    s.CompetitionNo = f(u"大会番号", 7);
    s.EntryLimit = f(u"エ制限数", 1);
    s.CompetitionCourse = f(u"エ長短種", 1);
    s.EntryFeeTeam = f(u"大参加費", 5);
    s.TeamFee = f(u"団体費用", 5);
    s.FeeElementary = f(u"学登録費", 5);
    s.FeeJuniorHigh = f(u"中登録費", 5);
    s.FeeHighSchool = f(u"高登録費", 5);
    s.FeeTechCollege = f(u"専登録費", 5);
    s.FeeUniversity = f(u"大登録費", 5);
    s.FeeGeneral = f(u"般登録費", 5);
}

void ReloadTeamFeeSettings()
{
    const std::optional<TeamRow> row = firstCurrentRow();
    if (!row)
        return;
    ProgramState& s = state();
    auto f = [&](const char16_t* field) { return row->text(QString::fromUtf16(field)); };
    s.TeamNo = f(u"団体番号");
    s.TeamShortName = f(u"略称");
    s.EntryLimit = f(u"エ制限数");
    s.CompetitionCourse = f(u"エ長短種");
    s.EntryFeeTeam = f(u"大参加費");
    s.TeamFee = f(u"団体費用");
    s.FeeElementary = f(u"学登録費");
    s.FeeJuniorHigh = f(u"中登録費");
    s.FeeHighSchool = f(u"高登録費");
    s.FeeTechCollege = f(u"専登録費");
    s.FeeUniversity = f(u"大登録費");
    s.FeeGeneral = f(u"般登録費");
}

void EnableTeamButtons(int flag)
{
    if (flag != 0 && flag != 1)
        return;
    const bool on = flag == 1;
    RegistrationLinks::enableOpeningScreenButtons(on);
    FormMAIN1& main1 = Forms::load<FormMAIN1>();
    for (QPushButton* b : {main1.競技者登録, main1.印刷機能, main1.競技会参加, main1.基本環境設定, main1.Command12})
        b->setEnabled(on);
    if (on)
        main1.基本機能2->setEnabled(true);
}
