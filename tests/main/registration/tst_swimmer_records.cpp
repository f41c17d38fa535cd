// The athlete record procedures without a screen: the recount of the organisation's
// registrations, the reading of a stored athlete into page values, the same-person
// search and the picker's list.
#include "Database.h"
#include "MsgBox.h"
#include "RegistrationKit.h"
#include "SwimmerPassword.h"
#include "SwimmerPicker.h"
#include "SwimmerRecord.h"
#include "TestSupport.h"

#include <QtTest>

namespace {

using kit::insertRow;
using kit::u;

// Adds an organisation row whose four count columns all hold "    9", a padded value that no
// recount writes, so each test can tell a rewritten count from one left alone.
void insertTeam(const QString& no)
{
    insertRow(u("登録団体情報"), {{u("団体番号"), no}, {u("男登録数"), u("    9")}, {u("女登録数"), u("    9")},
                                  {u("男副登録"), u("    9")}, {u("女副登録"), u("    9")}});
}

// "-" in a text column of the recount table stands for Null.
QVariant orNull(const QString& s) { return s == QLatin1String("-") ? QVariant() : QVariant(s); }

// Reads the organisation's four count columns as text, in the same order as the expected lists of
// recount_data. A recount result then compares as "2" or "0", and an untouched column as "    9".
QStringList counts(const QString& team)
{
    QStringList out;
    for (const char* f : {"男登録数", "女登録数", "男副登録", "女副登録"})
        out << fieldOf(u("登録団体情報"), u(f), QStringLiteral("団体番号 = '%1'").arg(team)).toString();
    return out;
}

// An athlete row with these values (everything else Null); its SeqNo.
long long addSwimmer(const QString& team, const QString& kanji, const QString& sex, const QString& birth,
                     const QString& kana = {})
{
    // Every other column of the new row stays Null, so each test sets only what it checks. The
    // result is the SeqNo that later lookups and updates name.
    return insertRow(u("競技者情報"), {{u("団体番号"), team}, {u("氏名漢字"), kanji}, {u("男女性別"), sex},
                                       {u("生年月日"), birth}, {u("氏名カナ"), kana}});
}

} // namespace

// Each test that touches data opens a TestFolder first, so the rows it inserts start from an empty
// store and do not reach the next test.
class TestSwimmerRecords : public QObject {
    Q_OBJECT
private slots:
    // ---- recount ---------------------------------------------------------------
    // athletes: "sex/kind/transferred" per athlete of 01001 ("-" = Null);
    // expected: 男登録数 女登録数 男副登録 女副登録.
    void recount_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("swimmers");
        QTest::addColumn<QStringList>("expected");
        // Traced: the two untransferred male main athletes make 男登録数 2, the transferred one is
        // skipped, and the two female sub athletes make 女副登録 2.
        QTest::newRow("three male main, one transferred; two female sub")
            << "01001" << QStringList{"1/1/0", "1/1/0", "1/1/1", "2/2/0", "2/2/0"} << QStringList{"2", "0", "0", "2"};
        // Kind 3 adds to no column. Only "2/1/0" counts, giving 女登録数 1.
        QTest::newRow("not registered counts nowhere") << "01001" << QStringList{"1/3/0", "2/3/0", "2/1/0"}
                                                       << QStringList{"0", "1", "0", "0"};
        // "1/1/-" and "1/2/-" have a Null mark and add nothing. "2/1/ " adds to 女登録数 and "2/2/"
        // adds to 女副登録, giving 0,1,0,1.
        QTest::newRow("a missing transfer mark is not counted; a blank or empty one is")
            << "01001" << QStringList{"1/1/-", "1/2/-", "2/1/ ", "2/2/"} << QStringList{"0", "1", "0", "1"};
        // " /1/0" counts as female main and "-/2/0" as female sub, beside the male sub of "1/2/0",
        // giving 0,1,1,1.
        QTest::newRow("blank or missing sex counts as female")
            << "01001" << QStringList{" /1/0", "-/2/0", "1/2/0"} << QStringList{"0", "1", "1", "1"};
        // With no athlete left, the recount must still write zeros over the preset 9s.
        QTest::newRow("no athlete left: zeros, not the counts of athletes gone")
            << "01001" << QStringList{} << QStringList{"0", "0", "0", "0"};
        QTest::newRow("only transferred athletes") << "01001" << QStringList{"1/1/1", "2/2/1"}
                                                   << QStringList{"0", "0", "0", "0"};
        // With no organisation current, the 02002 female main athlete inserted below is counted
        // too. All counts go to 01001, the organisation inserted first: 1 male main and 2 female
        // main, while 02002 keeps its 9s.
        QTest::newRow("no organisation current: every athlete, first organisation")
            << "" << QStringList{"1/1/0", "2/1/0"} << QStringList{"1", "2", "0", "0"};
    }
    void recount()
    {
        QFETCH(QString, current);
        QFETCH(QStringList, swimmers);
        QFETCH(QStringList, expected);
        TestFolder folder;
        insertTeam(u("01001"));
        insertTeam(u("02002"));
        // An athlete of the other organisation, counted only when no organisation is current.
        insertRow(u("競技者情報"), {{u("団体番号"), u("02002")}, {u("男女性別"), u("2")}, {u("主副登録"), u("1")},
                                    {u("異動済み"), u("0")}, {u("氏名漢字"), u("他")}});
        // Numbers the kanji names 選手1, 選手2 and so on, so the rows differ in name.
        int n = 0;
        for (const QString& a : swimmers) {
            // split keeps an empty last part, so "2/2/" yields an empty transfer mark that orNull
            // stores as empty text, not Null.
            const QStringList p = a.split('/');
            insertRow(u("競技者情報"), {{u("団体番号"), u("01001")}, {u("男女性別"), orNull(p[0])},
                                        {u("主副登録"), orNull(p[1])}, {u("異動済み"), orNull(p[2])},
                                        {u("氏名漢字"), QStringLiteral("選手%1").arg(++n)}});
        }
        RecountRegistrations(current);
        QCOMPARE(counts(u("01001")), expected);
        // The other organisation keeps its counts.
        QCOMPARE(counts(u("02002")), (QStringList{u("    9"), u("    9"), u("    9"), u("    9")}));
        VERIFY_BOXES();
    }

    void recountFailureChangesNothingAndSaysNothing()
    {
        TestFolder folder;
        insertTeam(u("01001"));
        // Without the trigger, any recount would write over the 9s with new counts. Seeing the 9s
        // unchanged below therefore shows that no count was written.
        insertRow(u("競技者情報"), {{u("団体番号"), u("01001")}, {u("男女性別"), u("1")}, {u("主副登録"), u("1")}});
        {
            // The inner block ends db's lifetime before the recount opens its own connection.
            Db db(DbFile::Main);
            // The trigger aborts every UPDATE of the organisation table, so the recount's write
            // fails at the database.
            db.execute(u("CREATE TRIGGER no_write BEFORE UPDATE ON 登録団体情報 BEGIN SELECT RAISE(ABORT, 'full'); END"));
        }
        RecountRegistrations(u("01001"));
        QCOMPARE(counts(u("01001")), (QStringList{u("    9"), u("    9"), u("    9"), u("    9")}));
        VERIFY_BOXES();
    }

    // ---- reading a stored athlete --------------------------------------------------
    // A stored grade the one-character box would cut to another grade is shown as
    // none, never as its first character (so a save never writes that back).
    void storedGradeReadAsTheBoxHoldsIt_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("2") << u("2") << u("2");
        QTest::newRow("blanks around 3") << u(" 3 ") << u("3");
        // "2e5", "12" and "1e19" have more than one character. They read as no grade, not as their
        // first character "2" or "1".
        QTest::newRow("2e5") << u("2e5") << QString();
        QTest::newRow("12") << u("12") << QString();
        QTest::newRow("1e19") << u("1e19") << QString();
        // A full-width digit is not taken as the half-width grade, so it also reads as none.
        QTest::newRow("full-width 2") << u("２") << QString();
        QTest::newRow("none") << QString() << QString();
    }
    void storedGradeReadAsTheBoxHoldsIt()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        TestFolder folder;
        // Category 4 is stored beside the grade, so an empty grade makes the page check below fail
        // on the grade.
        insertRow(u("競技者情報"), {{u("団体番号"), u("01001")}, {u("氏名漢字"), u("山田　太郎　　　")}, {u("氏名境界"), u("2")},
                                    {u("氏名カナ"), u("ﾔﾏﾀﾞ ﾀﾛｳ")}, {u("男女性別"), u("1")}, {u("生年月日"), u("2005/04/01")},
                                    {u("選手学種"), u("4")}, {u("主副登録"), u("1")}, {u("選手種目"), u("1     ")},
                                    {u("選手学年"), stored.isNull() ? QVariant() : QVariant(stored)}});
        // value(0) gives an empty item when the picker lists nothing. The lookup then finds
        // nothing, and has_value fails rather than the index going out of range.
        const auto s = FindSwimmerRecord(u("01001"), SwimmerPicker::items(u("01001")).value(0));
        QVERIFY(s.has_value());
        QCOMPARE(s->values.grade, shown);
        // The page then asks for the grade 大学 requires instead of saving a cut one.
        if (shown.isEmpty())
            QCOMPARE(CheckSwimmerFields(s->values)->field, u("Label12"));
        VERIFY_BOXES();
    }

    void loadFieldRules()
    {
        TestFolder folder;
        QString stored = u("1234");
        // The password is stored in the form ConvertSwimmerPassword gives "1234" with key "1".
        // Reading the row must turn it back into "1234".
        ConvertSwimmerPassword(u("1"), stored);
        insertRow(u("競技者情報"),
                  {{u("団体番号"), u("01001")},  {u("登録番号"), u(" 1234567 ")}, {u("旧登番号"), u(" 850401001010 ")},
                   {u("氏名漢字"), u("山田　太郎　　　")}, {u("氏名境界"), u("2")}, {u("氏名カナ"), u("ﾔﾏﾀﾞ  ﾀﾛｳ ")},
                   {u("男女性別"), u("2")}, {u("選手種目"), u("1 1  1")}, {u("生年月日"), u("85/04/01")},
                   {u("選手学種"), u("4")}, {u("選手学年"), u("2")}, {u("主副登録"), u("2")},
                   {u("機密保護"), stored}, {u("副団番号"), u("02002")}, {u("期中異動"), u("1")},
                   {u("異動済み"), u("1")}, {u("発行依頼"), u(" ")}, {u("勤務郵便"), u("___-____")},
                   {u("勤務住前"), u(" 東京都 ")}, {u("自宅郵便"), u("123-4567")}, {u("自宅電話"), u(" 03 ")},
                   {u("選手EMID"), u(" a@b.jp ")}, {u("選手身長"), u(" 170 ")}, {u("選手血液"), u("3")},
                   {u("選手足長"), u("24.5")}, {u("選手国籍"), u("02")}});
        const QStringList items = SwimmerPicker::items(u("01001"));
        QCOMPARE(items.size(), 1);
        const auto s = FindSwimmerRecord(u("01001"), items.first());
        QVERIFY(s.has_value());
        const SwimmerPageValues& v = s->values;
        QCOMPARE(v.regNo, u("1234567"));
        QCOMPARE(v.oldRegNo, u("850401001010"));
        QCOMPARE(v.kanjiFamily, u("山田"));
        QCOMPARE(v.kanjiGiven, u("太郎"));
        // The kana name splits at its blank, and the extra blanks are dropped. "ﾀﾞ" is two
        // half-width characters, so the kana split does not count characters the way the kanji
        // boundary does.
        QCOMPARE(v.kanaFamily, u("ﾔﾏﾀﾞ"));
        QCOMPARE(v.kanaGiven, u("ﾀﾛｳ"));
        // The stored codes map differently by field. Sex "2" reads as 1, main/sub "2" as regKind 1
        // and nationality "02" as 1, while category 4 and blood 3 read as the same numbers.
        QCOMPARE(v.sex, 1);
        // Each '1' in "1 1  1" marks the discipline at its position: 0, 2 and 5.
        QCOMPARE(v.disciplines, (std::array<bool, 6>{true, false, true, false, false, true}));
        // The two-digit year 85 widens to 1985.
        QCOMPARE(v.year + v.month + v.day, u("19850401"));
        QCOMPARE(v.category, 4);
        QCOMPARE(v.grade, u("2"));
        QCOMPARE(v.regKind, 1);
        QCOMPARE(v.password, u("1234"));
        QCOMPARE(v.otherTeam, u("02002"));
        QVERIFY(v.midYearTransfer);
        QVERIFY(v.transferredOut);
        // A blank 発行依頼 reads as no ID card.
        QVERIFY(!v.idCard);
        QCOMPARE(v.workZip, u("___-____"));
        QCOMPARE(v.workAddress1, u("東京都"));
        QCOMPARE(v.homeZip, u("123-4567"));
        QCOMPARE(v.homePhone, u("03"));
        QCOMPARE(v.email, u("a@b.jp"));
        QCOMPARE(v.height, u("170"));
        QCOMPARE(v.blood, 3);
        // footSize is an index into FootSizeEntries, so it is checked through the entry it points
        // at.
        QCOMPARE(FootSizeEntries().at(v.footSize), u("24.5"));
        QCOMPARE(v.nationality, 1);
        VERIFY_BOXES();
    }

    // Rows that lack what the save always writes read as empty texts and leave
    // every choice unmade.
    void nullFieldsReadAsEmpty()
    {
        TestFolder folder;
        // Only the organisation and kanji name are set; every other column is Null.
        insertRow(u("競技者情報"), {{u("団体番号"), u("01001")}, {u("氏名漢字"), u("一二三四五六")}});
        const auto s = FindSwimmerRecord(u("01001"), SwimmerPicker::items(u("01001")).first());
        QVERIFY(s.has_value());
        const SwimmerPageValues& v = s->values;
        // No boundary: the whole name in the given-name box.
        QCOMPARE(v.kanjiFamily, QString());
        QCOMPARE(v.kanjiGiven, u("一二三四五六"));
        QCOMPARE(v.kanaFamily + v.kanaGiven, QString());
        QCOMPARE(v.year + v.month + v.day, QString());
        // -1 marks an unmade choice for sex, category, registration kind and blood. footSize and
        // nationality instead read as index 0.
        QCOMPARE(v.sex, -1);
        QCOMPARE(v.category, -1);
        QCOMPARE(v.regKind, -1);
        QCOMPARE(v.blood, -1);
        QCOMPARE(v.footSize, 0);
        QCOMPARE(v.nationality, 0);
        QCOMPARE(v.password, QString());
        // An empty postal code reads as the mask "___-____", the same form a stored mask reads as.
        QCOMPARE(v.workZip, u("___-____"));
        QCOMPARE(v.homeZip, u("___-____"));
        QCOMPARE(v.disciplines, (std::array<bool, 6>{}));
        QCOMPARE(s->entryTimes, QString());
        VERIFY_BOXES();
    }

    void loadVariants_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("birth date yyyy/mm/dd") << u("生年月日") << u("2001/12/03") << u("2001|12|03");
        // "85/04/01" reads as year 1985, month 04, day 01.
        QTest::newRow("birth date old form") << u("生年月日") << u("85/04/01") << u("1985|04|01");
        // Without a blank, the whole trimmed kana goes to the given name and the family name stays
        // empty.
        QTest::newRow("kana without blank") << u("氏名カナ") << u(" ﾔﾏﾀﾞﾀﾛｳ ") << u("|ﾔﾏﾀﾞﾀﾛｳ");
        // The leading blank is taken as the split, so the family name is empty and "ﾔﾏ ﾀﾛｳ" stays
        // whole in the given name.
        QTest::newRow("kana beginning with a blank") << u("氏名カナ") << u(" ﾔﾏ ﾀﾛｳ") << u("|ﾔﾏ ﾀﾛｳ");
        // A size the list lacks reads as the index of the entry made of four blanks, not as -1, so
        // at() stays in range.
        QTest::newRow("foot size not in the list") << u("選手足長") << u("24.3") << u("    ");
        QTest::newRow("foot size blank") << u("選手足長") << u("     ") << u("    ");
        // 10.0 and 33.0 are both in the list, while 33.5 below is not.
        QTest::newRow("foot size 10.0") << u("選手足長") << u("10.0") << u("10.0");
        QTest::newRow("foot size 33.0") << u("選手足長") << u("33.0") << u("33.0");
        QTest::newRow("foot size past the list") << u("選手足長") << u("33.5") << u("    ");
        // A text that is not in the stored password form is shown as it is stored.
        QTest::newRow("password not in stored form") << u("機密保護") << u("12") << u("12");
        QTest::newRow("postal code empty") << u("自宅郵便") << QString() << u("___-____");
        QTest::newRow("postal code without dash") << u("自宅郵便") << u("1234567") << u("1234567");
    }
    void loadVariants()
    {
        QFETCH(QString, field);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        TestFolder folder;
        insertRow(u("競技者情報"), {{u("団体番号"), u("01001")}, {u("氏名漢字"), u("山田")}, {field, stored}});
        const auto s = FindSwimmerRecord(u("01001"), SwimmerPicker::items(u("01001")).first());
        QVERIFY(s.has_value());
        const SwimmerPageValues& v = s->values;
        // The parts are joined with '|', so a split at the wrong place shows in the compared text.
        QString got;
        if (field == u("生年月日"))
            got = v.year + '|' + v.month + '|' + v.day;
        else if (field == u("氏名カナ"))
            got = v.kanaFamily + '|' + v.kanaGiven;
        else if (field == u("選手足長"))
            got = FootSizeEntries().at(v.footSize);
        else if (field == u("機密保護"))
            got = v.password;
        else
            got = v.homeZip;
        QCOMPARE(got, shown);
        VERIFY_BOXES();
    }

    // Every entry of the foot-size list is found at its place, and nothing else.
    void footSizeIndex()
    {
        const QStringList& feet = FootSizeEntries();
        // Each entry must map back to its own index, which also requires the list's entries to be
        // distinct.
        for (qsizetype i = 0; i < feet.size(); ++i)
            QCOMPARE(FootSizeIndex(feet[i]), int(i));
        // Matching is on exact text. Padding, a leading zero, a comma, a letter O, full-width
        // digits and sizes outside the list all give -1.
        for (const char* other : {"", "   ", "     ", "9.5", "09.5", "09.0", "33.5", "10.3", "1O.0", " 10.0", "10.0 ", "10,0", "１０.0"})
            QCOMPARE(FootSizeIndex(QString::fromUtf8(other)), -1);
    }

    // ---- the picker's order --------------------------------------------------------
    // kana: the athletes' kana names (all male) in the order the picker lists them;
    // they are stored the other way round.
    void pickerOrder_data()
    {
        QTest::addColumn<QStringList>("kana");
        // Voicing marks are set aside at first: ｺｲ, ｺﾄ, ｺﾊ and ｺﾝ order as plain kana, so ｺﾞﾄｳ
        // falls between ｺｲｹ and ｺﾊﾞﾔｼ.
        QTest::newRow("voiced kana among the plain ones")
            << QStringList{u("ｺｲｹ ﾀﾛｳ"), u("ｺﾞﾄｳ ﾊｼﾞﾒ"), u("ｺﾊﾞﾔｼ ｼﾞﾛｳ"), u("ｺﾝﾄﾞｳ ｻﾌﾞﾛｳ")};
        // The three names alike but for voicing order plain, voiced, semi-voiced. All three come
        // before the longer ﾊﾝｱ.
        QTest::newRow("plain, voiced, semi-voiced, longer") << QStringList{u("ﾊﾝ"), u("ﾊﾞﾝ"), u("ﾊﾟﾝ"), u("ﾊﾝｱ")};
        QTest::newRow("ｦ after ﾜ") << QStringList{u("ﾜﾀﾞ"), u("ｦ")};
        QTest::newRow("the family name first") << QStringList{u("ｻｲﾄｳ ｼﾞﾛｳ"), u("ｻｲﾄｳ ﾀﾛｳ"), u("ｻｲﾄｳﾀ ﾛｳ")};
        // Small ｮ sorts beside full ﾖ and ahead of it when the names are otherwise alike.
        QTest::newRow("small kana beside their full ones") << QStringList{u("ｷｮｳ"), u("ｷﾖｳ"), u("ｷﾖｳｺ")};
        // An athlete without a kana name heads the list.
        QTest::newRow("no kana first") << QStringList{QString(), u("ｱ")};
    }
    void pickerOrder()
    {
        QFETCH(QStringList, kana);
        TestFolder folder;
        // Rows are inserted in reverse of the expected order, so the picker must sort them rather
        // than keep stored order.
        for (qsizetype i = kana.size() - 1; i >= 0; --i)
            insertRow(u("競技者情報"), {{u("団体番号"), u("01001")}, {u("男女性別"), u("1")},
                                        {u("氏名漢字"), QStringLiteral("選手%1").arg(i)}, {u("氏名カナ"), kana[i]}});
        QStringList names;
        // An item's first blank-separated word is the kanji name, 選手i, which maps it back to its
        // place in kana.
        for (const QString& item : SwimmerPicker::items(u("01001")))
            names << item.section(' ', 0, 0);
        QStringList expected;
        for (qsizetype i = 0; i < kana.size(); ++i)
            expected << QStringLiteral("選手%1").arg(i);
        QCOMPARE(names, expected);
    }

    // ---- the same person ----------------------------------------------------------
    // Stored athletes "team/kanji/sex/birth" in stored order; the page is 山田 太郎,
    // male, 2010/05/06 of 01001 (or of no organisation). matched: the stored
    // athlete (from 1) found, 0 for none.
    void samePerson_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("matched");
        QTest::newRow("laid out with full-width blanks")
            << "01001" << QStringList{"01001/佐藤　一郎　　　/1/2010/05/06", "01001/山田　太郎　　　/1/2010/05/06"} << 2;
        // A blank at another place still matches, and "20100506" reads as the same date as
        // 2010/05/06.
        QTest::newRow("half-width blank, birth without slashes")
            << "01001" << QStringList{"01001/山 田太郎/1/20100506", "01001/鈴木/1/2010/05/06"} << 1;
        // "100506" reads as no date, and both 02002 athletes lie outside the current organisation,
        // so nothing matches.
        QTest::newRow("other sex, date read as no date, other organisation: none")
            << "01001"
            << QStringList{"01001/山田　太郎/2/2010/05/06", "01001/山田　太郎/1/100506", "02002/山田　太郎/1/2010/05/07",
                           "02002/山田太郎/1/2010/05/06"}
            << 0;
        QTest::newRow("the date stored with hyphens, read as the page reads it")
            << "01001" << QStringList{"01001/山田　太郎/2/2010/05/06", "01001/山田　太郎/1/2010-05-06"} << 2;
        // The 02002 athlete is outside the current organisation. Of the two 01001 matches, the
        // third stored athlete wins over the fourth.
        QTest::newRow("the first in stored order")
            << "01001"
            << QStringList{"02002/山田太郎/1/2010/05/06", "01001/甲/1/2000/01/01", "01001/山田　太郎/1/2010/05/06",
                           "01001/山田 太郎/1/2010/05/06"}
            << 3;
        // With no organisation current, the 02002 "山田太郎" is the first match in stored order.
        QTest::newRow("no organisation current: every athlete")
            << "" << QStringList{"01001/甲/1/2000/01/01", "02002/山田太郎/1/2010/05/06", "01001/山田　太郎/1/20100506"} << 2;
        QTest::newRow("none stored alike") << "" << QStringList{"01001/甲/1/2000/01/01", "02002/乙/1/2000/01/01"} << 0;
    }
    void samePerson()
    {
        QFETCH(QString, current);
        QFETCH(QStringList, stored);
        QFETCH(int, matched);
        TestFolder folder;
        std::vector<long long> seqs;
        for (const QString& a : stored) {
            const QStringList p = a.split('/');
            // The birth date holds slashes of its own, so its parts after the third are joined
            // back together.
            seqs.push_back(addSwimmer(p[0], p[1], p[2], p.mid(3).join('/')));
        }
        // matched counts from 1 into seqs; a result of -1 means no athlete found.
        QCOMPARE(FindSamePerson(current, kit::validSwimmer()), matched > 0 ? seqs[size_t(matched - 1)] : -1LL);
    }

    // ---- the picker list after a change of one athlete ---------------------------------
    // After each change of one athlete the list moved by one item is the list read
    // afresh, and the change says where the item went.
    void pickerListFollowsOneSwimmer_data()
    {
        QTest::addColumn<QString>("current");
        QTest::newRow("an organisation") << "01001";
        QTest::newRow("every athlete") << "";
    }
    void pickerListFollowsOneSwimmer()
    {
        QFETCH(QString, current);
        TestFolder folder;
        const QStringList kana{u("ｺﾞﾄｳ"), u("ｺｲｹ"), u("ｺﾊﾞﾔｼ"), u("ｺﾞﾄｳ"), QString(), u("ｱ")};
        // Athletes 0 and 3 belong to 02002 and the rest to 01001; odd ones are female.
        for (qsizetype i = 0; i < kana.size(); ++i)
            addSwimmer(i % 3 ? u("01001") : u("02002"), QStringLiteral("選手%1").arg(i), i % 2 ? u("2") : u("1"),
                       u("2000/01/01"), kana[i]);
        SwimmerPicker::List list = SwimmerPicker::List::read(current);
        QVERIFY(list.isFor(current));
        QVERIFY(!list.isFor(u("09999")));
        // A freshly read List must hold the same items as SwimmerPicker::items.
        QCOMPARE(list.items(), SwimmerPicker::items(current));
        const auto check = [&](long long seq) {
            QStringList before = list.items();
            // refresh reports a removed index, an inserted index and the item text, with -1
            // meaning no removal or no insertion.
            const auto change = list.refresh(seq);
            // The removal is applied before the insertion, so inserted counts positions in the
            // list after removal.
            if (change.removed >= 0)
                before.removeAt(change.removed);
            if (change.inserted >= 0)
                before.insert(change.inserted, change.item);
            QCOMPARE(list.items(), SwimmerPicker::items(current));
            // Replaying the change on the old list must give the refreshed list, and that must
            // equal a fresh read.
            QCOMPARE(before, list.items());
        };
        // A new athlete alike in sex and kana to a stored one goes after it.
        check(addSwimmer(u("01001"), u("新人"), u("1"), u("2001/01/01"), u("ｺﾞﾄｳ")));
        // A changed name moves; a change of organisation takes the item out (or keeps it
        // when every athlete is listed); a deleted athlete goes.
        Db db(DbFile::Main);
        db.execute(u("UPDATE 競技者情報 SET 氏名カナ = 'ﾜﾀﾞ', 男女性別 = '2' WHERE SeqNo = 2"));
        check(2);
        db.execute(u("UPDATE 競技者情報 SET 団体番号 = '02002' WHERE SeqNo = 3"));
        check(3);
        // A Null kana moves the athlete to the head of the list, as in pickerOrder.
        db.execute(u("UPDATE 競技者情報 SET 氏名カナ = NULL WHERE SeqNo = 5"));
        check(5);
        db.execute(u("DELETE FROM 競技者情報 WHERE SeqNo = 6"));
        check(6);
        check(99); // no such athlete: nothing moves
    }

    // An item finds a row only when its text is exactly the one built from that row of the current
    // organisation.
    void itemOfNoRowFindsNothing()
    {
        TestFolder folder;
        insertRow(u("競技者情報"), {{u("団体番号"), u("01001")}, {u("氏名漢字"), u("山田")}, {u("生年月日"), u("2000/01/01")}});
        insertRow(u("競技者情報"), {{u("団体番号"), u("02002")}, {u("氏名漢字"), u("佐藤")}, {u("生年月日"), u("2000/01/01")}});
        const QString item = SwimmerPicker::items(u("01001")).first();
        QVERIFY(FindSwimmerRecord(u("01001"), item).has_value());
        // Another number at the end, another organisation's athlete, a trimmed text.
        QVERIFY(!FindSwimmerRecord(u("01001"), item + u("0")).has_value());
        QVERIFY(!FindSwimmerRecord(u("01001"), SwimmerPicker::items(u("02002")).first()).has_value());
        // simplified collapses blanks, and the changed text no longer matches.
        QVERIFY(!FindSwimmerRecord(u("01001"), item.simplified()).has_value());
        // The right number behind another name, or written with a leading zero.
        QString otherName = item;
        otherName.replace(u("山田"), u("佐藤"));
        QVERIFY(!FindSwimmerRecord(u("01001"), otherName).has_value());
        QString leadingZero = item;
        // Inserting before the last character gives "…01". It reads as the same number but does
        // not match the item's text.
        leadingZero.insert(item.size() - 1, u("0"));
        QVERIFY(!FindSwimmerRecord(u("01001"), leadingZero).has_value());
        QVERIFY(!FindSwimmerRecord(u("01001"), QString()).has_value());
        QCOMPARE(SwimmerPicker::seqNoOf(item), std::optional<qint64>(1));
        // A text cut off before its number yields no SeqNo.
        QCOMPARE(SwimmerPicker::seqNoOf(u("山田 2000/01/")), std::nullopt);
    }
};

// QTEST_MAIN runs every private slot. The .moc include is needed because the Q_OBJECT class is
// defined in this .cpp.
QTEST_MAIN(TestSwimmerRecords)
#include "tst_swimmer_records.moc"
