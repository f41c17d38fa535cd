/*
 * Reads the current organisation's record from the main database into the program-wide state.
 * LoadCurrentTeam hands the reading and the copying to TeamRows. The two settings loaders share
 * firstCurrentRow, which keeps only the kSettings fields of the first matching row; they differ in
 * how a Null field is filled and in whether 大会番号 is copied.
 */
#include "TeamLoaders.h"

#include "Database.h"
#include "State.h"
#include "TeamFilter.h"
#include "Text.h"

namespace {

// The fields the two settings loaders read, with the blanks LoadTeamSettings gives
// a Null field (ReloadTeamFeeSettings gives the empty text and skips 大会番号).
struct SettingField {
    const char16_t* field;
    QString ProgramState::*variable;
    // Width of the blank text that stands in for a Null value of this field in LoadTeamSettings.
    int nullBlanks;
};
const SettingField kSettings[] = {
    {u"団体番号", &ProgramState::TeamNo, 5},           {u"略称", &ProgramState::TeamShortName, 24},
    {u"大会番号", &ProgramState::CompetitionNo, 7},    {u"エ制限数", &ProgramState::EntryLimit, 1},
    {u"エ長短種", &ProgramState::CompetitionCourse, 1}, {u"大参加費", &ProgramState::EntryFeeTeam, 5},
    {u"団体費用", &ProgramState::TeamFee, 5},          {u"学登録費", &ProgramState::FeeElementary, 5},
    {u"中登録費", &ProgramState::FeeJuniorHigh, 5},    {u"高登録費", &ProgramState::FeeHighSchool, 5},
    {u"専登録費", &ProgramState::FeeTechCollege, 5},   {u"大登録費", &ProgramState::FeeUniversity, 5},
    {u"般登録費", &ProgramState::FeeGeneral, 5},
};

// The organisation row of CurrentTeamNo (the installation's own when it is empty).
std::optional<TeamRow> firstCurrentRow()
{
    const QString& no = state().CurrentTeamNo;
    Db db(DbFile::Main);
    Query q = ownTeamQuery(db, QStringLiteral("SELECT * FROM 登録団体情報"), no);
    // Only the first matching row is read; no row leaves the state unchanged in both loaders.
    if (!q.next())
        return std::nullopt;
    TeamRow row;
    for (const SettingField& f : kSettings) {
        const QString name = QString::fromUtf16(f.field);
        row.values.insert(name, q.value(name));
    }
    return row;
}

} // namespace

std::optional<TeamRow> LoadCurrentTeam()
{
    std::optional<TeamRow> row = TeamRows::readCurrent();
    if (row)
        TeamRows::applyToState(*row);
    return row;
}

void LoadTeamSettings()
{
    const std::optional<TeamRow> row = firstCurrentRow();
    if (!row)
        return;
    ProgramState& s = state();
    for (const SettingField& f : kSettings) {
        const QString name = QString::fromUtf16(f.field);
        // A Null 団体番号, for example, becomes five blanks, and a Null エ制限数 becomes one.
        s.*f.variable = row->isNull(name) ? Text::spaces(f.nullBlanks) : row->text(name);
    }
}

void ReloadTeamFeeSettings()
{
    const std::optional<TeamRow> row = firstCurrentRow();
    if (!row)
        return;
    ProgramState& s = state();
    for (const SettingField& f : kSettings)
        if (f.variable != &ProgramState::CompetitionNo)
            s.*f.variable = row->text(QString::fromUtf16(f.field));
}
