#include "Database.h"
#include "SamePerson.h"
#include "TestSupport.h"

#include <QtTest>

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Written for "no value" in the table below.
const char* const kNone = "<none>";

QString valueOf(const QString& written) { return written == QLatin1String(kNone) ? QString() : written; }

} // namespace

// Who is one person, asked three ways that must agree: the rule itself, the
// search of the stored athletes (the page's save, the old-edition import, the
// transfer import's first lines) and the search behind the filter of an import of
// many lines (the transfer import's later lines).
class TestSamePerson : public QObject {
    Q_OBJECT
private slots:
    // The stored birth date of 山田 太郎 (male) and the birth date of the athlete
    // looked for under the same name and sex: whether they are one person.
    void oneReadingOfTheBirthDate_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("same");
        const auto row = [](const char* name, const char* stored, const char* given, bool same) {
            QTest::newRow(name) << valueOf(u(stored)) << valueOf(u(given)) << same;
        };
        row("as stored", "2012/09/09", "2012/09/09", true);
        row("hyphens", "2012-09-09", "2012/09/09", true);
        row("dots", "2012.09.09", "2012/09/09", true);
        row("blanks around", " 2012/09/09　", "2012/09/09", true);
        row("two-digit year of 20yy", "12/09/09", "2012/09/09", true);
        row("two-digit year with hyphens", "12-09-09", "2012/09/09", true);
        row("two-digit year of 19yy", "85/04/01", "1985/04/01", true);
        row("two-digit year is never the other century", "12/09/09", "1912/09/09", false);
        row("hyphens and two-digit year alike", "2012-09-09", "12/09/09", true);
        row("without its slashes", "20120909", "2012/09/09", true);
        row("two-digit year with slashes", "08/05/15", "2008/05/15", true);
        row("six digits read as no date", "080515", "2008/05/15", false);
        row("one slash read as no date", "0805/15", "2008/05/15", false);
        row("no date, the same text", "080515", "080515", true);
        row("no date, the same without its slash", "0805/15", "080515", true);
        // Every form the one reading of a date takes is that date to the rule too.
        row("two leading blanks before a two-digit year", "  85/04/01", "1985/04/01", true);
        row("two leading blanks, another day", "  85/04/01", "1985/04/02", false);
        row("a month of one digit", "1990/1/05", "1990/01/05", true);
        row("month and day of one digit", "1990/1/5", "1990/01/05", true);
        row("one digit is not the other month", "1990/1/05", "1990/10/05", false);
        row("full-width digits", "１９９０/０１/１５", "1990/01/15", true);
        row("full-width digits and slashes", "１９９０／０１／１５", "1990/01/15", true);
        row("written in kanji", "1990年1月15日", "1990/01/15", true);
        row("written in kanji, full-width digits", "１９９０年１月１５日", "90/01/15", true);
        row("two-digit year, one-digit month and day", "85/4/1", "1985/04/01", true);
        row("another day", "2012/09/09", "2012/09/10", false);
        row("another day in another form", "2012-09-09", "12/09/10", false);
        row("none and none", kNone, kNone, true);
        row("none and blanks", kNone, "　 ", true);
        row("empty and none", "", kNone, true);
        row("none and a date", kNone, "2012/09/09", false);
        row("a date and none", "2012-09-09", kNone, false);
    }
    void oneReadingOfTheBirthDate()
    {
        QFETCH(QString, stored);
        QFETCH(QString, given);
        QFETCH(bool, same);
        TestFolder folder;
        // Namesakes of another sex and another organisation's athlete of another
        // name stored before, so that the one found is the one meant.
        addRow(u("競技者情報"), {{u("団体番号"), u("01001")}, {u("氏名漢字"), u("山田　太郎")}, {u("男女性別"), u("2")},
                                 {u("生年月日"), stored}});
        addRow(u("競技者情報"), {{u("団体番号"), u("02002")}, {u("氏名漢字"), u("佐藤　一郎")}, {u("男女性別"), u("1")},
                                 {u("生年月日"), stored}});
        const qint64 seq = addRow(u("競技者情報"), {{u("団体番号"), u("01001")}, {u("氏名漢字"), u("山田　太郎　　　")},
                                                    {u("男女性別"), u("1")}, {u("生年月日"), stored}});
        const SamePerson::Person person{u("山田 太郎"), u("1"), given};

        QCOMPARE(SamePerson::same({u("山田　太郎　　　"), u("1"), stored}, person), same);
        QCOMPARE(SamePerson::same(person, {u("山田　太郎　　　"), u("1"), stored}), same);

        Db db(DbFile::Main);
        const auto found = [&](const std::optional<SamePerson::Stored>& s) { return s ? s->seqNo : -1; };
        const qint64 expected = same ? seq : -1;
        QCOMPARE(found(SamePerson::Finder(db).find(person)), expected);
        QCOMPARE(found(SamePerson::Finder(db, u("01001")).find(person)), expected);
        QCOMPARE(found(SamePerson::Finder(db, u("02002")).find(person)), -1);
        QCOMPARE(found(SamePerson::Finder(db).find(person, seq)), -1);

        // The import of many lines: its first searches, then, once it has looked for
        // many, the searches behind its filter.
        SamePerson::ManyFinder many(db);
        QCOMPARE(found(many.find(person)), expected);
        for (int i = 0; i < 200; ++i)
            QVERIFY(!many.find({QStringLiteral("別人%1").arg(i), u("1"), u("2000/01/01")}));
        QCOMPARE(found(many.find(person)), expected);
    }
};

QTEST_GUILESS_MAIN(TestSamePerson)
#include "tst_sameperson.moc"
