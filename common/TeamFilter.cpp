#include "TeamFilter.h"

#include "Text.h"

Query teamQuery(Db& db, const QString& head, const QString& teamNo, const QString& tail)
{
    QString sql = head;
    if (!teamNo.isEmpty())
        sql += QStringLiteral(" WHERE 団体番号 = :teamNo");
    if (!tail.isEmpty())
        sql += QLatin1Char(' ') + tail;
    Query q(db, sql);
    if (!teamNo.isEmpty())
        q.bind(QStringLiteral(":teamNo"), teamNo);
    q.exec();
    return q;
}

QString ownTeamOrder()
{
    // Numbered rows first, each group in stored order. Rows of one number are all
    // numbered or all not, so for a number this is the stored order.
    return QStringLiteral("ORDER BY COALESCE(TRIM(団体番号), '') = '', rowid LIMIT 1");
}

Query ownTeamQuery(Db& db, const QString& head, const QString& teamNo)
{
    return teamQuery(db, head, teamNo, ownTeamOrder());
}

QString noCurrentTeamText(const QString& teamNo)
{
    const QString what = Text::trim(teamNo).isEmpty() || teamNo == QLatin1String("xxxxx")
                             ? QStringLiteral("処理する団体の登録団体情報がありません（団体が削除されたか、まだ登録されていません）。")
                             : QStringLiteral("団体番号「%1」の登録団体情報がありません。").arg(teamNo);
    return what + QStringLiteral("\r\n登録団体情報で団体番号を入れて団体を登録するか、登録済みの団体の団体番号を"
                                 "指定して起動し直して下さい。");
}

Refusal noCurrentTeamRefusal(const QString& teamNo) { return Refusal{noCurrentTeamText(teamNo), MsgBox::Exclamation}; }

std::optional<TeamOnRecord> TeamOnRecord::find(Db& db, const QString& teamNo)
{
    if (Text::trim(teamNo).isEmpty() || teamNo == QLatin1String("xxxxx"))
        return std::nullopt;
    Query q = teamQuery(db, QStringLiteral("SELECT 1 AS x FROM 登録団体情報"), teamNo, QStringLiteral("LIMIT 1"));
    if (!q.next())
        return std::nullopt;
    return TeamOnRecord(teamNo);
}

std::optional<Refusal> noCurrentTeam(Db& db, const QString& teamNo)
{
    if (TeamOnRecord::find(db, teamNo))
        return std::nullopt;
    return noCurrentTeamRefusal(teamNo);
}

std::optional<Refusal> noCurrentTeam(const QString& teamNo)
{
    Db db(DbFile::Main);
    return noCurrentTeam(db, teamNo);
}
