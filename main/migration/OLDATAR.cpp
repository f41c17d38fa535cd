#include "OLDATAR.h"

#include "Clock.h"
#include "Database.h"
#include "EngineProgress.h"
#include "FieldLimits.h"
#include "NumberHolders.h"
#include "OldRecordRules.h"
#include "OldSwimmerRow.h"
#include "OldTables.h"
#include "SamePerson.h"
#include "SwimmerInsert.h"
#include "SwimmerPageFit.h"
#include "SwimmerValues.h"
#include "TeamFilter.h"
#include "Text.h"
#include "WorkProgress.h"

#include <QDir>

#include <memory>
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
    Query q = ownTeamQuery(db, QStringLiteral("SELECT rowid AS r FROM 登録団体情報"), severalTeams ? teamNo : QString());
    if (!q.next())
        return std::nullopt;
    return q.value(QStringLiteral("r"));
}

// Why a value the import would store no field may hold (FieldLimits): the table's
// file, the row and the field named; std::nullopt when it fits.
std::optional<QString> valueProblem(const QString& table, int row, const QString& field, const QString& value)
{
    if (auto why = FieldLimits::textProblem(value))
        return QStringLiteral("'%1' の %2 件目の「%3」 ").arg(QDir::toNativeSeparators(table)).arg(row + 1).arg(field) + *why;
    return std::nullopt;
}

// The same for a row of named fields, the first value that does not fit named.
std::optional<QString> valueProblem(const QString& table, int row, const FieldValues& fields)
{
    for (const auto& [field, value] : fields)
        if (value.typeId() == QMetaType::QString)
            if (auto why = valueProblem(table, row, field, value.toString()))
                return why;
    return std::nullopt;
}

// The same for an athlete's row, in the row's order.
std::optional<QString> valueProblem(const QString& table, int row, const OldSwimmerRow::Values& values)
{
    for (size_t f = 0; f < values.size(); ++f)
        if (auto why = valueProblem(table, row, OldSwimmerRow::names()[f], values[f]))
            return why;
    return std::nullopt;
}

// One athlete whose values were cut: its row in MASTERBK, its name and the fields.
QString cutLine(int row, const OldSwimmerRow::Values& values, const QStringList& cut)
{
    return QStringLiteral("%1 件目 %2: %3")
        .arg(row + 1)
        .arg(Text::trim(values[OldSwimmerRow::Kanji]), cut.join(QStringLiteral("、")));
}

// The place of a row's value in the closing message: the table's file and the row.
QString placeOf(const QString& table, int row)
{
    return QStringLiteral("'%1' の %2 件目の").arg(QDir::toNativeSeparators(table)).arg(row + 1);
}

// The athlete's values that break a rule of the athlete's values (SwimmerValues)
// are stored empty, each told in `emptied` with the table's file and the row, in
// the row's order; the registration number is stored without blanks at either end.
void applySwimmerRules(const QString& table, int row, OldSwimmerRow::Values& values, QStringList& emptied)
{
    using namespace OldSwimmerRow;
    for (const Field f : {RegNo, Sex, Birth, Category}) {
        QString& value = values[f];
        if (auto why = SwimmerValues::problem(names()[f], value)) {
            emptied << placeOf(table, row) + *why;
            value = QString(QLatin1String(""));
        } else if (f == RegNo) {
            value = SwimmerValues::registrationNumber(value);
        }
    }
}

// A registration number another athlete holds (NumberHolders: one stored before,
// or the athlete of an earlier row of this run, from `firstSeqNo` on) is stored
// empty, as a value the athlete page refuses, and told in `emptied` with its
// holders: an athlete of this run by its row, one stored before of another
// organisation than `teamNo` with its organisation.
void holdNumberToItsHolder(NumberHolders::Lookup& holdersOf, const QString& table, int row, qint64 firstSeqNo,
                           const QString& teamNo, QString& number, QStringList& emptied)
{
    std::vector<NumberHolders::Holder> holders = holdersOf(number);
    if (holders.empty())
        return;
    for (NumberHolders::Holder& h : holders)
        if (firstSeqNo > 0 && h.rowid >= firstSeqNo) {
            h.line = QStringLiteral("%1 件目 ").arg(h.rowid - firstSeqNo + 1) + h.line;
            h.teamNo = teamNo;
        }
    emptied << placeOf(table, row) + QStringLiteral("登録番号 ") + NumberHolders::heldText(number, holders, teamNo);
    number = QString(QLatin1String(""));
}

SamePerson::Person personOf(const OldSwimmerRow::Values& values)
{
    return {values[OldSwimmerRow::Kanji], values[OldSwimmerRow::Sex], values[OldSwimmerRow::Birth]};
}

// The athletes of a duplicate at row `row` of this run: the athlete of an earlier
// row of this run (its key, counted from `firstSeqNo`, the key of the run's first
// athlete, gives its row), or the one stored before (`stored`), and the values
// they share.
QString duplicateNamed(const QString& table, const SamePerson::Person& person, int row, const SamePerson::Stored& stored,
                       qint64 firstSeqNo)
{
    const QString path = QDir::toNativeSeparators(table);
    const QString line = SwimmerValues::personLine(person.kanjiName, person.sex, person.birthDate);
    if (firstSeqNo > 0 && stored.seqNo >= firstSeqNo)
        return QStringLiteral("'%1' の %2 件目と %3 件目: ").arg(path).arg(stored.seqNo - firstSeqNo + 1).arg(row + 1) + line;
    const QString team = Text::trim(stored.teamNo);
    const QString named = team.isEmpty() ? QStringLiteral("登録済みの競技者")
                                         : QStringLiteral("登録済みの競技者 (団体番号 %1)").arg(team);
    return QStringLiteral("'%1' の %2 件目と%3: ").arg(path).arg(row + 1).arg(named) + line;
}

// The three values that tell one person from another stored as every import
// stores them: one that holds nothing as no value (SamePerson::storedValue).
void storePersonValues(OldSwimmerRow::Values& values)
{
    for (const OldSwimmerRow::Field f : {OldSwimmerRow::Kanji, OldSwimmerRow::Sex, OldSwimmerRow::Birth})
        values[f] = SamePerson::storedValue(values[f]);
}

int highestSeqNo(Db& db)
{
    Query q(db, QStringLiteral("SELECT COALESCE(MAX(SeqNo), 0) AS m FROM 競技者情報"));
    q.exec();
    q.next();
    return q.integer(QStringLiteral("m"));
}

// The athletes' row stored through the athletes' one INSERT (SwimmerInsert), with
// every field of the row as it stands; no value (a null text) as Null.
class SwimmerRowWriter {
public:
    explicit SwimmerRowWriter(Db& db) : insert_(db, fieldNames()) {}
    qint64 insert(const OldSwimmerRow::Values& values)
    {
        for (size_t f = 0; f < values.size(); ++f) {
            if (values[f].isNull())
                insert_.setNull(int(f));
            else
                insert_.setText(int(f), values[f]);
        }
        return insert_.insert();
    }

private:
    static QStringList fieldNames()
    {
        QStringList n;
        for (const QString& name : OldSwimmerRow::names())
            n << name;
        return n;
    }
    SwimmerInsert insert_;
};

// The organisation number the run gives its athletes (with one organisation in
// the database, the athletes stored before too): TEAMBK's as it stands, else the
// current organisation's; the empty text, not Null, when there is none.
QString givenTeamNumber(const ImportContext& context, bool hasTeam, const QString& teamNo)
{
    const QString number = hasTeam ? teamNo : context.currentTeamNo;
    return number.isNull() ? QString(QLatin1String("")) : number;
}

// The athletes stored before that the numbering changes, with one organisation:
// those not holding the number given (:no) as it stands, none (Null) included. The
// question counts them and the numbering changes them by this one condition.
QString renumberedSql() { return QStringLiteral("団体番号 IS NOT :no"); }

int countOf(Db& db, const QString& sql, const QString& teamNo)
{
    Query q(db, sql);
    q.bind(QStringLiteral(":no"), teamNo);
    q.exec();
    q.next();
    return q.integer(QStringLiteral("n"));
}

} // namespace

ImportPlan planImport(const ImportContext& context, bool hasTeam, const QString& teamNo, int oldSwimmers)
{
    ImportPlan p;
    p.oldSwimmers = oldSwimmers;
    p.hasTeam = hasTeam;
    p.teamNo = hasTeam ? Text::trim(teamNo) : Text::trim(context.currentTeamNo);
    Db db(DbFile::Main);
    // The counts run inside the engine: whoever shows the work's count keeps the
    // windows painted meanwhile.
    EngineProgress counting(db, [](int) { WorkProgress::again(); });
    // The organisations of the database other than the one the import is for: the
    // numbered organisation rows of another number (a row not numbered yet is the
    // fresh record of an installation of one organisation).
    p.otherTeams = countOf(db,
                           QStringLiteral("SELECT COUNT(DISTINCT TRIM(団体番号)) AS n FROM 登録団体情報 "
                                          "WHERE TRIM(団体番号) <> '' AND TRIM(団体番号) <> :no"),
                           p.teamNo);
    p.severalTeams = context.startedWithTeamArg || p.otherTeams > 0;
    if (p.severalTeams) {
        p.otherSwimmers = countOf(db,
                                  QStringLiteral("SELECT COUNT(*) AS n FROM 競技者情報 "
                                                 "WHERE COALESCE(TRIM(団体番号), '') <> :no"),
                                  p.teamNo);
        p.teamRowExists = countOf(db, QStringLiteral("SELECT COUNT(*) AS n FROM 登録団体情報 WHERE TRIM(団体番号) = :no"),
                                  p.teamNo) > 0;
    } else {
        Query q = ownTeamQuery(db, QStringLiteral("SELECT 団体番号 FROM 登録団体情報"), QString());
        p.teamRowExists = q.next();
        if (p.teamRowExists)
            p.replacedTeamNo = Text::trim(q.text(QStringLiteral("団体番号")));
        p.renumbered = countOf(db, QStringLiteral("SELECT COUNT(*) AS n FROM 競技者情報 WHERE ") + renumberedSql(),
                               givenTeamNumber(context, hasTeam, teamNo));
    }
    return p;
}

QString confirmationText(const ImportPlan& p)
{
    QString t = QStringLiteral("旧（ＭＳ－ＤＯＳ:「ＫＡＩＲＯＮ」)のﾃﾞｰﾀを取り込みます。\r");
    const QString number = p.teamNo.isEmpty() ? QStringLiteral("（なし）") : p.teamNo;
    if (p.severalTeams) {
        t += p.teamNo.isEmpty() ? QStringLiteral("旧ﾃﾞｰﾀの競技者 %1 件を追加します。\r").arg(p.oldSwimmers)
                                : QStringLiteral("旧ﾃﾞｰﾀの競技者 %1 件を団体番号 %2 で追加します。\r")
                                      .arg(p.oldSwimmers)
                                      .arg(p.teamNo);
        if (p.hasTeam)
            t += (p.teamRowExists ? QStringLiteral("団体番号 %1 の団体情報は旧ﾃﾞｰﾀの内容で上書きされ、")
                                  : QStringLiteral("団体番号 %1 の団体情報を旧ﾃﾞｰﾀの内容で追加し、"))
                     .arg(p.teamNo) +
                 QStringLiteral("その団体のシステムパスワードは初期パスワードになります。\r");
        t += QStringLiteral("他の団体 %1 件と、その競技者 %2 件は変わりません。\r").arg(p.otherTeams).arg(p.otherSwimmers);
    } else {
        t += QStringLiteral("旧ﾃﾞｰﾀの競技者 %1 件を追加します。\r").arg(p.oldSwimmers);
        if (p.hasTeam) {
            if (!p.teamRowExists)
                t += QStringLiteral("団体情報（団体番号 %1）を旧ﾃﾞｰﾀの内容で登録します。\r").arg(p.teamNo);
            else if (p.replacedTeamNo == p.teamNo)
                t += QStringLiteral("団体情報（団体番号 %1）は旧ﾃﾞｰﾀの内容で上書きされ、\r"
                                    "システムパスワードは初期パスワードに戻ります。\r")
                         .arg(p.teamNo);
            else
                t += QStringLiteral("団体情報（団体番号 %1）は旧ﾃﾞｰﾀの内容（団体番号 %2）で上書きされ、\r"
                                    "システムパスワードは初期パスワードに戻ります。\r")
                         .arg(p.replacedTeamNo.isEmpty() ? QStringLiteral("未設定") : p.replacedTeamNo, p.teamNo);
        }
        if (p.renumbered > 0)
            t += QStringLiteral("登録済みの競技者 %1 件の団体番号は %2 に付け直されます。\r").arg(p.renumbered).arg(number);
    }
    return t + QStringLiteral("よろしいですか?");
}

QString completionText() { return QStringLiteral("旧（ＭＳ－ＤＯＳ:「ＫＡＩＲＯＮ」)からのデータ取込処理が完了しました。"); }

ImportResult ImportOldVersionData(const QString& folder, const ImportContext& context, const Prompter& ask,
                                  const TeamTypeChooser& chooseType)
{
    ImportResult r;
    // The organisation table is small and read whole; the athlete table is opened
    // (its header and its length checked) and read a record at a time while the
    // athletes are stored, so that it never lies in memory whole.
    const QDateTime stamp = Clock::now();
    std::unique_ptr<DbaseReader> swimmers;
    std::optional<DbaseTable> team;
    int oldSwimmers = 0;
    WorkProgress::report(0, 0); // the records are counted before the question
    try {
        swimmers = OldTables::openSwimmers(folder);
        oldSwimmers = swimmers->liveRecordCount();
        team.emplace(OldTables::readTeam(folder));
    } catch (const AppError& e) {
        return failed(r, e);
    }
    const bool hasTeam = team->rowCount() > 0;
    const QString teamNo = hasTeam ? OldTables::teamNumber(*team) : QString();
    if (hasTeam) {
        if (auto why = valueProblem(team->path(), 0, OldTables::teamFields(*team, 0, false, stamp)))
            return failed(r, AppError(DbaseTable::BadFormat, *why));
        if (!OldRecordRules::isTeamNumber(teamNo)) {
            r.kind = ImportResult::Failed;
            r.icon = MsgBox::Exclamation;
            r.text = numberRefusal(teamNo);
            return r;
        }
    }

    // What will change, counted before the question (the database closed again).
    ImportPlan plan;
    try {
        plan = planImport(context, hasTeam, teamNo, oldSwimmers);
    } catch (const AppError& e) {
        return failed(r, e);
    }
    // Without an organisation table the athletes take the current organisation's
    // number (with several organisations, where there is one to give), and in an
    // installation of one organisation every stored athlete with them: without a
    // current organisation record they would all belong to none.
    if (!hasTeam && oldSwimmers > 0 && (!plan.severalTeams || !Text::trim(context.currentTeamNo).isEmpty())) {
        if (const auto none = noCurrentTeam(context.currentTeamNo)) {
            r.kind = ImportResult::Failed;
            r.icon = none->icon;
            r.text = none->text;
            return r;
        }
    }
    Question q;
    q.text = confirmationText(plan);
    if (ask(q) != MsgBox::AnsYes)
        return r;
    r.oldSwimmerRows = oldSwimmers;

    int teamType = -1;
    if (hasTeam) {
        teamType = chooseType(teamNo, OldTables::teamName(*team));
        if (teamType < 0 || teamType > 9)
            return r;
    }
    if (oldSwimmers == 0 && !hasTeam) {
        r.kind = ImportResult::Completed;
        r.text = completionText();
        return r; // nothing to take over: the database is left as it is
    }

    // With several organisations in the database only the imported organisation's
    // row and this run's athletes change; this run's athletes keep their own numbers
    // when there is no organisation to give them.
    const bool severalTeams = plan.severalTeams;
    const QString newTeamNo = givenTeamNumber(context, hasTeam, teamNo);
    bool registered = false;
    QStringList emptied, adjusted, familyOnly, kept, longName, longKana, cutRows;
    QString duplicate; // the athletes of a duplicate the database refused
    // The run's athletes are stored with the organisation number the run gives them
    // (always with one organisation; with several, when there is a number to give).
    const bool givesNumber = !severalTeams || !Text::trim(newTeamNo).isEmpty();
    try {
        Db db(DbFile::Main);
        Transaction tx(db);
        // Every athlete gets a key inside the key range, or none is added.
        if (FieldLimits::swimmerKeyProblem(db, oldSwimmers))
            throw FieldLimits::keyRangeError();
        const int before = highestSeqNo(db);
        qint64 firstSeqNo = 0;
        const OldTables::SwimmerRows rows(*swimmers, stamp);
        OldSwimmerRow::Values row;
        OldSwimmerRow::PageFields page;
        SwimmerRowWriter writer(db);
        SamePerson::Finder samePerson(db);
        NumberHolders::Lookup numberHolders(db);
        // The organisation an athlete of this run ends with, beside which a holder of
        // another is named with its own: every athlete's when the database keeps one
        // organisation (none named), else the imported one or the row's own.
        const auto namedTeamNo = [&](const OldSwimmerRow::Values& values) {
            if (!severalTeams)
                return QString();
            return Text::trim(newTeamNo).isEmpty() ? Text::trim(values[OldSwimmerRow::TeamNo]) : Text::trim(newTeamNo);
        };
        const QString path = swimmers->path();
        QStringList cut;
        // Each athlete is read, held to the rules, checked and stored in turn: a
        // value no field may hold stops the run and nothing stays written.
        for (int i = 0; swimmers->next(); ++i) {
            const OldTables::SwimmerRows::OldName old = rows.read(row, registered);
            // The page's rules first (a value they refuse is emptied and named as such),
            // then what is left cut to the page's boxes.
            const OldRecordRules::PageRuleNotes notes = page.holdAndFit(row, old.kanjiName, old.layout, cut);
            for (const QString& why : notes.emptied)
                emptied << placeOf(path, i) + why;
            for (const QString& what : notes.adjusted)
                adjusted << placeOf(path, i) + what;
            for (const QString& name : notes.familyOnly)
                familyOnly << placeOf(path, i) + name;
            for (const QString& name : notes.longName)
                longName << placeOf(path, i) + name;
            for (const QString& name : notes.longKana)
                longKana << placeOf(path, i) + name;
            if (!cut.isEmpty())
                cutRows << cutLine(i, row, cut);
            applySwimmerRules(path, i, row, emptied);
            holdNumberToItsHolder(numberHolders, path, i, firstSeqNo, namedTeamNo(row), row[OldSwimmerRow::RegNo],
                                  emptied);
            // A number kept though its check digit fails is named, unless another
            // athlete holds it (then it was emptied and named as such).
            if (!Text::trim(row[OldSwimmerRow::RegNo]).isEmpty())
                for (const QString& what : notes.kept)
                    kept << placeOf(path, i) + what;
            if (auto why = valueProblem(path, i, row))
                throw AppError(DbaseTable::BadFormat, *why);
            // One person twice (in the tables, or stored before): refused as the
            // table refuses a duplicate, whatever values the athlete lacks.
            const SamePerson::Person person = personOf(row);
            if (const std::optional<SamePerson::Stored> same = samePerson.find(person)) {
                duplicate = duplicateNamed(path, person, i, *same, firstSeqNo);
                throw SamePerson::duplicateError();
            }
            storePersonValues(row);
            if (givesNumber)
                row[OldSwimmerRow::TeamNo] = newTeamNo;
            const qint64 key = writer.insert(row);
            if (i == 0)
                firstSeqNo = key;
            WorkProgress::report(i + 1, oldSwimmers);
        }

        if (hasTeam) {
            const FieldValues fields = OldTables::teamFields(*team, teamType, registered, stamp);
            if (const QString note = OldTables::boardNameNote(*team); !note.isEmpty())
                adjusted.prepend(note);
            if (const std::optional<QVariant> target = targetTeamRow(db, severalTeams, teamNo))
                updateRows(db, QStringLiteral("登録団体情報"), fields, QStringLiteral("rowid = :r"),
                           {{QStringLiteral(":r"), *target}});
            else
                insertRow(db, QStringLiteral("登録団体情報"), fields);
        }

        // The run's athletes hold their organisation number already (with several
        // organisations, the only ones numbered). With one organisation every
        // athlete stored before is numbered too, inside the engine: the count of the
        // athletes stored stays shown meanwhile, the windows painted.
        if (!severalTeams) {
            EngineProgress numbering(db, [oldSwimmers](int) { WorkProgress::report(oldSwimmers, oldSwimmers); });
            db.execute(QStringLiteral("UPDATE 競技者情報 SET 団体番号 = :given WHERE SeqNo <= :before AND ") + renumberedSql(),
                       {{QStringLiteral(":given"), newTeamNo}, {QStringLiteral(":no"), newTeamNo},
                        {QStringLiteral(":before"), before}});
        }
        // The commit waits for the disk: the count told once more just before it.
        WorkProgress::again();
        tx.commit();
    } catch (const AppError& e) {
        ImportResult f = failed(r, e);
        if (!duplicate.isEmpty())
            f.text += QStringLiteral("\r\n") + duplicate;
        return f;
    }

    r.kind = ImportResult::Completed;
    r.icon = MsgBox::Information;
    r.text = completionText() + SwimmerPageFit::cutNotice(cutRows) + SwimmerPageFit::rulesNotice({emptied, adjusted, familyOnly, kept, longName, longKana});
    if (hasTeam) {
        r.teamWritten = true;
        r.teamNo = teamNo;
        r.responsibleDisciplineNo = OldTables::responsibleDiscipline(*team);
        r.registered = registered;
    }
    return r;
}

} // namespace OLDATAR
