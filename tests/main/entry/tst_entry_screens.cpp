// The individual entry screen, its bulk buttons, the confirmation sheet and the
// ways in and out, on the offscreen platform.
#include "ScreenProbe.h"
#include "EntryFixture.h"
#include "EntryScreens.h"
#include "FormEntry2.h"
#include "FormEntry3.h"
#include "FormKIHON.h"
#include "FormMAIN1.h"
#include "FormTMENU.h"
#include "Forms.h"
#include "HelpWindows.h"
#include "Messages.h"
#include "MsgBox.h"
#include "Navigation.h"
#include "RegistrationScreens.h"
#include "ScreenIds.h"
#include "StandInScreens.h"
#include "StartupScreens.h"
#include "State.h"
#include "TeamFilter.h"
#include "SysmenuScreens.h"
#include "UCTIMEORG1.h"

#include <QAccessible>
#include <QApplication>
#include <QSet>
#include <QStyle>
#include <map>
#include <QDir>
#include <QTest>

using namespace entryfix;

namespace {

const QString kTeam = QStringLiteral("13001");
// The boxes of the individual entry screen.
const QString kSaved = QStringLiteral(" 競技会（大会）エントリーは正常に処理されました。　　");
const QString kNoSwimmerRows = QStringLiteral(" 競技者登録データがありません｡　");
const QString kNoSelection = QStringLiteral("     エントリーのための競技者が選択されていません。　　");
const QString kOverLimit = QStringLiteral("エントリー制限を越えて、登録しようとしています。\r確認してください。");

// The table of screens as the main program fills it, but for the print menu.
void registerScreens()
{
    Navigation::reset();
    StartupScreens::registerAll();
    RegistrationScreens::registerAll();
    SysmenuScreens::registerAll();
    EntryScreens::registerAll();
}

// Screens the test stands in for: opening one records its identifier.
QStringList opened;
void standIn(const QString& id)
{
    Navigation::add(id, [id] {
        opened << id;
        return true;
    });
}

FormEntry2& openEntry()
{
    state().CurrentTeamNo = kTeam;
    state().EntryTimeSource = QStringLiteral("2");
    Navigation::open(ScreenId::Entry);
    FormEntry2* f = Forms::find<FormEntry2>();
    Q_ASSERT(f);
    QApplication::setActiveWindow(f);
    if (!QTest::qWaitForWindowActive(f))
        qWarning("entry screen not active");
    return *f;
}

void selectSwimmer(FormEntry2& f, const QString& name)
{
    QList<int> found;
    for (int row = 0; row < f.List1->count(); ++row)
        if (f.List1->text(row) == name)
            found << row;
    QVERIFY2(found.size() == 1, qPrintable(name));
    const QRect r = rowRect(f.List1, found[0]);
    QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, {}, r.center());
    QCoreApplication::processEvents();
}

// Types a time into a row's box and leaves it with Tab, as the user does.
void typeTime(FormEntry2& f, int row, const QString& typed)
{
    QLineEdit* box = f.ucTimeEnt[row]->box();
    box->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Tab);
    processPendingEvents();
}

void click(QAbstractButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton);
    processPendingEvents();
}

void expectQuestion(int answer)
{
    MsgBox::expect(MsgBox::Expected{QString(), MsgBox::Question, warningBoxTitle(), answer, true, false});
}

// The ways 実 行 is pressed: a click, the keyboard (Tab brings the focus to it,
// Space presses it) and a screen reader's press, which leaves the focus where it is.
enum class Way { Click, Keyboard, ScreenReader };
void press(QAbstractButton* b, Way way)
{
    switch (way) {
    case Way::Click:
        QTest::mouseClick(b, Qt::LeftButton);
        break;
    case Way::Keyboard:
        b->setFocus(Qt::TabFocusReason);
        processPendingEvents();
        // A refusal on leaving the box has sent the focus back into it: the user
        // has answered the box and presses nothing.
        if (b->hasFocus())
            QTest::keyClick(b, Qt::Key_Space);
        break;
    case Way::ScreenReader:
        pressAsScreenReader(b);
        break;
    }
    processPendingEvents();
}

// Chooses a stroke by a click on its option button or by a screen reader's toggle.
void chooseStroke(QAbstractButton* b, Way way)
{
    if (way == Way::ScreenReader)
        toggleAsScreenReader(b);
    else
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    processPendingEvents();
}

// Types into a row's box and stays in it.
void typeInBox(FormEntry2& f, int row, const QString& typed)
{
    QLineEdit* box = f.ucTimeEnt[row]->box();
    box->setFocus(Qt::MouseFocusReason);
    processPendingEvents();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, typed);
}

QVariant storedFlags(qint64 seq) { return swimmerField(seq, QStringLiteral("大会申込")); }
QVariant storedTimes(qint64 seq) { return swimmerField(seq, QStringLiteral("大会時間")); }

} // namespace

class TestEntryScreens : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        registerScreens();
        opened.clear();
    }

    void loadShowsTheTeamAndItsListedSwimmers_data()
    {
        QTest::addColumn<QString>("course");
        QTest::addColumn<QString>("courseLabel");
        QTest::newRow("long course") << "1" << "長水路";
        QTest::newRow("short course") << "2" << "短水路";
        QTest::newRow("not set") << "" << "";
    }
    void loadShowsTheTeamAndItsListedSwimmers()
    {
        QFETCH(QString, course);
        QFETCH(QString, courseLabel);
        TestFolder folder;
        addTeam(kTeam, "3", course);
        addSwimmer(kTeam, "山田太郎", "ﾔﾏﾀﾞ");
        addSwimmer(kTeam, "鈴木花子", "ｽｽﾞｷ", {}, "2");
        addSwimmer(kTeam, "異動済", "ｲﾄﾞｳ", {{"異動済み", "1"}});
        addSwimmer(kTeam, "キー無し", "ｷｰ", {{"反映キー", null()}});
        addSwimmer("14001", "他団体", "ﾀ");
        state().ReturnToEntry = true;
        FormEntry2& f = openEntry();
        QCOMPARE(f.Label7->text(), QStringLiteral("0012345"));
        QCOMPARE(f.Label5->text(), QStringLiteral("3"));
        QCOMPARE(f.Label17->text(), courseLabel);
        QStringList names;
        for (int i = 0; i < f.List1->count(); ++i)
            names << f.List1->text(i);
        QCOMPARE(names, QStringList({"山田太郎", "鈴木花子"}));
        QCOMPARE(f.Label16->text(), QStringLiteral("長水路用"));
        QVERIFY(f.Option1[1]->isChecked());
        QCOMPARE(f.chkEnt[0]->isEnabled(), course != "1");
        QCOMPARE(f.lblKyori[0]->isEnabled(), course != "1");
        QVERIFY(f.ucTimeEnt[0]->isEnabled());
        for (QPushButton* b : {f.Command1, f.Command4, f.Command5, f.Command9})
            QVERIFY(!b->isEnabled());
        QVERIFY(f.chkRelay->isHidden());
        QCOMPARE(state().CompetitionNo, QStringLiteral("0012345"));
        QCOMPARE(state().CompetitionCourse, course);
        QCOMPARE(state().TeamShortName, QStringLiteral("ナギサ"));
        QCOMPARE(state().TimeControlHost, int(TimeHost::Entry));
        QVERIFY(!state().ReturnToEntry);
        grabScreen(f, "FormEntry2-loaded");
        VERIFY_BOXES();
    }

    void anTeamWithoutSwimmersIsTold()
    {
        TestFolder folder;
        addTeam(kTeam);
        MsgBox::expect(kNoSwimmerRows, MsgBox::Exclamation, MsgBox::AnsOK, warningBoxTitle());
        FormEntry2& f = openEntry();
        QCOMPARE(f.List1->count(), 0);
        VERIFY_BOXES();
    }

    // Without the organisation record the screen does not open: it says to register
    // the organisation or to start with a registered one's number, and no entry is
    // stored.
    void withoutTheTeamRecord()
    {
        TestFolder folder;
        addSwimmer(kTeam, "山田太郎", "ﾔﾏﾀﾞ");
        state().CurrentTeamNo = kTeam;
        MsgBox::expect(noCurrentTeamText(kTeam), MsgBox::Exclamation);
        QVERIFY(!Navigation::open(ScreenId::Entry));
        VERIFY_BOXES();
        QVERIFY(!Forms::find<FormEntry2>() || !Forms::find<FormEntry2>()->isVisible());
        QCOMPARE(countRows("競技者情報", "大会申込 IS NOT NULL"), 0);
    }

    // The stored entries come back stroke by stroke, whatever form they are in.
    void selectingShowsTheStoredEntries_data()
    {
        QTest::addColumn<QVariant>("flags");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("relay");
        QTest::newRow("23 characters") << QVariant(flags({1, 9, 21, 23})) << "3" << true;
        QTest::newRow("24 blanks") << QVariant(b(24)) << "0" << false;
        QTest::newRow("empty") << QVariant(QString(QLatin1String(""))) << "0" << false;
        QTest::newRow("null") << QVariant() << "0" << false;
        QTest::newRow("relay only") << QVariant(flags({23})) << "0" << true;
    }
    void selectingShowsTheStoredEntries()
    {
        QFETCH(QVariant, flags);
        QFETCH(QString, count);
        QFETCH(bool, relay);
        TestFolder folder;
        addTeam(kTeam);
        addSwimmer(kTeam, "山田太郎", "ﾔﾏﾀﾞ",
                   {{"大会申込", flags}, {"大会時間", times({{1, "  1350"}, {9, " 10523"}, {21, " 23000"}})}});
        addSwimmer(kTeam, "鈴木花子", "ｽｽﾞｷ", {}, "2");
        FormEntry2& f = openEntry();
        selectSwimmer(f, "山田太郎");
        QCOMPARE(f.Label11->text(), QStringLiteral("山田太郎"));
        QCOMPARE(f.Label12->text(), QStringLiteral("ﾔﾏﾀﾞ"));
        QCOMPARE(state().EntryAthleteSex, QStringLiteral("1"));
        QCOMPARE(f.Label9->text(), count);
        QCOMPARE(f.chkRelay->isChecked(), relay);
        QVERIFY(f.chkRelay->isVisible());
        const bool ticks = count != "0";
        QCOMPARE(f.chkEnt[0]->isChecked(), ticks);
        QCOMPARE(f.ucTimeEnt[0]->tm1(), QStringLiteral("   13.50"));
        click(f.optEnt[1]);
        QCOMPARE(f.lblKyougi->text(), QStringLiteral("背泳ぎ"));
        QCOMPARE(f.chkEnt[1]->isChecked(), ticks);
        QCOMPARE(f.ucTimeEnt[1]->tm1(), QStringLiteral(" 1:05.23"));
        for (int r = 4; r < 7; ++r)
            QVERIFY(f.ucTimeEnt[r]->isHidden() && f.chkEnt[r]->isHidden());
        click(f.optEnt[4]);
        QCOMPARE(f.chkEnt[3]->isChecked(), ticks);
        QCOMPARE(f.ucTimeEnt[3]->tm1(), QStringLiteral(" 2:30.00"));
        for (int r : {0, 1, 5, 6})
            QVERIFY(f.ucTimeEnt[r]->isHidden());
        // The keyboard moves to the next athlete and back.
        f.List1->setFocus();
        QTest::keyClick(f.List1, Qt::Key_Down);
        QCOMPARE(f.Label11->text(), QStringLiteral("鈴木花子"));
        QTest::keyClick(f.List1, Qt::Key_Up);
        QCOMPARE(f.Label11->text(), QStringLiteral("山田太郎"));
        QCOMPARE(f.lblKyougi->text(), QStringLiteral("自由形"));
        VERIFY_BOXES();
    }

    // Coming into the list with Tab selects no athlete: "実 行" stays disabled and
    // nothing is current. The arrow keys, the space bar and Enter select the
    // athlete they highlight; the athlete worked on is always the one highlighted.
    void tabIntoTheListSelectsNoSwimmer()
    {
        TestFolder folder;
        addTeam(kTeam, "3");
        addSwimmer(kTeam, "山田太郎", "ﾔﾏﾀﾞ");
        addSwimmer(kTeam, "鈴木花子", "ｽｽﾞｷ", {}, "2");
        FormEntry2& f = openEntry();
        const auto highlighted = [&f] {
            const QModelIndexList rows = f.List1->selectionModel()->selectedIndexes();
            return rows.size() == 1 ? f.List1->text(rows.first().row()) : QString();
        };
        f.optEnt[0]->setFocus(Qt::OtherFocusReason);
        f.List1->setFocus(Qt::TabFocusReason);
        processPendingEvents();
        QVERIFY(f.List1->hasFocus());
        QCOMPARE(f.List1->currentRow(), -1);
        QCOMPARE(highlighted(), QString());
        QVERIFY(!f.Command1->isEnabled());
        QCOMPARE(f.Label11->text(), QString());
        // With nothing current, Enter and the space bar select nothing.
        QTest::keyClick(f.List1, Qt::Key_Return);
        QTest::keyClick(f.List1, Qt::Key_Space);
        QCOMPARE(f.Label11->text(), QString());
        QVERIFY(!f.Command1->isEnabled());
        QCOMPARE(highlighted(), QString());

        // The first arrow key selects the first athlete, the next one the second.
        QTest::keyClick(f.List1, Qt::Key_Down);
        QCOMPARE(f.Label11->text(), QStringLiteral("山田太郎"));
        QCOMPARE(highlighted(), QStringLiteral("山田太郎"));
        QVERIFY(f.Command1->isEnabled());
        QTest::keyClick(f.List1, Qt::Key_Down);
        QCOMPARE(f.Label11->text(), QStringLiteral("鈴木花子"));
        QCOMPARE(highlighted(), QStringLiteral("鈴木花子"));

        // Leaving the list and coming back keeps the athlete and its highlight.
        f.optEnt[0]->setFocus(Qt::BacktabFocusReason);
        f.List1->setFocus(Qt::TabFocusReason);
        processPendingEvents();
        QCOMPARE(f.Label11->text(), QStringLiteral("鈴木花子"));
        QCOMPARE(highlighted(), QStringLiteral("鈴木花子"));

        // A Ctrl+click on the selected athlete leaves it selected and highlighted;
        // Enter on it keeps it.
        const QRect r = rowRect(f.List1, 1);
        QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, Qt::ControlModifier, r.center());
        QCOMPARE(f.Label11->text(), QStringLiteral("鈴木花子"));
        QCOMPARE(highlighted(), QStringLiteral("鈴木花子"));
        QTest::keyClick(f.List1, Qt::Key_Return);
        QCOMPARE(highlighted(), QStringLiteral("鈴木花子"));
        QCOMPARE(f.Label11->text(), QStringLiteral("鈴木花子"));
        QVERIFY(f.Command1->isEnabled());
        VERIFY_BOXES();
    }

    // Ticks and times of several strokes go into one 23-character flag string and
    // one 144-character time string; a time stored comes back the same.
    void savingStoresEveryStroke()
    {
        TestFolder folder;
        addTeam(kTeam, "3");
        const qint64 a = addSwimmer(kTeam, "山田太郎", "ﾔﾏﾀﾞ", {{"大会申込", null()}, {"大会時間", null()}});
        FormEntry2& f = openEntry();
        selectSwimmer(f, "山田太郎");
        click(f.chkEnt[1]);
        typeTime(f, 1, "58.12");
        click(f.optEnt[2]);
        click(f.chkEnt[2]);
        typeTime(f, 2, "1:05.23");
        click(f.optEnt[0]);
        QCOMPARE(f.ucTimeEnt[1]->tm1(), QStringLiteral("   58.12"));
        click(f.optEnt[2]);
        click(f.chkRelay);
        grabScreen(f, "FormEntry2-selected");
        MsgBox::expect(kSaved, MsgBox::NoIcon);
        click(f.Command1);
        QCOMPARE(storedFlags(a).toString(), flags({2, 14, 23}));
        QCOMPARE(storedTimes(a).toString(), times({{2, "  5812"}, {14, " 10523"}}));
        QCOMPARE(f.Label9->text(), QStringLiteral("2"));
        VERIFY_BOXES();
    }

    // A time the time check refuses stops 実 行 however it is pressed: one box says
    // why, the box keeps the time and has the focus, nothing is stored. The time put
    // right, typed and pressed the same way without leaving the box, is stored.
    void aRefusedTimeStopsTheSave_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("click") << int(Way::Click);
        QTest::newRow("keyboard") << int(Way::Keyboard);
        QTest::newRow("screen reader") << int(Way::ScreenReader);
    }
    void aRefusedTimeStopsTheSave()
    {
        QFETCH(int, way);
        TestFolder folder;
        addTeam(kTeam);
        const qint64 a = addSwimmer(kTeam, "山田太郎", "ﾔﾏﾀﾞ", {{"大会申込", null()}, {"大会時間", null()}});
        FormEntry2& f = openEntry();
        selectSwimmer(f, "山田太郎");
        click(f.chkEnt[1]);
        typeInBox(f, 1, "10.00");
        MsgBox::expect(MsgBox::Expected{QStringLiteral("入力したタイムは、タイムの妥当性チェックにより、認められません。\r"
                                                       "妥当性チェック基準タイムは　   11.14  です。 "),
                                        MsgBox::Information, QStringLiteral("KAIRON/Win")});
        press(f.Command1, Way(way));
        VERIFY_BOXES();
        QVERIFY(storedFlags(a).isNull());
        QVERIFY(storedTimes(a).isNull());
        QCOMPARE(f.ucTimeEnt[1]->box()->text(), QStringLiteral("   10.00"));
        QVERIFY(f.ucTimeEnt[1]->box()->hasFocus());

        typeInBox(f, 1, "30.5");
        MsgBox::expect(kSaved, MsgBox::NoIcon);
        press(f.Command1, Way(way));
        VERIFY_BOXES();
        QCOMPARE(storedFlags(a).toString(), flags({2}));
        QCOMPARE(storedTimes(a).toString(), times({{2, "  3050"}}));
        QCOMPARE(f.ucTimeEnt[1]->box()->text(), QStringLiteral("   30.50"));
    }

    // A stroke chosen by a click or by a screen reader's toggle (no click, no focus
    // change): its name and rows come into view, what was typed stays with the stroke
    // left, and what is typed next goes to the stroke chosen.
    void choosingAStrokeShowsItsRows_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("click") << int(Way::Click);
        QTest::newRow("screen reader") << int(Way::ScreenReader);
    }
    void choosingAStrokeShowsItsRows()
    {
        QFETCH(int, way);
        TestFolder folder;
        addTeam(kTeam);
        const qint64 a = addSwimmer(kTeam, "山田太郎", "ﾔﾏﾀﾞ", {{"大会申込", null()}, {"大会時間", null()}});
        FormEntry2& f = openEntry();
        selectSwimmer(f, "山田太郎");
        click(f.chkEnt[1]);
        typeTime(f, 1, "58.12");
        chooseStroke(f.optEnt[2], Way(way));
        QCOMPARE(f.lblKyougi->text(), QStringLiteral("平泳ぎ"));
        QVERIFY(!f.chkEnt[1]->isChecked());
        click(f.chkEnt[2]);
        typeTime(f, 2, "1:05.23");
        chooseStroke(f.optEnt[0], Way(way));
        QCOMPARE(f.lblKyougi->text(), QStringLiteral("自由形"));
        QCOMPARE(f.ucTimeEnt[1]->tm1(), QStringLiteral("   58.12"));
        MsgBox::expect(kSaved, MsgBox::NoIcon);
        click(f.Command1);
        VERIFY_BOXES();
        QCOMPARE(storedFlags(a).toString(), flags({2, 14}));
        QCOMPARE(storedTimes(a).toString(), times({{2, "  5812"}, {14, " 10523"}}));
    }

    // A stroke chosen while a time box holds a time the check refuses: the box says
    // why, the stroke on show stays chosen with the box keeping the time and the focus.
    void aRefusedTimeKeepsItsStroke_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("click") << int(Way::Click);
        QTest::newRow("screen reader") << int(Way::ScreenReader);
    }
    void aRefusedTimeKeepsItsStroke()
    {
        QFETCH(int, way);
        TestFolder folder;
        addTeam(kTeam);
        addSwimmer(kTeam, "山田太郎", "ﾔﾏﾀﾞ", {{"大会申込", null()}, {"大会時間", null()}});
        FormEntry2& f = openEntry();
        selectSwimmer(f, "山田太郎");
        click(f.chkEnt[1]);
        typeInBox(f, 1, "10.00");
        MsgBox::expect(MsgBox::Expected{QStringLiteral("入力したタイムは、タイムの妥当性チェックにより、認められません。\r"
                                                       "妥当性チェック基準タイムは　   11.14  です。 "),
                                        MsgBox::Information, QStringLiteral("KAIRON/Win")});
        chooseStroke(f.optEnt[2], Way(way));
        VERIFY_BOXES();
        QVERIFY(f.optEnt[0]->isChecked());
        QVERIFY(!f.optEnt[2]->isChecked());
        QCOMPARE(f.lblKyougi->text(), QStringLiteral("自由形"));
        QCOMPARE(f.ucTimeEnt[1]->box()->text(), QStringLiteral("   10.00"));
        QVERIFY(f.ucTimeEnt[1]->box()->hasFocus());
    }

    // A time stored and shown again is stored again as the same six characters.
    void timesSurviveASecondSave()
    {
        TestFolder folder;
        addTeam(kTeam);
        const QString stored = times({{2, "  5812"}, {3, " 10523"}, {6, "100523"}, {8, "   985"}});
        const qint64 a = addSwimmer(kTeam, "山田太郎", "ﾔﾏﾀﾞ", {{"大会申込", b(24)}, {"大会時間", stored}});
        FormEntry2& f = openEntry();
        selectSwimmer(f, "山田太郎");
        QCOMPARE(f.ucTimeEnt[1]->tm1(), QStringLiteral("   58.12"));
        QCOMPARE(f.ucTimeEnt[5]->tm1(), QStringLiteral("10:05.23"));
        MsgBox::expect(kSaved, MsgBox::NoIcon);
        click(f.Command1);
        QCOMPARE(storedTimes(a).toString(), stored);
        QCOMPARE(storedFlags(a).toString(), b(23));
        VERIFY_BOXES();
    }

    void theEntryLimit_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<bool>("relay");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("shown"); // the limit the screen shows
        QTest::newRow("two of two") << "2" << 2 << false << true << "2";
        QTest::newRow("three of two") << "2" << 3 << false << false << "2";
        QTest::newRow("seven of two") << "2" << 7 << false << false << "2";
        QTest::newRow("relay not counted") << "2" << 2 << true << true << "2";
        // None stored is the fee screen's default of two events.
        QTest::newRow("empty limit, two") << "" << 2 << false << true << "2";
        QTest::newRow("empty limit, three") << "" << 3 << false << false << "2";
        QTest::newRow("empty limit, relay only") << "" << 0 << true << true << "2";
        QTest::newRow("zero, two") << "0" << 2 << false << true << "2";
        QTest::newRow("leading blank") << " 3" << 3 << false << true << "3";
    }
    void theEntryLimit()
    {
        QFETCH(QString, limit);
        QFETCH(int, ticks);
        QFETCH(bool, relay);
        QFETCH(bool, accepted);
        QFETCH(QString, shown);
        TestFolder folder;
        addTeam(kTeam, limit);
        const qint64 a = addSwimmer(kTeam, "山田太郎", "ﾔﾏﾀﾞ", {{"大会申込", b(24)}});
        FormEntry2& f = openEntry();
        QCOMPARE(f.Label5->text(), shown);
        selectSwimmer(f, "山田太郎");
        for (int i = 0; i < ticks; ++i)
            click(f.chkEnt[i]);
        if (relay)
            click(f.chkRelay);
        if (accepted)
            MsgBox::expect(kSaved, MsgBox::NoIcon);
        else
            MsgBox::expect(kOverLimit, MsgBox::Exclamation, MsgBox::AnsOK, warningBoxTitle());
        click(f.Command1);
        QCOMPARE(storedFlags(a).toString().size(), accepted ? 23 : 24);
        QCOMPARE(f.chkEnt[0]->isChecked(), ticks > 0);
        VERIFY_BOXES();
    }

    // In a long-course competition the 25 m and 個人メドレー 100 m ticks cannot be
    // changed; a stored tick there is shown and saved again.
    void longCourseRows()
    {
        TestFolder folder;
        addTeam(kTeam, "3", "1");
        const qint64 a = addSwimmer(kTeam, "山田太郎", "ﾔﾏﾀﾞ", {{"大会申込", flags({1, 20})}});
        FormEntry2& f = openEntry();
        selectSwimmer(f, "山田太郎");
        QVERIFY(f.chkEnt[0]->isChecked() && !f.chkEnt[0]->isEnabled());
        QVERIFY(f.chkEnt[2]->isEnabled());
        click(f.optEnt[4]);
        QVERIFY(f.chkEnt[2]->isChecked() && !f.chkEnt[2]->isEnabled() && !f.lblKyori[2]->isEnabled());
        click(f.optEnt[3]);
        QVERIFY(f.chkEnt[2]->isEnabled());
        MsgBox::expect(kSaved, MsgBox::NoIcon);
        click(f.Command1);
        QCOMPARE(storedFlags(a).toString(), flags({1, 20}));
        VERIFY_BOXES();
    }

    // "設定" stores the source; "登録記録反映" fills the empty slots and the screen
    // shows them; No still shows the stored state again.
    void settingAndApplyingTheSource_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(MsgBox::AnsYes);
        QTest::newRow("no") << int(MsgBox::AnsNo);
    }
    void settingAndApplyingTheSource()
    {
        QFETCH(int, answer);
        TestFolder folder;
        addTeam(kTeam);
        const qint64 a = addSwimmer(kTeam, "山田太郎", "ﾔﾏﾀﾞ",
                                    {{"短水TIME", source({{2, "   28.31"}, {3, " 1:02.00"}})}, {"大会時間", times({{3, " 10523"}})}});
        FormEntry2& f = openEntry();
        selectSwimmer(f, "山田太郎");
        click(f.Option1[2]);
        MsgBox::expect(QStringLiteral("  エントリー用に使用される設定は、<短水路ﾀｲﾑ>で設定されました。"), MsgBox::NoIcon);
        click(f.Command6);
        QCOMPARE(fieldOf("登録団体情報", "エ使用種").toString(), QStringLiteral("3"));
        QCOMPARE(state().EntryTimeSource, QStringLiteral("3"));
        QCOMPARE(f.Label16->text(), QStringLiteral("短水路ﾀｲﾑ"));
        typeTime(f, 0, "30.00");   // unsaved: dropped by the run
        expectQuestion(answer);
        click(f.Command7);
        const bool yes = answer == MsgBox::AnsYes;
        QCOMPARE(storedTimes(a).toString(), yes ? times({{2, "  2831"}, {3, " 10523"}}) : times({{3, " 10523"}}));
        QCOMPARE(f.ucTimeEnt[1]->tm1(), yes ? QStringLiteral("   28.31") : QString());
        QCOMPARE(f.ucTimeEnt[2]->tm1(), QStringLiteral(" 1:05.23"));
        QCOMPARE(f.ucTimeEnt[0]->tm1(), QString());
        if (yes) {
            QCOMPARE(f.ProgressBar1->value(), 100);
            QCOMPARE(f.Label1->text(), QStringLiteral(" 登録記録反映処理が終了しました。内容を確認して下さい。"));
        }
        VERIFY_BOXES();
    }

    void applyingWithoutASourceIsRefused()
    {
        TestFolder folder;
        addTeam(kTeam);
        const qint64 a = addSwimmer(kTeam, "山田太郎", "ﾔﾏﾀﾞ", {{"長水TIME", source({{2, "   28.31"}})}});
        state().CurrentTeamNo = kTeam;
        Navigation::open(ScreenId::Entry);   // EntryTimeSource left empty
        FormEntry2& f = *Forms::find<FormEntry2>();
        QCOMPARE(f.Label16->text(), QString());
        MsgBox::expect(QStringLiteral("使用記録選択が、設定されていません。"), MsgBox::Exclamation, MsgBox::AnsOK, warningBoxTitle());
        click(f.Command7);
        QVERIFY(storedTimes(a).isNull());
        VERIFY_BOXES();
    }

    void clearingOneSwimmersEntries()
    {
        TestFolder folder;
        addTeam(kTeam);
        const QString t = times({{4, "  3000"}});
        const qint64 a = addSwimmer(kTeam, "山田太郎", "ﾔﾏﾀﾞ", {{"大会申込", flags({4, 23})}, {"大会時間", t}});
        const qint64 n = addSwimmer(kTeam, "鈴木花子", "ｽｽﾞｷ", {{"大会申込", b(24)}, {"大会時間", t}}, "2");
        FormEntry2& f = openEntry();
        selectSwimmer(f, "山田太郎");
        expectQuestion(MsgBox::AnsYes);
        click(f.Command4);
        QCOMPARE(storedFlags(a).toString(), b(24));
        QCOMPARE(storedTimes(a).toString(), t);
        QVERIFY(!f.chkEnt[3]->isChecked() && !f.chkRelay->isChecked());
        QCOMPARE(f.ucTimeEnt[3]->tm1(), QStringLiteral("   30.00"));
        QCOMPARE(f.Label1->text(), QStringLiteral(" 画面に表示の競技者のエントリーを削除しました。"));

        // An athlete without an entry is told so; nothing is written.
        selectSwimmer(f, "鈴木花子");
        expectQuestion(MsgBox::AnsYes);
        MsgBox::expect(QStringLiteral("対象の競技者はエントリーされていません。"), MsgBox::Information);
        click(f.Command4);
        QCOMPARE(storedFlags(n).toString(), b(24));
        VERIFY_BOXES();
    }

    // The times cleared on the screen are stored only by "実 行".
    void clearingTheTimesOnTheScreen()
    {
        TestFolder folder;
        addTeam(kTeam);
        const QString t = times({{2, "  3000"}});
        const qint64 a = addSwimmer(kTeam, "山田太郎", "ﾔﾏﾀﾞ", {{"大会申込", flags({2})}, {"大会時間", t}});
        addSwimmer(kTeam, "鈴木花子", "ｽｽﾞｷ", {}, "2");
        FormEntry2& f = openEntry();
        selectSwimmer(f, "山田太郎");
        expectQuestion(MsgBox::AnsYes);
        click(f.Command5);
        QCOMPARE(f.ucTimeEnt[1]->tm1(), QString());
        selectSwimmer(f, "鈴木花子");
        selectSwimmer(f, "山田太郎");
        QCOMPARE(storedTimes(a).toString(), t);
        QCOMPARE(f.ucTimeEnt[1]->tm1(), QStringLiteral("   30.00"));
        expectQuestion(MsgBox::AnsYes);
        click(f.Command5);
        MsgBox::expect(kSaved, MsgBox::NoIcon);
        click(f.Command1);
        QCOMPARE(storedTimes(a).toString(), b(144));
        QCOMPARE(storedFlags(a).toString(), flags({2}));
        VERIFY_BOXES();
    }

    void clearingEveryEntry_data()
    {
        QTest::addColumn<bool>("anyEntry");
        QTest::newRow("entries") << true;
        QTest::newRow("no entry anywhere") << false;
    }
    void clearingEveryEntry()
    {
        QFETCH(bool, anyEntry);
        TestFolder folder;
        addTeam(kTeam);
        const QString t = times({{2, "  3000"}});
        const qint64 a = addSwimmer(kTeam, "山田太郎", "ﾔﾏﾀﾞ", {{"大会申込", anyEntry ? flags({2}) : b(24)}, {"大会時間", t}});
        FormEntry2& f = openEntry();
        selectSwimmer(f, "山田太郎");
        expectQuestion(MsgBox::AnsYes);
        if (!anyEntry)
            MsgBox::expect(QStringLiteral("対象となる競技者はいません。"), MsgBox::Exclamation, MsgBox::AnsOK, warningBoxTitle());
        click(f.Command10);
        QCOMPARE(storedTimes(a).toString(), anyEntry ? QString() : t);
        QCOMPARE(storedFlags(a).toString(), anyEntry ? QString() : b(24));
        QCOMPARE(f.ucTimeEnt[1]->tm1(), anyEntry ? QString() : QStringLiteral("   30.00"));
        if (anyEntry) {
            QCOMPARE(f.Label9->text(), QStringLiteral("0"));
            QCOMPARE(f.ProgressBar1->value(), 100);
        }
        VERIFY_BOXES();
    }

    // A database error is shown in the standard box; the screen stays.
    void aFailingSaveIsShown()
    {
        TestFolder folder;
        addTeam(kTeam);
        const qint64 a = addSwimmer(kTeam, "山田太郎", "ﾔﾏﾀﾞ", {{"大会申込", b(24)}});
        FormEntry2& f = openEntry();
        selectSwimmer(f, "山田太郎");
        failUpdatesOf(a);
        click(f.chkEnt[1]);
        MsgBox::expect(MsgBox::Expected{QString(), MsgBox::Critical, QString(), MsgBox::AnsOK, true, false});
        click(f.Command1);
        QCOMPARE(storedFlags(a).toString(), b(24));
        QVERIFY(f.isVisible());
        QVERIFY(f.chkEnt[1]->isChecked());
        VERIFY_BOXES();
    }

    // The sheet shows what is stored, not the unsaved ticks, and gives the entry
    // screen back as it was.
    void theConfirmationSheet()
    {
        TestFolder folder;
        addTeam(kTeam);
        addSwimmer(kTeam, "山田太郎", "ﾔﾏﾀﾞ",
                   {{"登録番号", "1234567"},
                    {"大会申込", flags({1, 9, 21, 23})},
                    {"大会時間", times({{1, "  1350"}, {9, " 10523"}, {21, " 23000"}})}});
        FormEntry2& f = openEntry();
        selectSwimmer(f, "山田太郎");
        click(f.chkEnt[5]);   // not saved
        click(f.Command9);
        FormEntry3* sheet = Forms::find<FormEntry3>();
        QVERIFY(sheet && sheet->isVisible());
        QVERIFY(!f.isVisible());
        QCOMPARE(sheet->Label18->text(), QStringLiteral("1234567"));
        QCOMPARE(sheet->Label15[0]->text(), QStringLiteral("山田太郎"));
        QCOMPARE(sheet->Label9->text(), QStringLiteral(" 4"));
        for (int i = 0; i < 23; ++i) {
            const bool entered = i == 0 || i == 8 || i == 20 || i == 22;
            const QImage shot = sheet->Label1[i]->grab().toImage();
            QCOMPARE(shot.pixelColor(shot.rect().center()), FormEntry3::markColour(entered));
        }
        QCOMPARE(sheet->Label5[0]->text(), QStringLiteral("  :13.50"));
        QCOMPARE(sheet->Label5[8]->text(), QStringLiteral(" 1:05.23"));
        QCOMPARE(sheet->Label5[20]->text(), QStringLiteral(" 2:30.00"));
        QCOMPARE(sheet->Label5[5]->text(), QStringLiteral("  :  .  "));
        // A listener hears each mark by its event with what its colour shows, and
        // each time with its event.
        const auto said = [](QWidget* w, QAccessible::Text t) {
            return QAccessible::queryAccessibleInterface(w)->text(t);
        };
        const std::map<int, const char*> events{{0, "自由形 25m"}, {6, "自由形 1500m"}, {7, "背泳ぎ 25m"},
                                            {8, "背泳ぎ 50m"}, {15, "バタフライ 25m"}, {19, "個人メドレー 100m"},
                                            {20, "個人メドレー 200m"}, {22, "リレー"}};
        QSet<QString> markNames;
        for (int i = 0; i < 23; ++i) {
            const bool entered = i == 0 || i == 8 || i == 20 || i == 22;
            const QString name = said(sheet->Label1[i], QAccessible::Name);
            if (events.count(i))
                QCOMPARE(name, QString::fromUtf8(events.at(i)));
            markNames.insert(name);
            QCOMPARE(said(sheet->Label1[i], QAccessible::Description),
                     entered ? QStringLiteral("エントリーあり") : QStringLiteral("エントリーなし"));
        }
        QCOMPARE(markNames.size(), 23);
        QCOMPARE(said(sheet->Label5[0], QAccessible::Name), QStringLiteral("自由形 25m タイム :13.50"));
        QCOMPARE(said(sheet->Label5[8], QAccessible::Name), QStringLiteral("背泳ぎ 50m タイム 1:05.23"));
        QCOMPARE(said(sheet->Label5[20], QAccessible::Name), QStringLiteral("個人メドレー 200m タイム 2:30.00"));
        QCOMPARE(said(sheet->Label5[5], QAccessible::Name), QStringLiteral("自由形 800m タイム なし"));
        grabScreen(*sheet, "FormEntry3");
        click(sheet->Command2);
        QVERIFY(!Forms::isLoaded<FormEntry3>());
        QVERIFY(f.isVisible());
        QVERIFY(f.chkEnt[5]->isChecked());
        VERIFY_BOXES();
    }

    // Two athletes of one name are told apart by their birth dates, in the list and
    // in the 対象競技者 line, and an entry goes to the one picked; a name no other
    // athlete has shows alone. The text is not cut by the list or the line.
    void namesakesAreToldApartByTheirBirthDates_data()
    {
        QTest::addColumn<QString>("name");       // as stored, in the page's eight cells
        QTest::addColumn<QString>("shown");      // as the list shows it, without the date
        QTest::addColumn<bool>("whole");         // shown whole, in the list and the line
        QTest::newRow("short name") << "中村　　翔太　　" << "中村　　翔太" << true;
        QTest::newRow("eight cells") << "長谷川　　健太郎" << "長谷川　　健太郎" << true;
        QTest::newRow("widest characters") << "鷹鷲鶴　　鬱鑿麤" << "鷹鷲鶴　　鬱鑿麤" << true;
        // Two parts of eight joined: the name is shortened, never the date.
        QTest::newRow("sixteen characters") << "勅使河原長谷川之鈴木健太郎右衛門" << "勅使河原長谷川之鈴木健太郎右衛門" << false;
    }
    void namesakesAreToldApartByTheirBirthDates()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QFETCH(bool, whole);
        TestFolder folder;
        addTeam(kTeam);
        const qint64 older = addSwimmer(kTeam, name, "ﾅｶﾑﾗ ｼｮｳﾀ", {{"生年月日", "2009/04/01"}});
        addSwimmer(kTeam, "山田太郎", "ﾔﾏﾀﾞ ﾀﾛｳ", {{"生年月日", "2009/12/31"}});
        const qint64 younger = addSwimmer(kTeam, name, "ﾅｶﾑﾗ ｼｮｳﾀ", {{"生年月日", "2011/12/24"}});
        FormEntry2& f = openEntry();
        QStringList listed;
        for (int i = 0; i < f.List1->count(); ++i)
            listed << f.List1->text(i);
        if (whole) {
            QCOMPARE(listed, (QStringList{shown + " 2009/04/01", shown + " 2011/12/24", "山田太郎"}));
        } else {
            QCOMPARE(listed.size(), 3);
            QVERIFY2(listed[0].startsWith(shown.left(4)) && listed[0].endsWith("… 2009/04/01"), qPrintable(listed[0]));
            QVERIFY2(listed[1].endsWith("… 2011/12/24"), qPrintable(listed[1]));
        }
        // Each row in the list's width, beside a scroll bar, the date never cut.
        const QFontMetrics listFont(f.List1->font());
        const int room = f.List1->viewport()->width() - f.List1->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        for (const QString& text : listed)
            QVERIFY2(listFont.horizontalAdvance(text) <= room - 4, qPrintable(text));

        selectSwimmer(f, listed[1]);
        const QString line = f.Label11->text();
        QVERIFY2(f.Label11->fontMetrics().horizontalAdvance(line) <= f.Label11->contentsRect().width(), qPrintable(line));
        // Said by its caption, the name as its value; a name cut whole in its description.
        QAccessibleInterface* said = QAccessible::queryAccessibleInterface(f.Label11);
        QCOMPARE(said->text(QAccessible::Name), QStringLiteral("対象競技者 漢字氏名"));
        QCOMPARE(said->text(QAccessible::Value), line);
        if (whole) {
            QCOMPARE(line, shown + " 2011/12/24");
            QCOMPARE(said->text(QAccessible::Description), QString());
        } else {
            QVERIFY2(line.endsWith(QStringLiteral("… 2011/12/24")) && line.startsWith(shown.left(4)), qPrintable(line));
            QCOMPARE(f.Label11->toolTip(), shown + " 2011/12/24");
            QCOMPARE(said->text(QAccessible::Description), shown + " 2011/12/24");
        }
        QCOMPARE(f.Label12->text(), QStringLiteral("ﾅｶﾑﾗ ｼｮｳﾀ"));
        grabScreen(f, QStringLiteral("FormEntry2-namesakes-") + QString::fromLatin1(QTest::currentDataTag()));
        click(f.chkEnt[1]);
        MsgBox::expect(kSaved, MsgBox::NoIcon);
        click(f.Command1);
        QCOMPARE(storedFlags(younger).toString(), flags({2}));
        QVERIFY(!EntryFlags::hasEntry(storedFlags(older).toString()));

        selectSwimmer(f, listed[0]);
        QVERIFY(f.Label11->text().endsWith(QStringLiteral(" 2009/04/01")));
        QVERIFY(!f.chkEnt[1]->isChecked());
        selectSwimmer(f, "山田太郎");
        QCOMPARE(f.Label11->text(), QStringLiteral("山田太郎"));
        VERIFY_BOXES();
    }

    void theSheetOfAnSwimmerWithoutEntries_data()
    {
        QTest::addColumn<QVariant>("flags");
        QTest::newRow("24 blanks") << QVariant(b(24));
        QTest::newRow("empty") << QVariant(QString(QLatin1String("")));
        QTest::newRow("null") << QVariant();
        QTest::newRow("22 characters, nothing entered") << QVariant(b(22));
    }
    void theSheetOfAnSwimmerWithoutEntries()
    {
        QFETCH(QVariant, flags);
        TestFolder folder;
        addTeam(kTeam);
        addSwimmer(kTeam, "山田太郎", "ﾔﾏﾀﾞ", {{"大会申込", flags}, {"大会時間", times({{2, "  5812"}})}});
        FormEntry2& f = openEntry();
        selectSwimmer(f, "山田太郎");
        MsgBox::expect(QStringLiteral(" 対象の競技者はエントリーが行われていません。"), MsgBox::Exclamation, MsgBox::AnsOK,
                       warningBoxTitle());
        click(f.Command9);
        FormEntry3* sheet = Forms::find<FormEntry3>();
        QVERIFY(sheet);
        QCOMPARE(sheet->Label9->text(), QStringLiteral("0"));
        QCOMPARE(sheet->Label5[1]->text(), QStringLiteral("  :58.12"));
        VERIFY_BOXES();
    }

    // Where "終 了" goes, and the buttons that leave for another screen.
    void waysOut_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("returnToMenu");
        QTest::addColumn<int>("returnScreen");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("returnToEntry");
        QTest::newRow("end, from the system menu") << "Command2" << true << int(ReturnTo::Registration) << ScreenId::SystemMenu << false;
        QTest::newRow("end, from registration") << "Command2" << false << int(ReturnTo::Registration) << ScreenId::BackToRegistration << false;
        QTest::newRow("end, from extended functions") << "Command2" << false << int(ReturnTo::ExtendedFunctions) << ScreenId::Extended << false;
        QTest::newRow("relay entry") << "Command3" << false << int(ReturnTo::Registration) << ScreenId::RelayEntry << false;
        QTest::newRow("floppy page") << "Command12" << false << int(ReturnTo::Registration) << ScreenId::EntryFilePage << true;
        QTest::newRow("settings") << "Command13" << false << int(ReturnTo::Registration) << ScreenId::Fees << true;
    }
    void waysOut()
    {
        QFETCH(QString, button);
        QFETCH(bool, returnToMenu);
        QFETCH(int, returnScreen);
        QFETCH(QString, target);
        QFETCH(bool, returnToEntry);
        TestFolder folder;
        addTeam(kTeam);
        addSwimmer(kTeam, "山田太郎", "ﾔﾏﾀﾞ");
        for (const QString& id : {ScreenId::SystemMenu, ScreenId::BackToRegistration, ScreenId::Extended, ScreenId::RelayEntry,
                                  ScreenId::EntryFilePage, ScreenId::Fees})
            standIn(id);
        FormEntry2& f = openEntry();
        state().ReturnToMenu = returnToMenu;
        state().ReturnScreen = returnScreen;
        click(f.findChild<QPushButton*>(button));
        QCOMPARE(opened, QStringList{target});
        QVERIFY(!Forms::isLoaded<FormEntry2>());
        QCOMPARE(state().ReturnToEntry, returnToEntry);
        if (button == "Command2")
            QVERIFY(!state().ReturnToMenu);
        VERIFY_BOXES();
    }

    // A screen that does not come up leaves the entry screen as it was.
    void aScreenThatDoesNotComeUpKeepsTheEntryScreen()
    {
        TestFolder folder;
        addTeam(kTeam);
        addSwimmer(kTeam, "山田太郎", "ﾔﾏﾀﾞ");
        StandInScreens screens;
        screens.add(ScreenId::Fees, false);
        FormEntry2& f = openEntry();
        click(f.Command13);
        QCOMPARE(screens.opened, QStringList{ScreenId::Fees});
        QVERIFY(Forms::isLoaded<FormEntry2>());
        QVERIFY(f.isVisible());
        QVERIFY(!state().ReturnToEntry);
        VERIFY_BOXES();
    }

    // The ways in: the registration screen's 競技会ｴﾝﾄﾘｰ, the system menu's
    // エントリー画面 and back, the fee screen back to a freshly loaded entry screen.
    void fromTheRegistrationScreen()
    {
        TestFolder folder;
        addTeam(kTeam);
        addSwimmer(kTeam, "山田太郎", "ﾔﾏﾀﾞ");
        state().CurrentTeamNo = kTeam;
        Navigation::open(ScreenId::Registration);
        FormMAIN1* main1 = Forms::find<FormMAIN1>();
        QVERIFY(main1);
        main1->競技会参加->click();
        processPendingEvents();
        FormEntry2* f = Forms::find<FormEntry2>();
        QVERIFY(f && f->isVisible());
        QCOMPARE(state().ReturnScreen, int(ReturnTo::Registration));
        QVERIFY(!Forms::isLoaded<FormMAIN1>());
        QCOMPARE(f->List1->count(), 1);
        click(f->Command2);
        main1 = Forms::find<FormMAIN1>();
        QVERIFY(main1 && main1->isVisible());
        QCOMPARE(state().LoadedTeamNo, kTeam);
        VERIFY_BOXES();
    }

    void fromTheSystemMenuAndBack()
    {
        TestFolder folder;
        addTeam(kTeam);
        addSwimmer(kTeam, "山田太郎", "ﾔﾏﾀﾞ");
        state().CurrentTeamNo = kTeam;
        Navigation::open(ScreenId::SystemMenu);
        FormTMENU* menu = Forms::find<FormTMENU>();
        QVERIFY(menu);
        menu->Command1->click();
        processPendingEvents();
        FormEntry2* f = Forms::find<FormEntry2>();
        QVERIFY(f && f->isVisible());
        QVERIFY(!menu->isVisible());
        QVERIFY(state().ReturnToMenu);
        click(f->Command2);
        QVERIFY(menu->isVisible());
        QVERIFY(!state().ReturnToMenu);
        QVERIFY(!Forms::isLoaded<FormEntry2>());

        // The floppy button shows the menu at its competition-entry page and the
        // menu's end button brings a new entry screen.
        Navigation::open(ScreenId::Entry);
        f = Forms::find<FormEntry2>();
        click(f->Command12);
        QCOMPARE(menu->SSTab1->currentIndex(), 0);
        QCOMPARE(menu->SSTab2->currentIndex(), 1);
        QVERIFY(state().ReturnToEntry);
        click(menu->Command2);
        QVERIFY(Forms::isLoaded<FormEntry2>());
        QVERIFY(!state().ReturnToEntry);
        VERIFY_BOXES();
    }

    void fromTheFeeScreenBack()
    {
        TestFolder folder;
        addTeam(kTeam, "2");
        addSwimmer(kTeam, "山田太郎", "ﾔﾏﾀﾞ");
        FormEntry2& f = openEntry();
        click(f.Command13);
        FormKIHON* fees = Forms::find<FormKIHON>();
        QVERIFY(fees && fees->isVisible());
        QVERIFY(state().ReturnToEntry);
        // A changed limit takes effect in the entry screen loaded afresh.
        Db(DbFile::Main).execute(QStringLiteral("UPDATE 登録団体情報 SET エ制限数 = '5'"));
        click(fees->Command1);
        FormEntry2* again = Forms::find<FormEntry2>();
        QVERIFY(again && again->isVisible());
        QCOMPARE(again->Label5->text(), QStringLiteral("5"));
        QVERIFY(!state().ReturnToEntry);
        VERIFY_BOXES();
    }

    void theHelpWindows()
    {
        TestFolder folder;
        addTeam(kTeam);
        addSwimmer(kTeam, "山田太郎", "ﾔﾏﾀﾞ");
        FormEntry2& f = openEntry();
        click(f.Command8);
        click(f.Command11);
        FormHELP2* info = Forms::find<FormHELP2>();
        FormHELP6* steps = Forms::find<FormHELP6>();
        QVERIFY(info && info->isVisible() && steps && steps->isVisible());
        QVERIFY(f.isVisible());
        grabScreen(*info, "FormHELP2");
        grabScreen(*steps, "FormHELP6");
        click(info->Command1);
        QVERIFY(!Forms::isLoaded<FormHELP2>());
        // A help window open when the entry screen goes goes with it.
        QVERIFY(Forms::isLoaded<FormHELP6>());
        Forms::unload(f);
        QVERIFY(!Forms::isLoaded<FormHELP6>());
        QVERIFY(!Forms::isLoaded<FormHELP2>());
        VERIFY_BOXES();
    }
};

QTEST_MAIN(TestEntryScreens)
#include "tst_entry_screens.moc"
