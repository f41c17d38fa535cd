/*
 * Refreshes a PrintTeam from the organisation row that ownTeamQuery selects. Twelve fields are
 * copied in the array's order, and each must be non-Null; the registration status follows, and it
 * may be Null. A missing row gives back the E002 notice instead of throwing.
 */
#include "TeamForPrint.h"

#include "Database.h"
#include "ExchangeErrors.h"
#include "Messages.h"
#include "TeamFilter.h"

namespace DANTSET {

std::optional<Notice> LoadTeamForPrint(const QString& currentTeamNo, PrintTeam& s)
{
    // The values in the order they are copied, each with its field.
    const std::pair<QString*, const char*> values[] = {
        {&s.TeamNo, "団体番号"},       {&s.TeamName, "団体名"},        {&s.TeamShortName, "略称"},
        {&s.TeamBoardName, "カナ名"},  {&s.PrintCourseKind, "エ長短種"}, {&s.TeamFee, "団体費用"},
        {&s.FeeElementary, "学登録費"}, {&s.FeeJuniorHigh, "中登録費"}, {&s.FeeHighSchool, "高登録費"},
        {&s.FeeTechCollege, "専登録費"}, {&s.FeeUniversity, "大登録費"}, {&s.FeeGeneral, "般登録費"},
    };
    Db db(DbFile::Main);
    Query q = ownTeamQuery(db, QStringLiteral("SELECT * FROM 登録団体情報"), currentTeamNo);
    // Only the first row the query returns is used.
    if (!q.next())
        return messageNotice(QStringLiteral("E002"));
    // A Null stops the loop part-way, so the fields before it keep their new values and the fields
    // after it keep their old ones.
    for (const auto& [value, field] : values) {
        const QString name = QString::fromUtf8(field);
        if (q.isNull(name))
            throw ExchangeError::make(ExchangeError::InvalidUseOfNull, name).withSource(QStringLiteral("DANTSET::LoadTeamForPrint"));
        *value = q.text(name);
    }
    s.TeamRegStatus = q.isNull(QStringLiteral("登録管理")) ? QStringLiteral("   ") : q.text(QStringLiteral("登録管理"));
    return std::nullopt;
}

} // namespace DANTSET
