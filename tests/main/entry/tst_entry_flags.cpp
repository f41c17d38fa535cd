// The competition-entry flag string and the event numbering.
#include "EntryFlags.h"

#include <QTest>

namespace {
// Blank flag text of n characters: b(24) is the form clearedOne must return, and b(23) is the
// screen's form with nothing ticked.
QString b(int n) { return QString(n, QLatin1Char(' ')); }
// Flags of the given length with "1" at the given positions.
QString flagsWith(std::initializer_list<int> positions, int length = 23)
{
    // Positions count from 1, so flagsWith({1, 23}) is "1", then 21 blanks, then "1" at index 22,
    // which is the relay's position 23.
    QString f = b(length);
    for (int k : positions)
        f[k - 1] = QLatin1Char('1');
    return f;
}
} // namespace

// Checks the string helpers of EntryFlags and EntryEvents on plain text, with no database and no
// widgets.
class TestEntryFlags : public QObject {
    Q_OBJECT
private slots:
    // Strokes run from 0 to 4 and rows from 0. In this table the events are numbered 1 to 22
    // straight through the strokes, so freestyle takes 1 to 7 and backstroke starts at 8.
    void eventNumbering_data()
    {
        QTest::addColumn<int>("stroke");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("event");
        QTest::newRow("自由形 25") << 0 << 0 << 1;
        QTest::newRow("自由形 1500") << 0 << 6 << 7;
        QTest::newRow("背泳ぎ 25") << 1 << 0 << 8;
        QTest::newRow("背泳ぎ 200") << 1 << 3 << 11;
        // Backstroke ends at its fourth row, 200 (event 11). A row past a stroke's last distance
        // gives 0, never the next stroke's event.
        QTest::newRow("背泳ぎ 400") << 1 << 4 << 0;
        QTest::newRow("平泳ぎ 50") << 2 << 1 << 13;
        QTest::newRow("バタフライ 200") << 3 << 3 << 19;
        QTest::newRow("バタフライ 800") << 3 << 5 << 0;
        // Individual medley has no 25 or 50 row: its first event, 20, sits at row 2, so rows 2 to
        // 4 give 20 to 22.
        QTest::newRow("個人メドレー 50") << 4 << 1 << 0;
        QTest::newRow("個人メドレー 100") << 4 << 2 << 20;
        QTest::newRow("個人メドレー 400") << 4 << 4 << 22;
        QTest::newRow("個人メドレー 800") << 4 << 5 << 0;
        // A stroke or row outside the screen's grid also gives 0.
        QTest::newRow("no stroke") << 5 << 0 << 0;
        QTest::newRow("no row") << 0 << 7 << 0;
    }
    void eventNumbering()
    {
        QFETCH(int, stroke);
        QFETCH(int, row);
        QFETCH(int, event);
        QCOMPARE(EntryEvents::eventOf(stroke, row), event);
    }

    // Every stored form: "1"s count only in positions 1 to 23.
    void readers_data()
    {
        // The flag text comes as the column may hold it: null, short, padded or longer than 23
        // characters.
        QTest::addColumn<QString>("flags");
        QTest::addColumn<bool>("hasEntry");
        QTest::addColumn<int>("events");      // "1"s in 1-22
        QTest::addColumn<bool>("relay");
        // Unlike events, this counts any non-blank character. In "1 0" the "0" is marked but not
        // entered, and U+3000 counts as a blank.
        QTest::addColumn<int>("marked22");    // non-blank characters in 1-22
        QTest::newRow("null or empty") << QString() << false << 0 << false << 0;
        QTest::newRow("24 blanks") << b(24) << false << 0 << false << 0;
        // Only the relay at position 23 is set, so hasEntry sees it while the counts over 1-22
        // stay 0.
        QTest::newRow("relay only") << flagsWith({23}) << true << 0 << true << 0;
        QTest::newRow("three and relay") << flagsWith({1, 9, 22, 23}) << true << 3 << true << 3;
        QTest::newRow("22 characters") << flagsWith({2}, 22) << true << 1 << false << 1;
        // A "1" at position 24 lies past the 23 read positions, so it gives no entry at all.
        QTest::newRow("1 past position 23 only") << flagsWith({24}, 24) << false << 0 << false << 0;
        QTest::newRow("full-width blank") << QStringLiteral("1\u3000 1") << true << 2 << false << 2;
        QTest::newRow("other character") << QStringLiteral("1 0") << true << 1 << false << 2;
    }
    // Each row's text goes through all four readers, so one stored value must be read consistently
    // by each of them.
    void readers()
    {
        QFETCH(QString, flags);
        QFETCH(bool, hasEntry);
        QFETCH(int, events);
        QFETCH(bool, relay);
        QFETCH(int, marked22);
        QCOMPARE(EntryFlags::hasEntry(flags), hasEntry);
        QCOMPARE(EntryFlags::countEntered(flags, 1, 22), events);
        QCOMPARE(EntryFlags::isEntered(flags, 23), relay);
        QCOMPARE(EntryFlags::countMarked(flags, 1, 22), marked22);
    }

    void limitValue_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<int>("value");
        // Read as the fee screen shows it: nothing stored, or a value it never
        // writes, is its default of two events, never a limit of none.
        QTest::newRow("digit") << "2" << 2;
        QTest::newRow("one") << "1" << 1;
        QTest::newRow("nine") << "9" << 9;
        QTest::newRow("leading blanks") << "  3" << 3;
        // Only a leading single digit is read: "4a" gives 4, but "10" falls back to 2, like "0"
        // and "a5".
        QTest::newRow("digits then text") << "4a" << 4;
        QTest::newRow("a full-width digit") << "５" << 5;
        QTest::newRow("full-width digits between blanks") << "　７ " << 7;
        QTest::newRow("empty") << "" << 2;
        QTest::newRow("blank") << " " << 2;
        QTest::newRow("zero") << "0" << 2;
        QTest::newRow("ten") << "10" << 2;
        QTest::newRow("text") << "a5" << 2;
        QTest::newRow("full-width digit") << "２" << 2;
    }
    void limitValue()
    {
        QFETCH(QString, limit);
        QFETCH(int, value);
        QCOMPARE(EntryFlags::limitValue(limit), value);
    }

    // The screen's per-stroke rows and the 23 characters it writes.
    void strokeRows()
    {
        // Stroke 0 owns events 1-7, stroke 1 owns 8-11, stroke 2 owns 12-15, stroke 3 owns 16-19
        // and stroke 4 owns 20-22. Each stroke's text has seven characters, one per row, so
        // backstroke events 8 and 11 land at rows 0 and 3, and medley events 20 and 22 land at
        // rows 2 and 4.
        const QString stored = flagsWith({1, 7, 8, 11, 12, 19, 20, 22, 23});
        QCOMPARE(EntryFlags::strokeFlags(stored, 0), QStringLiteral("1     1"));
        QCOMPARE(EntryFlags::strokeFlags(stored, 1), QStringLiteral("1  1   "));
        QCOMPARE(EntryFlags::strokeFlags(stored, 2), QStringLiteral("1      "));
        QCOMPARE(EntryFlags::strokeFlags(stored, 3), QStringLiteral("   1   "));
        QCOMPARE(EntryFlags::strokeFlags(stored, 4), QStringLiteral("  1 1  "));
        std::array<QString, 5> strokes;
        for (int s = 0; s < 5; ++s)
            strokes[s] = EntryFlags::strokeFlags(stored, s);
        // Joining the five row texts gives only positions 1-22. The relay comes back through
        // screenFlags, which with true appends "1" at position 23.
        QCOMPARE(EntryFlags::joinStrokeFlags(strokes), stored.left(22));
        QCOMPARE(EntryFlags::screenFlags(EntryFlags::joinStrokeFlags(strokes), true), stored);

        // Nothing held for a stroke, or a stored text too short: blanks.
        std::array<QString, 5> none;
        // Empty row texts join to 22 blanks, and screenFlags with false appends a blank, giving
        // 23.
        QCOMPARE(EntryFlags::screenFlags(EntryFlags::joinStrokeFlags(none), false), b(23));
        QCOMPARE(EntryFlags::strokeFlags(QStringLiteral("1"), 1), b(7));
        // Rows a stroke does not have never reach the flags.
        none[4] = QStringLiteral("11   11");
        // Medley rows 0, 1, 5 and 6 have no event (eventOf gives 0), so their ticks are dropped
        // and the join is all blanks.
        QCOMPARE(EntryFlags::joinStrokeFlags(none), b(22));
    }

    // The bulk entry's new value.
    void withEvent_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("event");
        QTest::addColumn<QString>("result");
        // A null or 24-character value comes back with 24 characters; any other length is brought
        // to 23. Null with event 3 gives 24 characters, and a 10-character value gives 23.
        QTest::newRow("null into event 3") << QString() << 3 << flagsWith({3}, 24);
        QTest::newRow("24 blanks") << b(24) << 5 << flagsWith({5}, 24);
        QTest::newRow("22 characters padded") << flagsWith({1}, 22) << 2 << flagsWith({1, 2}, 23);
        QTest::newRow("24 characters keep 24") << flagsWith({1}, 24) << 23 << flagsWith({1, 23}, 24);
        // Setting an event that is already entered changes only the length, to 23.
        QTest::newRow("already entered") << flagsWith({4}, 10) << 4 << flagsWith({4}, 23);
        QTest::newRow("relay") << QStringLiteral("1") << 23 << flagsWith({1, 23}, 23);
    }
    void withEvent()
    {
        QFETCH(QString, stored);
        QFETCH(int, event);
        QFETCH(QString, result);
        QCOMPARE(EntryFlags::withEvent(stored, event), result);
    }

    void clearedForms()
    {
        // Clearing one athlete writes 24 blanks, and clearing everyone writes empty text; the
        // readers treat both as no entry.
        QCOMPARE(EntryFlags::clearedOne(), b(24));
        QVERIFY(EntryFlags::clearedAll().isEmpty());
    }
};

// No widgets are used, so the tests run under the QCoreApplication that QTEST_GUILESS_MAIN
// creates.
QTEST_GUILESS_MAIN(TestEntryFlags)
#include "tst_entry_flags.moc"
