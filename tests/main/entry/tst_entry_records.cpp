// What the entry screen reads and writes: the entry-time application, the
// all-entries clearing, the entry-time source and the athletes it lists.
#include "EntryFixture.h"
#include "EntryRecords.h"
#include "KanaOrder.h"
#include "State.h"

#include <QTest>

using namespace entryfix;

// Runs EntryRecords against a TestFolder database built by the entryfix helpers, then checks the
// stored fields after each call.
class TestEntryRecords : public QObject {
    Q_OBJECT
private slots:
    // One athlete of the organisation (another organisation's athlete beside it must
    // stay as it was), the source in force, what its entry times become.
    void applyEntryTimes_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<QVariant>("expected");
        // Source "2" copies 長水TIME: the eight-character "   28.31" is stored in its slot of 大会時間
        // as six characters, "  2831", without the point.
        QTest::newRow("long course into a blank slot")
            << "2" << QVariantMap{{"長水TIME", source({{2, "   28.31"}})}, {"大会時間", b(144)}}
            << QVariant(times({{2, "  2831"}}));
        // A slot that already holds a time keeps it: slot 3's " 10523" survives, while the empty
        // slot 4 takes " 2:20.00" as " 22000".
        QTest::newRow("typed entry time kept")
            << "1" << QVariantMap{{"大会TIME", source({{3, " 1:02.00"}, {4, " 2:20.00"}})}, {"大会時間", times({{3, " 10523"}})}}
            << QVariant(times({{3, " 10523"}, {4, " 22000"}}));
        // With source "3" and a null 短水TIME there is nothing to copy, so the null 大会時間 stays null
        // rather than turning into blanks.
        QTest::newRow("null source keeps null times")
            << "3" << QVariantMap{{"長水TIME", source({{1, "   13.00"}})}, {"大会時間", null()}, {"短水TIME", null()}}
            << QVariant();
        QTest::newRow("null times get 144 characters")
            << "3" << QVariantMap{{"短水TIME", source({{1, "   13.50"}, {22, "10:05.23"}})}, {"大会時間", null()}}
            << QVariant(times({{1, "  1350"}, {22, "100523"}}));
        // Twelve "*" count as empty slots: slot 2 is filled and the remaining stars end up as
        // blanks.
        QTest::newRow("star slots filled, other stars blank")
            << "2" << QVariantMap{{"長水TIME", source({{2, "   30.00"}})}, {"大会時間", QString(12, QLatin1Char('*'))}}
            << QVariant(times({{2, "  3000"}}));
        // An empty but non-null source still turns a null 大会時間 into 144 blanks.
        QTest::newRow("empty source string still writes the times")
            << "2" << QVariantMap{{"長水TIME", QString(QLatin1String(""))}, {"大会時間", null()}} << QVariant(b(144));
        // A 異動済み of "1" and a null 反映キー keep an athlete off the screen's list, yet this run still
        // fills the athlete's times.
        QTest::newRow("transferred athlete processed too")
            << "2" << QVariantMap{{"長水TIME", source({{5, " 4:40.00"}})}, {"異動済み", "1"}, {"反映キー", null()}}
            << QVariant(times({{5, " 44000"}}));
        QTest::newRow("no source in force")
            << "" << QVariantMap{{"長水TIME", source({{2, "   28.31"}})}, {"大会時間", b(144)}} << QVariant(b(144));
    }
    void applyEntryTimes()
    {
        QFETCH(QString, source);
        QFETCH(QVariantMap, fields);
        QFETCH(QVariant, expected);
        TestFolder folder;
        addTeam("13001");
        // An athlete of another organisation, with a long-course time of its own, must keep a null
        // 大会時間.
        const qint64 other = addSwimmer("14001", "他団体", "ﾀ", {{"長水TIME", entryfix::source({{2, "   20.00"}})}});
        const qint64 a = addSwimmer("13001", "山田太郎", "ﾔﾏﾀﾞ", fields);
        // Adds a second athlete to the organisation, so the progress callback must report a total
        // of 2.
        addSwimmer("13001", "鈴木花子", "ｽｽﾞｷ", {}, "2");
        std::vector<std::pair<int, int>> steps;
        // The callback receives the count done and the total; steps records each pair.
        EntryRecords::ApplyEntryTimes("13001", source, [&](int d, int t) { steps.push_back({d, t}); });
        const QVariant got = swimmerField(a, "大会時間");
        // Nullness and text are compared separately because a null QVariant and an empty string
        // give the same toString().
        QCOMPARE(got.isNull(), expected.isNull());
        QCOMPARE(got.toString(), expected.toString());
        QVERIFY(swimmerField(other, "大会時間").isNull());
        // Every athlete of the organisation counts, written or skipped.
        QCOMPARE(steps, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
        // A second run changes nothing.
        EntryRecords::ApplyEntryTimes("13001", source, {});
        QCOMPARE(swimmerField(a, "大会時間").toString(), expected.toString());
    }

    void clearAllEntries_data()
    {
        QTest::addColumn<QString>("teamNo");
        QTest::addColumn<bool>("withEntries");
        // ClearAllEntries returns whether it cleared anything; it is false when no athlete had an
        // entry.
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<bool>("otherCleared");
        QTest::newRow("organisation with entries") << "13001" << true << true << false;
        QTest::newRow("no entries: nothing written") << "13001" << false << false << false;
        // With no current organisation every organisation's athletes are cleared.
        QTest::newRow("no current organisation") << "" << true << true << true;
    }
    void clearAllEntries()
    {
        QFETCH(QString, teamNo);
        QFETCH(bool, withEntries);
        QFETCH(bool, cleared);
        QFETCH(bool, otherCleared);
        TestFolder folder;
        addTeam("13001");
        // Either entries at event 4 and the relay, or 24 blanks for no entry at all.
        const QString entered = withEntries ? flags({4, 23}) : b(24);
        const qint64 a = addSwimmer("13001", "山田太郎", "ﾔﾏﾀﾞ", {{"大会申込", entered}, {"大会時間", times({{4, "  3000"}})}});
        // Transferred, not listed: cleared all the same.
        const qint64 t = addSwimmer("13001", "異動者", "ｲﾄﾞｳ", {{"大会申込", b(22)}, {"異動済み", "1"}, {"大会時間", times({{1, "  1500"}})}});
        const qint64 o = addSwimmer("14001", "他団体", "ﾀ", {{"大会申込", flags({1})}, {"大会時間", times({{1, "  1400"}})}});
        int last = 0;
        // The callback keeps only the last count done.
        QCOMPARE(EntryRecords::ClearAllEntries(teamNo, [&](int d, int) { last = d; }), cleared);
        for (qint64 seq : {a, t}) {
            const QVariant f = swimmerField(seq, "大会申込"), tm = swimmerField(seq, "大会時間");
            if (cleared) {
                // Cleared fields become empty strings, not nulls, for the listed athlete and the
                // transferred one alike.
                QVERIFY(!f.isNull() && !tm.isNull());
                QCOMPARE(f.toString(), QString());
                QCOMPARE(tm.toString(), QString());
            } else {
                // When nothing is cleared, the times stay where they were.
                QVERIFY(!tm.toString().isEmpty());
            }
        }
        // The other organisation's flags are emptied only when no organisation number is given.
        QCOMPARE(swimmerField(o, "大会申込").toString().isEmpty(), otherCleared);
        // Two athletes belong to 13001 and three exist in all; when nothing is cleared, last stays
        // at its starting 0.
        QCOMPARE(last, cleared ? (teamNo.isEmpty() ? 3 : 2) : 0);
    }

    // A failure part way through leaves every athlete as it was.
    void bulkRunsAreWholeOrNothing_data()
    {
        QTest::addColumn<bool>("clearing");
        QTest::newRow("entry-time application") << false;
        QTest::newRow("all-entries clearing") << true;
    }
    void bulkRunsAreWholeOrNothing()
    {
        QFETCH(bool, clearing);
        TestFolder folder;
        addTeam("13001");
        // Both athletes get the same entry, blank times and a long-course source, so either run
        // has something to write for each.
        const QVariantMap f{{"大会申込", flags({1})}, {"大会時間", b(144)}, {"長水TIME", source({{1, "   12.00"}})}};
        const qint64 first = addSwimmer("13001", "阿部", "ｱﾍﾞ", f);
        const qint64 second = addSwimmer("13001", "井上", "ｲﾉｳｴ", f);
        // Updates of the second athlete are made to fail, so the run breaks after the first
        // athlete may already have been written.
        failUpdatesOf(second);
        try {
            if (clearing)
                EntryRecords::ClearAllEntries("13001", {});
            else
                EntryRecords::ApplyEntryTimes("13001", "2", {});
            // Reaching this line means the run raised no error despite the failing update.
            QFAIL("no error raised");
        } catch (const AppError&) {
        }
        // The first athlete keeps its original flags and times, so no write from the failed run
        // remains.
        QCOMPARE(swimmerField(first, "大会申込").toString(), flags({1}));
        QCOMPARE(swimmerField(first, "大会時間").toString(), b(144));
    }

    void listedSwimmersAndOrder()
    {
        TestFolder folder;
        addTeam("13001");
        // Its kana ｱｲ sorts first, yet it is listed last: the trailing "2" is its sex, and the
        // list sorts by sex before kana.
        addSwimmer("13001", "女子一", "ｱｲ", {}, "2");
        addSwimmer("13001", "男子二", "ｲﾄｳ");
        addSwimmer("13001", "男子一", "ｱﾍﾞ");
        // A transferred athlete, a null 異動済み and a null 反映キー each keep an athlete off the list.
        addSwimmer("13001", "異動済", "ｳｴﾀﾞ", {{"異動済み", "1"}});
        addSwimmer("13001", "異動未設定", "ｴﾓﾄ", {{"異動済み", null()}});
        addSwimmer("13001", "キー無し", "ｵｵﾀ", {{"反映キー", null()}});
        addSwimmer("14001", "他団体", "ｱｱ");
        const EntryRecords::SwimmerList list = EntryRecords::ListSwimmers("13001");
        QStringList listed;
        for (const EntryRecords::ListedSwimmer& a : list.listed)
            listed << a.kanjiName;
        // rows counts all six athletes of 13001, the three unlisted ones included but not the
        // other organisation's, while listed holds only the three shown.
        QCOMPARE(list.rows, 6);
        QCOMPARE(listed, QStringList({"男子一", "男子二", "女子一"}));
    }

    // The list's order is the database's own order by sex, then kana name in
    // dictionary order (a Null first in each), then SeqNo. Each case's athletes
    // ("sex/kana", "-" for a Null) are stored in the order given.
    void listOrderAsTheDatabaseSorts_data()
    {
        QTest::addColumn<QStringList>("swimmers");
        QTest::newRow("voiced, semi-voiced, small and long kana")
            << QStringList{"1/ﾊﾟﾝ", "1/ﾊﾝｱ", "1/ﾊﾝ", "1/ﾊﾞﾝ", "1/ｷﾖｳｺ", "1/ｷﾖｳ", "1/ｷｮｳ", "1/ｦ", "1/ﾜﾀﾞ"};
        QTest::newRow("sexes apart, a Null sex first") << QStringList{"2/ｱ", "1/ｲ", "-/ｳ", "2/ｴ", "1/ｱ", "-/ｱ"};
        QTest::newRow("a Null kana, then the empty one, then the rest")
            << QStringList{"1/ｱ", "1/", "1/-", "1/ｲ", "1/", "1/-"};
        QTest::newRow("names alike in sex and kana by SeqNo") << QStringList{"1/ｻﾄｳ", "1/ｻﾄｳ", "1/ｻﾄｳ ﾀﾛｳ", "1/ｻﾄｳ"};
        QTest::newRow("full-width and half-width kana, blanks")
            << QStringList{"1/カトウ", "1/ｶﾄｳ", "1/ｶ ﾄｳ", "1/ｶﾄｳ ", "1/ かとう", "1/かとう"};
    }
    void listOrderAsTheDatabaseSorts()
    {
        QFETCH(QStringList, swimmers);
        TestFolder folder;
        addTeam("13001");
        // A "-" in the case data becomes a Null field; anything else is stored as written, the
        // empty string included.
        const auto field = [](const QString& v) { return v == QLatin1String("-") ? null() : QVariant(v); };
        int n = 0;
        for (const QString& a : swimmers)
            addSwimmer("13001", QStringLiteral("選手%1").arg(++n), QString(),
                       {{"男女性別", field(a.section('/', 0, 0))}, {"氏名カナ", field(a.section('/', 1))}});
        QList<qint64> expected;
        {
            Db db(DbFile::Main);
            // The expected order comes from the database itself with the same collation, so
            // ListSwimmers must reproduce it, with SeqNo breaking ties.
            Query q(db, QStringLiteral("SELECT SeqNo FROM 競技者情報 WHERE 団体番号 = '13001' "
                                       "ORDER BY 男女性別, 氏名カナ COLLATE %1, SeqNo")
                            .arg(KanaOrder::CollationName));
            q.exec();
            while (q.next())
                expected << q.value(QStringLiteral("SeqNo")).toLongLong();
        }
        QList<qint64> listed;
        for (const EntryRecords::ListedSwimmer& a : EntryRecords::ListSwimmers("13001").listed)
            listed << a.seqNo;
        QCOMPARE(listed, expected);
    }

    void timeSource()
    {
        TestFolder folder;
        addTeam("13001");
        // An organisation number that has no record is refused.
        QVERIFY(!EntryRecords::SetTimeSource("99999", "1"));
        // An empty source is stored as "2".
        QVERIFY(EntryRecords::SetTimeSource("13001", ""));
        QCOMPARE(fieldOf("登録団体情報", "エ使用種").toString(), QStringLiteral("2"));
        QVERIFY(EntryRecords::SetTimeSource("13001", "3"));
        QCOMPARE(fieldOf("登録団体情報", "エ使用種").toString(), QStringLiteral("3"));
    }

    void saveOfAGoneSwimmerFails()
    {
        TestFolder folder;
        try {
            // No athlete was added, so SeqNo 42 does not exist and the save must raise
            // NoCurrentRecord.
            EntryRecords::SaveEntries(42, flags({1}), b(144));
            QFAIL("no error raised");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), int(DbError::NoCurrentRecord));
        }
    }
};

QTEST_MAIN(TestEntryRecords)
#include "tst_entry_records.moc"
