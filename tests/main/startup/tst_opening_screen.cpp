/*
 * Tests start-up of the opening screen Form初画面 and its launchers. It covers how command-line
 * arguments become the current organisation, which buttons are enabled, and the fiscal-year
 * roll-over with its progress window and failure boxes. It also covers the password check on each
 * launcher, use counts, external program starts and the date-and-clock screen. Each test builds
 * its database in a TestFolder and records screen changes in RecordedLinks. Message boxes are
 * queued with MsgBox::expect, or accepted with expectAny, before the action that shows them, and
 * checked with VERIFY_BOXES after it. cleanup clears the command-line text after each test so one
 * test's argument does not carry into the next.
 */
#include "ScreenProbe.h"
#include "AppError.h"
#include "Clock.h"
#include "CommandLine.h"
#include "FormJOB02.h"
#include "FormTIME.h"
#include "MsgBox.h"
#include "Process.h"
#include "ProgramFolder.h"
#include "StandInScreens.h"
#include "StartupFixture.h"
#include "TestSupport.h"

#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QtTest>

namespace {

const QString kTitle = QStringLiteral("KAIRON/Win");
// Lines are joined with carriage returns. The box covers an empty password, one that is not four
// digits, and one with a non-digit.
const QString kFormatWarning = QStringLiteral(" PASSWORD の形式に誤りがあります。形式を確認して下さい。") + QLatin1Char('\r') +
                               QStringLiteral(" * PASSWORD が未入力状態｡ ") + QLatin1Char('\r') +
                               QStringLiteral(" * PASSWORD が数字４桁ではない。") + QLatin1Char('\r') +
                               QStringLiteral(" * PASSWORD に数字以外の文字が入力されている。");
// Shown for a well-formed password that does not match the stored one.
const QString kWrongPassword = QStringLiteral("  入力されたパスワードに誤りがあります。パスワードを確認して下さい。  ");
// Shown when the default password QRTP is typed after the organisation has set its own.
const QString kChangedAlready = QStringLiteral("  既に「ＰＡＳＳＷＯＲＤ」 は、変更されています。 確認して下さい。  ");

// kTeamButtons need a numbered organisation; kOtherButtons are enabled at every start checked
// here.
const QStringList kTeamButtons = {QStringLiteral("xCmdBtn7"), QStringLiteral("xCmdBtn4"), QStringLiteral("xCmdBtn6")};
const QStringList kOtherButtons = {QStringLiteral("xCmdBtn2"), QStringLiteral("xCmdBtn5"), QStringLiteral("xCmdBtn9"),
                                   QStringLiteral("xCmdBtn1"), QStringLiteral("Command1")};

QPushButton* button(QWidget& f, const QString& name) { return findControl<QPushButton>(f, name); }
// Text9 is the password box; start-up gives it the focus.
QLineEdit* passwordBox(QWidget& f) { return findControl<QLineEdit>(f, QStringLiteral("Text9")); }

void typePassword(QWidget& f, const QString& text)
{
    // Clears first so the typed text replaces the box's content instead of adding to it.
    passwordBox(f)->clear();
    QTest::keyClicks(passwordBox(f), text);
}

void click(QWidget& f, const QString& name) { QTest::mouseClick(button(f, name), Qt::LeftButton); }

// Reads 使用回数 for the organisation with that number and returns it as text, e.g. "1" after one
// log-in.
QString useCount(const QString& number)
{
    return fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("使用回数"),
                   QStringLiteral("団体番号 = '%1'").arg(number))
        .toString();
}

} // namespace

class TestOpeningScreen : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test so a command line set by one test does not carry into the next.
    void cleanup() { CommandLine::setText(QString()); }

    void commandLineIsTheWholeArgumentText_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("text");
        // The program name is dropped and the rest joined with one blank: "12" and "345" give "12
        // 345"; a trailing blank inside an argument is kept.
        QTest::newRow("none") << QStringList{QStringLiteral("KAIRON")} << QString();
        QTest::newRow("number") << QStringList{QStringLiteral("KAIRON"), QStringLiteral("12345")} << QStringLiteral("12345");
        QTest::newRow("split by Qt") << QStringList{QStringLiteral("KAIRON"), QStringLiteral("12"), QStringLiteral("345")}
                                     << QStringLiteral("12 345");
        QTest::newRow("blank kept") << QStringList{QStringLiteral("KAIRON"), QStringLiteral("12345 ")}
                                    << QStringLiteral("12345 ");
    }
    void commandLineIsTheWholeArgumentText()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, text);
        QCOMPARE(CommandLine::fromArguments(arguments), text);
    }

    // The organisation-dependent launchers need a numbered organisation.
    void startUpEnablesTeamButtonsOnlyForANumberedTeam_data()
    {
        QTest::addColumn<QStringList>("teams");
        QTest::addColumn<bool>("enabled");
        // No row or only a not-yet-numbered row leaves the team buttons off. A numbered row turns
        // them on, and LoadedTeamNo then holds 12345.
        QTest::newRow("fresh database") << QStringList{} << false;
        QTest::newRow("only a row not numbered") << QStringList{QStringLiteral("     ")} << false;
        // A row not numbered yet after a numbered one is never made current.
        QTest::newRow("a row not numbered after a numbered one")
            << QStringList{QStringLiteral("12345"), QStringLiteral("     ")} << true;
        QTest::newRow("numbered") << QStringList{QStringLiteral("12345")} << true;
    }
    void startUpEnablesTeamButtonsOnlyForANumberedTeam()
    {
        QFETCH(QStringList, teams);
        QFETCH(bool, enabled);
        TestFolder folder;
        RecordedLinks links;
        // The date-only fixed clock reads as 10:00:00, as the date-box check below shows.
        Clock::setFixed(QDate(2003, 4, 1));
        for (const QString& t : teams)
            addTeam(t);

        Form初画面& f = startOpeningScreen();
        VERIFY_BOXES();
        for (const QString& b : kTeamButtons)
            QVERIFY2(button(f, b)->isEnabled() == enabled, qPrintable(b));
        for (const QString& b : kOtherButtons)
            QVERIFY2(button(f, b)->isEnabled(), qPrintable(b));

        const ProgramState& s = state();
        // Start-up makes exactly one link call, load.
        QCOMPARE(links.calls, QStringList{QStringLiteral("load")});
        QCOMPARE(s.LoadedTeamNo, enabled ? QStringLiteral("12345") : QString());
        QVERIFY(s.NormalStart);
        QVERIFY(!s.StartedWithTeamArg);
        QCOMPARE(s.ReturnScreen, ReturnTo::Start);
        QCOMPARE(s.LoggedIn, QStringLiteral("0"));
        // Both contact fields start as six blanks.
        QCOMPARE(s.MainContactFlags, Text::spaces(6));
        QCOMPARE(s.ConcurrentContactDigits, Text::spaces(6));
        // The fiscal year was recorded by the roll-over.
        QCOMPARE(fieldOf(QStringLiteral("年度処理"), QStringLiteral("年度処理")).toString(), QStringLiteral("2003"));
        // The password box holds the focus; the date box shows the time.
        QCOMPARE(f.focusWidget(), passwordBox(f));
        QCOMPARE(findControl<QLineEdit>(f, QStringLiteral("Text2"))->text(), QStringLiteral("2003/04/01 10:00:00"));
    }

    // A roll-over over many athletes says what it does in a window of its own
    // (once it has run for the window's delay) that is gone when the opening
    // screen comes; a short one, or a start in the same year, shows none.
    void rollOverShowsItsWindowWhileItRuns_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("swimmers");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("window");
        // A delay of 0 shows the window at once. Five athletes with a 1000 ms delay finish before
        // it shows. A stored 2003 means no roll-over runs.
        QTest::newRow("new year, many athletes") << "2002" << 3000 << 0 << true;
        QTest::newRow("new year, done within the delay") << "2002" << 5 << 1000 << false;
        QTest::newRow("same year") << "2003" << 3000 << 0 << false;
    }
    void rollOverShowsItsWindowWhileItRuns()
    {
        QFETCH(QString, stored);
        QFETCH(int, swimmers);
        QFETCH(int, delayMs);
        QFETCH(bool, window);
        TestFolder folder;
        RecordedLinks links;
        Clock::setFixed(QDate(2003, 4, 1));
        addTeam(QStringLiteral("12345"));
        {
            Db db(DbFile::Main);
            // Stores last roll-over's year; 2002 against the 2003 clock makes a roll-over due.
            db.execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES (:y)"), {{QStringLiteral(":y"), stored}});
            // The recursive query inserts :n athlete rows, each marked 期中異動 = '1' so the reset can
            // be counted.
            db.execute(QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < :n) "
                                      "INSERT INTO 競技者情報 (団体番号, 氏名漢字, 男女性別, 生年月日, 期中異動, 状態管理, エクスポート日付) "
                                      "SELECT '12345', '選手' || n, '1', '2000/01/01', '1', '3', '2003-03-01 10:00:00' FROM k"),
                       {{QStringLiteral(":n"), swimmers}});
        }
        // Must be set before start-up, since the roll-over reads it while it runs.
        startupHooks().rollOverWindowDelayMs = delayMs;
        // Records the title and label text of the RollOverProgress window when it is shown, and
        // grabs its image. It returns false so the show event goes on as normal.
        struct Watch : QObject {
            QString title, text;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == QEvent::Show && o->objectName() == QLatin1String("RollOverProgress")) {
                    auto* w = static_cast<QWidget*>(o);
                    title = w->windowTitle();
                    text = w->findChild<QLabel*>(QStringLiteral("RollOverProgressText"))->text();
                    grabScreen(*w, QStringLiteral("RollOverProgress"));
                }
                return false;
            }
        } watch;
        // Installed only around start-up and removed before the checks, so later windows are not
        // watched.
        qApp->installEventFilter(&watch);
        Form初画面& f = startOpeningScreen();
        qApp->removeEventFilter(&watch);
        VERIFY_BOXES();
        QVERIFY(f.isVisible());
        // A recorded title means the window was shown at least once.
        QCOMPARE(!watch.title.isEmpty(), window);
        if (window) {
            QCOMPARE(watch.title, QStringLiteral("KAIRON"));
            QCOMPARE(watch.text, QStringLiteral("新年度の処理中です。しばらくお待ちください。"));
        }
        // The progress window is hidden once the opening screen is up.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != QLatin1String("RollOverProgress") || !w->isVisible());
        // A roll-over clears every mark, leaving 0 marked rows; in the same year all the seeded
        // rows keep it.
        QCOMPARE(countRows(QStringLiteral("競技者情報"), QStringLiteral("期中異動 = '1'")), stored == QLatin1String("2003") ? swimmers : 0);
        // Either way the recorded year ends as 2003.
        QCOMPARE(fieldOf(QStringLiteral("年度処理"), QStringLiteral("年度処理")).toString(), QStringLiteral("2003"));
    }

    // A recorded year that is no year is said at the start, and the start goes on
    // without the roll-over: the marks stay, the screen comes up as usual.
    void recordedYearThatIsNoYearIsSaid()
    {
        TestFolder folder;
        RecordedLinks links;
        Clock::setFixed(QDate(2003, 4, 1));
        addTeam(QStringLiteral("12345"));
        {
            Db db(DbFile::Main);
            // The stored year is written in full-width digits, so it is not four half-width
            // digits.
            db.execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES ('２００２')"));
            db.execute(QStringLiteral("INSERT INTO 競技者情報 (団体番号, 氏名漢字, 男女性別, 生年月日, 期中異動, 状態管理) "
                                      "VALUES ('12345', '選手', '1', '2000/01/01', '1', '3')"));
        }
        MsgBox::expect(QStringLiteral("前回の新年度の処理で記録された年度「２００２」が西暦の年（半角数字４桁）ではないため、"
                                      "新年度の処理（競技者と団体の提出状況のリセット）を行えません。\r"
                                      "年度処理の記録を確認してください。"),
                       MsgBox::Exclamation, MsgBox::AnsOK, QStringLiteral("KAIRON"));
        Form初画面& f = startOpeningScreen();
        VERIFY_BOXES();
        QVERIFY(f.isVisible());
        // The warning does not count as a failed roll-over; the start goes on.
        QVERIFY(!f.rollOverFailed());
        QCOMPARE(links.calls, QStringList{QStringLiteral("load")});
        // The year and the athlete's mark are left as they were.
        QCOMPARE(fieldOf(QStringLiteral("年度処理"), QStringLiteral("年度処理")).toString(), QStringLiteral("２００２"));
        QCOMPARE(countRows(QStringLiteral("競技者情報"), QStringLiteral("期中異動 = '1'")), 1);
    }

    // The default initial password opens the registration screen and counts its uses.
    void defaultPasswordOpensRegistrationAndCountsUp()
    {
        TestFolder folder;
        RecordedLinks links;
        Form初画面& f = startOpeningScreen();
        // Two rounds: each re-shows the screen, hidden by the previous launch, then logs in with
        // the default QRTP on basic functions.
        for (int use = 1; use <= 2; ++use) {
            Forms::show(f);
            typePassword(f, QStringLiteral("QRTP"));
            click(f, QStringLiteral("xCmdBtn2"));
            VERIFY_BOXES();
            QCOMPARE(links.calls.count(QStringLiteral("registration")), use);
            QVERIFY(!f.isVisible());
            QCOMPARE(state().ReturnScreen, ReturnTo::OpeningScreen);
            // The first log-in made the default organisation row.
            QCOMPARE(countRows(QStringLiteral("登録団体情報")), 1);
            // The five-blank row's use count follows the round number: 1, then 2.
            QCOMPARE(useCount(Text::spaces(5)), QString::number(use));
            // The default password does not set LoggedIn to "1", unlike the organisation's own
            // password.
            QCOMPARE(state().LoggedIn, QStringLiteral("0"));
        }
    }

    // A refused password shows the check's box, leaves the typed text and puts the
    // focus back into the password box; the launcher does nothing.
    void refusedPasswordShowsBoxAndRefocuses_data()
    {
        QTest::addColumn<QString>("launcher");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("box");
        // Cases: 1111 is well-formed but wrong, 12a4 has a letter, an empty password, 123 has
        // three digits, and QRTP once a password is set. Lower-case qrtp is treated as badly
        // formed, not as the default.
        QTest::newRow("basic, wrong") << QStringLiteral("xCmdBtn2") << QStringLiteral("1111") << kWrongPassword;
        QTest::newRow("print, letter") << QStringLiteral("xCmdBtn4") << QStringLiteral("12a4") << kFormatWarning;
        QTest::newRow("times, empty") << QStringLiteral("xCmdBtn5") << QString() << kFormatWarning;
        QTest::newRow("extended, three digits") << QStringLiteral("xCmdBtn6") << QStringLiteral("123") << kFormatWarning;
        QTest::newRow("fees, default after change") << QStringLiteral("xCmdBtn7") << QStringLiteral("QRTP") << kChangedAlready;
        QTest::newRow("basic, lower-case default") << QStringLiteral("xCmdBtn2") << QStringLiteral("qrtp") << kFormatWarning;
    }
    void refusedPasswordShowsBoxAndRefocuses()
    {
        QFETCH(QString, launcher);
        QFETCH(QString, typed);
        QFETCH(QString, box);
        TestFolder folder;
        RecordedLinks links;
        // Records started programs into links.calls and reports success, so the times launcher
        // would show up as a call too.
        Process::setStarter([&](const QString& p, const QStringList&) { links.calls << p; return true; });
        // Stores codeOf("1234") as the organisation's password, which makes the default QRTP a
        // refused one.
        addTeam(QStringLiteral("12345"), {{QStringLiteral("機密保護"), codeOf(QStringLiteral("1234"))}});
        Form初画面& f = startOpeningScreen();
        // Drops the load call from start-up so only launcher calls remain.
        links.calls.clear();

        typePassword(f, typed);
        MsgBox::expect(box, MsgBox::Exclamation, MsgBox::AnsOK, kTitle);
        click(f, launcher);
        VERIFY_BOXES();
        QVERIFY(links.calls.isEmpty());
        QVERIFY(f.isVisible());
        QCOMPARE(f.focusWidget(), passwordBox(f));
        // The refused text stays in the box.
        QCOMPARE(passwordBox(f)->text(), typed);
        QCOMPARE(state().LoggedIn, QStringLiteral("0"));
        QCOMPARE(state().ReturnScreen, ReturnTo::Start);
    }

    // The organisation's own password logs in: basic functions then opens without
    // the password until the password is changed; the other launchers always ask.
    void basicFunctionsAsksAgainAfterPasswordChange()
    {
        TestFolder folder;
        RecordedLinks links;
        addTeam(QStringLiteral("12345"), {{QStringLiteral("機密保護"), codeOf(QStringLiteral("1234"))}});
        Form初画面& f = startOpeningScreen();

        typePassword(f, QStringLiteral("1234"));
        click(f, QStringLiteral("xCmdBtn2"));
        // The organisation's own password sets LoggedIn to "1".
        QCOMPARE(state().LoggedIn, QStringLiteral("1"));
        QCOMPARE(links.calls.count(QStringLiteral("registration")), 1);

        Forms::show(f);
        // While logged in, an empty password opens basic functions without a box.
        typePassword(f, QString());
        click(f, QStringLiteral("xCmdBtn2"));
        VERIFY_BOXES();
        QCOMPARE(links.calls.count(QStringLiteral("registration")), 2);

        Forms::show(f);
        // The print launcher still checks the empty password and refuses it.
        MsgBox::expect(kFormatWarning, MsgBox::Exclamation, MsgBox::AnsOK, kTitle);
        click(f, QStringLiteral("xCmdBtn4"));
        VERIFY_BOXES();
        QCOMPARE(links.calls.count(QStringLiteral("print")), 0);

        // "P-変" opens the change screen without asking.
        click(f, QStringLiteral("Command1"));
        // The change screen replaces the opening screen.
        QVERIFY(!f.isVisible());
        FormJOB02* job = Forms::find<FormJOB02>();
        QVERIFY(job && job->isVisible());
        // Text1 takes the current password, Text2 and Text3 the new one twice.
        QTest::keyClicks(findControl<QLineEdit>(*job, QStringLiteral("Text1")), QStringLiteral("1234"));
        QTest::keyClicks(findControl<QLineEdit>(*job, QStringLiteral("Text2")), QStringLiteral("5678"));
        QTest::keyClicks(findControl<QLineEdit>(*job, QStringLiteral("Text3")), QStringLiteral("5678"));
        MsgBox::expect(QStringLiteral("  新パスワードに変更（更新受付）されました。(新パスワード）  "), MsgBox::Exclamation,
                       MsgBox::AnsOK, kTitle);
        QTest::mouseClick(findControl<QPushButton>(*job, QStringLiteral("Command2")), Qt::LeftButton);
        VERIFY_BOXES();
        QVERIFY(f.isVisible());
        // Back on the opening screen, the password box holds the new password.
        QCOMPARE(passwordBox(f)->text(), QStringLiteral("5678"));
        // The change logs out: LoggedIn returns to "0".
        QCOMPARE(state().LoggedIn, QStringLiteral("0"));

        typePassword(f, QString());
        MsgBox::expect(kFormatWarning, MsgBox::Exclamation, MsgBox::AnsOK, kTitle);
        click(f, QStringLiteral("xCmdBtn2"));
        VERIFY_BOXES();
        // The count is unchanged at 2: after the change, basic functions asks for the password
        // again.
        QCOMPARE(links.calls.count(QStringLiteral("registration")), 2);
        QCOMPARE(f.focusWidget(), passwordBox(f));

        // The new password opens basic functions, making the third launch.
        typePassword(f, QStringLiteral("5678"));
        click(f, QStringLiteral("xCmdBtn2"));
        VERIFY_BOXES();
        QCOMPARE(links.calls.count(QStringLiteral("registration")), 3);
    }

    // Started with an organisation number: every query works on that organisation
    // and the password is asked as in a normal start.
    void startWithTeamNumber()
    {
        TestFolder folder;
        RecordedLinks links;
        addTeam(QStringLiteral("11111"));
        addTeam(QStringLiteral("12345"));
        // Set before start-up, which reads the command line as the organisation number.
        CommandLine::setText(QStringLiteral("12345"));
        Form初画面& f = startOpeningScreen();
        QCOMPARE(state().CurrentTeamNo, QStringLiteral("12345"));
        QVERIFY(state().StartedWithTeamArg);
        // A start with an argument is not a normal start.
        QVERIFY(!state().NormalStart);
        for (const QString& b : kTeamButtons)
            QVERIFY(button(f, b)->isEnabled());

        typePassword(f, QStringLiteral("QRTP"));
        click(f, QStringLiteral("xCmdBtn4"));
        VERIFY_BOXES();
        // Only load and then the print screen were linked.
        QCOMPARE(links.calls, (QStringList{QStringLiteral("load"), QStringLiteral("print")}));
        QCOMPARE(state().ReturnScreen, ReturnTo::OpeningScreen);
        QVERIFY(!f.isVisible());
        // Only the named organisation's use count went up, not the other row's.
        QCOMPARE(useCount(QStringLiteral("12345")), QStringLiteral("1"));
        QCOMPARE(useCount(QStringLiteral("11111")), QStringLiteral("0"));
    }

    // "xxxxx" names the organisation not yet numbered: the team buttons stay off,
    // and the first log-in turns the number into five blanks.
    void startWithNotYetNumberedTeam()
    {
        TestFolder folder;
        RecordedLinks links;
        // The blank-numbered row and a numbered one; "xxxxx" must pick the former.
        addTeam(Text::spaces(5));
        addTeam(QStringLiteral("12345"));
        CommandLine::setText(QStringLiteral("xxxxx"));
        Form初画面& f = startOpeningScreen();
        // The argument is kept as typed until a log-in.
        QCOMPARE(state().CurrentTeamNo, QStringLiteral("xxxxx"));
        QVERIFY(state().StartedWithTeamArg);
        for (const QString& b : kTeamButtons)
            QVERIFY(!button(f, b)->isEnabled());

        typePassword(f, QStringLiteral("QRTP"));
        click(f, QStringLiteral("xCmdBtn2"));
        VERIFY_BOXES();
        QCOMPARE(links.calls.count(QStringLiteral("registration")), 1);
        // After the log-in the current number is five blanks, matching the row's stored number.
        QCOMPARE(state().CurrentTeamNo, Text::spaces(5));
        QCOMPARE(useCount(Text::spaces(5)), QStringLiteral("1"));
        QCOMPARE(useCount(QStringLiteral("12345")), QStringLiteral("0"));
    }

    // A start-up whose roll-over cannot be made sure of (no database to open, or
    // the reset failing part-way) shows one critical box with the failing step's
    // source and ends the program before any work can begin: the rest of the
    // sequence is skipped and the screen is not to be shown.
    void failedRollOverEndsTheStart_data()
    {
        QTest::addColumn<bool>("missing");
        QTest::addColumn<QString>("source");
        // The critical box's text must end with this source name: the check step when the file is
        // missing, the reset step when the update fails.
        QTest::newRow("database missing") << true << QStringLiteral("MDBManager::NewYearCheck");
        QTest::newRow("reset fails") << false << QStringLiteral("MDBManager::NewYearEvent");
    }
    void failedRollOverEndsTheStart()
    {
        QFETCH(bool, missing);
        QFETCH(QString, source);
        TestFolder folder;
        RecordedLinks links;
        CommandLine::setText(QStringLiteral("12345"));
        if (missing) {
            // Deleting the database file makes the roll-over check fail to open it.
            QVERIFY(QFile::remove(folder.file(QStringLiteral("Data/MINAMODB.mdb"))));
        } else {
            // Stored year 2025 against a 2026 clock makes a roll-over due. The trigger aborts any
            // update of 競技者情報, so the reset fails part-way.
            Clock::setFixed(QDate(2026, 4, 1));
            Db db(DbFile::Main);
            db.execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES ('2025')"));
            db.execute(QStringLiteral("INSERT INTO 競技者情報 (団体番号, 氏名漢字, 期中異動) VALUES ('12345', '選手', '1')"));
            db.execute(QStringLiteral("CREATE TRIGGER fail_reset BEFORE UPDATE ON 競技者情報 "
                                      "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        }
        // Accepts whatever boxes appear; their number and content are checked below.
        MsgBox::expectAny();
        // Loaded, not started through the usual helper, because the screen is not meant to be
        // shown.
        Form初画面& f = Forms::load<Form初画面>();
        VERIFY_BOXES();
        const auto& shown = MsgBox::shownBoxes();
        QCOMPARE(shown.size(), size_t(1));
        QCOMPARE(shown.front().icon, MsgBox::Critical);
        QCOMPARE(shown.front().title, QStringLiteral("KAIRON"));
        // The box text ends with two line breaks followed by the failing step's source.
        QVERIFY2(shown.front().text.endsWith(QStringLiteral("\n\n") + source), qPrintable(shown.front().text));
        QVERIFY(f.rollOverFailed());
        QVERIFY(!f.isVisible());
        // The rest of the sequence was skipped.
        QVERIFY(links.calls.isEmpty());
        // The command-line number 12345 was never applied, since the sequence stopped before it.
        QCOMPARE(state().CurrentTeamNo, QString());
        QCOMPARE(state().LoggedIn, QStringLiteral("0"));
        // After a failed reset the recorded year stays 2025, so the roll-over is still due next
        // time.
        if (!missing)
            QCOMPARE(fieldOf(QStringLiteral("年度処理"), QStringLiteral("年度処理")).toString(), QStringLiteral("2025"));
    }

    // A launcher whose database fails shows the failure in the critical box
    // (description, two line breaks, source) and leaves the opening screen shown
    // and usable: with the database back, the same launcher opens its screen.
    void launcherDatabaseFailureLeavesTheScreenUsable()
    {
        TestFolder folder;
        RecordedLinks links;
        addTeam(QStringLiteral("12345"));
        CommandLine::setText(QStringLiteral("12345"));
        Form初画面& f = startOpeningScreen();
        VERIFY_BOXES();
        const QString database = folder.file(QStringLiteral("Data/MINAMODB.mdb"));
        // The database is moved away after start-up, so only the launcher's own database access
        // fails.
        QVERIFY(QFile::rename(database, database + QStringLiteral(".away")));

        MsgBox::expectAny();
        typePassword(f, QStringLiteral("QRTP"));
        click(f, QStringLiteral("xCmdBtn4"));
        VERIFY_BOXES();
        QCOMPARE(MsgBox::shownBoxes().size(), size_t(1));
        const MsgBox::Shown& box = MsgBox::shownBoxes().front();
        QCOMPARE(box.icon, MsgBox::Critical);
        QCOMPARE(box.title, QStringLiteral("KAIRON"));
        // The text holds a description and a source separated by two line breaks.
        QVERIFY2(box.text.contains(QStringLiteral("\n\n")), qPrintable(box.text));
        QVERIFY(f.isVisible());
        QVERIFY(!links.calls.contains(QStringLiteral("print")));
        // No button was disabled by the failure.
        for (const QString& b : kTeamButtons + kOtherButtons)
            QVERIFY2(button(f, b)->isEnabled(), qPrintable(b));

        MsgBox::scriptBegin();
        // With the database back in place, the same launcher must now open the print screen.
        QVERIFY(QFile::rename(database + QStringLiteral(".away"), database));
        typePassword(f, QStringLiteral("QRTP"));
        click(f, QStringLiteral("xCmdBtn4"));
        VERIFY_BOXES();
        QCOMPARE(links.calls.count(QStringLiteral("print")), 1);
        QVERIFY(!f.isVisible());
    }

    // The times program starts after the password, once per press, not waited for;
    // the help viewer starts without one. Both from the program folder.
    void programsStartFromTheProgramFolder()
    {
        TestFolder folder;
        RecordedLinks links;
        QStringList started;
        // Records each start as "program|arguments" and reports success.
        Process::setStarter([&](const QString& program, const QStringList& args) {
            started << program + QLatin1Char('|') + args.join(QLatin1Char(' '));
            return true;
        });
        Form初画面& f = startOpeningScreen();

        click(f, QStringLiteral("xCmdBtn9"));
        VERIFY_BOXES();
        // Help starts before any password is typed, with no arguments.
        QCOMPARE(started, QStringList{ProgramFolder::file(QStringLiteral("TEBIKI0")) + QLatin1Char('|')});

        typePassword(f, QStringLiteral("QRTP"));
        click(f, QStringLiteral("xCmdBtn5"));
        // Two presses start the times program twice; neither start is waited for.
        click(f, QStringLiteral("xCmdBtn5"));
        VERIFY_BOXES();
        const QString tokei = ProgramFolder::file(QStringLiteral("TOKEI")) + QLatin1Char('|');
        QCOMPARE(started, (QStringList{ProgramFolder::file(QStringLiteral("TEBIKI0")) + QLatin1Char('|'), tokei, tokei}));
        // External programs leave the opening screen shown.
        QVERIFY(f.isVisible());
        // Both times presses were counted as uses on the five-blank row.
        QCOMPARE(useCount(Text::spaces(5)), QStringLiteral("2"));
    }

    void missingProgramIsReported_data()
    {
        QTest::addColumn<QString>("launcher");
        QTest::addColumn<QString>("program");
        QTest::newRow("times") << QStringLiteral("xCmdBtn5") << QStringLiteral("TOKEI");
        QTest::newRow("help") << QStringLiteral("xCmdBtn9") << QStringLiteral("TEBIKI0");
    }
    void missingProgramIsReported()
    {
        QFETCH(QString, launcher);
        QFETCH(QString, program);
        TestFolder folder;
        RecordedLinks links;
        // No starter is set here, so the launcher looks for the program in the program folder
        // itself.
        Form初画面& f = startOpeningScreen();
        typePassword(f, QStringLiteral("QRTP"));
        MsgBox::expectAny();
        click(f, launcher);
        VERIFY_BOXES();
        const MsgBox::Shown& box = MsgBox::shownBoxes().back();
        QCOMPARE(box.icon, MsgBox::Critical);
        QCOMPARE(box.title, QStringLiteral("KAIRON"));
        // The box names the full path of the program that could not be started.
        QVERIFY2(box.text.contains(ProgramFolder::file(program)), qPrintable(box.text));
        QVERIFY(box.text.contains(QStringLiteral("\n\n")));
        QVERIFY(f.isVisible());
        // Still usable: another launcher works.
        click(f, QStringLiteral("xCmdBtn2"));
        VERIFY_BOXES();
        // After the failure, basic functions still opens its screen.
        QCOMPARE(links.calls.count(QStringLiteral("registration")), 1);
    }

    // Each screen launcher opens its own screen after the password, sets the way
    // back to the opening screen and hides it.
    void launcherOpensItsScreen_data()
    {
        QTest::addColumn<QString>("launcher");
        QTest::addColumn<QString>("screen");
        QTest::newRow("basic functions") << QStringLiteral("xCmdBtn2") << QStringLiteral("registration");
        QTest::newRow("fees") << QStringLiteral("xCmdBtn7") << QStringLiteral("fees");
        QTest::newRow("extended functions") << QStringLiteral("xCmdBtn6") << QStringLiteral("extended");
        QTest::newRow("print") << QStringLiteral("xCmdBtn4") << QStringLiteral("print");
    }
    void launcherOpensItsScreen()
    {
        QFETCH(QString, launcher);
        QFETCH(QString, screen);
        TestFolder folder;
        RecordedLinks links;
        addTeam(QStringLiteral("12345"));
        Form初画面& f = startOpeningScreen();
        links.calls.clear();
        typePassword(f, QStringLiteral("QRTP"));
        click(f, launcher);
        VERIFY_BOXES();
        // Each launcher makes exactly one link call, to its own screen.
        QCOMPARE(links.calls, QStringList{screen});
        QCOMPARE(state().ReturnScreen, ReturnTo::OpeningScreen);
        QVERIFY(!f.isVisible());
        // One launch counts one use on the numbered organisation.
        QCOMPARE(useCount(QStringLiteral("12345")), QStringLiteral("1"));
    }

    // A launcher whose screen does not come up leaves the opening screen in front.
    void screenThatDoesNotComeUpKeepsTheOpeningScreen()
    {
        TestFolder folder;
        RecordedLinks links;
        addTeam(QStringLiteral("12345"));
        Form初画面& f = startOpeningScreen();
        StandInScreens screens;
        screens.add(ScreenId::Fees, false);
        typePassword(f, QStringLiteral("QRTP"));
        click(f, QStringLiteral("xCmdBtn7"));
        VERIFY_BOXES();
        // The fees screen was tried once; the opening screen stays in front because it did not
        // come up.
        QCOMPARE(screens.opened, QStringList{ScreenId::Fees});
        QVERIFY(f.isVisible());
    }

    void endButtonEndsTheProgram()
    {
        TestFolder folder;
        RecordedLinks links;
        Form初画面& f = startOpeningScreen();
        click(f, QStringLiteral("xCmdBtn1"));
        // The last link call is end.
        QCOMPARE(links.calls.last(), QStringLiteral("end"));
        VERIFY_BOXES();
    }

    // A click on the date box opens the date and clock screen beside the opening
    // screen; its clock runs every second, its date stays as loaded.
    void dateBoxOpensTheClockScreen()
    {
        TestFolder folder;
        RecordedLinks links;
        // Two seconds before midnight on 31 March, so one tick crosses into the next day.
        Clock::setFixed(QDateTime(QDate(2003, 3, 31), QTime(23, 59, 58)));
        Form初画面& f = startOpeningScreen();
        QTest::mouseClick(findControl<QLineEdit>(f, QStringLiteral("Text2")), Qt::LeftButton);
        FormTIME* t = Forms::find<FormTIME>();
        QVERIFY(t && t->isVisible());
        QVERIFY(f.isVisible());
        auto label = [&](int i) { return findControl<QLabel>(*t, QStringLiteral("Label2(%1)").arg(i))->text(); };
        // Labels 7, 8 and 9 hold year, month and day; 5, 6 and 10 hold hour, minute and second.
        QCOMPARE(label(7), QStringLiteral("2003"));
        QCOMPARE(label(8), QStringLiteral("03"));
        QCOMPARE(label(9), QStringLiteral("31"));
        QCOMPARE(label(5), QStringLiteral("23"));
        QCOMPARE(label(6), QStringLiteral("59"));
        QCOMPARE(label(10), QStringLiteral("58"));

        // Both clocks tick every second; the test moves the clock and makes each tick once.
        auto* clock = t->findChild<QTimer*>(QStringLiteral("Timer1"), Qt::FindDirectChildrenOnly);
        // Both timers are direct children named Timer1 on their own forms.
        auto* openingClock = f.findChild<QTimer*>(QStringLiteral("Timer1"), Qt::FindDirectChildrenOnly);
        QVERIFY(clock && openingClock);
        QVERIFY(clock->isActive() && openingClock->isActive());
        QCOMPARE(clock->interval(), 1000);
        QCOMPARE(openingClock->interval(), 1000);
        // Moves the clock to 00:00:01 on 1 April before the forced ticks.
        Clock::setFixed(QDateTime(QDate(2003, 4, 1), QTime(0, 0, 1)));
        // Emits timeout directly so the test need not wait a second.
        QVERIFY(QMetaObject::invokeMethod(clock, "timeout"));
        QVERIFY(QMetaObject::invokeMethod(openingClock, "timeout"));
        QCOMPARE(label(10), QStringLiteral("01"));
        QCOMPARE(label(5), QStringLiteral("00"));
        // The clock screen's day label stays at 31 while its time moves; the opening screen's date
        // box shows the new date and time.
        QCOMPARE(label(9), QStringLiteral("31"));
        QCOMPARE(findControl<QLineEdit>(f, QStringLiteral("Text2"))->text(), QStringLiteral("2003/04/01 00:00:01"));

        QTest::mouseClick(findControl<QPushButton>(*t, QStringLiteral("Command1")), Qt::LeftButton);
        // Command1 closes the clock screen and unloads it.
        QVERIFY(!Forms::isLoaded<FormTIME>());
        VERIFY_BOXES();
    }
};

// Generates main(), which runs every private slot of the class.
QTEST_MAIN(TestOpeningScreen)
#include "tst_opening_screen.moc"
