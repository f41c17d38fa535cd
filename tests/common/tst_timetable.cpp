/*
 * Checks the helpers that move swimming times between three 176-character strings (entry, long
 * course, short course), each made of 22 events of 8 characters, and a SwimmerTimeCells grid.
 * SplitSwimmerTimes fills strokes 0–4 and kinds 0–2, and each cell holds seven 8-character
 * distance slots, 56 characters in all. CopyInSwimmerTimes takes back cells edited on screen, and
 * JoinSwimmerTimes rebuilds one kind's string from the cells. GetSwimmerTimeCell reads a cell and
 * raises AppError 9 outside the grid. LayOutTime right-aligns a typed time. The shared table is
 * reset before each test.
 */
#include "AppError.h"
#include "TestSupport.h"
#include "TimeTable.h"

#include <QtTest>

namespace {

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// A stored string with the given times (event number 1-22 -> 8-character slot) and
// blanks elsewhere.
QString stored(const QList<QPair<int, QString>>& times)
{
    // 176 characters is 22 events of 8 characters each.
    QString s = blanks(176);
    for (const auto& [event, time] : times)
        s.replace((event - 1) * 8, 8, time);
    return s;
}

// Every event filled with a time of its own ("  1:05.01" style, right-aligned).
QString allEvents(int salt)
{
    QString s;
    // Event e is written as e%10 ":" (10+salt) "." e. Event 12 with salt 1 gives "2:11.12", padded
    // to " 2:11.12". The event number keeps every slot distinct, and the salt tells the three
    // strings apart.
    for (int e = 1; e <= 22; ++e)
        s += QStringLiteral("%1:%2.%3").arg(e % 10).arg(10 + salt, 2, 10, QLatin1Char('0')).arg(e, 2, 10, QLatin1Char('0')).rightJustified(8);
    return s;
}

// Slot d, counted from 1, of a 56-character cell.
QString slot(const QString& cell, int d) { return cell.mid((d - 1) * 8, 8); }

} // namespace

class TestTimeTable : public QObject {
    Q_OBJECT
    // The table under test, as the athlete page keeps it.
    SwimmerTimeCells table;
private slots:
    // A fresh table for each test, so no cells are left from the one before.
    void init() { table = {}; }

    void splitPutsEachEventInItsStrokeAndDistance()
    {
        const QString free100 = QStringLiteral("   58.31");
        const QString im200 = QStringLiteral(" 2:15.07");
        const QString back50 = QStringLiteral("   31.90");
        const QString fly200 = QStringLiteral(" 2:20.00");
        const QString breast25 = QStringLiteral("   17.55");
        // Entry holds event 21 (IM 200 m); long course holds events 3, 9, 12 and 19; short course
        // is all blank.
        SplitSwimmerTimes(table, stored({{21, im200}}), stored({{3, free100}, {9, back50}, {19, fly200}, {12, breast25}}),
                          blanks(176));
        // 自由形 100 m of the long course: slot 3 of cell (0, 1), blanks elsewhere.
        QCOMPARE(GetSwimmerTimeCell(table, 0, 1), blanks(16) + free100 + blanks(32));
        // 個人メドレー 200 m entry time: characters 25 to 32 of cell (4, 0).
        QCOMPARE(GetSwimmerTimeCell(table, 4, 0).mid(24, 8), im200);
        // The IM cell has no 25 m or 50 m slot: events 20–22 fill slots 3–5, so the 200 m time
        // sits after 24 blanks.
        QCOMPARE(GetSwimmerTimeCell(table, 4, 0), blanks(24) + im200 + blanks(24));
        // Event 9 is the second backstroke event, so it goes to slot 2.
        QCOMPARE(slot(GetSwimmerTimeCell(table, 1, 1), 2), back50);
        // Event 12 is the first breaststroke event, so it goes to slot 1.
        QCOMPARE(slot(GetSwimmerTimeCell(table, 2, 1), 1), breast25);
        // Event 19 is the fourth butterfly event, so it goes to slot 4.
        QCOMPARE(slot(GetSwimmerTimeCell(table, 3, 1), 4), fly200);
        // Kind 2 was given only blanks, and every cell that gets filled is still 56 blanks.
        for (int s = 0; s <= 4; ++s)
            QCOMPARE(GetSwimmerTimeCell(table, s, 2), blanks(56));
        // Stroke 5 and kind 3 are never filled.
        QCOMPARE(GetSwimmerTimeCell(table, 5, 0), QString());
        QCOMPARE(GetSwimmerTimeCell(table, 0, 3), QString());
    }

    void cellsKeepTheirShape()
    {
        SplitSwimmerTimes(table, allEvents(1), allEvents(2), allEvents(3));
        const QString t = allEvents(1);
        for (int k = 0; k < 3; ++k) {
            for (int s = 0; s <= 4; ++s)
                QCOMPARE(GetSwimmerTimeCell(table, s, k).size(), 56);
            // Strokes 1–3 have four events (25 m to 200 m), so slots 5–7 stay blank.
            for (int s = 1; s <= 3; ++s)
                QVERIFY(GetSwimmerTimeCell(table, s, k).endsWith(blanks(24)));
            // The IM cell leaves slots 1–2 and 6–7 blank.
            QVERIFY(GetSwimmerTimeCell(table, 4, k).startsWith(blanks(16)));
            QVERIFY(GetSwimmerTimeCell(table, 4, k).endsWith(blanks(16)));
        }
        // Events 8-11 背泳ぎ, 12-15 平泳ぎ, 16-19 バタフライ, 20-22 個人メドレー 100-400 m.
        QCOMPARE(slot(GetSwimmerTimeCell(table, 0, 0), 7), t.mid(6 * 8, 8));
        QCOMPARE(slot(GetSwimmerTimeCell(table, 1, 0), 1), t.mid(7 * 8, 8));
        QCOMPARE(slot(GetSwimmerTimeCell(table, 2, 0), 4), t.mid(14 * 8, 8));
        QCOMPARE(slot(GetSwimmerTimeCell(table, 3, 0), 1), t.mid(15 * 8, 8));
        // IM slot 3 is event 20, at offset 19×8; slot 5 is event 22.
        QCOMPARE(slot(GetSwimmerTimeCell(table, 4, 0), 3), t.mid(19 * 8, 8));
        QCOMPARE(slot(GetSwimmerTimeCell(table, 4, 0), 5), t.mid(21 * 8, 8));
    }

    void splitAndJoinAreInverse_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("longCourse");
        QTest::addColumn<QString>("shortCourse");
        QTest::newRow("every event") << allEvents(1) << allEvents(2) << allEvents(3);
        QTest::newRow("no times") << blanks(176) << blanks(176) << blanks(176);
        QTest::newRow("a few") << stored({{22, QStringLiteral(" 4:59.99")}}) << stored({{1, QStringLiteral("   12.34")}})
                               << stored({{11, QStringLiteral(" 2:01.02")}, {15, QStringLiteral(" 2:30.45")}});
    }
    void splitAndJoinAreInverse()
    {
        QFETCH(QString, entry);
        QFETCH(QString, longCourse);
        QFETCH(QString, shortCourse);
        SplitSwimmerTimes(table, entry, longCourse, shortCourse);
        // The screen takes its copy and hands it back unchanged.
        SwimmerTimeCells screen;
        // Copies every used cell out, as the screen would.
        for (int s = 0; s <= 4; ++s)
            for (int k = 0; k <= 2; ++k)
                screen[s][k] = GetSwimmerTimeCell(table, s, k);
        // Cleared, so the join can only work from what CopyInSwimmerTimes brought back.
        table = {};
        CopyInSwimmerTimes(table, screen);
        QCOMPARE(JoinSwimmerTimes(table, 0), entry);
        QCOMPARE(JoinSwimmerTimes(table, 1), longCourse);
        QCOMPARE(JoinSwimmerTimes(table, 2), shortCourse);
    }

    void shortOrNullStringsKeepEveryEventInPlace_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("joined");
        // Null and empty strings split into blank slots, and the join gives 176 blanks.
        QTest::newRow("Null") << QString() << blanks(176);
        QTest::newRow("empty") << QStringLiteral("") << blanks(176);
        const QString first3 = allEvents(4).left(24);
        QTest::newRow("three events") << first3 << first3 + blanks(152);
        // 170 characters stops 6 short of the end of event 22, so the join pads with 6 blanks.
        const QString cutInIM = allEvents(5).left(170);
        QTest::newRow("cut inside the last event") << cutInIM << cutInIM + blanks(6);
        // Characters past 176 are dropped.
        QTest::newRow("too long") << allEvents(6) + QStringLiteral("XX") << allEvents(6);
    }
    void shortOrNullStringsKeepEveryEventInPlace()
    {
        QFETCH(QString, input);
        QFETCH(QString, joined);
        // All three kinds get the same input; kind 1 stands for them all.
        SplitSwimmerTimes(table, input, input, input);
        for (int s = 0; s <= 4; ++s)
            QCOMPARE(GetSwimmerTimeCell(table, s, 1).size(), 56);
        QCOMPARE(JoinSwimmerTimes(table, 1), joined);
        QCOMPARE(JoinSwimmerTimes(table, 1).size(), 176);
    }

    void joinOfEmptyOrShortCellsStaysInPlace()
    {
        // A new athlete whose times were never entered: all three strings blank.
        SwimmerTimeCells screen;
        // Every cell here is an empty QString.
        CopyInSwimmerTimes(table, screen);
        for (int k = 0; k <= 2; ++k)
            QCOMPARE(JoinSwimmerTimes(table, k), blanks(176));
        QCOMPARE(GetSwimmerTimeCell(table, 2, 0), blanks(56)); // the join filled the empty cells

        // A cell shorter than seven slots does not move the strokes after it.
        screen[0][0] = blanks(16) + QStringLiteral("   58.31");      // 自由形 100 m only, 24 characters
        screen[1][0] = QStringLiteral("   31.90");                   // 背泳ぎ 25 m only, 8 characters
        // The time sits after 32 blanks, in slot 5 (400 m, event 22). The "junkjunk" in slot 6 has
        // no event and is ignored.
        screen[4][0] = blanks(32) + QStringLiteral(" 5:01.33") + QStringLiteral("junkjunk"); // 400 m, then a no-event slot
        CopyInSwimmerTimes(table, screen);
        // Events 3, 8 and 22 keep their places; the 8-character backstroke cell does not shift the
        // strokes after it.
        QCOMPARE(JoinSwimmerTimes(table, 0), stored({{3, QStringLiteral("   58.31")}, {8, QStringLiteral("   31.90")},
                                              {22, QStringLiteral(" 5:01.33")}}));
    }

    void slotsWithoutAnEventAreDropped()
    {
        SplitSwimmerTimes(table, allEvents(7), blanks(176), blanks(176));
        SwimmerTimeCells screen;
        for (int s = 0; s <= 4; ++s)
            for (int k = 0; k <= 2; ++k)
                screen[s][k] = GetSwimmerTimeCell(table, s, k);
        for (int s = 1; s <= 3; ++s)
            screen[s][0].replace(32, 24, QStringLiteral("X").repeated(24)); // 400, 800, 1500 m
        // IM slots 1–2 belong to no event.
        screen[4][0].replace(0, 16, QStringLiteral("Y").repeated(16));     // 25, 50 m
        // Offset 40 is the start of IM slots 6–7.
        screen[4][0].replace(40, 16, QStringLiteral("Z").repeated(16));    // 800, 1500 m
        CopyInSwimmerTimes(table, screen);
        QCOMPARE(JoinSwimmerTimes(table, 0), allEvents(7));
    }

    void onlyTheUsedCellsAreCopiedAndSplit()
    {
        // Stroke 5 and kind 3 exist in the grid, but copy-in and split leave them as they are.
        table[5][0] = QStringLiteral("row 5");
        table[0][3] = QStringLiteral("kind 3");
        SwimmerTimeCells screen;
        screen[5][0] = QStringLiteral("screen row 5");
        screen[0][3] = QStringLiteral("screen kind 3");
        CopyInSwimmerTimes(table, screen);
        SplitSwimmerTimes(table, allEvents(1), allEvents(1), allEvents(1));
        QCOMPARE(GetSwimmerTimeCell(table, 5, 0), QStringLiteral("row 5"));
        QCOMPARE(GetSwimmerTimeCell(table, 0, 3), QStringLiteral("kind 3"));
    }

    void cellOutsideTheTableIsTheSubscriptError_data()
    {
        QTest::addColumn<int>("stroke");
        QTest::addColumn<int>("kind");
        // Stroke 5 and kind 3 read without error (see above), so the first index past each edge is
        // 6 and 4; below zero, -1 is checked.
        QTest::newRow("stroke 6") << 6 << 0;
        QTest::newRow("kind 4") << 0 << 4;
        QTest::newRow("stroke -1") << -1 << 0;
        QTest::newRow("kind -1") << 2 << -1;
    }
    // A time handed over as S.HH to MMSS.HH is laid out right-aligned in eight
    // characters; any other length comes back as it is.
    void layOutTime_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("laid");
        QTest::newRow("S.HH") << "9.85" << "    9.85";
        QTest::newRow("SS.HH") << "58.12" << "   58.12";
        // The first digit becomes the minutes, with a colon inserted: 105.23 gives " 1:05.23".
        QTest::newRow("MSS.HH") << "105.23" << " 1:05.23";
        QTest::newRow("MMSS.HH") << "1005.23" << "10:05.23";
        // Three characters is shorter than the shortest form, S.HH, so it comes back as given.
        QTest::newRow("three characters") << ".85" << ".85";
        // Eight characters is not one of the four handled lengths, so it is returned unchanged.
        QTest::newRow("eight characters") << "10:05.23" << "10:05.23";
        QTest::newRow("empty") << "" << "";
    }
    void layOutTime()
    {
        QFETCH(QString, given);
        QFETCH(QString, laid);
        QCOMPARE(LayOutTime(given), laid);
    }

    void cellOutsideTheTableIsTheSubscriptError()
    {
        QFETCH(int, stroke);
        QFETCH(int, kind);
        try {
            // The return value is unused; only the throw matters.
            GetSwimmerTimeCell(table, stroke, kind);
            QFAIL("no error raised");
        } catch (const AppError& e) {
            // Every out-of-range row must raise AppError number 9.
            QCOMPARE(e.number(), 9);
        }
    }
};

QTEST_MAIN(TestTimeTable)
#include "tst_timetable.moc"
