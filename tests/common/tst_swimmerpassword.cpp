/*
 * Checks ConvertSwimmerPassword, which rewrites a four-character password in place: mode "1" turns
 * a typed value into its stored form and mode "2" turns it back, using an order and a shift read
 * from the settings. The function shows nothing itself. A refusal comes back as an Outcome that
 * carries the warning text, icon and title for the caller to show, and the value is left as "1".
 * Each test runs in its own TestFolder, and VERIFY_BOXES confirms that no box appeared. The tests
 * cover the full 0000–9999 round trip, constants from the settings, fallback to the shipped 3142
 * and 7395 when a setting is malformed, the length and digit checks, and the dropping of
 * characters past the fourth.
 */
#include "MsgBox.h"
#include "Settings.h"
#include "State.h"
#include "SwimmerPassword.h"
#include "TestSupport.h"

#include <QtTest>
#include <vector>

namespace {
// The two refusal texts: one for a value shorter than four characters, one for a first four
// characters that are not all ASCII digits (a blank or a full-width digit counts as not a digit).
const QString kLengthWarning = QStringLiteral(" 入力されたＰＡＳＳＷＯＲＤ に誤り(桁数）があります。");
const QString kDigitWarning = QStringLiteral(" 入力されたＰＡＳＳＷＯＲＤ に誤り(数字ではない文字を使用）があります。");

// The converted value; a warning that came back marks it with a leading "!", so that
// a conversion expected to pass silently fails its comparison.
QString convert(const char* mode, QString value)
{
    // A truthy Outcome means the value was refused. The value has then already been replaced, so
    // the marker is put in front of whatever came back.
    if (ConvertSwimmerPassword(QString::fromLatin1(mode), value))
        return QLatin1Char('!') + value;
    return value;
}
} // namespace

class TestSwimmerPassword : public QObject {
    Q_OBJECT
private slots:
    void everyPasswordConvertsOneToOneAndBack()
    {
        TestFolder folder;
        // One flag for each possible stored value 0000–9999. A flag hit twice means two typed
        // passwords share one stored form, and mode 2 could not tell them apart.
        std::vector<bool> seen(10000, false);
        for (int n = 0; n < 10000; ++n) {
            // Padded with zeros to four digits, so 7 is typed as "0007".
            const QString typed = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
            const QString stored = convert("1", typed);
            // A refusal marker would make the size 5, so this fails and names both the typed and
            // the stored value.
            QVERIFY2(stored.size() == 4 && stored.toInt() >= 0, qPrintable(typed + " -> " + stored));
            bool ok = false;
            const int s = stored.toInt(&ok);
            QVERIFY(ok);
            QVERIFY2(!seen[s], qPrintable(QStringLiteral("%1 and another value both give %2").arg(typed, stored)));
            seen[s] = true;
            // Mode 2 must give back the exact typed string, leading zeros included.
            QCOMPARE(convert("2", stored), typed);
        }
        VERIFY_BOXES(); // no warnings on the way
        // Converting a stored form again gives yet another value.
        const QString stored = convert("1", QStringLiteral("1234"));
        QVERIFY(convert("1", stored) != stored);
        // Under the shipped constants 1234 is not its own stored form.
        QVERIFY(stored != QLatin1String("1234"));
    }

    void theConstantsComeFromTheSettings_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Stored digit i is typed digit order[i], advanced by shift[i] modulo 10.
        QTest::newRow("identity") << "1234" << "0000" << "5678" << "5678";
        // Order 2341 on 1234 takes typed digits 2, 3, 4, 1, giving 2341.
        QTest::newRow("reorder only") << "2341" << "0000" << "1234" << "2341";
        // Order 1234 keeps the positions; 9+1=10, 9+3=12, 9+5=14, 9+7=16, each taken modulo 10,
        // gives 0246.
        QTest::newRow("shift only, carries modulo 10") << "1234" << "1357" << "9999" << "0246";
        // Typed 1290 read in order 4, 3, 2, 1 gives 0, 9, 2, 1; adding 1 to each modulo 10 gives
        // 1, 0, 3, 2, so 1032.
        QTest::newRow("both") << "4321" << "1111" << "1290" << "1032";
    }
    void theConstantsComeFromTheSettings()
    {
        QFETCH(QString, order);
        QFETCH(QString, shift);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TestFolder folder;
        writeSetting(QStringLiteral("SwimmerPasswordOrder"), order);
        writeSetting(QStringLiteral("SwimmerPasswordShift"), shift);
        QCOMPARE(convert("1", typed), stored);
        // The same settings drive mode 2, so each row checks both directions.
        QCOMPARE(convert("2", stored), typed);
        VERIFY_BOXES();
    }

    // A setting of the wrong shape gives the shipped value, as the other settings
    // do: the athletes' passwords still convert both ways (never the marker "1",
    // which the next save would refuse as the user's fault).
    void settingsOfTheWrongShapeGiveTheShippedValue_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Each row breaks one rule: the order must use each position 1–4 once, and the shift must
        // be exactly four ASCII digits.
        QTest::newRow("order with a position twice") << "SwimmerPasswordOrder" << "1123";
        QTest::newRow("order with a position 5") << "SwimmerPasswordOrder" << "1235";
        QTest::newRow("order of three") << "SwimmerPasswordOrder" << "312";
        QTest::newRow("order empty") << "SwimmerPasswordOrder" << "";
        QTest::newRow("shift with a letter") << "SwimmerPasswordShift" << "12a4";
        QTest::newRow("shift of five") << "SwimmerPasswordShift" << "73951";
        QTest::newRow("shift full-width") << "SwimmerPasswordShift" << "７３９５";
    }
    void settingsOfTheWrongShapeGiveTheShippedValue()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        TestFolder folder;
        // Taken before the bad setting is written, so that the conversion afterwards can be
        // compared with the shipped result.
        const QString shippedStored = convert("1", QStringLiteral("1234"));
        writeSetting(key, value);
        // The accessors report the shipped order and shift, whatever malformed value was stored.
        QCOMPARE(Settings::swimmerPasswordOrder(), QStringLiteral("3142"));
        QCOMPARE(Settings::swimmerPasswordShift(), QStringLiteral("7395"));
        QCOMPARE(convert("1", QStringLiteral("1234")), shippedStored);
        QCOMPARE(convert("2", shippedStored), QStringLiteral("1234"));
        VERIFY_BOXES();
    }

    void formChecks_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("warning"); // empty: no box
        QTest::addColumn<QString>("result");  // "=": the value unchanged
        // An empty value is not refused in either mode and stays empty.
        QTest::newRow("empty, mode 1") << "1" << "" << "" << "";
        QTest::newRow("empty, mode 2") << "2" << "" << "" << "";
        QTest::newRow("one digit") << "1" << "7" << kLengthWarning << "1";
        QTest::newRow("two digits") << "1" << "12" << kLengthWarning << "1";
        QTest::newRow("three digits, mode 2") << "2" << "123" << kLengthWarning << "1";
        QTest::newRow("three digits and a letter") << "1" << "123a" << kDigitWarning << "1";
        QTest::newRow("four full-width digits") << "1" << "１２３４" << kDigitWarning << "1";
        QTest::newRow("inner blank") << "2" << "12 4" << kDigitWarning << "1";
        // Mode 3 converts nothing, yet it still refuses a short value (see below); a letter in the
        // fifth place passes because only four characters are examined.
        QTest::newRow("letter after the fourth is not examined") << "3" << "1234x" << "" << "=";
        QTest::newRow("mode 3 leaves four digits") << "3" << "1234" << "" << "=";
        QTest::newRow("mode 3 still tests the form") << "3" << "12" << kLengthWarning << "1";
        // With an empty mode, a valid four-digit value is left as it is and nothing is refused.
        QTest::newRow("empty mode") << "" << "9876" << "" << "=";
    }
    void formChecks()
    {
        QFETCH(QString, mode);
        QFETCH(QString, value);
        QFETCH(QString, warning);
        QFETCH(QString, result);
        TestFolder folder;
        QString v = value;
        const Outcome refused = ConvertSwimmerPassword(mode, v);
        // On refusal the value becomes "1"; otherwise it is the expected result, or the input
        // itself for "=".
        QCOMPARE(v, result == QLatin1String("=") ? value : result);
        VERIFY_BOXES(); // the conversion shows nothing itself
        // The Outcome is true exactly for the rows that expect a warning.
        QCOMPARE(bool(refused), !warning.isEmpty());
        if (refused) {
            // The warning box for the caller to show.
            QCOMPARE(refused->text, warning);
            QCOMPARE(refused->icon, MsgBox::Exclamation);
            QCOMPARE(refused->title, QStringLiteral("KAIRON/Win"));
        }
    }

    void charactersAfterTheFourthAreDropped()
    {
        TestFolder folder;
        // Only the first four characters count, so trailing digits or blanks make no difference in
        // either mode.
        QCOMPARE(convert("1", QStringLiteral("1234567")), convert("1", QStringLiteral("1234")));
        QCOMPARE(convert("2", QStringLiteral("1234  ")), convert("2", QStringLiteral("1234")));
        VERIFY_BOXES();
    }

    // The value is converted in place and converted back by the other mode.
    void valueConvertedInPlace()
    {
        TestFolder folder;
        QString value = QStringLiteral("0420");
        // The return value is ignored here because "0420" is valid; the point is the in-place
        // rewrite.
        ConvertSwimmerPassword(QStringLiteral("1"), value);
        // The leading zero survives, and the stored form is still four characters.
        QCOMPARE(value.size(), 4);
        QVERIFY(value != QStringLiteral("0420"));
        ConvertSwimmerPassword(QStringLiteral("2"), value);
        QCOMPARE(value, QStringLiteral("0420"));
    }
};

QTEST_MAIN(TestSwimmerPassword)
#include "tst_swimmerpassword.moc"
