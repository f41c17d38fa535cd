#include "Forms.h"
#include "FormBuilder.h"
#include "MsgBox.h"

#include <QtTest>

namespace {
int g_loads = 0;

class SampleForm : public QWidget, public FormEvents {
public:
    SampleForm()
    {
        FormBuilder f(this, QStringLiteral("見本"), {3000, 1500});
        box = f.text(QStringLiteral("Text1"), {150, 150, 1500, 300}).maxLength(4);
        label = f.label(QStringLiteral("Label2(7)"), QStringLiteral("ラベル"), {150, 600, 1500, 300});
    }
    QLineEdit* box;
    QLabel* label;

private:
    void Form_Load() override { ++g_loads; box->setText(QStringLiteral("初期")); }
};
} // namespace

class TestMsgBoxForms : public QObject {
    Q_OBJECT
private slots:
    void init() { MsgBox::scriptBegin(); g_loads = 0; }
    void cleanup() { Forms::unloadAll(); MsgBox::scriptEnd(); }

    void scriptedAnswersAndTitles()
    {
        MsgBox::setApplicationTitle(QStringLiteral("KAIRON"));
        MsgBox::expect(QStringLiteral("続けますか?"), MsgBox::Question, MsgBox::AnsNo);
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
        QCOMPARE(MsgBox::scriptProblems().size(), 1);
        MsgBox::scriptBegin();
        MsgBox::expect(QStringLiteral("A"), MsgBox::Information);
        MsgBox::critical(QStringLiteral("A"));
        QCOMPARE(MsgBox::scriptProblems().size(), 1); // wrong icon
        MsgBox::scriptBegin();
        MsgBox::expect(QStringLiteral("never"), MsgBox::Information);
        QCOMPARE(MsgBox::scriptProblems().size(), 1); // expected box not shown
    }

    void carriageReturnIsALineBreak()
    {
        QCOMPARE(MsgBox::displayText(QStringLiteral("a\rb\r\nc")), QStringLiteral("a\nb\nc"));
    }

    void lifecycleLoadsOnceAndAfreshAfterUnload()
    {
        QVERIFY(!Forms::isLoaded<SampleForm>());
        SampleForm& f = Forms::load<SampleForm>();
        QCOMPARE(g_loads, 1);
        QCOMPARE(f.box->text(), QStringLiteral("初期"));
        f.box->setText(QStringLiteral("1234"));
        QCOMPARE(&Forms::load<SampleForm>(), &f);
        QCOMPARE(g_loads, 1);
        Forms::show(f);
        QVERIFY(f.isVisible());
        Forms::hide(f);
        QVERIFY(!f.isVisible());
        QVERIFY(Forms::isLoaded<SampleForm>());
        Forms::unload<SampleForm>();
        QVERIFY(!Forms::isLoaded<SampleForm>());
        SampleForm& again = Forms::load<SampleForm>();
        QCOMPARE(g_loads, 2);
        QCOMPARE(again.box->text(), QStringLiteral("初期"));
    }

    void builderPlacesFromTwipsAndNames()
    {
        SampleForm& f = Forms::load<SampleForm>();
        QCOMPARE(f.findChild<QLineEdit*>(QStringLiteral("Text1")), f.box);
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("Label2(7)")), f.label);
        QCOMPARE(f.box->geometry(), QRect(10, 10, 100, 20));
        QCOMPARE(f.box->maxLength(), 4);
        QCOMPARE(f.size(), QSize(200, 100));
        QCOMPARE(f.windowTitle(), QStringLiteral("見本"));
    }

    void showModalReturnsWhenHidden()
    {
        SampleForm& f = Forms::load<SampleForm>();
        QTimer::singleShot(50, &f, [&f] { Forms::hide(f); });
        Forms::showModal(f);
        QVERIFY(!f.isVisible());
    }
};

QTEST_MAIN(TestMsgBoxForms)
#include "tst_msgbox_forms.moc"
