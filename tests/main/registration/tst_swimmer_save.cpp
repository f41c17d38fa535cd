// The athlete page's validation and save without a screen: the page's values in,
// the refusal (box and field to focus) or the row written out; the same-person and
// overwrite questions answered by a scripted prompter, which also records the
// database files held open while each question waits.
#include "Clock.h"
#include "FieldChecks.h"
#include "Messages.h"
#include "MsgBox.h"
#include "OpenHandles.h"
#include "RegistrationKit.h"
#include "SwimmerRecord.h"
#include "TeamFilter.h"
#include "TestSupport.h"

#include <QtTest>
#include <deque>

namespace {

using kit::badRegNo;
using kit::goodRegNo;
using kit::insertRow;
using kit::u;
using kit::validSwimmer;

const QString kTeam = QStringLiteral("13001");
const QString kWarnTitle = QStringLiteral("KAIRON/Win");

// "name=value" changes of the page values; the choices take their index.
void apply(SwimmerPageValues& v, const QString& change)
{
    const QString name = change.section('=', 0, 0);
    const QString value = change.section('=', 1);
    QString* texts[] = {&v.regNo, &v.oldRegNo, &v.kanjiFamily, &v.kanjiGiven, &v.kanaFamily, &v.kanaGiven,
                        &v.year, &v.month, &v.day, &v.grade, &v.password};
    const char* textNames[] = {"regNo", "oldRegNo", "kanjiFamily", "kanjiGiven", "kanaFamily", "kanaGiven",
                               "year", "month", "day", "grade", "password"};
    for (size_t i = 0; i < std::size(texts); ++i)
        if (name == QLatin1String(textNames[i])) {
            *texts[i] = value;
            return;
        }
    if (name == u("sex"))
        v.sex = value.toInt();
    else if (name == u("category"))
        v.category = value.toInt();
    else if (name == u("regKind"))
        v.regKind = value.toInt();
    else if (name == u("disciplines"))
        v.disciplines = {};
    else
        qWarning("unknown change %s", qPrintable(change));
}

// Answers questions from a script and records them, with the database files that
// were open while each one waited for its answer.
struct ScriptedPrompter {
    std::deque<int> answers;
    QList<Question> asked;
    QStringList openWhileAsked;

    Prompter prompter()
    {
        return [this](const Question& q) {
            asked << q;
            openWhileAsked += OpenHandles::current();
            if (answers.empty()) {
                qWarning("unexpected question: %s", qPrintable(q.text));
                return int(MsgBox::AnsCancel);
            }
            const int a = answers.front();
            answers.pop_front();
            return a;
        };
    }
};

// 山田 太郎 as stored, male, 2010/05/06, of an organisation.
long long insertYamada(const QString& team = kTeam)
{
    return insertRow(u("競技者情報"), {{u("団体番号"), team},
                                       {u("氏名漢字"), u("山田　太郎　　　")},
                                       {u("氏名境界"), u("2")},
                                       {u("男女性別"), u("1")},
                                       {u("生年月日"), u("2010/05/06")},
                                       {u("氏名カナ"), u("ﾔﾏﾀﾞ ﾀﾛｳ")},
                                       {u("選手血液"), u("1")}});
}

QString swimmerField(long long seq, const QString& field)
{
    return fieldOf(u("競技者情報"), field, QStringLiteral("SeqNo = %1").arg(seq)).toString();
}

// The clock fixed, and the organisation kTeam registered (a save refuses an
// organisation without its record).
void prepare()
{
    Clock::setFixed(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
    teamRecord(kTeam);
}

// The save of a page of the organisation kTeam, loaded and current, with no athlete
// picked, as the registration screen asks for it.
SwimmerSaveRequest saveRequest(long long samePersonSeqNo = -1, const QString& current = kTeam)
{
    SwimmerSaveRequest r;
    r.teamNo = current;
    r.storedTeamNo = kTeam;
    r.samePersonSeqNo = samePersonSeqNo;
    return r;
}

// The save of the page of the athlete picked on the screen.
SwimmerSaveRequest pickedRequest(long long shownSeqNo)
{
    SwimmerSaveRequest r = saveRequest();
    r.picked = true;
    r.shownSeqNo = shownSeqNo;
    return r;
}

SwimmerTimeCells noTimes() { return {}; }

} // namespace

class TestSwimmerSave : public QObject {
    Q_OBJECT
private slots:
    // ---- the field rules ---------------------------------------------------------
    // changes to a valid page; the refusal's box (a message code or a fixed
    // warning) and the control that takes the focus; empty: accepted.
    void fieldRules_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("field");
        const QString grade = kit::gradeWarning;
        QTest::newRow("valid") << QStringList{} << "" << "";
        QTest::newRow("number of six") << QStringList{"regNo=123456"} << "E107" << "FM1TRNO";
        QTest::newRow("number of seven blanks") << QStringList{"regNo=       "} << "" << "";
        QTest::newRow("wrong check digit") << QStringList{"regNo=" + badRegNo()} << kit::checkDigitWarning << "FM1TRNO";
        // Blanks at either end are left out before the test, as every import has it.
        QTest::newRow("six digits and a blank") << QStringList{"regNo= " + badRegNo().left(6)} << "E107" << "FM1TRNO";
        QTest::newRow("six digits and a full-width blank") << QStringList{"regNo=123456　"} << "E107" << "FM1TRNO";
        QTest::newRow("check digit of the number between full-width blanks")
            << QStringList{"regNo=　" + badRegNo() + "　"} << kit::checkDigitWarning << "FM1TRNO";
        QTest::newRow("a birth date that is no day of the calendar")
            << QStringList{"year=2001", "month=02", "day=30"} << "E112" << "FM1YYYY";
        QTest::newRow("old number of eleven") << QStringList{"oldRegNo=12345678901"} << kit::oldNumberWarning
                                              << "Text11";
        QTest::newRow("family name blank") << QStringList{"kanjiFamily=        "} << "E100" << "氏名漢字1";
        QTest::newRow("given name empty") << QStringList{"kanjiGiven="} << "E100" << "氏名漢字2";
        QTest::newRow("kana family empty") << QStringList{"kanaFamily="} << "E102" << "氏名カナ1";
        QTest::newRow("kana given empty") << QStringList{"kanaGiven="} << "E102" << "氏名カナ2";
        // Both kana parts with the blank between them fit the sixteen characters
        // stored, or the page says so: nothing is cut.
        QTest::newRow("kana of eight and eight")
            << QStringList{"kanaFamily=ｱｲｳｴｵｶｷｸ", "kanaGiven=ｹｺｻｼｽｾｿﾀ"} << kit::kanaLengthWarning << "氏名カナ2";
        QTest::newRow("kana of seven and eight")
            << QStringList{"kanaFamily=ｱｲｳｴｵｶｷ", "kanaGiven=ｹｺｻｼｽｾｿﾀ"} << "" << "";
        QTest::newRow("kana of seven and eight, blanks around")
            << QStringList{"kanaFamily= ｱｲｳｴｵｶｷ", "kanaGiven=ｹｺｻｼｽｾｿﾀ "} << "" << "";
        QTest::newRow("no sex: the number box") << QStringList{"sex=-1"} << "E101" << "FM1TRNO";
        QTest::newRow("year of three") << QStringList{"year=201"} << "E112" << "FM1YYYY";
        QTest::newRow("month of one") << QStringList{"month=5"} << "E112" << "FM1MMMM";
        QTest::newRow("day of blanks") << QStringList{"day=  "} << "E112" << "FM1DDDD";
        QTest::newRow("no category") << QStringList{"category=-1"} << "E120" << "Combo4";
        QTest::newRow("elementary without grade") << QStringList{"grade="} << "E105" << "Label12";
        QTest::newRow("elementary grade 7") << QStringList{"grade=7"} << grade << "Label12";
        QTest::newRow("high school grade 4") << QStringList{"category=3", "grade=4"} << grade << "Label12";
        QTest::newRow("general without grade") << QStringList{"category=5", "grade="} << "" << "";
        // The save holds a typed grade to its category as the grade box does.
        QTest::newRow("university grade 0") << QStringList{"category=4", "grade=0"} << grade << "Label12";
        QTest::newRow("technical college grade 0") << QStringList{"category=6", "grade=0"} << grade << "Label12";
        QTest::newRow("university grade a letter") << QStringList{"category=4", "grade=a"} << grade << "Label12";
        QTest::newRow("university grade 9") << QStringList{"category=4", "grade=9"} << "" << "";
        QTest::newRow("no registration kind") << QStringList{"regKind=-1"} << "E211" << "Option3(0)";
        QTest::newRow("password of three") << QStringList{"password=123"} << "E173" << "Text3";
        QTest::newRow("password with a letter") << QStringList{"password=12a4"} << "E173" << "Text3";
        QTest::newRow("password of four digits") << QStringList{"password=0420"} << "" << "";
        QTest::newRow("no discipline") << QStringList{"disciplines=none"} << "E121" << "Check1(0)";
        QTest::newRow("the first rule in order wins")
            << QStringList{"disciplines=none", "sex=-1", "kanaGiven="} << "E102" << "氏名カナ2";
    }
    void fieldRules()
    {
        QFETCH(QStringList, changes);
        QFETCH(QString, report);
        QFETCH(QString, field);
        TestFolder folder;
        prepare();
        SwimmerPageValues v = validSwimmer();
        for (const QString& c : changes)
            apply(v, c);
        const Outcome r = CheckSwimmerFields(v);
        VERIFY_BOXES(); // the rules show nothing themselves
        if (report.isEmpty()) {
            QVERIFY2(!r, r ? qPrintable(r->text) : "");
            return;
        }
        QVERIFY(r);
        const bool code = report.size() == 4 && report[0] == 'E';
        QCOMPARE(r->text, code ? MessageLine(report) : report);
        QCOMPARE(r->icon, code ? MsgBox::Critical : MsgBox::Exclamation);
        QCOMPARE(r->title, code ? messageBoxTitle() : kWarnTitle);
        QCOMPARE(r->field, field);
        // The grade comes back selected, so that typing replaces it; the other
        // fields get the focus as they are.
        QCOMPARE(r->selectAll, field == u("Label12"));

        // The whole-page check refuses the same way, without a question.
        ScriptedPrompter ask;
        const SwimmerValidation whole = ValidateSwimmerInput(kTeam, v, ask.prompter());
        QVERIFY(!whole.ok());
        QCOMPARE(whole.refusal->text, r->text);
        QCOMPARE(whole.refusal->field, field);
        QVERIFY(ask.asked.isEmpty());
    }

    // ---- the same person -----------------------------------------------------------
    void samePersonQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes: the stored athlete is to be overwritten") << int(MsgBox::AnsYes);
        QTest::newRow("no: refused, only the focus moves") << int(MsgBox::AnsNo);
    }
    void samePersonQuestion()
    {
        QFETCH(int, answer);
        TestFolder folder;
        prepare();
        insertRow(u("競技者情報"), {{u("団体番号"), kTeam}, {u("氏名漢字"), u("佐藤　花子　　　")},
                                    {u("男女性別"), u("2")}, {u("生年月日"), u("2010/05/06")}});
        const long long same = insertYamada();
        ScriptedPrompter ask;
        ask.answers = {answer};
        SwimmerPageValues v = validSwimmer();
        v.kanjiFamily = u(" 山田 "); // trimmed for the search and the question
        const SwimmerValidation r = ValidateSwimmerInput(kTeam, v, ask.prompter());
        VERIFY_BOXES();
        QCOMPARE(ask.asked.size(), 1);
        const Question& q = ask.asked.front();
        QCOMPARE(q.text, kit::samePersonQuestion("山田", "太郎"));
        QCOMPARE(q.buttons, MsgBox::YesNo);
        QCOMPARE(q.icon, MsgBox::Exclamation);
        QCOMPARE(q.title, kWarnTitle);
        // The search is over and its file closed before the question waits.
        QCOMPARE(ask.openWhileAsked, QStringList());
        if (answer == MsgBox::AnsYes) {
            QVERIFY(r.ok());
            QCOMPARE(r.samePersonSeqNo, same);
        } else {
            QVERIFY(!r.ok());
            QCOMPARE(r.refusal->text, QString()); // the question was the report
            QCOMPARE(r.refusal->field, u("氏名漢字1"));
            QCOMPARE(r.samePersonSeqNo, -1LL);
        }
    }

    void samePersonOfAnotherTeamIsNotAsked()
    {
        TestFolder folder;
        prepare();
        insertYamada(u("02002"));
        insertRow(u("競技者情報"), {{u("団体番号"), kTeam}, {u("氏名漢字"), u("山田　太郎　　　")},
                                    {u("男女性別"), u("2")}, {u("生年月日"), u("2010/05/06")}});
        ScriptedPrompter ask;
        const SwimmerValidation r = ValidateSwimmerInput(kTeam, validSwimmer(), ask.prompter());
        QVERIFY(r.ok());
        QCOMPARE(r.samePersonSeqNo, -1LL);
        QVERIFY(ask.asked.isEmpty());
        // With no organisation current every athlete is searched.
        ask.answers = {MsgBox::AnsNo};
        QVERIFY(!ValidateSwimmerInput(QString(), validSwimmer(), ask.prompter()).ok());
        QCOMPARE(ask.asked.size(), 1);
    }

    // ---- the save --------------------------------------------------------------------
    void newSwimmerIsAddedWithoutAQuestion()
    {
        TestFolder folder;
        prepare();
        ScriptedPrompter ask;
        SwimmerTimeCells times = noTimes();
        SwimmerSaveRequest request = saveRequest();
        const SwimmerSaveResult r = SaveSwimmerRecord(validSwimmer(), times, request, ask.prompter());
        VERIFY_BOXES();
        QVERIFY(ask.asked.isEmpty());
        QCOMPARE(r.kind, SwimmerSaveResult::Added);
        QVERIFY(!r.refusal);
        QVERIFY(r.showCount);
        QCOMPARE(r.count, 1);
        QCOMPARE(swimmerField(r.seqNo, u("氏名漢字")), u("山田　太郎　　　"));
        QCOMPARE(swimmerField(r.seqNo, u("団体番号")), kTeam);
        QCOMPARE(OpenHandles::current(), QStringList());
    }

    // The count after the save: the organisation's athletes as stored, counted with
    // its registrations (every athlete when no organisation is current).
    void countAfterTheSave_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("count");
        QTest::newRow("new athlete") << false << kTeam << 2;
        QTest::newRow("new athlete, no organisation current") << false << QString() << 3;
        QTest::newRow("same person overwritten") << true << kTeam << 2;
        QTest::newRow("same person overwritten, no organisation current") << true << QString() << 3;
    }
    void countAfterTheSave()
    {
        QFETCH(bool, overwrite);
        QFETCH(QString, current);
        QFETCH(int, count);
        TestFolder folder;
        prepare();
        insertRow(u("競技者情報"), {{u("団体番号"), kTeam}, {u("氏名漢字"), u("佐藤")}});
        insertRow(u("競技者情報"), {{u("団体番号"), u("27002")}, {u("氏名漢字"), u("鈴木")}});
        const long long same = overwrite ? insertYamada() : -1;
        ScriptedPrompter ask;
        SwimmerTimeCells times = noTimes();
        SwimmerSaveRequest request = saveRequest(same, current);
        const SwimmerSaveResult r = SaveSwimmerRecord(validSwimmer(), times, request, ask.prompter());
        QCOMPARE(r.kind, overwrite ? SwimmerSaveResult::Overwritten : SwimmerSaveResult::Added);
        QCOMPARE(r.count, count);
    }

    void samePersonChosenIsOverwrittenWithoutAQuestion()
    {
        TestFolder folder;
        prepare();
        const long long same = insertYamada();
        SwimmerSaveRequest request = pickedRequest(-1); // the same person's answer comes first
        request.samePersonSeqNo = same;
        ScriptedPrompter ask;
        SwimmerPageValues v = validSwimmer();
        v.email = u("new@example.jp");
        SwimmerTimeCells times = noTimes();
        const SwimmerSaveResult r = SaveSwimmerRecord(v, times, request, ask.prompter());
        QVERIFY(ask.asked.isEmpty());
        QCOMPARE(r.kind, SwimmerSaveResult::Overwritten);
        QCOMPARE(r.seqNo, same);
        QVERIFY(r.showCount);
        QCOMPARE(countRows(u("競技者情報")), 1);
        QCOMPARE(swimmerField(same, u("選手EMID")), u("new@example.jp"));
        QCOMPARE(swimmerField(same, u("選手血液")), u("1")); // no blood type chosen: kept
        QVERIFY(!request.picked);
    }

    // A picked athlete saved after its birth date changed: the three-way question,
    // asked before the database is opened.
    void overwriteQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("stillPicked");
        QTest::newRow("yes overwrites the picked athlete") << int(MsgBox::AnsYes) << int(SwimmerSaveResult::Overwritten)
                                                           << 1 << false;
        QTest::newRow("no adds a new athlete") << int(MsgBox::AnsNo) << int(SwimmerSaveResult::Added) << 2 << false;
        QTest::newRow("cancel writes nothing") << int(MsgBox::AnsCancel) << int(SwimmerSaveResult::Cancelled) << 1
                                               << true;
    }
    void overwriteQuestion()
    {
        QFETCH(int, answer);
        QFETCH(int, kind);
        QFETCH(int, rows);
        QFETCH(bool, stillPicked);
        TestFolder folder;
        prepare();
        const long long picked = insertYamada();
        SwimmerSaveRequest request = pickedRequest(picked);
        ScriptedPrompter ask;
        ask.answers = {answer};
        SwimmerPageValues v = validSwimmer();
        v.day = u("07");
        SwimmerTimeCells times = noTimes();
        const SwimmerSaveResult r = SaveSwimmerRecord(v, times, request, ask.prompter());
        VERIFY_BOXES();
        QCOMPARE(ask.asked.size(), 1);
        const Question& q = ask.asked.front();
        QCOMPARE(q.text, kit::overwriteText());
        QCOMPARE(q.buttons, MsgBox::YesNoCancel);
        QCOMPARE(q.icon, MsgBox::Question);
        QCOMPARE(q.title, kWarnTitle);
        QCOMPARE(ask.openWhileAsked, QStringList());
        QCOMPARE(int(r.kind), kind);
        QCOMPARE(countRows(u("競技者情報")), rows);
        QCOMPARE(request.picked, stillPicked);
        QCOMPARE(swimmerField(picked, u("生年月日")), answer == MsgBox::AnsYes ? u("2010/05/07") : u("2010/05/06"));
        // Overwriting the picked athlete leaves the count label alone.
        QCOMPARE(r.showCount, answer == MsgBox::AnsNo);
        QCOMPARE(OpenHandles::current(), QStringList());
    }

    // The same kanji name, sex and birth date as an athlete of another organisation:
    // the duplicate warning, naming the stored athlete and its organisation, comes
    // back for the screen to show once the file is closed; nothing is written.
    void duplicateComesBackAsItsWarning()
    {
        TestFolder folder;
        prepare();
        insertYamada(u("02002"));
        ScriptedPrompter ask;
        SwimmerTimeCells times = noTimes();
        SwimmerSaveRequest request = saveRequest();
        const SwimmerSaveResult r = SaveSwimmerRecord(validSwimmer(), times, request, ask.prompter());
        VERIFY_BOXES();
        QVERIFY(ask.asked.isEmpty());
        QCOMPARE(r.kind, SwimmerSaveResult::Duplicate);
        QVERIFY(r.refusal);
        QCOMPARE(r.refusal->text, kit::duplicateWarning + u("\r登録済みの競技者: 山田　太郎 (男, 2010/05/06) (団体番号 02002)"));
        QCOMPARE(r.refusal->icon, MsgBox::Exclamation);
        QCOMPARE(r.refusal->title, kWarnTitle);
        QCOMPARE(countRows(u("競技者情報")), 1);
        QCOMPARE(OpenHandles::current(), QStringList());
    }

    // A registration number is one athlete's: a save that would give the page's
    // number to a second athlete of the database (of any organisation, blanks
    // around the stored number alike) is refused naming the holder, with the focus
    // on the number box, and nothing is written; the athlete that holds it saves
    // it over itself.
    void aNumberAnotherAthleteHoldsIsNotSaved_data()
    {
        QTest::addColumn<QString>("holderTeam");  // the team of the stored 鈴木 花子 holding the page's number
        QTest::addColumn<int>("answer");          // to the overwrite question of the picked 山田 太郎; 0: nothing picked
        QTest::addColumn<bool>("yamadaHolds");    // the picked 山田 太郎 holds the number instead of 鈴木 花子
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("holder");      // named in the warning; empty: none
        const QString suzuki = u("鈴木　花子 (女, 2011/02/03)");
        QTest::newRow("a new athlete, the number held in the organisation")
            << kTeam << 0 << false << int(SwimmerSaveResult::NumberHeld) << suzuki;
        QTest::newRow("a new athlete, the number held in another organisation")
            << u("02002") << 0 << false << int(SwimmerSaveResult::NumberHeld) << suzuki + u(" (団体番号 02002)");
        QTest::newRow("the picked athlete overwritten, another holds it")
            << kTeam << int(MsgBox::AnsYes) << false << int(SwimmerSaveResult::NumberHeld) << suzuki;
        QTest::newRow("the picked athlete that holds it, overwritten")
            << kTeam << int(MsgBox::AnsYes) << true << int(SwimmerSaveResult::Overwritten) << QString();
        QTest::newRow("the picked athlete that holds it, saved as a new one")
            << kTeam << int(MsgBox::AnsNo) << true << int(SwimmerSaveResult::NumberHeld) << u("山田　太郎 (男, 2010/05/06)");
    }
    void aNumberAnotherAthleteHoldsIsNotSaved()
    {
        QFETCH(QString, holderTeam);
        QFETCH(int, answer);
        QFETCH(bool, yamadaHolds);
        QFETCH(int, kind);
        QFETCH(QString, holder);
        TestFolder folder;
        prepare();
        const QString held = u(" ") + goodRegNo() + u("　");
        const long long yamada = insertYamada();
        insertRow(u("競技者情報"), {{u("団体番号"), holderTeam}, {u("氏名漢字"), u("鈴木　花子　　　")}, {u("男女性別"), u("2")},
                                    {u("生年月日"), u("2011/02/03")}, {u("登録番号"), yamadaHolds ? QVariant() : held}});
        if (yamadaHolds) {
            Db db(DbFile::Main);
            Query q(db, QStringLiteral("UPDATE 競技者情報 SET 登録番号 = :n WHERE SeqNo = :s"));
            q.bind(QStringLiteral(":n"), held).bind(QStringLiteral(":s"), yamada).exec();
        }
        SwimmerPageValues v = validSwimmer();
        v.day = u("07");
        ScriptedPrompter ask;
        SwimmerSaveRequest request = answer == 0 ? saveRequest() : pickedRequest(yamada);
        if (answer != 0)
            ask.answers = {answer};
        SwimmerTimeCells times = noTimes();
        const int before = countRows(u("競技者情報"));
        const SwimmerSaveResult r = SaveSwimmerRecord(v, times, request, ask.prompter());
        VERIFY_BOXES();
        QCOMPARE(int(r.kind), kind);
        QCOMPARE(countRows(u("競技者情報")), before);
        QCOMPARE(swimmerField(yamada, u("生年月日")), kind == SwimmerSaveResult::Overwritten ? u("2010/05/07") : u("2010/05/06"));
        if (holder.isEmpty()) {
            QVERIFY(!r.refusal);
            return;
        }
        QVERIFY(r.refusal);
        QCOMPARE(r.refusal->text, u("   ") + goodRegNo() + u(" は ") + holder +
                                      u(" の登録番号です。\r一つの登録番号を持てるのは一人の競技者だけです。"));
        QCOMPARE(r.refusal->icon, MsgBox::Exclamation);
        QCOMPARE(r.refusal->title, kWarnTitle);
        QCOMPARE(r.refusal->field, u("FM1TRNO"));
        QCOMPARE(OpenHandles::current(), QStringList());
    }

    // The athletes' keys stay inside the key range (Long): with the key counter at its
    // end a new athlete is refused with its own warning and nothing is written; the
    // last key is given out, and an athlete already stored is still saved over.
    void keysStayInsideTheKeyRange_data()
    {
        QTest::addColumn<qint64>("counter");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("seqNo");
        QTest::newRow("no key left") << qint64(2147483647) << false << int(SwimmerSaveResult::NoKeyLeft) << qint64(-1);
        QTest::newRow("the last key") << qint64(2147483646) << false << int(SwimmerSaveResult::Added) << qint64(2147483647);
        QTest::newRow("no key left, the same person saved over") << qint64(2147483647) << true
                                                                 << int(SwimmerSaveResult::Overwritten) << qint64(1);
    }
    void keysStayInsideTheKeyRange()
    {
        QFETCH(qint64, counter);
        QFETCH(bool, overwrite);
        QFETCH(int, kind);
        QFETCH(qint64, seqNo);
        TestFolder folder;
        prepare();
        const long long same = overwrite ? insertYamada() : -1;
        {
            Db db(DbFile::Main);
            db.execute(u("DELETE FROM sqlite_sequence WHERE name = '競技者情報'"));
            db.execute(u("INSERT INTO sqlite_sequence (name, seq) VALUES ('競技者情報', :s)"), {{u(":s"), counter}});
        }
        const int before = countRows(u("競技者情報"));
        ScriptedPrompter ask;
        SwimmerTimeCells times = noTimes();
        SwimmerSaveRequest request = saveRequest(same);
        const SwimmerSaveResult r = SaveSwimmerRecord(validSwimmer(), times, request, ask.prompter());
        VERIFY_BOXES();
        QCOMPARE(int(r.kind), kind);
        QCOMPARE(r.seqNo, seqNo);
        QCOMPARE(countRows(u("競技者情報")), before + (kind == SwimmerSaveResult::Added ? 1 : 0));
        QCOMPARE(OpenHandles::current(), QStringList());
        if (kind != SwimmerSaveResult::NoKeyLeft) {
            QVERIFY(!r.refusal);
            QCOMPARE(countRows(u("競技者情報"), QStringLiteral("SeqNo = %1").arg(seqNo)), 1);
            return;
        }
        QVERIFY(r.refusal);
        QCOMPARE(r.refusal->text, u("競技者番号（SeqNo）が上限の 2147483647 を超えるため、これ以上競技者を登録できません。"));
        QCOMPARE(r.refusal->icon, MsgBox::Exclamation);
        QCOMPARE(r.refusal->title, kWarnTitle);
    }

    // After every save the organisation's four counts are counted afresh from its
    // athletes, whatever the stored counts said (9 each, stale): the athlete saved,
    // its companions and nothing else. The companions: a female main athlete that
    // counts, a male sub registration without a transfer mark (not counted) and a
    // male main athlete of another organisation.
    // stored: the row overwritten ("sex,kind,transferred", an empty mark for none),
    // empty for a new athlete; answer: to the overwrite question of a picked
    // athlete (Yes overwrites, Cancel writes nothing).
    void countsAreCountedAfreshAfterEverySave_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("counts"); // 男登録数 女登録数 男副登録 女副登録
        const int yes = MsgBox::AnsYes;
        const int added = SwimmerSaveResult::Added;
        const int overwritten = SwimmerSaveResult::Overwritten;
        QTest::newRow("new male main") << "" << QStringList{} << yes << added << "1 1 0 0";
        QTest::newRow("new female sub") << "" << QStringList{"sex=1", "regKind=1"} << yes << added << "0 1 0 1";
        QTest::newRow("new, not registered") << "" << QStringList{"regKind=2"} << yes << added << "0 1 0 0";
        QTest::newRow("new, transferred out") << "" << QStringList{"transferred"} << yes << added << "0 1 0 0";
        QTest::newRow("main to sub") << "1,1,0" << QStringList{"regKind=1"} << yes << overwritten << "0 1 1 0";
        QTest::newRow("female main to male main") << "2,1,0" << QStringList{} << yes << overwritten << "1 1 0 0";
        QTest::newRow("back from a transfer") << "1,1,1" << QStringList{} << yes << overwritten << "1 1 0 0";
        QTest::newRow("no transfer mark before, \"0\" written") << "1,1," << QStringList{} << yes << overwritten
                                                                << "1 1 0 0";
        QTest::newRow("transferred out") << "1,1,0" << QStringList{"transferred"} << yes << overwritten << "0 1 0 0";
        // Nothing written: the stored athletes are counted all the same.
        QTest::newRow("cancelled") << "1,1,0" << QStringList{} << int(MsgBox::AnsCancel)
                                   << int(SwimmerSaveResult::Cancelled) << "1 1 0 0";
        QTest::newRow("duplicate of another organisation's athlete")
            << "" << QStringList{"kanjiFamily=他団", "kanjiGiven=選手"} << yes << int(SwimmerSaveResult::Duplicate)
            << "0 1 0 0";
    }
    void countsAreCountedAfreshAfterEverySave()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, changes);
        QFETCH(int, answer);
        QFETCH(int, kind);
        QFETCH(QString, counts);
        TestFolder folder;
        prepare();
        // The organisation's record (one record of the number) with counts that are not its athletes'.
        {
            Db db(DbFile::Main);
            db.execute(u("UPDATE 登録団体情報 SET 男登録数 = '    9', 女登録数 = '    9', 男副登録 = '    9', "
                         "女副登録 = '    9' WHERE 団体番号 = :no"),
                       {{QStringLiteral(":no"), kTeam}});
        }
        const auto companion = [](const QString& team, const QString& name, const QString& sex, const QString& regKind,
                                  const QVariant& transferred) {
            insertRow(u("競技者情報"), {{u("団体番号"), team}, {u("氏名漢字"), name}, {u("男女性別"), sex},
                                        {u("生年月日"), u("2001/01/01")}, {u("主副登録"), regKind},
                                        {u("異動済み"), transferred}});
        };
        companion(kTeam, u("佐藤　花子"), u("2"), u("1"), u("0"));
        companion(kTeam, u("鈴木　一郎"), u("1"), u("2"), QVariant());
        companion(u("02002"), u("他団　選手　　　"), u("1"), u("1"), u("0"));
        long long same = -1;
        if (!stored.isEmpty()) {
            const QStringList p = stored.split(QLatin1Char(','));
            const QVariant transferred = p[2].isEmpty() ? QVariant() : QVariant(p[2]);
            same = insertRow(u("競技者情報"), {{u("団体番号"), kTeam}, {u("氏名漢字"), u("山田　太郎　　　")},
                                               {u("男女性別"), p[0]}, {u("生年月日"), u("2010/05/06")},
                                               {u("主副登録"), p[1]}, {u("異動済み"), transferred}});
        }
        SwimmerPageValues v = validSwimmer();
        for (const QString& c : changes) {
            if (c == u("transferred"))
                v.transferredOut = true;
            else
                apply(v, c);
        }
        if (kind == SwimmerSaveResult::Duplicate) {
            v.year = u("2001");
            v.month = u("01");
            v.day = u("01");
        }
        // A stored athlete is the picked one, and the question is answered.
        SwimmerSaveRequest request = same >= 0 ? pickedRequest(same) : saveRequest();
        ScriptedPrompter ask;
        ask.answers = {answer};
        SwimmerTimeCells times = noTimes();
        const SwimmerSaveResult r = SaveSwimmerRecord(v, times, request, ask.prompter());
        QCOMPARE(int(r.kind), kind);
        QStringList now;
        for (const char* f : {"男登録数", "女登録数", "男副登録", "女副登録"})
            now << kit::teamField(u(f));
        QCOMPARE(now.join(QLatin1Char(' ')), counts);
        QCOMPARE(OpenHandles::current(), QStringList());
        // The count label's number: every athlete of the organisation, counted or not.
        if (kind == SwimmerSaveResult::Added || kind == SwimmerSaveResult::Overwritten)
            QCOMPARE(r.count, countRows(u("競技者情報"), QStringLiteral("団体番号 = '%1'").arg(kTeam)));
    }

    // The athlete and the counts are one transaction: when the organisation record
    // cannot take its counts, the athlete is not stored either.
    void swimmerAndCountsAreWrittenTogether()
    {
        TestFolder folder;
        prepare();
        Db(DbFile::Main).execute(u("UPDATE 登録団体情報 SET 男登録数 = '    0'"));
        Db(DbFile::Main).execute(u("CREATE TRIGGER refuse BEFORE UPDATE ON 登録団体情報 BEGIN "
                                   "SELECT RAISE(ABORT, 'refused'); END"));
        ScriptedPrompter ask;
        SwimmerTimeCells times = noTimes();
        SwimmerSaveRequest request = saveRequest();
        QVERIFY_THROWS_EXCEPTION(AppError, SaveSwimmerRecord(validSwimmer(), times, request, ask.prompter()));
        QCOMPARE(countRows(u("競技者情報")), 0);
        QCOMPARE(kit::teamField(u("男登録数")), u("    0"));
        QCOMPARE(OpenHandles::current(), QStringList());
        // Without the refusal the same save stores both.
        Db(DbFile::Main).execute(u("DROP TRIGGER refuse"));
        request = saveRequest();
        const SwimmerSaveResult r = SaveSwimmerRecord(validSwimmer(), times, request, ask.prompter());
        QCOMPARE(r.kind, SwimmerSaveResult::Added);
        QCOMPARE(countRows(u("競技者情報")), 1);
        QCOMPARE(kit::teamField(u("男登録数")), u("1"));
    }

    // The organisation's record deleted while the overwrite question was open (on
    // another computer): nothing is written and the refusal names the organisation.
    void organisationGoneWhileAsked()
    {
        TestFolder folder;
        prepare();
        const long long picked = insertYamada();
        SwimmerSaveRequest request = pickedRequest(picked);
        SwimmerTimeCells times = noTimes();
        SwimmerPageValues v = validSwimmer();
        v.day = u("07");
        const Prompter ask = [](const Question&) {
            Db(DbFile::Main).execute(u("DELETE FROM 登録団体情報"));
            return int(MsgBox::AnsYes);
        };
        const SwimmerSaveResult r = SaveSwimmerRecord(v, times, request, ask);
        QCOMPARE(r.kind, SwimmerSaveResult::NoTeam);
        QVERIFY(r.refusal);
        QCOMPARE(r.refusal->text, noCurrentTeamText(kTeam));
        QCOMPARE(countRows(u("競技者情報")), 1);
        QCOMPARE(fieldOf(u("競技者情報"), u("生年月日")).toString(), u("2010/05/06"));
        QCOMPARE(OpenHandles::current(), QStringList());
    }

    // The picked athlete was deleted meanwhile: the save fails without writing.
    void pickedSwimmerGoneFails()
    {
        TestFolder folder;
        prepare();
        const long long picked = insertYamada();
        Db(DbFile::Main).execute(u("DELETE FROM 競技者情報"));
        SwimmerSaveRequest request = pickedRequest(picked);
        ScriptedPrompter ask;
        ask.answers = {MsgBox::AnsYes};
        SwimmerTimeCells times = noTimes();
        QVERIFY_THROWS_EXCEPTION(AppError, SaveSwimmerRecord(validSwimmer(), times, request, ask.prompter()));
        QCOMPARE(countRows(u("競技者情報")), 0);
        QCOMPARE(OpenHandles::current(), QStringList());
    }
};

QTEST_MAIN(TestSwimmerSave)
#include "tst_swimmer_save.moc"
