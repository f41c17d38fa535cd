/*
 * Tests start-up: the default organisation record, the fiscal-year check and the roll-over that
 * resets the yearly marks of athletes and organisations, the move of athletes to another
 * organisation number, and the system password check. Each test works in a fresh TestFolder, fixes
 * the clock with Clock::setFixed where dates matter, and seeds rows directly with SQL through Db.
 * Password tests go through check(), which passes CheckSystemPassword's warning to MsgBox; every
 * box expected is declared before the call and confirmed by VERIFY_BOXES afterwards. Roll-over
 * failures are forced with SQLite triggers that abort updates, and a start cut short is made with
 * runKilled.
 */
#include "Clock.h"
#include "DANINIT.h"
#include "KilledRun.h"
#include "Database.h"
#include "MDBManager.h"
#include "MsgBox.h"
#include "PASSWRD.h"
#include "Settings.h"
#include "State.h"
#include "TestSupport.h"
#include "TimedParts.h"
#include "WorkProgress.h"

#include <QtTest>
#include <algorithm>

namespace {
// The code table the password tests write as a setting. It is also the value
// Settings::passwordCodeTable() must fall back to when the setting is malformed.
const QString kTable = QStringLiteral("KMQTWAZDGJNPSVYBEHLORUXCFIMQTKWZADGJNPSVBEHL");
// The caption every expected message box must carry.
const QString kTitle = QStringLiteral("KAIRON/Win");

// Inserts an organisation row with only its number and name set; every other column gets the
// table's default.
void addTeam(const QString& no, const QString& name)
{
    Db db(DbFile::Main);
    db.execute(QStringLiteral("INSERT INTO 登録団体情報 (団体番号, 団体名) VALUES (:n, :m)"),
               {{QStringLiteral(":n"), no}, {QStringLiteral(":m"), name}});
}

// Inserts one athlete with all three yearly marks set, including an export date, so a roll-over
// has something to reset. sub is the athlete's second organisation number, empty unless given.
void addSwimmer(const QString& team, const QString& name, const QString& sub = {})
{
    Db db(DbFile::Main);
    db.execute(QStringLiteral("INSERT INTO 競技者情報 (団体番号, 副団番号, 氏名漢字, 男女性別, 生年月日, 期中異動, 状態管理, "
                              "エクスポート日付) VALUES (:t, :s, :n, '1', '2000/01/01', '1', '3', '2026-05-01 10:00:00')"),
               {{QStringLiteral(":t"), team}, {QStringLiteral(":s"), sub}, {QStringLiteral(":n"), name}});
}

// Athletes with the keys `from` to `to` (step `step`) of one organisation, the
// yearly marks set on every `marked`-th of them (0: none), left as reset on the rest.
void addSwimmers(qint64 from, qint64 to, qint64 step, const QString& team, int marked)
{
    Db db(DbFile::Main);
    // The recursive CTE yields from, from + step, and so on up to to. For example, 1 to 2500 by 1
    // inserts 2500 rows, and with marked 3 it marks the 833 multiples of 3. SeqNo is n, so
    // triggers can aim at a key.
    db.execute(QStringLiteral(
                   "WITH RECURSIVE k(n) AS (SELECT :from UNION ALL SELECT n + :step FROM k WHERE n + :step <= :to) "
                   "INSERT INTO 競技者情報 (SeqNo, 団体番号, 氏名漢字, 男女性別, 生年月日, 期中異動, 状態管理, エクスポート日付) "
                   "SELECT n, :team, '選手' || n, '1', '2000/01/01', "
                   "CASE WHEN :marked > 0 AND n % :marked = 0 THEN '1' ELSE '0' END, "
                   "CASE WHEN :marked > 0 AND n % :marked = 0 THEN '3' ELSE '0' END, "
                   "CASE WHEN :marked > 0 AND n % :marked = 0 THEN '2026-03-01 10:00:00' END FROM k"),
               {{QStringLiteral(":from"), from}, {QStringLiteral(":to"), to}, {QStringLiteral(":step"), step},
                {QStringLiteral(":team"), team}, {QStringLiteral(":marked"), marked}});
}

// The athletes whose yearly marks are not reset.
int markedSwimmers()
{
    // IS NOT is used rather than <>, so a Null mark counts as set; a plain comparison with Null
    // gives Null and would drop the row.
    return countRows(QStringLiteral("競技者情報"),
                     QStringLiteral("期中異動 IS NOT '0' OR 状態管理 IS NOT '0' OR エクスポート日付 IS NOT NULL"));
}

// Runs the check on a copy of the typed text, which CheckSystemPassword replaces with its verdict,
// "OK" or "NG" in these tests. Any warning it returns is shown, so MsgBox's expectations see it.
QString check(const QString& typed)
{
    QString p = typed;
    if (const Outcome warning = CheckSystemPassword(p))
        MsgBox::show(*warning);
    return p;
}
} // namespace

class TestLogin : public QObject {
    Q_OBJECT

    // The last roll-over recorded for 2025 and an athlete's reset failing (every
    // one, or those of `when`, a trigger's condition): the roll-over reports the
    // failure and leaves 2025 recorded. The trigger, fail_reset, stays.
    static void rollOverFailsKeepingTheOldYear(const QString& when)
    {
        {
            // The year row says 2025, so the roll-over does run once the clock is in fiscal 2026.
            Db db(DbFile::Main);
            db.execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES ('2025')"));
            // The trigger aborts any update of an athlete row, or only the rows the when clause
            // picks, so the reset fails inside the roll-over.
            db.execute(QStringLiteral("CREATE TRIGGER fail_reset BEFORE UPDATE ON 競技者情報 %1 "
                                      "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                           .arg(when));
        }
        // The roll-over must throw rather than return, and the error must name NewYearEvent as its
        // source.
        try {
            MDBManager::RunFiscalYearRollOver();
            QFAIL("no error");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), QStringLiteral("MDBManager::NewYearEvent"));
        }
        // 2025 is still recorded, so the next start sees the old year and tries again.
        QCOMPARE(fieldOf(QStringLiteral("年度処理"), QStringLiteral("年度処理")).toString(), QStringLiteral("2025"));
    }

private slots:
    void defaultRecordOnEmptyTable()
    {
        TestFolder folder;
        // With the clock fixed, the use date and the registration stamp are known: 2026/04/02 and
        // 2026-04-02 09:30:00.
        Clock::setFixed(QDateTime(QDate(2026, 4, 2), QTime(9, 30)));
        state().CurrentTeamNo = QString();
        CreateDefaultTeamRecord();
        QCOMPARE(countRows(QStringLiteral("登録団体情報")), 1);
        const auto f = [](const char* field) {
            return fieldOf(QStringLiteral("登録団体情報"), QString::fromUtf8(field));
        };
        // Text fields are filled to their width with blanks and counts are right-aligned; for
        // example, a cost of 0 is five blanks and a 0.
        QCOMPARE(f("団体番号").toString(), QStringLiteral("     "));
        QCOMPARE(f("団体名").toString(), QString(17, QLatin1Char(' ')));
        QCOMPARE(f("オ連絡EMID").toString(), QString(35, QLatin1Char(' ')));
        QCOMPARE(f("水連絡住所下").toString(), QString(26, QLatin1Char(' ')));
        QCOMPARE(f("団体費用").toString(), QStringLiteral("     0"));
        QCOMPARE(f("専登録費").toString(), QStringLiteral("    0"));
        QCOMPARE(f("大会番号").toString(), QStringLiteral("0000000"));
        QCOMPARE(f("エ制限数").toString(), QStringLiteral("2"));
        QCOMPARE(f("機密保護").toString(), QStringLiteral("QRTP"));
        QCOMPARE(f("登録回数").toString(), QStringLiteral(" 0"));
        QCOMPARE(f("使用日付").toString(), QStringLiteral("2026/04/02"));
        QCOMPARE(f("使用回数").toString(), QStringLiteral("0"));
        QCOMPARE(f("登録日付").toString(), QStringLiteral("2026-04-02 09:30:00"));
        // 連絡責任 must be an empty string and not Null, unlike the fields checked for Null below.
        QVERIFY(!f("連絡責任").isNull());
        QCOMPARE(f("連絡責任").toString(), QString());
        for (const char* unset : {"団体名カナ", "所有者名", "基本動作", "エクスポート日付", "KAIRONバージョン"})
            QVERIFY2(f(unset).isNull(), unset);
        QCOMPARE(f("申請ステータス").toInt(), 0);
        // Creating the record does not make it current: the current number stays empty.
        QCOMPARE(state().CurrentTeamNo, QString());
    }

    // The fresh record is added beside the organisations there are: none of them
    // is deleted or replaced, whatever organisation is current.
    void defaultRecordDeletesNothing()
    {
        TestFolder folder;
        addTeam(QStringLiteral("01001"), QStringLiteral("一"));
        addTeam(QStringLiteral("02002"), QStringLiteral("二"));
        addTeam(QStringLiteral("03003"), QStringLiteral("三"));
        // The current number is a listed organisation, then empty, then unknown. Each call adds
        // one row numbered with five blanks, so the table ends with 3 + 3 = 6 rows.
        for (const QString& current : {QStringLiteral("02002"), QString(), QStringLiteral("xxxxx")}) {
            state().CurrentTeamNo = current;
            CreateDefaultTeamRecord();
            QCOMPARE(state().CurrentTeamNo, current);
        }
        QCOMPARE(countRows(QStringLiteral("登録団体情報")), 6);
        for (const char* no : {"01001", "02002", "03003"})
            QCOMPARE(countRows(QStringLiteral("登録団体情報"), QStringLiteral("団体番号 = '%1'").arg(QLatin1String(no))), 1);
        QCOMPARE(countRows(QStringLiteral("登録団体情報"), QStringLiteral("団体番号 = '     '")), 3);
    }

    void fiscalYear_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("year");
        // The fiscal year begins on 1 April, so January to March belong to the year before; for
        // example, 2003/03/31 gives 2002.
        QTest::newRow("31 March") << QStringLiteral("2003/03/31") << QStringLiteral("2002");
        QTest::newRow("1 April") << QStringLiteral("2003/04/01") << QStringLiteral("2003");
        QTest::newRow("1 January") << QStringLiteral("2003/01/01") << QStringLiteral("2002");
        QTest::newRow("31 December") << QStringLiteral("2003/12/31") << QStringLiteral("2003");
        QTest::newRow("year 2000 in March") << QStringLiteral("2000/03/01") << QStringLiteral("1999");
    }
    void fiscalYear()
    {
        QFETCH(QString, date);
        QFETCH(QString, year);
        QCOMPARE(MDBManager::FiscalYearOf(date), year);
    }

    void newYearCheck_data()
    {
        QTest::addColumn<QString>("stored"); // "-" for no row
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("rolls");
        QTest::addColumn<QString>("after");
        QTest::newRow("fresh installation") << "-" << QDate(2003, 4, 1) << true << "2003";
        QTest::newRow("new year") << "2002" << QDate(2003, 4, 1) << true << "2003";
        QTest::newRow("same year") << "2003" << QDate(2003, 12, 1) << false << "2003";
        QTest::newRow("31 March is the old year") << "2002" << QDate(2003, 3, 31) << false << "2002";
        QTest::newRow("clock set back") << "2004" << QDate(2003, 6, 1) << false << "2004";
    }
    void newYearCheck()
    {
        QFETCH(QString, stored);
        QFETCH(QDate, today);
        QFETCH(bool, rolls);
        QFETCH(QString, after);
        TestFolder folder;
        Clock::setFixed(today);
        // Without a stored row the check must create one; with a row it must keep exactly one,
        // rewritten only when the year rolls.
        if (stored != QLatin1String("-")) {
            Db db(DbFile::Main);
            db.execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES (:y)"), {{QStringLiteral(":y"), stored}});
        }
        QCOMPARE(MDBManager::NewYearCheck(), rolls);
        QCOMPARE(countRows(QStringLiteral("年度処理")), 1);
        QCOMPARE(fieldOf(QStringLiteral("年度処理"), QStringLiteral("年度処理")).toString(), after);
    }

    void rollOverResetsYearlyFields()
    {
        TestFolder folder;
        Clock::setFixed(QDate(2026, 4, 1));
        addTeam(QStringLiteral("01001"), QStringLiteral("一"));
        {
            Db db(DbFile::Main);
            db.execute(QStringLiteral("UPDATE 登録団体情報 SET 登録管理 = '1', エクスポート日付 = '2026-01-01 00:00:00'"));
        }
        addSwimmer(QStringLiteral("01001"), QStringLiteral("山田"));
        // The second athlete's organisation has no row, yet the athlete is reset all the same.
        addSwimmer(QStringLiteral("02002"), QStringLiteral("佐藤"));
        // The result reads as true only when the roll-over ran.
        QVERIFY(MDBManager::RunFiscalYearRollOver());
        QCOMPARE(countRows(QStringLiteral("競技者情報"), QStringLiteral("期中異動 = '0' AND 状態管理 = '0' AND エクスポート日付 IS NULL")), 2);
        QCOMPARE(countRows(QStringLiteral("登録団体情報"), QStringLiteral("登録管理 = '0' AND エクスポート日付 IS NULL")), 1);
        // The second start of the same year changes nothing.
        addSwimmer(QStringLiteral("01001"), QStringLiteral("鈴木"));
        // 2026 is now recorded, so this call does not run and the athlete added since keeps its
        // marks.
        QVERIFY(!MDBManager::RunFiscalYearRollOver());
        QCOMPARE(countRows(QStringLiteral("競技者情報"), QStringLiteral("期中異動 = '1'")), 1);
    }

    // A recorded year that is no year and that no fiscal year follows as text
    // would keep the roll-over from ever running: the roll-over says so, runs not,
    // and leaves the record and the marks as they are. A year ahead of the clock
    // waits silently; a text that compares below the year rolls over and is
    // recorded anew.
    void recordedYearThatIsNoYear_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("said");
        QTest::addColumn<bool>("ran");
        // Each row the roll-over warns about sorts above 2026 as text. For example, "99999" comes
        // after "2026" because 9 > 2, so no later year would ever pass it. "1" sorts below "2026"
        // and rolls like last year.
        QTest::newRow("full-width digits") << QStringLiteral("２０２５") << true << false;
        QTest::newRow("letters") << QStringLiteral("abc") << true << false;
        QTest::newRow("five digits") << QStringLiteral("99999") << true << false;
        QTest::newRow("year with a blank after") << QStringLiteral("2027 ") << true << false;
        QTest::newRow("clock set back") << QStringLiteral("2027") << false << false;
        QTest::newRow("below the year as text") << QStringLiteral("1") << false << true;
        QTest::newRow("last year") << QStringLiteral("2025") << false << true;
    }
    void recordedYearThatIsNoYear()
    {
        QFETCH(QString, stored);
        QFETCH(bool, said);
        QFETCH(bool, ran);
        TestFolder folder;
        Clock::setFixed(QDate(2026, 4, 2));
        addSwimmer(QStringLiteral("01001"), QStringLiteral("山田"));
        {
            Db db(DbFile::Main);
            db.execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES (:y)"), {{QStringLiteral(":y"), stored}});
        }
        // A warning must be an exclamation box naming the stored text in 「」 and the new-year
        // process.
        const MDBManager::RollOverResult r = MDBManager::RunFiscalYearRollOver();
        QCOMPARE(r.ran, ran);
        QCOMPARE(r.unreadableYear.has_value(), said);
        if (said) {
            QCOMPARE(r.unreadableYear->icon, MsgBox::Exclamation);
            QVERIFY2(r.unreadableYear->text.contains(QStringLiteral("「") + stored + QStringLiteral("」")),
                     qPrintable(r.unreadableYear->text));
            QVERIFY(r.unreadableYear->text.contains(QStringLiteral("新年度の処理")));
        }
        // Either the year is rewritten to 2026 and the athlete reset, or both are left as they
        // were.
        QCOMPARE(fieldOf(QStringLiteral("年度処理"), QStringLiteral("年度処理")).toString(), ran ? QStringLiteral("2026") : stored);
        QCOMPARE(markedSwimmers(), ran ? 0 : 1);
    }

    void noSwimmersLeavesTeamsAlone()
    {
        TestFolder folder;
        addTeam(QStringLiteral("01001"), QStringLiteral("一"));
        {
            Db db(DbFile::Main);
            db.execute(QStringLiteral("UPDATE 登録団体情報 SET 登録管理 = '1'"));
        }
        // With no athletes the roll-over still reports that it ran, but the organisation's
        // registration mark stays '1'.
        QVERIFY(MDBManager::RunFiscalYearRollOver());
        QCOMPARE(fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("登録管理")).toString(), QStringLiteral("1"));
    }

    void failedRollOverIsRetriedAtNextStart()
    {
        TestFolder folder;
        Clock::setFixed(QDate(2026, 4, 1));
        addSwimmer(QStringLiteral("01001"), QStringLiteral("山田"));
        rollOverFailsKeepingTheOldYear(QString());
        // A failed QCOMPARE or QFAIL inside the helper only returns from the helper, so the test
        // checks for a failure and stops here.
        if (QTest::currentTestFailed())
            return;
        // With the trigger gone and 2025 still recorded, the same roll-over can now succeed.
        Db(DbFile::Main).execute(QStringLiteral("DROP TRIGGER fail_reset"));
        QVERIFY(MDBManager::RunFiscalYearRollOver());
        QCOMPARE(fieldOf(QStringLiteral("年度処理"), QStringLiteral("年度処理")).toString(), QStringLiteral("2026"));
        QCOMPARE(countRows(QStringLiteral("競技者情報"), QStringLiteral("期中異動 = '0'")), 1);
    }

    // Many athletes, their keys with a gap wider than a slice: only the rows with a
    // mark are written, the progress climbs to 90 % and the year is recorded last.
    void rollOverWritesOnlyMarkedRows()
    {
        TestFolder folder;
        Clock::setFixed(QDate(2026, 4, 1));
        addTeam(QStringLiteral("01001"), QStringLiteral("一"));
        // Keys 1 to 2500 and 20001 to 22000 leave a gap of 17,500 keys. That marks 833 of the
        // first set, plus SeqNo 1 once its Null transfer mark is set below, and all 2000 of the
        // second set.
        addSwimmers(1, 2500, 1, QStringLiteral("01001"), 3);
        addSwimmers(20001, 22000, 1, QStringLiteral("02002"), 1);
        {
            Db db(DbFile::Main);
            db.execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES ('2025')"));
            // A transfer mark never set (Null) is reset too.
            db.execute(QStringLiteral("UPDATE 競技者情報 SET 期中異動 = NULL WHERE SeqNo = 1"));
            db.execute(QStringLiteral("UPDATE 登録団体情報 SET 登録管理 = '1'"));
            // The trigger logs every athlete row updated, so the count of logged rows shows that
            // unmarked rows are never rewritten.
            db.execute(QStringLiteral("CREATE TABLE written (SeqNo INTEGER)"));
            db.execute(QStringLiteral("CREATE TRIGGER count_writes AFTER UPDATE ON 競技者情報 "
                                      "BEGIN INSERT INTO written VALUES (new.SeqNo); END"));
        }
        const int marked = markedSwimmers();
        QCOMPARE(marked, 833 + 1 + 2000);
        QList<int> told;
        QVERIFY(MDBManager::RunFiscalYearRollOver([&](int percent) { told << percent; }));
        QCOMPARE(markedSwimmers(), 0);
        QCOMPARE(countRows(QStringLiteral("written")), marked);
        QCOMPARE(countRows(QStringLiteral("登録団体情報"), QStringLiteral("登録管理 = '0'")), 1);
        QCOMPARE(fieldOf(QStringLiteral("年度処理"), QStringLiteral("年度処理")).toString(), QStringLiteral("2026"));
        QVERIFY(!told.isEmpty());
        // The percentages told must never fall.
        QVERIFY(std::is_sorted(told.begin(), told.end()));
        QCOMPARE(told.last(), 90);
    }

    // A failure in a later slice leaves the old year recorded; the next start
    // resets what is left.
    void failureInALaterSliceIsRetried()
    {
        TestFolder folder;
        Clock::setFixed(QDate(2026, 4, 1));
        addSwimmers(1, 3000, 1, QStringLiteral("01001"), 1);
        // Only SeqNo 2900 fails, so the error comes after the earlier keys have been reached; 2900
        // itself must still hold its mark.
        rollOverFailsKeepingTheOldYear(QStringLiteral("WHEN old.SeqNo = 2900"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(countRows(QStringLiteral("競技者情報"), QStringLiteral("SeqNo = 2900 AND 期中異動 = '1'")), 1);
        Db(DbFile::Main).execute(QStringLiteral("DROP TRIGGER fail_reset"));
        // The retry resets every mark still set, whatever the failed run left behind.
        QVERIFY(MDBManager::RunFiscalYearRollOver());
        QCOMPARE(markedSwimmers(), 0);
        QCOMPARE(fieldOf(QStringLiteral("年度処理"), QStringLiteral("年度処理")).toString(), QStringLiteral("2026"));
    }

    // A start killed during the roll-over, after its first committed part: the
    // next start finishes it, ending as an uninterrupted roll-over, and a mark set
    // in the new year afterwards is kept by every later start.
    void killedRollOverIsFinishedByTheNextStart()
    {
        TestFolder folder;
        Clock::setFixed(QDate(2026, 4, 1));
        addTeam(QStringLiteral("01001"), QStringLiteral("一"));
        addSwimmers(1, 3000, 1, QStringLiteral("01001"), 1);
        {
            Db db(DbFile::Main);
            db.execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES ('2025')"));
            db.execute(QStringLiteral("UPDATE 登録団体情報 SET 登録管理 = '1'"));
        }
        TimedParts::setPartMsForTest(0); // every slice of athletes (1,000 keys) a part of its own
        // Killed once the second slice is told (60 %): that count is told either
        // inside the second part or after its commit, so at least the first part
        // has committed and the last has not, however slow the machine is.
        const bool killed = runKilled([](const std::function<void()>& kill) {
            // Kills the run from inside the progress callback as soon as 60 % or more is told.
            MDBManager::RunFiscalYearRollOver([&](int percent) {
                if (percent >= 60)
                    kill();
            });
        });
        // Puts the part timing back before any check can end the test, so later tests run with the
        // normal timing.
        TimedParts::setPartMsForTest(-1);
        QVERIFY(killed);
        // Some athletes, but not all, must be reset, and the year must still read 2025, since it
        // is recorded last.
        const int left = markedSwimmers();
        QVERIFY2(left > 0 && left < 3000, qPrintable(QString::number(left)));
        QCOMPARE(fieldOf(QStringLiteral("年度処理"), QStringLiteral("年度処理")).toString(), QStringLiteral("2025"));

        // The next start must finish the job: no marks left, the organisation reset, and 2026
        // recorded.
        QVERIFY(MDBManager::RunFiscalYearRollOver());
        QCOMPARE(markedSwimmers(), 0);
        QCOMPARE(countRows(QStringLiteral("登録団体情報"), QStringLiteral("登録管理 = '0'")), 1);
        QCOMPARE(fieldOf(QStringLiteral("年度処理"), QStringLiteral("年度処理")).toString(), QStringLiteral("2026"));

        // A mark set after the roll-over has finished must survive the next start, which sees 2026
        // and does not run.
        Db(DbFile::Main).execute(QStringLiteral("UPDATE 競技者情報 SET 期中異動 = '1' WHERE SeqNo = 5"));
        QVERIFY(!MDBManager::RunFiscalYearRollOver());
        QCOMPARE(markedSwimmers(), 1);
    }

    void missingDatabaseNamesTheCheck()
    {
        TestFolder folder;
        // Without the main database file the roll-over must fail with FileNotFound, reported as
        // coming from NewYearCheck.
        QFile::remove(folder.file(QStringLiteral("Data/MINAMODB.mdb")));
        try {
            MDBManager::RunFiscalYearRollOver();
            QFAIL("no error");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), DbError::FileNotFound);
            QCOMPARE(e.source(), QStringLiteral("MDBManager::NewYearCheck"));
        }
    }

    void teamCodeEdit()
    {
        TestFolder folder;
        addSwimmer(QStringLiteral("01001"), QStringLiteral("山田"));
        addSwimmer(QStringLiteral("01001"), QStringLiteral("佐藤"));
        addSwimmer(QStringLiteral("02002"), QStringLiteral("鈴木"), QStringLiteral("01001"));
        // Only athletes whose own number is 01001 move, and 2 is returned. The athlete that has
        // 01001 only as its second number stays where it is.
        QCOMPARE(MDBManager::TeamCodeEdit(QStringLiteral("05005"), QStringLiteral("01001")), 2L);
        QCOMPARE(countRows(QStringLiteral("競技者情報"), QStringLiteral("団体番号 = '05005'")), 2);
        QCOMPARE(countRows(QStringLiteral("競技者情報"), QStringLiteral("副団番号 = '01001'")), 1);
        // An organisation number no athlete carries moves nothing and returns 0.
        QCOMPARE(MDBManager::TeamCodeEdit(QStringLiteral("06006"), QStringLiteral("09999")), 0L);
    }

    // An organisation of many athletes, its keys spread among another's: every one
    // moved, the count told as it goes.
    void teamCodeEditOfManySwimmers()
    {
        TestFolder folder;
        // Odd keys go to 01001 and even keys to 02002, 3000 each, so the rows to move sit between
        // rows that must stay.
        addSwimmers(1, 6000, 2, QStringLiteral("01001"), 0);
        addSwimmers(2, 6000, 2, QStringLiteral("02002"), 0);
        QList<QPair<int, int>> told;
        // listen returns the listener it replaced, which is put back after the move so that later
        // code hears progress as before.
        const WorkProgress::Listener before =
            WorkProgress::listen([&](int done, int total) { told.append({done, total}); });
        const long moved = MDBManager::TeamCodeEdit(QStringLiteral("05005"), QStringLiteral("01001"));
        WorkProgress::listen(before);
        QCOMPARE(moved, 3000L);
        QCOMPARE(countRows(QStringLiteral("競技者情報"), QStringLiteral("団体番号 = '05005'")), 3000);
        QCOMPARE(countRows(QStringLiteral("競技者情報"), QStringLiteral("団体番号 = '02002'")), 3000);
        QVERIFY(!told.isEmpty());
        // The last progress report must be all 3000 of 3000 moved.
        QCOMPARE(told.last(), qMakePair(3000, 3000));
    }

    void passwordCode_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("code");
        // Window of 9 April: positions 13 to 30, "SVYBEHLORUXCFIMQTK".
        QTest::newRow("9 April") << "0000" << "2019/04/09" << "SESU";
        QTest::newRow("past the window end") << "1239" << "2019/04/09" << "VLB";
        // Window of 9 September: positions 18 to 35, "HLORUXCFIMQTKWZADG"; two digits
        // meet position 19 and contribute nothing.
        QTest::newRow("two short") << "0909" << "2019/09/09" << "HH";
        // Window of 1 January: positions 2 to 19, "MQTWAZDGJNPSVYBEHL".
        QTest::newRow("1 January") << "1234" << "2026/01/01" << "QWWZ";
        // Digits adding to 0 (10 October, no date) start the window at position 1.
        QTest::newRow("10 October") << "5555" << "2020/10/10" << "ZAZA";
        QTest::newRow("30 October") << "0000" << "2020/10/30" << "MKTK";
        QTest::newRow("empty date") << "1234" << "" << "MQTW";
    }
    void passwordCode()
    {
        QFETCH(QString, digits);
        QFETCH(QString, date);
        QFETCH(QString, code);
        TestFolder folder;
        // The table is written as a setting, so MakePasswordCode builds its code from that
        // setting.
        writeSetting(QStringLiteral("PasswordCodeTable"), kTable);
        QCOMPARE(MakePasswordCode(digits, date), code);
    }

    void malformedPasswordSettingsGiveTheShippedValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("empty default password") << "DefaultSystemPassword" << "";
        QTest::newRow("lower-case default password") << "DefaultSystemPassword" << "qrtp";
        QTest::newRow("five-letter default password") << "DefaultSystemPassword" << "QRTPQ";
        QTest::newRow("empty code table") << "PasswordCodeTable" << "";
        QTest::newRow("short code table") << "PasswordCodeTable" << "ABC";
        QTest::newRow("code table with a digit") << "PasswordCodeTable" << kTable.left(43) + QLatin1Char('1');
    }
    void malformedPasswordSettingsGiveTheShippedValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        TestFolder folder;
        writeSetting(key, value);
        // A malformed value is ignored, and both getters return the shipped values.
        QCOMPARE(Settings::defaultSystemPassword(), QStringLiteral("QRTP"));
        QCOMPARE(Settings::passwordCodeTable(), kTable);
        // An empty password box never opens the gate, whatever the settings hold.
        CreateDefaultTeamRecord();
        // Any box is accepted here; only the NG result matters.
        MsgBox::expectAny();
        QCOMPARE(check(QString()), QStringLiteral("NG"));
        VERIFY_BOXES();
    }

    void passwordSettingsOfTheRightShapeAreUsed()
    {
        TestFolder folder;
        writeSetting(QStringLiteral("DefaultSystemPassword"), QStringLiteral("ABCD"));
        QString reversed = kTable;
        // A reversed table still has the right shape and gives a different code for the same
        // digits and date, which shows the setting is read.
        std::reverse(reversed.begin(), reversed.end());
        writeSetting(QStringLiteral("PasswordCodeTable"), reversed);
        QCOMPARE(Settings::defaultSystemPassword(), QStringLiteral("ABCD"));
        QCOMPARE(MakePasswordCode(QStringLiteral("0000"), QStringLiteral("2019/04/09")), QStringLiteral("ZQZX"));
        // The record created by this first check carries the configured default, not the shipped
        // one, as its password code.
        QCOMPARE(check(QStringLiteral("ABCD")), QStringLiteral("OK"));
        QCOMPARE(fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("機密保護")).toString(), QStringLiteral("ABCD"));
    }

    void defaultPasswordEightTimes()
    {
        TestFolder folder;
        // Each accepted use of the default password raises the use count by one, from 1 up to 8.
        for (int i = 1; i <= 8; ++i) {
            QCOMPARE(check(QStringLiteral("QRTP")), QStringLiteral("OK"));
            QCOMPARE(fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("使用回数")).toString(), QString::number(i));
        }
        QCOMPARE(countRows(QStringLiteral("登録団体情報")), 1); // created once, on the first check
        MsgBox::expect(QStringLiteral("  システムを使用するパスワードの変更が行われていません。 設定して下さい。  "),
                       MsgBox::Exclamation, MsgBox::AnsOK, kTitle);
        // The ninth use is refused with a box asking for a change; the count stays 8 and the user
        // is not logged in.
        QCOMPARE(check(QStringLiteral("QRTP")), QStringLiteral("NG"));
        QCOMPARE(fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("使用回数")).toString(), QStringLiteral("8"));
        QCOMPARE(state().LoggedIn, QStringLiteral("0"));
        VERIFY_BOXES();
    }

    // The count of uses as a restored backup may carry it: a count no use writes
    // (too large for any integer or for a double, negative, past eight, with a
    // fraction, no number at all, no value) never lifts the limit of eight uses;
    // what the program writes itself counts on as before.
    void storedUseCount_data()
    {
        QTest::addColumn<QString>("stored");   // "<Null>": no value
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("after"); // the count stored after the check
        // after shows the count is rewritten only on success. A refused count is left as stored,
        // and Null and empty both read back as empty text.
        QTest::newRow("none yet") << "0" << "OK" << "1";
        QTest::newRow("three with blanks") << " 3 " << "OK" << "4";
        QTest::newRow("seven") << "7" << "OK" << "8";
        QTest::newRow("no value") << "<Null>" << "NG" << "";
        QTest::newRow("empty text") << "" << "NG" << "";
        QTest::newRow("letters") << "abc" << "NG" << "abc";
        QTest::newRow("digit then letters") << "2x" << "NG" << "2x";
        QTest::newRow("1e400") << "1e400" << "NG" << "1e400";
        QTest::newRow("320 nines") << QString(320, QLatin1Char('9')) << "NG" << QString(320, QLatin1Char('9'));
        QTest::newRow("minus 1e400") << "-1e400" << "NG" << "-1e400";
        QTest::newRow("eight") << "8" << "NG" << "8";
        QTest::newRow("nine") << "9" << "NG" << "9";
        QTest::newRow("1e300") << "1e300" << "NG" << "1e300";
        QTest::newRow("1e19") << "1e19" << "NG" << "1e19";
        QTest::newRow("hex past any integer") << "&H7FFFFFFFFFFFFFFF" << "NG" << "&H7FFFFFFFFFFFFFFF";
        QTest::newRow("the highest integer") << "2147483647" << "NG" << "2147483647";
        QTest::newRow("minus one") << "-1" << "NG" << "-1";
        QTest::newRow("minus 1e300") << "-1e300" << "NG" << "-1e300";
        // A count with a fraction is no count of uses: never rounded into fresh ones.
        QTest::newRow("nine tenths") << "0.9" << "NG" << "0.9";
        QTest::newRow("seven and a half") << "7.5" << "NG" << "7.5";
        QTest::newRow("a tenth") << ".1" << "NG" << ".1";
        // 3.0 is a whole number and counts as three uses, so it becomes 4.
        QTest::newRow("three written whole with a point") << "3.0" << "OK" << "4";
    }
    void storedUseCount()
    {
        QFETCH(QString, stored);
        QFETCH(QString, result);
        QFETCH(QString, after);
        TestFolder folder;
        CreateDefaultTeamRecord();
        {
            Db db(DbFile::Main);
            // A null QVariant of type QString is bound, so the column holds Null rather than text.
            db.execute(QStringLiteral("UPDATE 登録団体情報 SET 使用回数 = :n"),
                       {{QStringLiteral(":n"), stored == QLatin1String("<Null>") ? QVariant(QMetaType::fromType<QString>())
                                                                                 : QVariant(stored)}});
        }
        if (result == QLatin1String("NG"))
            MsgBox::expect(QStringLiteral("  システムを使用するパスワードの変更が行われていません。 設定して下さい。  "),
                           MsgBox::Exclamation, MsgBox::AnsOK, kTitle);
        QCOMPARE(check(QStringLiteral("QRTP")), result);
        QCOMPARE(fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("使用回数")).toString(), after);
        VERIFY_BOXES();
    }

    void ownPassword_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("box"); // "format", "wrong", "changed" or ""
        QTest::newRow("right") << "1234" << "OK" << "";
        QTest::newRow("wrong") << "4321" << "NG" << "wrong";
        QTest::newRow("default after change") << "QRTP" << "NG" << "changed";
        QTest::newRow("lower-case default") << "qrtp" << "NG" << "format";
        QTest::newRow("blank inside") << "12 4" << "NG" << "format";
        QTest::newRow("full-width digits") << "１２３４" << "NG" << "format";
        QTest::newRow("three digits") << "123" << "NG" << "format";
        QTest::newRow("empty") << "" << "NG" << "format";
    }
    void ownPassword()
    {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QFETCH(QString, box);
        TestFolder folder;
        Clock::setFixed(QDate(2019, 4, 9));
        CreateDefaultTeamRecord();
        {
            Db db(DbFile::Main);
            // The stored code is made from 1234 on the fixed date. The use count is set to 3 so
            // the test can show that no outcome changes it.
            db.execute(QStringLiteral("UPDATE 登録団体情報 SET 機密保護 = :c, 使用回数 = '3'"),
                       {{QStringLiteral(":c"), MakePasswordCode(QStringLiteral("1234"), QStringLiteral("2019/04/09"))}});
        }
        const QString format = QStringLiteral(" PASSWORD の形式に誤りがあります。形式を確認して下さい。\r * PASSWORD が未入力状態｡ \r"
                                              " * PASSWORD が数字４桁ではない。\r * PASSWORD に数字以外の文字が入力されている。");
        if (box == QLatin1String("format"))
            MsgBox::expect(format, MsgBox::Exclamation, MsgBox::AnsOK, kTitle);
        else if (box == QLatin1String("wrong"))
            MsgBox::expect(QStringLiteral("  入力されたパスワードに誤りがあります。パスワードを確認して下さい。  "),
                           MsgBox::Exclamation, MsgBox::AnsOK, kTitle);
        else if (box == QLatin1String("changed"))
            MsgBox::expect(QStringLiteral("  既に「ＰＡＳＳＷＯＲＤ」 は、変更されています。 確認して下さい。  "),
                           MsgBox::Exclamation, MsgBox::AnsOK, kTitle);
        QCOMPARE(check(typed), result);
        QCOMPARE(state().LoggedIn, result == QLatin1String("OK") ? QStringLiteral("1") : QStringLiteral("0"));
        // The use date is kept whenever a well-formed own password is tested.
        const bool wellFormed = box.isEmpty() || box == QLatin1String("wrong");
        QCOMPARE(state().PasswordDate, wellFormed ? QStringLiteral("2019/04/09") : QString());
        // The use count stays 3 in every row: checking an own password never counts as a use of
        // the default.
        QCOMPARE(fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("使用回数")).toString(), QStringLiteral("3"));
        VERIFY_BOXES();
    }

    void threeCharacterCodeStillLogsIn()
    {
        TestFolder folder;
        writeSetting(QStringLiteral("PasswordCodeTable"), kTable);
        Clock::setFixed(QDate(2019, 4, 9));
        CreateDefaultTeamRecord();
        {
            Db db(DbFile::Main);
            // VLB is the three-letter code passwordCode_data expects for 1239 on 2019/04/09, and a
            // stored code that short must still match.
            db.execute(QStringLiteral("UPDATE 登録団体情報 SET 機密保護 = 'VLB'"));
        }
        QCOMPARE(check(QStringLiteral("1239")), QStringLiteral("OK"));
        QCOMPARE(state().PasswordDate, QStringLiteral("2019/04/09"));
    }

    void octoberTeamCanLogIn()
    {
        TestFolder folder;
        Clock::setFixed(QDate(2020, 10, 20));
        CreateDefaultTeamRecord();
        // The code made for this October date must have four letters and must match the same
        // digits at the check.
        const QString code = MakePasswordCode(QStringLiteral("2468"), QStringLiteral("2020/10/20"));
        QCOMPARE(code.size(), 4);
        {
            Db db(DbFile::Main);
            db.execute(QStringLiteral("UPDATE 登録団体情報 SET 機密保護 = :c"), {{QStringLiteral(":c"), code}});
        }
        QCOMPARE(check(QStringLiteral("2468")), QStringLiteral("OK"));
    }

    // A start with a number no organisation carries (mistyped) is refused at the
    // log-in, naming the number, and writes nothing: the next start without a number
    // opens the organisation the installation was set up for, its password good.
    void numberWithoutARowIsRefused()
    {
        TestFolder folder;
        Clock::setFixed(QDate(2019, 4, 9));
        addTeam(QStringLiteral("13000"), QStringLiteral("協会"));
        addTeam(QStringLiteral("27001"), QStringLiteral("クラブ"));
        {
            Db db(DbFile::Main);
            db.execute(QStringLiteral("UPDATE 登録団体情報 SET 機密保護 = :c, 使用日付 = '2019/04/09' WHERE 団体番号 = '13000'"),
                       {{QStringLiteral(":c"), MakePasswordCode(QStringLiteral("5813"), QStringLiteral("2019/04/09"))}});
            // Only 27001 still uses the default password, and 13000 has a code of its own; neither
            // password may open the unknown 27999.
            db.execute(QStringLiteral("UPDATE 登録団体情報 SET 機密保護 = 'QRTP', 使用回数 = '0' WHERE 団体番号 = '27001'"));
        }
        const QString refusal = unknownTeamText(QStringLiteral("27999"));
        QVERIFY(refusal.startsWith(QStringLiteral("  団体番号「27999」の団体は登録されていません。団体番号を確認して、起動し直して下さい。")));
        QVERIFY(refusal.contains(QStringLiteral("登録済みの団体の団体番号を指定して起動し、登録団体情報で新しい団体の団体番号")));
        state().StartedWithTeamArg = true;
        // Both the default and the association's own password must be refused, with the number
        // left as it was.
        for (const QString& typed : {QStringLiteral("QRTP"), QStringLiteral("5813")}) {
            state().CurrentTeamNo = QStringLiteral("27999");
            MsgBox::expect(refusal, MsgBox::Exclamation, MsgBox::AnsOK, kTitle);
            QCOMPARE(check(typed), QStringLiteral("NG"));
            QCOMPARE(state().CurrentTeamNo, QStringLiteral("27999"));
        }
        QCOMPARE(countRows(QStringLiteral("登録団体情報")), 2);
        // The refusals wrote nothing, not even a fresh record numbered with blanks.
        QCOMPARE(countRows(QStringLiteral("登録団体情報"), QStringLiteral("TRIM(団体番号) = ''")), 0);

        // The next start without a number: the association's row, its own password.
        state().StartedWithTeamArg = false;
        state().CurrentTeamNo = QString();
        // Started without a number, the check logs in with 13000's own password.
        QCOMPARE(check(QStringLiteral("5813")), QStringLiteral("OK"));
        VERIFY_BOXES();
    }

    // A database without organisations started with a number gets the fresh record,
    // the installation's only organisation, as without one.
    void numberIntoAnEmptyDatabaseMakesTheFreshRecord()
    {
        TestFolder folder;
        state().StartedWithTeamArg = true;
        state().CurrentTeamNo = QStringLiteral("12345");
        // With no rows, the check creates the blank-numbered record and counts the use on it, even
        // though a number was given.
        QCOMPARE(check(QStringLiteral("QRTP")), QStringLiteral("OK"));
        QCOMPARE(countRows(QStringLiteral("登録団体情報")), 1);
        QCOMPARE(fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("使用回数"), QStringLiteral("団体番号 = '     '")).toString(),
                 QStringLiteral("1"));
        VERIFY_BOXES();
    }

    void unnumberedTeamFromTheCommandLine()
    {
        TestFolder folder;
        addTeam(QStringLiteral("01001"), QStringLiteral("一"));
        state().CurrentTeamNo = QString();
        CreateDefaultTeamRecord(); // the row numbered with five blanks, after 01001
        addTeam(QStringLiteral("02002"), QStringLiteral("二"));
        // xxxxx matches no row, so the check falls back to the blank-numbered row and makes it
        // current.
        state().CurrentTeamNo = QStringLiteral("xxxxx");
        QCOMPARE(check(QStringLiteral("QRTP")), QStringLiteral("OK"));
        QCOMPARE(state().CurrentTeamNo, QStringLiteral("     "));
        QCOMPARE(fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("使用回数"), QStringLiteral("団体番号 = '     '")).toString(),
                 QStringLiteral("1"));
        // A refusal leaves "xxxxx" as it was.
        state().CurrentTeamNo = QStringLiteral("xxxxx");
        MsgBox::expectAny();
        // A two-digit entry is refused with whatever box comes up, and the number stays xxxxx.
        QCOMPARE(check(QStringLiteral("12")), QStringLiteral("NG"));
        QCOMPARE(state().CurrentTeamNo, QStringLiteral("xxxxx"));
        VERIFY_BOXES();
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
