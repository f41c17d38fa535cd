#include "FormBuilder.h"
#include "Grid.h"
#include "LimitedCell.h"
#include "Sjis.h"
#include "TestSupport.h"
#include "TextEntry.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QValidator>
#include <QtTest>

namespace {

// An input method committing a text into the focused box, as a Japanese input
// method on Linux does after conversion.
void commit(QWidget* w, const QString& text)
{
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
}

void paste(QLineEdit* box, const QString& text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

// The one-line text boxes of the screen kit: what typing and pasting leave in them.
class TestTextEntry : public QObject {
    Q_OBJECT
private slots:
    void boxKeepsOneLineAndTheTwins_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        const QString twoLines = QStringLiteral("山田\r\n太郎");
        const QString waveDash = QStringLiteral("港区1\u301C2");
        for (const char* how : {"paste", "input method", "set by the program"}) {
            QTest::addRow("%s: name on two lines", how) << how << twoLines << QStringLiteral("山田太郎");
            QTest::addRow("%s: tab", how) << how << QStringLiteral("港区\t1") << QStringLiteral("港区1");
            QTest::addRow("%s: wave dash", how) << how << waveDash << QStringLiteral("港区1～2");
            QTest::addRow("%s: minus and em dash", how) << how << QStringLiteral("1\u22122\u2014") << QStringLiteral("1－2―");
        }
    }
    void boxKeepsOneLineAndTheTwins()
    {
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QWidget form;
        FormBuilder f(&form, QStringLiteral("T"), {4000, 1500});
        QLineEdit* box = f.text(QStringLiteral("Text1"), {120, 120, 3000, 300}).maxLength(26);
        QVERIFY(TextEntry::installed(box));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        box->setFocus();
        if (how == QLatin1String("paste"))
            paste(box, text);
        else if (how == QLatin1String("input method"))
            commit(box, text);
        else
            box->setText(text);
        QCOMPARE(box->text(), kept);
    }

    // Typing goes on after the kept text; the caret is not thrown off by what was dropped.
    void typingGoesOnAfterAPaste()
    {
        QWidget form;
        FormBuilder f(&form, QStringLiteral("T"), {4000, 1500});
        QLineEdit* box = f.text(QStringLiteral("Text1"), {120, 120, 3000, 300});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        box->setFocus();
        QTest::keyClicks(box, "ab");
        QTest::keyClick(box, Qt::Key_Left);
        paste(box, QStringLiteral("\n1\u301C2\n"));
        QTest::keyClicks(box, "x");
        QCOMPARE(box->text(), QStringLiteral("a1～2xb"));
    }

    // The box's length limit counts what it keeps: a pasted text whose characters
    // fit once its line breaks are gone is kept whole.
    void pasteFitsTheLimitWithoutItsLineBreaks()
    {
        QWidget form;
        FormBuilder f(&form, QStringLiteral("T"), {4000, 1500});
        QLineEdit* box = f.text(QStringLiteral("Text7"), {120, 120, 3000, 300}).maxLength(8);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        box->setFocus();
        paste(box, QStringLiteral("港区一丁目\r\n2-3"));
        QCOMPARE(box->text(), QStringLiteral("港区一丁目2-3"));
        box->clear();
        paste(box, QStringLiteral("港区一丁目\r\n2-3-45"));
        QCOMPARE(box->text(), QStringLiteral("港区一丁目2-3"));
    }

    // A validator the box had stays in force after the rules (the grid's byte limit).
    void ownLimitStillApplies()
    {
        Grid g(nullptr, 1, 2);
        QLineEdit* editor = openLimitedCell(g);
        QVERIFY(editor);
        QVERIFY(TextEntry::installed(editor));
        paste(editor, QStringLiteral("渚\r\n1\u301C"));   // 渚1～: 5 bytes once kept
        QCOMPARE(editor->text(), QStringLiteral("渚1～"));
        paste(editor, QStringLiteral("ab"));               // 7 bytes: refused
        QCOMPARE(editor->text(), QStringLiteral("渚1～"));
        QVERIFY(Sjis::byteLength(editor->text()) <= 6);
    }
};

QTEST_MAIN(TestTextEntry)
#include "tst_text_entry.moc"
