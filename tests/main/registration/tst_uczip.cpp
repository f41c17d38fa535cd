// The postal-code control: the masked box, the free-text fallback and the caret.
#include "UCzip.h"

#include <QApplication>
#include <QtTest>

class TestUCzip : public QObject {
    Q_OBJECT
private slots:
    void setzpAndZp_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("zp");
        QTest::addColumn<bool>("masked");
        QTest::newRow("code") << "123-4567" << "123-4567" << true;
        QTest::newRow("empty mask") << "___-____" << "___-____" << true;
        QTest::newRow("partly filled keeps its places") << "1_3-45__" << "1_3-45__" << true;
        QTest::newRow("seven digits without dash") << "1234567" << "1234567" << false;
        QTest::newRow("empty text") << "" << "" << false;
        QTest::newRow("blanks") << "        " << "        " << false;
        QTest::newRow("dash elsewhere") << "1234-567" << "1234-567" << false;
        // The right shape, but letters do not fit the digit places.
        QTest::newRow("letters in the digit places") << "abc-defg" << "abc-defg" << false;
        QTest::newRow("full-width digits") << QString::fromUtf8("１２３-４５６７") << QString::fromUtf8("１２３-４５６７") << false;
    }
    void setzpAndZp()
    {
        QFETCH(QString, given);
        QFETCH(QString, zp);
        QFETCH(bool, masked);
        UCzip z;
        z.setzp(given);
        QCOMPARE(z.zp(), zp);
        QCOMPARE(z.masked(), masked);
    }

    void theMaskStaysRemoved()
    {
        UCzip z;
        z.setzp(QStringLiteral("1234567"));
        QVERIFY(!z.masked());
        z.setzp(QStringLiteral("123-4567"));
        QVERIFY(!z.masked());
        QCOMPARE(z.zp(), QStringLiteral("123-4567"));
        // Free text is at most eight characters, as the record holds.
        QTest::keyClicks(z.box(), QStringLiteral("999"));
        QCOMPARE(z.zp().size(), 8);
        // A control made afresh has its mask again.
        UCzip fresh;
        QVERIFY(fresh.masked());
        QCOMPARE(fresh.zp(), QStringLiteral("___-____"));
    }

    void typingFillsTheDigitPlaces()
    {
        QWidget host;
        auto* z = new UCzip(&host);
        auto* other = new QLineEdit(&host);
        z->setGeometry(0, 0, 100, 24);
        other->setGeometry(0, 30, 100, 24);
        host.show();
        QApplication::setActiveWindow(&host);
        QVERIFY(QTest::qWaitForWindowActive(&host));

        z->box()->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClicks(z->box(), QStringLiteral("123"));
        QCOMPARE(z->zp(), QStringLiteral("123-____"));
        // A letter does not go in.
        QTest::keyClicks(z->box(), QStringLiteral("a45"));
        QCOMPARE(z->zp(), QStringLiteral("123-45__"));
        // Nor does a full-width digit, typed or committed by the input method; the
        // half-width digits after it still do.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("６"));
        QCoreApplication::sendEvent(z->box(), &key);
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8("７"));
        QCoreApplication::sendEvent(z->box(), &commit);
        QCOMPARE(z->zp(), QStringLiteral("123-45__"));
        QTest::keyClicks(z->box(), QStringLiteral("67"));
        QCOMPARE(z->zp(), QStringLiteral("123-4567"));

        // Coming back into the box puts the caret at its start.
        other->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        z->box()->setCursorPosition(6);
        z->box()->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(z->box()->cursorPosition(), 0);
    }
};

QTEST_MAIN(TestUCzip)
#include "tst_uczip.moc"
