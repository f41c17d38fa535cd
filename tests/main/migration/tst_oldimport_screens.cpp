// The organisation-type dialog FormDSelect and the import as the system menu's
// old-data button runs it: the boxes, the dialog, the status label and count, and
// the organisation buttons.
#include "ScreenProbe.h"
#include "FormDSelect.h"
#include "FormMAIN1.h"
#include "MsgBox.h"
#include "OLDATAR.h"
#include "OldDataMenu.h"
#include "OldTablesFixture.h"
#include "State.h"
#include "TeamLoaders.h"
#include "TestSupport.h"

#include <QLabel>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>

using namespace OldFixture;

namespace {

// The question into an empty installation: what will change, counted.
const QString kConfirmation = QStringLiteral("旧（ＭＳ－ＤＯＳ:「ＫＡＩＲＯＮ」)のﾃﾞｰﾀを取り込みます。\r"
                                             "旧ﾃﾞｰﾀの競技者 2 件を追加します。\r"
                                             "団体情報（団体番号 01123）を旧ﾃﾞｰﾀの内容で登録します。\r"
                                             "よろしいですか?");

// Runs `act` on the dialog once it is shown modal (polled from the dialog's own loop).
void whenDialogShown(std::function<void(FormDSelect&)> act)
{
    // The timer is created on the heap with no parent so it outlives this call, and it polls every
    // 10 ms. The dialog only appears later, shown modally inside the code under test, so the test
    // can reach it only from within that dialog's own event loop.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // The lambda captures the timer pointer and its own copy of act. Each tick looks the dialog up
    // again, because it may not exist yet or may still be hidden before its modal loop starts.
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        FormDSelect* d = Forms::find<FormDSelect>();
        if (!d || !d->isVisible())
            return;
        // The timer is stopped before act runs so that a later tick cannot run act a second time
        // while act's clicks spin the event loop. deleteLater frees the timer once control returns
        // to the loop.
        timer->stop();
        timer->deleteLater();
        act(*d);
    });
    timer->start();
}

// Checks the option at index code and presses the decide button, so code must be a valid index
// into Option1; the tests pass 6, 7 and 9.
void choose(FormDSelect& d, int code)
{
    d.Option1[static_cast<size_t>(code)]->click();
    d.Command1->click();
}

// (The grade update and the name re-formatting are never switched off: they can
// take every organisation's athletes.)
const char16_t* const kButtons[] = {u"登録データ作成", u"大会データ作成", u"Command1", u"Command5",
                                    u"btnKityu",      u"btnNendo",      u"btnExpRData"};

// The parts of the system menu that the import writes.
struct Menu {
    // The window is the top level, and page is the child handed to runFromMenu. Label17 starts as
    // 前の状態 and Label18 as 0, so a test can tell whether a run rewrote them or left them alone.
    QWidget window;
    QWidget* page = new QWidget(&window);
    QLabel* Label17 = new QLabel(QStringLiteral("前の状態"), page);
    QLabel* Label18 = new QLabel(QStringLiteral("0"), page);
    std::vector<QPushButton*> buttons;
    Menu()
    {
        Label17->setObjectName(QStringLiteral("Label17"));
        Label18->setObjectName(QStringLiteral("Label18"));
        // One button is made per entry in kButtons, and each starts disabled, so allEnabled
        // turning true shows the run enabled every one of them.
        for (const char16_t* n : kButtons) {
            auto* b = new QPushButton(&window);
            b->setObjectName(u(n));
            b->setEnabled(false);
            buttons.push_back(b);
        }
    }
    // True only when every button in the list is enabled.
    bool allEnabled() const
    {
        return std::all_of(buttons.begin(), buttons.end(), [](QPushButton* b) { return b->isEnabled(); });
    }
};

// Writes the old edition's tables into folder: two athletes and one organisation row, whose number
// defaults to the five-digit 01123. A QVERIFY inside this void helper returns only from the
// helper, so after a failed write the calling test is already marked failed but keeps running.
void oldTables(const QString& folder, const QString& teamNo = QStringLiteral("01123"))
{
    QVERIFY(writeSwimmers(folder, {swimmer(u(u"山田 太郎"), u(u"1"), u(u"90/05/06")),
                                   swimmer(u(u"李 明"), u(u"2"), u(u"14/12/31"))}));
    // Only the third discipline column is marked "1", which is why the completed run expects
    // ResponsibleDisciplineNo to be 3.
    QVERIFY(writeTeam(folder, {{{u(u"団体番号"), teamNo}, {u(u"団体名"), u(u"ナギサスイミング")}, {u(u"種別3"), u(u"1")}}}));
}

} // namespace

class TestOldImportScreens : public QObject {
    Q_OBJECT

private slots:
    // Every check runs inside the dialog's modal loop. Results that must hold after chooseTeamType
    // returns are stored in flags, and the flags are checked once the call is back.
    void dialogAsksUntilATypeIsChosen()
    {
        TestFolder tf;
        MsgBox::expect(u(u"団体種別を選択してください。"), MsgBox::Information);
        bool stayedOpen = false;
        whenDialogShown([&](FormDSelect& d) {
            QCOMPARE(d.windowTitle(), u(u"団体種別選択"));
            QCOMPARE(d.Label3[0]->text(), u(u"01123"));
            QCOMPARE(d.Label3[1]->text(), u(u"ナギサスイミング"));
            QCOMPARE(d.Option1[6]->text(), u(u"： 高専"));
            QCOMPARE(d.Command1->text(), u(u"決 定"));
            for (QRadioButton* o : d.Option1)
                QVERIFY(!o->isChecked());
            // With no option chosen, pressing decide shows the expected information box and leaves
            // SelectedTeamType at -1.
            d.Command1->click();            // nothing chosen: the notice, the dialog stays
            stayedOpen = d.isVisible() && state().SelectedTeamType == -1;
            // Neither the window system nor Esc closes it.
            d.windowHandle()->close();
            QTest::keyClick(&d, Qt::Key_Escape);
            stayedOpen = stayedOpen && d.isVisible();
            // Choosing 6 closes the dialog, and chooseTeamType then returns 6 and stores it. The
            // form is unloaded afterwards, so the second showing below is a new instance.
            choose(d, 6);
        });
        QCOMPARE(OLDATAR::chooseTeamType(u(u"01123"), u(u"ナギサスイミング")), 6);
        QVERIFY(stayedOpen);
        QCOMPARE(state().SelectedTeamType, 6);
        QVERIFY(!Forms::isLoaded<FormDSelect>());
        VERIFY_BOXES();

        // Shown again: fresh, nothing chosen, empty boxes for an organisation without
        // number and name.
        bool fresh = false;
        whenDialogShown([&](FormDSelect& d) {
            // fresh requires both labels to be empty, matching the empty number and name passed
            // below, and requires that no option is still checked from the earlier choice of 6.
            fresh = d.Label3[0]->text().isEmpty() && d.Label3[1]->text().isEmpty() &&
                    std::none_of(d.Option1.begin(), d.Option1.end(), [](QRadioButton* o) { return o->isChecked(); });
            choose(d, 9);
        });
        // Index 9 is valid here, so Option1 holds at least ten options.
        QCOMPARE(OLDATAR::chooseTeamType(QString(), QString()), 9);
        QVERIFY(fresh);
    }

    void menuRunCompletesAndEnablesTheButtons()
    {
        TestFolder tf;
        QTemporaryDir old;
        oldTables(old.path());
        Menu menu;
        Forms::load<FormMAIN1>();
        // EnableTeamButtons(0) disables the main form's athlete registration button first, so its
        // enabled state after the run proves the run turned it on.
        EnableTeamButtons(0);
        QVERIFY(!Forms::load<FormMAIN1>().競技者登録->isEnabled());

        MsgBox::expect(kConfirmation, MsgBox::Question, MsgBox::AnsYes);
        // The completion box joins the completion text and the password reset notice for 01123
        // with two \r separators.
        MsgBox::expect(OLDATAR::completionText() + u(u"\r\r") + OLDATAR::passwordResetText(u(u"01123")), MsgBox::Information);
        QString labelWhileChoosing;
        bool panelWhileChoosing = false;
        // These values are captured while the dialog is up, which is after the Yes and before the
        // import writes anything: the status caption, and whether a child named ProgressPanel
        // exists under the window.
        whenDialogShown([&](FormDSelect& d) {
            labelWhileChoosing = menu.Label17->text();
            // The panel over the menu is up from the Yes on.
            panelWhileChoosing = menu.window.findChild<QWidget*>(QStringLiteral("ProgressPanel")) != nullptr;
            choose(d, 7);
        });
        menu.window.show();
        OLDATAR::runFromMenu(menu.page, old.path());
        VERIFY_BOXES();
        QCOMPARE(MsgBox::shownBoxes().back().title, QStringLiteral("KAIRON"));
        QCOMPARE(labelWhileChoosing, u(u"  競技者登録データ作成処理中です。　"));
        QVERIFY(panelWhileChoosing);
        QVERIFY(!menu.window.findChild<QWidget*>(QStringLiteral("ProgressPanel")));
        QCOMPARE(menu.Label17->text(), u(u"　　処理は終了しました。"));
        // The count 2 matches the two athletes written by oldTables, and the row count under 01123
        // below confirms both were stored.
        QCOMPARE(menu.Label18->text(), u(u"2"));
        QVERIFY(menu.allEnabled());
        QVERIFY(Forms::load<FormMAIN1>().競技者登録->isEnabled());
        QCOMPARE(state().CurrentTeamNo, u(u"01123"));
        QCOMPARE(state().SelectTeamNo, u(u"01123"));
        QCOMPARE(state().ResponsibleDisciplineNo, 3);
        // 所属区分 holds "7", the option chosen in the dialog.
        QCOMPARE(fieldOf(u(u"登録団体情報"), u(u"所属区分")).toString(), u(u"7"));
        QCOMPARE(countRows(u(u"競技者情報"), QStringLiteral("団体番号 = '01123'")), 2);
    }

    // The number "123" is not five digits, so only the exclamation box is expected. anyText
    // accepts whatever text it has, and the contains check then pins down which number was named.
    void menuRunFailureEmptiesTheStatus()
    {
        TestFolder tf;
        QTemporaryDir old;
        oldTables(old.path(), QStringLiteral("123"));
        Menu menu;
        // A number that is not five digits is refused before the question.
        MsgBox::Expected refusal;
        refusal.icon = MsgBox::Exclamation;
        refusal.anyText = true;
        MsgBox::expect(refusal);
        OLDATAR::runFromMenu(menu.page, old.path());
        VERIFY_BOXES();
        QVERIFY(MsgBox::shownBoxes().back().text.contains(u(u"団体番号「123」")));
        // On this failure the status caption is emptied rather than kept, while the count stays 0
        // and no button is enabled.
        QCOMPARE(menu.Label17->text(), QString());
        QCOMPARE(menu.Label18->text(), u(u"0"));
        QVERIFY(std::none_of(menu.buttons.begin(), menu.buttons.end(), [](QPushButton* b) { return b->isEnabled(); }));
        QCOMPARE(countRows(u(u"競技者情報")), 0);
    }

    // No dialog is expected because no whenDialogShown is set up. Answering No must leave both
    // captions as they started and write no rows.
    void menuRunAnsweredNoLeavesTheMenuAsItWas()
    {
        TestFolder tf;
        QTemporaryDir old;
        oldTables(old.path());
        Menu menu;
        MsgBox::expect(kConfirmation, MsgBox::Question, MsgBox::AnsNo);
        OLDATAR::runFromMenu(menu.page, old.path());
        VERIFY_BOXES();
        QCOMPARE(menu.Label17->text(), u(u"前の状態"));
        QCOMPARE(menu.Label18->text(), u(u"0"));
        QCOMPARE(countRows(u(u"競技者情報")), 0);
        QCOMPARE(countRows(u(u"登録団体情報")), 0);
    }

    void dialogLooksRight()
    {
        TestFolder tf;
        // The number and name reach the dialog through state, set before the form loads.
        state().SelectTeamNo = QStringLiteral("01123");
        state().SelectTeamName = u(u"ナギサスイミング");
        FormDSelect& d = Forms::load<FormDSelect>();
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.Option1[6]->setChecked(true);
        grabScreen(d, QStringLiteral("FormDSelect"));
        // Every option lies inside the frame, the button inside the window.
        for (QRadioButton* o : d.Option1)
            QVERIFY(d.Frame1->rect().contains(o->geometry()));
        QVERIFY(d.rect().contains(d.Command1->geometry()));
        // Unloading the form keeps it from carrying over into the next test.
        Forms::unload(d);
    }
};

QTEST_MAIN(TestOldImportScreens)
#include "tst_oldimport_screens.moc"
