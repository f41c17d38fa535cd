/*
 * Exercises TimeLookup's checks, lookup and add against a times database that most cases build
 * fresh in a TimesFolder, then drives the FormKRNTIM1 screen that runs them. Swimmers come from
 * addSwimmer and stored times from addSlotRow, which spreads code and time pairs over the numbered
 * slots of one TIMEMST row. lookUp reads those slots back as list lines and addTimes writes new
 * rows. The cases here tie sex 1 on course 0 to TIMEMST0, sex 2 on course 0 to TIMEMST1 and sex 1
 * on course 1 to TIMEMST2. Screen cases queue each expected message box with expectNotice before
 * acting and check the queue with VERIFY_BOXES after.
 */
#include "ScreenProbe.h"
#include "Database.h"
#include "FailingDisk.h"
#include "FormKRNTIM1.h"
#include "LongList.h"
#include "Forms.h"
#include "MsgBox.h"
#include "TimeLookup.h"
#include "TimesDb.h"
#include "TimesTestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <sqlite3.h>

using TimeLookup::After;

namespace {

// Expected message texts, compared exactly: the half-width and full-width blanks at either end
// belong to each text, so kNoSwimmer, which opens with a full-width blank, differs from the others
// in more than its words.
const QString kRequired = QStringLiteral(" 登録番号の入力（入力必須）に誤りがあります。　");
const QString kSevenDigits = QStringLiteral(" 登録番号の入力(数字７桁）に誤りがあります。　");
const QString kNoCourse = QStringLiteral(" 長・短水路の項目選択が行われていません。　　");
const QString kNoEvent = QStringLiteral(" 登録対象とする種目が選択（最低１つ選択）されていません。　　");
const QString kPairing = QStringLiteral(" 記録の登録追加処理は、種目選択と記録入力の両方の選択が必要です。　　");
const QString kDigits = QStringLiteral(" 入力されている記録は数字以外は受け付けられません。　");
const QString kNoSwimmer = QStringLiteral("　入力された登録番号の競技者は存在しません。　");
// The display text of a time box nothing has been typed into; addInput passes it as "no time", and
// the screen case expects it from an untouched box.
const QString kEmptyBox = QStringLiteral(" __：__．__");

// Builds one stored row of the given table for a swimmer number and competition. slotValues
// alternates code and time, and pair k, counting from 1, fills codeField(k) and timeField(k). For
// example {"1", "   15.00", "2", "   31.00"} fills slots 1 and 2. A trailing value without a
// partner is dropped, because the loop needs both i and i + 1.
void addSlotRow(const QString& table, const QString& regNo, const QString& comp, const QVariantList& slotValues)
{
    QVariantMap m{{QStringLiteral("登録ＮＯ"), regNo}, {QStringLiteral("大会ＮＯ"), comp}};
    // With six values i takes 0, 2 and 4, so i / 2 + 1 gives slots 1, 2 and 3.
    for (int i = 0; i + 1 < slotValues.size(); i += 2) {
        m.insert(TimesDb::codeField(i / 2 + 1), slotValues[i]);
        m.insert(TimesDb::timeField(i / 2 + 1), slotValues[i + 1]);
    }
    addStoredRow(table, m);
}

// A baseline add for swimmer 1000001 at competition 2024001 on course 0 with all four time boxes
// empty. The event choices are left as AddInput has them, so each case selects its own events and
// types its own times.
TimeLookup::AddInput addInput()
{
    TimeLookup::AddInput in;
    in.regNo = QStringLiteral("1000001");
    in.competitionNo = QStringLiteral("2024001");
    in.course = 0;
    in.timeBox.fill(kEmptyBox);
    return in;
}

} // namespace

class TestTimesLookup : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first case.
    void initTestCase() { startAsTokei(); }

    // Six blanks count as a missing number, but seven blanks reach the seven-digit check, as do
    // six digits and a number holding one full-width digit. An empty expected message means the
    // number is accepted, leading zero included.
    void registrationNumber_data()
    {
        QTest::addColumn<QString>("regNo");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << kRequired;
        QTest::newRow("six blanks") << "      " << kRequired;
        QTest::newRow("seven blanks") << "       " << kSevenDigits;
        QTest::newRow("six digits") << "123456" << kSevenDigits;
        QTest::newRow("full-width digit") << "12345６7" << kSevenDigits;
        QTest::newRow("seven digits") << "0123456" << QString();
    }
    void registrationNumber()
    {
        QFETCH(QString, regNo);
        QFETCH(QString, message);
        // registrationNumberError returns the message text itself, and an empty text when the
        // number passes.
        QCOMPARE(TimeLookup::registrationNumberError(regNo), message);
    }

    // Seeds TIMEMST0 with rows of the swimmer, of another swimmer and of other competitions, plus
    // one TIMEMST2 row. This makes the lookup's filtering by number, by slot code and by course
    // table show in its result.
    void lookUpListsMatchingSlotsOfTheCourseTable()
    {
        TimesFolder folder;
        addSwimmer({QStringLiteral("1000001"), QStringLiteral("1"), QString(), QString()});
        const QString t0 = QStringLiteral("TIMEMST0");
        addSlotRow(t0, QStringLiteral("1000001"), QStringLiteral("2024001"),
                   {QStringLiteral("1"), QStringLiteral("   15.00"), QStringLiteral("2"), QStringLiteral("   31.00"),
                    QStringLiteral("6"), QStringLiteral(" 9:10.00")});
        addSlotRow(t0, QStringLiteral("9999999"), QStringLiteral("2024001"), {QStringLiteral("6"), QStringLiteral(" 9:00.00")});
        addSlotRow(t0, QStringLiteral("1000001"), QStringLiteral("2024002"), {QStringLiteral(" 6"), QStringLiteral("09:05.00")});
        addSlotRow(t0, QStringLiteral("1000001"), QStringLiteral("2024003"), {QStringLiteral("06"), QStringLiteral(" 9:20.00")});
        addSlotRow(t0, QStringLiteral("1000001"), QStringLiteral("2024004"), {QStringLiteral("6"), QVariant()});
        addSlotRow(QStringLiteral("TIMEMST2"), QStringLiteral("1000001"), QStringLiteral("2024001"),
                   {QStringLiteral("6"), QStringLiteral(" 8:50.00")});
        // Event index 5 stands for slot code "6" here, and the code " 6" with a leading blank
        // matches too. Each line is a blank, the competition, "=" and the time as stored. The
        // 9999999 row and the TIMEMST2 row are left out.
        auto r = TimeLookup::lookUp(QStringLiteral("1000001"), 5, 0);
        QCOMPARE(r.after, After::Done);
        // Slot 3 of one row and slot 1 of another, in table order; "06" is no event;
        // a time without a value adds nothing.
        QCOMPARE(r.lines, (QStringList{QStringLiteral(" 2024001= 9:10.00"), QStringLiteral(" 2024002=09:05.00"),
                                        QStringLiteral(" 2024004=")}));
        // Course 1 for this sex-1 swimmer reads TIMEMST2 instead, so only its one time comes back.
        r = TimeLookup::lookUp(QStringLiteral("1000001"), 5, 1);
        QCOMPARE(r.lines, QStringList{QStringLiteral(" 2024001= 8:50.00")});
        // When nothing is stored under event index 0, the lookup still finishes as Done with no
        // lines; it is not a refusal.
        r = TimeLookup::lookUp(QStringLiteral("1000001"), 0, 1);
        QCOMPARE(r.after, After::Done);
        QVERIFY(r.lines.isEmpty());
        // lineCompetition takes the competition back out of a list line, dropping the leading
        // blank and everything from "=" on.
        QCOMPARE(TimeLookup::lineCompetition(QStringLiteral(" 2024001= 9:10.00")), QStringLiteral("2024001"));
    }

    // Each row breaks one input; an event or course index of -1 means nothing is chosen. An
    // unknown number and a swimmer stored without a usable sex both end as NoSwimmer, but with
    // different messages. Sex "3" gets the no-sex text, the same as a null or an empty sex.
    void lookUpRefusals_data()
    {
        QTest::addColumn<QString>("regNo");
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("course");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("message");
        QTest::newRow("number") << "123456" << 0 << 0 << int(After::Refused) << kSevenDigits;
        QTest::newRow("event") << "1000001" << -1 << 0 << int(After::Refused)
                               << QStringLiteral(" 抽出種目が選択されていません。対象の種目を選択して下さい。");
        QTest::newRow("course") << "1000001" << 0 << -1 << int(After::Refused) << kNoCourse;
        QTest::newRow("no athlete") << "7777777" << 0 << 0 << int(After::NoSwimmer) << kNoSwimmer;
        // A stored athlete without a sex is told apart from an unknown number.
        const QString noSex = QStringLiteral("　入力された登録番号の競技者の性別が登録されていません。　");
        QTest::newRow("sex without a value") << "4000004" << 0 << 0 << int(After::NoSwimmer) << noSex;
        QTest::newRow("sex of the empty text") << "5000005" << 0 << 0 << int(After::NoSwimmer) << noSex;
        QTest::newRow("sex of no table") << "3000003" << 0 << 0 << int(After::NoSwimmer) << noSex;
    }
    void lookUpRefusals()
    {
        QFETCH(QString, regNo);
        QFETCH(int, event);
        QFETCH(int, course);
        QFETCH(int, after);
        QFETCH(QString, message);
        TimesFolder folder;
        // The four swimmers cover a usable sex, sex "3", a null sex and an empty one.
        addSwimmer({QStringLiteral("1000001"), QStringLiteral("1"), QString(), QString()});
        addSwimmer({QStringLiteral("3000003"), QStringLiteral("3"), QString(), QString()});
        addSwimmer({QStringLiteral("4000004"), QString(), QString(), QString()});
        // QString(QLatin1String("")) is empty but not null, unlike the QString() of 4000004, so
        // both kinds of missing sex are covered.
        addSwimmer({QStringLiteral("5000005"), QString(QLatin1String("")), QString(), QString()});
        const auto r = TimeLookup::lookUp(regNo, event, course);
        QCOMPARE(int(r.after), after);
        QCOMPARE(r.message, message);
    }

    // Two swimmers share one number, with sexes 1 and 2. findSwimmerSex returns the later one's
    // "2", and nullopt for a number that is not stored.
    void sexOfTheLastMatchingSwimmer()
    {
        TimesFolder folder;
        addSwimmer({QStringLiteral("1000001"), QStringLiteral("1"), QString(), QString(), {}, {}, QStringLiteral("01001")});
        addSwimmer({QStringLiteral("1000001"), QStringLiteral("2"), QString(), QString(), {}, {}, QStringLiteral("02002")});
        QCOMPARE(TimeLookup::findSwimmerSex(QStringLiteral("1000001")), std::optional<QString>(QStringLiteral("2")));
        QCOMPARE(TimeLookup::findSwimmerSex(QStringLiteral("1000002")), std::nullopt);
        auto in = addInput();
        in.eventIndex[0] = 0;
        in.timeBox[0] = QStringLiteral(" 00：15．00");
        // The add makes the same choice: sex 2 on course 0 writes to TIMEMST1 and leaves TIMEMST0
        // empty.
        QCOMPARE(TimeLookup::addTimes(in).after, After::Done);
        QCOMPARE(timesRowCount(QStringLiteral("TIMEMST1")), 1);
        QCOMPARE(timesRowCount(QStringLiteral("TIMEMST0")), 0);
    }

    // Each row breaks one rule of addTimes. A selected event whose box is empty gives kPairing,
    // and so does a typed time whose event is unselected. When no box holds a time at all, the
    // message is kNoEvent, as with no event chosen. A box only partly typed gives kDigits, whether
    // it is the first pair or a later one. The swimmer rows come with otherwise valid input.
    void addRefusals_data()
    {
        QTest::addColumn<int>("course");
        QTest::addColumn<QList<int>>("events");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("regNo");
        QTest::addColumn<QString>("message");
        const QString t = QStringLiteral(" 01：12．38");
        const QString e = kEmptyBox;
        QTest::newRow("number") << 0 << QList<int>{0, -1, -1, -1} << QStringList{t, e, e, e} << "" << kRequired;
        QTest::newRow("course") << -1 << QList<int>{0, -1, -1, -1} << QStringList{t, e, e, e} << "1000001" << kNoCourse;
        QTest::newRow("no event") << 0 << QList<int>{-1, -1, -1, -1} << QStringList{t, e, e, e} << "1000001" << kNoEvent;
        QTest::newRow("no time") << 0 << QList<int>{0, -1, -1, -1} << QStringList{e, e, e, e} << "1000001" << kNoEvent;
        QTest::newRow("event without time") << 0 << QList<int>{0, -1, 4, -1} << QStringList{t, e, e, e} << "1000001" << kPairing;
        QTest::newRow("time without event") << 0 << QList<int>{0, -1, -1, -1} << QStringList{t, e, e, t} << "1000001" << kPairing;
        // The box as it shows after one digit has been typed into its first position.
        QTest::newRow("first digit only") << 0 << QList<int>{0, -1, -1, -1} << QStringList{QStringLiteral(" 0_：__．__"), e, e, e}
                                          << "1000001" << kDigits;
        QTest::newRow("hundredths missing") << 0 << QList<int>{0, 1, -1, -1} << QStringList{t, QStringLiteral(" 01：12．3_"), e, e}
                                            << "1000001" << kDigits;
        QTest::newRow("no athlete") << 0 << QList<int>{0, -1, -1, -1} << QStringList{t, e, e, e} << "7777777" << kNoSwimmer;
        QTest::newRow("athlete without a sex") << 0 << QList<int>{0, -1, -1, -1} << QStringList{t, e, e, e} << "4000004"
                                               << QStringLiteral("　入力された登録番号の競技者の性別が登録されていません。　");
    }
    // Besides giving the message, a refusal must not end as Done and must leave all four TIMEMST
    // tables without rows.
    void addRefusals()
    {
        QFETCH(int, course);
        QFETCH(QList<int>, events);
        QFETCH(QStringList, boxes);
        QFETCH(QString, regNo);
        QFETCH(QString, message);
        TimesFolder folder;
        addSwimmer({QStringLiteral("1000001"), QStringLiteral("1"), QString(), QString()});
        addSwimmer({QStringLiteral("4000004"), QString(), QString(), QString()});
        auto in = addInput();
        in.regNo = regNo;
        in.course = course;
        // Every data row holds four events and four boxes, matching the four pairs of AddInput.
        for (int i = 0; i < 4; ++i) {
            in.eventIndex[i] = events[i];
            in.timeBox[i] = boxes[i];
        }
        const auto r = TimeLookup::addTimes(in);
        QVERIFY(r.after != After::Done);
        QCOMPARE(r.message, message);
        for (int t = 0; t < 4; ++t)
            QCOMPARE(timesRowCount(QStringLiteral("TIMEMST%1").arg(t)), 0);
    }

    // Events chosen in pairs 2 and 4 land in slots 1 and 2 of the new row, with no empty slot
    // between them. Each code is the event index plus one, so 9 gives "10" and 21 gives "22". "
    // 01：12．38" is stored as "01:12.38", without the leading blank and with half-width separators.
    // The untouched slots stay null, the height keeps its text and the weight is empty.
    void addFillsSlotsWithoutGaps()
    {
        TimesFolder folder;
        addSwimmer({QStringLiteral("1000001"), QStringLiteral("1"), QString(), QString()});
        auto in = addInput();
        in.course = 1;
        in.eventIndex[1] = 9;
        in.timeBox[1] = QStringLiteral(" 01：12．38");
        in.eventIndex[3] = 21;
        in.timeBox[3] = QStringLiteral(" 00：59．87");
        in.height = QStringLiteral("173.6");
        QCOMPARE(TimeLookup::addTimes(in).after, After::Done);
        // Adding again after clearing the competition must insert a second row with an empty
        // competition, instead of changing the first row.
        in.competitionNo.clear();
        QCOMPARE(TimeLookup::addTimes(in).after, After::Done);   // always a new row
        const auto rows = storedRows(QStringLiteral("TIMEMST2"));
        QCOMPARE(rows.size(), 2);
        const StoredRow& r = rows[0];
        QCOMPARE(r.regNo.toString(), QStringLiteral("1000001"));
        QCOMPARE(r.competitionNo.toString(), QStringLiteral("2024001"));
        QCOMPARE(r.codes[0].toString(), QStringLiteral("10"));
        QCOMPARE(r.times[0].toString(), QStringLiteral("01:12.38"));
        QCOMPARE(r.codes[1].toString(), QStringLiteral("22"));
        QCOMPARE(r.times[1].toString(), QStringLiteral("00:59.87"));
        QVERIFY(r.codes[2].isNull() && r.times[2].isNull() && r.codes[3].isNull());
        QCOMPARE(r.height.toString(), QStringLiteral("173.6"));
        QCOMPARE(r.weight.toString(), QString());
        QCOMPARE(rows[1].competitionNo.toString(), QString());
    }

    // An added row is on the disk when "１件追加しました" is shown: the times
    // database waits for the disk as often as the main database does, as one plain
    // committed INSERT of a program of its own at the same setting, the folder
    // synced once the journal has gone.
    void anAddWaitsForTheDiskAsTheMainDatabaseDoes()
    {
        TimesFolder folder;
        addSwimmer({QStringLiteral("1000001"), QStringLiteral("1"), QString(), QString()});
        auto in = addInput();
        in.eventIndex[0] = 2;
        in.timeBox[0] = QStringLiteral(" 01：02．03");
        // Syncing is switched on and FailingDisk counts the file and folder syncs of the add that
        // follows. The scope guard takes both back even when a check below returns early.
        DbTesting::setDiskSyncs(true);
        FailingDisk::install();
        const auto restore = qScopeGuard([] {
            FailingDisk::remove();
            DbTesting::setDiskSyncs(false);
        });
        QCOMPARE(TimeLookup::addTimes(in).after, After::Done);
        // The add's counts are kept before FailingDisk is installed again, ahead of the plain
        // insert whose counts are compared with them.
        const int ours = FailingDisk::syncs();
        const int oursFolder = FailingDisk::folderSyncs();
        FailingDisk::install();
        // A bare sqlite3 connection, with none of this program's database code, set to
        // synchronous=EXTRA. At that level SQLite also syncs the folder after a rollback journal
        // is deleted, so its INSERT is the yardstick for the add.
        sqlite3* plain = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(databasePath(DbFile::Times)).constData(), &plain), SQLITE_OK);
        QCOMPARE(sqlite3_exec(plain, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(plain, "INSERT INTO TIMEMST0 (登録ＮＯ) VALUES ('1000002')", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(plain);
        // The add must sync at least once and sync the folder exactly once, and the plain insert
        // must match both counts.
        QVERIFY(ours > 0);
        QCOMPARE(oursFolder, 1);
        QCOMPARE(ours, FailingDisk::syncs());
        QCOMPARE(oursFolder, FailingDisk::folderSyncs());
        // Two rows: the one the sex-1, course-0 add wrote and the one the plain INSERT wrote.
        QCOMPARE(timesRowCount(QStringLiteral("TIMEMST0")), 2);
    }

    // ---- the screen ----

    void screenAddsWhatIsTyped()
    {
        TimesFolder folder;
        addSwimmer({QStringLiteral("2000002"), QStringLiteral("2"), QString(), QString()});
        auto& f = Forms::load<FormKRNTIM1>();
        Forms::show(f);
        auto* number = findControl<QLineEdit>(f, QStringLiteral("Text1"));
        auto* status = findControl<QLabel>(f, QStringLiteral("Label3"));
        auto* add = findControl<QPushButton>(f, QStringLiteral("Command3"));
        auto* box0 = findControl<QLineEdit>(f, QStringLiteral("MaskEdBox1(0)"));
        // The time boxes open blank. In the Combo1 lists item i is event i + 1, and Combo1(2)
        // starts with nothing chosen.
        QCOMPARE(box0->displayText(), kEmptyBox);
        QCOMPARE(findControl<QComboBox>(f, QStringLiteral("Combo1(0)"))->itemText(0), QStringLiteral("　１：　　２５ｍ自由形"));
        QCOMPARE(findControl<QComboBox>(f, QStringLiteral("Combo1(4)"))->itemText(21), QStringLiteral("２２：　４００ｍ個人メ　"));
        QCOMPARE(findControl<QComboBox>(f, QStringLiteral("Combo1(2)"))->currentIndex(), -1);

        // Text1 takes the number, Text2 the competition, Combo2 index 0 the course and Combo1(0)
        // index 2 the event, which is stored as code "3".
        QTest::keyClicks(number, QStringLiteral("2000002"));
        QTest::keyClicks(findControl<QLineEdit>(f, QStringLiteral("Text2")), QStringLiteral("2024001"));
        findControl<QComboBox>(f, QStringLiteral("Combo2"))->setCurrentIndex(0);
        findControl<QComboBox>(f, QStringLiteral("Combo1(0)"))->setCurrentIndex(2);
        // Focus and home(false) put the cursor on the box's first digit position, so the typed
        // digits fill it from the start.
        box0->setFocus();
        box0->home(false);
        // A partly typed time is refused and nothing is written; the status line
        // says again what it said before the click, never that the add is under way.
        QTest::keyClicks(box0, QStringLiteral("0"));
        // One digit typed leaves the other positions showing their placeholders.
        QCOMPARE(box0->displayText(), QStringLiteral(" 0_：__．__"));
        const QString statusBefore = QStringLiteral("抽出対象のデータの内容が表示されました。");
        // The status is set by hand so that the refusal can be seen to leave it as it was.
        status->setText(statusBefore);
        expectNotice(kDigits);
        add->click();
        VERIFY_BOXES();
        QCOMPARE(status->text(), statusBefore);
        QCOMPARE(timesRowCount(QStringLiteral("TIMEMST1")), 0);

        // Typing goes on from the second position, so "11238" completes " 01：12．38".
        QTest::keyClicks(box0, QStringLiteral("11238"));
        QCOMPARE(box0->displayText(), QStringLiteral(" 01：12．38"));
        // Text3 holds the height, which is stored as typed.
        QTest::keyClicks(findControl<QLineEdit>(f, QStringLiteral("Text3")), QStringLiteral("160.5"));
        add->click();
        VERIFY_BOXES();
        QCOMPARE(status->text(), QStringLiteral(" 競技者記録確認・追加処理は終了しました。"));
        const auto rows = storedRows(QStringLiteral("TIMEMST1"));
        QCOMPARE(rows.size(), 1);
        // Combo index 2 is stored as code "3", the same index-plus-one rule that addTimes follows.
        QCOMPARE(rows[0].codes[0].toString(), QStringLiteral("3"));
        QCOMPARE(rows[0].times[0].toString(), QStringLiteral("01:12.38"));
        QCOMPARE(rows[0].height.toString(), QStringLiteral("160.5"));
        // The inputs keep their contents.
        QCOMPARE(box0->displayText(), QStringLiteral(" 01：12．38"));

        // Saved without the disk's confirmation: told as saved (a warning, the
        // closing text), the row there once.
        {
            // With the folder sync made to fail, the add still counts as saved. One warning names
            // the database file and its Data folder, and the status then shows the same closing
            // text as a confirmed add.
            DbTesting::setDiskSyncs(true);
            FailingDisk::install();
            const auto restore = qScopeGuard([] {
                FailingDisk::remove();
                DbTesting::setDiskSyncs(false);
            });
            FailingDisk::failFolderSync(true);
            expectNotice(QStringLiteral("変更は '%1' に保存しましたが、フォルダー '%2' をディスクに書き込めず、"
                                        "ディスクが保存を確認できませんでした。")
                             .arg(folder.file(QStringLiteral("Data/MINAMOTIMEDB.mdb")), folder.file(QStringLiteral("Data"))));
            add->click();
            VERIFY_BOXES();
        }
        QCOMPARE(status->text(), QStringLiteral(" 競技者記録確認・追加処理は終了しました。"));
        // The click stores a second row with the same inputs, and only one.
        QCOMPARE(storedRows(QStringLiteral("TIMEMST1")).size(), 2);

        // An unknown athlete: the status line is emptied.
        number->setText(QStringLiteral("7777777"));
        expectNotice(kNoSwimmer);
        add->click();
        VERIFY_BOXES();
        // The digit refusal above put the old status back, but this refusal empties the status
        // line.
        QCOMPARE(status->text(), QString());
    }

    void screenLooksUpAndShowsTheCompetition()
    {
        TimesFolder folder;
        addSwimmer({QStringLiteral("1000001"), QStringLiteral("1"), QString(), QString()});
        // Two stored times of the same event are in TIMEMST0, but only 2024001 gets a contest row,
        // with pool "1".
        addSlotRow(QStringLiteral("TIMEMST0"), QStringLiteral("1000001"), QStringLiteral("2024001"),
                   {QStringLiteral("3"), QStringLiteral(" 1:01.00")});
        addSlotRow(QStringLiteral("TIMEMST0"), QStringLiteral("1000001"), QStringLiteral("2024009"),
                   {QStringLiteral("3"), QStringLiteral(" 1:02.00")});
        addContest({{QStringLiteral("大会ＣＤ"), QStringLiteral("2024001")},
                    {QStringLiteral("大会名称"), QStringLiteral("春季大会")},
                    {QStringLiteral("大会略称"), QStringLiteral("春季")},
                    {QStringLiteral("大開催日"), QStringLiteral("2024/04/20")},
                    {QStringLiteral("大会期間"), QStringLiteral("02")},
                    {QStringLiteral("長短水路"), QStringLiteral("1")}});
        auto& f = Forms::load<FormKRNTIM1>();
        Forms::show(f);
        auto* status = findControl<QLabel>(f, QStringLiteral("Label3"));
        auto* list = findControl<LongList>(f, QStringLiteral("List1"));
        findControl<QLineEdit>(f, QStringLiteral("Text1"))->setText(QStringLiteral("1000001"));
        findControl<QComboBox>(f, QStringLiteral("Combo1(4)"))->setCurrentIndex(2);
        // Combo2 has no course yet, so Command2 is refused with kNoCourse.
        expectNotice(kNoCourse);
        findControl<QPushButton>(f, QStringLiteral("Command2"))->click();
        VERIFY_BOXES();
        // Refused: nothing ran, the status line says again what it said (nothing).
        QCOMPARE(status->text(), QString());
        findControl<QComboBox>(f, QStringLiteral("Combo2"))->setCurrentIndex(0);
        findControl<QPushButton>(f, QStringLiteral("Command2"))->click();
        VERIFY_BOXES();
        // With a course chosen the lookup runs and lists both stored times in table order.
        QCOMPARE(status->text(), QStringLiteral("  競技者記録管理・抽出処理の実行処理を終了しました。"));
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->text(0), QStringLiteral(" 2024001= 1:01.00"));

        // Clicking the first line fills the Label5 panel from the contest row of 2024001: code,
        // date, days, short name, name and, from pool "1", the long-course text. The status then
        // says the data is shown.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowRect(list, 0).center());
        VERIFY_BOXES();
        QCOMPARE(findControl<QLabel>(f, QStringLiteral("Label5(0)"))->text(), QStringLiteral("2024001"));
        QCOMPARE(findControl<QLabel>(f, QStringLiteral("Label5(1)"))->text(), QStringLiteral("2024/04/20"));
        QCOMPARE(findControl<QLabel>(f, QStringLiteral("Label5(5)"))->text(), QStringLiteral("02"));
        QCOMPARE(findControl<QLabel>(f, QStringLiteral("Label5(2)"))->text(), QStringLiteral("春季"));
        QCOMPARE(findControl<QLabel>(f, QStringLiteral("Label5(3)"))->text(), QStringLiteral("春季大会"));
        QCOMPARE(findControl<QLabel>(f, QStringLiteral("Label5(4)"))->text(), QStringLiteral("長水路"));
        QCOMPARE(status->text(), QStringLiteral("抽出対象のデータの内容が表示されました。"));
        grabScreen(f, QStringLiteral("FormKRNTIM1"));

        // A competition not in the master: the panel keeps what it showed.
        expectNotice(QStringLiteral("登録管理（達成）された記録の対象となる大会情報が大会ＤＢ内に存在しません。"));
        // 2024009 has no contest row. Clicking it raises one notice, empties the status and leaves
        // the panel on 2024001.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowRect(list, 1).center());
        VERIFY_BOXES();
        QCOMPARE(status->text(), QString());
        QCOMPARE(findControl<QLabel>(f, QStringLiteral("Label5(0)"))->text(), QStringLiteral("2024001"));
    }

    // Moving through the found times with the arrow keys shows each line's
    // competition, as a click does; a click shows it once.
    void arrowKeysShowTheCompetition()
    {
        TimesFolder folder;
        addSwimmer({QStringLiteral("1000001"), QStringLiteral("1"), QString(), QString()});
        // Three times are stored in TIMEMST0, but only 2024001 and 2024002 get contest rows, both
        // with pool "2", which shows as the short-course text.
        for (const char* code : {"2024001", "2024002", "2024009"})
            addSlotRow(QStringLiteral("TIMEMST0"), QStringLiteral("1000001"), QString::fromLatin1(code),
                       {QStringLiteral("3"), QStringLiteral(" 1:01.00")});
        for (const char* code : {"2024001", "2024002"})
            addContest({{QStringLiteral("大会ＣＤ"), QString::fromLatin1(code)},
                        {QStringLiteral("大会名称"), QStringLiteral("大会") + QString::fromLatin1(code)},
                        {QStringLiteral("長短水路"), QStringLiteral("2")}});
        auto& f = Forms::load<FormKRNTIM1>();
        Forms::show(f);
        // Waiting for the window to become active lets the key presses below reach the list.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        auto* list = findControl<LongList>(f, QStringLiteral("List1"));
        auto* shown = findControl<QLabel>(f, QStringLiteral("Label5(0)"));
        findControl<QLineEdit>(f, QStringLiteral("Text1"))->setText(QStringLiteral("1000001"));
        findControl<QComboBox>(f, QStringLiteral("Combo1(4)"))->setCurrentIndex(2);
        findControl<QComboBox>(f, QStringLiteral("Combo2"))->setCurrentIndex(0);
        findControl<QPushButton>(f, QStringLiteral("Command2"))->click();
        QCOMPARE(list->count(), 3);
        // Coming into the list by the keyboard chooses nothing yet; the first arrow
        // key chooses the first line.
        list->setFocus(Qt::TabFocusReason);
        QCOMPARE(shown->text(), QString());
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(shown->text(), QStringLiteral("2024001"));
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(shown->text(), QStringLiteral("2024002"));
        QCOMPARE(findControl<QLabel>(f, QStringLiteral("Label5(3)"))->text(), QStringLiteral("大会2024002"));
        QCOMPARE(findControl<QLabel>(f, QStringLiteral("Label5(4)"))->text(), QStringLiteral("短水路"));
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(shown->text(), QStringLiteral("2024001"));
        // A line whose competition is not in the master: one notice, by key or by click.
        expectNotice(QStringLiteral("登録管理（達成）された記録の対象となる大会情報が大会ＤＢ内に存在しません。"));
        // End moves to 2024009, which has no contest row, and raises the one notice queued above.
        QTest::keyClick(list, Qt::Key_End);
        VERIFY_BOXES();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowRect(list, 1).center());
        QCOMPARE(shown->text(), QStringLiteral("2024002"));
        expectNotice(QStringLiteral("登録管理（達成）された記録の対象となる大会情報が大会ＤＢ内に存在しません。"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowRect(list, 2).center());
        VERIFY_BOXES();
        QCOMPARE(MsgBox::shownBoxes().size(), size_t(2));
        Forms::unloadAll();
    }
};

// QTEST_MAIN builds the application object and runs the private slots in declaration order. The
// moc include that follows is needed because this .cpp declares a Q_OBJECT class.
QTEST_MAIN(TestTimesLookup)
#include "tst_times_lookup.moc"
