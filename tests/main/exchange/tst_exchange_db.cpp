// The exchange's database side: which rows a selection takes, the loaders, the
// status stamps and the append of transferred athletes, inside the caller's
// transaction.
#include "AppError.h"
#include "Database.h"
#include "DirectQuery.h"
#include "ExchangeErrors.h"
#include "ExchangeLayouts.h"
#include "ExchangeRows.h"
#include "ExchangeFixture.h"
#include "ExchangeLoaders.h"
#include "ExchangeSelections.h"
#include "SwimmerAppender.h"
#include "MFileManager.h"
#include "TestSupport.h"

#include <QFile>
#include <QtTest>

using Fixture::s;

// QTest::addColumn and QFETCH need these value types registered as metatypes, because the data
// rows carry FieldValue, TeamCriteria and SwimmerCriteria directly.
Q_DECLARE_METATYPE(FieldValue)
Q_DECLARE_METATYPE(TeamCriteria)
Q_DECLARE_METATYPE(SwimmerCriteria)

namespace {

// Two more organisations: a name with a single quote and a "%", and one whose
// name holds "100" without the "%".
void moreTeams()
{
    // 02001 has status 1 and no export date, so the status and not-exported rows both pick it. Its
    // one '1' stands third in 種別, so the selection rows find it under Flags[2] and not Flags[0].
    // Its name has both a single quote and a literal "%".
    Fixture::insert(s("登録団体情報"), {{s("団体番号"), s("02001")}, {s("種別"), s("  1   ")},
                                        {s("団体名"), s("O'Brien 100%クラブ")}, {s("申請ステータス"), 1},
                                        {s("登録日付"), s("2002-04-23 00:00:00")}});
    // 03001 has a 種別 of six blanks, status 0, an export date and the earliest registration date.
    // The "to" date ranges reach it, and the not-exported and status rows never return it.
    Fixture::insert(s("登録団体情報"), {{s("団体番号"), s("03001")}, {s("種別"), s("      ")},
                                        {s("団体名"), s("100Xクラブ")}, {s("申請ステータス"), 0},
                                        {s("登録日付"), s("2002-03-01 00:00:00")}, {s("エクスポート日付"), s("2002-03-02 00:00:00")}});
}

// These four organisations make up the `all` list of teamSelection_data: the one numbered with
// five blanks, 01123, 02001 and 03001.
void allTeams()
{
    Fixture::team01123();
    Fixture::teamUnnumbered();
    moreTeams();
}

// Adds SeqNo 6 to the fixture's athletes, under 01123 with 異動済み "0". The expected orders put SeqNo
// 4 last, as it belongs to 02001.
void allSwimmers()
{
    Fixture::swimmers();
    // A single quote and a full-width blank in the name test that a name part containing a quote
    // is matched as text.
    Fixture::insert(s("競技者情報"), {{s("SeqNo"), 6}, {s("団体番号"), s("01123")}, {s("氏名漢字"), s("O'Neil　健")},
                                      {s("男女性別"), s("1")}, {s("生年月日"), s("1991/06/06")}, {s("異動済み"), s("0")}});
}

// Returns the organisation numbers in the order DBMLoadTeams appended them, so each comparison
// checks both which rows were chosen and their order.
QStringList teamNumbers(const TeamCriteria& c)
{
    QList<TeamRecord> list;
    MDBManager::DBMLoadTeams(list, c);
    QStringList out;
    for (const TeamRecord& r : list)
        out.append(r.団体番号);
    return out;
}

// The third argument false loads without the private fields; loadFillsOnlyWhatItMay shows those
// fields stay unset then and are filled with true.
QList<int> seqNos(const SwimmerCriteria& c)
{
    QList<SwimmerRecord> list;
    MDBManager::DBMLoadSwimmers(list, c, false);
    QList<int> out;
    for (const SwimmerRecord& r : list)
        out.append(r.SeqNo);
    return out;
}

// Builds swimmer criteria from the organisation `team` (an empty QString sets none), one key per
// (organisation number, SeqNo) pair, and the transfer mode. For example, keys("01123", {{"01123",
// 3}}, 2) asks for SeqNo 3 of 01123 only if it is transferred out.
SwimmerCriteria keys(const QString& team, std::initializer_list<std::pair<const char*, int>> ks, qint16 mode)
{
    SwimmerCriteria c;
    c.団体番号 = team;
    for (const auto& k : ks)
        c.Keys.append({QString::fromUtf8(k.first), k.second});
    c.TransferMode = mode;
    return c;
}

// The criteria with 1,100 more keys that name no athlete: past a thousand keys
// the rows are matched while they are read instead of looked up one by one.
SwimmerCriteria withManyKeys(SwimmerCriteria c)
{
    // Even i gives ("02001", 1000 + i) and odd i gives ("01123", 1000 + i), so SeqNos run from
    // 1000 to 2099. Together with the caller's keys this makes more than a thousand keys without
    // adding a match.
    for (int i = 0; i < 1100; ++i)
        c.Keys.append({i % 2 ? QStringLiteral("01123") : QStringLiteral("02001"), 1000 + i});
    return c;
}

// Reads one column of the row that the `where` text picks. The tests use QVariant::isNull on the
// result to tell a stored Null from an empty text.
QVariant field(const QString& table, const QString& column, const QString& where)
{
    return fieldOf(table, column, where);
}

} // namespace

// Each test opens a TestFolder before inserting fixture rows or calling MDBManager. The database
// file lives in that folder (Data/MINAMODB.mdb), so every test starts from its own copy.
class TestExchangeDb : public QObject {
    Q_OBJECT
private slots:
    // One TeamCriteria is changed row after row, and `c = {}` starts each group. Inside a group a
    // row inherits the earlier settings: "discipline 3" keeps Enabled and Flags[2] and only clears
    // Flags[0].
    void teamSelection_data()
    {
        QTest::addColumn<TeamCriteria>("criteria");
        QTest::addColumn<QStringList>("expected");
        // The unnumbered organisation's number is five blanks, and it sorts ahead of every digit
        // in number order.
        const QString blanks = QStringLiteral("     ");
        const QStringList all{blanks, QStringLiteral("01123"), QStringLiteral("02001"), QStringLiteral("03001")};
        TeamCriteria c;
        QTest::newRow("nothing set: every row, in number order") << c << all;
        c.団体番号 = QStringLiteral("01123");
        QTest::newRow("organisation number") << c << QStringList{QStringLiteral("01123")};
        c.団体番号 = blanks;
        // A number of five blanks is treated as no number at all, so every row returns, including
        // the row whose number is those blanks.
        QTest::newRow("five blanks count as not set") << c << all;
        c = {};
        c.団体名 = QStringLiteral("100%");
        // The pattern "100%" matches 02001's "O'Brien 100%クラブ" but not 03001's "100Xクラブ". That
        // shows the "%" is compared as a character and not as a wildcard.
        QTest::newRow("name part with a % taken literally") << c << QStringList{QStringLiteral("02001")};
        c.団体名 = QStringLiteral("O'Brien");
        QTest::newRow("name part with a single quote") << c << QStringList{QStringLiteral("02001")};
        c.団体名 = QStringLiteral("水泳");
        QTest::newRow("name part") << c << QStringList{QStringLiteral("01123")};
        c = {};
        c.種別.Enabled = true;
        // Enabled with no flag set filters nothing, and all four rows return.
        QTest::newRow("discipline filter without flags") << c << all;
        // Flags[i] stands for discipline i + 1, and a row is kept if any set flag matches. Here
        // disciplines 1 and 3 give the union: the blank-numbered row through discipline 1, and the
        // others through discipline 3.
        c.種別.Flags[0] = c.種別.Flags[2] = true;
        QTest::newRow("disciplines 1 or 3") << c << QStringList{blanks, QStringLiteral("01123"), QStringLiteral("02001")};
        c.種別.Flags[0] = false;
        QTest::newRow("discipline 3") << c << QStringList{QStringLiteral("01123"), QStringLiteral("02001")};
        c.種別.Enabled = false;
        // Flags[2] is still set from the row before, but without Enabled the flags are ignored.
        QTest::newRow("flags without Enabled") << c << all;
        c = {};
        c.申請ステータス = FieldValue::integer(1);
        QTest::newRow("status") << c << QStringList{blanks, QStringLiteral("02001")};
        c = {};
        c.NotExportedOnly = true;
        // 01123 and 03001 carry export dates (01123's is 2002-04-20 09:00:00, as the rollback test
        // reads back), so only the other two count as not exported.
        QTest::newRow("not exported") << c << QStringList{blanks, QStringLiteral("02001")};
        c = {};
        c.登録日付.Exact = QStringLiteral("2002-04-23 10:05:00");
        c.登録日付.From = QStringLiteral("2003");
        // Exact and From are both set, but only Exact is applied. The one row registered at
        // 2002-04-23 10:05:00 is returned.
        QTest::newRow("exact date wins") << c << QStringList{QStringLiteral("01123")};
        // The brace fields are Exact, From, To and Inclusive. Inclusive governs both ends of a
        // range.
        c.登録日付 = {QString(), QStringLiteral("2002-04-23 10:05:00"), QString(), true};
        QTest::newRow("from, inclusive") << c << QStringList{blanks, QStringLiteral("01123")};
        c.登録日付.Inclusive = false;
        // Exclusive drops 01123, whose date is exactly the From bound.
        QTest::newRow("from, exclusive") << c << QStringList{blanks};
        c.登録日付 = {QString(), QStringLiteral("2002-04-23 00:00:00"), QStringLiteral("2002-04-23 10:05:00"), true};
        // 02001 at 00:00:00 and 01123 at 10:05:00 sit on the two bounds. Inclusive keeps both; the
        // exclusive row after it keeps neither and returns an empty list.
        QTest::newRow("between, inclusive") << c << QStringList{QStringLiteral("01123"), QStringLiteral("02001")};
        c.登録日付.Inclusive = false;
        QTest::newRow("between, exclusive") << c << QStringList{};
        c.登録日付 = {QString(), QString(), QStringLiteral("2002-04-23 10:05:00"), false};
        // Before 10:05:00 on 2002-04-23 come 02001 at midnight that day and 03001 in March. 01123
        // sits on the bound and is left out.
        QTest::newRow("to, exclusive") << c << QStringList{QStringLiteral("02001"), QStringLiteral("03001")};
        // The system's own date texts find the dates they name.
        c.登録日付 = {QStringLiteral("2002/04/23 10:05:00"), QString(), QString(), false};
        // A slash-form date text matches the stored dash-form date it names.
        QTest::newRow("exact date as yyyy/mm/dd hh:mm:ss") << c << QStringList{QStringLiteral("01123")};
        // A To date without a time is read as midnight. Exclusive therefore drops 02001,
        // registered at exactly 2002-04-23 00:00:00, and keeps only 03001; the inclusive row below
        // adds 02001 back.
        c.登録日付 = {QString(), QString(), QStringLiteral("2002/04/23"), false};
        QTest::newRow("to a date without time, exclusive") << c << QStringList{QStringLiteral("03001")};
        c.登録日付.Inclusive = true;
        QTest::newRow("to a date without time, inclusive") << c << QStringList{QStringLiteral("02001"), QStringLiteral("03001")};
    }

    // The fixture rows go into the fresh database of the TestFolder before the criteria are
    // loaded.
    void teamSelection()
    {
        QFETCH(TeamCriteria, criteria);
        QFETCH(QStringList, expected);
        TestFolder folder;
        allTeams();
        QCOMPARE(teamNumbers(criteria), expected);
    }

    // Like teamSelection_data, one SwimmerCriteria is reused and reset with `c = {}` between
    // groups, except for the rows built by keys().
    void swimmerSelection_data()
    {
        QTest::addColumn<SwimmerCriteria>("criteria");
        QTest::addColumn<QList<int>>("expected");
        SwimmerCriteria c;
        // With no filter, rows come in organisation order and then SeqNo order. SeqNo 4 belongs to
        // 02001, so it comes after 01123's 1, 2, 3, 5 and 6.
        QTest::newRow("nothing set: organisation and SeqNo order") << c << QList<int>{1, 2, 3, 5, 6, 4};
        c.団体番号 = QStringLiteral("01123");
        QTest::newRow("organisation") << c << QList<int>{1, 2, 3, 5, 6};
        // Mode 1 keeps keyed athletes not transferred out. SeqNo 3 is transferred out (the mode-2
        // row returns it), and SeqNo 5's transfer mark is Null, so only 1 remains.
        QTest::newRow("registration: not transferred out, Null mark left out")
            << keys(QStringLiteral("01123"), {{"01123", 1}, {"01123", 3}, {"01123", 5}}, 1) << QList<int>{1};
        // Mode 2 takes only athletes marked as transferred out. SeqNo 1 is not, so of keys 1 and 3
        // only 3 returns.
        QTest::newRow("only transferred out")
            << keys(QStringLiteral("01123"), {{"01123", 1}, {"01123", 3}}, 2) << QList<int>{3};
        // Mode 0 ignores the transfer mark and returns every keyed athlete that exists, including
        // 5 with its Null mark.
        QTest::newRow("transfer export takes every keyed athlete")
            << keys(QStringLiteral("01123"), {{"01123", 3}, {"01123", 5}}, 0) << QList<int>{3, 5};
        // Keys are a set: the order they are given in and any repeats do not change the result,
        // which stays in SeqNo order.
        QTest::newRow("a key given twice gives one athlete")
            << keys(QStringLiteral("01123"), {{"01123", 2}, {"01123", 1}, {"01123", 2}}, 0) << QList<int>{1, 2};
        // The eleven keys bind as parameters named like :w1 up to two digits, so :w1 must stay
        // distinct from :w10 and :w11. SeqNos 4, 7 to 11 name no 01123 athlete, which leaves 1, 2,
        // 3, 5 and 6.
        QTest::newRow("more than nine keys (placeholders :w1 and :w10 apart)")
            << keys(QStringLiteral("01123"),
                    {{"01123", 9}, {"01123", 8}, {"01123", 7}, {"01123", 6}, {"01123", 5}, {"01123", 4},
                     {"01123", 3}, {"01123", 2}, {"01123", 1}, {"01123", 10}, {"01123", 11}},
                    0)
            << QList<int>{1, 2, 3, 5, 6};
        // A key matches on both organisation and SeqNo. ("02001", 2) finds nothing, because SeqNo
        // 2 is in 01123, and the result comes in organisation order.
        QTest::newRow("keys of two organisations")
            << keys(QString(), {{"01123", 1}, {"02001", 4}, {"02001", 2}}, 0) << QList<int>{1, 4};
        // Past a thousand keys, rows are matched as they are read. This must give the same result
        // as the lookup path in the row above, whatever order the keys are given in.
        QTest::newRow("many keys of two organisations")
            << withManyKeys(keys(QString(), {{"02001", 4}, {"01123", 1}, {"02001", 2}}, 0)) << QList<int>{1, 4};
        // With many keys, mode 1 still drops SeqNo 3 (transferred out) and SeqNo 5 (Null mark).
        QTest::newRow("many keys, not transferred out")
            << withManyKeys(keys(QStringLiteral("01123"), {{"01123", 5}, {"01123", 3}, {"01123", 1}}, 1))
            << QList<int>{1};
        c = {};
        c.氏名漢字 = QStringLiteral("田");
        QTest::newRow("name part") << c << QList<int>{1, 3};
        c.氏名漢字 = QStringLiteral("O'Neil");
        // The single quote is matched as part of the name, and only SeqNo 6 has it.
        QTest::newRow("name with a single quote") << c << QList<int>{6};
        c = {};
        c.男女性別 = QStringLiteral("2");
        QTest::newRow("sex") << c << QList<int>{2, 4};
        c = {};
        c.選手学種 = QStringLiteral("5");
        QTest::newRow("school category") << c << QList<int>{1};
        c = {};
        c.登録番号 = QStringLiteral("1234567");
        QTest::newRow("registration number") << c << QList<int>{1};
        c = {};
        c.申請ステータス = FieldValue::integer(2);
        QTest::newRow("status") << c << QList<int>{1};
        c = {};
        c.登録日付.Exact = QStringLiteral("2002-04-23 10:05:00");
        QTest::newRow("registration date") << c << QList<int>{1, 3};
    }

    void swimmerSelection()
    {
        QFETCH(SwimmerCriteria, criteria);
        QFETCH(QList<int>, expected);
        TestFolder folder;
        allSwimmers();
        QCOMPARE(seqNos(criteria), expected);
    }

    // A criteria with nothing set builds no clause at all. A set value never enters the clause
    // text: its quote survives only in the values map under :w1.
    void clauseCarriesValuesAsParameters()
    {
        TeamCriteria c;
        QVERIFY(MDBManager::DBMMakeWhere_Team(c).clause.isEmpty());
        c.団体番号 = QStringLiteral("12'345");
        const MDBManager::Where w = MDBManager::DBMMakeWhere_Team(c);
        QCOMPARE(w.clause, QStringLiteral("WHERE 団体番号 = :w1 "));
        QCOMPARE(w.values.value(QStringLiteral(":w1")).toString(), QStringLiteral("12'345"));
        QVERIFY(MDBManager::DBMMakeWhere_Swimmer(SwimmerCriteria{}).clause.isEmpty());
    }

    // Loading with false leaves the private and stamp fields unset, which is not the same as Null.
    // The returned count, 3, is the number of records appended.
    void loadFillsOnlyWhatItMay()
    {
        TestFolder folder;
        allSwimmers();
        QList<SwimmerRecord> list;
        QCOMPARE(MDBManager::DBMLoadSwimmers(list, keys(QStringLiteral("01123"), {{"01123", 1}, {"01123", 2}, {"01123", 3}}, 0), false), 3);
        const SwimmerRecord& s1 = list[0];
        QCOMPARE(s1.氏名漢字, FieldValue::text(s("山田　太郎")));
        QCOMPARE(s1.状管理Ｗ, FieldValue::text(QStringLiteral("W1")));
        QCOMPARE(s1.申請ステータス, qint16(2));
        QVERIFY(s1.選手EMID.isUnset());
        QVERIFY(s1.自宅[1].isUnset());
        QVERIFY(s1.大会申込.isUnset());
        QVERIFY(s1.機密保護.isUnset());
        for (const FieldValue& v : s1.長水TIME)
            QVERIFY(v.isUnset());
        QVERIFY(s1.エクスポート日付.isUnset());
        QVERIFY(s1.異動済み.isUnset());
        // A short discipline string leaves empty trailing flags; a Null one six Nulls.
        QCOMPARE(list[1].選手種目[0], FieldValue::text(QStringLiteral("1")));
        QCOMPARE(list[1].選手種目[5], FieldValue::text(QString()));
        for (const FieldValue& v : list[2].選手種目)
            QVERIFY(v.isNull());

        // With private fields loaded, 自宅 slot 3 and the security and competition-entry fields are
        // filled, but slot 0 still stays unset. The entry text keeps its blanks: "1   1" plus 18
        // more makes 23 characters.
        QList<SwimmerRecord> priv;
        MDBManager::DBMLoadSwimmers(priv, keys(QStringLiteral("01123"), {{"01123", 1}}, 0), true);
        QCOMPARE(priv[0].自宅[3], FieldValue::text(s("ｱﾊﾟｰﾄ\\101"))); // slot 4: 自宅住後
        QVERIFY(priv[0].自宅[0].isUnset());
        QCOMPARE(priv[0].機密保護, FieldValue::text(QStringLiteral("5678")));
        QCOMPARE(priv[0].大会申込, FieldValue::text(QStringLiteral("1   1") + QString(18, QLatin1Char(' '))));

        // Nothing found: 0, the list as it was.
        QList<TeamRecord> teams{TeamRecord{}};
        TeamCriteria none;
        none.団体番号 = QStringLiteral("99999");
        QCOMPARE(MDBManager::DBMLoadTeams(teams, none), 0);
        QCOMPARE(teams.size(), 1);
    }

    // A Null where the record keeps a text or a number stops the load with "invalid
    // use of Null"; the rows before it stay in the list.
    void nullThatCannotBeConvertedStopsTheLoad()
    {
        TestFolder folder;
        allTeams();
        // 09999 gets only a number and a 種別, so its other columns are Null. It sorts after the
        // four fixture rows in number order, so those four are appended before the Null stops the
        // load.
        Fixture::insert(s("登録団体情報"), {{s("団体番号"), s("09999")}, {s("種別"), s("1")}});
        QList<TeamRecord> list;
        const AppError e = errorOf([&] { MDBManager::DBMLoadTeams(list, TeamCriteria{}); });
        QCOMPARE(e.number(), ExchangeError::InvalidUseOfNull);
        QCOMPARE(e.source(), QStringLiteral("MDBManager::DBMLoadTeams"));
        QCOMPARE(list.size(), 4);
    }

    // The stamp date is given as "2002/05/10 12:34:56" and is stored as "2002-05-10 12:34:56".
    // Only the organisation the criteria name changes: 03001 keeps status 0 and 02001 keeps its
    // Null export date.
    void statusStamps()
    {
        TestFolder folder;
        allTeams();
        allSwimmers();
        TeamCriteria team;
        team.団体番号 = QStringLiteral("01123");
        MDBManager::DBMSetAppStatus_Team(team, 1, QStringLiteral("2002/05/10 12:34:56"));
        QCOMPARE(field(s("登録団体情報"), s("申請ステータス"), s("団体番号 = '01123'")).toInt(), 1);
        QCOMPARE(field(s("登録団体情報"), s("エクスポート日付"), s("団体番号 = '01123'")).toString(),
                 QStringLiteral("2002-05-10 12:34:56"));
        QCOMPARE(field(s("登録団体情報"), s("申請ステータス"), s("団体番号 = '03001'")).toInt(), 0);
        QVERIFY(field(s("登録団体情報"), s("エクスポート日付"), s("団体番号 = '02001'")).isNull());

        // Registration: the keyed athletes not transferred out; the marks stay.
        MDBManager::DBMSetAppStatus_Swimmer(keys(QStringLiteral("01123"), {{"01123", 1}, {"01123", 3}, {"01123", 5}}, 1),
                                            1, QStringLiteral("2002/05/10 12:34:56"), 0);
        // Of keys 1, 3 and 5 under mode 1, only SeqNo 1 receives the date, for the reasons
        // swimmerSelection shows. Its 異動済み and 主副登録 stay as they were.
        QCOMPARE(countRows(s("競技者情報"), s("エクスポート日付 = '2002-05-10 12:34:56'")), 1);
        QCOMPARE(field(s("競技者情報"), s("申請ステータス"), s("SeqNo = 1")).toInt(), 1);
        QCOMPARE(field(s("競技者情報"), s("異動済み"), s("SeqNo = 1")).toString(), QStringLiteral("0"));
        QCOMPARE(field(s("競技者情報"), s("主副登録"), s("SeqNo = 1")).toString(), QStringLiteral("1"));

        // A transfer also marks the athletes transferred out and not registered.
        MDBManager::DBMSetAppStatus_Swimmer(keys(QStringLiteral("01123"), {{"01123", 2}, {"01123", 5}}, 0), 1,
                                            QStringLiteral("2002/05/11 08:00:00"), 1);
        // Mode 0 with keys 2 and 5 sets 異動済み to "1", 主副登録 to "3" and the export date on both.
        // SeqNo 6 was not keyed, so its mark stays "0" (checked after the loop).
        for (const char* where : {"SeqNo = 2", "SeqNo = 5"}) {
            QCOMPARE(field(s("競技者情報"), s("異動済み"), s(where)).toString(), QStringLiteral("1"));
            QCOMPARE(field(s("競技者情報"), s("主副登録"), s(where)).toString(), QStringLiteral("3"));
            QCOMPARE(field(s("競技者情報"), s("エクスポート日付"), s(where)).toString(),
                     QStringLiteral("2002-05-11 08:00:00"));
        }
        QCOMPARE(field(s("競技者情報"), s("異動済み"), s("SeqNo = 6")).toString(), QStringLiteral("0"));

        // Many keys stamp only the athletes they name.
        MDBManager::DBMSetAppStatus_Swimmer(withManyKeys(keys(QStringLiteral("01123"), {{"01123", 6}}, 0)), 1,
                                            QStringLiteral("2002/05/13 08:00:00"), 0);
        // The 1,100 extra keys name no athlete, so exactly one row, SeqNo 6, carries the new date.
        QCOMPARE(countRows(s("競技者情報"), s("エクスポート日付 = '2002-05-13 08:00:00'")), 1);
        QCOMPARE(field(s("競技者情報"), s("エクスポート日付"), s("SeqNo = 6")).toString(),
                 QStringLiteral("2002-05-13 08:00:00"));

        // No row matched: no error, nothing stamped.
        MDBManager::DBMSetAppStatus_Swimmer(keys(QStringLiteral("77777"), {{"77777", 1}}, 0), 1,
                                            QStringLiteral("2002/05/12 08:00:00"), 2);
        // Organisation 77777 has no athletes. The call raises nothing and the date appears on no
        // row.
        QCOMPARE(countRows(s("競技者情報"), s("エクスポート日付 = '2002-05-12 08:00:00'")), 0);

        // A date text that reads as no date raises an error, with the stamping method named as its
        // source.
        const AppError e =
            errorOf([&] { MDBManager::DBMSetAppStatus_Team(team, 1, QStringLiteral("someday")); });
        QCOMPARE(e.source(), QStringLiteral("MDBManager::DBMSetAppStatus_Team"));
    }

    // Athletes taken in from another organisation's transfer file go in under the
    // receiving organisation's number, with status 0 and the table's defaults.
    void transferredSwimmersAreAppended()
    {
        TestFolder folder;
        const QString path = folder.file(QStringLiteral("Krnmerdt.csv"));
        // The golden transfer file is written under the exchange file's name, Krnmerdt.csv, and
        // its two records are read and then appended under 03003. Both calls return 2.
        Fixture::writeBytes(path, Fixture::golden("krnmerdt_transfer.csv"));
        QList<SwimmerRecord> list;
        QCOMPARE(MFileManager::FMReadCSV_Swimmer(list, path), 2);
        QCOMPARE(MDBManager::DBMSaveChanged(list, QStringLiteral("03003")), 2);
        QCOMPARE(countRows(s("競技者情報"), s("団体番号 = '03003'")), 2);
        // The name as the athlete page lays it out.
        const QString first = s("氏名漢字 = '山田　太郎　　　'");
        // Appended athletes start with status 0, the mark "0" and no export date, whatever the
        // file carried for these fields.
        QCOMPARE(field(s("競技者情報"), s("申請ステータス"), first).toInt(), 0);
        QCOMPARE(field(s("競技者情報"), s("異動済み"), first).toString(), QStringLiteral("0"));
        QVERIFY(field(s("競技者情報"), s("エクスポート日付"), first).isNull());
        // Its number fails its check digit: it came with the athlete, kept as it is.
        QCOMPARE(field(s("競技者情報"), s("登録番号"), first).toString(), QStringLiteral("1234567"));
        // The birth date is stored in the yyyy/mm/dd form; appendedBirthDateIsReformatted covers
        // the other forms.
        QCOMPARE(field(s("競技者情報"), s("生年月日"), first).toString(), QStringLiteral("1990/01/15"));
        QCOMPARE(field(s("競技者情報"), s("選手種目"), first).toString(), QStringLiteral("1 1   "));
        QCOMPARE(field(s("競技者情報"), s("状管理Ｗ"), first).toString(), QStringLiteral("W1"));
        QCOMPARE(field(s("競技者情報"), s("期中異動"), first).toString(), QStringLiteral("1"));
        QCOMPARE(field(s("競技者情報"), s("登録日付"), first).toString(), QStringLiteral("2002-04-23 10:05:00"));
        // 予備２０ is not filled from the file; it holds the value the table gives a new row.
        QCOMPARE(field(s("競技者情報"), s("予備２０"), first).toString(), s("予備"));
        // Competition entries arrive as the empty text, missing private data as Null.
        QVERIFY(!field(s("競技者情報"), s("大会申込"), first).isNull());
        QCOMPARE(field(s("競技者情報"), s("大会申込"), first).toString(), QString());
        QVERIFY(field(s("競技者情報"), s("選手EMID"), first).isNull());
        QCOMPARE(field(s("競技者情報"), s("長水TIME"), first).toString(), QString());
        const QString second = s("氏名漢字 = '鈴木　花子　　　'");
        QCOMPARE(field(s("競技者情報"), s("生年月日"), second).toString(), QStringLiteral("1992/12/01"));
        QVERIFY(field(s("競技者情報"), s("登録番号"), second).isNull());
    }

    // The birth date goes in as "yyyy/mm/dd" whatever date form the file gave.
    void appendedBirthDateIsReformatted_data()
    {
        // The two-digit year rows show that 85 becomes 1985 and 05 becomes 2005. A text that is no
        // date is stored unchanged, and Null stays Null.
        QTest::addColumn<FieldValue>("given");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("yyyy/mm/dd") << FieldValue::text(QStringLiteral("1992/12/01")) << QVariant(QStringLiteral("1992/12/01"));
        QTest::newRow("one-digit day, dashes") << FieldValue::text(QStringLiteral("1992-12-1")) << QVariant(QStringLiteral("1992/12/01"));
        QTest::newRow("a date item") << FieldValue::dateTime(QDate(1992, 12, 1)) << QVariant(QStringLiteral("1992/12/01"));
        QTest::newRow("old edition yy/mm/dd, 1900s") << FieldValue::text(QStringLiteral("85/03/03")) << QVariant(QStringLiteral("1985/03/03"));
        QTest::newRow("old edition yy/mm/dd, 2000s") << FieldValue::text(QStringLiteral("05/04/01")) << QVariant(QStringLiteral("2005/04/01"));
        QTest::newRow("no date: as given") << FieldValue::text(QStringLiteral("不明")) << QVariant(s("不明"));
        QTest::newRow("Null stays Null") << FieldValue::null() << QVariant();
    }

    // The record has only a name, a sex and the birth date under test. The fresh folder holds no
    // 03003 athletes, so the row read back is this one.
    void appendedBirthDateIsReformatted()
    {
        QFETCH(FieldValue, given);
        QFETCH(QVariant, stored);
        TestFolder folder;
        SwimmerRecord r;
        r.氏名漢字 = FieldValue::text(s("転入　選手"));
        r.男女性別 = FieldValue::text(QStringLiteral("1"));
        r.生年月日 = given;
        QCOMPARE(MDBManager::DBMSaveChanged({r}, QStringLiteral("03003")), 1);
        const QVariant v = field(s("競技者情報"), s("生年月日"), s("団体番号 = '03003'"));
        // Null and an empty text both give an empty toString, so isNull is compared on its own.
        QCOMPARE(v.isNull(), stored.isNull());
        QCOMPARE(v.toString(), stored.toString());
    }

    // The record is loaded with its private fields so its copy is complete. The copy, renamed, is
    // prepended, so it is appended first and the original then fails as a duplicate.
    void duplicateSwimmerIs3022AndRollsBack()
    {
        TestFolder folder;
        allSwimmers();
        QList<SwimmerRecord> list;
        MDBManager::DBMLoadSwimmers(list, keys(QStringLiteral("01123"), {{"01123", 1}}, 0), true);
        SwimmerRecord fresh = list[0];
        fresh.氏名漢字 = FieldValue::text(s("新人　一号"));
        list.prepend(fresh); // appended first, then the duplicate fails
        const int before = countRows(s("競技者情報"));
        {
            Db db(DbFile::Main);
            Transaction t(db);
            const AppError e = errorOf([&] { MDBManager::DBMSaveChanged(list, QStringLiteral("03003")); });
            QCOMPARE(e.number(), DbError::DuplicateKey);
            QCOMPARE(e.source(), QStringLiteral("MDBManager::DBMSaveChanged"));
            // Inside the transaction the first append is still visible, one row more than before.
            // When the block ends without a commit, the rollback removes it.
            QCOMPARE(countRows(s("競技者情報")), before + 1);
        }
        QCOMPARE(countRows(s("競技者情報")), before);
    }

    // The database file is moved away so any opening of it would fail. An empty list returns 0,
    // which shows nothing was opened, and the file is then moved back.
    void emptyListOpensNothing()
    {
        TestFolder folder;
        const QString db = folder.file(QStringLiteral("Data/MINAMODB.mdb"));
        QVERIFY(QFile::rename(db, db + QStringLiteral(".away")));
        QCOMPARE(MDBManager::DBMSaveChanged({}, QStringLiteral("03003")), 0);
        QVERIFY(QFile::rename(db + QStringLiteral(".away"), db));
    }

    // A row's line written straight from the stored bytes is the line of its items
    // in their column's forms; a value that needs its conversion, or that the file
    // cannot carry, is left to that general way with nothing written.
    void rowLinesTakeOnlyPlainValues_data()
    {
        // `stored` is spliced as an SQL literal into an UPDATE on SeqNo 2, so it can be NULL, a
        // blob such as x'41' or an expression with char(10). `taken` says whether the direct row
        // writer accepts the stored value.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored"); // an SQL literal
        QTest::addColumn<bool>("taken");
        QTest::newRow("kanji and a full-width blank") << s("氏名漢字") << s("'山田　太郎'") << true;
        QTest::newRow("half-width kana, a comma, outer blanks") << s("氏名漢字") << s("' ﾔﾏﾀﾞ, ﾀﾛｳ '") << true;
        QTest::newRow("the empty text") << s("氏名漢字") << s("''") << true;
        QTest::newRow("Null in a text column") << s("氏名漢字") << s("NULL") << true;
        // Stored in a text column, 1234567 still counts as plain. The row "1.5" below shows a
        // number given to a text column is kept as its text.
        QTest::newRow("a whole number in a text column") << s("登録番号") << s("1234567") << true;
        QTest::newRow("a negative whole number in a number column") << s("申請ステータス") << s("-3") << true;
        QTest::newRow("Null in a date column") << s("登録日付") << s("NULL") << true;
        QTest::newRow("a number given to a text column is stored as its text") << s("登録番号") << s("1.5") << true;
        // The number column takes whole numbers only here: 2.5 and the text 'x7' are both left to
        // the general way.
        QTest::newRow("a real in a number column") << s("申請ステータス") << s("2.5") << false;
        QTest::newRow("letters in a number column") << s("申請ステータス") << s("'x7'") << false;
        QTest::newRow("bytes (a blob) in a text column") << s("氏名漢字") << s("x'41'") << false;
        // A stored date text is refused by the direct writer, and the general writer gives it its
        // date form.
        QTest::newRow("a date") << s("登録日付") << s("'2002-04-23 10:05:00'") << false;
        QTest::newRow("a double quote") << s("氏名漢字") << s("'山田\"太郎'") << false;
        QTest::newRow("a line break") << s("氏名漢字") << s("'山田' || char(10) || '太郎'") << false;
        QTest::newRow("a character the code page has only one way") << s("氏名漢字") << s("'山田〜'") << false;
        QTest::newRow("a character beyond the basic plane") << s("氏名漢字") << s("'𠮷田'") << false;
    }

    // A "head" line is written first, so the check can prove a refused row adds nothing. On
    // refusal the bytes equal the head alone, with one CRLF.
    void rowLinesTakeOnlyPlainValues()
    {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(bool, taken);
        TestFolder folder;
        allSwimmers();
        const QString table = s("競技者情報");
        const QStringList columns{s("SeqNo"), column, s("男女性別")};
        Db db(DbFile::Main);
        // The column name and the literal are spliced into the statement text, so each stored
        // value arrives exactly as its data row spells it.
        db.execute(QStringLiteral("UPDATE 競技者情報 SET %1 = %2 WHERE SeqNo = 2").arg(column, stored));
        DirectQuery direct(db, QStringLiteral("SELECT rowid, %1 FROM 競技者情報 WHERE SeqNo = 2").arg(columns.join(QLatin1Char(','))));
        QVERIFY(direct.next());
        ExchangeWriter fast(QStringLiteral("fast.csv"));
        fast.writeLine({FieldValue::text(QStringLiteral("head"))});
        const QByteArray head = fast.bytes();
        QCOMPARE(ExchangeRowLines(table, columns, 1).write(fast, direct), taken);
        if (!taken) {
            QCOMPARE(fast.bytes(), head);
            QCOMPARE(int(fast.bytes().count("\r\n")), 1);
            return;
        }
        // The accepted case is checked against the general path: the same row read with SELECT *
        // and laid out by ExchangeLayout::RowItems must give identical bytes and two CRLFs.
        Query row(db, QStringLiteral("SELECT * FROM 競技者情報 WHERE SeqNo = 2"));
        row.exec();
        QVERIFY(row.next());
        ExchangeWriter general(QStringLiteral("general.csv"));
        general.writeLine({FieldValue::text(QStringLiteral("head"))});
        general.writeLine(ExchangeLayout::RowItems(row, table, columns));
        QCOMPARE(fast.bytes(), general.bytes());
        QCOMPARE(int(fast.bytes().count("\r\n")), 2);
    }

    // Loaders and stamps work in the caller's transaction: what they did is seen
    // inside it and gone when it is rolled back.
    void insideARolledBackTransactionNothingRemains()
    {
        TestFolder folder;
        allTeams();
        allSwimmers();
        TeamCriteria team;
        team.団体番号 = QStringLiteral("01123");
        const SwimmerCriteria swimmers = keys(QStringLiteral("01123"), {{"01123", 1}, {"01123", 2}}, 0);
        const int rows = countRows(s("競技者情報"));
        {
            Db db(DbFile::Main);
            Transaction t(db);
            MDBManager::DBMSetAppStatus_Team(team, 1, QStringLiteral("2002/05/10 12:00:00"));
            MDBManager::DBMSetAppStatus_Swimmer(swimmers, 1, QStringLiteral("2002/05/10 12:00:00"), 2);
            SwimmerRecord newcomer;
            newcomer.氏名漢字 = FieldValue::text(s("新人　二号"));
            newcomer.男女性別 = FieldValue::text(QStringLiteral("1"));
            newcomer.生年月日 = FieldValue::text(QStringLiteral("2000/01/01"));
            QCOMPARE(MDBManager::DBMSaveChanged({newcomer}, QStringLiteral("01123")), 1);
            QList<TeamRecord> teams;
            MDBManager::DBMLoadTeams(teams, team);
            QCOMPARE(teams[0].申請ステータス, qint16(1));
            QList<SwimmerRecord> list;
            MDBManager::DBMLoadSwimmers(list, swimmers, false);
            QCOMPARE(list[0].主副登録, FieldValue::text(QStringLiteral("3")));
        }
        QCOMPARE(countRows(s("競技者情報")), rows);
        QCOMPARE(field(s("登録団体情報"), s("申請ステータス"), s("団体番号 = '01123'")).toInt(), 0);
        QCOMPARE(field(s("登録団体情報"), s("エクスポート日付"), s("団体番号 = '01123'")).toString(),
                 QStringLiteral("2002-04-20 09:00:00"));
        QCOMPARE(field(s("競技者情報"), s("異動済み"), s("SeqNo = 2")).toString(), QStringLiteral("0"));
        QCOMPARE(field(s("競技者情報"), s("主副登録"), s("SeqNo = 1")).toString(), QStringLiteral("1"));
        // No athlete keeps status 1 after the rollback: SeqNo 1 was loaded with status 2, and the
        // stamp's 1 is gone.
        QCOMPARE(countRows(s("競技者情報"), s("申請ステータス = 1")), 0);
    }
};

// QTEST_MAIN supplies main and runs every private slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestExchangeDb)
#include "tst_exchange_db.moc"
