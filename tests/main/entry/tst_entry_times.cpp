// The time texts of competition entry: the eight-character time, the six-character
// slot of the entry times, the display form, the stroke rows and the entry-time
// application.
#include "EntryTimes.h"

#include <QTest>

namespace {
QString b(int n) { return QString(n, QLatin1Char(' ')); }
// Entry times with the given slots (event -> six characters), blanks elsewhere.
QString timesWith(std::initializer_list<std::pair<int, QString>> given)
{
    QString t = b(144);
    for (const auto& [k, s] : given)
        t.replace((k - 1) * 6, 6, s);
    return t;
}
// A source time string (22 eight-character slots) with the given times.
QString sourceWith(std::initializer_list<std::pair<int, QString>> given, int length = 176)
{
    QString t = b(176);
    for (const auto& [k, s] : given)
        t.replace((k - 1) * 8, 8, s);
    return t.left(length);
}
} // namespace

class TestEntryTimes : public QObject {
    Q_OBJECT
private slots:
    // A time goes into its slot, and the slot shows in the time box and on the
    // display as that time.
    void slotAndBack_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<QString>("display");
        QTest::newRow("58.12 s") << "   58.12" << "  5812" << "  58.12" << "  :58.12";
        QTest::newRow("1:05.23") << " 1:05.23" << " 10523" << " 105.23" << " 1:05.23";
        QTest::newRow("10:05.23") << "10:05.23" << "100523" << "1005.23" << "10:05.23";
        QTest::newRow("9.85 s") << "    9.85" << "   985" << "   9.85" << "  : 9.85";
        QTest::newRow("no time") << "" << b(6) << "" << "  :  .  ";
    }
    void slotAndBack()
    {
        QFETCH(QString, time);
        QFETCH(QString, slot);
        QFETCH(QString, boxText);
        QFETCH(QString, display);
        QCOMPARE(EntryTimes::slotFromTime(time), slot);
        QCOMPARE(EntryTimes::boxTextFromSlot(slot), boxText);
        QCOMPARE(EntryTimes::displayFromSlot(slot), display);
    }

    void timesWithoutATime_data()
    {
        QTest::addColumn<QString>("time");
        QTest::newRow("eight blanks") << b(8);
        QTest::newRow("empty mask") << "  :  .  ";
        QTest::newRow("empty") << QString();
    }
    void timesWithoutATime()
    {
        QFETCH(QString, time);
        QCOMPARE(EntryTimes::slotFromTime(time), b(6));
    }

    // Slot k of the entry times, whatever form they are stored in.
    void slotOfStoredTimes_data()
    {
        QTest::addColumn<QString>("times");
        QTest::addColumn<int>("event");
        QTest::addColumn<QString>("slot");
        const QString t = timesWith({{1, "  2850"}, {22, " 20133"}});
        QTest::newRow("first") << t << 1 << "  2850";
        QTest::newRow("last") << t << 22 << " 20133";
        QTest::newRow("null") << QString() << 3 << b(6);
        QTest::newRow("short text") << QStringLiteral("  2850  59") << 2 << "  59  ";
        QTest::newRow("past the end") << QStringLiteral("  2850") << 5 << b(6);
        QTest::newRow("no such event") << t << 23 << b(6);
    }
    void slotOfStoredTimes()
    {
        QFETCH(QString, times);
        QFETCH(int, event);
        QFETCH(QString, slot);
        QCOMPARE(EntryTimes::slot(times, event), slot);
    }

    // The five strokes' rows: 自由形 25-1500 m, the three strokes 25-200 m, 個人メドレー
    // 100-400 m; joining them again gives the stored times with 12 trailing blanks.
    void strokeRows()
    {
        QString t;
        for (int k = 1; k <= 22; ++k)
            t += QStringLiteral("%1%2").arg(k, 2, 10, QLatin1Char('0')).arg(QStringLiteral("0000"));
        t += b(12);
        const QString s0 = EntryTimes::strokeTimes(t, 0);
        QCOMPARE(s0, t.left(42));
        QCOMPARE(EntryTimes::strokeTimes(t, 1), t.mid(42, 24) + b(18));
        QCOMPARE(EntryTimes::strokeTimes(t, 3), t.mid(90, 24) + b(18));
        QCOMPARE(EntryTimes::strokeTimes(t, 4), b(12) + t.mid(114, 18) + b(12));
        std::array<QString, 5> strokes;
        for (int s = 0; s < 5; ++s)
            strokes[s] = EntryTimes::strokeTimes(t, s);
        QCOMPARE(EntryTimes::joinStrokeTimes(strokes), t);
    }

    // Strokes never split (empty) count as blanks; a short stored text keeps every
    // event in its own slot when written again.
    void joinKeepsEveryEventInItsSlot()
    {
        std::array<QString, 5> strokes;
        strokes[2] = EntryTimes::strokeTimes(timesWith({{13, " 13000"}}), 2);
        const QString joined = EntryTimes::joinStrokeTimes(strokes);
        QCOMPARE(joined.size(), 144);
        QCOMPARE(joined, timesWith({{13, " 13000"}}));

        const QString shortStored = QStringLiteral("  2850  5999");
        std::array<QString, 5> fromShort;
        for (int s = 0; s < 5; ++s)
            fromShort[s] = EntryTimes::strokeTimes(shortStored, s);
        QCOMPARE(EntryTimes::joinStrokeTimes(fromShort), timesWith({{1, "  2850"}, {2, "  5999"}}));

        // Rows a stroke does not have never reach the stored text.
        std::array<QString, 5> stray;
        stray[1] = b(24) + QStringLiteral("999999") + b(12);   // 背泳ぎ 400 m
        stray[4] = QStringLiteral("888888") + b(36);           // 個人メドレー 25 m
        QCOMPARE(EntryTimes::joinStrokeTimes(stray), b(144));
    }

    // Entry-time application: only empty ("      " or "******") slots take the
    // source's time; the result is 144 characters with no "*" left.
    void applySource_data()
    {
        QTest::addColumn<QString>("entryTimes");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blank slot takes the source")
            << b(144) << sourceWith({{2, "   28.31"}}) << timesWith({{2, "  2831"}});
        QTest::newRow("a second run changes nothing")
            << timesWith({{2, "  2831"}}) << sourceWith({{2, "   28.31"}}) << timesWith({{2, "  2831"}});
        QTest::newRow("typed time kept")
            << timesWith({{3, " 10523"}}) << sourceWith({{3, " 1:02.00"}, {4, " 2:20.00"}})
            << timesWith({{3, " 10523"}, {4, " 22000"}});
        QTest::newRow("null entry times")
            << QString() << sourceWith({{1, "   13.50"}, {22, "10:05.23"}})
            << timesWith({{1, "  1350"}, {22, "100523"}});
        QTest::newRow("star slot takes the source")
            << QStringLiteral("******") + b(138) << sourceWith({{1, "    9.85"}}) << timesWith({{1, "   985"}});
        QTest::newRow("stars left become blanks")
            << QStringLiteral("  2850******") << sourceWith({}) << timesWith({{1, "  2850"}});
        QTest::newRow("short entry times filled from the source")
            << QStringLiteral("  2850") << sourceWith({{1, "   27.00"}, {5, " 4:30.00"}})
            << timesWith({{1, "  2850"}, {5, " 43000"}});
        QTest::newRow("80-character source: ten slots only")
            << b(144) << sourceWith({{10, "   40.00"}, {11, " 1:20.00"}}, 80) << timesWith({{10, "  4000"}});
        QTest::newRow("empty-mask source slot is no time")
            << b(144) << sourceWith({{6, "  :  .  "}}) << b(144);
        QTest::newRow("partly filled slot kept")
            << timesWith({{7, "  12  "}}) << sourceWith({{7, "15:00.00"}}) << timesWith({{7, "  12  "}});
        QTest::newRow("long entry times cut to 144")
            << b(144) + QStringLiteral("xyz") << sourceWith({{1, "   30.00"}}) << timesWith({{1, "  3000"}});
    }
    void applySource()
    {
        QFETCH(QString, entryTimes);
        QFETCH(QString, source);
        QFETCH(QString, expected);
        const QString got = EntryTimes::applySourceTimes(entryTimes, source);
        QCOMPARE(got.size(), 144);
        QCOMPARE(got, expected);
    }
};

QTEST_GUILESS_MAIN(TestEntryTimes)
#include "tst_entry_times.moc"
