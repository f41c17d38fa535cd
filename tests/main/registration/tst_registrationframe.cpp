// The registration screen's frame: its load, the menu highlight, the page buttons,
// the athlete count, the ways to other screens and back, the organisation buttons,
// and the loaders of the current organisation and its settings.
#include "FormMAIN1.h"
#include "RegistrationKit.h"

#include "Form初画面.h"
#include "InfoDialogs.h"
#include "Process.h"
#include "StartupHooks.h"
#include "StandInScreens.h"
#include "SwimmerPicker.h"
#include "TeamRecord.h"

#include "FormKIHON.h"

#include <QAccessible>
#include <QtTest>

using namespace kit;

namespace {

// Qt Test cases drive the registration screen FormMAIN1 through its load, the menu highlight, the
// switch between the organisation and athlete pages, the athlete count, the way to other screens
// and back, the enabling of organisation buttons and the loaders of the current organisation and
// its settings. Slot init registers the screens before every test function and data row, and
// cleanup resets the start-up hooks after it. Most tests open with a TestFolder local before
// touching the database or loading a screen. Checks read the shared ProgramState from state(): a
// test sets fields there before a call and reads them after it. The helpers below read a widget's
// BackColor property, list the six menu buttons in the order the highlight table indexes them, and
// load the opening screen hidden.
unsigned colourOf(QWidget* w) { return w->property("BackColor").toUInt(); }

// The order is the one menuHighlight_data's "highlighted" column indexes: code 1 is index 0, code
// 2 is index 1, and codes 4 to 7 are indexes 2 to 5; code 3 and メニュー終了 have no slot in this list.
std::array<QPushButton*, 6> menuButtons(FormMAIN1& f)
{
    return {f.登録団体情報, f.競技者登録, f.基本機能2, f.印刷機能, f.競技会参加, f.基本環境設定};
}

// The opening screen loaded as at start-up, hidden while the registration screen is in front.
Form初画面& openingScreenBehind()
{
    Form初画面& opening = Forms::load<Form初画面>();
    // Hidden after the load so the registration screen is the one in front; endButtons reads this
    // screen's visibility afterwards to see whether the return brought it back.
    Forms::hide(opening);
    return opening;
}

} // namespace

// Each private slot runs as one test function, and a slot ending in _data feeds its rows to the
// slot of the same name without that suffix.
class TestRegistrationFrame : public QObject {
    Q_OBJECT
private slots:
    // Running around every function and data row, this pair keeps hooks set by
    // RegistrationScreens::wireStartUp in one test from reaching the next.
    void init() { registerScreens(); }
    void cleanup() { resetStartupHooks(); }

    void loadPutsTheScreenInItsDesignedState()
    {
        TestFolder folder;
        // Both fields are set to non-default values first, so the checks after the load show that
        // it resets them to false and 0.
        state().SwimmerPicked = true;
        state().FocusedTimeBox = 7;
        FormMAIN1& f = Forms::load<FormMAIN1>();
        QVERIFY(f.teamPageShown());
        QVERIFY(!f.swimmerPageShown());
        for (QWidget* w : {static_cast<QWidget*>(f.選手検索), static_cast<QWidget*>(f.btnNext),
                           static_cast<QWidget*>(f.btnRe), static_cast<QWidget*>(f.btnSDispSyoki)})
            QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
        // Only the organisation button is highlighted after the load; メニュー終了 keeps a colour of its
        // own rather than the plain menu colour.
        QCOMPARE(colourOf(f.登録団体情報), FormMAIN1::MenuHighlight);
        QCOMPARE(colourOf(f.競技者登録), FormMAIN1::MenuColour);
        QCOMPARE(colourOf(f.メニュー終了), FormMAIN1::MenuEndColour);
        QCOMPARE(f.Timer1->interval(), 1000);
        QCOMPARE(f.windowTitle(), u("団体情報・競技者登録 ( KRN 1000 )"));
        QVERIFY(!state().SwimmerPicked);
        QCOMPARE(state().FocusedTimeBox, 0);
        // The load also makes this screen the host of the time controls and starts Timer1 at a
        // one-second interval.
        QCOMPARE(state().TimeControlHost, int(TimeHost::Registration));
        QCOMPARE(f.SSTab1[0]->tabText(1), u("連絡者情報"));
        QCOMPARE(f.SSTab1[1]->count(), 4);
        QCOMPARE(f.SSTab1[1]->tabText(2), u("競技者・記録情報"));
        // Loading alone never shows the screen; the tests below show it through openScreen or
        // Navigation::open.
        QVERIFY(!f.isVisible());
    }

    // The last two rows cover codes with no button: for them HighlightMainMenu gives an empty name
    // and no button is highlighted.
    void menuHighlight_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("highlighted");
        QTest::newRow("1") << "1" << 0;
        QTest::newRow("2") << "2" << 1;
        QTest::newRow("4") << "4" << 2;
        QTest::newRow("5") << "5" << 3;
        QTest::newRow("6") << "6" << 4;
        QTest::newRow("7") << "7" << 5;
        QTest::newRow("3 highlights none") << "3" << -1;
        QTest::newRow("empty highlights none") << "" << -1;
    }
    void menuHighlight()
    {
        QFETCH(QString, code);
        QFETCH(int, highlighted);
        TestFolder folder;
        FormMAIN1& f = Forms::load<FormMAIN1>();
        // Highlighting "5" first means each row must also clear an earlier highlight; the "3" row,
        // for instance, passes only if the print button loses its colour.
        f.highlightMenu(u("5"));
        f.highlightMenu(code);
        const auto buttons = menuButtons(f);
        // HighlightMainMenu maps a code to the object name of the button it highlights, e.g. "2"
        // to 競技者登録's name.
        QCOMPARE(MENYPENT::HighlightMainMenu(code), highlighted < 0 ? QString() : buttons[highlighted]->objectName());
        // The section shown is told to a screen reader by its button's state too.
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(colourOf(buttons[i]), i == highlighted ? FormMAIN1::MenuHighlight : FormMAIN1::MenuColour);
            // Besides the colour, each button reports itself as checkable, and checked only when
            // it is the highlighted one.
            const QAccessible::State told = QAccessible::queryAccessibleInterface(buttons[i])->state();
            QVERIFY(told.checkable);
            QCOMPARE(bool(told.checked), i == highlighted);
        }
    }

    void pageButtons()
    {
        TestFolder folder;
        // Three athletes of 13001 and one of 14001; only the first three may appear in the athlete
        // list.
        insertTeam(validTeam());
        insertSwimmer(u("13001"), u("男　ｚ"), u("1"), u("1990/01/01"), u("ｿ"));
        insertSwimmer(u("13001"), u("女　ａ"), u("2"), u("1991/01/01"), u("ｱ"));
        insertSwimmer(u("13001"), u("男　ａ"), u("1"), u("1992/01/01"), u("ｱ"));
        insertSwimmer(u("14001"), u("他団体"));
        FormMAIN1& f = openScreen();
        // Set to 5 before the click so the reset to -1 on entering the athlete page can be seen.
        state().ShownSwimmerSeqNo = 5;

        click(f.競技者登録);
        QVERIFY(f.swimmerPageShown());
        QVERIFY(!f.teamPageShown());
        QCOMPARE(f.SSTab1[1]->currentIndex(), 0);
        QCOMPARE(state().ShownSwimmerSeqNo, -1L);
        QVERIFY(f.選手検索->isVisible() && f.btnNext->isVisible() && f.btnRe->isVisible() && f.btnSDispSyoki->isVisible());
        // On the athlete page Command12 and btnRe start disabled, and the organisation button
        // returns to the plain colour.
        QVERIFY(!f.Command12->isEnabled());
        QVERIFY(!f.btnRe->isEnabled());
        QCOMPARE(colourOf(f.競技者登録), FormMAIN1::MenuHighlight);
        QCOMPARE(colourOf(f.登録団体情報), FormMAIN1::MenuColour);
        // Sex first, then kana; the item ends with the birth date, 30 blanks and SeqNo.
        QCOMPARE(f.選手検索->count(), 3);
        // Worked order: men (sex "1") come before women, and within men kana ｱ comes before ｿ, so
        // the third insert (SeqNo 3) leads, then the first (SeqNo 1), then the second (SeqNo 2).
        QCOMPARE(f.選手検索->itemText(0), u("男　ａ 1992/01/01") + QString(30, ' ') + u("3"));
        QCOMPARE(f.選手検索->itemText(1), u("男　ｚ 1990/01/01") + QString(30, ' ') + u("1"));
        QCOMPARE(f.選手検索->itemText(2), u("女　ａ 1991/01/01") + QString(30, ' ') + u("2"));

        // Back to the organisation page: reloaded from the record.
        Db(DbFile::Main).execute(u("UPDATE 登録団体情報 SET 団体名 = '改名', 団体番号 = '13001'"));
        type(f.団体名称, u("打ちかけ"));
        click(f.登録団体情報);
        QVERIFY(f.teamPageShown());
        QVERIFY(!f.swimmerPageShown());
        QVERIFY(f.Command12->isEnabled());
        QVERIFY(f.選手検索->isHidden() && f.btnSDispSyoki->isHidden() && f.btnRe->isHidden() && f.btnNext->isHidden());
        QCOMPARE(f.団体名称->text(), u("改名"));
        // The reload also sets LoadedTeamNo to the record's number.
        QCOMPARE(state().LoadedTeamNo, u("13001"));
        QCOMPARE(colourOf(f.登録団体情報), FormMAIN1::MenuHighlight);
        VERIFY_BOXES();
    }

    void swimmerPageWithoutSwimmers()
    {
        TestFolder folder;
        insertTeam(validTeam());
        FormMAIN1& f = openScreen();
        click(f.競技者登録);
        // With no athletes of the organisation the list is empty and btnNext is disabled.
        QCOMPARE(f.選手検索->count(), 0);
        QVERIFY(!f.btnNext->isEnabled());
    }

    // The count of the header: every athlete of the organisation, transferred ones
    // too; of the whole table while no organisation is current.
    void swimmerCountOnActivation()
    {
        TestFolder folder;
        insertSwimmer(u("13001"), u("一郎"));
        // Both of these belong to 13001; the second is inserted with an extra final argument, and
        // both are expected in the count.
        insertSwimmer(u("13001"), u("二郎"), u("1"), u("1990/01/02"), u("ｱ"), u("1"));
        insertSwimmer(u("14001"), u("三郎"));
        FormMAIN1& f = openScreen();
        QCOMPARE(state().CurrentTeamNo, QString());
        // With no current organisation every row is counted: two of 13001 plus one of 14001 gives
        // 3; QTRY waits for the event loop to update the label.
        QTRY_COMPARE(f.Label17->text(), u("3"));

        // The count is only taken again when the screen becomes active, so another window is
        // activated and then this screen, after which only 13001's two athletes are counted.
        state().CurrentTeamNo = u("13001");
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTRY_COMPARE(f.Label17->text(), u("2"));
    }

    void menuButtonsOpenTheirScreens_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("screen");
        QTest::newRow("system menu") << "基本機能2" << ScreenId::SystemMenu;
        QTest::newRow("print menu") << "印刷機能" << ScreenId::PrintMenu;
        QTest::newRow("entry screen") << "競技会参加" << ScreenId::Entry;
    }
    // Each menu button opens its screen with this screen's return code and unloads
    // this screen; a screen that does not come up leaves the screen and the return
    // code as they were.
    void menuButtonsOpenTheirScreens()
    {
        QFETCH(QString, button);
        QFETCH(QString, screen);
        TestFolder folder;
        insertTeam(validTeam());
        StandInScreens screens;
        // Added with false, the screen is expected not to come up: the registration screen stays
        // loaded and visible and the return code stays 1.
        screens.add(screen, false);
        FormMAIN1& f = openScreen();
        state().ReturnScreen = 1;
        click(f.findChild<QPushButton*>(button));
        QCOMPARE(screens.opened, QStringList{screen});
        QVERIFY(Forms::isLoaded<FormMAIN1>());
        QVERIFY(f.isVisible());
        QCOMPARE(state().ReturnScreen, 1);

        // Added again without the flag, the screen comes up: the return code becomes
        // ReturnTo::Registration and the registration screen is unloaded, which QTRY waits for.
        screens.add(screen);
        click(f.findChild<QPushButton*>(button));
        QCOMPARE(screens.opened, (QStringList{screen, screen}));
        QCOMPARE(state().ReturnScreen, int(ReturnTo::Registration));
        QTRY_VERIFY(!Forms::isLoaded<FormMAIN1>());
        VERIFY_BOXES();
    }

    // The fee screen opens with return code 2; a fee set there comes back into the
    // registration screen, and a following organisation save keeps it.
    void feeScreenAndBack()
    {
        TestFolder folder;
        QVariantMap row = validTeam();
        // The fee is stored with leading blanks, so the later check shows the saved fee is the one
        // typed on the fee screen, not the one first loaded.
        row.insert(u("団体費用"), u("  5000"));
        insertTeam(row);
        FormMAIN1& f = openScreen();
        state().ReturnScreen = 1;
        click(f.基本環境設定);
        // The fee screen sets return code 2 and the registration screen is unloaded while it is
        // shown.
        QCOMPARE(state().ReturnScreen, 2);
        QTRY_VERIFY(!Forms::isLoaded<FormMAIN1>());
        FormKIHON* fees = Forms::find<FormKIHON>();
        QVERIFY(fees && fees->isVisible());
        QApplication::setActiveWindow(fees);
        QVERIFY(QTest::qWaitForWindowActive(fees));
        type(fees->Text2, u("20000"));
        // The information message I010 raised by the save is announced before the click and
        // checked by VERIFY_BOXES after it.
        expectMessage(QStringLiteral("I010"));
        click(fees->登録実行);
        VERIFY_BOXES();
        click(fees->Command1);
        QTRY_VERIFY(!Forms::isLoaded<FormKIHON>());

        FormMAIN1* again = Forms::find<FormMAIN1>();
        QVERIFY(again && again->isVisible());
        QVERIFY(again->teamPageShown());
        // After leaving the fee screen the registration screen is back on its organisation page
        // and the new fee is in TeamFee.
        QCOMPARE(state().TeamFee, u("20000"));
        QApplication::setActiveWindow(again);
        QVERIFY(QTest::qWaitForWindowActive(again));
        type(again->団体名称, u("改名"));
        expectMessage(QStringLiteral("I010"));
        click(again->登録);
        VERIFY_BOXES();
        // A save of the organisation writes TeamFee into 団体費用 along with the changed name.
        QCOMPARE(teamField(u("団体費用")), u("20000"));
        QCOMPARE(teamField(u("団体名")), u("改名"));
    }

    void endButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("returnScreen");
        // Both end buttons are run against each of the three return codes.
        for (const char* b : {"Command11", "メニュー終了"}) {
            QTest::addRow("%s from the opening screen", b) << u(b) << 1;
            QTest::addRow("%s after a detour", b) << u(b) << 2;
            QTest::addRow("%s from the extended functions", b) << u(b) << 3;
        }
    }
    void endButtons()
    {
        QFETCH(QString, button);
        QFETCH(int, returnScreen);
        TestFolder folder;
        insertTeam(validTeam());
        Form初画面& opening = openingScreenBehind();
        FormMAIN1& f = openScreen();
        state().ReturnScreen = returnScreen;
        StandInScreens screens;
        screens.add(ScreenId::Extended);
        click(f.findChild<QPushButton*>(button));
        VERIFY_BOXES();
        QTRY_VERIFY(!Forms::isLoaded<FormMAIN1>());
        // Return codes 1 and 2 bring the opening screen back; code 3 opens the extended-functions
        // screen instead and leaves the opening screen hidden. The return code itself is left
        // unchanged.
        QCOMPARE(opening.isVisible(), returnScreen != 3);
        QCOMPARE(screens.opened, returnScreen == 3 ? QStringList{ScreenId::Extended} : QStringList());
        QCOMPARE(state().ReturnScreen, returnScreen);
    }

    void helpStartsTheHelpViewer()
    {
        TestFolder folder;
        QStringList started;
        // The starter records each call's program base name and arguments, and reports success
        // only for the first call, so the second click meets a failed start.
        Process::setStarter([&](const QString& program, const QStringList& args) {
            started << QFileInfo(program).completeBaseName() + u("|") + args.join(' ');
            return started.size() == 1;
        });
        FormMAIN1& f = openScreen();
        click(f.Command8);
        // The viewer is started with no arguments, so the recorded text ends with the separator
        // alone.
        QCOMPARE(started, QStringList{u("TEBIKI0|")});
        // A viewer that cannot be started is reported; the screen stays.
        MsgBox::Expected e;
        // Any message text passes, as long as the box carries the critical icon.
        e.anyText = true;
        e.icon = MsgBox::Critical;
        MsgBox::expect(e);
        click(f.Command8);
        VERIFY_BOXES();
        QVERIFY(f.isVisible());
    }

    void teamButtons()
    {
        TestFolder folder;
        Form初画面& opening = openingScreenBehind();
        auto* fees = opening.findChild<QPushButton*>(u("xCmdBtn7"));
        auto* print = opening.findChild<QPushButton*>(u("xCmdBtn4"));
        auto* extended = opening.findChild<QPushButton*>(u("xCmdBtn6"));
        auto* basic = opening.findChild<QPushButton*>(u("xCmdBtn2"));
        QVERIFY(fees && print && extended && basic);
        FormMAIN1& f = Forms::load<FormMAIN1>();
        // The eight buttons that EnableTeamButtons switches, spread over both screens; the opening
        // screen's basic button and the registration screen's own save and exit buttons are not
        // among them.
        const QList<QPushButton*> switched{f.競技者登録, f.印刷機能, f.競技会参加, f.基本環境設定, f.Command12, fees, print, extended};

        // Disabled beforehand so that argument 0 can be seen leaving it as it was, while argument
        // 1 enables it.
        f.基本機能2->setEnabled(false);
        EnableTeamButtons(0);
        for (QPushButton* b : switched)
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(!f.基本機能2->isEnabled()); // left as it was
        QVERIFY(basic->isEnabled() && f.登録団体情報->isEnabled() && f.登録->isEnabled() && f.Command11->isEnabled());

        // Argument 2 leaves the switched buttons disabled, as 0 does; only 1 enables them.
        EnableTeamButtons(2);
        for (QPushButton* b : switched)
            QVERIFY(!b->isEnabled());

        EnableTeamButtons(1);
        for (QPushButton* b : switched)
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(f.基本機能2->isEnabled());
    }

    // The opening screen's start-up hooks and its basic-functions launcher (the
    // navigation table's opener) reach this screen.
    void openingScreenHooksAndOpener()
    {
        TestFolder folder;
        insertTeam(validTeam());
        RegistrationScreens::wireStartUp();
        // The hook loads the registration screen hidden and returns the number of the organisation
        // it made current.
        QCOMPARE(startupHooks().loadRegistrationHidden(), u("13001"));
        FormMAIN1& f = Forms::load<FormMAIN1>();
        QVERIFY(!f.isVisible());
        QCOMPARE(state().CurrentTeamNo, u("13001"));
        // Moved off the first tab so that opening through Navigation can be seen putting the
        // screen back on tab 0 with the athlete list hidden.
        f.SSTab1[0]->setCurrentIndex(1);
        QVERIFY(Navigation::open(ScreenId::Registration));
        QVERIFY(f.isVisible());
        QCOMPARE(f.SSTab1[0]->currentIndex(), 0);
        QVERIFY(f.選手検索->isHidden());
        QCOMPARE(state().LoadedTeamNo, u("13001"));
        // The start-up hook for the team buttons reaches this screen's buttons too.
        startupHooks().enableTeamButtons(0);
        QVERIFY(!f.競技者登録->isEnabled());
    }

    // From the opening screen of a fresh installation: the first log-in with the
    // default password creates the default record and shows it; the organisation
    // filled in and saved is there again when the screen is opened once more.
    void firstLogInThroughTheOpeningScreen()
    {
        TestFolder folder;
        RegistrationScreens::wireStartUp();
        Form初画面& opening = Forms::load<Form初画面>();
        Forms::show(opening);
        QApplication::setActiveWindow(&opening);
        QVERIFY(QTest::qWaitForWindowActive(&opening));
        FormMAIN1* f = Forms::find<FormMAIN1>();
        QVERIFY(f && !f->isVisible());
        auto* basic = opening.findChild<QPushButton*>(u("xCmdBtn2"));
        auto* fees = opening.findChild<QPushButton*>(u("xCmdBtn7"));
        // With no organisation saved yet, the fee and athlete buttons start disabled.
        QVERIFY(!fees->isEnabled());
        QVERIFY(!f->競技者登録->isEnabled());

        type(opening.passwordBox(), u("QRTP"));
        // The first log-in through the basic button creates one organisation row and shows the
        // registration screen with its fields empty and the postal box showing only its mask.
        click(basic);
        VERIFY_BOXES();
        QCOMPARE(countRows(u("登録団体情報")), 1);
        QVERIFY(f->isVisible());
        QVERIFY(opening.isHidden());
        QCOMPARE(state().ReturnScreen, 1);
        QCOMPARE(f->団体番号->text(), QString());
        QCOMPARE(f->団体名称->text(), QString());
        QCOMPARE(f->代表郵便->zp(), u("___-____"));
        QCOMPARE(state().CurrentTeamNo, QString());
        QApplication::setActiveWindow(f);
        QVERIFY(QTest::qWaitForWindowActive(f));

        // The page is filled under number 27001 and saved; the save enables the buttons disabled
        // before it.
        fillPage(*f, u("27001"), 7, u("連絡　者"));
        click(f->optSbtSekinin);
        expectMessage(QStringLiteral("I010"));
        click(f->登録);
        VERIFY_BOXES();
        QVERIFY(fees->isEnabled());
        QVERIFY(f->競技者登録->isEnabled());
        // The saved row keeps the typed password in 機密保護 and a use count of 1.
        QCOMPARE(teamField(u("機密保護"), u("27001")), u("QRTP"));
        QCOMPARE(teamField(u("使用回数"), u("27001")), u("1"));

        // Command11 unloads the screen and brings back the opening screen, through which the same
        // password opens a newly loaded registration screen.
        click(f->Command11);
        QTRY_VERIFY(!Forms::isLoaded<FormMAIN1>());
        QVERIFY(opening.isVisible());
        QApplication::setActiveWindow(&opening);
        QVERIFY(QTest::qWaitForWindowActive(&opening));
        type(opening.passwordBox(), u("QRTP"));
        click(basic);
        VERIFY_BOXES();
        FormMAIN1* g = Forms::find<FormMAIN1>();
        QVERIFY(g && g->isVisible());
        // The second opening loads the saved organisation: its number, postal code, the name
        // compared with validTeam's 団体名, the first discipline's contact name and LoadedTeamNo.
        QCOMPARE(g->団体番号->text(), u("27001"));
        QCOMPARE(g->代表郵便->zp(), u("100-0001"));
        QCOMPARE(g->Label16->text(), validTeam().value(u("団体名")).toString());
        QCOMPARE(state().ContactName[0], u("連絡　者"));
        QCOMPARE(state().LoadedTeamNo, u("27001"));
    }

    // The captions of the organisation's fields open "登録団体情報" in front of the
    // screen, which stays shown.
    void teamInformationWindow_data()
    {
        QTest::addColumn<QString>("caption");
        // Five captions of organisation fields, each expected to open the same window.
        for (const char* c : {"xLabel7", "xLabel2", "xLabel3", "xLabel4", "xLabel6"})
            QTest::newRow(c) << u(c);
    }
    void teamInformationWindow()
    {
        QFETCH(QString, caption);
        TestFolder folder;
        FormMAIN1& f = openScreen();
        QTest::mouseClick(f.findChild<QLabel*>(caption), Qt::LeftButton);
        FormHELP3* info = Forms::find<FormHELP3>();
        QVERIFY(info && info->isVisible());
        QCOMPARE(info->windowTitle(), u("登録団体情報"));
        QVERIFY(f.isVisible());
        // The athlete page's captions are no part of this.
        QTest::mouseClick(f.findChild<QLabel*>(u("Label21")), Qt::LeftButton);
        VERIFY_BOXES();
    }

    void settingsLoaders()
    {
        TestFolder folder;
        insertTeam({{u("団体番号"), u("13001")}, {u("略称"), u("ナギサ  ")}, {u("エ制限数"), u("3")}, {u("団体費用"), u("  500")}});
        ProgramState& s = state();
        s.CurrentTeamNo = u("13001");
        // LoadCurrentTeam trims the short name, "ナギサ  " becoming "ナギサ".
        LoadCurrentTeam();
        QCOMPARE(s.TeamShortName, u("ナギサ"));
        // LoadTeamSettings keeps stored values untrimmed, so the short name gets its trailing
        // blanks back; columns the row was not given come out as blanks of fixed width, seven for
        // CompetitionNo, one for CompetitionCourse and five for FeeGeneral.
        LoadTeamSettings();
        QCOMPARE(s.TeamNo, u("13001"));
        QCOMPARE(s.TeamShortName, u("ナギサ  "));
        QCOMPARE(s.CompetitionNo, QString(7, ' '));
        QCOMPARE(s.EntryLimit, u("3"));
        QCOMPARE(s.CompetitionCourse, u(" "));
        QCOMPARE(s.TeamFee, u("  500"));
        QCOMPARE(s.FeeGeneral, QString(5, ' '));
        // ReloadTeamFeeSettings empties the course and general fee, leaves CompetitionNo as it was
        // and keeps the short name as stored.
        ReloadTeamFeeSettings();
        QCOMPARE(s.CompetitionNo, QString(7, ' ')); // not read
        QCOMPARE(s.CompetitionCourse, QString());
        QCOMPARE(s.FeeGeneral, QString());
        QCOMPARE(s.TeamShortName, u("ナギサ  "));

        // A Null short name: 24 blanks, then the empty text.
        Db(DbFile::Main).execute(u("UPDATE 登録団体情報 SET 略称 = NULL"));
        // With a Null short name LoadTeamSettings gives 24 blanks while ReloadTeamFeeSettings
        // gives the empty text.
        LoadTeamSettings();
        QCOMPARE(s.TeamShortName, QString(24, ' '));
        ReloadTeamFeeSettings();
        QCOMPARE(s.TeamShortName, QString());

        // No row: nothing changes, no error.
        Db(DbFile::Main).execute(u("DELETE FROM 登録団体情報"));
        // With no row both loaders leave the state as it was, so the marker value survives.
        s.TeamNo = u("keep");
        LoadTeamSettings();
        ReloadTeamFeeSettings();
        QCOMPARE(s.TeamNo, u("keep"));
    }

    // Which row the load takes, and how it fills the page and the state.
    void loadCurrentTeamRows()
    {
        TestFolder folder;
        ProgramState& s = state();
        // Only the fresh record, not yet numbered.
        insertTeam({{u("団体番号"), u("     ")}, {u("団体名"), QString(17, ' ')}, {u("代表郵便"), QString(8, ' ')}});
        FormMAIN1& f = Forms::load<FormMAIN1>();
        f.reloadTeam();
        QCOMPARE(s.CurrentTeamNo, QString());
        QCOMPARE(f.団体番号->text(), QString());
        QCOMPARE(f.団体名称->text(), QString());
        QCOMPARE(f.代表郵便->zp(), u("___-____"));

        // Two rows: the numbered one is current.
        insertTeam({{u("団体番号"), u("14001 ")}, {u("団体名"), u("第二")}});
        // The numbered row becomes current, with its trailing blank trimmed: "14001 " becomes
        // "14001".
        f.reloadTeam();
        QCOMPARE(s.CurrentTeamNo, u("14001"));
        // Organisations added later (an association's clubs) leave the first
        // numbered one current: the one the installation was set up for.
        insertTeam({{u("団体番号"), u("27001")}, {u("団体名"), u("クラブ")}});
        s.CurrentTeamNo.clear();
        // Even with the current number cleared, the reload picks 14001 again, not the later 27001,
        // and shows its name.
        f.reloadTeam();
        QCOMPARE(s.CurrentTeamNo, u("14001"));
        QCOMPARE(f.団体名称->text(), u("第二"));

        // "xxxxx": no row carries it; nothing is loaded.
        s.CurrentTeamNo = u("xxxxx");
        f.団体名称->setText(u("そのまま"));
        // LoadCurrentTeam reports false for a number no row carries, and reloadTeam then keeps
        // both the number and the text on the page.
        QVERIFY(!LoadCurrentTeam());
        f.reloadTeam();
        QCOMPARE(s.CurrentTeamNo, u("xxxxx"));
        QCOMPARE(f.団体名称->text(), u("そのまま"));
    }

    void loadCurrentTeamFields()
    {
        TestFolder folder;
        insertTeam({{u("団体番号"), u("13001")}, {u("種別"), u("1 1")}, {u("代表住所上"), u("  港区  ")},
                    {u("広報住所上"), u("  港区  ")}, {u("代表郵便"), u("___-____")}, {u("広報郵便"), u("123-4567")},
                    {u("所属区分"), u("12")}, {u("連絡責任"), u("2")}, {u("登録年度"), u("2000")},
                    {u("男登録数"), u("   11")}, {u("女登録数"), u("   12")}, {u("男副登録"), u("   13")},
                    {u("女副登録"), u("   14")}, {u("登録回数"), u(" 0")}, {u("使用回数"), u("5")},
                    {u("競連絡郵便"), u("")}, {u("飛連絡郵便"), QString(8, ' ')}});
        FormMAIN1& f = Forms::load<FormMAIN1>();
        // Set beforehand so the checks can tell values the load sets from values it leaves.
        f.種別->setCurrentIndex(4);
        f.Check7[5]->setChecked(true);
        state().CurrentTeamNo = u("13001");
        f.団体名称->setFocus();
        f.reloadTeam();
        ProgramState& s = state();
        // The first address line is trimmed on both sides, while the publicity address keeps its
        // leading blanks and loses only the trailing ones.
        QCOMPARE(f.所在地1->text(), u("港区"));
        QCOMPARE(f.広報住所1->text(), u("  港区"));
        QCOMPARE(f.代表郵便->zp(), u("___-____"));
        QCOMPARE(f.広報郵便->zp(), u("123-4567"));
        QCOMPARE(f.種別->currentIndex(), 4); // 12 is no entry of the list
        for (int k = 0; k < 6; ++k)
            QCOMPARE(f.Check7[k]->isChecked(), k == 0 || k == 2 || k == 5);
        QCOMPARE(s.DisciplineSelected[0], u("1")); // stored back from the page's tick
        QCOMPARE(s.DisciplineSelected[1], u(" "));
        QCOMPARE(s.DisciplineSelected[2], u("1"));
        QCOMPARE(s.DisciplineSelected[3], QString());
        QCOMPARE(s.ResponsibleDisciplineText, u("2"));
        // The responsible discipline's number is the stored value plus one: "2" gives 3.
        QCOMPARE(s.ResponsibleDisciplineNo, 3);
        QCOMPARE(s.ContactZip[0], u("___-____"));
        // Index 0, the discipline on show, reads back as the mask; index 1 keeps the eight blanks
        // it was stored with.
        QCOMPARE(s.ContactZip[1], QString(8, ' ')); // not shown yet: as stored
        QCOMPARE(s.RegistrationYear, u("2000"));
        // Counts are kept with their leading blanks, as stored.
        QCOMPARE(s.MaleMainCount, u("   11"));
        QCOMPARE(s.FemaleMainCount, u("   12"));
        QCOMPARE(s.MaleSubCount, u("   13"));
        QCOMPARE(s.FemaleSubCount, u("   14"));
        QCOMPARE(s.TeamRegCount, u(" 0"));
        QCOMPARE(s.PasswordUseCount, u("5"));

        Db(DbFile::Main).execute(u("UPDATE 登録団体情報 SET 連絡責任 = ' '"));
        f.reloadTeam();
        // A blank responsible discipline gives empty text and discipline 1.
        QCOMPARE(s.ResponsibleDisciplineText, QString());
        QCOMPARE(s.ResponsibleDisciplineNo, 1);
    }

    // The organisation's category and responsible discipline as a restored backup
    // may carry them: a number outside the list (1e300 among them) selects no
    // entry and names no discipline (0), never an entry cast from it.
    void loadNumbersOutsideTheirLists_data()
    {
        QTest::addColumn<QString>("stored");
        // Worked rows: "2" selects entry 2 and discipline 3; "6" selects entry 6 but is past the
        // disciplines, so 0; "2.5" selects no entry yet names discipline 3; the highest integer
        // names no discipline rather than one more than it.
        QTest::addColumn<int>("category");      // the list's entry after the load (4 before it)
        QTest::addColumn<int>("responsible");   // ResponsibleDisciplineNo
        QTest::newRow("an entry and a discipline") << u("2") << 2 << 3;
        QTest::newRow("the last discipline") << u("5") << 5 << 6;
        QTest::newRow("past the disciplines") << u("6") << 6 << 0;
        QTest::newRow("a fraction") << u("2.5") << 4 << 3;
        QTest::newRow("negative") << u("-1") << 4 << 0;
        QTest::newRow("1e300") << u("1e300") << 4 << 0;
        QTest::newRow("-1e300") << u("-1e300") << 4 << 0;
        QTest::newRow("hexadecimal past any integer") << u("&H7FFFFFFFFFFFFFFF") << 4 << 0;
        QTest::newRow("the highest integer") << u("2147483647") << 4 << 0;
        // Beyond a double, or no number at all: no entry, no discipline (never the first).
        QTest::newRow("1e400") << u("1e400") << 4 << 0;
        QTest::newRow("letters") << u("abc") << 4 << 0;
        QTest::newRow("a digit and letters") << u("1x") << 4 << 0;
    }
    void loadNumbersOutsideTheirLists()
    {
        QFETCH(QString, stored);
        QFETCH(int, category);
        QFETCH(int, responsible);
        TestFolder folder;
        insertTeam({{u("団体番号"), u("13001")}, {u("所属区分"), stored}, {u("連絡責任"), stored}});
        FormMAIN1& f = Forms::load<FormMAIN1>();
        // Starting from entry 4 lets a stored value that selects nothing show as the index left at
        // 4.
        f.種別->setCurrentIndex(4);
        state().CurrentTeamNo = u("13001");
        f.reloadTeam();
        QCOMPARE(f.種別->currentIndex(), category);
        QCOMPARE(state().ResponsibleDisciplineNo, responsible);
    }

    // Loaded again from the menu button while 水球 was on show: 競泳 is shown, and
    // the next change of discipline stores the fields into 競泳 only.
    void reloadShowsSwimmingContact()
    {
        TestFolder folder;
        QVariantMap row = validTeam();
        row.insert(u("水連絡者"), u("水球の人"));
        insertTeam(row);
        FormMAIN1& f = openScreen();
        // The second tab is the contact tab, where the discipline options choose which contact is
        // shown.
        f.SSTab1[0]->setCurrentIndex(1);
        click(f.optSyubetu[2]);
        QCOMPARE(f.txtSbtName->text(), u("水球の人"));
        // Loading again from the menu button puts the focus on the organisation number and shows
        // the first discipline's contact.
        click(f.登録団体情報);
        QCOMPARE(focused(), static_cast<QWidget*>(f.団体番号));
        QVERIFY(f.optSyubetu[0]->isChecked());
        QCOMPARE(f.currentDiscipline, 0);
        QCOMPARE(f.txtSbtName->text(), u("競泳　一郎"));
        f.txtSbtName->setText(u("競泳　二郎"));
        // The edit is stored into the first discipline's contact only; the third discipline keeps
        // its own name.
        click(f.optSyubetu[3]);
        QCOMPARE(state().ContactName[0], u("競泳　二郎"));
        QCOMPARE(state().ContactName[2], u("水球の人"));
    }
};

// Creates the application and runs every test slot of TestRegistrationFrame.
QTEST_MAIN(TestRegistrationFrame)
#include "tst_registrationframe.moc"
