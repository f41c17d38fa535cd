#include "TeamRecord.h"

#include "Clock.h"
#include "DANINIT.h"
#include "Database.h"
#include "Disciplines.h"
#include "FieldLimits.h"
#include "Messages.h"
#include "Settings.h"
#include "State.h"
#include "TeamFilter.h"
#include "PostalCode.h"
#include "Text.h"

#include <utility>
#include <vector>

namespace {

const QString kTable = QStringLiteral("登録団体情報");

// Qt binds a null QString as SQL NULL; the record keeps the empty text instead.
QString nonNull(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

TeamRow rowOf(Query& q)
{
    TeamRow row;
    const QStringList fields = q.fieldNames();
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i] == QLatin1String("rid"))
            row.rowId = q.value(i).toLongLong();
        else
            row.values.insert(fields[i], q.value(i));
    }
    return row;
}

// Zero for blank: "0" when the text is empty or blanks only.
QString zeroForBlank(const QString& s) { return Text::trim(s).isEmpty() ? QStringLiteral("0") : s; }

// The fields of the record that no control of the page shows: the load keeps each
// as stored in its variable and the save writes it back to the same field (an
// amount that is blank as "0"). 使用日付 is carried too, but written to a new row only.
struct CarriedField {
    const char16_t* field;
    QString ProgramState::*variable;
    bool amount;
};
const CarriedField kCarried[] = {
    {u"所有者名", &ProgramState::OwnerName, false},        {u"団体費用", &ProgramState::TeamFee, true},
    {u"学登録費", &ProgramState::FeeElementary, true},     {u"中登録費", &ProgramState::FeeJuniorHigh, true},
    {u"高登録費", &ProgramState::FeeHighSchool, true},     {u"専登録費", &ProgramState::FeeTechCollege, true},
    {u"大登録費", &ProgramState::FeeUniversity, true},     {u"般登録費", &ProgramState::FeeGeneral, true},
    {u"登録年度", &ProgramState::RegistrationYear, false}, {u"男登録数", &ProgramState::MaleMainCount, false},
    {u"女登録数", &ProgramState::FemaleMainCount, false},  {u"男副登録", &ProgramState::MaleSubCount, false},
    {u"女副登録", &ProgramState::FemaleSubCount, false},   {u"大会番号", &ProgramState::CompetitionNo, false},
    {u"大参加費", &ProgramState::EntryFeeTeam, true},      {u"個参加費", &ProgramState::EntryFeeIndividual, true},
    {u"Ｒ参加費", &ProgramState::EntryFeeRelay, true},      {u"エ制限数", &ProgramState::EntryLimit, false},
    {u"エ長短種", &ProgramState::CompetitionCourse, false}, {u"エ使用種", &ProgramState::EntryTimeSource, false},
    {u"基本動作", &ProgramState::BasicOperationText, false}, {u"登録回数", &ProgramState::TeamRegCount, false},
    {u"登録管理", &ProgramState::TeamRegStatus, false},     {u"使用回数", &ProgramState::PasswordUseCount, false},
};

// The responsible discipline's number, 1 to 6, from the stored digit of its place
// (0 to 5); 0, no discipline, for a value out of that range (a restored backup's
// "1e300") or one that is no number ("abc"), as the reports read it.
int responsibleDisciplineNo(const QString& stored)
{
    const std::optional<int> place = Text::wholeNumber(stored, 0, 5);
    return place ? *place + 1 : 0;
}

bool isBlankZip(const QString& zip) { return !zip.isEmpty() && Text::trim(zip).isEmpty(); }

// The rowid of the row carrying the number (ownTeamQuery), or 0.
qint64 rowOfNumber(Db& db, const QString& no)
{
    Query q = ownTeamQuery(db, QStringLiteral("SELECT rowid AS rid FROM 登録団体情報"), no);
    return q.next() ? q.value(QStringLiteral("rid")).toLongLong() : 0;
}

// The row of the organisation the program works on: the row of CurrentTeamNo, or,
// while no organisation is current, the installation's own row when its number is
// still blank (the one readCurrent showed); 0 when there is none.
qint64 currentRow(Db& db)
{
    const QString& no = state().CurrentTeamNo;
    if (!no.isEmpty())
        return rowOfNumber(db, no);
    Query q = ownTeamQuery(db, QStringLiteral("SELECT rowid AS rid, 団体番号 FROM 登録団体情報"), QString());
    if (q.next() && Text::trim(q.text(QStringLiteral("団体番号"))).isEmpty())
        return q.value(QStringLiteral("rid")).toLongLong();
    return 0;
}

// The row the page belongs to, or 0 for a new row: started with a number, the
// row of the page's number (the program's own, or a new one); otherwise the
// current organisation's, which a changed number renumbers.
qint64 targetRow(Db& db, const TeamPageValues& v)
{
    if (state().StartedWithTeamArg)
        return rowOfNumber(db, v.団体番号);
    return currentRow(db);
}

// The fields a new organisation record takes from the fresh record rather than
// from the organisation loaded: its own counts (isFreshRecordCount) and its own
// registration status, never another's.
bool isOwnCount(const QString& field)
{
    return isFreshRecordCount(field) || field == QStringLiteral("登録管理");
}

} // namespace

QString TeamRow::text(const QString& field) const
{
    const QVariant v = values.value(field);
    return v.isNull() ? QString() : v.toString();
}

bool TeamRow::isNull(const QString& field) const { return values.value(field).isNull(); }

namespace TeamRows {

std::optional<TeamRow> readCurrent()
{
    ProgramState& s = state();
    Db db(DbFile::Main);
    Query q = ownTeamQuery(db, QStringLiteral("SELECT rowid AS rid, * FROM 登録団体情報"), s.CurrentTeamNo);
    if (!q.next())
        return std::nullopt;
    TeamRow row = rowOf(q);
    if (s.CurrentTeamNo.isEmpty())
        s.CurrentTeamNo = Text::rtrim(row.text(QStringLiteral("団体番号")));
    return row;
}

void applyToState(const TeamRow& row)
{
    ProgramState& s = state();
    auto f = [&](const char16_t* name) { return row.text(QString::fromUtf16(name)); };

    const QString flags = f(u"種別");
    for (int k = 0; k < Disciplines::Count; ++k) {
        s.ContactName[k] = row.text(Disciplines::contactField(k, u"連絡者"));
        s.ContactZip[k] = row.text(Disciplines::contactField(k, u"連絡郵便"));
        s.ContactAddress1[k] = row.text(Disciplines::contactField(k, u"連絡住所上"));
        s.ContactAddress2[k] = row.text(Disciplines::contactField(k, u"連絡住所下"));
        s.ContactPhone[k] = row.text(Disciplines::contactField(k, u"連絡電話"));
        s.ContactEmail[k] = row.text(Disciplines::contactField(k, u"連絡EMID"));
        s.DisciplineSelected[k] = flags.mid(k, 1);
    }

    s.TeamNo = Text::trim(f(u"団体番号"));
    s.TeamName = Text::trim(f(u"団体名"));
    s.TeamBoardName = Text::trim(f(u"カナ名"));
    s.TeamShortName = Text::trim(f(u"略称"));
    for (const CarriedField& c : kCarried)
        s.*c.variable = f(c.field);
    s.PasswordDate = f(u"使用日付");

    const QString responsible = f(u"連絡責任");
    if (Text::trim(responsible).isEmpty()) {
        s.ResponsibleDisciplineText.clear();
        s.ResponsibleDisciplineNo = 1;
    } else {
        s.ResponsibleDisciplineText = responsible;
        s.ResponsibleDisciplineNo = responsibleDisciplineNo(responsible);
    }
}

namespace {

// Check 21: the first value of the page or its contacts longer than a field holds.
std::optional<TeamCheckFailure> tooLongValue(const TeamPageValues& v)
{
    const ProgramState& s = state();
    struct Shown {
        const char16_t* field;
        const QString& value;
        const char16_t* box;
    };
    const Shown page[] = {
        {u"団体名", v.団体名称, u"団体名称"},     {u"団体名カナ", v.txtDKana, u"txtDKana"},
        {u"略称", v.団体名略, u"団体名略"},       {u"カナ名", v.カナ名称, u"カナ名称"},
        {u"代表者", v.代表者名, u"代表者名"},     {u"代表電話", v.代表TEL, u"代表TEL"},
        {u"代表住所上", v.所在地1, u"所在地1"},   {u"代表住所下", v.所在地2, u"所在地2"},
        {u"広報者", v.広報者名, u"広報者名"},     {u"広報電話", v.広報TEL, u"広報TEL"},
        {u"広報住所上", v.広報住所1, u"広報住所1"}, {u"広報住所下", v.広報住所2, u"広報住所2"},
        {u"公認コーチ氏名", v.公認コーチ氏名, u"公認コーチ氏名"}, {u"登録番号", v.登録番号, u"登録番号"},
    };
    const auto refusal = [](const QString& field, const QString& why, const QString& box, int discipline) {
        Refusal r = warningRefusal(QStringLiteral("   「%1」%2\r短くしてから登録してください。").arg(field, why));
        r.field = box;
        r.selectAll = false;
        return std::optional<TeamCheckFailure>(TeamCheckFailure{21, r, discipline});
    };
    for (const Shown& p : page)
        if (const auto why = FieldLimits::lengthProblem(p.value))
            return refusal(QString::fromUtf16(p.field), *why, QString::fromUtf16(p.box), -1);
    for (const Disciplines::ContactGroup& g : Disciplines::RecordOrder) {
        const int i = g.screenIndex;
        const Shown contact[] = {
            {u"連絡者", s.ContactName[i], u"txtSbtName"},        {u"連絡住所上", s.ContactAddress1[i], u"txtSbtAdress1"},
            {u"連絡住所下", s.ContactAddress2[i], u"txtSbtAdress2"}, {u"連絡電話", s.ContactPhone[i], u"txtSbtTel"},
            {u"連絡EMID", s.ContactEmail[i], u"txtEMID"},
        };
        for (const Shown& p : contact)
            if (const auto why = FieldLimits::lengthProblem(p.value))
                return refusal(QString::fromUtf16(g.letter) + QString::fromUtf16(p.field), *why, QString::fromUtf16(p.box), i);
    }
    return std::nullopt;
}

} // namespace

std::optional<TeamCheckFailure> checkPage(TeamPageValues& v)
{
    const ProgramState& s = state();
    // The focus goes to the control without selecting its text.
    auto onField = [](Refusal r, const QString& focus) {
        r.field = focus;
        r.selectAll = false;
        return r;
    };
    auto fail = [&](int check, const QString& code, const QString& focus) {
        return std::optional<TeamCheckFailure>(TeamCheckFailure{check, onField(messageRefusal(code), focus), -1});
    };
    auto warn = [&](int check, const QString& text, const QString& focus, int discipline) {
        return std::optional<TeamCheckFailure>(TeamCheckFailure{check, onField(warningRefusal(text), focus), discipline});
    };
    const QString no = Text::trim(v.団体番号);
    const QString E105 = QStringLiteral("E105");
    if (no.isEmpty())
        return fail(1, QStringLiteral("E106"), QStringLiteral("団体番号"));
    if (no.size() != 5)
        return fail(2, QStringLiteral("E210"), QStringLiteral("団体番号"));
    const QString prefecture = no.left(2);
    if (prefecture < QLatin1String("01") || prefecture > QLatin1String("62"))
        return fail(3, QStringLiteral("E210"), QStringLiteral("団体番号"));
    for (QChar c : no)
        if (!QStringLiteral("1234567890").contains(c))
            return fail(4, QStringLiteral("E210"), QStringLiteral("団体番号"));
    if (Text::trim(v.種別Text).isEmpty())
        return fail(5, E105, QStringLiteral("種別"));
    if (v.団体名称.isEmpty())
        return fail(6, E105, QStringLiteral("団体名称"));
    if (Text::trim(v.txtDKana).isEmpty())
        return fail(7, E105, QStringLiteral("txtDKana"));
    if (v.カナ名称.isEmpty())
        return fail(8, E105, QStringLiteral("カナ名称"));
    if (v.団体名略.isEmpty())
        return fail(9, E105, QStringLiteral("団体名略"));
    // Trimmed. Its box takes six characters as they are typed; a longer stored
    // one, which the box shows whole, is kept as stored (the files carry it).
    v.団体名略 = Text::trim(v.団体名略);
    if (v.代表者名.isEmpty())
        return fail(11, E105, QStringLiteral("代表者名"));
    if (v.代表TEL.isEmpty())
        return fail(12, E105, QStringLiteral("代表TEL"));
    if (v.代表郵便.isEmpty() || v.代表郵便 == PostalCode::emptyMask())
        return fail(13, E105, QStringLiteral("代表郵便"));
    if (v.所在地1.isEmpty())
        return fail(14, E105, QStringLiteral("所在地1"));
    if (v.広報者名.isEmpty())
        return fail(15, E105, QStringLiteral("広報者名"));
    if (v.広報TEL.isEmpty())
        return fail(16, E105, QStringLiteral("広報TEL"));
    if (v.広報郵便.isEmpty() || v.広報郵便 == PostalCode::emptyMask())
        return fail(17, E105, QStringLiteral("広報郵便"));
    if (v.広報住所1.isEmpty())
        return fail(18, E105, QStringLiteral("広報住所1"));

    const QString r = s.ResponsibleDisciplineText;
    const int responsible = r.size() == 1 && r[0] >= QLatin1Char('0') && r[0] <= QLatin1Char('5')
                                ? r[0].unicode() - '0'
                                : -1;
    if (responsible < 0)
        return warn(19, QStringLiteral("競技種目の連絡先の責任者が指示（設定）されていません。"), QStringLiteral("txtSbtName"), 0);
    if (s.ContactName[responsible].isEmpty()) {
        static const char16_t* const names[] = {u"競泳", u"飛込", u"水球", u"シンクロ", u"日本泳法", u"OWS"};
        return warn(20,
                    QStringLiteral("競技種目の連絡先の連絡者(%1）が入力されていません。").arg(QString::fromUtf16(names[responsible])),
                    QStringLiteral("txtSbtName"), responsible);
    }
    return tooLongValue(v);
}

TeamWrite write(const TeamPageValues& v)
{
    ProgramState& s = state();
    bool besideCurrent = false;
    bool added = false;
    try {
        Db db(DbFile::Main);
        const qint64 rowId = targetRow(db, v);
        besideCurrent = rowId == 0 && currentRow(db) != 0;
        added = rowId == 0;

        // 種別: every flag that is not "1" becomes a blank in the array itself.
        QString flags;
        for (QString& d : s.DisciplineSelected) {
            if (d != QLatin1String("1"))
                d = QStringLiteral(" ");
            flags += d;
        }
        if (!flags.contains(QLatin1Char('1')))
            flags = QStringLiteral("1     ");

        FieldValues fields;
        auto put = [&](const QString& field, const QVariant& value) { fields.emplace_back(field, value); };
        auto putText = [&](const char16_t* field, const QString& value) { put(QString::fromUtf16(field), nonNull(value)); };

        putText(u"団体番号", v.団体番号);
        putText(u"所属区分", QString::number(v.所属区分));
        putText(u"種別", flags);
        putText(u"団体名", v.団体名称);
        putText(u"団体名カナ", v.txtDKana);
        putText(u"略称", v.団体名略);
        putText(u"カナ名", v.カナ名称);
        putText(u"代表者", v.代表者名);
        putText(u"代表郵便", v.代表郵便);
        putText(u"代表住所上", v.所在地1);
        putText(u"代表住所下", v.所在地2);
        putText(u"代表電話", v.代表TEL);
        putText(u"広報者", v.広報者名);
        putText(u"広報郵便", v.広報郵便);
        putText(u"広報住所上", v.広報住所1);
        putText(u"広報住所下", v.広報住所2);
        putText(u"広報電話", v.広報TEL);
        for (const Disciplines::ContactGroup& g : Disciplines::RecordOrder) {
            const int i = g.screenIndex;
            const QString x = QString::fromUtf16(g.letter);
            put(x + QStringLiteral("連絡者"), nonNull(s.ContactName[i]));
            put(x + QStringLiteral("連絡郵便"), nonNull(s.ContactZip[i]));
            put(x + QStringLiteral("連絡住所上"), nonNull(s.ContactAddress1[i]));
            put(x + QStringLiteral("連絡住所下"), nonNull(s.ContactAddress2[i]));
            put(x + QStringLiteral("連絡電話"), nonNull(s.ContactPhone[i]));
            put(x + QStringLiteral("連絡EMID"), s.ContactEmail[i].isEmpty() ? Text::spaces(35) : s.ContactEmail[i]);
        }
        for (const CarriedField& c : kCarried)
            if (rowId != 0 || !isOwnCount(QString::fromUtf16(c.field)))
                putText(c.field, c.amount ? zeroForBlank(s.*c.variable) : s.*c.variable);
        if (rowId == 0) {
            putText(u"機密保護", Settings::defaultSystemPassword());
            for (const auto& [field, value] : DefaultTeamFields())
                if (isOwnCount(field))
                    put(field, value);
        }
        putText(u"連絡責任", s.ResponsibleDisciplineText);
        putText(u"公認コーチ氏名", v.公認コーチ氏名);
        putText(u"登録番号", v.登録番号);
        put(QStringLiteral("登録日付"), Sql::dateTimeText(Clock::now()));

        // The field names come from the fixed list above; every value is bound.
        if (rowId != 0)
            updateRows(db, kTable, fields, QStringLiteral("rowid = :rid"), {{QStringLiteral(":rid"), rowId}});
        else
            insertRow(db, kTable, fields);
    } catch (const AppError& e) {
        // An error of the database layer is raised again under this procedure's name.
        throw e.withSource(e.sourceOr(QStringLiteral("MAINADD1::SaveTeamRecord")));
    }

    // A record added beside the current organisation's is another organisation's:
    // the program goes on working on the one it was started for.
    if (besideCurrent)
        return {added, true};
    s.TeamNo = v.団体番号;
    s.CurrentTeamNo = Text::trim(v.団体番号);
    s.ResponsibleDisciplineNo = responsibleDisciplineNo(s.ResponsibleDisciplineText);
    return {added, false};
}

bool heldByAnother(const QString& teamNo)
{
    Db db(DbFile::Main);
    const qint64 row = rowOfNumber(db, Text::trim(teamNo));
    return row != 0 && row != currentRow(db);
}

bool sharedNumber(const QString& teamNo)
{
    if (Text::trim(teamNo).isEmpty())
        return false;
    Db db(DbFile::Main);
    return teamRecordCount(db, teamNo) > 1;
}

QString heldByAnotherText(const QString& teamNo)
{
    return QStringLiteral("  団体番号「%1」の団体は既に登録されています。その団体の登録団体情報は、その団体の団体番号を"
                          "指定して起動し、その団体のパスワードを入れてから登録して下さい。  ")
        .arg(Text::trim(teamNo));
}

QString renumberDeclinedText(const QString& loaded)
{
    return QStringLiteral("  団体番号を変更しませんでした。登録団体情報は登録していません。  \r"
                          "  団体番号を元の「%1」に戻して「登録」を押すと、団体番号を変えずに登録します。  ")
        .arg(Text::trim(loaded));
}

QString addedBesideText(const QString& added, const QString& current)
{
    return QStringLiteral("  団体番号「%1」の団体を登録しました。処理する団体は「%2」のままです。  \r"
                          "  団体番号「%1」の団体の処理は、団体番号 %1 を指定して起動し、初期パスワードを入れて行って下さい。  ")
        .arg(Text::trim(added), Text::trim(current));
}

QString addedText(const QString& added)
{
    return QStringLiteral("  団体番号「%1」の団体を登録しました。  \r"
                          "  この団体のシステムパスワードは初期パスワードです。次に起動するときは初期パスワードを入れ、"
                          "パスワード変更でこの団体のパスワードを設定して下さい。  ")
        .arg(Text::trim(added));
}

QString deleteQuestion(const QString& teamNo, const QString& teamName)
{
    const QString name = Text::trim(teamName);
    return QStringLiteral("登録団体情報の情報を削除しますか？\r\r"
                          "  削除する団体：団体番号 %1%2  \r"
                          "  削除されるもの：この団体の登録団体情報（団体名、代表者、連絡先など）、参加費などの設定、"
                          "この団体のシステムパスワード  \r"
                          "  競技者の登録データは削除されません。この団体を登録し直すと、"
                          "システムパスワードは初期パスワードになります。  ")
        .arg(Text::trim(teamNo), name.isEmpty() ? QString() : QStringLiteral("　") + name);
}

bool exists(const QString& teamNo)
{
    Db db(DbFile::Main);
    return rowOfNumber(db, teamNo) != 0;
}

void deleteFirst(const QString& teamNo)
{
    Db db(DbFile::Main);
    const qint64 id = rowOfNumber(db, teamNo);
    if (id != 0)
        db.execute(QStringLiteral("DELETE FROM 登録団体情報 WHERE rowid = :rid"), {{QStringLiteral(":rid"), id}});
}

QString deletedNotice()
{
    return QStringLiteral("  登録団体情報を削除しました。  \r\r"
                          "  他の団体の処理は、KAIRON を終了して起動し直し、その団体のパスワードを入れてから行って下さい。"
                          "（団体番号を指定して起動すると、その団体を処理します。）  \r"
                          "  この団体を登録し直すときは、この画面で団体番号と団体情報を入れて「登録」を押して下さい。  ");
}

int countSwimmers(const QString& teamNo)
{
    Db db(DbFile::Main);
    Query q = teamQuery(db, QStringLiteral("SELECT COUNT(*) AS n FROM 競技者情報"), teamNo);
    return q.next() ? q.integer(QStringLiteral("n")) : 0;
}

void CopyMainContact(const QString& flags)
{
    ProgramState& s = state();
    const int p = flags.indexOf(QLatin1Char('1'));
    if (p < 0 || p >= Disciplines::Count)
        return;
    const int m = p;
    const QString name = s.ContactName[m], zip = s.ContactZip[m], a1 = s.ContactAddress1[m],
                  a2 = s.ContactAddress2[m], tel = s.ContactPhone[m], mail = s.ContactEmail[m];
    auto fill = [](QString& field, const QString& main) {
        if (Text::trim(field).isEmpty())
            field = main;
    };
    for (int i = 0; i < Disciplines::Count; ++i) {
        if (!s.ConcurrentContactDigits.contains(QString::number(i)))
            continue;
        fill(s.ContactName[i], name);
        fill(s.ContactAddress1[i], a1);
        fill(s.ContactAddress2[i], a2);
        fill(s.ContactPhone[i], tel);
        fill(s.ContactEmail[i], mail);
        // A code of blanks (as a fresh record stores it) is no code either.
        if (s.ContactZip[i] == PostalCode::emptyMask() || isBlankZip(s.ContactZip[i]))
            s.ContactZip[i] = zip;
    }
}

} // namespace TeamRows
