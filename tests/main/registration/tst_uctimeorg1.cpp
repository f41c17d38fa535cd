/*
 * Tests the time-entry control UCTIMEORG1 at two levels: the pure functions (normalizeTyped,
 * setTm1 under FormatTimeOnSet, CheckTimeLimit, LimitTimeRow, limitMessage) are checked through
 * data-driven rows, and the leave-time checks are driven through real focus changes in a Host
 * screen. Host sets the shared state (TimeControlHost, FocusedTimeBox) before it builds any box,
 * and each focus-driven test makes a TestFolder first. Every test that expects a message box
 * registers it with MsgBox::expect before the Tab that raises it. VERIFY_BOXES is then checked
 * after the focus has moved.
 */
#include "AppError.h"
#include "LimitTimes.h"
#include "MsgBox.h"
#include "RegistrationKit.h"
#include "State.h"
#include "TestSupport.h"
#include "UCTIMEORG1.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Title that every expected message box in these tests must carry.
const QString kTitle = QStringLiteral("KAIRON/Win");

// A screen hosting time boxes as the registration screen's times tab does
// (21 boxes: column x 7 + distance row; stroke options btnKyogi(i); sex
// Option1(0) 男 / Option1(1) 女) or as the entry screen does (7 boxes ucTimeEnt(i),
// stroke options optEnt(i)). Each box records its index in FocusedTimeBox when it
// gets the focus.
class Host : public QWidget {
public:
    // hostKind is a TimeHost value; only TimeHost::Registration gives the 21-box layout with sex
    // options, and any other kind gives the 7-box entry layout.
    explicit Host(int hostKind)
    {
        const bool reg = hostKind == TimeHost::Registration;
        // The shared state is set before any UCTIMEORG1 is constructed, and FocusedTimeBox starts
        // at 0 so a stale index from an earlier test cannot satisfy later checks.
        state().TimeControlHost = hostKind;
        state().FocusedTimeBox = 0;
        auto* layout = new QVBoxLayout(this);
        const int n = reg ? 21 : 7;
        for (int i = 0; i < n; ++i) {
            auto* t = new UCTIMEORG1(this);
            // Gives names such as "UCTIMEORG1(8)" or "ucTimeEnt(3)", matching the box names of the
            // screen being imitated.
            t->setObjectName(QStringLiteral("%1(%2)").arg(reg ? "UCTIMEORG1" : "ucTimeEnt").arg(i));
            layout->addWidget(t);
            // i is captured by value, so each box writes its own index; typeAndLeave and the focus
            // tests read FocusedTimeBox to see which box last got the focus.
            connect(t, &UCTIMEORG1::gotFocus, this, [i] { state().FocusedTimeBox = i; });
            boxes.push_back(t);
        }
        auto* strokes = new QGroupBox(this);
        auto* sl = new QVBoxLayout(strokes);
        // Five stroke options; the limit rows below use 0 free, 1 back, 2 breast, 3 fly and 4 IM.
        for (int i = 0; i < 5; ++i) {
            auto* b = new QRadioButton(strokes);
            b->setObjectName(QStringLiteral("%1(%2)").arg(reg ? "btnKyogi" : "optEnt").arg(i));
            sl->addWidget(b);
            stroke.push_back(b);
        }
        layout->addWidget(strokes);
        // Only the registration layout has sex options; on the entry layout the sex comes from
        // state().EntryAthleteSex instead.
        if (reg) {
            auto* sex = new QGroupBox(this);
            auto* xl = new QVBoxLayout(sex);
            for (int i = 0; i < 2; ++i) {
                auto* b = new QRadioButton(sex);
                b->setObjectName(QStringLiteral("Option1(%1)").arg(i));
                xl->addWidget(b);
                this->sex.push_back(b);
            }
            layout->addWidget(sex);
        }
        // Stroke 0 starts checked, so a test that picks no stroke gets free; no sex option is
        // checked unless a test checks one.
        stroke[0]->setChecked(true);
    }

    // Shows the screen and waits until it is the active window, since focus changes and Tab moves
    // need an active window to take effect.
    void showActive()
    {
        show();
        activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(this));
    }

    // Pointers only; the widgets are children of the Host and are deleted with it.
    std::vector<UCTIMEORG1*> boxes;
    std::vector<QRadioButton*> stroke;
    std::vector<QRadioButton*> sex;
};

// Types into box `from` (focus first, as a click would), then tabs to the next box.
void typeAndLeave(Host& h, int from, const QString& typed)
{
    // The focus is given first so that the box's gotFocus runs, as it would for a user's click.
    h.boxes[from]->box()->setFocus(Qt::MouseFocusReason);
    QVERIFY(h.boxes[from]->box()->hasFocus());
    // Confirms that the gotFocus handler stored this box's index before anything is typed.
    QCOMPARE(state().FocusedTimeBox, from);
    // Selecting everything makes the typed keys replace any earlier text instead of being inserted
    // into it.
    h.boxes[from]->box()->selectAll();
    QTest::keyClicks(h.boxes[from]->box(), typed);
    // Tab is the leave that makes the box check and lay out its text.
    QTest::keyClick(h.boxes[from]->box(), Qt::Key_Tab);
    QApplication::processEvents();   // the refusal box and the focus back wait for this
}

} // namespace

class TestUCTIMEORG1 : public QObject {
    Q_OBJECT
private slots:
    // ---- the normaliser of a typed text --------------------------------------
    void normaliser_data()
    {
        // Each row gives the typed text, the expected TypedTime kind, the time kept as tm1 and the
        // text left in the box.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("tm1");
        QTest::addColumn<QString>("box");
        const int laid = TypedTime::Laid;
        // Laid-out times are eight characters: minutes right-aligned in two places, a colon, two
        // seconds digits, a point and two hundredths.
        QTest::newRow("1:05.3") << "1:05.3" << laid << " 1:05.30" << " 1:05.30";
        // The colon is optional: the digits before the point are split as the last two for seconds
        // and the rest for minutes, so "105" gives 1 minute and 05 seconds.
        QTest::newRow("105.3 same") << "105.3" << laid << " 1:05.30" << " 1:05.30";
        QTest::newRow("0.5") << "0.5" << laid << "    0.50" << "    0.50";
        QTest::newRow(".5") << ".5" << laid << "    0.50" << "    0.50";
        QTest::newRow("00:59.99") << "00:59.99" << laid << "   59.99" << "   59.99";
        // Only the first point counts; the digits after it ("2", "3") join into "23", so the
        // hundredths become 23.
        QTest::newRow("first point only") << "1.2.3" << laid << "    1.23" << "    1.23";
        // Hundredths are cut to two digits: "345" gives 34, not 35.
        QTest::newRow("cut not rounded") << "12.345" << laid << "   12.34" << "   12.34";
        // Only the last four digits before the point are kept: "12345" gives 23:45, and ".678"
        // gives hundredths 67.
        QTest::newRow("five digits before point") << "12345.678" << laid << "23:45.67" << "23:45.67";
        QTest::newRow("point last") << "59." << laid << "   59.00" << "   59.00";
        QTest::newRow("10 minutes") << "1023.45" << laid << "10:23.45" << "10:23.45";
        // Blanks, letters, the full-width letter and the full-width digit are dropped, so the
        // digits read as "105.3" and give 1:05.30.
        QTest::newRow("blanks letters full-width") << " 1ａ:0５5.3x " << laid << " 1:05.30" << " 1:05.30";
        // Seconds over 59 give BadSeconds, yet the time is still laid out in both tm1 and the box.
        QTest::newRow("65 seconds") << "65.00" << int(TypedTime::BadSeconds) << "   65.00" << "   65.00";
        QTest::newRow("1:65.00") << "1:65.00" << int(TypedTime::BadSeconds) << " 1:65.00" << " 1:65.00";
        // Without a half-width point the kind is NoPeriod; tm1 is the text trimmed and the box
        // keeps the text exactly as typed.
        QTest::newRow("no point") << "105" << int(TypedTime::NoPeriod) << "105" << "105";
        QTest::newRow("no point kept as typed") << " 1:05 " << int(TypedTime::NoPeriod) << "1:05" << " 1:05 ";
        // A full-width point does not count as a point.
        QTest::newRow("full-width point") << "1:05．30" << int(TypedTime::NoPeriod) << "1:05．30" << "1:05．30";
        // When no digit remains, the kind is Empty and both outputs are empty, whatever
        // punctuation was typed.
        QTest::newRow("point alone") << "." << int(TypedTime::Empty) << "" << "";
        QTest::newRow("point and letters") << "ab.c" << int(TypedTime::Empty) << "" << "";
        QTest::newRow("blanks") << "    " << int(TypedTime::Empty) << "" << "";
        QTest::newRow("empty mask text") << "  :  .  " << int(TypedTime::Empty) << "" << "";
    }
    void normaliser()
    {
        QFETCH(QString, typed);
        QFETCH(int, kind);
        QFETCH(QString, tm1);
        QFETCH(QString, box);
        const TypedTime r = UCTIMEORG1::normalizeTyped(typed);
        QCOMPARE(int(r.kind), kind);
        QCOMPARE(r.tm1, tm1);
        QCOMPARE(r.box, box);
    }

    // ---- setTm1 --------------------------------------------------------------
    void setTm1_data()
    {
        // formatOnSet is stored in state().FormatTimeOnSet; 1 lays out a given time and 0 leaves
        // it untouched.
        QTest::addColumn<int>("formatOnSet");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("shown");
        // Six characters "MSS.HH": "123.45" becomes 1 minute 23.45 seconds, laid out as "
        // 1:23.45".
        QTest::newRow("MSS.HH") << 1 << "123.45" << " 1:23.45";
        QTest::newRow("MSS.HH with blanks") << 1 << " 123.45" << " 1:23.45";
        QTest::newRow("SS.HH") << 1 << "23.45" << "   23.45";
        QTest::newRow("MMSS.HH") << 1 << "1023.45" << "10:23.45";
        // The entry screen hands a time under ten seconds as "   5.12": it must come
        // back as an eight-character time, or the entry-time slots shift.
        QTest::newRow("S.HH") << 1 << "   5.12" << "    5.12";
        // An empty time stays empty even when formatting is on.
        QTest::newRow("empty") << 1 << "" << "";
        // A text that fits no time shape is only trimmed.
        QTest::newRow("other length trimmed") << 1 << "  12 " << "12";
        QTest::newRow("unchanged") << 0 << "123.45" << "123.45";
        QTest::newRow("unchanged blanks") << 0 << " 1:05.30" << " 1:05.30";
    }
    void setTm1()
    {
        QFETCH(int, formatOnSet);
        QFETCH(QString, given);
        QFETCH(QString, shown);
        // Each row makes its own TestFolder before the control is made.
        TestFolder folder;
        state().FormatTimeOnSet = formatOnSet;
        UCTIMEORG1 c;
        c.setTm1(given);
        QCOMPARE(c.box()->text(), shown);
        QCOMPARE(c.tm1(), shown);
        // A time given by setTm1 is never marked as refused, whatever its shape.
        QVERIFY(!c.hasRefusedText());
        VERIFY_BOXES();
    }

    // ---- the limit check -----------------------------------------------------
    void checkTimeLimit_data()
    {
        // Course "1" is long course and the others short course, judging by the row names; sex "1"
        // is men, and "2" or empty is women.
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("course");
        QTest::addColumn<QString>("stroke");
        QTest::addColumn<QString>("distance");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<bool>("refused");
        // A time faster than the limit is refused; the equal time on the next row is accepted.
        QTest::newRow("men LC free 50 below") << "   10.00" << "1" << "0" << "50" << "1" << "   11.09" << true;
        QTest::newRow("men LC free 50 equal") << "   11.09" << "1" << "0" << "50" << "1" << "   11.09" << false;
        QTest::newRow("men SC free 50") << "   11.10" << "2" << "0" << "50" << "1" << "   11.14" << true;
        QTest::newRow("men LC free 1500") << " 7:37.20" << "1" << "0" << "1500" << "1" << " 7:37.21" << true;
        QTest::newRow("men LC free 25") << "    4.99" << "1" << "0" << "25" << "1" << "    5.00" << true;
        QTest::newRow("men LC breast 50") << "   13.50" << "1" << "2" << "50" << "1" << "   14.02" << true;
        QTest::newRow("men LC breast 200 minute") << "   59.99" << "1" << "2" << "200" << "1" << " 1:05.60" << true;
        // A course of "x" is checked as short course, as "2" is.
        QTest::newRow("men SC fly 200") << "   57.33" << "x" << "3" << "200" << "1" << "   57.34" << true;
        QTest::newRow("men LC IM 400") << " 2:08.02" << "1" << "4" << "400" << "1" << " 2:08.02" << false;
        QTest::newRow("women LC back 100") << "   25.26" << "1" << "1" << "100" << "2" << "   25.27" << true;
        QTest::newRow("women SC free 25") << "    5.99" << "2" << "0" << "25" << "2" << "    6.00" << true;
        // An empty sex is checked as women.
        QTest::newRow("women SC IM 200") << " 1:05.27" << "2" << "4" << "200" << "" << " 1:05.28" << true;
        QTest::newRow("empty stroke is free") << "   11.00" << "1" << "" << "50" << "1" << "   11.09" << true;
        // When the stroke's row has no slot for the distance, the limit is empty and the time is
        // never refused.
        QTest::newRow("back 400 no slot") << "    1.00" << "1" << "1" << "400" << "1" << "" << false;
        // A slot of eight blanks is returned as the limit, yet nothing is refused.
        QTest::newRow("IM 50 blank slot") << "    1.00" << "1" << "4" << "50" << "1" << "        " << false;
        QTest::newRow("IM 800 past the row") << "    1.00" << "1" << "4" << "800" << "1" << "" << false;
        // An empty distance finds no slot, so nothing is refused.
        QTest::newRow("unknown distance") << "    1.00" << "1" << "0" << "" << "1" << "" << false;
    }
    void checkTimeLimit()
    {
        QFETCH(QString, time);
        QFETCH(QString, course);
        QFETCH(QString, stroke);
        QFETCH(QString, distance);
        QFETCH(QString, sex);
        QFETCH(QString, limit);
        QFETCH(bool, refused);
        const TimeLimitResult r = CheckTimeLimit(time, course, stroke, distance, sex);
        QCOMPARE(r.limit, limit);
        QCOMPARE(r.refused, refused);
    }

    // Each limit row is a run of eight-character slots: 56 characters are 7 slots for free, 32 are
    // 4 slots for back, breast and fly, and 40 are 5 slots for IM.
    void limitRowsHaveTheirSlots()
    {
        for (bool men : {true, false})
            for (bool lc : {true, false}) {
                QCOMPARE(LimitTimeRow(men, lc, 0).size(), 56);
                for (int s = 1; s <= 3; ++s)
                    QCOMPARE(LimitTimeRow(men, lc, s).size(), 32);
                QCOMPARE(LimitTimeRow(men, lc, 4).size(), 40);
                // The IM row's first two slots are blank, so the first limit it holds is its third
                // slot.
                QVERIFY(LimitTimeRow(men, lc, 4).startsWith(QString(16, QLatin1Char(' ')) + QStringLiteral("   25.00")));
            }
        // A stroke outside 0 to 4 ("5") is not a known stroke and makes CheckTimeLimit throw
        // AppError.
        QVERIFY_THROWS_EXCEPTION(AppError, CheckTimeLimit(QStringLiteral("   10.00"), {}, QStringLiteral("5"),
                                                          QStringLiteral("50"), {}));
    }

    // ---- driven through real focus changes ------------------------------------
    void acceptedTimeIsLaidOutWhenLeft()
    {
        TestFolder folder;
        Host h(TimeHost::Registration);
        // Men are chosen so that the accepted time is checked against a men's limit.
        h.sex[0]->setChecked(true);
        h.showActive();
        typeAndLeave(h, 7, QStringLiteral("1:05.3"));
        QCOMPARE(h.boxes[7]->box()->text(), QStringLiteral(" 1:05.30"));
        QCOMPARE(h.boxes[7]->tm1(), QStringLiteral(" 1:05.30"));
        QVERIFY(!h.boxes[7]->hasRefusedText());
        // The accepted box lets the Tab through, so box 8 gets the focus and records its index.
        QVERIFY(h.boxes[8]->box()->hasFocus());
        QCOMPARE(state().FocusedTimeBox, 8);
        // Emptying a box empties its time.
        typeAndLeave(h, 7, QStringLiteral("."));
        QCOMPARE(h.boxes[7]->tm1(), QString());
        QCOMPARE(h.boxes[7]->box()->text(), QString());
        VERIFY_BOXES();
    }

    void focusSelectsFromTheStart()
    {
        TestFolder folder;
        Host h(TimeHost::Registration);
        h.showActive();
        // With formatting off, the time given below is shown exactly as given, and the selection
        // covers all eight characters.
        state().FormatTimeOnSet = 0;
        h.boxes[3]->setTm1(QStringLiteral(" 1:05.30"));
        // A focus reason other than a mouse click still selects the whole time and puts the caret
        // at 0.
        h.boxes[3]->box()->setFocus(Qt::OtherFocusReason);
        QCOMPARE(h.boxes[3]->box()->selectedText(), QStringLiteral(" 1:05.30"));
        QCOMPARE(h.boxes[3]->box()->cursorPosition(), 0);
        QCOMPARE(state().FocusedTimeBox, 3);
        // A click into a box selects its time too, so that typing replaces it.
        h.boxes[10]->setTm1(QStringLiteral("   59.99"));
        // The click lands inside the text, yet the box still selects everything with the caret at
        // the start, so typing replaces the time.
        QTest::mouseClick(h.boxes[10]->box(), Qt::LeftButton, {}, QPoint(10, 5));
        QApplication::processEvents();
        QVERIFY(h.boxes[10]->box()->hasFocus());
        QCOMPARE(h.boxes[10]->box()->selectedText(), QStringLiteral("   59.99"));
        QCOMPARE(h.boxes[10]->box()->cursorPosition(), 0);
        QCOMPARE(state().FocusedTimeBox, 10);
    }

    void registrationScreenLimits_data()
    {
        // boxIndex is column × 7 + distance row; box 8 (1×7+1), box 1 (0×7+1) and box 15 (2×7+1)
        // share distance row 1, and the rows show column 1 is checked as long course and columns 0
        // and 2 as short course.
        QTest::addColumn<int>("boxIndex");
        QTest::addColumn<int>("stroke");
        QTest::addColumn<int>("sex");   // -1 none, 0 男, 1 女
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("limit");   // empty: accepted
        // Box 8 with free and men gives the 50 m long-course limit 11.09, so 10.00 is refused.
        QTest::newRow("men LC free 50 refused") << 8 << 0 << 0 << "10.00" << "   11.09";
        QTest::newRow("men LC free 50 at the limit") << 8 << 0 << 0 << "11.09" << "";
        QTest::newRow("men LC free 50 11.10") << 8 << 0 << 0 << "11.10" << "";
        QTest::newRow("entry column is short course") << 1 << 0 << 0 << "11.10" << "   11.14";
        QTest::newRow("short-course column") << 15 << 0 << 0 << "11.10" << "   11.14";
        QTest::newRow("breast has its own limit") << 8 << 2 << 0 << "13.50" << "   14.02";
        // Box 11 is distance row 4 and back has no slot there, so even 1.00 is accepted.
        QTest::newRow("back 400 has none") << 11 << 1 << 0 << "1.00" << "";
        QTest::newRow("IM 50 has none") << 8 << 4 << 0 << "1.00" << "";
        QTest::newRow("women by 女") << 9 << 1 << 1 << "25.26" << "   25.27";
        // With no sex option checked, the women's 50 m free limit 12.07 applies.
        QTest::newRow("no sex chosen is women") << 8 << 0 << -1 << "12.00" << "   12.07";
        QTest::newRow("200 m") << 10 << 0 << 0 << "54.60" << "   54.61";
    }
    void registrationScreenLimits()
    {
        QFETCH(int, boxIndex);
        QFETCH(int, stroke);
        QFETCH(int, sex);
        QFETCH(QString, typed);
        QFETCH(QString, limit);
        TestFolder folder;
        Host h(TimeHost::Registration);
        h.stroke[stroke]->setChecked(true);
        if (sex >= 0)
            h.sex[sex]->setChecked(true);
        h.showActive();
        // The expected text comes from normalizeTyped, so a refused time still shows laid out
        // rather than as typed.
        const QString laid = UCTIMEORG1::normalizeTyped(typed).tm1;
        if (!limit.isEmpty())
            MsgBox::expect(MsgBox::Expected{kit::limitText(limit), MsgBox::Information, kTitle});
        typeAndLeave(h, boxIndex, typed);
        VERIFY_BOXES();
        UCTIMEORG1* c = h.boxes[boxIndex];
        QCOMPARE(c->tm1(), laid);
        QCOMPARE(c->box()->text(), laid);
        QCOMPARE(c->hasRefusedText(), !limit.isEmpty());
        if (!limit.isEmpty()) {
            // A refused box takes the focus back with the caret at 0, and FocusedTimeBox returns
            // to its index.
            QVERIFY(c->box()->hasFocus());
            QCOMPARE(c->box()->cursorPosition(), 0);
            QCOMPARE(state().FocusedTimeBox, boxIndex);
        } else {
            // An accepted time lets the Tab move on to the next box.
            QVERIFY(h.boxes[boxIndex + 1]->box()->hasFocus());
        }
    }

    void limitMessageText()
    {
        // The message embeds the limit exactly as passed in, padding included.
        QCOMPARE(UCTIMEORG1::limitMessage(QStringLiteral("   11.09")),
                 QStringLiteral("入力したタイムは、タイムの妥当性チェックにより、認められません。\r"
                                "妥当性チェック基準タイムは　   11.09  です。 "));
    }

    void entryScreenLimits_data()
    {
        // On the entry screen the sex comes from state().EntryAthleteSex and the course from
        // state().CompetitionCourse, not from options.
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("course");
        QTest::addColumn<int>("stroke");
        QTest::addColumn<int>("boxIndex");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("limit");
        // No athlete, that is an empty sex, is checked as women.
        QTest::newRow("no athlete: women") << "" << "1" << 0 << 1 << "12.00" << "   12.07";
        QTest::newRow("men long course") << "1" << "1" << 0 << 1 << "12.00" << "";
        QTest::newRow("men short course") << "1" << "2" << 0 << 1 << "11.10" << "   11.14";
        // A blank course is checked as short course.
        QTest::newRow("course blank is short") << "1" << " " << 0 << 1 << "11.10" << "   11.14";
        // Entry box indices are distance rows directly: box 1 is 50 m, box 3 is 200 m and box 6 is
        // 1500 m, as the limits on these rows show.
        QTest::newRow("women fly 200 LC") << "2" << "1" << 3 << 3 << "1:04.05" << " 1:04.06";
        QTest::newRow("1500") << "1" << "1" << 0 << 6 << "7:37.00" << " 7:37.21";
    }
    void entryScreenLimits()
    {
        QFETCH(QString, sex);
        QFETCH(QString, course);
        QFETCH(int, stroke);
        QFETCH(int, boxIndex);
        QFETCH(QString, typed);
        QFETCH(QString, limit);
        TestFolder folder;
        Host h(TimeHost::Entry);
        state().EntryAthleteSex = sex;
        state().CompetitionCourse = course;
        h.stroke[stroke]->setChecked(true);
        h.showActive();
        if (!limit.isEmpty())
            MsgBox::expect(MsgBox::Expected{kit::limitText(limit), MsgBox::Information, kTitle});
        typeAndLeave(h, boxIndex, typed);
        VERIFY_BOXES();
        QCOMPARE(h.boxes[boxIndex]->hasRefusedText(), !limit.isEmpty());
    }

    void refusedTextsStayAndAreDetectable_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("tm1");
        // A text with no point is refused with an Exclamation box; the box keeps " 105" as typed
        // while tm1 holds it trimmed.
        QTest::newRow("no point") << " 105" << kit::noPeriodText() << " 105" << "105";
        // Seconds over 59 are refused but still shown laid out.
        QTest::newRow("seconds over 59") << "65.00" << kit::badTimeText() << "   65.00" << "   65.00";
    }
    void refusedTextsStayAndAreDetectable()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, box);
        QFETCH(QString, tm1);
        TestFolder folder;
        Host h(TimeHost::Registration);
        h.showActive();
        // Format refusals use the Exclamation type, unlike limit refusals, which use Information.
        MsgBox::expect(MsgBox::Expected{message, MsgBox::Exclamation, kTitle});
        typeAndLeave(h, 8, typed);
        VERIFY_BOXES();
        UCTIMEORG1* c = h.boxes[8];
        QCOMPARE(c->box()->text(), box);
        QCOMPARE(c->tm1(), tm1);
        QVERIFY(c->hasRefusedText());
        QVERIFY(c->box()->hasFocus());
        QCOMPARE(c->box()->cursorPosition(), 0);
        // Corrected and left again: accepted, and the next box checks itself again.
        typeAndLeave(h, 8, QStringLiteral("1:05.00"));
        // Leaving again with a valid time clears the refused mark.
        QVERIFY(!c->hasRefusedText());
        QCOMPARE(c->tm1(), QStringLiteral(" 1:05.00"));
        MsgBox::expect(MsgBox::Expected{kit::noPeriodText(), MsgBox::Exclamation, kTitle});
        // Box 9 checks its own text when it is left, so an earlier refusal in box 8 leaves no
        // block behind.
        typeAndLeave(h, 9, QStringLiteral("7"));
        VERIFY_BOXES();
        QVERIFY(h.boxes[9]->hasRefusedText());
        // A time set by the host is no refused text.
        h.boxes[9]->setTm1(QString());
        // setTm1 clears the refused mark even on a box that was refused.
        QVERIFY(!h.boxes[9]->hasRefusedText());
    }

    // With real modal boxes: the box and the focus going back to the refused box
    // move the focus away from the box the user had gone to. That box holds a text
    // that would itself be refused; it must not check itself then (a second box,
    // and the two boxes sending the focus to each other for ever).
    void oneBoxPerRefusalWithRealBoxes()
    {
        TestFolder folder;
        // Stops the scripted boxes so that the refusal below is shown as a real modal QMessageBox.
        MsgBox::scriptEnd();
        Host h(TimeHost::Registration);
        h.showActive();
        // With formatting off, box 9 keeps "105", a text that would itself be refused as having no
        // point.
        state().FormatTimeOnSet = 0;
        h.boxes[9]->setTm1(QStringLiteral("105"));

        QStringList shown;
        QTimer closer;
        // Polls every 20 ms for a visible modal box, because the modal box runs its own event loop
        // while the test waits.
        closer.setInterval(20);
        connect(&closer, &QTimer::timeout, this, [&shown, &h] {
            auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!m || !m->isVisible())
                return;
            // Let the box take the focus as a user would see it, then answer it;
            // the screen comes to the front again, as a window manager makes it.
            if (!QTest::qWaitForWindowActive(m))
                return;
            shown << m->text();
            m->done(QMessageBox::Ok);
            // Brings the screen back to the front, so the focus can return to the refused box.
            h.activateWindow();
            (void)QTest::qWaitForWindowActive(&h);
        });
        closer.start();

        // 65.00 is refused for its seconds; the Tab first sends the focus to box 9, and the
        // refusal then pulls it back.
        typeAndLeave(h, 8, QStringLiteral("65.00"));
        // QTRY waits until the timer has answered the one box.
        QTRY_COMPARE(shown.size(), 1);
        QTRY_VERIFY(QApplication::activeWindow() == &h);
        processPendingEvents();   // a second box would have come by now
        QCOMPARE(shown, QStringList{kit::badTimeText()});
        QTRY_VERIFY(h.boxes[8]->box()->hasFocus());
        QCOMPARE(state().FocusedTimeBox, 8);
        QCOMPARE(h.boxes[8]->box()->text(), QStringLiteral("   65.00"));
        QCOMPARE(h.boxes[9]->box()->text(), QStringLiteral("105"));
        // Box 9 held the focus during the refusal, yet it was never checked and is not marked.
        QVERIFY(!h.boxes[9]->hasRefusedText());

        // The user corrects the time and moves on: no box, the focus moves on.
        typeAndLeave(h, 8, QStringLiteral("1:05.00"));
        processPendingEvents();
        QCOMPARE(shown.size(), 1);
        // Box 9 gets the focus without showing a box, since a box checks its text only when it is
        // left, not when it is entered.
        QVERIFY(h.boxes[9]->box()->hasFocus());
        // The timer is stopped before the test returns, because its lambda refers to locals that
        // go out of scope.
        closer.stop();
    }

    // A refusing box that goes away before the focus is back in it leaves the
    // other boxes checking themselves.
    void refusalOfAClosedScreenBlocksNothing()
    {
        TestFolder folder;
        {
            // Made on the heap so the screen can be deleted while the refusal is still pending.
            auto* h = new Host(TimeHost::Registration);
            h->showActive();
            h->boxes[8]->box()->setFocus(Qt::MouseFocusReason);
            // The box is empty, so the keys need no select-all first.
            QTest::keyClicks(h->boxes[8]->box(), QStringLiteral("105"));
            MsgBox::expect(MsgBox::Expected{kit::noPeriodText(), MsgBox::Exclamation, kTitle});
            QTest::keyClick(h->boxes[8]->box(), Qt::Key_Tab);
            // Deleting the screen here deletes its boxes while the focus is still due to return to
            // the refused one.
            delete h;   // before the event loop moves the focus back
        }
        // Lets any pending events run after the deletion, before a new screen is made.
        QApplication::processEvents();
        Host h(TimeHost::Registration);
        h.showActive();
        MsgBox::expect(MsgBox::Expected{kit::noPeriodText(), MsgBox::Exclamation, kTitle});
        // "7" has no point, so the new screen's box must still refuse it with its own box, showing
        // that the closed screen blocks nothing.
        typeAndLeave(h, 2, QStringLiteral("7"));
        VERIFY_BOXES();
    }
};

// QTEST_MAIN makes the QApplication the widget tests need and runs every private slot of the class
// in turn.
QTEST_MAIN(TestUCTIMEORG1)
#include "tst_uctimeorg1.moc"
