// Whom a started program works for, through the screens: every form of the start
// argument against installations of none, one and three organisations, each with
// its own password; a club's record added or renumbered on the organisation page;
// the association's jobs that take every organisation.
#include "FlowKit.h"

#include "Clock.h"
#include "CommandLine.h"
#include "FormMAIN1.h"
#include "FormTMENU.h"
#include "Form初画面.h"
#include "GradePage.h"
#include "MsgBox.h"
#include "NamePage.h"
#include "PASSWRD.h"
#include "Settings.h"
#include "State.h"
#include "TeamRecord.h"
#include "Text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>
#include <QtTest>
#include <typeinfo>

using namespace flow;

namespace {

const QString kUseDate = QStringLiteral("2024/04/01");

// An organisation with its own password ("QRTP": the initial one, unchanged).
void addTeam(const QString& no, const QString& name, const QString& password, const QString& uses = QStringLiteral("0"))
{
    const QString code = password == Settings::defaultSystemPassword() ? password : MakePasswordCode(password, kUseDate);
    addRow(s("登録団体情報"), {{s("団体番号"), no},
                               {s("種別"), s("1     ")},
                               {s("団体名"), name},
                               {s("略称"), name.left(6)},
                               {s("機密保護"), code},
                               {s("使用日付"), kUseDate},
                               {s("使用回数"), uses},
                               {s("登録回数"), s(" 3")},
                               {s("男登録数"), s("   12")},
                               {s("登録管理"), s("1")},
                               {s("登録日付"), s("2024-04-01 10:00:00")}});
}

// A pupil of 小学 1 whose birth date makes it 小学 3 on the fixed day, its kanji
// name laid out as the name re-formatting leaves it or not.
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
                             {s("異動済み"), s("0")}});
}

// The installations of the log-in table. Each organisation has its own password
// and as many athletes as its last digit.
void install(const QString& which)
{
    FixtureRows rows;
    if (which == QLatin1String("none"))
        return;
    if (which == QLatin1String("numbered xxxxx first"))
        addTeam(s("xxxxx"), s("記号の団体"), s("QRTP"));
    addTeam(s("27001"), s("渚水泳協会"), s("1357"));
    addPupil(s("27001"), s("協会一郎"));
    if (which == QLatin1String("one"))
        return;
    addTeam(s("27002"), s("渚スイミング"), s("2468"));
    addTeam(s("27003"), s("渚学園"), s("3579"));
    for (int i = 0; i < 2; ++i)
        addPupil(s("27002"), s("渚二郎%1").arg(i));
    for (int i = 0; i < 3; ++i)
        addPupil(s("27003"), s("学園三郎%1").arg(i));
    if (which == QLatin1String("three and one not numbered"))
        addTeam(Text::spaces(5), QString(), s("QRTP"));
}



// Every organisation row as it stands.
QString teamRows()
{
    return rowsText(s("SELECT quote(団体番号) AS c0, quote(機密保護) AS c1, quote(団体名) AS c2 FROM 登録団体情報 ORDER BY rowid"), 3);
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

QString refusalText(const QString& key, const QString& argument)
{
    if (key == QLatin1String("unknown"))
        return unknownTeamText(argument);
    if (key == QLatin1String("not numbered"))
        return notNumberedTeamText();
    if (key == QLatin1String("changed"))
        return s("  既に「ＰＡＳＳＷＯＲＤ」 は、変更されています。 確認して下さい。  ");
    return s("  入力されたパスワードに誤りがあります。パスワードを確認して下さい。  ");
}


} // namespace

class TestOrganisationIdentity : public QObject {
    Q_OBJECT
private slots:
    void init() { registerProgramScreens(); }
    void cleanup()
    {
        Forms::unloadAll();
        Navigation::reset();
        CommandLine::setText(QString());
    }

    void logInOpensOnlyTheOrganisationOfThePassword_data()
    {
        QTest::addColumn<QString>("installation");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("opened");   // the organisation the registration screen shows; "-": refused
        QTest::addColumn<QString>("refusal");  // the refusal's box when refused
        QTest::addColumn<int>("athletes");     // the athletes the program then works on

        // No organisation yet: the fresh record, the one organisation there is.
        QTest::newRow("none, no number") << "none" << "" << "QRTP" << "" << "" << 0;
        QTest::newRow("none, xxxxx") << "none" << "xxxxx" << "QRTP" << "" << "" << 0;
        QTest::newRow("none, a number") << "none" << "27002" << "QRTP" << "" << "" << 0;
        QTest::newRow("none, blanks") << "none" << "   " << "QRTP" << "" << "" << 0;

        QTest::newRow("one, no number") << "one" << "" << "1357" << "27001" << "" << 1;
        QTest::newRow("one, no number, initial") << "one" << "" << "QRTP" << "-" << "changed" << 0;
        QTest::newRow("one, xxxxx, initial") << "one" << "xxxxx" << "QRTP" << "-" << "not numbered" << 0;
        QTest::newRow("one, xxxxx, its password") << "one" << "xxxxx" << "1357" << "-" << "not numbered" << 0;
        QTest::newRow("one, its number") << "one" << "27001" << "1357" << "27001" << "" << 1;
        QTest::newRow("one, a number without a record") << "one" << "27999" << "1357" << "-" << "unknown" << 0;
        QTest::newRow("one, blanks") << "one" << "     " << "1357" << "27001" << "" << 1;
        QTest::newRow("one, blanks, initial") << "one" << "  " << "QRTP" << "-" << "changed" << 0;

        QTest::newRow("three, no number") << "three" << "" << "1357" << "27001" << "" << 1;
        QTest::newRow("three, no number, a club's password") << "three" << "" << "2468" << "-" << "wrong" << 0;
        QTest::newRow("three, no number, initial") << "three" << "" << "QRTP" << "-" << "changed" << 0;
        QTest::newRow("three, a club") << "three" << "27002" << "2468" << "27002" << "" << 2;
        QTest::newRow("three, a club, the first one's password") << "three" << "27002" << "1357" << "-" << "wrong" << 0;
        QTest::newRow("three, the last club") << "three" << "27003" << "3579" << "27003" << "" << 3;
        QTest::newRow("three, a number without a record") << "three" << "27999" << "3579" << "-" << "unknown" << 0;
        QTest::newRow("three, xxxxx, initial") << "three" << "xxxxx" << "QRTP" << "-" << "not numbered" << 0;
        QTest::newRow("three, blanks, a club's password") << "three" << " " << "2468" << "-" << "wrong" << 0;

        // A record not numbered yet beside numbered ones: xxxxx opens it alone.
        QTest::newRow("not numbered, xxxxx") << "three and one not numbered" << "xxxxx" << "QRTP" << "" << "" << 0;
        QTest::newRow("not numbered, no number, initial") << "three and one not numbered" << "" << "QRTP" << "-"
                                                          << "changed" << 0;
        // A record numbered with the letters themselves is no record not numbered.
        QTest::newRow("numbered xxxxx first, no number") << "numbered xxxxx first" << "" << "QRTP" << "-"
                                                         << "not numbered" << 0;
        QTest::newRow("numbered xxxxx first, xxxxx") << "numbered xxxxx first" << "xxxxx" << "QRTP" << "-"
                                                     << "not numbered" << 0;
    }
    void logInOpensOnlyTheOrganisationOfThePassword()
    {
        QFETCH(QString, installation);
        QFETCH(QString, argument);
        QFETCH(QString, typed);
        QFETCH(QString, opened);
        QFETCH(QString, refusal);
        QFETCH(int, athletes);
        TestFolder folder;
        Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        install(installation);
        const QString before = teamRows();

        if (!refusal.isEmpty())
            MsgBox::expect(refusalText(refusal, argument), MsgBox::Exclamation);
        startAndLogIn(argument, typed);
        VERIFY_BOXES();

        if (installation == QLatin1String("none")) {
            // The fresh record alone, made once.
            QCOMPARE(countRows(s("登録団体情報")), 1);
            QCOMPARE(countRows(s("登録団体情報"), s("団体番号 = '     '")), 1);
        } else {
            // No row made, deleted or replaced; only the use count of an accepted
            // initial password moves.
            QCOMPARE(teamRows(), before);
        }
        if (opened == QLatin1String("-")) {
            QVERIFY(!isShown(Forms::find<FormMAIN1>()));
            QVERIFY(isShown(Forms::find<Form初画面>()));
            return;
        }
        FormMAIN1& main1 = shown<FormMAIN1>();
        QCOMPARE(Text::trim(findControl<QLineEdit>(main1, s("団体番号"))->text()), opened);
        QCOMPARE(Text::trim(state().CurrentTeamNo), opened);
        QCOMPARE(main1.Label17->text(), QString::number(athletes));
    }

    // Started with the association's number: a club's record typed over the page
    // is added with its own counts and the initial password, and the program goes
    // on working on the association, saying so. A number another record carries
    // is refused, that record untouched.
    void clubAddedBesideTheAssociation()
    {
        TestFolder folder;
        Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        {
            FixtureRows rows;
            addTeam(s("27001"), s("渚水泳協会"), s("QRTP"), s("7"));
            addTeam(s("27002"), s("渚スイミング"), s("2468"));
            addPupil(s("27001"), s("協会一郎"));
        }
        startAndLogIn(s("27001"), s("QRTP"));
        FormMAIN1& main1 = shown<FormMAIN1>();
        const auto clubRow = [] {
            return rowsText(s("SELECT quote(団体名) AS c0, quote(機密保護) AS c1, quote(使用回数) AS c2, quote(登録日付) AS c3 "
                              "FROM 登録団体情報 WHERE 団体番号 = '27002'"),
                            4);
        };
        const QString club = clubRow();

        typeTeamPage(main1, s("27002"));
        MsgBox::expect(TeamRows::heldByAnotherText(s("27002")), MsgBox::Exclamation);
        click(main1, "登録");
        VERIFY_BOXES();
        QCOMPARE(clubRow(), club);
        QCOMPARE(countRows(s("登録団体情報")), 2);

        typeInto(main1, "団体番号", s("22105"));
        MsgBox::expect(s("I010 : 正常に登録されました.") + QString(16, QLatin1Char(' ')), MsgBox::Information);
        MsgBox::expect(TeamRows::addedBesideText(s("22105"), s("27001")), MsgBox::Information);
        click(main1, "登録");
        VERIFY_BOXES();
        QCOMPARE(countRows(s("登録団体情報")), 3);
        const auto field = [](const char* name) {
            return fieldOf(s("登録団体情報"), s(name), s("団体番号 = '22105'")).toString();
        };
        QCOMPARE(field("使用回数"), s("0"));
        QCOMPARE(field("登録回数"), s(" 0"));
        QCOMPARE(field("男登録数"), s("    0"));
        QCOMPARE(field("機密保護"), Settings::defaultSystemPassword());
        QCOMPARE(field("使用日付"), s("2024/06/15"));
        // The association's record and its work stay as they were.
        QCOMPARE(fieldOf(s("登録団体情報"), s("使用回数"), s("団体番号 = '27001'")).toString(), s("8"));
        QCOMPARE(state().CurrentTeamNo, s("27001"));
        QCOMPARE(findControl<QLineEdit>(main1, s("団体番号"))->text(), s("27001"));
        grabScreen(main1, s("OrganisationIdentity-club-added"));

        // The club opens with its own start and the initial password.
        state().CurrentTeamNo = s("22105");
        QString typed = Settings::defaultSystemPassword();
        QVERIFY(!CheckSystemPassword(typed));
        QCOMPARE(typed, s("OK"));
    }

    // Started without a number, a number typed over the page asks whether the
    // athletes move: No renumbers nothing, Yes moves the record and its athletes.
    void renumberingKeepsTheAnswer()
    {
        TestFolder folder;
        Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        {
            FixtureRows rows;
            addTeam(s("27001"), s("渚水泳協会"), s("1357"));
            addPupil(s("27001"), s("協会一郎"));
        }
        startAndLogIn(QString(), s("1357"));
        FormMAIN1& main1 = shown<FormMAIN1>();
        const QString question = s("団体番号が変更されました。競技者の団体番号も変更しますか?");

        typeTeamPage(main1, s("27005"));
        MsgBox::expect(question, MsgBox::Information, MsgBox::AnsNo);
        MsgBox::expectAny();
        click(main1, "登録");
        VERIFY_BOXES();
        QCOMPARE(countRows(s("登録団体情報"), s("団体番号 = '27001'")), 1);
        QCOMPARE(countRows(s("登録団体情報"), s("団体番号 = '27005'")), 0);
        QCOMPARE(countRows(s("競技者情報"), s("団体番号 = '27001'")), 1);
        QCOMPARE(state().CurrentTeamNo, s("27001"));

        MsgBox::expect(question, MsgBox::Information, MsgBox::AnsYes);
        MsgBox::expectAny();
        MsgBox::expect(s("競技者の団体番号を変更しました。"), MsgBox::Information);
        click(main1, "登録");
        VERIFY_BOXES();
        QCOMPARE(countRows(s("登録団体情報"), s("団体番号 = '27005'")), 1);
        QCOMPARE(countRows(s("競技者情報"), s("団体番号 = '27005'")), 1);
        QCOMPARE(state().CurrentTeamNo, s("27005"));
    }

    // Started as the association, whose own record holds no athletes: the grade
    // update and the name re-formatting run for every organisation once ticked,
    // after a question naming whose athletes they change; No changes nothing.
    void associationJobsTakeEveryOrganisation_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(MsgBox::AnsYes);
        QTest::newRow("no") << int(MsgBox::AnsNo);
    }
    void associationJobsTakeEveryOrganisation()
    {
        QFETCH(int, answer);
        TestFolder folder;
        Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        {
            FixtureRows rows;
            addTeam(s("27001"), s("渚水泳協会"), s("1357"));
            addTeam(s("27002"), s("渚スイミング"), s("2468"));
            addPupil(s("27002"), s("渚二郎"));
        }
        startAndLogIn(QString(), s("1357"));
        click(shown<FormMAIN1>(), "基本機能2");
        FormTMENU& menu = shown<FormTMENU>();
        const bool yes = answer == MsgBox::AnsYes;
        const QString run = s("\r処理を実行しますか ？  ");

        clickTab(menu.SSTab1, 2);
        clickTab(menu.SSTab4, 0);
        auto* grade = menu.page<GradePage>();
        QVERIFY(grade->学年一括更新->isEnabled());
        click(grade->chkAllTeams);
        MsgBox::expect(s("対象：全ての団体の競技者の学年を更新します。") + run, MsgBox::Question, answer);
        click(grade->学年一括更新);
        VERIFY_BOXES();
        QCOMPARE(fieldOf(s("競技者情報"), s("選手学年")).toString(), yes ? s("3") : s("1"));

        clickTab(menu.SSTab4, 1);
        auto* names = menu.page<NamePage>();
        QVERIFY(names->氏名一括編集->isEnabled());
        QCOMPARE(names->Label69->text(), s("対象：団体番号 27001　渚水泳協会 の競技者"));
        click(names->chkAllTeams);
        QCOMPARE(names->Label69->text(), s("対象：全ての団体の競技者"));
        MsgBox::expect(s("対象：全ての団体の競技者の氏名（漢字）を一括編集します。") + run, MsgBox::Question, answer);
        click(names->氏名一括編集);
        VERIFY_BOXES();
        QCOMPARE(fieldOf(s("競技者情報"), s("氏名漢字")).toString(), yes ? s("渚　　二郎") : s("渚二郎"));
        grabScreen(menu, s("OrganisationIdentity-names-every"));
    }
};

QTEST_MAIN(TestOrganisationIdentity)
#include "tst_organisation_identity.moc"
