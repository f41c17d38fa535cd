// Who may run the works that reach beyond one organisation's own data, in an
// installation of three organisations each with its own password: from each
// organisation's start, after the current record is deleted, and from the
// installation's own start; and one reading of an organisation's number (blanks
// of either width, a number two records carry).
#include "FlowKit.h"

#include "Clock.h"
#include "CommandLine.h"
#include "EntryClearPage.h"
#include "FdEntrySub.h"
#include "FormJOB02.h"
#include "FormMAIN1.h"
#include "FormPSLST.h"
#include "FormTMENU.h"
#include "Form初画面.h"
#include "GradePage.h"
#include "InitialisePage.h"
#include "InstallationOwner.h"
#include "Maintenance.h"
#include "MsgBox.h"
#include "NamePage.h"
#include "OLDATAR.h"
#include "OldTablesFixture.h"
#include "PASSWRD.h"
#include "RestorePage.h"
#include "Settings.h"
#include "State.h"
#include "SubmissionExport.h"
#include "TeamFilter.h"
#include "TeamRecord.h"
#include "Text.h"

#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using namespace flow;

namespace {

const QString kUseDate = QStringLiteral("2024/04/01");

// An organisation with its own password ("QRTP": the initial one, unchanged).
void addTeam(const QString& no, const QString& name, const QString& password)
{
    const QString code = password == Settings::defaultSystemPassword() ? password : MakePasswordCode(password, kUseDate);
    addRow(s("登録団体情報"), {{s("団体番号"), no},
                               {s("種別"), s("1     ")},
                               {s("団体名"), name},
                               {s("略称"), name.left(6)},
                               {s("機密保護"), code},
                               {s("使用日付"), kUseDate},
                               {s("使用回数"), s("0")},
                               {s("登録管理"), s("1")},
                               {s("登録日付"), s("2024-04-01 10:00:00")}});
}

// A pupil of 小学 1 whose birth date makes it 小学 3 on the fixed day, with an entry.
void addPupil(const QString& team, const QString& name)
{
    addRow(s("競技者情報"), {{s("団体番号"), team},
                             {s("氏名境界"), s("1")},
                             {s("主副登録"), s("1")},
                             {s("氏名漢字"), name},
                             {s("氏名カナ"), s("ﾅｷﾞｻ ﾀﾛｳ")},
                             {s("男女性別"), s("1")},
                             {s("生年月日"), s("2015/06/01")},
                             {s("選手学種"), s("1")},
                             {s("選手学年"), s("1")},
                             {s("選手種目"), s("1     ")},
                             {s("大会申込"), s("1")},
                             {s("異動済み"), s("0")}});
}

// The association 27001 (the installation's own organisation, its record the
// first), a club 27002 with its own password and a club 27003 still on the
// initial one, each with a pupil.
void installThree()
{
    FixtureRows rows;
    addTeam(s("27001"), s("渚水泳協会"), s("1357"));
    addTeam(s("27002"), s("渚スイミング"), s("2468"));
    addTeam(s("27003"), s("渚学園"), s("QRTP"));
    addPupil(s("27001"), s("協会一郎"));
    addPupil(s("27002"), s("渚二郎"));
    addPupil(s("27003"), s("学園三郎"));
}

// Every stored organisation record and athlete, to tell that nothing changed.
QString everything()
{
    return rowsText(s("SELECT quote(団体番号) AS c0, quote(機密保護) AS c1, quote(団体名) AS c2, quote(使用回数) AS c3 "
                      "FROM 登録団体情報 ORDER BY rowid"),
                    4) +
           rowsText(s("SELECT quote(団体番号) AS c0, quote(氏名漢字) AS c1, quote(選手学年) AS c2, quote(大会申込) AS c3 "
                      "FROM 競技者情報 ORDER BY rowid"),
                    4);
}

// The program started with `argument`, the password typed on the opening screen
// and 基本機能 pressed.
void startAndLogIn(const QString& argument, const QString& typed)
{
    CommandLine::setText(argument);
    Forms::show(Forms::load<Form初画面>());
    Form初画面& opening = shown<Form初画面>();
    type(findControl<QLineEdit>(opening, s("Text9")), typed);
    click(opening, "xCmdBtn2");
}

// The refusal a work shows from a log-in that is not the installation's own.
QString refusalOf(const QString& work)
{
    Db db(DbFile::Main);
    return notInstallationOwner(db, std::nullopt, work)->text;
}

// Answers every question Yes and keeps what was asked.
struct Answers {
    QStringList asked;
    Prompter yes()
    {
        return [this](const Question& q) {
            asked << q.text;
            return int(MsgBox::AnsYes);
        };
    }
};

} // namespace

class TestInstallationOwner : public QObject {
    Q_OBJECT
private slots:
    void init() { registerProgramScreens(); }
    void cleanup()
    {
        Forms::unloadAll();
        Navigation::reset();
        CommandLine::setText(QString());
    }

    // The works of every organisation from each start: offered to and run by the
    // installation's own organisation's log-in alone (started without a number or
    // with its own); a club's log-in (its own password, or the initial one it still
    // has) finds the choices off and every such work refused, nothing changed.
    void everyOrganisationWorkByStart_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("owner");
        QTest::newRow("installation's own, no number") << QString() << s("1357") << true;
        QTest::newRow("installation's own, its number") << s("27001") << s("1357") << true;
        QTest::newRow("club, its own password") << s("27002") << s("2468") << false;
        QTest::newRow("club on the initial password") << s("27003") << s("QRTP") << false;
    }
    void everyOrganisationWorkByStart()
    {
        QFETCH(QString, argument);
        QFETCH(QString, typed);
        QFETCH(bool, owner);
        TestFolder folder;
        Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        installThree();
        startAndLogIn(argument, typed);
        QVERIFY(state().ProvedTeamRow.has_value());
        click(shown<FormMAIN1>(), "基本機能2");
        FormTMENU& menu = shown<FormTMENU>();
        const QString before = everything();

        // The choice of every organisation on the grade and name pages.
        clickTab(menu.SSTab1, 2);
        clickTab(menu.SSTab4, 0);
        auto* grade = menu.page<GradePage>();
        QCOMPARE(grade->chkAllTeams->isEnabled(), owner);
        QVERIFY(!grade->chkAllTeams->isChecked());
        grabScreen(menu, owner ? s("InstallationOwner-grades-own") : s("InstallationOwner-grades-club"));
        clickTab(menu.SSTab4, 1);
        QCOMPARE(menu.page<NamePage>()->chkAllTeams->isEnabled(), owner);

        // ｼｽﾃﾑﾌｧｲﾙ初期化 and 保存データ復元: a club is refused before any question;
        // the installation's own log-in is asked (and answers No here).
        clickTab(menu.SSTab1, 1);
        clickTab(menu.SSTab3, 3);
        QVERIFY(menu.page<InitialisePage>()->isVisible());
        if (owner)
            MsgBox::expect(SYSTMINIT::question(), MsgBox::Question, MsgBox::AnsNo, warningBoxTitle());
        else
            MsgBox::expect(refusalOf(SYSTMINIT::workName()), MsgBox::Exclamation, MsgBox::AnsOK, warningBoxTitle());
        click(menu.page<InitialisePage>()->システム初期化);
        VERIFY_BOXES();
        clickTab(menu.SSTab3, 1);
        QVERIFY(menu.page<RestorePage>()->isVisible());
        if (owner)
            MsgBox::expect(s("ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀを復元します。よろしいですか?"), MsgBox::Information, MsgBox::AnsNo);
        else
            MsgBox::expect(refusalOf(s("保存データ復元")), MsgBox::Exclamation, MsgBox::AnsOK, warningBoxTitle());
        click(menu.page<RestorePage>()->データ復元);
        VERIFY_BOXES();
        QCOMPARE(everything(), before);

        // The works themselves, asked for every organisation however reached: each
        // asks the log-in's proof at its work.
        Answers answers;
        const std::optional<qint64> proof = state().ProvedTeamRow;
        const RunEnd grades = GAKUNENC::UpdateAllGrades(QString(), proof, answers.yes(), {});
        const RunEnd names = NAMEDATR::ReformatAllKanjiNames(QString(), proof, answers.yes(), {});
        const RunEnd entries = ENTRINIT::ClearAllEntries(QString(), proof, answers.yes(), {}).end;
        if (owner) {
            QCOMPARE(grades, RunEnd::Done);
            QCOMPARE(names, RunEnd::Done);
            QCOMPARE(entries, RunEnd::Done);
            // Every organisation's pupils: the clubs' too.
            QCOMPARE(countRows(s("競技者情報"), s("選手学年 = '3'")), 3);
            QCOMPARE(countRows(s("競技者情報"), s("大会申込 = '%1'").arg(Text::spaces(24))), 3);
            return;
        }
        QCOMPARE(grades, RunEnd::Refused);
        QCOMPARE(names, RunEnd::Refused);
        QCOMPARE(entries, RunEnd::Refused);
        QCOMPARE(answers.asked, (QStringList{refusalOf(s("学年一括更新（全ての団体の競技者）")),
                                             refusalOf(s("氏名一括編集（全ての団体の競技者）")),
                                             s(" 登録全データのクリアー処理ボタンが押されました。 \r対象：全ての団体の競技者の"
                                               "エントリーを初期化します。\r処理を実行しますか ？  "),
                                             refusalOf(s("エントリー初期化（全ての団体の競技者）"))}));
        QVERIFY(answers.asked[0].contains(s("システムを導入した団体（団体番号 27001　渚水泳協会）")));
        QCOMPARE(SYSTMINIT::InitializeDatabase(proof, answers.yes(), {}).end, RunEnd::Refused);
        QCOMPARE(everything(), before);
        // Its own athletes are the club's to update.
        QCOMPARE(GAKUNENC::UpdateAllGrades(state().CurrentTeamNo, proof, answers.yes(), {}), RunEnd::Done);
        QCOMPARE(countRows(s("競技者情報"), s("選手学年 = '3'")), 1);
        QCOMPARE(countRows(s("競技者情報"), s("選手学年 = '3' AND 団体番号 = '%1'").arg(argument)), 1);
    }

    // The installation's own organisation's record deleted on its page: its
    // password proves nothing any more. The choice goes off, and a proof kept from
    // before the deletion is refused at the work too (the installation's own
    // record is now another's).
    void deletedRecordProvesNothing()
    {
        TestFolder folder;
        installThree();
        startAndLogIn(QString(), s("1357"));
        FormMAIN1& main1 = shown<FormMAIN1>();
        const std::optional<qint64> before = state().ProvedTeamRow;
        QVERIFY(before.has_value());
        MsgBox::expect(TeamRows::deleteQuestion(s("27001"), s("渚水泳協会")), MsgBox::Question, MsgBox::AnsOK,
                       s("削除確認メッセージ"));
        MsgBox::expectAny();
        MsgBox::expect(TeamRows::deletedNotice(), MsgBox::Information);
        click(main1, "Command12");
        VERIFY_BOXES();
        QCOMPARE(countRows(s("登録団体情報"), s("団体番号 = '27001'")), 0);
        QVERIFY(!state().ProvedTeamRow.has_value());

        click(main1, "基本機能2");
        FormTMENU& menu = shown<FormTMENU>();
        clickTab(menu.SSTab1, 2);
        clickTab(menu.SSTab4, 0);
        QVERIFY(!menu.page<GradePage>()->chkAllTeams->isEnabled());
        const QString rows = everything();
        Answers answers;
        QCOMPARE(GAKUNENC::UpdateAllGrades(QString(), before, answers.yes(), {}), RunEnd::Refused);
        QCOMPARE(SYSTMINIT::InitializeDatabase(before, answers.yes(), {}).end, RunEnd::Refused);
        // The refusal names who can run the works now: the first record left.
        QVERIFY(answers.asked[0].contains(s("システムを導入した団体（団体番号 27002　渚スイミング）")));
        QCOMPARE(everything(), rows);
    }

    // The password sheet shows the code that opens an organisation: its own
    // organisation's sheet to anyone at an installation of one organisation (as
    // ever), another organisation's only with the installation's own password in
    // the current-password box.
    void passwordSheetOfAnotherOrganisation_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("typed");       // in 現パスワード
        QTest::addColumn<bool>("shown");
        QTest::newRow("own organisation, nothing typed") << QString() << QString() << true;
        QTest::newRow("club, nothing typed") << s("27002") << QString() << false;
        QTest::newRow("club, its own password") << s("27002") << s("2468") << false;
        QTest::newRow("club, the initial password") << s("27002") << s("QRTP") << false;
        QTest::newRow("club, the installation's password") << s("27002") << s("1357") << true;
        QTest::newRow("club on the initial password, the installation's") << s("27003") << s("1357") << true;
    }
    void passwordSheetOfAnotherOrganisation()
    {
        QFETCH(QString, argument);
        QFETCH(QString, typed);
        QFETCH(bool, shown);
        TestFolder folder;
        installThree();
        CommandLine::setText(argument);
        Forms::show(Forms::load<Form初画面>());
        QVERIFY(Navigation::open(ScreenId::PasswordChange));
        FormJOB02& job = *Forms::find<FormJOB02>();
        type(findControl<QLineEdit>(job, s("Text1")), typed);
        const QString no = argument.isEmpty() ? s("27001") : argument;
        if (!shown)
            MsgBox::expect(s("  団体番号「%1」の団体のパスワード失念時の確認情報は、その団体を開く情報のため、"
                             "システムを導入した団体だけが表示できます。  \r"
                             "  システムを導入した団体のパスワードを「現パスワード」に入れて、"
                             "もう一度「パスワード失念」を押して下さい。  ")
                               .arg(no),
                           MsgBox::Exclamation, MsgBox::AnsOK, passwordBoxTitle());
        click(job, "Command3");
        VERIFY_BOXES();
        FormPSLST* sheet = Forms::find<FormPSLST>();
        QCOMPARE(sheet != nullptr && sheet->isVisible(), shown);
        if (shown)
            QCOMPARE(findControl<QLabel>(*sheet, s("Label3(4)"))->text(),
                     fieldOf(s("登録団体情報"), s("機密保護"), s("団体番号 = '%1'").arg(no)).toString());
    }

    // The old-edition import of a TEAMBK carrying an existing organisation's
    // number overwrites that record (its password reset) only for the organisation
    // the program works on, or from the installation's own log-in; a new number
    // adds a record with the fresh record's counts and use date. The closing box
    // says the record's password is the initial one.
    void oldImportOverAnotherOrganisation_data()
    {
        QTest::addColumn<QString>("current");    // the organisation whose password opened the program
        QTest::addColumn<QString>("imported");   // TEAMBK's number
        QTest::addColumn<bool>("written");
        QTest::newRow("club over another club") << s("27002") << s("27003") << false;
        QTest::newRow("club over the association") << s("27003") << s("27001") << false;
        QTest::newRow("club over its own record") << s("27002") << s("27002") << true;
        QTest::newRow("installation's own over a club") << s("27001") << s("27003") << true;
        QTest::newRow("club adds a new organisation") << s("27002") << s("27009") << true;
    }
    void oldImportOverAnotherOrganisation()
    {
        QFETCH(QString, current);
        QFETCH(QString, imported);
        QFETCH(bool, written);
        TestFolder folder;
        Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        installThree();
        const QString before = everything();
        QTemporaryDir old;
        using OldFixture::Row;
        QVERIFY(OldFixture::writeSwimmers(old.path(), {}));
        QVERIFY(OldFixture::writeTeam(old.path(), {Row{{s("団体番号"), imported}, {s("団体名"), s("旧団体")},
                                                        {s("略称"), s("旧団体")}, {s("代表者"), s("旧 代表")}}}));
        const qint64 proved = fieldOf(s("登録団体情報"), s("rowid"), s("団体番号 = '%1'").arg(current)).toLongLong();
        Answers answers;
        const OLDATAR::ImportResult r = OLDATAR::ImportOldVersionData(
            old.path(), OLDATAR::ImportContext{true, current, proved}, answers.yes(),
            [](const QString&, const QString&) { return 6; });
        if (!written) {
            QCOMPARE(r.kind, OLDATAR::ImportResult::Failed);
            QVERIFY2(r.text.startsWith(s("旧ﾃﾞｰﾀ（TEAMBK）の団体番号「%1」の団体は既に登録されています。").arg(imported)),
                     qPrintable(r.text));
            QVERIFY(answers.asked.isEmpty());
            QCOMPARE(everything(), before);
            return;
        }
        QCOMPARE(r.kind, OLDATAR::ImportResult::Completed);
        QCOMPARE(r.text, OLDATAR::completionText() + s("\r\r") + OLDATAR::passwordResetText(imported));
        QCOMPARE(countRows(s("登録団体情報"), s("団体番号 = '%1'").arg(imported)), 1);
        const QString where = s("団体番号 = '%1'").arg(imported);
        QCOMPARE(fieldOf(s("登録団体情報"), s("団体名"), where).toString(), s("旧団体"));
        QCOMPARE(fieldOf(s("登録団体情報"), s("機密保護"), where).toString(), Settings::defaultSystemPassword());
        QCOMPARE(fieldOf(s("登録団体情報"), s("使用日付"), where).toString(), s("2024/06/15"));
        if (imported == QLatin1String("27009")) {
            // A new record starts as the fresh record does.
            for (const char* count : {"男登録数", "女登録数", "男副登録", "女副登録"})
                QCOMPARE(fieldOf(s("登録団体情報"), s(count), where).toString(), s("    0"));
            QCOMPARE(fieldOf(s("登録団体情報"), s("登録回数"), where).toString(), s(" 0"));
            QCOMPARE(fieldOf(s("登録団体情報"), s("使用回数"), where).toString(), s("0"));
        }
    }

    // One reading of the stored number: blanks of either width around it do not
    // count. The start with the number opens that record and works under the
    // number as the record carries it; a record numbered with a full-width blank
    // alone is not numbered, so a start without a number opens the first record
    // that is.
    void storedNumberReadOneWay_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("trailing half-width blank") << s("27002 ");
        QTest::newRow("leading half-width blank") << s(" 27002");
        QTest::newRow("trailing full-width blank") << s("27002　");
        QTest::newRow("leading full-width blank") << s("　27002");
        QTest::newRow("as typed") << s("27002");
    }
    void storedNumberReadOneWay()
    {
        QFETCH(QString, stored);
        TestFolder folder;
        {
            FixtureRows rows;
            addTeam(s("　"), s("番号が全角空白の団体"), s("QRTP"));
            addTeam(s("27001"), s("渚水泳協会"), s("1357"));
            addTeam(stored, s("渚スイミング"), s("2468"));
        }
        startAndLogIn(s("27002"), s("2468"));
        QCOMPARE(state().CurrentTeamNo, stored);
        QCOMPARE(Text::trim(findControl<QLineEdit>(shown<FormMAIN1>(), s("団体番号"))->text()), s("27002"));
        QCOMPARE(shown<FormMAIN1>().Label16->text(), s("渚スイミング"));
        QVERIFY(!noCurrentTeam(state().CurrentTeamNo));
        Forms::unloadAll();
        registerProgramScreens();

        // Without a number: the installation's own organisation is 27001, not the
        // record numbered with a full-width blank.
        resetState();
        startAndLogIn(QString(), s("1357"));
        QCOMPARE(state().CurrentTeamNo, s("27001"));
        QCOMPARE(shown<FormMAIN1>().Label16->text(), s("渚水泳協会"));
    }

    // Two records of one number (a mended database): the works that send or
    // change the current record refuse, naming the number, and write or stamp
    // nothing.
    void numberHeldTwiceIsRefused()
    {
        TestFolder folder;
        {
            FixtureRows rows;
            addTeam(s("27001"), s("渚水泳協会"), s("1357"));
            addTeam(s("27002"), s("渚スイミング"), s("2468"));
            addTeam(s("27002 "), s("渚スイミング二"), s("2468"));
            addPupil(s("27002"), s("渚二郎"));
        }
        startAndLogIn(s("27002"), s("2468"));
        QCOMPARE(state().CurrentTeamNo, s("27002"));
        const QString before = everything();
        QTemporaryDir out;
        const QString refusal = sharedTeamNumberText(s("27002"));
        QVERIFY(refusal.contains(s("団体番号「27002」の登録団体情報が２件以上あります。")));
        QCOMPARE(noCurrentTeam(state().CurrentTeamNo)->text, refusal);
        QCOMPARE(SubmissionExport::Run(SubmissionExport::Kind::Registration, out.path(), {}, state().CurrentTeamNo, true, true)
                     .text,
                 refusal);
        QCOMPARE(FdEntrySub::ExportRelays(out.path(), state().CurrentTeamNo).text, refusal);
        // The organisation page's 登録 writes neither record.
        FormMAIN1& main1 = shown<FormMAIN1>();
        MsgBox::expect(refusal, MsgBox::Exclamation, MsgBox::AnsOK, warningBoxTitle());
        click(main1, "登録");
        VERIFY_BOXES();
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList());
        QCOMPARE(everything(), before);
        QCOMPARE(countRows(s("登録団体情報"), s("エクスポート日付 IS NOT NULL")), 0);
    }
};

QTEST_MAIN(TestInstallationOwner)
#include "tst_installation_owner.moc"
