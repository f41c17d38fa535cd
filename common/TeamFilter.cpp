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

QString teamNumberSql(const QString& field)
{
    // Full-width blanks made half-width, then the blanks at either end dropped;
    // no value reads as no number.
    return QStringLiteral("TRIM(REPLACE(COALESCE(%1, ''), char(12288), ' '))").arg(field);
}

QString teamNumberKey(const QString& teamNo) { return Text::trim(teamNo); }

QString ownTeamOrder()
{
    // Numbered rows first, each group in stored order. Rows of one number are all
    // numbered or all not, so for a number this is the stored order.
    return QStringLiteral("ORDER BY %1 = '', rowid LIMIT 1").arg(teamNumberSql(QStringLiteral("団体番号")));
}

namespace {

// The rows of 登録団体情報 whose number reads as `teamNo` (every row for the
// empty number), the statement executed.
Query teamRecordQuery(Db& db, const QString& head, const QString& teamNo, const QString& tail)
{
    QString sql = head;
    if (!teamNo.isEmpty())
        sql += QStringLiteral(" WHERE ") + teamNumberSql(QStringLiteral("団体番号")) + QStringLiteral(" = :teamNo");
    if (!tail.isEmpty())
        sql += QLatin1Char(' ') + tail;
    Query q(db, sql);
    if (!teamNo.isEmpty())
        q.bind(QStringLiteral(":teamNo"), teamNumberKey(teamNo));
    q.exec();
    return q;
}

} // namespace

Query ownTeamQuery(Db& db, const QString& head, const QString& teamNo)
{
    return teamRecordQuery(db, head, teamNo, ownTeamOrder());
}

int teamRecordCount(Db& db, const QString& teamNo)
{
    Query q = teamRecordQuery(db, QStringLiteral("SELECT COUNT(*) AS n FROM 登録団体情報"), teamNo, QString());
    return q.next() ? q.integer(QStringLiteral("n")) : 0;
}

QString sharedTeamNumberText(const QString& teamNo)
{
    return QStringLiteral("団体番号「%1」の登録団体情報が２件以上あります。どの団体の処理か決まらないため、"
                          "処理を中止しました。何も変更していません。\r\n"
                          "同じ団体番号の登録団体情報を１件にしてから、もう一度実行して下さい。")
        .arg(teamNumberKey(teamNo));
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
    // One record of the number, or no organisation to work for.
    if (teamRecordCount(db, teamNo) != 1)
        return std::nullopt;
    return TeamOnRecord(teamNo);
}

Refusal TeamOnRecord::refusal(Db& db, const QString& teamNo)
{
    if (!Text::trim(teamNo).isEmpty() && teamNo != QLatin1String("xxxxx") && teamRecordCount(db, teamNo) > 1)
        return Refusal{sharedTeamNumberText(teamNo), MsgBox::Exclamation};
    return noCurrentTeamRefusal(teamNo);
}

std::optional<Refusal> noCurrentTeam(Db& db, const QString& teamNo)
{
    if (TeamOnRecord::find(db, teamNo))
        return std::nullopt;
    return TeamOnRecord::refusal(db, teamNo);
}

std::optional<Refusal> noCurrentTeam(const QString& teamNo)
{
    Db db(DbFile::Main);
    return noCurrentTeam(db, teamNo);
}
