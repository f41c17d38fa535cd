/*
 * Tests the maintenance runs of the system menu against a database built fresh in each test: name
 * reformatting (NAMEDATR), grade update (GAKUNENC), entry clearing (ENTRINIT), system
 * initialisation (SYSTMINIT) and the athlete count. Each run takes the current organisation
 * number, the proved team row, a Prompter and a MaintenanceView. Asker answers the Prompter from a
 * queue and fails the test if it is asked while a database handle is open. Page stores every
 * status, total, step and finished call, so each test can check the exact progress the run
 * reported. Most tests dump the athlete table before the run and again after it, to show that
 * declined, failed or repeated runs leave the data as it was.
 */
#include "AppError.h"
#include "Clock.h"
#include "Database.h"
#include "FailingDisk.h"
#include "MaintenanceFixture.h"
#include "Maintenance.h"
#include "OpenHandles.h"
#include "State.h"
#include "TestSupport.h"

#include <QtTest>
#include <deque>

using namespace Fixture;

namespace {

// The title checked on the notices and questions that carry a title; the zero-rows notice of the
// entry clearing is checked to have an empty title instead.
const QString kWinTitle = QStringLiteral("KAIRON/Win");
const QChar kW(0x3000); // full-width blank

// Builds n full-width blanks, so expected names can spell out the blank cells of a layout, e.g.
// w(3) between two one-character parts.
QString w(int n) { return QString(n, kW); }

// Answers the questions of a run from a list and keeps what was asked.
struct Asker {
    // Consumed front first, one answer per question; an empty queue answers AnsOK, so a test only
    // lists the answers it cares about.
    std::deque<int> answers;
    // Every question in the order it was asked, kept even when the queue supplied no answer.
    std::vector<Question> asked;
    // The returned lambda captures this, so the Asker must outlive the run; a temporary such as
    // Asker().prompter() passed inside one call lasts for that whole call.
    Prompter prompter()
    {
        return [this](const Question& q) {
            // No question while a database handle is open.
            if (!OpenHandles::current().isEmpty())
                QTest::qFail(qPrintable(QStringLiteral("asked while the database is open: ") + q.text), __FILE__, __LINE__);
            asked.push_back(q);
            if (answers.empty())
                return int(MsgBox::AnsOK);
            const int a = answers.front();
            answers.pop_front();
            return a;
        };
    }
};

// What a run showed on its page.
struct Page {
    // Each status text in order; a run that ends without success shows an empty string last, which
    // several tests check.
    QStringList status;
    QList<int> totals;
    // done and entries come from each MaintenanceStep, so done.last() is the number of rows
    // processed and entries the running count the step reported.
    QList<int> done, entries;
    QList<int> finished;
    // The kanji name before and after each step, in step order, used by the reformat test to check
    // what the page showed.
    QStringList before, after;
    // Like Asker::prompter, every callback captures this, so the Page must live until the run
    // returns.
    MaintenanceView view()
    {
        MaintenanceView v;
        v.status = [this](const QString& s) { status << s; };
        v.total = [this](int n) { totals << n; };
        v.step = [this](const MaintenanceStep& s) {
            done << s.done;
            entries << s.entries;
            before << s.kanjiBefore;
            after << s.kanjiAfter;
        };
        v.finished = [this](int n) { finished << n; };
        return v;
    }
};

// Makes every change of the athlete named `name` fail, as a row the engine refuses.
void refuseChangesOf(const QString& name, const char* event)
{
    // Opened on the main database only for as long as the trigger is created.
    Db db(DbFile::Main);
    // The trigger aborts any UPDATE or DELETE (as given by event) on a row whose old 氏名漢字 equals
    // name, so a run fails at that row after it may already have changed earlier ones; the tests
    // use this to show the rollback.
    db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON 競技者情報 WHEN OLD.氏名漢字 = '%2' "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                   .arg(QLatin1String(event), name));
}

// A full dump of the athlete table, used as a before and after snapshot; equal dumps mean the run
// changed no row.
QStringList swimmers() { return dump(mainPath(), QStringLiteral("競技者情報")); }

} // namespace

// Each slot builds its own TestFolder, fixes Clock when the result depends on the day, sets
// state().CurrentTeamNo, and then calls one run; the *_data slots feed rows to the slot of the
// same name.
class TestMaintenance : public QObject {
    Q_OBJECT
private slots:
    // ---- the name rule ----------------------------------------------------------------
    void reformatKanjiName_data()
    {
        // The stored name, its stored boundary text and the name ReformatKanjiName is expected to
        // return.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("boundary");
        QTest::addColumn<QString>("expected");
        // Read from the rows: names of two to four characters fill five cells, with blanks between
        // the family part (boundary characters long) and the rest; e.g. "甲丙" with boundary 1 gives
        // 1 + 3 blanks + 1 = 5 cells. Five and six-character names lose every blank.
        QTest::newRow("empty") << QString() << QStringLiteral("0") << QString();
        QTest::newRow("1") << QStringLiteral("甲") << QStringLiteral("1") << QStringLiteral("甲");
        QTest::newRow("2") << QStringLiteral("甲丙") << QStringLiteral("1") << QStringLiteral("甲") + w(3) + QStringLiteral("丙");
        QTest::newRow("3") << QStringLiteral("甲丙丁") << QStringLiteral("1") << QStringLiteral("甲") + w(2) + QStringLiteral("丙丁");
        // The registration form stores trailing blanks; the expected value drops them and keeps
        // one full-width blank at the boundary.
        QTest::newRow("4, registration form") << QStringLiteral("甲乙") + w(1) + QStringLiteral("丙丁") + w(3)
                                               << QStringLiteral("2") << QStringLiteral("甲乙") + w(1) + QStringLiteral("丙丁");
        QTest::newRow("4, half-width blank") << QStringLiteral("甲乙 丙丁") << QStringLiteral("2")
                                             << QStringLiteral("甲乙") + w(1) + QStringLiteral("丙丁");
        // The boundary " 2 " is read as 2 once its blanks are trimmed.
        QTest::newRow("4, no blank") << QStringLiteral("甲乙丙丁") << QStringLiteral(" 2 ")
                                     << QStringLiteral("甲乙") + w(1) + QStringLiteral("丙丁");
        QTest::newRow("5") << QStringLiteral("甲乙丙　丁戊") << QStringLiteral("3") << QStringLiteral("甲乙丙丁戊");
        QTest::newRow("6") << QStringLiteral("甲乙丙丁戊己") << QStringLiteral("3") << QStringLiteral("甲乙丙丁戊己");
        QTest::newRow("6, blank goes") << QStringLiteral("甲乙丙") + w(1) + QStringLiteral("丁戊己") << QStringLiteral("3")
                                       << QStringLiteral("甲乙丙丁戊己");
        // A boundary of 4 on a four-character name puts the blank after the whole name, giving
        // five cells.
        QTest::newRow("boundary past the name") << QStringLiteral("甲乙丙丁") << QStringLiteral("4")
                                                << QStringLiteral("甲乙丙丁") + w(1);
        // An empty boundary only trims the stored name, and a boundary that is not a number
        // returns the stored name untouched, half-width blank included.
        QTest::newRow("empty boundary keeps the trimmed name") << w(1) + QStringLiteral("甲丙 ") << QString()
                                                               << QStringLiteral("甲丙");
        QTest::newRow("boundary without a number") << QStringLiteral("甲乙 丙丁") << QStringLiteral("x")
                                                   << QStringLiteral("甲乙 丙丁");
        // The eight-cell layout is shown by the trailing blanks; the expected result keeps the
        // blank where it stood after 長谷川 even though the boundary says 2, and drops the three
        // trailing blanks.
        QTest::newRow("eight cells, a boundary inside the family name")
            << QStringLiteral("長谷川") + w(1) + QStringLiteral("一") + w(3) << QStringLiteral("2")
            << QStringLiteral("長谷川") + w(1) + QStringLiteral("一");
        // 𠮷 is one character stored as two UTF-16 units; the expected five-cell result (1 + 2
        // blanks + 2) shows it is counted as one cell, not two.
        QTest::newRow("character outside the basic plane counts once")
            << QStringLiteral("𠮷野家") << QStringLiteral("1") << QStringLiteral("𠮷") + w(2) + QStringLiteral("野家");
    }
    void reformatKanjiName()
    {
        QFETCH(QString, stored);
        QFETCH(QString, boundary);
        QFETCH(QString, expected);
        // The result of the first call is fed back with the same boundary; it must come back
        // unchanged, so every expected value must already be a fixed point of the rule.
        const QString once = NAMEDATR::ReformatKanjiName(stored, boundary);
        QCOMPARE(once, expected);
        // A second run changes nothing.
        QCOMPARE(NAMEDATR::ReformatKanjiName(once, boundary), once);
    }

    void reformatAllKanjiNames()
    {
        TestFolder folder;
        // Fields in order: organisation, kanji name, sex, birth date and boundary; the third row
        // has a Null boundary, and the 27002 row belongs to another organisation.
        swimmer({QStringLiteral("13001"), QStringLiteral("甲乙 丙丁"), QStringLiteral("1"), QStringLiteral("2000/05/10"), QStringLiteral("2")});
        swimmer({QStringLiteral("13001"), QStringLiteral("甲丙"), QStringLiteral("2"), QStringLiteral("2000/05/10"), QStringLiteral("1")});
        swimmer({QStringLiteral("13001"), QStringLiteral("甲丙"), QStringLiteral("1"), QStringLiteral("2001/05/10"), QVariant()});
        swimmer({QStringLiteral("27002"), QStringLiteral("乙 丁"), QStringLiteral("1"), QStringLiteral("2000/05/10"), QStringLiteral("1")});
        state().CurrentTeamNo = QStringLiteral("13001");
        // Snapshot of the rows outside 13001, compared after the run to show only the current
        // organisation is rewritten.
        const QStringList others = dump(mainPath(), QStringLiteral("競技者情報"), QStringLiteral("WHERE 団体番号 <> '13001'"));
        Asker ask;
        Page page;

        QCOMPARE(NAMEDATR::ReformatAllKanjiNames(state().CurrentTeamNo, state().ProvedTeamRow, ask.prompter(), page.view()), RunEnd::Done);
        // A run with rows to change asks nothing at all: no confirmation and no closing notice.
        QVERIFY(ask.asked.empty());
        const QStringList expected = {QStringLiteral("甲乙") + w(1) + QStringLiteral("丙丁"),
                                      QStringLiteral("甲") + w(3) + QStringLiteral("丙"), QStringLiteral("甲丙")};
        // Rows 1 to 3 are the three 13001 athletes; both 氏名漢字 and 氏名編集 must hold the new form, and
        // 氏名カナ must be the same single value on all three.
        for (int i = 0; i < 3; ++i) {
            const QString where = QStringLiteral("SeqNo = %1").arg(i + 1);
            QCOMPARE(fieldOf(QStringLiteral("競技者情報"), QStringLiteral("氏名漢字"), where).toString(), expected[i]);
            QCOMPARE(fieldOf(QStringLiteral("競技者情報"), QStringLiteral("氏名編集"), where).toString(), expected[i]);
            QCOMPARE(fieldOf(QStringLiteral("競技者情報"), QStringLiteral("氏名カナ"), where).toString(), QStringLiteral("ｺｳ ｵﾂ"));
        }
        // The Null boundary of row 3 is kept Null; its name "甲丙" is returned only trimmed, as the
        // empty-boundary rule gives.
        QVERIFY(fieldOf(QStringLiteral("競技者情報"), QStringLiteral("氏名境界"), QStringLiteral("SeqNo = 3")).isNull());
        QCOMPARE(dump(mainPath(), QStringLiteral("競技者情報"), QStringLiteral("WHERE 団体番号 <> '13001'")), others);
        QCOMPARE(page.status, (QStringList{QStringLiteral("　処理中です。　　しばらくお待ち下さい。"), QStringLiteral("　処理は終了しました。　　　")}));
        // One total (3, the 13001 rows), and done counts 1, 2, 3 with one step per row.
        QCOMPARE(page.totals, QList<int>{3});
        QCOMPARE(page.done, (QList<int>{1, 2, 3}));
        QCOMPARE(page.before, (QStringList{QStringLiteral("甲乙 丙丁"), QStringLiteral("甲丙"), QStringLiteral("甲丙")}));
        QCOMPARE(page.after, expected);

        // A second run changes nothing.
        const QStringList once = swimmers();
        QCOMPARE(NAMEDATR::ReformatAllKanjiNames(state().CurrentTeamNo, state().ProvedTeamRow, ask.prompter(), Page().view()), RunEnd::Done);
        QCOMPARE(swimmers(), once);
    }

    // A name of the eight-cell layout whose boundary cuts inside its family name is
    // split at the layout's gap, and the boundary of that split is stored with it.
    void reformatRepairsTheBoundary()
    {
        // Row 1 is the eight-cell layout with boundary 2, inside 長谷川; row 2 has its blank after
        // 長谷, so the same boundary 2 is right for it.
        TestFolder folder;
        swimmer({QStringLiteral("13001"), QStringLiteral("長谷川") + w(1) + QStringLiteral("一") + w(3), QStringLiteral("1"),
                 QStringLiteral("2000/05/10"), QStringLiteral("2")});
        swimmer({QStringLiteral("13001"), QStringLiteral("長谷") + w(1) + QStringLiteral("川一") + w(3), QStringLiteral("1"),
                 QStringLiteral("2001/05/10"), QStringLiteral("2")});
        state().CurrentTeamNo = QStringLiteral("13001");
        Asker ask;
        QCOMPARE(NAMEDATR::ReformatAllKanjiNames(state().CurrentTeamNo, state().ProvedTeamRow, ask.prompter(), Page().view()), RunEnd::Done);
        const auto field = [](const char* name, int seq) {
            return fieldOf(QStringLiteral("競技者情報"), QString::fromUtf8(name), QStringLiteral("SeqNo = %1").arg(seq)).toString();
        };
        QCOMPARE(field("氏名漢字", 1), QStringLiteral("長谷川") + w(1) + QStringLiteral("一"));
        // The boundary is rewritten from 2 to 3, the length of the family part before the layout's
        // blank, and row 2 keeps 2.
        QCOMPARE(field("氏名境界", 1), QStringLiteral("3"));
        QCOMPARE(field("氏名漢字", 2), QStringLiteral("長谷") + w(1) + QStringLiteral("川一"));
        QCOMPARE(field("氏名境界", 2), QStringLiteral("2"));
    }

    // A stored boundary no name can have (a restored backup's "1e300") holds no
    // family-name length: the name is kept as it is, never taken twice, and the
    // boundary stays as stored.
    void reformatKeepsNamesOfAnOutOfRangeBoundary_data()
    {
        QTest::addColumn<QString>("boundary");
        // Each value is read as a number far outside any name length: 1e300 and 1e19 pass a 64-bit
        // integer, the hexadecimal form is its largest value, and -1e300 is negative.
        QTest::newRow("1e300") << QStringLiteral("1e300");
        QTest::newRow("1e19") << QStringLiteral("1e19");
        QTest::newRow("hexadecimal past any integer") << QStringLiteral("&H7FFFFFFFFFFFFFFF");
        QTest::newRow("-1e300") << QStringLiteral("-1e300");
    }
    void reformatKeepsNamesOfAnOutOfRangeBoundary()
    {
        QFETCH(QString, boundary);
        TestFolder folder;
        // An eight-character name with no blank, so any real split would insert or move a blank
        // that the expected values do not show.
        swimmer({QStringLiteral("13001"), QStringLiteral("長谷川一郎太郎次"), QStringLiteral("1"), QStringLiteral("2000/05/10"),
                 boundary});
        state().CurrentTeamNo = QStringLiteral("13001");
        Asker ask;
        QCOMPARE(NAMEDATR::ReformatAllKanjiNames(state().CurrentTeamNo, state().ProvedTeamRow, ask.prompter(), Page().view()), RunEnd::Done);
        const auto field = [](const char* name) {
            return fieldOf(QStringLiteral("競技者情報"), QString::fromUtf8(name), QStringLiteral("SeqNo = 1")).toString();
        };
        QCOMPARE(field("氏名漢字"), QStringLiteral("長谷川一郎太郎次"));
        QCOMPARE(field("氏名編集"), QStringLiteral("長谷川一郎太郎次"));
        // The boundary text is stored back exactly as given, not normalised to a number.
        QCOMPARE(field("氏名境界"), boundary);
    }

    void reformatWithoutSwimmers()
    {
        TestFolder folder;
        state().CurrentTeamNo = QStringLiteral("13001");
        Asker ask;
        Page page;
        // With no athletes in 13001 the run ends NoRows after exactly one exclamation notice and
        // never reports a total or a step.
        QCOMPARE(NAMEDATR::ReformatAllKanjiNames(state().CurrentTeamNo, state().ProvedTeamRow, ask.prompter(), page.view()), RunEnd::NoRows);
        QCOMPARE(ask.asked.size(), size_t(1));
        QCOMPARE(ask.asked[0].text, QStringLiteral("　対象となる競技者が存在しません。　"));
        QCOMPARE(ask.asked[0].icon, MsgBox::Exclamation);
        QCOMPARE(ask.asked[0].title, kWinTitle);
        // The status line is cleared at the end, even though no status was wanted for an empty
        // set.
        QCOMPARE(page.status.last(), QString());
        QVERIFY(page.totals.isEmpty() && page.done.isEmpty());
    }

    // Two athletes whose names differ only in the blank become the same athlete:
    // the run stops, names the athlete and changes nothing.
    void reformatCollisionChangesNothing()
    {
        TestFolder folder;
        // Both rows share organisation, sex and birth date, and 甲乙丙丁 with boundary 2 and 甲乙 丙丁
        // both become 甲乙, blank, 丙丁, so the second rewrite would duplicate a key.
        swimmer({QStringLiteral("13001"), QStringLiteral("甲乙丙丁"), QStringLiteral("1"), QStringLiteral("2000/05/10"), QStringLiteral("2")});
        swimmer({QStringLiteral("13001"), QStringLiteral("甲乙 丙丁"), QStringLiteral("1"), QStringLiteral("2000/05/10"), QStringLiteral("2")});
        const QStringList before = swimmers();
        Page page;
        state().CurrentTeamNo = QStringLiteral("13001");
        try {
            // The collision is reported by throwing, not by a question; if the call returned the
            // test fails at QFAIL.
            NAMEDATR::ReformatAllKanjiNames(state().CurrentTeamNo, state().ProvedTeamRow, Asker().prompter(), page.view());
            QFAIL("no collision reported");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), DbError::DuplicateKey);
            QCOMPARE(e.source(), QStringLiteral("NAMEDATR::ReformatAllKanjiNames"));
            // The description names the athlete by its old name and by SeqNo 2, the row whose
            // rewrite collided.
            QVERIFY2(e.description().contains(QStringLiteral("甲乙 丙丁")) && e.description().contains(QStringLiteral("SeqNo 2")),
                     qPrintable(e.description()));
        }
        // Not even the first row's rewrite survives: the whole table is back to its state before
        // the run.
        QCOMPARE(swimmers(), before);
        QCOMPARE(page.status.last(), QString());
    }

    // ---- grade update ---------------------------------------------------------------------
    void updateAllGrades_data()
    {
        // today is fixed through Clock, birth is stored as text, and category and grade are stored
        // as QVariant so Null can be tested.
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QVariant>("category");
        QTest::addColumn<QVariant>("grade");
        QTest::addColumn<QString>("newCategory");
        QTest::addColumn<QString>("newGrade");
        const QDate apr10(2013, 4, 10), apr1(2013, 4, 1), apr2(2013, 4, 2);
        // A May birth on 10 April moves from category 1, grade 6 to category 2, grade 1; a birth
        // up to 1 April of the same year lands one grade higher, grade 2, and 2 April starts the
        // later cohort.
        QTest::newRow("new school year") << apr10 << "2000/05/10" << QVariant("1") << QVariant("6") << "2" << "1";
        QTest::newRow("born before 2 April") << apr10 << "2000/03/15" << QVariant("1") << QVariant("6") << "2" << "2";
        QTest::newRow("born on 1 April") << apr10 << "2000/04/01" << QVariant("1") << QVariant("6") << "2" << "2";
        QTest::newRow("born on 2 April") << apr10 << "2000/04/02" << QVariant("1") << QVariant("6") << "2" << "1";
        // The day the run happens also matters: on 1 April the old year's values stay, on 2 April
        // they advance, and late December or New Year's Day keeps the old ones too.
        QTest::newRow("1 April: old school year") << apr1 << "2000/05/10" << QVariant("1") << QVariant("6") << "1" << "6";
        QTest::newRow("2 April: new school year") << apr2 << "2000/05/10" << QVariant("1") << QVariant("6") << "2" << "1";
        QTest::newRow("31 December") << QDate(2012, 12, 31) << "2000/05/10" << QVariant("1") << QVariant("6") << "1" << "6";
        QTest::newRow("1 January") << QDate(2013, 1, 1) << "2000/05/10" << QVariant("1") << QVariant("6") << "1" << "6";
        // Category 3, grade 3 past 18 becomes category 5, grade 0, while category 4 is kept; an
        // infant of 7 becomes category 1, grade 1 and one of 6 stays 0, 0.
        QTest::newRow("high school past 18") << apr10 << "1994/05/10" << QVariant("3") << QVariant("3") << "5" << "0";
        QTest::newRow("university kept") << apr10 << "1994/05/10" << QVariant("4") << QVariant("2") << "4" << "2";
        QTest::newRow("infant of 7") << apr10 << "2006/05/10" << QVariant("0") << QVariant("0") << "1" << "1";
        QTest::newRow("infant of 6 kept") << apr10 << "2007/05/10" << QVariant("0") << QVariant("0") << "0" << "0";
        // A Null grade on category 5 comes back as an empty string, which the test checks is not
        // Null.
        QTest::newRow("Null grade written as empty") << apr10 << "1990/05/10" << QVariant("5") << QVariant() << "5" << "";
        // Every stored form the page reads as a date is read so here too.
        QTest::newRow("two-digit year 00") << apr10 << "00/05/10" << QVariant("1") << QVariant("6") << "2" << "1";
        QTest::newRow("two-digit year 94") << apr10 << "94/05/10" << QVariant("3") << QVariant("3") << "5" << "0";
        QTest::newRow("hyphens") << apr10 << "2000-05-10" << QVariant("1") << QVariant("6") << "2" << "1";
        QTest::newRow("blanks around") << apr10 << " 2000/05/10 " << QVariant("1") << QVariant("6") << "2" << "1";
        QTest::newRow("a full-width blank after") << apr10 << "2000/05/10　" << QVariant("1") << QVariant("6") << "2" << "1";
    }
    void updateAllGrades()
    {
        QFETCH(QDate, today);
        QFETCH(QString, birth);
        QFETCH(QVariant, category);
        QFETCH(QVariant, grade);
        QFETCH(QString, newCategory);
        QFETCH(QString, newGrade);
        TestFolder folder;
        // Fixes the day the run sees as today, so the school-year boundary is tested without
        // depending on the real date.
        Clock::setFixed(today);
        Swimmer a{QStringLiteral("13001"), QStringLiteral("甲乙"), QStringLiteral("1"), birth};
        a.category = category;
        a.grade = grade;
        swimmer(a);
        // Another organisation's athlete with a date that would advance, to prove the run filters
        // by CurrentTeamNo.
        Swimmer other{QStringLiteral("27002"), QStringLiteral("乙丙"), QStringLiteral("1"), QStringLiteral("2000/05/10")};
        other.category = QStringLiteral("1");
        other.grade = QStringLiteral("6");
        swimmer(other);
        state().CurrentTeamNo = QStringLiteral("13001");
        Page page;
        QCOMPARE(GAKUNENC::UpdateAllGrades(state().CurrentTeamNo, state().ProvedTeamRow, Asker().prompter(), page.view()), RunEnd::Done);
        const QVariant c = fieldOf(QStringLiteral("競技者情報"), QStringLiteral("選手学種"), QStringLiteral("SeqNo = 1"));
        const QVariant g = fieldOf(QStringLiteral("競技者情報"), QStringLiteral("選手学年"), QStringLiteral("SeqNo = 1"));
        QCOMPARE(c.toString(), newCategory);
        // Null is checked apart from the text, because a Null and an empty string both give ""
        // through toString().
        QVERIFY(!g.isNull());
        QCOMPARE(g.toString(), newGrade);
        // Another organisation's athlete is not touched.
        QCOMPARE(fieldOf(QStringLiteral("競技者情報"), QStringLiteral("選手学年"), QStringLiteral("SeqNo = 2")).toString(),
                 QStringLiteral("6"));
        QCOMPARE(page.totals, QList<int>{1});
        // The grade update's end text differs from the name run's, so each run's message is
        // checked on its own.
        QCOMPARE(page.status.last(), QStringLiteral("　処理中は終了しました。　　　"));
    }

    // An athlete without a birth date that reads as a date keeps its category and
    // grade; the end of the run says how many were left so.
    void updateAllGradesSkipsUnreadableBirthDates()
    {
        TestFolder folder;
        Clock::setFixed(QDate(2013, 4, 10));
        // Eight athletes: a valid date, Null, empty, month 13, digits without separators, blanks
        // only, a date after the fixed day, and a full-width kanji date.
        const QString birthDates[] = {QStringLiteral("2000/05/10"), QString(), QStringLiteral(""), QStringLiteral("2000/13/01"),
                                      QStringLiteral("20000510"), QStringLiteral("  "), QStringLiteral("2014/01/01"),
                                      QStringLiteral("２０００年５月１０日")};
        int n = 0;
        for (const QString& birth : birthDates) {
            // ++n gives the names 甲1 to 甲8, keeping each row distinct.
            Swimmer a{QStringLiteral("13001"), QStringLiteral("甲") + QString::number(++n), QStringLiteral("1"), birth};
            a.category = QStringLiteral("1");
            a.grade = QStringLiteral("3");
            swimmer(a);
        }
        state().CurrentTeamNo = QStringLiteral("13001");
        Page page;
        QCOMPARE(GAKUNENC::UpdateAllGrades(state().CurrentTeamNo, state().ProvedTeamRow, Asker().prompter(), page.view()), RunEnd::Done);
        // done reaches 8, so skipped rows still count as processed steps.
        QCOMPARE(page.done.last(), 8);
        // The date in kanji and full-width digits is 2000/05/10 too.
        QCOMPARE(countRows(QStringLiteral("競技者情報"), QStringLiteral("選手学種 = '2' AND 選手学年 = '1'")), 2);
        QCOMPARE(countRows(QStringLiteral("競技者情報"), QStringLiteral("選手学種 = '1' AND 選手学年 = '3'")), 6);
        // The end text appends the number of rows left as they were, 6 here.
        QCOMPARE(page.status.last(), QStringLiteral("　処理中は終了しました。　　　生年月日に誤りのある 6 件は更新していません。"));
    }

    void updateAllGradesOfEveryTeamAndWithout()
    {
        TestFolder folder;
        // The logged-in installation's own organisation; the test leaves CurrentTeamNo untouched
        // before the first call, as the comment below takes it to be empty.
        team(QStringLiteral("27001"), QStringLiteral("渚水泳協会")); // the installation's own, logged in
        Clock::setFixed(QDate(2013, 4, 10));
        Page page;
        Asker ask;
        // Every organisation's athletes (the empty number): asked first, naming them.
        const QString everyTeam = QStringLiteral("対象：全ての団体の競技者の学年を更新します。\r処理を実行しますか ？  ");
        // Yes is the only queued answer; the following notice gets the default AnsOK.
        ask.answers = {MsgBox::AnsYes};
        QCOMPARE(GAKUNENC::UpdateAllGrades(state().CurrentTeamNo, state().ProvedTeamRow, ask.prompter(), page.view()), RunEnd::NoRows);
        // Two questions: the all-organisations confirmation, then the no-data notice, which also
        // ends NoRows with an empty status.
        QCOMPARE(ask.asked.size(), size_t(2));
        QCOMPARE(ask.asked[0].text, everyTeam);
        QCOMPARE(ask.asked[0].buttons, MsgBox::YesNo);
        QCOMPARE(ask.asked[1].text, QStringLiteral("競技者情報データはありません。"));
        QCOMPARE(ask.asked[1].title, kWinTitle);
        QCOMPARE(page.status.last(), QString());

        // One athlete in each of three organisations, all with category 1 and a May birth, so each
        // advances to category 2, grade 1.
        for (const char* t : {"13001", "27002", "40003"}) {
            Swimmer a{QString::fromUtf8(t), QStringLiteral("甲") + QString::fromUtf8(t), QStringLiteral("1"), QStringLiteral("2000/05/10")};
            a.category = QStringLiteral("1");
            swimmer(a);
        }
        state().CurrentTeamNo = QString();
        const QStringList before = swimmers();
        ask.answers = {MsgBox::AnsNo};
        // Answering No ends the run Declined with no row changed.
        QCOMPARE(GAKUNENC::UpdateAllGrades(state().CurrentTeamNo, state().ProvedTeamRow, ask.prompter(), page.view()), RunEnd::Declined);
        QCOMPARE(swimmers(), before);
        ask.answers = {MsgBox::AnsYes};
        QCOMPARE(GAKUNENC::UpdateAllGrades(state().CurrentTeamNo, state().ProvedTeamRow, ask.prompter(), page.view()), RunEnd::Done);
        QCOMPARE(ask.asked.back().text, everyTeam);
        // All three organisations were updated, so an empty CurrentTeamNo reaches every row.
        QCOMPARE(countRows(QStringLiteral("競技者情報"), QStringLiteral("選手学種 = '2' AND 選手学年 = '1'")), 3);
        // One organisation's athletes: no such question.
        const size_t asked = ask.asked.size();
        state().CurrentTeamNo = QStringLiteral("27002");
        QCOMPARE(GAKUNENC::UpdateAllGrades(state().CurrentTeamNo, state().ProvedTeamRow, ask.prompter(), page.view()), RunEnd::Done);
        QCOMPARE(ask.asked.size(), asked);
    }

    // ---- entry clearing -------------------------------------------------------------------
    void clearAllEntries()
    {
        TestFolder folder;
        team(QStringLiteral("27001"), QStringLiteral("渚水泳協会")); // the installation's own, logged in
        // 23 places with a "1" at places 3 and 23, i.e. two entries.
        const QString e3and23 = QStringLiteral("00100000000000000000001");
        Swimmer a{QStringLiteral("13001"), QStringLiteral("甲")};
        a.flags = e3and23;
        swimmer(a);
        // A fresh Swimmer with flags left unset, which stores Null.
        a = {QStringLiteral("13001"), QStringLiteral("乙")};
        swimmer(a); // Null
        a = {QStringLiteral("13001"), QStringLiteral("丙")};
        a.flags = QStringLiteral("");
        swimmer(a);
        a = {QStringLiteral("13001"), QStringLiteral("丁")};
        a.flags = QString(23, QLatin1Char(' '));
        swimmer(a);
        a = {QStringLiteral("13001"), QStringLiteral("戊")};
        // 28 places with its only "1" at place 28, past the 24 places the run counts.
        a.flags = QStringLiteral("0000000000000000000000000001"); // a "1" past the 24th place
        swimmer(a);
        a = {QStringLiteral("27002"), QStringLiteral("己")};
        a.flags = e3and23;
        swimmer(a);
        state().CurrentTeamNo = QStringLiteral("13001");
        Asker ask;
        Page page;

        // The first run is declined, and must leave the table, the status list and the recorded
        // answer as checked below.
        ask.answers = {MsgBox::AnsNo};
        const QStringList before = swimmers();
        const RunOutcome declined = ENTRINIT::ClearAllEntries(state().CurrentTeamNo, state().ProvedTeamRow, ask.prompter(), page.view());
        QCOMPARE(declined.end, RunEnd::Declined);
        QCOMPARE(swimmers(), before);
        QVERIFY(page.status.isEmpty());
        QCOMPARE(declined.answer, std::optional<int>(MsgBox::AnsNo));
        // The question text comes from ENTRINIT::question, so the test checks it both against that
        // function and against its fixed beginning and end.
        QCOMPARE(ask.asked[0].text, ENTRINIT::question(QStringLiteral("13001")));
        QVERIFY(ask.asked[0].text.startsWith(QStringLiteral(" 登録全データのクリアー処理ボタンが押されました。 \r対象：団体番号 13001")));
        QVERIFY(ask.asked[0].text.endsWith(QStringLiteral("の競技者のエントリーを初期化します。\r処理を実行しますか ？  ")));
        QCOMPARE(ask.asked[0].icon, MsgBox::Question);
        QCOMPARE(ask.asked[0].buttons, MsgBox::YesNo);
        QCOMPARE(ask.asked[0].title, kWinTitle);

        ask.answers = {MsgBox::AnsYes};
        // With Yes the run clears the 13001 rows and keeps the other organisation's.
        QCOMPARE(ENTRINIT::ClearAllEntries(state().CurrentTeamNo, state().ProvedTeamRow, ask.prompter(), page.view()).end, RunEnd::Done);
        const auto flags = [](const char* name) {
            return fieldOf(QStringLiteral("競技者情報"), QStringLiteral("大会申込"),
                           QStringLiteral("氏名漢字 = '%1'").arg(QString::fromUtf8(name)));
        };
        // Flags with content become 24 blanks even when longer, as 戊 shows; Null, empty and the 23
        // blanks are left as stored.
        QCOMPARE(flags("甲").toString(), QString(24, QLatin1Char(' ')));
        QVERIFY(flags("乙").isNull());
        QCOMPARE(flags("丙").toString(), QString());
        QCOMPARE(flags("丁").toString(), QString(23, QLatin1Char(' ')));
        QCOMPARE(flags("戊").toString(), QString(24, QLatin1Char(' ')));
        QCOMPARE(flags("己").toString(), e3and23);
        // All five 13001 rows are counted and stepped, including the Null and empty ones.
        QCOMPARE(page.totals, QList<int>{5});
        QCOMPARE(page.done, (QList<int>{1, 2, 3, 4, 5}));
        // entries is a running count of "1"s within the first 24 places: 2 after 甲, and no later
        // row adds one, since 戊's "1" sits at place 28; finished gets the same 2.
        QCOMPARE(page.entries, (QList<int>{2, 2, 2, 2, 2}));
        QCOMPARE(page.finished, QList<int>{2});
        QCOMPARE(page.status, (QStringList{QStringLiteral("　処理中です。しばらくお待ち下さい。"),
                                           QStringLiteral("システムの初期化処理は終了しました。　")}));

        // Every organisation when no organisation is current.
        state().CurrentTeamNo = QString();
        ask.answers = {MsgBox::AnsYes};
        QCOMPARE(ENTRINIT::ClearAllEntries(state().CurrentTeamNo, state().ProvedTeamRow, ask.prompter(), Page().view()).end, RunEnd::Done);
        QCOMPARE(flags("己").toString(), QString(24, QLatin1Char(' ')));
    }

    void clearAllEntriesWithoutSwimmers()
    {
        TestFolder folder;
        state().CurrentTeamNo = QStringLiteral("13001");
        Asker ask;
        // Yes to the confirmation, then OK to the zero-rows notice.
        ask.answers = {MsgBox::AnsYes, MsgBox::AnsOK};
        Page page;
        QCOMPARE(ENTRINIT::ClearAllEntries(state().CurrentTeamNo, state().ProvedTeamRow, ask.prompter(), page.view()).end, RunEnd::NoRows);
        QCOMPARE(ask.asked.size(), size_t(2));
        // The second question is the zero notice, with no icon and an empty title, and the status
        // ends on the end text without its trailing blank.
        QCOMPARE(ask.asked[1].text, QStringLiteral(" 対象とする競技者のデータは、０件です。  "));
        QCOMPARE(ask.asked[1].icon, MsgBox::NoIcon);
        QCOMPARE(ask.asked[1].title, QString());
        QCOMPARE(page.status.last(), QStringLiteral("システムの初期化処理は終了しました。"));
        QVERIFY(page.totals.isEmpty() && page.finished.isEmpty());
    }

    // A failure shows the entry clearing's own text and changes nothing.
    void clearAllEntriesFailure_data()
    {
        QTest::addColumn<QString>("how");
        // The expected second line of the error dialog; {main} is replaced with the native form of
        // the main database path before comparing.
        QTest::addColumn<QString>("what");   // {main}: the main database's path
        QTest::newRow("database in use by another program")
            << QStringLiteral("in use") << QStringLiteral("ファイルは既に使用中です。(database is locked)");
        QTest::newRow("a row the engine refuses") << QStringLiteral("refused") << QStringLiteral("データベースエラー: refused");
        QTest::newRow("a full disk") << QStringLiteral("full")
                                     << QStringLiteral("ディスクの空き容量が足りないため書き込めません。({main})");
    }
    void clearAllEntriesFailure()
    {
        QFETCH(QString, how);
        QFETCH(QString, what);
        TestFolder folder;
        team(QStringLiteral("27001"), QStringLiteral("渚水泳協会")); // the installation's own, logged in
        // Three rows with a single entry each, so a successful run would change all three.
        for (const char* n : {"甲", "乙", "丙"}) {
            Swimmer a{QStringLiteral("13001"), QString::fromUtf8(n)};
            a.flags = QStringLiteral("1");
            swimmer(a);
        }
        if (how == QLatin1String("refused"))
            refuseChangesOf(QStringLiteral("乙"), "UPDATE");
        const QStringList before = swimmers();
        std::unique_ptr<OtherProgram> other;
        if (how == QLatin1String("in use"))
            other = std::make_unique<OtherProgram>(mainPath());
        if (how == QLatin1String("full")) {
            // Makes writes fail as on a full disk until fillDisk(false); the scope guard removes
            // FailingDisk however the test ends.
            FailingDisk::install();
            FailingDisk::fillDisk(true);
        }
        const auto disk = qScopeGuard([] { FailingDisk::remove(); });
        Asker ask;
        ask.answers = {MsgBox::AnsYes, MsgBox::AnsOK};
        Page page;
        // Unlike the grade and name runs, this run shows its own error dialog and returns Failed
        // instead of throwing.
        const RunOutcome failed = ENTRINIT::ClearAllEntries(state().CurrentTeamNo, state().ProvedTeamRow, ask.prompter(), page.view());
        QCOMPARE(failed.end, RunEnd::Failed);
        // The other program and the full disk are released before the checks, so the dump below
        // reads the database with neither in place.
        other.reset();
        FailingDisk::fillDisk(false);
        QCOMPARE(ask.asked.size(), size_t(2));
        QCOMPARE(ask.asked[1].text, QStringLiteral("  システムに異常が発生しました内容を確認して下さい。\r") +
                                        QString(what).replace(QStringLiteral("{main}"), QDir::toNativeSeparators(mainPath())));
        QCOMPARE(ask.asked[1].icon, MsgBox::Exclamation);
        QCOMPARE(ask.asked[1].title, kWinTitle);
        // The answer to the error dialog is passed back in the outcome.
        QCOMPARE(failed.answer, std::optional<int>(MsgBox::AnsOK));
        QCOMPARE(page.status.last(), QString());
        // No row keeps a cleared entry, including 甲, which comes before the refused row.
        QCOMPARE(swimmers(), before);
    }

    // ---- system initialisation --------------------------------------------------------------
    void initializeDatabase()
    {
        TestFolder folder;
        Clock::setFixed(QDate(2013, 4, 10));
        team(QStringLiteral("13001"), QStringLiteral("一"));
        team(QStringLiteral("27002"), QStringLiteral("二"));
        for (int i = 0; i < 4; ++i)
            swimmer({i % 2 ? QStringLiteral("13001") : QStringLiteral("27002"), QStringLiteral("選手%1").arg(i)});
        relay(QStringLiteral("13001"), 1);
        relay(QStringLiteral("27002"), 1);
        // Rows in the tables after the first three of allTables(), which the initialisation must
        // leave exactly as they are.
        sharedRows();
        QStringList shared;
        for (const QString& t : allTables().mid(3))
            shared << dump(mainPath(), t);
        state().CurrentTeamNo = QStringLiteral("13001");
        state().ErrorCount = 1; // a registration-screen refusal earlier does not stop the default record
        Asker ask;
        Page page;

        // The initialisation takes no organisation number: it empties the athlete and relay tables
        // of every organisation.
        QCOMPARE(SYSTMINIT::InitializeDatabase(state().ProvedTeamRow, ask.prompter(), page.view()).end, RunEnd::Done);
        // Both teams are replaced by one default record whose number is five blanks; 機密保護 is
        // checked against a fixed value.
        QCOMPARE(countRows(QStringLiteral("登録団体情報")), 1);
        QCOMPARE(fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("団体番号")).toString(), QStringLiteral("     "));
        QCOMPARE(fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("機密保護")).toString(), QStringLiteral("QRTP"));
        QCOMPARE(countRows(QStringLiteral("競技者情報")), 0);
        QCOMPARE(countRows(QStringLiteral("リレーエントリー")), 0);
        QStringList sharedAfter;
        for (const QString& t : allTables().mid(3))
            sharedAfter << dump(mainPath(), t);
        QCOMPARE(sharedAfter, shared);
        // The current organisation is cleared, since the record it named is gone.
        QCOMPARE(state().CurrentTeamNo, QString());
        QCOMPARE(page.totals, QList<int>{4});
        QCOMPARE(page.done, (QList<int>{1, 2, 3, 4}));
        QCOMPARE(page.status, (QStringList{QStringLiteral("　処理中です。　　しばらくお待ち下さい。"),
                                           QStringLiteral("システムの初期化処理は終了しました。　")}));
        // One closing notice only; no confirmation is asked through this Prompter.
        QCOMPARE(ask.asked.size(), size_t(1));
        QCOMPARE(ask.asked[0].text, QStringLiteral("  システムの初期化処理が完了しました。　"));
        QCOMPARE(ask.asked[0].icon, MsgBox::Exclamation);
        QCOMPARE(ask.asked[0].title, kWinTitle);

        // Without athletes: the zero notice, and still the one default record.
        Asker again;
        Page second;
        // Run again on the emptied database: NoRows with the zero notice, no total, and the
        // default record is still the only row.
        QCOMPARE(SYSTMINIT::InitializeDatabase(state().ProvedTeamRow, again.prompter(), second.view()).end, RunEnd::NoRows);
        QCOMPARE(again.asked[0].text, QStringLiteral(" 初期化対象の競技者の登録データは、０件です。  "));
        QCOMPARE(second.status.last(), QStringLiteral("システムの初期化処理は終了しました。"));
        QVERIFY(second.totals.isEmpty());
        QCOMPARE(countRows(QStringLiteral("登録団体情報")), 1);
    }

    // A failure part-way rolls everything back.
    void initializeDatabaseRollsBack()
    {
        TestFolder folder;
        team(QStringLiteral("13001"), QStringLiteral("一"));
        for (int i = 0; i < 4; ++i)
            swimmer({QStringLiteral("13001"), QStringLiteral("選手%1").arg(i)});
        relay(QStringLiteral("13001"), 1);
        // The trigger refuses the delete of 選手2, the third of the four athletes, part-way through
        // the run.
        refuseChangesOf(QStringLiteral("選手2"), "DELETE");
        QStringList before;
        // Every table is dumped, the team and relay tables included, to show nothing at all was
        // committed.
        for (const QString& t : allTables())
            before << dump(mainPath(), t);
        state().CurrentTeamNo = QStringLiteral("13001");
        Asker ask;
        Page page;
        try {
            // This failure throws an AppError from SYSTMINIT::InitializeDatabase instead of
            // showing a dialog, which the empty asked list below confirms.
            SYSTMINIT::InitializeDatabase(state().ProvedTeamRow, ask.prompter(), page.view());
            QFAIL("the initialisation did not fail");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), QStringLiteral("SYSTMINIT::InitializeDatabase"));
            QVERIFY(e.description().contains(QStringLiteral("refused")));
        }
        QStringList after;
        for (const QString& t : allTables())
            after << dump(mainPath(), t);
        QCOMPARE(after, before);
        // The current organisation is only cleared on success.
        QCOMPARE(state().CurrentTeamNo, QStringLiteral("13001"));
        QCOMPARE(page.status.last(), QString());
        QVERIFY(ask.asked.empty());
    }

    void gradeUpdateRollsBack()
    {
        TestFolder folder;
        Clock::setFixed(QDate(2013, 4, 10));
        for (const char* n : {"甲", "乙", "丙"}) {
            Swimmer a{QStringLiteral("13001"), QString::fromUtf8(n)};
            a.category = QStringLiteral("1");
            a.grade = QStringLiteral("6");
            swimmer(a);
        }
        // The update of 乙, the second of three rows, is refused, so the run throws after 甲 may
        // have been updated.
        refuseChangesOf(QStringLiteral("乙"), "UPDATE");
        const QStringList before = swimmers();
        Page page;
        state().CurrentTeamNo = QStringLiteral("13001");
        QVERIFY_THROWS_EXCEPTION(AppError, GAKUNENC::UpdateAllGrades(state().CurrentTeamNo, state().ProvedTeamRow, Asker().prompter(), page.view()));
        QCOMPARE(swimmers(), before);
        QCOMPARE(page.status.last(), QString());
    }

    // More athletes than a 16-bit counter holds are counted and processed whole.
    void countsPastSixteenBits()
    {
        TestFolder folder;
        Clock::setFixed(QDate(2013, 4, 10));
        // 32770 is past 32767, the largest signed 16-bit value, so any 16-bit counter would wrap
        // before the end.
        const int n = 32770;
        team(QStringLiteral("13001"), QStringLiteral("渚水泳クラブ")); // the installation's own, logged in
        {
            // The athletes 選手0 … 選手32769 in one statement.
            Db db(DbFile::Main);
            // k counts from 0 while i + 1 < :n, giving i = 0 to 32769, i.e. exactly n rows, each
            // with one entry, category 1 and a birth date that advances.
            db.execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i + 1 < :n) "
                                      "INSERT INTO 競技者情報 (団体番号, 氏名漢字, 氏名境界, 男女性別, 生年月日, 選手学種, 大会申込) "
                                      "SELECT '13001', '選手' || i, '1', '1', '2000/05/10', '1', '1' FROM k"),
                       {{QStringLiteral(":n"), n}});
        }
        state().CurrentTeamNo = QStringLiteral("13001");
        Asker ask;
        ask.answers = {MsgBox::AnsYes};
        Page clear;
        QCOMPARE(ENTRINIT::ClearAllEntries(state().CurrentTeamNo, state().ProvedTeamRow, ask.prompter(), clear.view()).end, RunEnd::Done);
        // Total, last step and finished all equal n: each row holds one entry, so the finished
        // count is one per row.
        QCOMPARE(clear.totals, QList<int>{n});
        QCOMPARE(clear.done.last(), n);
        QCOMPARE(clear.finished, QList<int>{n});
        QCOMPARE(countRows(QStringLiteral("競技者情報"), QStringLiteral("大会申込 = '%1'").arg(QString(24, QLatin1Char(' ')))), n);

        Page grades;
        // The queue is empty by now, so any confirmation here gets AnsOK; the single-organisation
        // run asks none.
        QCOMPARE(GAKUNENC::UpdateAllGrades(state().CurrentTeamNo, state().ProvedTeamRow, ask.prompter(), grades.view()), RunEnd::Done);
        QCOMPARE(grades.done.last(), n);
        QCOMPARE(countRows(QStringLiteral("競技者情報"), QStringLiteral("選手学種 = '2'")), n);

        Page init;
        // The initialisation reports the same n as its total and leaves the athlete table empty.
        QCOMPARE(SYSTMINIT::InitializeDatabase(state().ProvedTeamRow, ask.prompter(), init.view()).end, RunEnd::Done);
        QCOMPARE(init.totals, QList<int>{n});
        QCOMPARE(countRows(QStringLiteral("競技者情報")), 0);
    }

    // ---- athlete count -------------------------------------------------------------------
    void countSwimmersBySex()
    {
        TestFolder folder;
        int n = 0;
        // Sexes in order: 1, 1, 2, 1, 2, empty, 2; n is raised as each name is built, so it is 7
        // only for the seventh athlete.
        for (const char* sex : {"1", "1", "2", "1", "2", "", "2"}) {
            Swimmer a{QStringLiteral(""), QStringLiteral("選手%1").arg(n++), QString::fromUtf8(sex)};
            // Only the seventh athlete, of sex 2, belongs to 27002; the other six are 13001.
            a.team = n == 7 ? QStringLiteral("27002") : QStringLiteral("13001");
            swimmer(a);
        }
        {
            Db db(DbFile::Main);
            // Marks 選手0, one of the 13001 men, with 異動済み = '1'.
            db.execute(QStringLiteral("UPDATE 競技者情報 SET 異動済み = '1' WHERE 氏名漢字 = '選手0'"));
        }
        state().CurrentTeamNo = QStringLiteral("13001");
        SwimmerCount c = CountSwimmersBySex(state().CurrentTeamNo);
        // rows 6 counts all 13001 athletes, the empty sex and the row marked 異動済み included; men 3
        // includes 選手0.
        QCOMPARE(c.rows, 6);
        QCOMPARE(c.men, 3);
        QCOMPARE(c.women, 2);
        // An empty number counts every organisation, so the 27002 woman makes women 3.
        state().CurrentTeamNo = QString();
        c = CountSwimmersBySex(state().CurrentTeamNo);
        QCOMPARE(c.women, 3);
        // An organisation number with no athletes gives zero rows.
        state().CurrentTeamNo = QStringLiteral("99999");
        QCOMPARE(CountSwimmersBySex(state().CurrentTeamNo).rows, 0);
    }
};

// Builds the test program's main function, which runs every private slot of TestMaintenance.
QTEST_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
