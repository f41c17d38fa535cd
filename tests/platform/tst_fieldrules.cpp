#include "FieldRules.h"
#include "FormBuilder.h"
#include "MsgBox.h"
#include "TestSupport.h"

#include <QMessageBox>
#include <QtTest>

namespace {

// A screen with two boxes, a button, and a box on the second page of a tab control.
struct Screen : QWidget {
    Screen()
    {
        FormBuilder f(this, QStringLiteral("規則"), {6000, 4500});
        Text1 = f.text(QStringLiteral("Text1"), {150, 150, 1500, 300});
        Text2 = f.text(QStringLiteral("Text2"), {150, 600, 1500, 300});
        Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("登録"), {150, 1050, 1500, 400});
        tabs = f.tabs(QStringLiteral("SSTab1"), {QStringLiteral("一"), QStringLiteral("二")}, {2000, 150, 3500, 2500});
        FormBuilder p(tabs->widget(1));
        Text3 = p.text(QStringLiteral("Text3"), {150, 150, 1500, 300});
        QWidget::setTabOrder(Text1, Text2);
        QWidget::setTabOrder(Text2, Command1);
        rules = new FieldRules(this);
        QObject::connect(Command1, &QPushButton::clicked, this, [this] { ++clicks; });
    }
    // Shown, active, the focus in Text1.
    void start()
    {
        show();
        QApplication::setActiveWindow(this);
        QVERIFY(QTest::qWaitForWindowActive(this));
        Text1->setFocus(Qt::OtherFocusReason);
        QVERIFY(Text1->hasFocus());
    }
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QPushButton* Command1;
    QTabWidget* tabs;
    FieldRules* rules;
    int clicks = 0;
};

const QString kRefusal = QStringLiteral("数字で入力して下さい。");

// A rule refusing anything but digits, counting its runs.
std::function<Outcome()> digitsOnly(QLineEdit* box, int& runs, QString field = {})
{
    return [box, &runs, field]() -> Outcome {
        ++runs;
        for (QChar c : box->text())
            if (!c.isDigit())
                return Refusal{kRefusal, MsgBox::Exclamation, QStringLiteral("KAIRON/Win"), field};
        return std::nullopt;
    };
}

// Lets the focus change under way end.
void settle() { QTRY_VERIFY(!FieldRules::anyBusy()); }

} // namespace

class TestFieldRules : public QObject {
    Q_OBJECT
private slots:
    void init() { MsgBox::scriptBegin(); }
    void cleanup() { MsgBox::scriptEnd(); }

    // Leaving a refused box by the keyboard or by a click: one box, the focus back
    // with the text selected, and the clicked button neither clicked nor left down.
    void refusalPutsTheFocusBackAfterTheFocusChange_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Tab") << QStringLiteral("tab");
        QTest::newRow("Shift+Tab") << QStringLiteral("backtab");
        QTest::newRow("click on a button") << QStringLiteral("click");
        QTest::newRow("click in another box") << QStringLiteral("box");
    }
    void refusalPutsTheFocusBackAfterTheFocusChange()
    {
        QFETCH(QString, how);
        Screen s;
        int runs = 0;
        s.rules->onLeave(s.Text1, digitsOnly(s.Text1, runs));
        s.start();
        QTest::keyClicks(s.Text1, QStringLiteral("12a"));
        MsgBox::expect(kRefusal, MsgBox::Exclamation, MsgBox::AnsOK, QStringLiteral("KAIRON/Win"));
        if (how == QLatin1String("tab"))
            QTest::keyClick(s.Text1, Qt::Key_Tab);
        else if (how == QLatin1String("backtab"))
            QTest::keyClick(s.Text1, Qt::Key_Backtab);
        else if (how == QLatin1String("click"))
            QTest::mouseClick(s.Command1, Qt::LeftButton);
        else
            QTest::mouseClick(s.Text2, Qt::LeftButton);
        settle();
        VERIFY_BOXES();
        QCOMPARE(runs, 1);
        QVERIFY(s.Text1->hasFocus());
        QCOMPARE(s.Text1->selectedText(), QStringLiteral("12a"));
        QCOMPARE(s.clicks, 0);
        QVERIFY(!s.Command1->isDown());

        // Put right, the same click goes through, and the rule runs once more.
        s.Text1->setText(QStringLiteral("12"));
        QTest::mouseClick(s.Command1, Qt::LeftButton);
        settle();
        QCOMPARE(runs, 2);
        QCOMPARE(s.clicks, 1);
        QVERIFY(s.Command1->hasFocus());
        VERIFY_BOXES();
    }

    // The refusal names the field to go to; on a tab page out of view the page comes
    // into view. The kit's own move back runs no rule of the fields it passes.
    void refusalNamesAnotherFieldOnAHiddenPage()
    {
        Screen s;
        int runs = 0, enters = 0, buttonLeaves = 0;
        s.rules->onLeave(s.Text1, digitsOnly(s.Text1, runs, QStringLiteral("Text3")));
        s.rules->onEnterDo(s.Text3, [&] { ++enters; });
        s.rules->onLeaveDo(s.Command1, [&] { ++buttonLeaves; });
        s.start();
        s.Text3->setText(QStringLiteral("前の値"));
        s.Text1->setText(QStringLiteral("x"));
        MsgBox::expect(kRefusal, MsgBox::Exclamation);
        QTest::mouseClick(s.Command1, Qt::LeftButton);
        settle();
        VERIFY_BOXES();
        QCOMPARE(s.tabs->currentIndex(), 1);
        QVERIFY(s.Text3->hasFocus());
        QCOMPARE(s.Text3->selectedText(), QStringLiteral("前の値"));
        QCOMPARE(enters, 0);
        QCOMPARE(buttonLeaves, 0);
        QCOMPARE(runs, 1);
    }

    // Focus changes that are not the user's check nothing: another window becoming
    // active, a pop-up.
    void focusChangesNotTheUsersAreIgnored_data()
    {
        QTest::addColumn<int>("reason");
        QTest::newRow("another window") << int(Qt::ActiveWindowFocusReason);
        QTest::newRow("pop-up") << int(Qt::PopupFocusReason);
    }
    void focusChangesNotTheUsersAreIgnored()
    {
        QFETCH(int, reason);
        Screen s;
        int leaves = 0, enters = 0;
        s.rules->onLeave(s.Text1, [&]() -> Outcome { ++leaves; return Refusal{kRefusal}; });
        s.rules->onEnterDo(s.Text2, [&] { ++enters; });
        s.start();
        s.Text2->setFocus(Qt::FocusReason(reason));
        s.Text1->setFocus(Qt::FocusReason(reason));
        QCoreApplication::processEvents();
        QCOMPARE(leaves, 0);
        QCOMPARE(enters, 0);
        QVERIFY(MsgBox::shownBoxes().empty());
    }

    // Another window really taking over and giving back the focus is no leaving.
    void anotherWindowComingInFrontIsNoLeaving()
    {
        Screen s;
        int leaves = 0;
        s.rules->onLeaveDo(s.Text1, [&] { ++leaves; });
        s.start();
        QWidget other;
        other.resize(100, 100);
        other.show();
        QApplication::setActiveWindow(&other);
        QTRY_COMPARE(QApplication::activeWindow(), &other);
        QApplication::setActiveWindow(&s);
        QTRY_VERIFY(s.Text1->hasFocus());
        QCOMPARE(leaves, 0);
    }

    // A leave action runs before the click that left the field is handled.
    void leaveActionRunsBeforeTheClick()
    {
        Screen s;
        s.rules->onLeaveDo(s.Text1, [&] { s.Text1->setText(s.Text1->text().trimmed()); });
        QString seen;
        QObject::connect(s.Command1, &QPushButton::clicked, &s, [&] { seen = s.Text1->text(); });
        s.start();
        s.Text1->setText(QStringLiteral(" 100 "));
        QTest::mouseClick(s.Command1, Qt::LeftButton);
        QCOMPARE(seen, QStringLiteral("100"));
    }

    // A save button checks the field itself; the refusal of a save-time validation
    // puts the focus on its field at once.
    void checkAndRefuseFromAHandler()
    {
        Screen s;
        int runs = 0;
        s.rules->onLeave(s.Text2, digitsOnly(s.Text2, runs));
        s.start();
        s.Text2->setText(QStringLiteral("b"));
        s.Command1->setFocus(Qt::OtherFocusReason);
        MsgBox::expect(kRefusal, MsgBox::Exclamation);
        QVERIFY(!s.rules->check(s.Text2));
        QVERIFY(s.Text2->hasFocus());
        QCOMPARE(s.Text2->selectedText(), QStringLiteral("b"));
        s.Text2->setText(QStringLiteral("5"));
        QVERIFY(s.rules->check(s.Text2));

        MsgBox::expect(QStringLiteral("氏名を入力して下さい。"), MsgBox::Exclamation);
        s.Command1->setFocus(Qt::OtherFocusReason);
        s.rules->refuse(Refusal{QStringLiteral("氏名を入力して下さい。"), MsgBox::Exclamation, {}, QStringLiteral("Text3"), false});
        QVERIFY(s.Text3->hasFocus());
        QCOMPARE(s.tabs->currentIndex(), 1);
        QVERIFY(s.Text3->selectedText().isEmpty());
        VERIFY_BOXES();
    }

    // A button pressed without taking the focus checks the field still in use, as
    // leaving it would; a focus on a field without rules or on the button checks
    // nothing.
    void checkFocusedChecksTheFieldInUse_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("runs");
        QTest::newRow("refused box") << "Text2" << "b" << false << 1;
        QTest::newRow("accepted box") << "Text2" << "5" << true << 1;
        QTest::newRow("box without rules") << "Text1" << "b" << true << 0;
        QTest::newRow("the button") << "Command1" << "b" << true << 0;
    }
    void checkFocusedChecksTheFieldInUse()
    {
        QFETCH(QString, focus);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(int, runs);
        Screen s;
        int ran = 0;
        s.rules->onLeave(s.Text2, digitsOnly(s.Text2, ran));
        s.start();
        s.Text1->setText(typed);
        s.Text2->setText(typed);
        QWidget* focused = s.findChild<QWidget*>(focus);
        focused->setFocus(Qt::OtherFocusReason);
        settle();
        ran = 0;
        if (!accepted)
            MsgBox::expect(kRefusal, MsgBox::Exclamation);
        QCOMPARE(s.rules->checkFocused(), accepted);
        VERIFY_BOXES();
        QCOMPARE(ran, runs);
        QVERIFY(focused->hasFocus());
    }

    // Leaving a button by Shift+Tab or a click hands the focus on to the box where
    // the next entry starts; Tab goes on to the control after it, and a move by the
    // program stays where it goes.
    void leaveToHandsTheFocusOn()
    {
        Screen s;
        s.rules->leaveTo(s.Command1, s.Text1);
        s.start();
        s.Command1->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(s.Command1, Qt::Key_Backtab);
        settle();
        QVERIFY(s.Text1->hasFocus());
        s.Command1->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(s.Command1, Qt::Key_Tab);
        settle();
        QVERIFY(!s.Text1->hasFocus());
        QVERIFY(!s.Command1->hasFocus());
        s.Command1->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(s.Text2, Qt::LeftButton);
        settle();
        QVERIFY(s.Text1->hasFocus());
        s.Command1->setFocus(Qt::OtherFocusReason);
        s.Text2->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        QVERIFY(s.Text2->hasFocus());
    }

    // With real boxes (no window manager): focus changes while the box is open
    // start no second box, and once it has closed the window is active with the
    // focus back in the field, so the next leaving is checked again.
    void realBoxOneAtATimeAndTheNextCheckRuns()
    {
        MsgBox::scriptEnd();
        Screen s;
        int runs = 0;
        s.rules->onLeave(s.Text1, digitsOnly(s.Text1, runs));
        s.rules->onLeave(s.Text2, digitsOnly(s.Text2, runs));
        s.start();
        s.Text1->setText(QStringLiteral("a"));
        s.Text2->setText(QStringLiteral("b"));
        int boxes = 0;
        std::function<void()> answer = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                QTimer::singleShot(10, answer);
                return;
            }
            ++boxes;
            // The user clicking about behind the box changes nothing.
            s.Text2->setFocus(Qt::MouseFocusReason);
            s.Text1->setFocus(Qt::TabFocusReason);
            box->button(QMessageBox::Ok)->click();
        };
        QTimer::singleShot(0, answer);
        QTest::keyClick(s.Text1, Qt::Key_Tab);
        QTRY_VERIFY(s.Text1->hasFocus() && !FieldRules::anyBusy());
        QCOMPARE(boxes, 1);
        QCOMPARE(runs, 1);
        QCOMPARE(QApplication::activeWindow(), &s);

        QTimer::singleShot(0, answer);
        QTest::keyClick(s.Text1, Qt::Key_Tab);
        QTRY_VERIFY(s.Text1->hasFocus() && !FieldRules::anyBusy());
        QCOMPARE(boxes, 2);
        QCOMPARE(runs, 2);
    }
};

QTEST_MAIN(TestFieldRules)
#include "tst_fieldrules.moc"
