#include "OLDATAR.h"

#include "Clock.h"
#include "DANINIT.h"
#include "Database.h"
#include "EngineProgress.h"
#include "FieldLimits.h"
#include "InstallationOwner.h"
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

#include <algorithm>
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
    // fresh record of an installation of one organisation), their numbers read as
    // every record's number is read (teamNumberSql).
    const QString number = teamNumberSql(QStringLiteral("団体番号"));
    p.otherTeams = countOf(db,
                           QStringLiteral("SELECT COUNT(DISTINCT %1) AS n FROM 登録団体情報 "
                                          "WHERE %1 <> '' AND %1 <> :no")
                               .arg(number),
                           p.teamNo);
    p.severalTeams = context.startedWithTeamArg || p.otherTeams > 0;
    if (p.severalTeams) {
        p.otherSwimmers = countOf(db,
                                  QStringLiteral("SELECT COUNT(*) AS n FROM 競技者情報 WHERE %1 <> :no").arg(number),
                                  p.teamNo);
        p.teamRowExists =
            countOf(db, QStringLiteral("SELECT COUNT(*) AS n FROM 登録団体情報 WHERE %1 = :no").arg(number), p.teamNo) > 0;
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

namespace {

// The two old tables as the run reads them: the organisation table whole, the
// athlete table opened (its header and length checked) to be read a record at a
// time while the athletes are stored, so that it never lies in memory whole.
struct OldFiles {
    std::unique_ptr<DbaseReader> swimmers;
    std::optional<DbaseTable> team;
    int oldSwimmers = 0;
    bool hasTeam = false;   // TEAMBK has a row
    QString teamNo;         // its number, as it stands
};

ImportResult refusedWith(const QString& text, MsgBox::Icon icon = MsgBox::Exclamation)
{
    ImportResult r;
    r.kind = ImportResult::Failed;
    r.icon = icon;
    r.text = text;
    return r;
}

// Opens both tables and checks the organisation row's values and number; the
// failure to show when they cannot be taken.
std::optional<ImportResult> openOldFiles(const QString& folder, const QDateTime& stamp, OldFiles& files)
{
    try {
        files.swimmers = OldTables::openSwimmers(folder);
        files.oldSwimmers = files.swimmers->liveRecordCount();
        files.team.emplace(OldTables::readTeam(folder));
    } catch (const AppError& e) {
        return failed(ImportResult{}, e);
    }
    files.hasTeam = files.team->rowCount() > 0;
    if (!files.hasTeam)
        return std::nullopt;
    files.teamNo = OldTables::teamNumber(*files.team);
    if (auto why = valueProblem(files.team->path(), 0, OldTables::teamFields(*files.team, 0, false, stamp)))
        return failed(ImportResult{}, AppError(DbaseTable::BadFormat, *why));
    if (!OldRecordRules::isTeamNumber(files.teamNo))
        return refusedWith(numberRefusal(files.teamNo));
    return std::nullopt;
}

QString overwriteRefusal(const QString& teamNo)
{
    return QStringLiteral("旧ﾃﾞｰﾀ（TEAMBK）の団体番号「%1」の団体は既に登録されています。\r"
                          "その団体の団体情報を旧ﾃﾞｰﾀの内容で上書きし、システムパスワードを初期パスワードに戻せるのは、"
                          "その団体の団体番号を指定して起動し、その団体のパスワードを入れたとき、"
                          "またはシステムを導入した団体のパスワードで起動したときだけです。\r"
                          "ﾃﾞｰﾀ取込処理を中止します。何も変更していません。")
        .arg(Text::trim(teamNo));
}

// Whether the run may write the organisation row `target` (an existing record the
// import overwrites): the record of the organisation the program works on (which
// its log-in proved), or any record for the installation's own log-in. Another
// organisation's record opens with that organisation's password only.
bool mayOverwrite(Db& db, const ImportContext& context, qint64 target)
{
    Query q = ownTeamQuery(db, QStringLiteral("SELECT rowid AS r FROM 登録団体情報"), context.currentTeamNo);
    if (q.next() && q.value(QStringLiteral("r")).toLongLong() == target)
        return true;
    return !notInstallationOwner(db, context.provedRow, QString());
}

// What refuses the run before its question, counted on the database: athletes
// without an organisation to belong to, an organisation number two records carry,
// or another organisation's record that this log-in may not overwrite.
std::optional<ImportResult> refusalBeforeQuestion(const ImportContext& context, const OldFiles& files,
                                                  const ImportPlan& plan)
{
    // Without an organisation table the athletes take the current organisation's
    // number (with several organisations, where there is one to give), and in an
    // installation of one organisation every stored athlete with them: without a
    // current organisation record they would all belong to none.
    if (!files.hasTeam && files.oldSwimmers > 0 &&
        (!plan.severalTeams || !Text::trim(context.currentTeamNo).isEmpty())) {
        if (const auto none = noCurrentTeam(context.currentTeamNo))
            return refusedWith(none->text, none->icon);
    }
    if (!files.hasTeam)
        return std::nullopt;
    Db db(DbFile::Main);
    if (plan.severalTeams && teamRecordCount(db, files.teamNo) > 1)
        return refusedWith(sharedTeamNumberText(files.teamNo));
    if (const std::optional<QVariant> target = targetTeamRow(db, plan.severalTeams, files.teamNo))
        if (!mayOverwrite(db, context, target->toLongLong()))
            return refusedWith(overwriteRefusal(files.teamNo));
    return std::nullopt;
}

// What the closing message names of the values the import emptied, changed or
// kept and named, and the athletes of a duplicate the database refused.
struct ImportNotes {
    QStringList emptied, adjusted, familyOnly, kept, longName, longKana;
    QString duplicate;
};

// What the run gives its athletes and its organisation row.
struct ImportTarget {
    bool severalTeams = false;
    QString newTeamNo;       // the number the athletes get (givenTeamNumber)
    bool givesNumber = false; // the run's athletes are stored under newTeamNo
};

// Reads, holds to the rules, checks and stores each athlete of MASTERBK in turn,
// in the caller's transaction: a value no field may hold, or one person twice,
// stops the run (raised) and nothing stays written. `registered` tells whether
// an athlete was registered.
void storeSwimmers(Db& db, OldFiles& files, const QDateTime& stamp, const ImportTarget& target, ImportNotes& notes,
                   bool& registered)
{
    qint64 firstSeqNo = 0;
    const OldTables::SwimmerRows rows(*files.swimmers, stamp);
    OldSwimmerRow::Values row;
    OldSwimmerRow::PageFields page;
    SwimmerRowWriter writer(db);
    SamePerson::Finder samePerson(db);
    NumberHolders::Lookup numberHolders(db);
    // The organisation an athlete of this run ends with, beside which a holder of
    // another is named with its own: every athlete's when the database keeps one
    // organisation (none named), else the imported one or the row's own.
    const auto namedTeamNo = [&](const OldSwimmerRow::Values& values) {
        if (!target.severalTeams)
            return QString();
        return Text::trim(target.newTeamNo).isEmpty() ? Text::trim(values[OldSwimmerRow::TeamNo])
                                                      : Text::trim(target.newTeamNo);
    };
    const QString path = files.swimmers->path();
    for (int i = 0; files.swimmers->next(); ++i) {
        const OldTables::SwimmerRows::OldName old = rows.read(row, registered);
        // The page's rules (a value they refuse is emptied and named as such); a
        // value longer than its box is kept whole, as the page keeps it, and one
        // that no field may hold is refused below (valueProblem).
        const OldRecordRules::PageRuleNotes ruled = page.hold(row, old.kanjiName, old.layout);
        const auto named = [&](QStringList& into, const QStringList& what) {
            for (const QString& w : what)
                into << placeOf(path, i) + w;
        };
        named(notes.emptied, ruled.emptied);
        named(notes.adjusted, ruled.adjusted);
        named(notes.familyOnly, ruled.familyOnly);
        named(notes.longName, ruled.longName);
        named(notes.longKana, ruled.longKana);
        applySwimmerRules(path, i, row, notes.emptied);
        holdNumberToItsHolder(numberHolders, path, i, firstSeqNo, namedTeamNo(row), row[OldSwimmerRow::RegNo],
                              notes.emptied);
        // A number kept though its check digit fails is named, unless another
        // athlete holds it (then it was emptied and named as such).
        if (!Text::trim(row[OldSwimmerRow::RegNo]).isEmpty())
            named(notes.kept, ruled.kept);
        if (auto why = valueProblem(path, i, row))
            throw AppError(DbaseTable::BadFormat, *why);
        // One person twice (in the tables, or stored before): refused as the
        // table refuses a duplicate, whatever values the athlete lacks.
        const SamePerson::Person person = personOf(row);
        if (const std::optional<SamePerson::Stored> same = samePerson.find(person)) {
            notes.duplicate = duplicateNamed(path, person, i, *same, firstSeqNo);
            throw SamePerson::duplicateError();
        }
        storePersonValues(row);
        if (target.givesNumber)
            row[OldSwimmerRow::TeamNo] = target.newTeamNo;
        const qint64 key = writer.insert(row);
        if (i == 0)
            firstSeqNo = key;
        WorkProgress::report(i + 1, files.oldSwimmers);
    }
}

// The organisation row of TEAMBK, in the caller's transaction: the record it
// overwrites (asked again here, on the database the run holds), or a new record,
// which starts with the fresh record's own counts and use date.
void writeTeamRow(Db& db, const OldFiles& files, const ImportContext& context, const ImportTarget& target,
                  int teamType, bool registered, const QDateTime& stamp)
{
    const QString table = QStringLiteral("登録団体情報");
    FieldValues fields = OldTables::teamFields(*files.team, teamType, registered, stamp);
    if (const std::optional<QVariant> row = targetTeamRow(db, target.severalTeams, files.teamNo)) {
        if (!mayOverwrite(db, context, row->toLongLong()))
            throw AppError(DbError::Generic, overwriteRefusal(files.teamNo));
        updateRows(db, table, fields, QStringLiteral("rowid = :r"), {{QStringLiteral(":r"), *row}});
        return;
    }
    for (const auto& [field, value] : DefaultTeamFields()) {
        if (!isFreshRecordCount(field))
            continue;
        const auto taken = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == field; });
        if (taken != fields.end())
            taken->second = value;
        else
            fields.emplace_back(field, value);
    }
    insertRow(db, table, fields);
}

// With one organisation every athlete stored before is numbered with the run's
// number too, inside the engine: the count of the athletes stored stays shown
// meanwhile, the windows painted.
void numberEarlierSwimmers(Db& db, const QString& newTeamNo, int before, int oldSwimmers)
{
    EngineProgress numbering(db, [oldSwimmers](int) { WorkProgress::report(oldSwimmers, oldSwimmers); });
    db.execute(QStringLiteral("UPDATE 競技者情報 SET 団体番号 = :given WHERE SeqNo <= :before AND ") + renumberedSql(),
               {{QStringLiteral(":given"), newTeamNo}, {QStringLiteral(":no"), newTeamNo},
                {QStringLiteral(":before"), before}});
}

// The athletes, the organisation row and the numbering of the athletes stored
// before, in one transaction: any failure (raised) leaves the database as it was.
void storeInOneTransaction(OldFiles& files, const ImportContext& context, const ImportTarget& target, int teamType,
                           const QDateTime& stamp, ImportNotes& notes, bool& registered)
{
    Db db(DbFile::Main);
    Transaction tx(db);
    // Every athlete gets a key inside the key range, or none is added.
    if (FieldLimits::swimmerKeyProblem(db, files.oldSwimmers))
        throw FieldLimits::keyRangeError();
    const int before = highestSeqNo(db);
    storeSwimmers(db, files, stamp, target, notes, registered);
    if (files.hasTeam) {
        writeTeamRow(db, files, context, target, teamType, registered, stamp);
        // A scoreboard name cut from the kana name is named first among the changes.
        if (const QString note = OldTables::boardNameNote(*files.team); !note.isEmpty())
            notes.adjusted.prepend(note);
    }
    // The run's athletes hold their organisation number already (with several
    // organisations, the only ones numbered).
    if (!target.severalTeams)
        numberEarlierSwimmers(db, target.newTeamNo, before, files.oldSwimmers);
    // The commit waits for the disk: the count told once more just before it.
    WorkProgress::again();
    tx.commit();
}

// The run's end: the closing message with what the import emptied, changed or
// kept and named, and what the program keeps of the organisation row written.
ImportResult completed(ImportResult r, const OldFiles& files, const ImportNotes& notes, bool registered)
{
    r.kind = ImportResult::Completed;
    r.icon = MsgBox::Information;
    r.text = completionText() + SwimmerPageFit::rulesNotice(
                 {notes.emptied, notes.adjusted, notes.familyOnly, notes.kept, notes.longName, notes.longKana});
    if (files.hasTeam) {
        // The record written carries the initial password, whatever it had.
        r.text += QStringLiteral("\r\r") + passwordResetText(files.teamNo);
        r.teamWritten = true;
        r.teamNo = files.teamNo;
        r.responsibleDisciplineNo = OldTables::responsibleDiscipline(*files.team);
        r.registered = registered;
    }
    return r;
}

} // namespace

QString passwordResetText(const QString& teamNo)
{
    return QStringLiteral("団体番号「%1」の団体のシステムパスワードは初期パスワードです。"
                          "初期パスワードを入れて起動し、パスワードを変更して下さい。")
        .arg(Text::trim(teamNo));
}

ImportResult ImportOldVersionData(const QString& folder, const ImportContext& context, const Prompter& ask,
                                  const TeamTypeChooser& chooseType)
{
    ImportResult r;
    const QDateTime stamp = Clock::now();
    OldFiles files;
    WorkProgress::report(0, 0); // the records are counted before the question
    if (std::optional<ImportResult> refused = openOldFiles(folder, stamp, files))
        return *refused;

    // What will change, counted before the question (the database closed again).
    ImportPlan plan;
    try {
        plan = planImport(context, files.hasTeam, files.teamNo, files.oldSwimmers);
        if (std::optional<ImportResult> refused = refusalBeforeQuestion(context, files, plan))
            return *refused;
    } catch (const AppError& e) {
        return failed(r, e);
    }
    Question q;
    q.text = confirmationText(plan);
    if (ask(q) != MsgBox::AnsYes)
        return r;
    r.oldSwimmerRows = files.oldSwimmers;

    int teamType = -1;
    if (files.hasTeam) {
        teamType = chooseType(files.teamNo, OldTables::teamName(*files.team));
        if (teamType < 0 || teamType > 9)
            return r;
    }
    if (files.oldSwimmers == 0 && !files.hasTeam) {
        r.kind = ImportResult::Completed;
        r.text = completionText();
        return r; // nothing to take over: the database is left as it is
    }

    // With several organisations in the database only the imported organisation's
    // row and this run's athletes change; this run's athletes keep their own numbers
    // when there is no organisation to give them.
    ImportTarget target;
    target.severalTeams = plan.severalTeams;
    target.newTeamNo = givenTeamNumber(context, files.hasTeam, files.teamNo);
    target.givesNumber = !target.severalTeams || !Text::trim(target.newTeamNo).isEmpty();
    bool registered = false;
    ImportNotes notes;
    try {
        storeInOneTransaction(files, context, target, teamType, stamp, notes, registered);
    } catch (const AppError& e) {
        ImportResult f = failed(r, e);
        if (!notes.duplicate.isEmpty())
            f.text += QStringLiteral("\r\n") + notes.duplicate;
        return f;
    }
    return completed(r, files, notes, registered);
}

} // namespace OLDATAR
