/*
 * A Qt Test suite that drives the times screens through the Forms registry and checks the results.
 * Each test creates a TimesFolder and seeds rows with addContest, addTeam, addSwimmer or
 * addStoredRow. It then loads and shows forms and presses controls by their object names. It
 * checks widget state, stored rows, open database handles and the message boxes recorded by
 * MsgBox. Boxes are queued beforehand with MsgBox::expect or expectNotice and matched by
 * VERIFY_BOXES. The Forms registry and the MsgBox script outlive a single test function, so
 * several tests end with Forms::unloadAll to leave no screens behind for the next one.
 */
#include "FormKRNTIM1.h"
#include "FormKRNTIM2.h"
#include "FormKRNTIM3.h"
#include "FormKRNTIM4.h"
#include "ListGrid.h"
#include "FormTIMFIRST.h"
#include "FormTIMHELP.h"
#include "Database.h"
#include "Forms.h"
#include "KitApplication.h"
#include "MsgBox.h"
#include "OpenHandles.h"
#include "Process.h"
#include "TimesTestSupport.h"
#include "TimesScreen.h"

#include <QAccessible>
#include <QApplication>
#include <QSet>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

namespace {

// Presses the push button whose object name is `button` inside w, so tests address controls by
// their form names, such as Command2, rather than by pointer.
void click(QWidget& w, const QString& button) { findControl<QPushButton>(w, button)->click(); }

} // namespace

// Each private slot is one Qt Test function; a slot named X_data supplies the rows that QFETCH
// reads in slot X.
class TestTimesScreens : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase once, before the first test function.
    void initTestCase() { startAsTokei(); }

    // Menu buttons open top-level, non-modal screens; a second press reuses the loaded instance,
    // and a screen's end button or close box unloads only that screen.
    void menuOpensEachScreenOnce()
    {
        TimesFolder folder;
        // The test seeds one contest row before opening the screens, as the other tests that open
        // FormKRNTIM3 also do.
        addContest({{QStringLiteral("大会ＣＤ"), QStringLiteral("1234567")}});
        auto& menu = Forms::load<FormTIMFIRST>();
        Forms::show(menu);
        QCOMPARE(menu.windowTitle(), kTitle);
        QCOMPARE(findControl<QLabel>(menu, QStringLiteral("Label2"))->text(), QStringLiteral("KAＩＲＯＮ/Ｗｉｎ記録管理メニュー"));
        // Neither the minimise nor the maximise hint may be set on the menu window.
        QVERIFY(!(menu.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        grabScreen(menu, QStringLiteral("FormTIMFIRST"));

        click(menu, QStringLiteral("Command2"));
        auto* accumulation = Forms::find<FormKRNTIM2>();
        QVERIFY(accumulation && accumulation->isVisible());
        // The typed number tells a reused instance apart from a new one when the button is pressed
        // again.
        findControl<QLineEdit>(*accumulation, QStringLiteral("Text2"))->setText(QStringLiteral("7654321"));
        // Pressed again: the open screen comes forward as the user left it.
        click(menu, QStringLiteral("Command2"));
        // The same pointer comes back, so no second FormKRNTIM2 was created.
        QCOMPARE(Forms::find<FormKRNTIM2>(), accumulation);
        QCOMPARE(findControl<QLineEdit>(*accumulation, QStringLiteral("Text2"))->text(), QStringLiteral("7654321"));

        // Between them, these three buttons open FormKRNTIM1, FormKRNTIM3 and FormKRNTIM4; the
        // loop below does not depend on which button opens which screen.
        click(menu, QStringLiteral("Command3"));
        click(menu, QStringLiteral("Command4"));
        click(menu, QStringLiteral("Command6"));
        for (QWidget* w : std::initializer_list<QWidget*>{Forms::find<FormKRNTIM1>(), Forms::find<FormKRNTIM3>(),
                                                           Forms::find<FormKRNTIM4>()}) {
            QVERIFY(w && w->isVisible());
            QCOMPARE(w->windowTitle(), kTitle);
            // Non-modal, so the menu stays usable while the screens are open.
            QVERIFY(w->isWindow() && !w->isModal());
        }
        QVERIFY(menu.isVisible());
        // No box was queued in this test, so the boxes shown so far are compared against an empty
        // expectation.
        VERIFY_BOXES();

        // A screen's end button unloads that screen alone; the next showing is fresh.
        click(*accumulation, QStringLiteral("Command1"));
        // The accumulation pointer is not used after this point, because the form it pointed to
        // has been unloaded.
        QVERIFY(!Forms::isLoaded<FormKRNTIM2>());
        QVERIFY(menu.isVisible() && Forms::isLoaded<FormKRNTIM1>());
        click(menu, QStringLiteral("Command2"));
        // An empty number box shows that this is a newly built FormKRNTIM2 rather than the one
        // that held "7654321".
        QCOMPARE(findControl<QLineEdit>(*Forms::find<FormKRNTIM2>(), QStringLiteral("Text2"))->text(), QString());
        // The close box does the same.
        Forms::find<FormKRNTIM1>()->close();
        QVERIFY(!Forms::isLoaded<FormKRNTIM1>());
        VERIFY_BOXES();
    }

    // Each press of Command5 starts the help file anew, and a start that fails raises a critical
    // box that names the file.
    void helpViewerStartsEachTimeAndFailureIsReported()
    {
        TimesFolder folder;
        QStringList started;
        bool ok = true;
        // The lambda captures `started` and `ok` by reference, so setting ok to false later makes
        // the next start report failure.
        Process::setStarter([&](const QString& program, const QStringList& args) {
            started << program + QLatin1Char('|') + args.join(u' ');
            return ok;
        });
        auto& menu = Forms::load<FormTIMFIRST>();
        Forms::show(menu);
        click(menu, QStringLiteral("Command5"));
        click(menu, QStringLiteral("Command5"));
        // Two identical entries, one per press; each is the TEBIKI0 path followed by '|' and an
        // empty argument list.
        QCOMPARE(started, QStringList(2, folder.file(QStringLiteral("TEBIKI0")) + QLatin1Char('|')));
        ok = false;
        // Queued before the press so that VERIFY_BOXES can match the critical box raised by the
        // failed start; its text is checked separately below.
        MsgBox::expect(MsgBox::Expected{QString(), MsgBox::Critical, kTitle, MsgBox::AnsOK, true, false});
        click(menu, QStringLiteral("Command5"));
        VERIFY_BOXES();
        // back() is the most recently shown box.
        QVERIFY(MsgBox::shownBoxes().back().text.contains(QStringLiteral("TEBIKI0")));
        QVERIFY(menu.isVisible());
    }

    // The one question of the program, whether to delete a faulty competition,
    // offers its answers in Japanese like every other text of the program.
    void boxButtonsAreJapanese()
    {
        // Installed before the box is built, so its standard buttons take the Japanese texts.
        KitApplication::installJapaneseBoxButtons();
        QMessageBox box(QMessageBox::Question, kTitle, QStringLiteral(" 誤りのある該当の登録データの削除を行いますか。　"),
                        QMessageBox::Yes | QMessageBox::No);
        // contains rather than equality leaves room for extra characters around the word; on
        // failure the actual button text is printed.
        QVERIFY2(box.button(QMessageBox::Yes)->text().contains(QStringLiteral("はい")),
                 qPrintable(box.button(QMessageBox::Yes)->text()));
        QVERIFY2(box.button(QMessageBox::No)->text().contains(QStringLiteral("いいえ")),
                 qPrintable(box.button(QMessageBox::No)->text()));
    }

    // The menu's Command1 hides the menu and the screens it opened; they are reached through find,
    // so they are expected to stay loaded but hidden.
    void menuEndClosesEveryScreen()
    {
        TimesFolder folder;
        auto& menu = Forms::load<FormTIMFIRST>();
        Forms::show(menu);
        click(menu, QStringLiteral("Command2"));
        click(menu, QStringLiteral("Command6"));
        click(menu, QStringLiteral("Command1"));
        QVERIFY(!menu.isVisible());
        QVERIFY(!Forms::find<FormKRNTIM2>()->isVisible());
        QVERIFY(!Forms::find<FormKRNTIM4>()->isVisible());
    }

    // With no team row, FormKRNTIM2 shows a notice in Label3 and defaults; once a team is stored,
    // a fresh load fills Text2 and the water-course choice from it.
    void accumulationScreenLoadsTheTeamSettings()
    {
        TimesFolder folder;
        {
            // No organisation row.
            auto& f = Forms::load<FormKRNTIM2>();
            QCOMPARE(findControl<QLabel>(f, QStringLiteral("Label3"))->text(), QStringLiteral("登録団体情報が登録(入力）されていません｡ "));
            QCOMPARE(findControl<QLineEdit>(f, QStringLiteral("Text2"))->text(), QString());
            QVERIFY(findControl<QRadioButton>(f, QStringLiteral("Option1(0)"))->isChecked());
            // Unloads everything so that the load below builds a new form that reads the team
            // added next.
            Forms::unloadAll();
        }
        addTeam(QStringLiteral("2024001"), QStringLiteral("2"));
        auto& f = Forms::load<FormKRNTIM2>();
        QCOMPARE(findControl<QLineEdit>(f, QStringLiteral("Text2"))->text(), QStringLiteral("2024001"));
        // With the stored value "2", Label6 shows item 2, and Combo2 below selects index 1, one
        // less than the stored number.
        QCOMPARE(findControl<QLabel>(f, QStringLiteral("Label6"))->text(), QStringLiteral("２：短水路"));
        QCOMPARE(findControl<QComboBox>(f, QStringLiteral("Combo2"))->currentIndex(), 1);
        // The sex and event lists start with nothing chosen (index -1).
        QCOMPARE(findControl<QComboBox>(f, QStringLiteral("Combo1"))->currentIndex(), -1);
        QCOMPARE(findControl<QComboBox>(f, QStringLiteral("Combo3"))->currentIndex(), -1);
        // Event numbers are 1-based and list indexes are 0-based: event 16 is at index 15 and
        // event 22 at index 21.
        QCOMPARE(findControl<QComboBox>(f, QStringLiteral("Combo3"))->itemText(15), QStringLiteral("１６：　　２５ｍﾊﾞﾀﾌﾗｲ"));
        QCOMPARE(findControl<QComboBox>(f, QStringLiteral("Combo3"))->itemText(21), QStringLiteral("２２：　４００ｍ個人メ"));
        QCOMPARE(findControl<QLabel>(f, QStringLiteral("Label3"))->text(), QString());
        VERIFY_BOXES();
    }

    // One data row per event number, from 1 to 22, each carrying the exact text expected at that
    // position in the lists.
    void eventLists_data()
    {
        QTest::addColumn<int>("event");
        QTest::addColumn<QString>("item");
        const char* items[22] = {
            "　１：　　２５ｍ自由形", "　２：　　５０ｍ自由形", "　３：　１００ｍ自由形", "　４：　２００ｍ自由形",
            "　５：　４００ｍ自由形", "　６：　８００ｍ自由形", "　７：１５００ｍ自由形", "　８：　　２５ｍ背泳ぎ",
            "　９：　　５０ｍ背泳ぎ", "１０：　１００ｍ背泳ぎ", "１１：　２００ｍ背泳ぎ", "１２：　　２５ｍ平泳ぎ",
            "１３：　　５０ｍ平泳ぎ", "１４：　１００ｍ平泳ぎ", "１５：　２００ｍ平泳ぎ", "１６：　　２５ｍﾊﾞﾀﾌﾗｲ",
            "１７：　　５０ｍﾊﾞﾀﾌﾗｲ", "１８：　１００ｍﾊﾞﾀﾌﾗｲ", "１９：　２００ｍﾊﾞﾀﾌﾗｲ", "２０：　１００ｍ個人メ",
            "２１：　２００ｍ個人メ", "２２：　４００ｍ個人メ"};
        // Rows are tagged "event 1" to "event 22", and items[k - 1] pairs with event k.
        for (int k = 1; k <= 22; ++k)
            QTest::addRow("event %d", k) << k << QString::fromUtf8(items[k - 1]);
    }
    // Checks FormKRNTIM2's Combo3 and each of FormKRNTIM1's five event lists, Combo1(0) to
    // Combo1(4), at one event position per data row.
    void eventLists()
    {
        QFETCH(int, event);
        QFETCH(QString, item);
        TimesFolder folder;
        // The accumulation's list; the look-up screen's five lists end their last
        // item with a full-width blank.
        auto* accumulation = findControl<QComboBox>(Forms::load<FormKRNTIM2>(), QStringLiteral("Combo3"));
        QCOMPARE(accumulation->count(), 22);
        QCOMPARE(accumulation->itemText(event - 1), item);
        // Only event 22 differs: in the look-up lists its text ends with one extra full-width
        // space.
        const QString lookupItem = event == 22 ? item + QStringLiteral("　") : item;
        for (int i = 0; i <= 4; ++i) {
            auto* list = findControl<QComboBox>(Forms::load<FormKRNTIM1>(), QStringLiteral("Combo1(%1)").arg(i));
            QCOMPARE(list->count(), 22);
            QCOMPARE(list->itemText(event - 1), lookupItem);
        }
        // Clears the forms so that the next data row starts from newly loaded screens.
        Forms::unloadAll();
    }

    // The status line at the foot of the accumulation and look-up screens stands
    // wholly inside the window, and each of its four sides is drawn in a line that
    // shows against the window's pale background, so that the box reads as closed.
    void statusLineShowsWhole_data()
    {
        // Each row tag is the screen's title; the column holds the form's class name, which is
        // compared at the load below.
        QTest::addColumn<QString>("screen");
        QTest::newRow("記録抽出処理") << QStringLiteral("FormKRNTIM2");
        QTest::newRow("記録確認・追加機能") << QStringLiteral("FormKRNTIM1");
    }
    void statusLineShowsWhole()
    {
        QFETCH(QString, screen);
        TimesFolder folder;
        // Any name other than "FormKRNTIM2" loads FormKRNTIM1.
        QWidget* w = screen == QLatin1String("FormKRNTIM2") ? static_cast<QWidget*>(&Forms::load<FormKRNTIM2>())
                                                            : static_cast<QWidget*>(&Forms::load<FormKRNTIM1>());
        Forms::show(*w);
        auto* status = findControl<QLabel>(*w, QStringLiteral("Label3"));
        // A long message is set so that the geometry and the border are checked with real content
        // in the label.
        status->setText(QStringLiteral(" 競技者記録累積の処理を終了しました。"));
        const QRect box = status->geometry();
        // The label must lie at least 4 px inside every edge of the window: a 640×480 window
        // allows x from 4 to 635 and y from 4 to 475.
        QVERIFY2(w->rect().adjusted(4, 4, -4, -4).contains(box), qPrintable(screen));
        const QImage shot = w->grab().toImage();
        auto lightness = [&](int x, int y) { return shot.pixelColor(x, y).lightness(); };
        // Each side is sampled at its midpoint.
        const int mx = box.center().x(), my = box.center().y();
        // Each entry pairs a pixel on the label's border with one 2 px outside it, on the window's
        // background.
        const struct { const char* side; QPoint edge, outside; } sides[] = {
            {"top", {mx, box.top()}, {mx, box.top() - 2}},
            {"bottom", {mx, box.bottom()}, {mx, box.bottom() + 2}},
            {"left", {box.left(), my}, {box.left() - 2, my}},
            {"right", {box.right(), my}, {box.right() + 2, my}},
        };
        for (const auto& side : sides) {
            // QColor lightness runs from 0 to 255. Edge 120 against background 240 gives a
            // contrast of 120 and passes; edge 200 against 240 gives 40 and fails the threshold of
            // 60.
            const int contrast = qAbs(lightness(side.edge.x(), side.edge.y()) - lightness(side.outside.x(), side.outside.y()));
            QVERIFY2(contrast >= 60, qPrintable(QStringLiteral("%1 %2 side: contrast %3").arg(screen, QLatin1String(side.side)).arg(contrast)));
        }
        grabScreen(*w, screen + QStringLiteral("-status"));
        Forms::unloadAll();
    }

    // Activating the accumulation screen focuses the number box only when the user comes from
    // another of the program's screens, not from a foreign window.
    void accumulationFocusOnActivation()
    {
        TimesFolder folder;
        auto& menu = Forms::load<FormTIMFIRST>();
        Forms::show(menu);
        // Focus is delivered through window-activation events, hence the waits and the polling
        // QTRY_VERIFY.
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        click(menu, QStringLiteral("Command2"));
        auto* f = Forms::find<FormKRNTIM2>();
        QVERIFY(QTest::qWaitForWindowActive(f));
        auto* number = findControl<QLineEdit>(*f, QStringLiteral("Text2"));
        QTRY_VERIFY(number->hasFocus());

        // The user moves on to the sex choice; a window that is none of the
        // program's screens (a message box, another program) comes and goes: the
        // focus stays where it was.
        auto* sex = findControl<QComboBox>(*f, QStringLiteral("Combo1"));
        sex->setFocus();
        QTRY_VERIFY(sex->hasFocus());
        // A bare QWidget that is none of the program's forms stands in for a foreign window.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        QTRY_VERIFY(sex->hasFocus());
        QVERIFY(!number->hasFocus());

        // Chosen again after another of the program's screens: the number box.
        menu.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        QTRY_VERIFY(number->hasFocus());
        // Leaves no screens loaded for the following tests.
        Forms::unloadAll();
    }

    // Leaving the add button (look-up screen) or the run button (accumulation
    // screen) by Tab or Shift+Tab puts the focus back in the number box; a focus
    // moved away by the program stays where it was put.
    void leavingTheActionButtonReturnsToTheNumber()
    {
        // The check lambda takes the action button, the number box, a control the program moves
        // focus to, and the control expected after Tab.
        TimesFolder folder;
        // Shift+Tab from the button goes back to the number; Tab goes on to the
        // control after the button, as the screen reads.
        auto check = [](QWidget& f, const QString& button, const QString& box, const QString& other,
                        const QString& after) {
            Forms::show(f);
            f.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&f));
            auto* b = findControl<QPushButton>(f, button);
            auto* number = findControl<QLineEdit>(f, box);
            auto* elsewhere = findControl<QWidget>(f, other);
            b->setFocus();
            QTRY_VERIFY(b->hasFocus());
            // Shift+Tab from the button must land on the number box, not on the control before the
            // button in tab order.
            QTest::keyClick(b, Qt::Key_Backtab);
            QTRY_VERIFY(number->hasFocus());
            b->setFocus();
            QTRY_VERIFY(b->hasFocus());
            // Plain Tab follows the normal tab order to `after`.
            QTest::keyClick(b, Qt::Key_Tab);
            QTRY_VERIFY(findControl<QWidget>(f, after)->hasFocus());
            b->setFocus();
            QTRY_VERIFY(b->hasFocus());
            // A focus change with OtherFocusReason, as the program makes it, must not be
            // redirected.
            elsewhere->setFocus(Qt::OtherFocusReason);
            // Lets any queued focus redirection run before focus is checked, so that a late
            // redirect would fail the check.
            processPendingEvents();
            QVERIFY(elsewhere->hasFocus());
        };
        // On the look-up screen: add button Command3, number box Text1, and Command4 expected
        // after Tab.
        check(Forms::load<FormKRNTIM1>(), QStringLiteral("Command3"), QStringLiteral("Text1"), QStringLiteral("Text3"),
              QStringLiteral("Command4"));
        // On the accumulation screen: run button Command2, number box Text2, and Command3 expected
        // after Tab.
        check(Forms::load<FormKRNTIM2>(), QStringLiteral("Command2"), QStringLiteral("Text2"), QStringLiteral("Combo1"),
              QStringLiteral("Command3"));
        Forms::unloadAll();
    }

    // Runs the accumulation from FormKRNTIM2 through a refusal, an empty source, a successful run,
    // a refusal after success, and a database failure.
    void accumulationRunOnTheScreen()
    {
        TimesFolder folder;
        addTeam(QStringLiteral("2024001"), QStringLiteral("1"));
        auto& f = Forms::load<FormKRNTIM2>();
        Forms::show(f);
        auto* status = findControl<QLabel>(f, QStringLiteral("Label3"));
        auto* sex = findControl<QComboBox>(f, QStringLiteral("Combo1"));

        // Refused, or nothing to accumulate: nothing ran, and the status line tells
        // why, never that the run is under way.
        expectNotice(QStringLiteral(" 抽出条件(性別）が選択されていません。　　"));
        click(f, QStringLiteral("Command2"));
        VERIFY_BOXES();
        QCOMPARE(status->text(), QStringLiteral(" 抽出条件(性別）が選択されていません。　　"));

        // Index 1 selects the rows whose second field is "2", as the counts after the run show.
        sex->setCurrentIndex(1);
        expectNotice(QStringLiteral(" 競技者登録情報のデータ件数が　０　件です。　　"));
        click(f, QStringLiteral("Command2"));
        VERIFY_BOXES();
        QCOMPARE(status->text(), QStringLiteral(" 競技者登録情報のデータ件数が　０　件です。　　"));

        // Three swimmers: two with "2" in the second field and one with "1", each with one time
        // for event 1 or 2.
        addSwimmer({QStringLiteral("2000001"), QStringLiteral("2"), timeString({{1, QStringLiteral("15.00")}}), QString()});
        addSwimmer({QStringLiteral("1000002"), QStringLiteral("1"), timeString({{1, QStringLiteral("14.00")}}), QString()});
        addSwimmer({QStringLiteral("2000003"), QStringLiteral("2"), timeString({{2, QStringLiteral("33.00")}}), QString()});
        click(f, QStringLiteral("Command2"));
        VERIFY_BOXES();
        QCOMPARE(status->text(), QStringLiteral(" 競技者記録累積の処理を終了しました。"));
        QCOMPARE(findControl<QProgressBar>(f, QStringLiteral("ProgressBar1"))->value(), 100);
        // All three swimmers are read (RowCount 3), but only the two matching the chosen index are
        // counted (WomenCount 2, TotalCount 2, MenCount 0), and they give two TIMEMST1 rows.
        QCOMPARE(findControl<QLabel>(f, QStringLiteral("RowCount"))->text(), QStringLiteral("3"));
        QCOMPARE(findControl<QLabel>(f, QStringLiteral("MenCount"))->text(), QStringLiteral("0"));
        QCOMPARE(findControl<QLabel>(f, QStringLiteral("WomenCount"))->text(), QStringLiteral("2"));
        QCOMPARE(findControl<QLabel>(f, QStringLiteral("TotalCount"))->text(), QStringLiteral("2"));
        QCOMPARE(timesRowCount(QStringLiteral("TIMEMST1")), 2);
        grabScreen(f, QStringLiteral("FormKRNTIM2"));

        // A run refused after one that ended tells the refusal, its bar empty: the
        // earlier run's end is no longer what the screen says.
        sex->setCurrentIndex(-1);
        expectNotice(QStringLiteral(" 抽出条件(性別）が選択されていません。　　"));
        click(f, QStringLiteral("Command2"));
        VERIFY_BOXES();
        QCOMPARE(status->text(), QStringLiteral(" 抽出条件(性別）が選択されていません。　　"));
        // The refusal resets the bar from the earlier 100 to 0.
        QCOMPARE(findControl<QProgressBar>(f, QStringLiteral("ProgressBar1"))->value(), 0);
        sex->setCurrentIndex(1);

        // A database failure is reported with its source; the screen stays.
        QVERIFY(QFile::remove(folder.file(QStringLiteral("Data/MINAMOTIMEDB.mdb"))));
        MsgBox::expect(MsgBox::Expected{QString(), MsgBox::Critical, kTitle, MsgBox::AnsOK, true, false});
        click(f, QStringLiteral("Command2"));
        VERIFY_BOXES();
        // The box text ends with a blank line followed by the source that raised the error.
        QVERIFY(MsgBox::shownBoxes().back().text.endsWith(QStringLiteral("\n\nTimeAccumulation::run")));
        QVERIFY(Forms::isLoaded<FormKRNTIM2>());
        QCOMPARE(status->text(), QString());
        QCOMPARE(findControl<QProgressBar>(f, QStringLiteral("ProgressBar1"))->value(), 0);
    }

    // Under a refusal's box the status line never says the work is under way: a
    // reader reading the window behind the box hears why, or what was said before.
    void statusLineUnderARefusal_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("button");
        QTest::newRow("記録累積 refused") << QStringLiteral("FormKRNTIM2") << QStringLiteral("Command2");
        QTest::newRow("記録抽出 refused") << QStringLiteral("FormKRNTIM1") << QStringLiteral("Command2");
        QTest::newRow("記録追加 refused") << QStringLiteral("FormKRNTIM1") << QStringLiteral("Command3");
    }
    void statusLineUnderARefusal()
    {
        QFETCH(QString, screen);
        QFETCH(QString, button);
        TimesFolder folder;
        addTeam(QStringLiteral("2024001"), QStringLiteral("1"));
        QWidget* w = screen == QLatin1String("FormKRNTIM2") ? static_cast<QWidget*>(&Forms::load<FormKRNTIM2>())
                                                            : static_cast<QWidget*>(&Forms::load<FormKRNTIM1>());
        Forms::show(*w);
        auto* status = findControl<QLabel>(*w, QStringLiteral("Label3"));
        // Real boxes: the status line is read while the box is up, then the box closed.
        MsgBox::scriptEnd();
        QStringList underBox;
        // The press blocks inside the box's modal loop, so this 10 ms timer fires while the box is
        // up, records the status line and accepts the box.
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                underBox << status->text();
                box->accept();
            }
        });
        watch.start(10);
        click(*w, button);
        watch.stop();
        MsgBox::scriptBegin();
        // Exactly one box appeared; after accept the active modal widget is no longer a
        // QMessageBox, so nothing else is recorded.
        QCOMPARE(underBox.size(), 1);
        QVERIFY2(!underBox.front().contains(QStringLiteral("実行処理中")), qPrintable(underBox.front()));
        Forms::unloadAll();
    }

    // TOKEI holds the main database only while it reads it: between events every
    // screen leaves it to KAIRON (no box of TOKEI waits while it holds the file).
    void screensHoldTheMainDatabaseOnlyWhileTheyRead()
    {
        TimesFolder folder;
        addTeam(QStringLiteral("2024001"), QStringLiteral("1"));
        addSwimmer({QStringLiteral("1000002"), QStringLiteral("1"), timeString({{1, QStringLiteral("14.00")}}), QString()});
        const QString mainFile = folder.file(QStringLiteral("Data/MINAMODB.mdb"));
        // KAIRON, a program of its own, takes the main database exclusively.
        auto kaironGetsIn = [&] {
            try {
                // A busy timeout of 0 makes a locked file fail immediately instead of waiting; any
                // AppError is taken to mean the lock was refused.
                PrivateDb db(mainFile, QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
                db.execute(QStringLiteral("BEGIN EXCLUSIVE"));
                db.execute(QStringLiteral("COMMIT"));
                return true;
            } catch (const AppError&) {
                return false;
            }
        };
        auto& menu = Forms::load<FormTIMFIRST>();
        Forms::show(menu);
        QVERIFY(kaironGetsIn());

        auto& accumulation = Forms::load<FormKRNTIM2>();
        Forms::show(accumulation);
        // No handle is open after showing the screen.
        QVERIFY(OpenHandles::current().isEmpty());
        QVERIFY(kaironGetsIn());
        // The athletes are read in one go before the run: while the run moves the
        // bar, the main database is not held.
        QStringList heldWhileRunning;
        bool moved = false;
        // Collects the handles open at each step of the bar; `moved` proves the bar did step, so
        // an empty list means something.
        connect(findControl<QProgressBar>(accumulation, QStringLiteral("ProgressBar1")), &QProgressBar::valueChanged, this,
                [&] {
                    moved = true;
                    heldWhileRunning += OpenHandles::current();
                });
        findControl<QComboBox>(accumulation, QStringLiteral("Combo1"))->setCurrentIndex(0);
        click(accumulation, QStringLiteral("Command2"));
        VERIFY_BOXES();
        QVERIFY(moved);
        QCOMPARE(heldWhileRunning, QStringList());
        QVERIFY(OpenHandles::current().isEmpty());
        QVERIFY(kaironGetsIn());

        auto& lookup = Forms::load<FormKRNTIM1>();
        Forms::show(lookup);
        // Sets a number, the first item of event list 4 and the first item of Combo2, then presses
        // Command2 on the look-up screen.
        findControl<QLineEdit>(lookup, QStringLiteral("Text1"))->setText(QStringLiteral("1000002"));
        findControl<QComboBox>(lookup, QStringLiteral("Combo1(4)"))->setCurrentIndex(0);
        findControl<QComboBox>(lookup, QStringLiteral("Combo2"))->setCurrentIndex(0);
        click(lookup, QStringLiteral("Command2"));
        VERIFY_BOXES();
        QVERIFY(OpenHandles::current().isEmpty());
        QVERIFY(kaironGetsIn());

        // A contest row is seeded before FormKRNTIM3 and FormKRNTIM4 are shown.
        addContest({{QStringLiteral("大会ＣＤ"), QStringLiteral("2024001")}});
        for (QWidget* w : {static_cast<QWidget*>(&Forms::load<FormKRNTIM3>()), static_cast<QWidget*>(&Forms::load<FormKRNTIM4>())}) {
            Forms::show(*w);
            QVERIFY(OpenHandles::current().isEmpty());
            QVERIFY(kaironGetsIn());
        }
        VERIFY_BOXES();
        // No box at all may have been shown during the whole sequence.
        QVERIFY(MsgBox::shownBoxes().empty());
        Forms::unloadAll();
    }

    // FormKRNTIM4 shows four tabs, each with a grid over one table; seeding two TIMEMST0 rows and
    // one TIMEMST3 row gives grid row counts of 2, 0, 0 and 1.
    void viewerShowsTheFourTablesReadOnly()
    {
        TimesFolder folder;
        addStoredRow(QStringLiteral("TIMEMST3"), {{QStringLiteral("登録ＮＯ"), QStringLiteral("3000001")},
                                                  {QStringLiteral("大会ＮＯ"), QStringLiteral("2024001")},
                                                  {QStringLiteral("種目１"), QStringLiteral("3")},
                                                  {QStringLiteral("記録１"), QStringLiteral(" 1:05.00")}});
        addStoredRow(QStringLiteral("TIMEMST0"), {{QStringLiteral("登録ＮＯ"), QStringLiteral("1000001")}});
        addStoredRow(QStringLiteral("TIMEMST0"), {{QStringLiteral("登録ＮＯ"), QStringLiteral("1000002")}});
        auto& v = Forms::load<FormKRNTIM4>();
        Forms::show(v);
        VERIFY_BOXES();
        auto* tabs = findControl<QTabWidget>(v, QStringLiteral("SSTab1"));
        QCOMPARE(tabs->count(), 4);
        QCOMPARE(tabs->currentIndex(), 0);
        const QStringList captions{QStringLiteral("長水路：男子"), QStringLiteral("長水路：女子"), QStringLiteral("短水路：男子"),
                                   QStringLiteral("短水路：女子")};
        const QList<int> rows{2, 0, 0, 1};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(tabs->tabText(i), captions[i]);
            auto* nav = findControl<QWidget>(v, QStringLiteral("Data1(%1)").arg(i));
            QCOMPARE(findControl<QLabel>(*nav, QStringLiteral("Caption"))->text(), QStringLiteral("<<") + captions[i] + QStringLiteral(">>"));
            // Tab i holds grid DBGrid(i + 1); the expected counts put TIMEMST0 on tab 0 and
            // TIMEMST3 on tab 3.
            auto* grid = findControl<ListGrid>(v, QStringLiteral("DBGrid%1").arg(i + 1));
            QCOMPARE(grid->maxRows(), rows[i]);
            QCOMPARE(grid->maxCols(), 12);
            // Empty grids (maxRows 0) still answer text(1, 0), so row 0 is the header; columns 1
            // and 12 are its first and last of 12.
            QCOMPARE(grid->text(1, 0), QStringLiteral("登録ＮＯ"));
            QCOMPARE(grid->text(12, 0), QStringLiteral("選手体重"));
        }
        const auto* times = findControl<ListGrid>(v, QStringLiteral("DBGrid4"));
        // The first four cells of data row 1 match the seeded TIMEMST3 values in column order.
        QCOMPARE(times->rowTexts(1, 1)[0].mid(0, 4),
                 (QStringList{QStringLiteral("3000001"), QStringLiteral("2024001"), QStringLiteral("3"), QStringLiteral(" 1:05.00")}));

        // Nothing can be typed into a cell, nor a row appended or deleted.
        tabs->setCurrentIndex(3);
        auto* grid = findControl<ListGrid>(v, QStringLiteral("DBGrid4"));
        grid->setActiveCell(1, 1);
        grid->edit(grid->currentIndex());
        // No QLineEdit child means edit() opened no editor.
        QVERIFY(!grid->findChild<QLineEdit*>());
        QTest::keyClicks(grid, QStringLiteral("9"));
        QTest::keyClick(grid, Qt::Key_Delete);
        // The typed "9" and the Delete key leave the single TIMEMST3 row and its number as they
        // were.
        QCOMPARE(storedRows(QStringLiteral("TIMEMST3")).size(), 1);
        QCOMPARE(storedRows(QStringLiteral("TIMEMST3"))[0].regNo.toString(), QStringLiteral("3000001"));
        grabScreen(v, QStringLiteral("FormKRNTIM4"));

        // Shown again while loaded: its page stays. After its end button: page 0.
        Forms::show(Forms::load<FormKRNTIM4>());
        QCOMPARE(tabs->currentIndex(), 3);
        click(v, QStringLiteral("Command1"));
        QVERIFY(!Forms::isLoaded<FormKRNTIM4>());
        // After the end button unloads the form, a new load starts again on tab 0.
        QCOMPARE(findControl<QTabWidget>(Forms::load<FormKRNTIM4>(), QStringLiteral("SSTab1"))->currentIndex(), 0);
    }

    // Active rows are 1-based: Next at the last row and Previous at the first row leave the row
    // where it is.
    void navigationBarMovesTheCurrentRow()
    {
        TimesFolder folder;
        for (int i = 1; i <= 3; ++i)
            addStoredRow(QStringLiteral("TIMEMST0"), {{QStringLiteral("登録ＮＯ"), QStringLiteral("100000%1").arg(i)}});
        // The form is not shown; the navigation buttons are pressed on the hidden form.
        auto& v = Forms::load<FormKRNTIM4>();
        auto* grid = findControl<ListGrid>(v, QStringLiteral("DBGrid1"));
        auto* nav = findControl<QWidget>(v, QStringLiteral("Data1(0)"));
        QCOMPARE(grid->activeRow(), 1);
        click(*nav, QStringLiteral("Last"));
        QCOMPARE(grid->activeRow(), 3);
        click(*nav, QStringLiteral("Next"));
        QCOMPARE(grid->activeRow(), 3);
        click(*nav, QStringLiteral("Previous"));
        QCOMPARE(grid->activeRow(), 2);
        click(*nav, QStringLiteral("First"));
        QCOMPARE(grid->activeRow(), 1);
        click(*nav, QStringLiteral("Previous"));
        QCOMPARE(grid->activeRow(), 1);
    }

    // Screen 1 is FormKRNTIM1 and 2 is FormKRNTIM2; any other number loads FormKRNTIM3. The title
    // is the Label1 text that identifies the help page.
    void helpPagesOpenFromTheirScreens_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::newRow("look-up") << 1 << "Command5" << "記録確認追加機能説明";
        QTest::newRow("accumulation") << 2 << "Command3" << "記録抽出処理機能説明";
        QTest::newRow("master operation") << 3 << "Command4" << "大会ﾃﾞｰﾀ（情報）管理操作説明";
        QTest::newRow("master format") << 3 << "Command7" << "大会ﾃﾞｰﾀ（情報）ﾃﾞｰﾀ管理ﾌｫｰﾏｯﾄ";
    }
    void helpPagesOpenFromTheirScreens()
    {
        QFETCH(int, screen);
        QFETCH(QString, button);
        QFETCH(QString, title);
        TimesFolder folder;
        addContest({{QStringLiteral("大会ＣＤ"), QStringLiteral("1234567")}});
        QWidget* from = screen == 1 ? static_cast<QWidget*>(&Forms::load<FormKRNTIM1>())
                        : screen == 2 ? static_cast<QWidget*>(&Forms::load<FormKRNTIM2>())
                                      : static_cast<QWidget*>(&Forms::load<FormKRNTIM3>());
        Forms::show(*from);
        click(*from, button);
        QWidget* page = nullptr;
        // Searches all visible top-level windows other than the source screen; if more than one
        // matches, the last one found wins.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != from && w->findChild<QLabel*>(QStringLiteral("Label1")) &&
                w->findChild<QLabel*>(QStringLiteral("Label1"))->text() == title)
                page = w;
        QVERIFY(page);
        QCOMPARE(page->windowTitle(), kTitle);
        QVERIFY(from->isVisible());
        // The data tag names the saved image, for example "help-look-up".
        grabScreen(*page, QStringLiteral("help-") + QString::fromLatin1(QTest::currentDataTag()));
        // The help page's Command1 hides only the page; the screen it came from stays visible.
        click(*page, QStringLiteral("Command1"));
        QVERIFY(!page->isVisible());
        QVERIFY(from->isVisible());
        VERIFY_BOXES();
    }

    // Every window keeps the program's caption; a screen reader tells them apart by
    // the name each window gives it, the screen's own with the program's.
    void everyWindowHasANameOfItsOwn()
    {
        TimesFolder folder;
        addContest({{QStringLiteral("大会ＣＤ"), QStringLiteral("1234567")}});
        const std::pair<QWidget*, const char*> windows[] = {
            {&Forms::load<FormTIMFIRST>(), "記録管理メニュー - KAIRON/Win-Time"},
            {&Forms::load<FormKRNTIM2>(), "記録抽出処理 - KAIRON/Win-Time"},
            {&Forms::load<FormKRNTIM4>(), "抽出内容一覧照会 - KAIRON/Win-Time"},
            {&Forms::load<FormKRNTIM1>(), "記録管理確認・追加機能 - KAIRON/Win-Time"},
            {&Forms::load<FormKRNTIM3>(), "大会データ（情報）管理 - KAIRON/Win-Time"},
            {&Forms::load<FormTIMHELP1>(), "記録確認追加機能説明 - KAIRON/Win-Time"},
            {&Forms::load<FormTIMHELP2>(), "記録抽出処理機能説明 - KAIRON/Win-Time"},
            {&Forms::load<FormTIMHELP3>(), "大会ﾃﾞｰﾀ（情報）管理操作説明 - KAIRON/Win-Time"},
            {&Forms::load<FormTIMHELP4>(), "大会ﾃﾞｰﾀ（情報）ﾃﾞｰﾀ管理ﾌｫｰﾏｯﾄ - KAIRON/Win-Time"},
        };
        QSet<QString> names;
        for (const auto& [window, name] : windows) {
            Forms::show(*window);
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(window);
            QCOMPARE(a->text(QAccessible::Name), QString::fromUtf8(name));
            QCOMPARE(window->windowTitle(), kTitle);
            names.insert(a->text(QAccessible::Name));
        }
        // The set holds as many names as the table has windows, so no two of the nine names are
        // equal.
        QCOMPARE(names.size(), int(std::size(windows)));
        Forms::unloadAll();
        VERIFY_BOXES();
    }

    // Checks that each help page's Label2 contains its fixed lines; QVERIFY2 names the missing
    // line on failure.
    void helpPagesShowTheirFixedLines()
    {
        TimesFolder folder;
        auto text = [](QWidget& w) { return findControl<QLabel>(w, QStringLiteral("Label2"))->text(); };
        QVERIFY(text(Forms::load<FormTIMHELP2>()).contains(QStringLiteral("男女別、長・短水路別にＤＢ（４ＤＢ種）に蓄積します。")));
        QVERIFY(text(Forms::load<FormTIMHELP2>())
                    .contains(QStringLiteral("尚、反映（登録）される記録は、速い記録（小さい数字）の方を反映します。")));
        const QString help3 = text(Forms::load<FormTIMHELP3>());
        for (const char* line : {"＊　大会データを管理する画面です。", "＊　大会データを追加する操作手順", "＊　雛型データの内容変更手順。",
                                 "＊　データチェック。", "＊　競技種別　：　１：自由形", " ７：メドレーリレー"})
            QVERIFY2(help3.contains(QString::fromUtf8(line)), line);
        // What the master screen does with an added row and a changed field.
        for (const char* line : {"　レコードが１件追加され、一覧の最後の行に選ばれた状態で表示",
                                 "　されます。件数（スケジュールデータ）にも数えられます。",
                                 "　（桁数）に注意して下さい。欄を書き換えて Enter キーを押すか",
                                 "　別の欄に移ると、その内容がすぐに登録されます。"})
            QVERIFY2(help3.contains(QString::fromUtf8(line)), line);
        // These two markers must not appear anywhere in the FormTIMHELP3 text.
        QVERIFY(!help3.contains(QStringLiteral("|>|")));
        QVERIFY(!help3.contains(QStringLiteral("画面を閉じて")));
        const QString help4 = text(Forms::load<FormTIMHELP4>());
        for (const char* item : {"種目ｎ（1～4）", "記録ｎ（1～4）", "０１：１２．３８", "個人ﾒﾄﾞﾚｰ"})
            QVERIFY2(help4.contains(QString::fromUtf8(item)), item);
    }
};

// QTEST_MAIN creates the QApplication and runs every test slot of TestTimesScreens.
QTEST_MAIN(TestTimesScreens)
#include "tst_times_screens.moc"
