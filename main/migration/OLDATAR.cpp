#include "OLDATAR.h"

#include "Clock.h"
#include "Database.h"
#include "EngineProgress.h"
#include "FieldLimits.h"
#include "OldRecordRules.h"
#include "OldTables.h"
#include "SamePerson.h"
#include "SwimmerPageFit.h"
#include "SwimmerValues.h"
#include "Text.h"
#include "WorkProgress.h"

#include <QDir>

#include <algorithm>
#include <optional>
#include <vector>

namespace OLDATAR {

namespace {

const QString kDuplicate = QStringLiteral("氏名、性別、生年月日が同一のﾃﾞｰﾀがﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀ内にありました。"
                                          "ﾊﾞｯｸｱｯﾌﾟ処理を中止します。");

ImportResult failed(ImportResult r, const AppError& e)
{
    r.kind = ImportResult::Failed;
    r.icon = MsgBox::Exclamation;
    if (e.number() == DbError::DuplicateKey)
        r.text = kDuplicate + QStringLiteral("\r\n(ｴﾗｰ番号:　%1)").arg(DbError::DuplicateKey);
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

// Why a row the import would store holds a value no field may (FieldLimits): the
// table's file, the row and the field named; std::nullopt when every value fits.
std::optional<QString> valueProblem(const DbaseTable& table, int row, const FieldValues& fields)
{
    for (const auto& [field, value] : fields) {
        if (value.typeId() != QMetaType::QString)
            continue;
        if (auto why = FieldLimits::textProblem(value.toString()))
            return QStringLiteral("'%1' の %2 件目の「%3」 ").arg(QDir::toNativeSeparators(table.path())).arg(row + 1).arg(field) +
                   *why;
    }
    return std::nullopt;
}

// One athlete whose values were cut: its row in MASTERBK, its name and the fields.
QString cutLine(int row, const FieldValues& fields, const QStringList& cut)
{
    QString name;
    for (const auto& [field, value] : fields)
        if (field == QStringLiteral("氏名漢字"))
            name = Text::trim(value.toString());
    return QStringLiteral("%1 件目 %2: %3").arg(row + 1).arg(name, cut.join(QStringLiteral("、")));
}

// The place of a row's value in the closing message: the table's file and the row.
QString placeOf(const DbaseTable& table, int row)
{
    return QStringLiteral("'%1' の %2 件目の").arg(QDir::toNativeSeparators(table.path())).arg(row + 1);
}

// The athlete's values that break a rule of the athlete's values (SwimmerValues)
// are stored empty, each told in `emptied` with the table's file and the row; the
// registration number is stored without blanks at either end.
void applySwimmerRules(const DbaseTable& table, int row, FieldValues& fields, QStringList& emptied)
{
    for (auto& [field, value] : fields) {
        if (value.typeId() != QMetaType::QString)
            continue;
        if (auto why = SwimmerValues::problem(field, value.toString())) {
            emptied << placeOf(table, row) + *why;
            value = QString(QLatin1String(""));
        } else if (field == QStringLiteral("登録番号")) {
            value = SwimmerValues::registrationNumber(value.toString());
        }
    }
}

QString textOf(const FieldValues& fields, const QString& name)
{
    for (const auto& [field, value] : fields)
        if (field == name)
            return value.toString();
    return QString();
}

// The values by which the table's unique index takes two athletes for one person.
QString personLine(const FieldValues& fields)
{
    return SwimmerValues::personLine(textOf(fields, QStringLiteral("氏名漢字")), textOf(fields, QStringLiteral("男女性別")),
                                     textOf(fields, QStringLiteral("生年月日")));
}

SamePerson::Person personOf(const FieldValues& fields)
{
    return {textOf(fields, QStringLiteral("氏名漢字")), textOf(fields, QStringLiteral("男女性別")),
            textOf(fields, QStringLiteral("生年月日"))};
}

// The athletes of a duplicate at row `row`: the athlete of an earlier row of
// this run, or the one stored before (`stored`), and the values they share.
QString duplicateNamed(const DbaseTable& table, const std::vector<FieldValues>& rows, size_t row, const SamePerson::Stored& stored,
                       int storedBefore)
{
    const QString path = QDir::toNativeSeparators(table.path());
    if (stored.seqNo > storedBefore)
        for (size_t earlier = 0; earlier < row; ++earlier)
            if (SamePerson::same(personOf(rows[earlier]), personOf(rows[row])))
                return QStringLiteral("'%1' の %2 件目と %3 件目: ").arg(path).arg(earlier + 1).arg(row + 1) + personLine(rows[row]);
    const QString team = Text::trim(stored.teamNo);
    const QString named = team.isEmpty() ? QStringLiteral("登録済みの競技者")
                                         : QStringLiteral("登録済みの競技者 (団体番号 %1)").arg(team);
    return QStringLiteral("'%1' の %2 件目と%3: ").arg(path).arg(row + 1).arg(named) + personLine(rows[row]);
}

// The three values that tell one person from another stored as every import
// stores them: one that holds nothing as no value (SamePerson::storedValue).
void storePersonValues(FieldValues& fields)
{
    for (auto& [field, value] : fields)
        if ((field == QStringLiteral("氏名漢字") || field == QStringLiteral("男女性別") || field == QStringLiteral("生年月日")) &&
            value.typeId() == QMetaType::QString && SamePerson::storedValue(value.toString()).isNull())
            value = QVariant();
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

ImportResult ImportOldVersionData(const QString& folder, const ImportContext& context, const Prompter& ask,
                                  const TeamTypeChooser& chooseType)
{
    ImportResult r;
    Question q;
    q.text = confirmationText();
    if (ask(q) != MsgBox::AnsYes)
        return r;

    // Both tables are read whole and checked before anything is written.
    const QDateTime stamp = Clock::now();
    std::optional<DbaseTable> swimmers, team;
    try {
        swimmers.emplace(OldTables::readSwimmers(folder));
        r.oldSwimmerRows = swimmers->rowCount();
        team.emplace(OldTables::readTeam(folder));
    } catch (const AppError& e) {
        return failed(r, e);
    }

    // The athletes' rows as they will be stored, and the organisation's texts (which
    // do not depend on its type), checked whole before anything is asked or written.
    bool registered = false;
    QStringList emptied, adjusted;
    std::vector<FieldValues> swimmerRows;
    swimmerRows.reserve(size_t(swimmers->rowCount()));
    QStringList cutRows;
    for (int i = 0; i < swimmers->rowCount(); ++i) {
        swimmerRows.push_back(OldTables::swimmerFields(*swimmers, i, stamp, registered));
        // The page's rules first (a value they refuse is emptied and named as such),
        // then what is left cut to the page's boxes.
        const OldRecordRules::PageRuleNotes notes =
            OldRecordRules::holdToSwimmerPage(swimmerRows.back(), swimmers->value(i, QStringLiteral("氏名漢字")));
        for (const QString& why : notes.emptied)
            emptied << placeOf(*swimmers, i) + why;
        for (const QString& what : notes.adjusted)
            adjusted << placeOf(*swimmers, i) + what;
        const QStringList cut = OldRecordRules::fitToSwimmerPage(swimmerRows.back());
        if (!cut.isEmpty())
            cutRows << cutLine(i, swimmerRows.back(), cut);
        applySwimmerRules(*swimmers, i, swimmerRows.back(), emptied);
        if (auto why = valueProblem(*swimmers, i, swimmerRows.back()))
            return failed(r, AppError(DbaseTable::BadFormat, *why));
        WorkProgress::report(i + 1, swimmers->rowCount());
    }
    const bool hasTeam = team->rowCount() > 0;
    if (hasTeam)
        if (auto why = valueProblem(*team, 0, OldTables::teamFields(*team, 0, false, stamp)))
            return failed(r, AppError(DbaseTable::BadFormat, *why));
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
    r.text = completionText() + SwimmerPageFit::cutNotice(cutRows) + SwimmerPageFit::rulesNotice({emptied, adjusted});
    if (swimmers->rowCount() == 0 && !hasTeam)
        return r; // nothing to take over: the database is left as it is

    // With several organisations in the database (started with an organisation
    // number) only the imported organisation's row and this run's athletes change.
    const bool severalTeams = context.startedWithTeamArg;
    QString newTeamNo = hasTeam ? teamNo : context.currentTeamNo;
    if (newTeamNo.isNull())
        newTeamNo = QLatin1String(""); // the empty text, not Null, when no organisation is current
    QString duplicate; // the athletes of a duplicate the database refused
    try {
        Db db(DbFile::Main);
        Transaction tx(db);
        // Every athlete gets a key inside the key range, or none is added.
        if (FieldLimits::swimmerKeyProblem(db, swimmers->rowCount()))
            throw FieldLimits::keyRangeError();
        const int before = highestSeqNo(db);
        SamePerson::Finder samePerson(db);
        for (size_t i = 0; i < swimmerRows.size(); ++i) {
            // One person twice (in the tables, or stored before): refused as the
            // table refuses a duplicate, whatever values the athlete lacks.
            if (const std::optional<SamePerson::Stored> same = samePerson.find(personOf(swimmerRows[i]))) {
                duplicate = duplicateNamed(*swimmers, swimmerRows, i, *same, before);
                throw SamePerson::duplicateError();
            }
            storePersonValues(swimmerRows[i]);
            insertRow(db, QStringLiteral("競技者情報"), swimmerRows[i]);
            WorkProgress::report(int(i + 1), int(swimmerRows.size()));
        }

        if (hasTeam) {
            const FieldValues fields = OldTables::teamFields(*team, teamType, registered, stamp);
            if (const std::optional<QVariant> row = targetTeamRow(db, severalTeams, teamNo))
                updateRows(db, QStringLiteral("登録団体情報"), fields, QStringLiteral("rowid = :r"),
                           {{QStringLiteral(":r"), *row}});
            else
                insertRow(db, QStringLiteral("登録団体情報"), fields);
        }

        // Numbering every athlete runs inside the engine: the count of the athletes
        // stored stays shown meanwhile, the windows painted.
        const int stored = int(swimmerRows.size());
        EngineProgress numbering(db, [stored](int) { WorkProgress::report(stored, stored); });
        if (severalTeams)
            db.execute(QStringLiteral("UPDATE 競技者情報 SET 団体番号 = :no WHERE SeqNo > :before"),
                       {{QStringLiteral(":no"), newTeamNo}, {QStringLiteral(":before"), before}});
        else
            db.execute(QStringLiteral("UPDATE 競技者情報 SET 団体番号 = :no"), {{QStringLiteral(":no"), newTeamNo}});
        tx.commit();
    } catch (const AppError& e) {
        ImportResult f = failed(r, e);
        if (!duplicate.isEmpty())
            f.text += QStringLiteral("\r\n") + duplicate;
        return f;
    }

    if (hasTeam) {
        r.teamWritten = true;
        r.teamNo = teamNo;
        r.responsibleDisciplineNo = OldTables::responsibleDiscipline(*team);
        r.registered = registered;
    }
    return r;
}

} // namespace OLDATAR
