#include "OLDATAR.h"

#include "Clock.h"
#include "Database.h"
#include "OldRecordRules.h"
#include "OldTables.h"
#include "State.h"
#include "WorkProgress.h"

#include <optional>

namespace OLDATAR {

namespace {

const QString kDuplicate = QStringLiteral("氏名、性別、生年月日が同一のﾃﾞｰﾀがﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀ内にありました。"
                                          "ﾊﾞｯｸｱｯﾌﾟ処理を中止します。");

ImportResult failed(ImportResult r, const AppError& e)
{
    r.kind = ImportResult::Failed;
    r.icon = MsgBox::Exclamation;
    if (e.number() == DbError::DuplicateKey)
        r.text = kDuplicate + QStringLiteral("\r\n(ｴﾗｰ番号:　3022)");
    else
        r.text = e.description() + QStringLiteral("\r\n\r\n") + QString::number(e.number());
    return r;
}

QString numberRefusal(const QString& teamNo)
{
    return QStringLiteral("旧ﾃﾞｰﾀ（TEAMBK）の団体番号「%1」が５桁ではありません。\r"
                          "団体番号を確認してください。ﾃﾞｰﾀ取込処理を中止します。")
        .arg(teamNo);
}

// The organisation row the import writes: with one organisation in the database,
// its (first) row; with several, the row of the imported number. None: a new row.
std::optional<QVariant> targetTeamRow(Db& db, bool severalTeams, const QString& teamNo)
{
    Query q(db, severalTeams ? QStringLiteral("SELECT rowid AS r FROM 登録団体情報 WHERE 団体番号 = :no "
                                              "ORDER BY rowid LIMIT 1")
                             : QStringLiteral("SELECT rowid AS r FROM 登録団体情報 ORDER BY rowid LIMIT 1"));
    if (severalTeams)
        q.bind(QStringLiteral(":no"), teamNo);
    q.exec();
    if (!q.next())
        return std::nullopt;
    return q.value(QStringLiteral("r"));
}

int highestSeqNo(Db& db)
{
    Query q(db, QStringLiteral("SELECT COALESCE(MAX(SeqNo), 0) AS m FROM 競技者情報"));
    q.exec();
    q.next();
    return q.integer(QStringLiteral("m"));
}

} // namespace

QString confirmationText()
{
    return QStringLiteral("旧（ＭＳ－ＤＯＳ:「ＫＡＩＲＯＮ」)のﾃﾞｰﾀを取り込みます。\r"
                          "団体情報は旧ﾃﾞｰﾀの内容で上書きされ、システムパスワードは初期パスワードに戻ります。\r"
                          "競技者は追加され、団体番号が付け直されます。\r"
                          "よろしいですか?");
}

QString completionText() { return QStringLiteral("旧（ＭＳ－ＤＯＳ:「ＫＡＩＲＯＮ」)からのデータ取込処理が完了しました。"); }

ImportResult ImportOldVersionData(const QString& folder, const Prompter& ask, const TeamTypeChooser& chooseType)
{
    ImportResult r;
    Question q;
    q.text = confirmationText();
    if (ask(q) != MsgBox::AnsYes)
        return r;

    // Both tables are read whole and checked before anything is written.
    const QDateTime stamp = Clock::now();
    std::optional<DbaseTable> athletes, team;
    try {
        athletes.emplace(OldTables::readSwimmers(folder));
        r.oldSwimmerRows = athletes->rowCount();
        team.emplace(OldTables::readTeam(folder));
    } catch (const AppError& e) {
        return failed(r, e);
    }

    const bool hasTeam = team->rowCount() > 0;
    QString teamNo;
    int teamType = -1;
    if (hasTeam) {
        teamNo = OldTables::teamNumber(*team);
        if (!OldRecordRules::isTeamNumber(teamNo)) {
            r.kind = ImportResult::Failed;
            r.icon = MsgBox::Exclamation;
            r.text = numberRefusal(teamNo);
            return r;
        }
        teamType = chooseType(teamNo, OldTables::teamName(*team));
        if (teamType < 0 || teamType > 9)
            return r;
    }

    r.kind = ImportResult::Completed;
    r.icon = MsgBox::Information;
    r.text = completionText();
    if (athletes->rowCount() == 0 && !hasTeam)
        return r; // nothing to take over: the database is left as it is

    // With several organisations in the database (started with an organisation
    // number) only the imported organisation's row and this run's athletes change.
    const bool severalTeams = state().StartedWithTeamArg;
    QString newTeamNo = hasTeam ? teamNo : state().CurrentTeamNo;
    if (newTeamNo.isNull())
        newTeamNo = QLatin1String(""); // the empty text, not Null, when no organisation is current
    bool registered = false;
    try {
        Db db(DbFile::Main);
        Transaction tx(db);
        const int before = highestSeqNo(db);
        for (int i = 0; i < athletes->rowCount(); ++i) {
            insertRow(db, QStringLiteral("競技者情報"), OldTables::swimmerFields(*athletes, i, stamp, registered));
            WorkProgress::report(i + 1, athletes->rowCount());
        }

        if (hasTeam) {
            const FieldValues fields = OldTables::teamFields(*team, teamType, registered, stamp);
            if (const std::optional<QVariant> row = targetTeamRow(db, severalTeams, teamNo))
                updateRows(db, QStringLiteral("登録団体情報"), fields, QStringLiteral("rowid = :r"),
                           {{QStringLiteral(":r"), *row}});
            else
                insertRow(db, QStringLiteral("登録団体情報"), fields);
        }

        if (severalTeams)
            db.execute(QStringLiteral("UPDATE 競技者情報 SET 団体番号 = :no WHERE SeqNo > :before"),
                       {{QStringLiteral(":no"), newTeamNo}, {QStringLiteral(":before"), before}});
        else
            db.execute(QStringLiteral("UPDATE 競技者情報 SET 団体番号 = :no"), {{QStringLiteral(":no"), newTeamNo}});
        tx.commit();
    } catch (const AppError& e) {
        return failed(r, e);
    }

    if (hasTeam) {
        ProgramState& s = state();
        s.CurrentTeamNo = teamNo;
        s.ResponsibleDisciplineNo = OldTables::responsibleDiscipline(*team);
        if (registered)
            s.TeamRegStatus = QStringLiteral("1");
        r.teamWritten = true;
    }
    return r;
}

} // namespace OLDATAR
