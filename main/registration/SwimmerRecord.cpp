#include "SwimmerRecord.h"

#include "Clock.h"
#include "Database.h"
#include "FieldChecks.h"
#include "FieldLimits.h"
#include "KanaName.h"
#include "KanjiName.h"
#include "Messages.h"
#include "MsgBoxTypes.h"
#include "NumberHolders.h"
#include "RegistrationCounts.h"
#include "SamePerson.h"
#include "SwimmerPicker.h"
#include "SwimmerValues.h"
#include "SwimmerPassword.h"
#include "TeamFilter.h"
#include "Text.h"

#include <QVariantMap>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {


// The athlete row of this SeqNo among the rows of the organisation `team` (every
// row when it is empty).
Query swimmerQuery(Db& db, const QString& head, const QString& team, long long seqNo)
{
    Query q(db, head + QStringLiteral(" WHERE SeqNo = :seq") +
                    (team.isEmpty() ? QString() : QStringLiteral(" AND 団体番号 = :team")));
    q.bind(QStringLiteral(":seq"), seqNo);
    if (!team.isEmpty())
        q.bind(QStringLiteral(":team"), team);
    q.exec();
    return q;
}

int indexOfCode(const QString& code, const QStringList& codes)
{
    return static_cast<int>(codes.indexOf(code));
}

SwimmerPageValues valuesOfRow(const Query& q)
{
    SwimmerPageValues v;
    const auto t = [&](const char16_t* field) { return q.text(QString::fromUtf16(field)); };

    // The number as every holder check reads it: full-width digits (which a mended
    // database may hold) shown and saved as the half-width ones, so that the
    // federation's number is not refused as another.
    v.regNo = SwimmerValues::heldNumber(t(u"登録番号"));
    v.storedRegNo = v.regNo;
    v.oldRegNo = Text::trim(t(u"旧登番号"));

    // Kana: family before the first half-width blank (as stored), given after it
    // (trimmed); a name without a blank is the given name alone (KanaName).
    const KanaNameParts kana = SplitKanaName(t(u"氏名カナ"));
    v.kanaFamily = kana.family;
    v.kanaGiven = kana.given;

    const KanjiNameParts name = SplitKanjiName(t(u"氏名漢字"), t(u"氏名境界"));
    v.kanjiFamily = name.family;
    v.kanjiGiven = name.given;

    v.sex = indexOfCode(t(u"男女性別"), {QStringLiteral("1"), QStringLiteral("2")});

    const std::array<bool, 6> flags = SwimmerValues::disciplineFlags(t(u"選手種目"));
    for (int k = 0; k < 6; ++k)
        v.disciplines[k] = flags[size_t(k)];

    // Birth date as every path reads it (SwimmerValues::birthDate): "yyyy/mm/dd",
    // or the two-digit year of older records with its century. A text of neither
    // form is shown by its places, for the save's check to refuse.
    const QString birth = SwimmerValues::birthDate(t(u"生年月日"));
    v.year = Text::mid(birth, 1, 4);
    v.month = Text::mid(birth, 6, 2);
    v.day = Text::mid(birth, 9, 2);

    v.category = indexOfCode(t(u"選手学種"), {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                               QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                               QStringLiteral("6")});
    // The grade as its one-character box holds it: a stored value the box would
    // cut to another grade ("2e5", "12") is none.
    v.grade = SwimmerValues::shownGrade(t(u"選手学年"));
    v.regKind = indexOfCode(SwimmerValues::registrationKind(t(u"主副登録")), {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});

    // The password back to its digits. A stored value that is not in the stored
    // form is shown whole as it is, so that the save's check refuses it instead
    // of the load cutting it or raising a box.
    const QString pw = t(u"機密保護");
    if (SwimmerValues::isStoredPassword(pw)) {
        QString digits = pw;
        (void)ConvertSwimmerPassword(QStringLiteral("2"), digits);
        v.password = digits;
    } else {
        v.password = pw;
    }

    v.otherTeam = t(u"副団番号");
    v.midYearTransfer = t(u"期中異動") == QLatin1String("1");
    v.transferredOut = t(u"異動済み") == QLatin1String("1");
    v.idCard = t(u"発行依頼") == QLatin1String("1");

    const auto zip = [](const QString& z) { return z.isEmpty() ? QStringLiteral("___-____") : z; };
    v.workZip = zip(t(u"勤務郵便"));
    v.workAddress1 = Text::trim(t(u"勤務住前"));
    v.workAddress2 = Text::trim(t(u"勤務住後"));
    v.workPhone = Text::trim(t(u"勤務電話"));
    v.homeZip = zip(t(u"自宅郵便"));
    v.homeAddress1 = Text::trim(t(u"自宅住前"));
    v.homeAddress2 = Text::trim(t(u"自宅住後"));
    v.homePhone = Text::trim(t(u"自宅電話"));

    v.email = Text::trim(t(u"選手EMID"));
    v.mobile = Text::trim(t(u"選手携帯"));
    v.height = Text::trim(t(u"選手身長"));
    v.weight = Text::trim(t(u"選手体重"));
    v.blood = indexOfCode(t(u"選手血液"), {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                            QStringLiteral("3")});

    // A foot size not in the list leaves the blank entry of the cleared page.
    const QString foot = t(u"選手足長");
    const int footIndex = Text::trim(foot).isEmpty() ? 0 : FootSizeIndex(foot);
    v.footSize = footIndex < 0 ? 0 : footIndex;

    v.nationality = t(u"選手国籍") == QLatin1String("02") ? 1 : 0;
    return v;
}

long long writeRow(Db& db, const FieldValues& fields, long long overwriteSeqNo)
{
    const QString table = QStringLiteral("競技者情報");
    if (overwriteSeqNo < 0)
        return insertRow(db, table, fields).toLongLong();
    updateRows(db, table, fields, QStringLiteral("SeqNo = :seq"), {{QStringLiteral(":seq"), overwriteSeqNo}});
    return overwriteSeqNo;
}

// The match key of the row to overwrite (a null text when it holds none), or
// nothing when the row is no longer one of the current organisation's rows.
std::optional<QString> storedMatchKey(Db& db, const QString& team, long long seqNo)
{
    Query q = swimmerQuery(db, QStringLiteral("SELECT 反映キー FROM 競技者情報"), team, seqNo);
    if (!q.next())
        return std::nullopt;
    return q.isNull(QStringLiteral("反映キー")) ? QString() : q.text(QStringLiteral("反映キー"));
}

// The current organisation's registrations counted afresh from its athlete rows
// (every row when no organisation is current), in the caller's transaction, and
// written into its organisation record (the installation's own organisation when
// none is current, ownTeamQuery), as every organisation file sends them
// (CountRegistrations). An organisation without athletes gets zeros. Returns the number of athlete
// rows counted over, transferred ones included (the athlete count the screen
// shows). Throws AppError when a read or the write fails.
int recountInto(Db& db, const QString& team)
{
    RegistrationCounts all;
    for (const RegistrationCounts& c : CountRegistrations(db, team)) {
        all.rows += c.rows;
        all.maleMain += c.maleMain;
        all.femaleMain += c.femaleMain;
        all.maleSub += c.maleSub;
        all.femaleSub += c.femaleSub;
    }
    Query t = ownTeamQuery(db, QStringLiteral("SELECT rowid AS rid FROM 登録団体情報"), team);
    if (!t.next())
        return all.rows;
    // The four are written as numbers: their plain decimal digits.
    updateRows(db, QStringLiteral("登録団体情報"),
               {{QStringLiteral("男登録数"), QString::number(all.maleMain)},
                {QStringLiteral("女登録数"), QString::number(all.femaleMain)},
                {QStringLiteral("男副登録"), QString::number(all.maleSub)},
                {QStringLiteral("女副登録"), QString::number(all.femaleSub)}},
               QStringLiteral("rowid = :rid"), {{QStringLiteral(":rid"), t.value(QStringLiteral("rid"))}});
    return all.rows;
}

AppError noCurrentRecord()
{
    return AppError(DbError::NoCurrentRecord, QStringLiteral("カレント レコードがありません。"),
                    QStringLiteral("SaveSwimmerRecord"));
}

} // namespace

const QStringList& SchoolCategoryEntries()
{
    static const QStringList entries{QStringLiteral("０：幼児"), QStringLiteral("１：小学"), QStringLiteral("２：中学"),
                                     QStringLiteral("３：高校"), QStringLiteral("４：大学"), QStringLiteral("５：一般"),
                                     QStringLiteral("６：高専")};
    return entries;
}

// ---- picker -------------------------------------------------------------------

int CountSwimmers(const QString& teamNo)
{
    Db db(DbFile::Main);
    Query q = teamQuery(db, QStringLiteral("SELECT COUNT(*) AS n FROM 競技者情報"), teamNo);
    return q.next() ? q.integer(QStringLiteral("n")) : 0;
}

// ---- load ---------------------------------------------------------------------

std::optional<LoadedSwimmer> FindSwimmerRecord(const QString& teamNo, const QString& pickerText)
{
    // An item ends in its athlete's SeqNo: the one row it can name is read by its
    // key, not looked for among the organisation's rows.
    const std::optional<qint64> seq = SwimmerPicker::seqNoOf(pickerText);
    if (!seq)
        return std::nullopt;
    Db db(DbFile::Main);
    Query q = swimmerQuery(db, QStringLiteral("SELECT * FROM 競技者情報"), teamNo, *seq);
    if (!q.next() ||
        SwimmerPicker::itemText(q.text(QStringLiteral("氏名漢字")), q.text(QStringLiteral("生年月日")), *seq) != pickerText)
        return std::nullopt;
    LoadedSwimmer s;
    s.seqNo = *seq;
    s.values = valuesOfRow(q);
    s.entryTimes = q.text(QStringLiteral("大会TIME"));
    s.longCourseTimes = q.text(QStringLiteral("長水TIME"));
    s.shortCourseTimes = q.text(QStringLiteral("短水TIME"));
    return s;
}

// ---- validation ---------------------------------------------------------------

QString regNoCheckDigitWarning()
{
    return QStringLiteral("   登録番号の内容に誤り（ナギサ連合発行の番号ではない）があります。");
}
QString oldRegNoLengthWarning() { return QStringLiteral("   旧登録番号の入力に誤り（入力桁数が不足）があります。"); }
QString gradeRangeWarning() { return QStringLiteral("学年の入力に誤りがあります"); }
QString kanaLengthWarning() { return QStringLiteral("氏名カナは、姓と名を合わせて 15 文字までです。"); }
Refusal kanaWidthRefusal()
{
    return Refusal{QStringLiteral("全角文字が含まれています。確認してください。"), MsgBox::Information, warningBoxTitle()};
}
QString samePersonQuestion(const QString& family, const QString& given)
{
    return QStringLiteral("同姓同名（氏名漢字＆生年月日＆性別）のデータが存在します。") + QChar(13) + Text::trim(family) +
           QLatin1Char(' ') + Text::trim(given) + QStringLiteral(" ：　登録内容を書き換えますか？");
}

namespace {

// A refusal of the validation: the focus goes to the control without selecting its
// text, except the grade box, whose one character is selected so that typing
// replaces it.
Refusal onField(Refusal r, const QString& field)
{
    r.field = field;
    r.selectAll = field == QLatin1String("Label12");
    return r;
}

// The birth date as stored: the three boxes as typed, with their slashes.
QString birthDateText(const SwimmerPageValues& v) { return v.year + QLatin1Char('/') + v.month + QLatin1Char('/') + v.day; }

Refusal message(const char* code, const QString& field)
{
    return onField(messageRefusal(QString::fromLatin1(code)), field);
}

Refusal warning(const QString& text, const QString& field)
{
    return onField(warningRefusal(text), field);
}

// A value longer than a field holds (a stored one, which its box shows whole):
// no export would send it either (FieldLimits::lengthProblem). Named by its field,
// as the exports name it, its box focused.
Outcome tooLongValue(const SwimmerPageValues& v)
{
    QString family = v.kanjiFamily, given = v.kanjiGiven, laidOut, boundary;
    ComposeKanjiName(family, given, laidOut, boundary);
    struct Shown {
        const char16_t* field;
        QString value;
        const char16_t* box;
    };
    const Shown shown[] = {
        {u"旧登番号", v.oldRegNo, u"Text11"},
        {u"氏名漢字", laidOut, u"氏名漢字1"},
        {u"副団番号", v.otherTeam, u"Text6"},
        {u"機密保護", v.password, u"Text3"},
        {u"勤務住前", v.workAddress1, u"Text7"},
        {u"勤務住後", v.workAddress2, u"Text8"},
        {u"勤務電話", v.workPhone, u"xTel2"},
        {u"自宅住前", v.homeAddress1, u"Text9"},
        {u"自宅住後", v.homeAddress2, u"Text10"},
        {u"自宅電話", v.homePhone, u"xTel3"},
        {u"選手EMID", v.email, u"Text2"},
        {u"選手携帯", v.mobile, u"Text4"},
        {u"選手身長", v.height, u"Text5"},
        {u"選手体重", v.weight, u"Text13"},
    };
    for (const Shown& s : shown)
        if (const auto why = FieldLimits::lengthProblem(s.value))
            return warning(QStringLiteral("   「%1」%2\r短くしてから登録してください。").arg(QString::fromUtf16(s.field), *why),
                           QString::fromUtf16(s.box));
    return std::nullopt;
}

} // namespace

Outcome CheckSwimmerFields(const SwimmerPageValues& v)
{
    // Registration number: none or seven characters once trimmed, as every import
    // takes it (SwimmerValues); the check digit on the trimmed number.
    const QString regTrimmed = SwimmerValues::registrationNumber(v.regNo);
    if (!regTrimmed.isEmpty() && regTrimmed.size() != 7)
        return message("E107", QStringLiteral("FM1TRNO"));
    if (regTrimmed.size() == 7) {
        // The check digit of a number typed here; the number stored for the athlete,
        // unchanged, is kept (one the federation's file gave), unless it is no
        // number of seven half-width digits at all.
        int bad = 0;
        CheckRegistrationNumber(regTrimmed, bad);
        if (bad != 0 && (SwimmerValues::checkDigitTested(v.regNo, v.storedRegNo) || !Text::isDigits(regTrimmed, 7)))
            return warning(regNoCheckDigitWarning(), QStringLiteral("FM1TRNO"));
    }
    if (!SwimmerValues::isOldRegistrationNumber(v.oldRegNo))
        return warning(oldRegNoLengthWarning(), QStringLiteral("Text11"));

    // Names: a part that is blank after trimming is missing.
    if (Text::trim(v.kanjiFamily).isEmpty())
        return message("E100", QStringLiteral("氏名漢字1"));
    if (Text::trim(v.kanjiGiven).isEmpty())
        return message("E100", QStringLiteral("氏名漢字2"));
    // The kana name by the page's one rule (SwimmerValues::kanaFault): both parts;
    // both with the blank between them fit the stored kana name, which is never
    // cut; half-width only, as each box takes it when left.
    switch (SwimmerValues::kanaFault(v.kanaFamily, v.kanaGiven)) {
    case SwimmerValues::KanaFault::None: break;
    case SwimmerValues::KanaFault::NoFamily: return message("E102", QStringLiteral("氏名カナ1"));
    case SwimmerValues::KanaFault::NoGiven: return message("E102", QStringLiteral("氏名カナ2"));
    case SwimmerValues::KanaFault::TooLong: return warning(kanaLengthWarning(), QStringLiteral("氏名カナ2"));
    case SwimmerValues::KanaFault::WideFamily: return onField(kanaWidthRefusal(), QStringLiteral("氏名カナ1"));
    case SwimmerValues::KanaFault::WideGiven: return onField(kanaWidthRefusal(), QStringLiteral("氏名カナ2"));
    }

    if (v.sex < 0)
        return message("E101", QStringLiteral("FM1TRNO"));

    if (v.year.size() != 4 || v.year == Text::spaces(4))
        return message("E112", QStringLiteral("FM1YYYY"));
    if (v.month.size() != 2 || v.month == Text::spaces(2))
        return message("E112", QStringLiteral("FM1MMMM"));
    if (v.day.size() != 2 || v.day == Text::spaces(2))
        return message("E112", QStringLiteral("FM1DDDD"));
    // The three boxes together a real date, as every import takes it: a box edited
    // after the day box was left is tested here.
    if (SwimmerValues::problem(QStringLiteral("生年月日"), birthDateText(v)))
        return message("E112", QStringLiteral("FM1YYYY"));

    if (v.category < 0)
        return message("E120", QStringLiteral("Combo4"));
    const int c = v.category;
    if ((c == 1 || c == 2 || c == 3 || c == 4 || c == 6) && v.grade.isEmpty())
        return message("E105", QStringLiteral("Label12"));
    // A grade typed is held to its category as the grade box holds it when left
    // (one digit from 1 to the category's highest): a grade the box refuses is
    // never saved, whichever box was left last.
    if (!Text::trim(v.grade).isEmpty() && !SwimmerValues::highestGrade(c).isEmpty() &&
        !SwimmerValues::isGrade(c, v.grade))
        return warning(gradeRangeWarning(), QStringLiteral("Label12"));

    if (v.regKind < 0)
        return message("E211", QStringLiteral("Option3(0)"));

    // The old number and the password as every path tests them where they are
    // stored (SwimmerValues::isOldRegistrationNumber above, isStoredPassword); the
    // password as typed here: four digits.
    if (v.password.size() >= 1 && v.password.size() <= 3)
        return message("E173", QStringLiteral("Text3"));
    // A stored password not in the stored form (not four digits first), shown
    // whole: refused as every export refuses it, never cut. One in the stored form
    // was read as its four digits when loaded, as the exports send it.
    if (v.password.size() > 4)
        return message("E173", QStringLiteral("Text3"));
    if (v.password.size() == 4 && !Text::isDigits(v.password))
        return message("E173", QStringLiteral("Text3"));
    if (!v.password.isEmpty()) {
        // The form rules above leave the conversion nothing to refuse; an
        // installation whose constants cannot convert gives the marker.
        QString stored = v.password;
        if (ConvertSwimmerPassword(QStringLiteral("1"), stored) || stored == QLatin1String("1"))
            return message("E173", QStringLiteral("Text3"));
    }

    bool anyDiscipline = false;
    for (bool d : v.disciplines)
        anyDiscipline = anyDiscipline || d;
    if (!anyDiscipline)
        return message("E121", QStringLiteral("Check1(0)"));
    return tooLongValue(v);
}

namespace {

// The page's athlete as the same-person rule compares it: the two name boxes, the
// sex ("2" for 女, else "1") and the three date boxes.
SamePerson::Person pagePerson(const SwimmerPageValues& v)
{
    return {Text::trim(v.kanjiFamily) + Text::trim(v.kanjiGiven), v.sex == 1 ? QStringLiteral("2") : QStringLiteral("1"),
            Text::trim(v.year) + QLatin1Char('/') + Text::trim(v.month) + QLatin1Char('/') + Text::trim(v.day)};
}

} // namespace

long long FindSamePerson(const QString& team, const SwimmerPageValues& v)
{
    Db db(DbFile::Main);
    const std::optional<SamePerson::Stored> same = SamePerson::Finder(db, team).find(pagePerson(v));
    return same ? same->seqNo : -1;
}

SwimmerValidation ValidateSwimmerInput(const QString& teamNo, const SwimmerPageValues& v, const Prompter& ask)
{
    SwimmerValidation r;
    r.refusal = CheckSwimmerFields(v);
    if (r.refusal)
        return r;
    const long long same = FindSamePerson(teamNo, v);
    if (same < 0)
        return r;
    // The database is closed again: the question may wait for its answer.
    const Question q{samePersonQuestion(v.kanjiFamily, v.kanjiGiven), MsgBox::YesNo, MsgBox::Exclamation,
                     warningBoxTitle()};
    if (ask(q) != MsgBox::AnsYes) {
        Refusal no;
        no.field = QStringLiteral("氏名漢字1");
        no.selectAll = false;
        r.refusal = no;
        return r;
    }
    r.samePersonSeqNo = same;
    return r;
}

// ---- save ---------------------------------------------------------------------

QString overwriteQuestion()
{
    return QStringLiteral("この選手データを上書きで登録しますか？") + QChar(13) + QLatin1Char(' ') + QChar(13) +
           QStringLiteral(" 'いいえ' を選ぶと新規データとして登録されます");
}

QString duplicateWarning() { return QStringLiteral("競技者が重複しています。"); }

QString duplicateWarning(const QString& storedPerson, const QString& storedTeamNo, const QString& teamNo)
{
    const QString who = !teamNo.isEmpty() && Text::trim(storedTeamNo) == Text::trim(teamNo)
                            ? storedPerson
                            : QStringLiteral("%1 (団体番号 %2)").arg(storedPerson, Text::trim(storedTeamNo));
    return duplicateWarning() + QStringLiteral("\r登録済みの競技者: ") + who;
}

QString numberHeldWarning(const QString& held)
{
    return QStringLiteral("   ") + held + QStringLiteral("。\r一つの登録番号を持てるのは一人の競技者だけです。");
}

namespace {

// The row the save writes: the same person the user chose to overwrite, the picked
// athlete, or a new one (-1); or none at all when the user cancels.
struct SaveTarget {
    long long seqNo = -1;
    bool pickedOverwrite = false;
    bool cancelled = false;
};

// The target of the save. The overwrite question of a picked athlete is asked
// here, before the database is opened, so that the file is not held while it
// waits for its answer.
SaveTarget chooseTarget(const SwimmerSaveRequest& request, const Prompter& ask)
{
    SaveTarget t;
    if (request.samePersonSeqNo >= 0) {
        t.seqNo = request.samePersonSeqNo;
    } else if (request.picked) {
        const int answer = ask(Question{overwriteQuestion(), MsgBox::YesNoCancel, MsgBox::Question, warningBoxTitle()});
        if (answer == MsgBox::AnsYes) {
            t.seqNo = request.shownSeqNo;
            t.pickedOverwrite = true;
        } else if (answer != MsgBox::AnsNo) {
            t.cancelled = true;
        }
    }
    return t;
}

// Where the row goes, on the open database: the organisation's record still there
// (it may have gone on another computer while the questions were open: the athlete
// would belong to none), the athlete to overwrite still there (its stored key
// read), a key left for a new one. A refusal that writes nothing, or nothing.
struct RowPlace {
    std::optional<QString> storedKey;
    std::optional<SwimmerSaveResult> refused;
};
RowPlace checkRowPlace(Db& db, const QString& teamNo, long long target)
{
    RowPlace place;
    const auto refuse = [&](SwimmerSaveResult::Kind kind, Refusal refusal) {
        SwimmerSaveResult r;
        r.kind = kind;
        r.refusal = std::move(refusal);
        place.refused = std::move(r);
        return place;
    };
    if (!Text::trim(teamNo).isEmpty())
        if (auto none = noCurrentTeam(db, teamNo))
            return refuse(SwimmerSaveResult::NoTeam, std::move(*none));
    if (target >= 0) {
        place.storedKey = storedMatchKey(db, teamNo, target);
        if (!place.storedKey)
            throw noCurrentRecord();
    } else if (auto why = FieldLimits::swimmerKeyProblem(db, 1)) {
        // A new athlete would get a key past the key range: nothing is written.
        return refuse(SwimmerSaveResult::NoKeyLeft, warningRefusal(*why));
    }
    return place;
}

// The athlete row as the page gives it, with the values the checks before the
// write compare: the kanji name laid out and the sex code.
struct PageRow {
    FieldValues fields;
    QString laidOut;
    QString sexCode;
};

PageRow rowOfPage(const SwimmerPageValues& v, SwimmerTimeCells& times, const QString& storedTeamNo,
                  const std::optional<QString>& storedKey)
{
    PageRow row;
    FieldValues& f = row.fields;
    const auto put = [&](const char16_t* name, const QVariant& value) { f.emplace_back(QString::fromUtf16(name), value); };

    QString family = v.kanjiFamily;
    QString given = v.kanjiGiven;
    QString boundary;
    // The name as the boxes hold it, never cut: a part an import kept longer than
    // its box is shown whole and saved whole.
    ComposeKanjiName(family, given, row.laidOut, boundary);

    if (v.sex == 0)
        row.sexCode = QStringLiteral("1");
    else if (v.sex == 1)
        row.sexCode = QStringLiteral("2");

    put(u"登録番号", SwimmerValues::registrationNumber(v.regNo));
    put(u"団体番号", storedTeamNo);
    put(u"副団番号", v.otherTeam);
    if (v.regKind >= 0)
        put(u"主副登録", QString::number(v.regKind + 1));
    put(u"旧登番号", v.oldRegNo);
    put(u"氏名漢字", row.laidOut);
    put(u"氏名カナ", ComposeKanaName(v.kanaFamily, v.kanaGiven));
    if (!row.sexCode.isEmpty())
        put(u"男女性別", row.sexCode);
    put(u"生年月日", birthDateText(v));
    if (!v.grade.isEmpty()) {
        // A grade beyond an integer (a stored "1e300") is saved as none.
        const std::optional<int> grade = Text::wholeVal(v.grade);
        put(u"選手学年", grade ? QString::number(*grade) : QStringLiteral(""));
    }
    if (v.category >= 0)
        put(u"選手学種", QString::number(v.category));
    QString flags;
    for (bool d : v.disciplines)
        flags += d ? QLatin1Char('1') : QLatin1Char(' ');
    if (!flags.contains(QLatin1Char('1')))
        flags = QStringLiteral("1     ");
    put(u"選手種目", flags);
    put(u"選手EMID", Text::trim(v.email));
    put(u"選手携帯", Text::trim(v.mobile));
    put(u"自宅郵便", Text::trim(v.homeZip));
    put(u"自宅住前", Text::trim(v.homeAddress1));
    put(u"自宅住後", Text::trim(v.homeAddress2));
    put(u"自宅電話", Text::trim(v.homePhone));
    put(u"勤務郵便", Text::trim(v.workZip));
    put(u"勤務住前", Text::trim(v.workAddress1));
    put(u"勤務住後", Text::trim(v.workAddress2));
    put(u"勤務電話", Text::trim(v.workPhone));
    put(u"大会TIME", JoinSwimmerTimes(times, 0));
    put(u"長水TIME", JoinSwimmerTimes(times, 1));
    put(u"短水TIME", JoinSwimmerTimes(times, 2));
    QString key;
    MakeMatchKey(row.sexCode, Text::mid(v.year, 3, 2) + v.month + v.day, v.kanjiFamily + QLatin1Char(' ') + v.kanjiGiven,
                 key);
    // A stored key that compares as the one made here stays as it is: the same
    // name, sex and birth date keep the key under which the federation knows the
    // athlete (an old-edition key without the blank inside a given name).
    if (storedKey && !storedKey->isNull() && ComparableMatchKey(*storedKey) == ComparableMatchKey(key))
        key = *storedKey;
    put(u"反映キー", key);
    put(u"発行依頼", v.regKind == 0 && v.idCard ? QStringLiteral("1") : QStringLiteral(" "));
    put(u"依頼指示", QStringLiteral(" "));
    put(u"次発年度", QString::number(Clock::today().year() + 3));
    put(u"期中異動", v.midYearTransfer ? QStringLiteral("1") : QStringLiteral("0"));
    put(u"登録日付", Sql::dateTimeText(Clock::now()));
    put(u"選手身長", v.height);
    put(u"選手体重", v.weight);
    if (v.blood >= 0)
        put(u"選手血液", QString::number(v.blood));
    const QStringList& feet = FootSizeEntries();
    put(u"選手足長", v.footSize > 0 && v.footSize < feet.size() ? feet[v.footSize] : Text::spaces(5));
    // The validation has refused any password that does not convert.
    QString password = v.password;
    (void)ConvertSwimmerPassword(QStringLiteral("1"), password);
    put(u"機密保護", password);
    put(u"氏名編集", row.laidOut);
    put(u"氏名境界", boundary);
    put(u"選手国籍", v.nationality == 1 ? QStringLiteral("02") : QStringLiteral("01"));
    put(u"異動済み", v.transferredOut ? QStringLiteral("1") : QStringLiteral("0"));
    put(u"予備２０", Text::spaces(5));
    return row;
}

// Why the row may not be stored beside the other athletes: a number another
// athlete holds (a number is one athlete's), or another athlete of any
// organisation that is this one by the rule of every path (SamePerson), refused
// as the table's unique index refuses the same name. Nothing when it may.
std::optional<std::pair<SwimmerSaveResult::Kind, Refusal>> refusedBesideOthers(Db& db, const SwimmerPageValues& v,
                                                                                const PageRow& row, long long target,
                                                                                const QString& teamNo)
{
    if (const auto holders = NumberHolders::Lookup(db)(v.regNo, target); !holders.empty()) {
        Refusal held = warningRefusal(numberHeldWarning(NumberHolders::heldText(v.regNo, holders, teamNo)));
        held.field = QStringLiteral("FM1TRNO");
        return std::pair(SwimmerSaveResult::NumberHeld, held);
    }
    const auto same = SamePerson::Finder(db).find({row.laidOut, row.sexCode, birthDateText(v)}, std::max(target, 0LL));
    if (!same)
        return std::nullopt;
    Query who(db, QStringLiteral("SELECT 氏名漢字, 男女性別, 生年月日 FROM 競技者情報 WHERE SeqNo = :s"));
    who.bind(QStringLiteral(":s"), same->seqNo).exec();
    const QString person = who.next() ? SwimmerValues::personLine(who.text(QStringLiteral("氏名漢字")),
                                                                  who.text(QStringLiteral("男女性別")),
                                                                  who.text(QStringLiteral("生年月日")))
                                      : QString();
    return std::pair(SwimmerSaveResult::Duplicate,
                     warningRefusal(person.isEmpty() ? duplicateWarning() : duplicateWarning(person, same->teamNo, teamNo)));
}

// A save refused after the database was opened: nothing of the athlete is
// stored; the counts are counted afresh all the same, and, as the recount on its
// own, a failure of theirs is not told.
SwimmerSaveResult refusedWithRecount(Db& db, Transaction& tx, const QString& teamNo, SwimmerSaveResult::Kind kind,
                                     Refusal refusal)
{
    SwimmerSaveResult r;
    r.kind = kind;
    r.refusal = std::move(refusal);
    try {
        recountInto(db, teamNo);
        tx.commit();
    } catch (const std::exception&) {
    }
    return r;
}

} // namespace

SwimmerSaveResult SaveSwimmerRecord(const SwimmerPageValues& v, SwimmerTimeCells& times, SwimmerSaveRequest& request,
                                    const Prompter& ask)
{
    const SaveTarget target = chooseTarget(request, ask);
    if (target.cancelled) {
        // Nothing is written; the counts are counted afresh all the same.
        RecountRegistrations(request.teamNo);
        return {};
    }

    Db db(DbFile::Main);
    // The athlete and the organisation's counts are written together or not at all.
    Transaction tx(db);
    RowPlace place = checkRowPlace(db, request.teamNo, target.seqNo);
    if (place.refused)
        return std::move(*place.refused);
    request.picked = false;

    const PageRow row = rowOfPage(v, times, request.storedTeamNo, place.storedKey);
    if (auto refused = refusedBesideOthers(db, v, row, target.seqNo, request.teamNo))
        return refusedWithRecount(db, tx, request.teamNo, refused->first, std::move(refused->second));

    SwimmerSaveResult r;
    try {
        r.seqNo = writeRow(db, row.fields, target.seqNo);
    } catch (const AppError& e) {
        if (e.number() != DbError::DuplicateKey)
            throw;
        return refusedWithRecount(db, tx, request.teamNo, SwimmerSaveResult::Duplicate, warningRefusal(duplicateWarning()));
    }
    // The organisation's counts counted afresh from its athletes, the one just
    // written included, in the same transaction; with them the number of its
    // athletes, for the count label.
    r.count = recountInto(db, request.teamNo);
    try {
        tx.commit();
    } catch (const AppError& e) {
        // The commit stands: the athlete is saved, which the page shows.
        if (e.number() != DbError::Unconfirmed)
            throw;
        r.unconfirmed = Notice{e.description(), MsgBox::Exclamation, warningBoxTitle()};
    }
    r.kind = target.seqNo < 0 ? SwimmerSaveResult::Added : SwimmerSaveResult::Overwritten;
    r.showCount = !target.pickedOverwrite;
    return r;
}

// ---- delete -------------------------------------------------------------------

std::optional<QString> ShownSwimmerToDelete(const QString& teamNo, long long seqNo, const SwimmerPageValues& v)
{
    if (seqNo < 0 || v.sex < 0)
        return std::nullopt;
    Db db(DbFile::Main);
    Query q = swimmerQuery(db, QStringLiteral("SELECT 氏名漢字, 氏名境界, 男女性別, 生年月日 FROM 競技者情報"), teamNo, seqNo);
    if (!q.next())
        return std::nullopt;
    // The page still shows this athlete: the typed names each found in its kanji
    // name, its sex and its birth date as typed.
    const QString stored = q.text(QStringLiteral("氏名漢字"));
    if (!stored.contains(Text::trim(v.kanjiFamily)) || !stored.contains(Text::trim(v.kanjiGiven)) ||
        q.text(QStringLiteral("男女性別")) != (v.sex == 1 ? QLatin1String("2") : QLatin1String("1")) ||
        SwimmerValues::birthDate(q.text(QStringLiteral("生年月日"))) != v.year + QLatin1Char('/') + v.month + QLatin1Char('/') + v.day)
        return std::nullopt;
    const KanjiNameParts name = SplitKanjiName(stored, q.text(QStringLiteral("氏名境界")));
    return name.family + QLatin1Char(' ') + name.given;
}

QString deleteQuestion(const QString& name)
{
    return QStringLiteral("表示されている競技者  ：　") + name + QStringLiteral("  の情報を削除しますか？");
}

QString deleteNeedsPickWarning() { return QStringLiteral("   一端、登録競技者を検索した後に削除指示を行って下さい。"); }

bool DeleteSwimmer(const QString& teamNo, long long seqNo)
{
    Db db(DbFile::Main);
    return swimmerQuery(db, QStringLiteral("DELETE FROM 競技者情報"), teamNo, seqNo).rowsAffected() > 0;
}

// ---- recount ------------------------------------------------------------------

void RecountRegistrations(const QString& teamNo)
{
    try {
        Db db(DbFile::Main);
        Transaction tx(db);
        recountInto(db, teamNo);
        tx.commit();
    } catch (const std::exception&) {
        // The recount reports nothing; the record keeps what it had.
    }
}
