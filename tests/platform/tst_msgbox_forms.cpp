/*
 * Tests a message-box layer and a screen registry with its builder. MsgBox either records boxes
 * and answers them from expectations queued with expect and expectInput, or shows a real
 * QMessageBox once scripting has ended. In scripted mode, scriptProblems reports boxes that were
 * not expected, boxes that do not match, expectations never met, and boxes raised while
 * OpenHandles lists an open database. Forms loads one instance per screen type, runs its Form_Load
 * hook, and shows, hides and unloads it. FormBuilder places controls from layout units. init and
 * cleanup bracket every test so that each one starts scripted, with no screens loaded and a zero
 * load count.
 */
#include "AppError.h"
#include "Fonts.h"
#include "Forms.h"
#include "FormBuilder.h"
#include "Database.h"
#include "MsgBox.h"
#include "OpenHandles.h"
#include "TestSupport.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

namespace {
// Counts Form_Load runs across both sample screens. init resets it, so every comparison with it is
// a count within one test.
int g_loads = 0;

// Its controls are built in the constructor, but its text is set only in Form_Load. The tests can
// therefore tell a load that ran the hook from one that reused an existing instance.
class SampleForm : public QWidget, public FormEvents {
public:
    SampleForm()
    {
        FormBuilder f(this, QStringLiteral("見本"), {3000, 1500});
        // The builder call returns an object that takes further settings in a chain;
        // builderPlacesFromTwipsAndNames checks that the limit of 4 sticks.
        box = f.text(QStringLiteral("Text1"), {150, 150, 1500, 300}).maxLength(4);
        label = f.label(QStringLiteral("Label2(7)"), QStringLiteral("ラベル"), {150, 600, 1500, 300});
    }
    QLineEdit* box;
    QLabel* label;

private:
    // The text written here marks a completed load. The lifecycle test overwrites it with "1234"
    // and expects it back only after an unload and a new load.
    void Form_Load() override { ++g_loads; box->setText(QStringLiteral("初期")); }
};

// A screen whose load handler fails the first time (its data cannot be read).
bool g_failLoad = false;
class FailingForm : public QWidget, public FormEvents {
public:
    // The button is created enabled by the member initializer. Only a Form_Load that completes
    // disables it, so a disabled button shows that the load ran to its end.
    QPushButton* print = new QPushButton(this);

private:
    void Form_Load() override
    {
        ++g_loads;
        // The throw comes before the button is disabled. A screen left over from a failed load
        // would still have an enabled button.
        if (g_failLoad)
            throw AppError(3, QStringLiteral("読めません"), QStringLiteral("FailingForm"));
        print->setEnabled(false);
    }
};
} // namespace

class TestMsgBoxForms : public QObject {
    Q_OBJECT
private slots:
    // scriptBegin starts each test in scripted mode, so no real box can block the run unless a
    // test calls scriptEnd itself.
    void init() { MsgBox::scriptBegin(); g_loads = 0; }
    // Screens are unloaded before scripting ends, so any box raised while they close is still
    // answered from the script.
    void cleanup() { Forms::unloadAll(); MsgBox::scriptEnd(); }

    void scriptedAnswersAndTitles()
    {
        MsgBox::setApplicationTitle(QStringLiteral("KAIRON"));
        MsgBox::expect(QStringLiteral("続けますか?"), MsgBox::Question, MsgBox::AnsNo);
        // The four-field form also checks the box's own title, here different from the application
        // title.
        MsgBox::expect(MsgBox::Expected{QStringLiteral("注意"), MsgBox::Exclamation, QStringLiteral("KAIRON/Win"), MsgBox::AnsOK});
        QCOMPARE(MsgBox::question(QStringLiteral("続けますか?")), int(MsgBox::AnsNo));
        QCOMPARE(MsgBox::exclamation(QStringLiteral("注意"), QStringLiteral("KAIRON/Win")), int(MsgBox::AnsOK));
        QVERIFY(MsgBox::scriptProblems().isEmpty());
        // A box without a title of its own carries the application title.
        QCOMPARE(MsgBox::shownBoxes().front().title, QStringLiteral("KAIRON"));
    }

    void unexpectedOrMismatchingBoxesAreReported()
    {
        MsgBox::information(QStringLiteral("予定外"));
        // No expectation was queued, so the information box counts as one problem.
        QCOMPARE(MsgBox::scriptProblems().size(), 1);
        // Each scriptBegin clears the problems counted so far, so every section below expects
        // exactly one.
        MsgBox::scriptBegin();
        MsgBox::expect(QStringLiteral("A"), MsgBox::Information);
        MsgBox::critical(QStringLiteral("A"));
        QCOMPARE(MsgBox::scriptProblems().size(), 1); // wrong icon
        MsgBox::scriptBegin();
        MsgBox::expect(QStringLiteral("never"), MsgBox::Information);
        // An expectation that was never met is reported when scriptProblems is read, even though
        // no box was shown.
        QCOMPARE(MsgBox::scriptProblems().size(), 1); // expected box not shown
    }

    void carriageReturnIsALineBreak()
    {
        // Both a lone CR and CR LF become one LF: "a\rb\r\nc" gives "a\nb\nc".
        QCOMPARE(MsgBox::displayText(QStringLiteral("a\rb\r\nc")), QStringLiteral("a\nb\nc"));
    }

    // Each row gives a button set, the standard button to click on the real box, and the answer
    // code MsgBox::show must return for it.
    void realBoxesAnswerWithThePressedButton_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("answer");
        QTest::newRow("OK") << int(MsgBox::OK) << int(QMessageBox::Ok) << int(MsgBox::AnsOK);
        QTest::newRow("OK-Cancel: OK") << int(MsgBox::OKCancel) << int(QMessageBox::Ok) << int(MsgBox::AnsOK);
        QTest::newRow("OK-Cancel: Cancel") << int(MsgBox::OKCancel) << int(QMessageBox::Cancel) << int(MsgBox::AnsCancel);
        QTest::newRow("Yes-No: Yes") << int(MsgBox::YesNo) << int(QMessageBox::Yes) << int(MsgBox::AnsYes);
        QTest::newRow("Yes-No: No") << int(MsgBox::YesNo) << int(QMessageBox::No) << int(MsgBox::AnsNo);
        QTest::newRow("Yes-No-Cancel: No") << int(MsgBox::YesNoCancel) << int(QMessageBox::No) << int(MsgBox::AnsNo);
        QTest::newRow("Yes-No-Cancel: Cancel") << int(MsgBox::YesNoCancel) << int(QMessageBox::Cancel)
                                               << int(MsgBox::AnsCancel);
    }
    void realBoxesAnswerWithThePressedButton()
    {
        QFETCH(int, buttons);
        QFETCH(int, press);
        QFETCH(int, answer);
        // Ending the script makes MsgBox::show open a real modal QMessageBox.
        MsgBox::scriptEnd();
        MsgBox::setApplicationTitle(QStringLiteral("KAIRON"));
        QString shownText, shownTitle;
        Qt::TextFormat format = Qt::AutoText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // A zero-delay timer fires only once show has entered the box's modal loop. It records
        // what the box displays, then clicks the button. If no modal widget exists yet, it returns
        // without acting.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            shownText = box->text();
            shownTitle = box->windowTitle();
            format = box->textFormat();
            icon = box->icon();
            box->button(QMessageBox::StandardButton(press))->click();
        });
        // A carriage return alone breaks the line; the text is shown as it stands.
        const int got = MsgBox::show(QStringLiteral("  <b>一行目</b>\r二行目  "), MsgBox::Buttons(buttons),
                                     MsgBox::Exclamation);
        QCOMPARE(got, answer);
        QCOMPARE(shownText, QStringLiteral("  <b>一行目</b>\n二行目  "));
        // Plain text format keeps the <b> tags and the leading and trailing spaces as literal
        // text. Only the CR is changed.
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shownTitle, QStringLiteral("KAIRON"));
        // The Exclamation style maps to the QMessageBox Warning icon.
        QCOMPARE(icon, QMessageBox::Warning);
    }

    // Once a box has closed, the window that was active is active again with the
    // focus where it was, also without a window manager.
    void closedBoxGivesBackTheActiveWindowAndFocus()
    {
        MsgBox::scriptEnd();
        SampleForm& f = Forms::load<SampleForm>();
        // Built with only a parent, the builder adds a second text box to the already loaded
        // screen.
        auto* second = FormBuilder(&f).text(QStringLiteral("Text2"), {150, 1000, 1500, 300}).get();
        Forms::show(f);
        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        second->setFocus();
        // Answered once the box has become the active window.
        std::function<void()> answer = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || QApplication::activeWindow() != box) {
                QTimer::singleShot(10, answer);
                return;
            }
            box->button(QMessageBox::Ok)->click();
        };
        QTimer::singleShot(0, answer);
        MsgBox::information(QStringLiteral("登録しました。"));
        QCOMPARE(QApplication::activeWindow(), &f);
        QVERIFY(second->hasFocus());
        // Pending events are flushed so that a late activation or focus event would show up in the
        // second pair of checks.
        QCoreApplication::processEvents();   // nothing arriving later takes it away
        QCOMPARE(QApplication::activeWindow(), &f);
        QVERIFY(second->hasFocus());
    }

    // No box may wait for an answer while a database file is held: the test seam
    // records it as a problem of the test.
    void boxWhileADatabaseIsOpenIsAProblem()
    {
        // Registering the path makes every box shown from now until closed() a problem. Scripted
        // answers are still returned.
        OpenHandles::opened(QStringLiteral("/data/MINAMODB.mdb"));
        MsgBox::expect(QStringLiteral("上書きしますか？"), MsgBox::Question, MsgBox::AnsYes);
        MsgBox::expectInput(QStringLiteral("1234"));
        QCOMPARE(MsgBox::question(QStringLiteral("上書きしますか？")), int(MsgBox::AnsYes));
        // The input box answers from expectInput through a std::optional. It is logged like a
        // message box, with its prompt in place of the text.
        QCOMPARE(MsgBox::input(QStringLiteral("番号")), std::optional<QString>(QStringLiteral("1234")));
        OpenHandles::closed(QStringLiteral("/data/MINAMODB.mdb"));
        // Each problem names the open path and then the text or prompt of the box.
        QCOMPARE(MsgBox::scriptProblems(),
                 (QStringList{QStringLiteral("box shown while the database is open: /data/MINAMODB.mdb: 上書きしますか？"),
                              QStringLiteral("box shown while the database is open: /data/MINAMODB.mdb: 番号")}));
        // After the handle is closed and the problems are cleared, a box raises no problem.
        MsgBox::scriptBegin();
        MsgBox::expect(QStringLiteral("登録しました。"), MsgBox::Information);
        MsgBox::information(QStringLiteral("登録しました。"));
        QVERIFY(MsgBox::scriptProblems().isEmpty());
    }

    // The database layer reports its exclusively held files: the main database
    // while a handle is open (nested handles share it), not the times database.
    void databaseHandlesAreReported()
    {
        TestFolder folder;
        folder.addDatabase(DbFile::Times);
        QVERIFY(OpenHandles::current().isEmpty());
        {
            Db outer(DbFile::Main);
            {
                Db inner(DbFile::Main);
                Db times(DbFile::Times);
                // Two handles to the main database appear as one path, and the times database is
                // never listed.
                QCOMPARE(OpenHandles::current(), QStringList{databasePath(DbFile::Main)});
            }
            QCOMPARE(OpenHandles::current(), QStringList{databasePath(DbFile::Main)});
            MsgBox::expect(QStringLiteral("続けますか?"), MsgBox::Question, MsgBox::AnsYes);
            // The outer handle is still open here, so this question is the single problem checked
            // below.
            MsgBox::question(QStringLiteral("続けますか?"));
        }
        QVERIFY(OpenHandles::current().isEmpty());
        QCOMPARE(MsgBox::scriptProblems().size(), 1);
        QVERIFY(MsgBox::scriptProblems().front().startsWith(QStringLiteral("box shown while the database is open: ")));
    }

    void lifecycleLoadsOnceAndAfreshAfterUnload()
    {
        QVERIFY(!Forms::isLoaded<SampleForm>());
        SampleForm& f = Forms::load<SampleForm>();
        QCOMPARE(g_loads, 1);
        QCOMPARE(f.box->text(), QStringLiteral("初期"));
        f.box->setText(QStringLiteral("1234"));
        // A second load returns the same instance and does not run Form_Load again. The count
        // stays at 1 and the edited text is kept.
        QCOMPARE(&Forms::load<SampleForm>(), &f);
        QCOMPARE(g_loads, 1);
        Forms::show(f);
        QVERIFY(f.isVisible());
        Forms::hide(f);
        QVERIFY(!f.isVisible());
        QVERIFY(Forms::isLoaded<SampleForm>());
        Forms::unload<SampleForm>();
        QVERIFY(!Forms::isLoaded<SampleForm>());
        // After unload, load builds a new instance, so Form_Load runs a second time and the text
        // is "初期" again.
        SampleForm& again = Forms::load<SampleForm>();
        QCOMPARE(g_loads, 2);
        QCOMPARE(again.box->text(), QStringLiteral("初期"));
    }

    // A failed load leaves no screen behind: the next use loads it afresh instead
    // of finding the half-loaded one with its buttons in their designed state.
    void failedLoadLeavesNoScreen()
    {
        g_failLoad = true;
        try {
            Forms::load<FailingForm>();
            QFAIL("the load did not fail");
        } catch (const AppError& e) {
            // The source checked here is the third argument of the AppError thrown in Form_Load.
            QCOMPARE(e.source(), QStringLiteral("FailingForm"));
        }
        QVERIFY(!Forms::isLoaded<FailingForm>());
        g_failLoad = false;
        FailingForm& f = Forms::load<FailingForm>();
        // The failed attempt also ran Form_Load, so the successful load brings the count to 2.
        QCOMPARE(g_loads, 2);
        QVERIFY(!f.print->isEnabled());
    }

    void builderPlacesFromTwipsAndNames()
    {
        SampleForm& f = Forms::load<SampleForm>();
        QCOMPARE(f.findChild<QLineEdit*>(QStringLiteral("Text1")), f.box);
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("Label2(7)")), f.label);
        // The builder divides by 15: {150,150,1500,300} becomes (10,10,100,20), and the form size
        // {3000,1500} becomes 200×100.
        QCOMPARE(f.box->geometry(), QRect(10, 10, 100, 20));
        QCOMPARE(f.box->maxLength(), 4);
        QCOMPARE(f.size(), QSize(200, 100));
        QCOMPARE(f.windowTitle(), QStringLiteral("見本"));
    }

    void theScreensFontsAreTheInstalledIpaFonts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::newRow("gothic") << QStringLiteral("ＭＳ ゴシック") << QStringLiteral("IPAGothic");
        QTest::newRow("proportional gothic") << QStringLiteral("ＭＳ Ｐゴシック") << QStringLiteral("IPAPGothic");
        QTest::newRow("mincho") << QStringLiteral("ＭＳ 明朝") << QStringLiteral("IPAMincho");
        QTest::newRow("proportional mincho") << QStringLiteral("ＭＳ Ｐ明朝") << QStringLiteral("IPAPMincho");
    }
    void theScreensFontsAreTheInstalledIpaFonts()
    {
        QFETCH(QString, name);
        QFETCH(QString, family);
        // Substitutions are installed before the font is set, so the named font resolves to a
        // family that is present.
        Fonts::installSubstitutions();
        SampleForm& f = Forms::load<SampleForm>();
        Ctl<QLabel>(f.label).font(name, 9);
        // QFontInfo gives the family actually matched, not the one requested. A row passes only
        // when the substitution took effect.
        QCOMPARE(QFontInfo(f.label->font()).family(), family);
    }

    void enterPressesTheFocusedButtonOnly()
    {
        QWidget w;
        FormBuilder f(&w, QStringLiteral("ボタン"), {3000, 1500});
        QPushButton* a = f.button(QStringLiteral("Command1"), QStringLiteral("A"), {150, 150, 900, 300});
        QPushButton* b = f.button(QStringLiteral("Command2"), QStringLiteral("B"), {150, 600, 900, 300});
        QLineEdit* t = f.text(QStringLiteral("Text1"), {1200, 150, 900, 300});
        int clicksA = 0, clicksB = 0;
        QObject::connect(a, &QPushButton::clicked, [&] { ++clicksA; });
        QObject::connect(b, &QPushButton::clicked, [&] { ++clicksB; });
        w.show();
        // Return and Enter on the focused button each click it, and Space clicks the other button,
        // giving counts of 2 and 1.
        QTest::keyClick(a, Qt::Key_Return);
        QTest::keyClick(a, Qt::Key_Enter);
        QTest::keyClick(b, Qt::Key_Space);
        QCOMPARE(clicksA, 2);
        QCOMPARE(clicksB, 1);
        // Enter in a text box presses no button: there is no default button.
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(clicksA + clicksB, 3);
        a->setEnabled(false);
        // A disabled button takes no click from Return.
        QTest::keyClick(a, Qt::Key_Return);
        QCOMPARE(clicksA, 2);
    }

    void windowWithoutControlBoxIgnoresTheSystemClose()
    {
        QWidget plain, boxed;
        // The flag passed to fixedSingle decides whether a close from the window system is obeyed
        // (true) or ignored (false).
        FormBuilder(&plain, QStringLiteral("閉じない"), {3000, 1500}).fixedSingle(false);
        FormBuilder(&boxed, QStringLiteral("閉じる"), {3000, 1500}).fixedSingle(true);
        plain.show();
        boxed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        // Closing through the QWindow handle acts like the window manager's close button, not like
        // a call to QWidget::close.
        plain.windowHandle()->close(); // as the window manager's close button
        boxed.windowHandle()->close();
        QVERIFY(plain.isVisible());
        QVERIFY(!boxed.isVisible());
        // The screen's own buttons still hide or unload it.
        Forms::hide(plain);
        QVERIFY(!plain.isVisible());
    }

    void showModalReturnsWhenHidden()
    {
        SampleForm& f = Forms::load<SampleForm>();
        // The timer uses the screen as its context, so it fires inside the loop run by showModal.
        // Hiding the screen ends that loop, and then showModal returns.
        QTimer::singleShot(50, &f, [&f] { Forms::hide(f); });
        Forms::showModal(f);
        QVERIFY(!f.isVisible());
    }

    // A box as wide as its text up to what the screen allows: a line that fits is not
    // broken (「…下さ / い。」), a longer one wraps within the screen.
    void boxIsAsWideAsItsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fitsOnTheScreen");
        QTest::newRow("one long line") << QStringLiteral("   登録番号の内容に誤り（ナギサ連合発行の番号ではない）があります。確認して下さい。") << true;
        QTest::newRow("two lines") << QStringLiteral("  電卓のプログラムが、このコンピュータにはインストールされていません。\r"
                                                     "  電卓をインストールするか、設定ファイルに電卓のコマンドを設定して下さい。")
                                   << true;
        QTest::newRow("longer than the screen") << QStringLiteral("登録番号の内容に誤りがあります。").repeated(8) << false;
    }
    void boxIsAsWideAsItsText()
    {
        QFETCH(QString, text);
        QFETCH(bool, fitsOnTheScreen);
        // The box is set up the way MsgBox::show sets it up in the real-box test, with plain text
        // and CR breaks converted, then sized by fitToText.
        QMessageBox box;
        box.setTextFormat(Qt::PlainText);
        box.setText(MsgBox::displayText(text));
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok);
        MsgBox::fitToText(box);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // "qt_msgbox_label" is the object name of QMessageBox's internal text label.
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        const QFontMetrics m(label->font());
        const QStringList lines = MsgBox::displayText(text).split(QLatin1Char('\n'));
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, m.horizontalAdvance(line));
        const QRect screen = box.screen()->availableGeometry();
        QVERIFY2(box.width() <= screen.width(), qPrintable(QString::number(box.width())));
        if (fitsOnTheScreen) {
            QVERIFY2(label->width() >= widest, qPrintable(QStringLiteral("%1 < %2").arg(label->width()).arg(widest)));
            // A height below one line more than the line count shows that fitToText caused no
            // extra wrap. For two lines, the height must stay under three line spacings.
            QVERIFY(label->height() < (lines.size() + 1) * m.lineSpacing());
        } else {
            // Eight repeats are wider than the screen, so the label must be narrower than the text
            // and at least two lines tall.
            QVERIFY(label->width() < widest);
            QVERIFY(label->height() >= 2 * m.lineSpacing());
        }
        box.hide();
    }
};

// QTEST_MAIN creates the QApplication that the widget tests need and runs every private slot in
// declaration order.
QTEST_MAIN(TestMsgBoxForms)
#include "tst_msgbox_forms.moc"
