/*
 * Tests of TimeAccumulation: request checks, the progress percentage, reading the first
 * organisation's settings, and runs that copy athletes' registered times from the main database
 * into the times tables TIMEMST0 to TIMEMST3. Each run test makes a fresh TimesFolder, adds
 * athletes with addSwimmer (often through addFixtureSwimmers) and existing rows with addStoredRow,
 * runs, then reads the tables back with storedRows and compares slots as "code=time" texts. The
 * cases fix the slot rules: four slots at most, a held event keeps the faster time by value, null
 * or two-blank codes are free, a rerun writes nothing, and a failure rolls the whole run back. The
 * last test fixes the two time forms TimesDb::timeValue reads.
 */
#include "Database.h"
#include "MsgBox.h"
#include "TimeAccumulation.h"
#include "TimesDb.h"
#include "TimesTestSupport.h"

#include <QFile>
#include <QtTest>

using TimeAccumulation::Request;

namespace {

const QString kComp = QStringLiteral("2024001");

// Sex 0 or 1 with course 0 or 1 picks table TIMEMST(sex + 2 × course), as
// sexAndCourseChooseTheTableAndTheTimes shows; event 0 asks for every event, any other number for
// that event only.
Request request(int sex, int course, int event = 0, const QString& comp = kComp)
{
    Request r;
    r.competitionNo = comp;
    r.sex = sex;
    r.course = course;
    r.event = event;
    return r;
}

// Keeps a null value apart from an empty text: a null prints <null>, an empty text prints nothing,
// so "  =" and "  =<null>" are different slots.
QString text(const QVariant& v) { return v.isNull() ? QStringLiteral("<null>") : v.toString(); }

// The slot codes and times of a row as "code=time" texts, NULL shown as <null>.
QStringList slotTexts(const StoredRow& r)
{
    QStringList s;
    for (int i = 0; i < 4; ++i)
        s << text(r.codes[i]) + QLatin1Char('=') + text(r.times[i]);
    return s;
}

// The first row with this registration number, or null; the pointer points into rows and is valid
// only while that list lives.
const StoredRow* rowOf(const QList<StoredRow>& rows, const QString& regNo)
{
    for (const StoredRow& r : rows)
        if (r.regNo.toString() == regNo)
            return &r;
    return nullptr;
}

// A small main database: men and women with long- and short-course times, and
// athletes that must be passed over.
void addFixtureSwimmers()
{
    // Five events hold a long-course time: only the first four are taken.
    addSwimmer({QStringLiteral("1000001"), QStringLiteral("1"),
                timeString({{2, QStringLiteral("31.50")}, {5, QStringLiteral("4:40.12")}, {9, QStringLiteral("35.00")},
                            {12, QStringLiteral("40.10")}, {20, QStringLiteral("1:10.00")}}),
                timeString({{2, QStringLiteral("30.00")}}), QStringLiteral("173.6"), QStringLiteral("66.5")});
    // The one woman (sex "2"): her long-course string holds event 3 only, her short-course string
    // events 3 and 10.
    addSwimmer({QStringLiteral("2000002"), QStringLiteral("2"), timeString({{3, QStringLiteral("1:05.00")}}),
                timeString({{3, QStringLiteral("1:04.00")}, {10, QStringLiteral("1:12.00")}})});
    // Registration numbers of six characters and of seven blanks: passed over.
    addSwimmer({QStringLiteral("100003"), QStringLiteral("1"), timeString({{1, QStringLiteral("15.00")}}), QString()});
    // Seven blanks have the right length but hold no number.
    addSwimmer({QStringLiteral("       "), QStringLiteral("1"), timeString({{1, QStringLiteral("15.00")}}), QString()});
    // No time at all.
    addSwimmer({QStringLiteral("1000005"), QStringLiteral("1"), QString(), QString()});
    // Event 10 holds the empty mask "  :  .  ", event 3 a time.
    QString t = timeString({{3, QStringLiteral("59.99")}});
    // Slot k starts at character (k − 1) × 8, so 9 × 8 = 72 is event 10's slot, and the mask
    // replaces all eight of its characters.
    t.replace(9 * 8, 8, QStringLiteral("  :  .  "));
    // The same text for both courses, so event 10 holds the mask whichever course a run reads.
    addSwimmer({QStringLiteral("1000006"), QStringLiteral("1"), t, t});
}

} // namespace

class TestTimesAccumulation : public QObject {
    Q_OBJECT
private slots:
    void checks_data()
    {
        QTest::addColumn<QString>("comp");
        QTest::addColumn<int>("sex");
        QTest::addColumn<int>("course");
        QTest::addColumn<QString>("message");
        // The messages are compared exactly, the leading half-width blank and the trailing
        // full-width blanks included.
        const QString wrong = QStringLiteral(" 大会番号の入力に誤りがあります。　");
        const QString digits = QStringLiteral(" 大会番号の入力(数字７桁）に誤りがあります。　");
        // An empty number, or six blanks, gets the first message; seven characters that are not
        // seven half-width digits (seven blanks and full-width digits included) get the second.
        QTest::newRow("empty") << "" << 0 << 0 << wrong;
        QTest::newRow("six blanks") << "      " << 0 << 0 << wrong;
        QTest::newRow("six digits") << "123456" << 0 << 0 << digits;
        QTest::newRow("seven blanks") << "       " << 0 << 0 << digits;
        QTest::newRow("full-width digits") << "１２３４５６７" << 0 << 0 << digits;
        QTest::newRow("letter") << "12a4567" << 0 << 0 << digits;
        // -1 stands for no choice; each of these rows gives a valid value for the other choice, so
        // only the missing one is tested.
        QTest::newRow("no sex") << "0000000" << -1 << 0 << QStringLiteral(" 抽出条件(性別）が選択されていません。　　");
        QTest::newRow("no course") << "0000000" << 1 << -1
                                   << QStringLiteral(" 次抽出条件（長・短水路）が選択されていません。　　");
        // An empty message means the request is accepted.
        QTest::newRow("passes") << "0000000" << 1 << 1 << QString();
    }
    void checks()
    {
        QFETCH(QString, comp);
        QFETCH(int, sex);
        QFETCH(int, course);
        QFETCH(QString, message);
        QCOMPARE(TimeAccumulation::checkRequest(request(sex, course, 0, comp)), message);
    }

    void progress_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("percent");
        // The percent is done × 100 / total cut to a whole number: 1 of 3 gives 33 and 2 of 3
        // gives 66, not 67.
        QTest::newRow("a third") << 1 << 3 << 33;
        QTest::newRow("two thirds") << 2 << 3 << 66;
        QTest::newRow("all") << 3 << 3 << 100;
        // 0.5 percent becomes 0, not rounded up.
        QTest::newRow("under one") << 1 << 200 << 0;
        QTest::newRow("beyond 16 bits") << 40000 << 50000 << 80;
        // 2000000 of 2000001 is 99.99995 percent, which gives 99: 100 comes only with the last
        // row.
        QTest::newRow("large counts do not overflow") << 2000000 << 2000001 << 99;
    }
    void progress()
    {
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(int, percent);
        QCOMPARE(TimeAccumulation::progressPercent(done, total), percent);
    }

    void settingsOfTheFirstTeam_data()
    {
        QTest::addColumn<QVariant>("comp");
        QTest::addColumn<QVariant>("course");
        QTest::addColumn<QString>("expectedComp");
        QTest::addColumn<int>("expectedCourse");
        // Course "1" reads as 0 (long) and "2" as 1 (short); any other value, or none, gives -1,
        // and a null number gives an empty text.
        QTest::newRow("long") << QVariant(QStringLiteral("2024001")) << QVariant(QStringLiteral("1")) << "2024001" << 0;
        QTest::newRow("short") << QVariant(QStringLiteral("0000000")) << QVariant(QStringLiteral("2")) << "0000000" << 1;
        QTest::newRow("other course") << QVariant(QStringLiteral("2024001")) << QVariant(QStringLiteral("3")) << "2024001" << -1;
        QTest::newRow("no values") << QVariant() << QVariant() << "" << -1;
    }
    void settingsOfTheFirstTeam()
    {
        QFETCH(QVariant, comp);
        QFETCH(QVariant, course);
        QFETCH(QString, expectedComp);
        QFETCH(int, expectedCourse);
        TimesFolder folder;
        // With no organisation row there is no team to read the settings from.
        QVERIFY(!TimeAccumulation::loadSettings().hasTeam);
        addTeam(comp, course);
        // Both rows carry number 01001, so only their order tells them apart: the first one added
        // is the one expected.
        addTeam(QStringLiteral("9999999"), QStringLiteral("2"));   // a second organisation is not read
        const auto s = TimeAccumulation::loadSettings();
        QVERIFY(s.hasTeam);
        QCOMPARE(s.competitionNo, expectedComp);
        QCOMPARE(s.course, expectedCourse);
    }

    void allEventsMenLongCourse()
    {
        TimesFolder folder;
        addFixtureSwimmers();
        QList<int> seen;
        // The callback gets one percent per main database row: with 6 rows, 1 × 100 / 6 = 16 up to
        // 6 × 100 / 6 = 100.
        const auto result = TimeAccumulation::run(request(0, 0), [&seen](int p) { seen << p; });
        // All six athletes are read. The six-character number and the blank number are passed
        // over, and the woman is outside a men's run, so 3 men remain.
        QCOMPARE(result.swimmerRows, 6);
        QCOMPARE(seen, (QList<int>{16, 33, 50, 66, 83, 100}));   // every row counts, accumulated or not
        QCOMPARE(result.men, 3);
        QCOMPARE(result.women, 0);
        QCOMPARE(result.rowsAdded, 3);

        const auto rows = storedRows(QStringLiteral("TIMEMST0"));
        QCOMPARE(rows.size(), 3);
        const StoredRow* a1 = rowOf(rows, QStringLiteral("1000001"));
        QVERIFY(a1);
        // The stored competition number is the request's.
        QCOMPARE(a1->competitionNo.toString(), kComp);
        // Events 2, 5, 9 and 12 in slots 1 to 4, times as registered; event 20 is the fifth.
        QCOMPARE(slotTexts(*a1), (QStringList{QStringLiteral("2=   31.50"), QStringLiteral("5= 4:40.12"),
                                           QStringLiteral("9=   35.00"), QStringLiteral("12=   40.10")}));
        // Height and weight are copied from the athlete as the texts they were added with.
        QCOMPARE(a1->height.toString(), QStringLiteral("173.6"));
        QCOMPARE(a1->weight.toString(), QStringLiteral("66.5"));
        // No time at all: a row with four free slots.
        const StoredRow* a5 = rowOf(rows, QStringLiteral("1000005"));
        QVERIFY(a5);
        // An athlete with no time still gets a row, with every code and time null.
        QCOMPARE(slotTexts(*a5), (QStringList{4, QStringLiteral("<null>=<null>")}));
        // One event: the slots after it are set free.
        const StoredRow* a6 = rowOf(rows, QStringLiteral("1000006"));
        QVERIFY(a6);
        // After the placed event the slots of a new row are written as a two-blank code and an
        // empty time, unlike the nulls of a row with nothing placed.
        QCOMPARE(slotTexts(*a6), (QStringList{QStringLiteral("3=   59.99"), QStringLiteral("  ="), QStringLiteral("  ="),
                                           QStringLiteral("  =")}));
        // A long-course men's run writes TIMEMST0 only.
        for (const char* other : {"TIMEMST1", "TIMEMST2", "TIMEMST3"})
            QCOMPARE(timesRowCount(QString::fromLatin1(other)), 0);
    }

    void sexAndCourseChooseTheTableAndTheTimes_data()
    {
        QTest::addColumn<int>("sex");
        QTest::addColumn<int>("course");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("regNo");
        QTest::addColumn<QStringList>("firstSlots");
        QTest::newRow("long men") << 0 << 0 << "TIMEMST0" << "1000001"
                                  << QStringList{QStringLiteral("2=   31.50"), QStringLiteral("5= 4:40.12")};
        QTest::newRow("long women") << 1 << 0 << "TIMEMST1" << "2000002"
                                    << QStringList{QStringLiteral("3= 1:05.00"), QStringLiteral("  =")};
        QTest::newRow("short men") << 0 << 1 << "TIMEMST2" << "1000001"
                                   << QStringList{QStringLiteral("2=   30.00"), QStringLiteral("  =")};
        QTest::newRow("short women") << 1 << 1 << "TIMEMST3" << "2000002"
                                     << QStringList{QStringLiteral("3= 1:04.00"), QStringLiteral("10= 1:12.00")};
    }
    void sexAndCourseChooseTheTableAndTheTimes()
    {
        QFETCH(int, sex);
        QFETCH(int, course);
        QFETCH(QString, table);
        QFETCH(QString, regNo);
        QFETCH(QStringList, firstSlots);
        TimesFolder folder;
        addFixtureSwimmers();
        TimeAccumulation::run(request(sex, course));
        // Only the chosen table may hold rows; the other three must stay empty.
        for (int t = 0; t < 4; ++t) {
            const QString name = QStringLiteral("TIMEMST%1").arg(t);
            const auto rows = storedRows(name);
            if (name != table) {
                QVERIFY2(rows.isEmpty(), qPrintable(name));
                continue;
            }
            const StoredRow* r = rowOf(rows, regNo);
            QVERIFY(r);
            // The first two slots show which course was read, since each athlete's long and short
            // strings differ.
            QCOMPARE(slotTexts(*r).mid(0, 2), firstSlots);
            // Only athletes of the chosen sex.
            for (const StoredRow& row : rows)
                QCOMPARE(row.regNo.toString().at(0), regNo.at(0));
        }
    }

    void oneEventTakesOnlySwimmersWithThatTime()
    {
        TimesFolder folder;
        addFixtureSwimmers();
        // Event 10: the athlete whose slot holds "  :  .  " is passed over.
        auto result = TimeAccumulation::run(request(0, 0, 10));
        // Among the men only 1000006 holds event 10, and its slot is the blank mask, which is no
        // time, so no man is taken and no row is written.
        QCOMPARE(result.men, 0);
        QCOMPARE(timesRowCount(QStringLiteral("TIMEMST0")), 0);
        // Women, short course, event 10: a new row with the event in slot 1, the rest free.
        result = TimeAccumulation::run(request(1, 1, 10));
        // 2000002's short-course event 10 is 1:12.00, stored right-aligned in eight characters.
        QCOMPARE(result.women, 1);
        const auto rows = storedRows(QStringLiteral("TIMEMST3"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(slotTexts(rows[0]), (QStringList{QStringLiteral("10= 1:12.00"), QStringLiteral("  ="), QStringLiteral("  ="),
                                               QStringLiteral("  =")}));
        // A second event of the same competition goes to the next free slot of that row.
        TimeAccumulation::run(request(1, 1, 3));
        // The event 3 run finds the row of the same athlete and competition and puts event 3 in
        // slot 2, the first slot whose code is two blanks.
        const auto after = storedRows(QStringLiteral("TIMEMST3"));
        QCOMPARE(after.size(), 1);
        QCOMPARE(slotTexts(after[0]).mid(0, 3), (QStringList{QStringLiteral("10= 1:12.00"), QStringLiteral("3= 1:04.00"),
                                                          QStringLiteral("  =")}));
    }

    // An event the row holds is not placed in a second slot: a run repeated
    // changes nothing.
    void rerunPlacesNoHeldEventAgain_data()
    {
        QTest::addColumn<int>("event");
        QTest::newRow("all events") << 0;
        QTest::newRow("one event") << 3;
    }
    void rerunPlacesNoHeldEventAgain()
    {
        QFETCH(int, event);
        TimesFolder folder;
        addFixtureSwimmers();
        // Men and women of the long course are filled first, so the second pair of runs meets a
        // row for every athlete it takes.
        TimeAccumulation::run(request(0, 0, event));
        TimeAccumulation::run(request(1, 0, event));
        const auto men = storedRows(QStringLiteral("TIMEMST0"));
        const auto women = storedRows(QStringLiteral("TIMEMST1"));
        QVERIFY(!men.isEmpty());
        const auto again = TimeAccumulation::run(request(0, 0, event));
        TimeAccumulation::run(request(1, 0, event));
        QCOMPARE(again.rowsAdded, 0);
        QCOMPARE(again.rowsChanged, 0);
        // Equal rows, keys included: the rerun neither rewrites nor replaces any row.
        QCOMPARE(storedRows(QStringLiteral("TIMEMST0")), men);
        QCOMPARE(storedRows(QStringLiteral("TIMEMST1")), women);
    }

    void heldEventKeepsTheFasterTimeByValue_data()
    {
        QTest::addColumn<QString>("storedCode");
        QTest::addColumn<QString>("storedTime");
        QTest::addColumn<QString>("registered");
        QTest::addColumn<QString>("expected");
        // Times compare by value in hundredths: 3099 against 3150 keeps the stored 30.99.
        QTest::newRow("stored faster") << "2" << "   30.99" << "31.50" << "   30.99";
        QTest::newRow("registered faster") << "2" << "   32.00" << "31.50" << "   31.50";
        // 6000 against 5999: the registered time wins and is stored right-aligned as "   59.99".
        QTest::newRow("minutes against seconds") << "2" << " 1:00.00" << "59.99" << "   59.99";
        // As text "   59.00" sorts before "00:58.00"; by value 58.00 is faster.
        QTest::newRow("typed form faster") << "2" << "00:58.00" << "59.00" << "00:58.00";
        QTest::newRow("typed form slower") << "2" << "01:00.00" << "59.00" << "   59.00";
        // An empty stored time is no time, so any registered time replaces it.
        QTest::newRow("stored time empty") << "2" << "" << "31.50" << "   31.50";
        // The code " 2" still matches event 2; the code is kept as stored while the slower time is
        // replaced.
        QTest::newRow("code with a leading blank") << " 2" << "   32.00" << "31.50" << "   31.50";
    }
    void heldEventKeepsTheFasterTimeByValue()
    {
        QFETCH(QString, storedCode);
        QFETCH(QString, storedTime);
        QFETCH(QString, registered);
        QFETCH(QString, expected);
        TimesFolder folder;
        addSwimmer({QStringLiteral("1000001"), QStringLiteral("1"), timeString({{2, registered}}), QString()});
        // Slot 1 holds another event (7), so event 2 sits in slot 2 and slot 3 is free: a second
        // placement of event 2 would show there.
        addStoredRow(QStringLiteral("TIMEMST0"), {{QStringLiteral("登録ＮＯ"), QStringLiteral("1000001")},
                                                  {QStringLiteral("大会ＮＯ"), kComp},
                                                  {QStringLiteral("種目１"), QStringLiteral("7")},
                                                  {QStringLiteral("記録１"), QStringLiteral("20:00.00")},
                                                  {QStringLiteral("種目２"), storedCode},
                                                  {QStringLiteral("記録２"), storedTime}});
        // Event 2 alone, then every event: both runs must leave the same slot.
        for (int event : {2, 0}) {
            TimeAccumulation::run(request(0, 0, event));
            const auto rows = storedRows(QStringLiteral("TIMEMST0"));
            QCOMPARE(rows.size(), 1);
            // The event stays in its slot; no second slot is taken for it.
            QCOMPARE(rows[0].codes[1].toString(), storedCode);
            QCOMPARE(rows[0].times[1].toString(), expected);
            QVERIFY(rows[0].codes[2].isNull());
        }
    }

    void fourSlotsAtMost()
    {
        TimesFolder folder;
        addSwimmer({QStringLiteral("1000001"), QStringLiteral("1"), timeString({{2, QStringLiteral("31.50")}}), QString(),
                    QStringLiteral("180.0"), QStringLiteral("70.0")});
        // None of the four codes is event 2, so it finds no slot. Weight is left out and the
        // height differs from the athlete's, so a refresh of either shows.
        addStoredRow(QStringLiteral("TIMEMST0"), {{QStringLiteral("登録ＮＯ"), QStringLiteral("1000001")},
                                                  {QStringLiteral("大会ＮＯ"), kComp},
                                                  {QStringLiteral("種目１"), QStringLiteral("1")},
                                                  {QStringLiteral("記録１"), QStringLiteral("01:00.00")},
                                                  {QStringLiteral("種目２"), QStringLiteral("3")},
                                                  {QStringLiteral("記録２"), QStringLiteral("01:10.00")},
                                                  {QStringLiteral("種目３"), QStringLiteral("4")},
                                                  {QStringLiteral("記録３"), QStringLiteral("02:30.00")},
                                                  {QStringLiteral("種目４"), QStringLiteral("06")},
                                                  {QStringLiteral("記録４"), QStringLiteral("10:00.00")},
                                                  {QStringLiteral("選手身長"), QStringLiteral("170.0")}});
        const auto before = storedRows(QStringLiteral("TIMEMST0"));
        TimeAccumulation::run(request(0, 0, 2));
        const auto after = storedRows(QStringLiteral("TIMEMST0"));
        QCOMPARE(after.size(), 1);
        // All four slots taken by other events: only height and weight are refreshed.
        QCOMPARE(slotTexts(after[0]), slotTexts(before[0]));
        // The stored 170.0 and the missing weight become the athlete's 180.0 and 70.0.
        QCOMPARE(after[0].height.toString(), QStringLiteral("180.0"));
        QCOMPARE(after[0].weight.toString(), QStringLiteral("70.0"));
    }

    void freeSlotsAndRowIdentity()
    {
        TimesFolder folder;
        addSwimmer({QStringLiteral("1000001"), QStringLiteral("1"), timeString({{2, QStringLiteral("31.50")}}), QString()});
        // Two rows of the same competition and athlete (two manual adds): the first is
        // updated; its slot 1 holds no value and its slot 2 two blanks, both free.
        addStoredRow(QStringLiteral("TIMEMST0"), {{QStringLiteral("登録ＮＯ"), QStringLiteral("1000001")},
                                                  {QStringLiteral("大会ＮＯ"), kComp},
                                                  {QStringLiteral("種目２"), QStringLiteral("  ")},
                                                  {QStringLiteral("種目３"), QStringLiteral("9")},
                                                  {QStringLiteral("記録３"), QStringLiteral("00:40.00")}});
        // A second row of the same athlete and competition, after the first in key order; it must
        // stay as it was.
        addStoredRow(QStringLiteral("TIMEMST0"), {{QStringLiteral("登録ＮＯ"), QStringLiteral("1000001")},
                                                  {QStringLiteral("大会ＮＯ"), kComp}});
        // A row of another competition is not this one.
        addStoredRow(QStringLiteral("TIMEMST0"), {{QStringLiteral("登録ＮＯ"), QStringLiteral("1000001")},
                                                  {QStringLiteral("大会ＮＯ"), QStringLiteral("2023001")}});
        const auto before = storedRows(QStringLiteral("TIMEMST0"));
        TimeAccumulation::run(request(0, 0, 2));
        const auto after = storedRows(QStringLiteral("TIMEMST0"));
        QCOMPARE(after.size(), 3);
        // Event 2 takes slot 1, whose code is null; slot 2 keeps its two blanks and null time, and
        // slot 3 keeps its event 9.
        QCOMPARE(slotTexts(after[0]).mid(0, 3), (QStringList{QStringLiteral("2=   31.50"), QStringLiteral("  =<null>"),
                                                          QStringLiteral("9=00:40.00")}));
        // The later duplicate and the other competition's row are both left untouched.
        QCOMPARE(after[1], before[1]);
        QCOMPARE(after[2], before[2]);
    }

    // Two athletes with the same registration number in one run: the second finds
    // the row the first added and fills its free slots.
    void sameNumberTwiceInOneRunSharesTheRow()
    {
        TimesFolder folder;
        addSwimmer({QStringLiteral("1000001"), QStringLiteral("1"), timeString({{2, QStringLiteral("31.50")}}), QString(),
                    QStringLiteral("170.0"), QStringLiteral("60.0")});
        // The same registration number again, with a faster event 2 and a new event 5.
        addSwimmer({QStringLiteral("1000001"), QStringLiteral("1"),
                    timeString({{2, QStringLiteral("30.00")}, {5, QStringLiteral("4:40.12")}}), QString(),
                    QStringLiteral("171.0"), QStringLiteral("61.0")});
        const auto result = TimeAccumulation::run(request(0, 0));
        // The first athlete adds the row and the second changes it: one of each.
        QCOMPARE(result.rowsAdded, 1);
        QCOMPARE(result.rowsChanged, 1);
        const auto rows = storedRows(QStringLiteral("TIMEMST0"));
        QCOMPARE(rows.size(), 1);
        // The first athlete's one event freed the slots after it; the second's faster
        // time replaced it and its new event took the first free slot.
        QCOMPARE(slotTexts(rows[0]), (QStringList{QStringLiteral("2=   30.00"), QStringLiteral("5= 4:40.12"),
                                               QStringLiteral("  ="), QStringLiteral("  =")}));
        // The height is the later athlete's.
        QCOMPARE(rows[0].height.toString(), QStringLiteral("171.0"));
    }

    // Text that is not all ASCII counts its characters as the screens do: a
    // registration number of seven full-width digits is one, the registered slots
    // are eight characters each whatever their bytes, and a stored code keeps its
    // full-width blanks out of the comparison.
    void textBeyondAsciiCountsCharacters()
    {
        TimesFolder folder;
        QString times = timeString({{3, QStringLiteral("31.50")}, {4, QStringLiteral("40.00")}});
        // Eight full-width letters fill event 1's slot: eight characters but 24 bytes in UTF-8,
        // and slot 2 still starts at character 8.
        times.replace(0, 8, QStringLiteral("ａｂｃｄｅｆｇｈ"));
        // Seven full-width digits make a valid registration number.
        addSwimmer({QStringLiteral("１２３４５６７"), QStringLiteral("1"), times, QString(), QStringLiteral("一七〇")});
        // Six full-width digits are passed over, like a six-character half-width number.
        addSwimmer({QStringLiteral("１２３４５６"), QStringLiteral("1"), times, QString()});
        addSwimmer({QStringLiteral("1000003"), QStringLiteral("1"),
                    timeString({{2, QStringLiteral("31.50")}, {5, QStringLiteral("4:40.00")}}), QString()});
        // Slot 1's code has full-width blanks round the 2 and a slower time; slot 2 holds event 5
        // with a time in full-width digits, which is no time.
        addStoredRow(QStringLiteral("TIMEMST0"), {{QStringLiteral("登録ＮＯ"), QStringLiteral("1000003")},
                                                  {QStringLiteral("大会ＮＯ"), kComp},
                                                  {QStringLiteral("種目１"), QStringLiteral("　2　")},
                                                  {QStringLiteral("記録１"), QStringLiteral("   32.00")},
                                                  {QStringLiteral("種目２"), QStringLiteral("5")},
                                                  {QStringLiteral("記録２"), QStringLiteral("４:４０.００")}});
        const auto result = TimeAccumulation::run(request(0, 0));
        // The men taken are the full-width number and 1000003: the first gets a new row, the
        // second changes its row.
        QCOMPARE(result.men, 2);
        QCOMPARE(result.rowsAdded, 1);
        QCOMPARE(result.rowsChanged, 1);
        const auto rows = storedRows(QStringLiteral("TIMEMST0"));
        QCOMPARE(rows.size(), 2);
        const StoredRow* wide = rowOf(rows, QStringLiteral("１２３４５６７"));
        QVERIFY(wide);
        // The letters are no time, yet they go into event 1's slot as they stand, because the new
        // row has nothing there to beat.
        QCOMPARE(slotTexts(*wide), (QStringList{QStringLiteral("1=ａｂｃｄｅｆｇｈ"), QStringLiteral("3=   31.50"),
                                             QStringLiteral("4=   40.00"), QStringLiteral("  =")}));
        QCOMPARE(wide->height.toString(), QStringLiteral("一七〇"));
        // The code "　2　" is event 2: its slot keeps the code and takes the faster
        // time; a stored text that is no time gives way to one that is.
        const StoredRow* held = rowOf(rows, QStringLiteral("1000003"));
        QVERIFY(held);
        // Slots 3 and 4 of this row, added before the run, stay null.
        QCOMPARE(slotTexts(*held), (QStringList{QStringLiteral("　2　=   31.50"), QStringLiteral("5= 4:40.00"),
                                             QStringLiteral("<null>=<null>"), QStringLiteral("<null>=<null>")}));
        // Read back, the long texts (a slot of 24 bytes, a height of 9) equal what
        // the run places again: nothing is written.
        const auto again = TimeAccumulation::run(request(0, 0));
        QCOMPARE(again.rowsAdded, 0);
        QCOMPARE(again.rowsChanged, 0);
        QCOMPARE(storedRows(QStringLiteral("TIMEMST0")).size(), 2);
    }

    // The run is one transaction: a row the times database refuses leaves the
    // table as it was before the run, rows changed earlier in the run included.
    void aFailedRunLeavesTheTableAsItWas()
    {
        TimesFolder folder;
        addFixtureSwimmers();
        // 1000001's registered 31.50 is faster than this 40.00, so the run changes this row, and
        // the check covers a change as well as the refused insert.
        addStoredRow(QStringLiteral("TIMEMST0"), {{QStringLiteral("登録ＮＯ"), QStringLiteral("1000001")},
                                                  {QStringLiteral("大会ＮＯ"), kComp},
                                                  {QStringLiteral("種目１"), QStringLiteral("2")},
                                                  {QStringLiteral("記録１"), QStringLiteral("   40.00")}});
        {
            // The block closes this connection before the run opens its own.
            Db db(DbFile::Times);
            // The trigger aborts only the insert of 1000006, an athlete with no row yet, so the
            // run fails after it has started writing.
            db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON TIMEMST0 WHEN NEW.\"登録ＮＯ\" = '1000006' "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        }
        const auto before = storedRows(QStringLiteral("TIMEMST0"));
        try {
            TimeAccumulation::run(request(0, 0));
            QFAIL("no error");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), QStringLiteral("TimeAccumulation::run"));
        }
        // Equal to before, keys included: the change to 1000001's row is rolled back with the
        // rest.
        QCOMPARE(storedRows(QStringLiteral("TIMEMST0")), before);
    }

    void noSwimmersWritesNothing()
    {
        TimesFolder folder;
        const auto r = TimeAccumulation::run(request(0, 0));
        // An empty main database is reported through noSwimmers, not as an error.
        QVERIFY(r.noSwimmers);
        QCOMPARE(timesRowCount(QStringLiteral("TIMEMST0")), 0);
    }

    void missingTimesDatabaseFailsWithSource()
    {
        TimesFolder folder;
        addFixtureSwimmers();
        // The times database file is removed after the folder has made it.
        QVERIFY(QFile::remove(folder.file(QStringLiteral("Data/MINAMOTIMEDB.mdb"))));
        try {
            TimeAccumulation::run(request(0, 0));
            QFAIL("no error");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), QStringLiteral("TimeAccumulation::run"));
            QVERIFY(!e.description().isEmpty());
        }
        // The failing run does not create the file again.
        QVERIFY(!QFile::exists(folder.file(QStringLiteral("Data/MINAMOTIMEDB.mdb"))));
    }

    // The value a time compares by: hundredths, or none for a text that is no time.
    void timeValueReadsTheTwoForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -1: no time
        // Seconds and hundredths: 31 × 100 + 50 = 3150.
        QTest::newRow("seconds") << "31.50" << 3150;
        QTest::newRow("one second digit") << "9.05" << 905;
        QTest::newRow("blanks around") << "   59.99 " << 5999;
        // A minute counts 6000 hundredths: 1 × 6000 + 0 × 100 + 0 = 6000.
        QTest::newRow("minutes") << " 1:00.00" << 6000;
        QTest::newRow("two minute digits") << "00:58.00" << 5800;
        // 123 × 6000 + 45 × 100 + 67 = 742567.
        QTest::newRow("three minute digits") << "123:45.67" << 742567;
        QTest::newRow("line break at the end") << "1:02.03\n" << 6203;
        // Accepted: one to three minute digits and a colon before exactly two second digits, or
        // one or two second digits alone, then a point and exactly two hundredth digits. Blanks
        // round the text and a final line break are allowed.
        QTest::newRow("four minute digits") << "1234:45.67" << -1;
        QTest::newRow("three second digits") << "123.45" << -1;
        QTest::newRow("one hundredth digit") << "31.5" << -1;
        QTest::newRow("no minute digit") << ":12.34" << -1;
        QTest::newRow("one second digit after minutes") << "1:2.34" << -1;
        // Only half-width digits count, and no blank may stand inside the time.
        QTest::newRow("full-width digits") << "３１.５０" << -1;
        QTest::newRow("blank inside") << "1: 2.34" << -1;
        QTest::newRow("empty") << "" << -1;
        // The empty slot mask is no time.
        QTest::newRow("blank slot") << "  :  .  " << -1;
    }
    void timeValueReadsTheTwoForms()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        const auto v = TimesDb::timeValue(text);
        // value_or turns the empty result for a text that is no time into -1.
        QCOMPARE(v.value_or(-1), value);
    }
};

QTEST_MAIN(TestTimesAccumulation)
#include "tst_times_accumulation.moc"
