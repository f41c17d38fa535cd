// The choice of the athletes to submit, without a screen: the rows the lists are
// filled from, the export keys, the newest export date and the condition moves.
#include "Database.h"
#include "ExchangeFixture.h"
#include "SubmissionSelection.h"
#include "TestSupport.h"

#include <QtTest>

using Fixture::s;
using SubmissionSelection::SwimmerRow;

namespace {

QString joined(const SwimmerRow& r) { return r.toList().join(QLatin1Char('|')); }

// A row with the cells the conditions read: column 2 (name), 9 (export date), 11.
QStringList row(const char* name, const char* exportDate, const char* transferred = "")
{
    QStringList r(SubmissionSelection::SwimmerRowCells);
    r[1] = s(name);
    r[8] = s(exportDate);
    r[9] = QStringLiteral("1");
    r[10] = s(transferred);
    return r;
}

// The condition's move over whole rows, as the page hands on their two columns.
SubmissionSelection::ConditionMove conditionMove(const QString& condition, const QList<QStringList>& rows,
                                                 const QString& lastExport)
{
    QStringList exportDates, transferred;
    for (const QStringList& r : rows) {
        exportDates.append(r[SubmissionSelection::ColExportDate - 1]);
        transferred.append(r[SubmissionSelection::ColTransferred - 1]);
    }
    return SubmissionSelection::RowsForCondition(condition, exportDates, transferred, lastExport);
}

void exportedSwimmer(int seqNo, const char* team, const QVariant& exportDate)
{
    Fixture::insert(s("競技者情報"), {{s("SeqNo"), seqNo}, {s("団体番号"), s(team)}, {s("主副登録"), s("1")},
                                      {s("氏名漢字"), QStringLiteral("選手%1").arg(seqNo)}, {s("男女性別"), s("1")},
                                      {s("生年月日"), QStringLiteral("1990/01/%1").arg(seqNo, 2, 10, QLatin1Char('0'))},
                                      {s("エクスポート日付"), exportDate}, {s("異動済み"), s("0")}});
}

} // namespace

class TestSubmissionSelection : public QObject {
    Q_OBJECT
private slots:
    // Athletes transferred out (3) or marked Null (5) are never listed; the cells
    // take the forms of the athlete list; relay teams of the organisation only.
    void listsOfTheTeam()
    {
        TestFolder folder;
        Fixture::swimmers();
        Fixture::relays();
        const SubmissionSelection::Lists lists = SubmissionSelection::LoadSubmissionLists(QStringLiteral("01123"));
        QCOMPARE(lists.swimmers.size(), 2);
        QCOMPARE(joined(lists.swimmers[0]), s("1234567|山田　太郎|男子|1990/01/15|主|5:一般|3|競泳　水球　|"
                                              "2002/04/01 08:00:00|1||01123"));
        QCOMPARE(joined(lists.swimmers[1]), s("|鈴木　花子|女子|1992/12/01|副|4:大学|2|競泳　||2||01123"));

        QCOMPARE(lists.relays.size(), 2);
        const auto relay = [](const SubmissionSelection::RelayRow& r) { return QStringList(r.begin(), r.end()).join('|'); };
        QCOMPARE(relay(lists.relays[0]), s("フリー|男子|05|200|ナギサＡ|ﾅｷﾞｻA| 4:05.10"));
        QCOMPARE(relay(lists.relays[1]), s("メドレー|混合| |100|ﾅｷﾞｻB|ﾅｷﾞｻB| "));
    }

    // Without an organisation number: every organisation's athletes, no relay team;
    // an athlete registered neither main nor sub is read as "外" (not offered).
    void listsOfEveryTeam()
    {
        TestFolder folder;
        Fixture::swimmers();
        Fixture::relays();
        const SubmissionSelection::Lists lists = SubmissionSelection::LoadSubmissionLists(QString());
        QCOMPARE(lists.swimmers.size(), 3);
        QCOMPARE(lists.swimmers[2].at(1).toString(), s("他団体　選手"));
        QCOMPARE(lists.swimmers[2].at(SubmissionSelection::ColTeamNo - 1).toString(), s("02001"));   // its own organisation
        QCOMPARE(lists.swimmers[2].at(4).toString(), s("外"));
        QVERIFY(!SubmissionSelection::isOffered(lists.swimmers[2]));
        QVERIFY(lists.relays.isEmpty());
    }

    // The kind of registration as the athlete page reads it: a digit of either
    // width, the blanks around it left out; any other value is "外", not offered.
    void kindOfRegistrationAsThePageReadsIt_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("main") << QVariant(s("1")) << s("主");
        QTest::newRow("main in a full-width digit") << QVariant(s("１")) << s("主");
        QTest::newRow("sub in a full-width digit between blanks") << QVariant(s(" ２　")) << s("副");
        QTest::newRow("not registered in a full-width digit") << QVariant(s("３")) << s("外");
        QTest::newRow("none") << QVariant() << s("外");
        QTest::newRow("a letter") << QVariant(s("a")) << s("外");
        QTest::newRow("two digits") << QVariant(s("11")) << s("外");
    }
    void kindOfRegistrationAsThePageReadsIt()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        TestFolder folder;
        Fixture::insert(s("競技者情報"), {{s("SeqNo"), 1}, {s("団体番号"), s("01123")}, {s("主副登録"), stored},
                                          {s("氏名漢字"), s("山田　太郎")}, {s("男女性別"), s("1")},
                                          {s("生年月日"), s("1990/01/15")}, {s("異動済み"), s("0")}});
        const SubmissionSelection::Lists lists = SubmissionSelection::LoadSubmissionLists(QStringLiteral("01123"));
        QCOMPARE(lists.swimmers.size(), 1);
        QCOMPARE(lists.swimmers[0].at(SubmissionSelection::ColMainSub - 1).toString(), shown);
        QCOMPARE(SubmissionSelection::isOffered(lists.swimmers[0]), shown != s("外"));
    }

    void exportKeys_data()
    {
        QTest::addColumn<QStringList>("column10");
        QTest::addColumn<QString>("team");
        QTest::addColumn<QString>("expected");
        QTest::newRow("up to the first blank row") << QStringList{"3", "12", " ", "7"} << "01123" << "01123:3 01123:12";
        QTest::newRow("empty list") << QStringList{} << "01123" << "";
        QTest::newRow("first row empty") << QStringList{"", "4"} << "01123" << "";
        QTest::newRow("empty organisation number carried") << QStringList{"5"} << "" << ":5";
    }

    void exportKeys()
    {
        QFETCH(QStringList, column10);
        QFETCH(QString, team);
        QFETCH(QString, expected);
        QStringList got;
        const ExportKeys keys = SubmissionSelection::BuildExportKeys(
            int(column10.size()), [&](int r) { return column10[r - 1]; }, [&](int) { return team; });
        for (const ExportKey& k : keys)
            got.append(k.団体番号 + QLatin1Char(':') + QString::number(k.SeqNo));
        QCOMPARE(got.join(QLatin1Char(' ')), expected);
    }

    // A list of several organisations' athletes, in the order of their names: each
    // key carries its row's own number, the keys come in SeqNo order and every
    // organisation number is held once.
    void exportKeysOfSeveralOrganisations()
    {
        const QStringList seqNos{"12", "3", "7", "3", "", "9"};
        const QStringList teams{"01123", "02001", "01123", "01123", "01123", "02001"};
        const ExportKeys keys = SubmissionSelection::BuildExportKeys(
            int(seqNos.size()), [&](int r) { return seqNos[r - 1]; }, [&](int r) { return teams[r - 1]; });
        QStringList got;
        for (const ExportKey& k : keys)
            got.append(k.団体番号 + QLatin1Char(':') + QString::number(k.SeqNo));
        QCOMPARE(got.join(QLatin1Char(' ')), QStringLiteral("02001:3 01123:3 01123:7 01123:12"));
        QVERIFY(keys.inSeqNoOrder());
        QCOMPARE(keys.teams(), (QStringList{"01123", "02001"}));
    }

    // The newest export date of any athlete, whichever organisation it belongs to
    // and transferred or not; the date alone at midnight.
    void lastExportDate()
    {
        TestFolder folder;
        QCOMPARE(SubmissionSelection::GetLastExportDate(), QString());
        exportedSwimmer(1, "01123", s("2002-05-01 10:00:00"));
        exportedSwimmer(2, "01123", s("2002-04-01 00:00:00"));
        exportedSwimmer(4, "01123", QVariant());
        QCOMPARE(SubmissionSelection::GetLastExportDate(), s("2002/05/01 10:00:00"));
        exportedSwimmer(3, "02001", s("2002-06-01 09:30:05"));
        QCOMPARE(SubmissionSelection::GetLastExportDate(), s("2002/06/01 09:30:05"));
        Fixture::insert(s("競技者情報"), {{s("SeqNo"), 5}, {s("団体番号"), s("03003")}, {s("氏名漢字"), s("X")},
                                          {s("男女性別"), s("1")}, {s("生年月日"), s("1990/02/02")},
                                          {s("エクスポート日付"), s("2002-07-03 00:00:00")}, {s("異動済み"), s("1")}});
        QCOMPARE(SubmissionSelection::GetLastExportDate(), s("2002/07/03"));
    }

    void conditions_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("lastExport");
        QTest::addColumn<QString>("rows");      // the rows moved, or "ALL"
        QTest::addColumn<QString>("notice");
        const QString d = QStringLiteral("2002/05/01 10:00:00");
        QTest::newRow("ALL") << "ALL" << d << "ALL" << "";
        QTest::newRow("未提出") << s("未提出") << d << "1 4" << "";
        QTest::newRow("前回") << s("前回") << d << "2 5" << "";
        QTest::newRow("前回 never exported") << s("前回") << " " << "" << s("一度も処理は行われていません。");
        QTest::newRow("未提出＋前回") << s("未提出＋前回") << d << "1 2 4 5" << "";
        QTest::newRow("未提出＋前回 never exported") << s("未提出＋前回") << "" << "1 4" << "";
        QTest::newRow("異動済み") << s("異動済み") << d << "3" << "";
        QTest::newRow("other text") << s(" 未提出") << d << "" << "";
        QTest::newRow("empty box") << "" << d << "" << "";
    }

    void conditions()
    {
        QFETCH(QString, condition);
        QFETCH(QString, lastExport);
        QFETCH(QString, rows);
        QFETCH(QString, notice);
        const QList<QStringList> list = {row("一", ""), row("二", "2002/05/01 10:00:00"), row("三", "2002/04/01", "済"),
                                        row("四", "  "), row("五", "2002/05/01 10:00:00", " ")};
        const auto move = conditionMove(condition, list, lastExport);
        QStringList moved;
        for (int r : move.rows)
            moved.append(QString::number(r));
        QCOMPARE(move.all ? QStringLiteral("ALL") : moved.join(QLatin1Char(' ')), rows);
        QCOMPARE(move.notice ? move.notice->text : QString(), notice);
        if (move.notice) {
            QCOMPARE(move.notice->icon, MsgBox::Information);
            QCOMPARE(move.notice->title, QStringLiteral("KAIRON/Win"));
        }
    }

    // "異動済み" with no row marked "済" shows its notice.
    void noTransferredSwimmer()
    {
        const auto move = conditionMove(s("異動済み"), {row("一", "")}, QString());
        QVERIFY(move.rows.isEmpty());
        QVERIFY(move.notice);
        QCOMPARE(move.notice->text, s("異動済みの競技者はいません。"));
    }
};

QTEST_MAIN(TestSubmissionSelection)
#include "tst_submission_selection.moc"
