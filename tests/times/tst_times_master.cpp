/*
 * Checks ContestMaster's per-row rules, data check, template row and search on a CONTEST table
 * that each case builds in a TimesFolder. It then drives the FormKRNTIM3 screen, which shows that
 * table in a Grid and runs the same operations from its buttons. Rows start from templateRow, have
 * one field changed and are stored through fieldsOf and addContest, and rule(n) lets a case list
 * expected faults by number. The screen cases cover grid edits, the storing of an edit when a
 * button or closing ends it, reports of edits to deleted rows, focus, and placement beside the
 * menu.
 */
#include "ContestMaster.h"
#include "Database.h"
#include "FailingDisk.h"
#include "FormKRNTIM3.h"
#include "Grid.h"
#include "FormTIMFIRST.h"
#include "Fonts.h"
#include "Forms.h"
#include "Guard.h"
#include "MsgBox.h"
#include "TimesTestSupport.h"
#include "TimesScreens.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QPointer>
#include <QtTest>

using TimesDb::Contest;

namespace {

// The template row as the template button writes it: it passes every rule.
Contest templateRow()
{
    // Each value lies within its rule: a seven-digit code, kind "1", a four-digit year, a slashed
    // date, and two-digit days and limit. rowRules changes one of them and expects only the faults
    // it lists.
    Contest c;
    c.code = QStringLiteral("1234567");
    c.kind = QStringLiteral("1");
    c.year = QStringLiteral("2001");
    c.name = QStringLiteral("ナギサ選手権競技大会");
    c.shortName = QStringLiteral("ナギサ選手権7");
    c.date = QStringLiteral("2001/04/20");
    c.days = QStringLiteral("04");
    c.pool = QStringLiteral("1");
    c.limit = QStringLiteral("04");
    c.individual = QStringLiteral("--");
    c.relay = QStringLiteral("--");
    return c;
}

// The message of each rule of the data check.
QString rule(int n)
{
    // Rule numbers 1 to 21 map to messages, and some pairs share one text (1 and 2, 9 and 10, 11
    // and 12, 14 and 15, 18 and 19, 20 and 21). A list of numbers is therefore checked only
    // through its texts, and any other number gives an empty string.
    switch (n) {
    case 1: case 2: return QStringLiteral(" 大会コードの内容で、空白のデータが存在します。内容を確認して下さい。");
    case 3: return QStringLiteral(" 大会コードの入力(数字７桁）に誤りがあります。内容を確認して下さい。");
    case 4: return QStringLiteral(" 大会コードの入力(数字７桁）に誤りがあります。　");
    case 5: return QStringLiteral(" 大会コードは、７桁で入力して下さい。内容（空白等有り）を確認して下さい。");
    case 6: return QStringLiteral(" 競技種別の内容に誤りがあります。空白は許されていません。");
    case 7: return QStringLiteral(" 競技種別の内容に誤りがあります。ＨＥＬＰで、内容を確認して下さい。");
    case 8: return QStringLiteral(" 競技種別を（財）ナギサ連合規定の番号(１～７）で入力して下さい。");
    case 9: case 10: return QStringLiteral(" 開催年度欄が空白の状態です。内容を確認して下さい。");
    case 11: case 12: return QStringLiteral(" 開催年度欄は、数字４桁の西暦で入力して下さい。内容を確認して下さい。");
    case 13: return QStringLiteral(" 大会名略称を入力して下さい。空白の状態です。");
    case 14: case 15: return QStringLiteral(" 大会名称を入力して下さい。空白の状態です。");
    case 16: return QStringLiteral(" 大会開催日が空白の状態です。内容を確認して下さい。");
    case 17: return QStringLiteral(" 大会開催日を　YYYY/MM/DD のフォーマットで入力して下さい。");
    case 18: case 19: return QStringLiteral(" 大会期間を　数字２桁（例：２文字=02 :2日間）で入力して下さい。");
    case 20: case 21: return QStringLiteral(" 種目制限を　数字２桁（例：２文字=03 :３種目）で入力して下さい。");
    }
    return {};
}

// Keeps the order and the repeats, so {4, 4} expects the same message twice.
QStringList rules(const QList<int>& numbers)
{
    QStringList out;
    for (int n : numbers)
        out << rule(n);
    return out;
}

// Maps each Contest member to its CONTEST column name for addContest. KeyNo is left out;
// addContest returns the key the row was given.
QVariantMap fieldsOf(const Contest& c)
{
    return {{QStringLiteral("大会ＣＤ"), c.code},      {QStringLiteral("競技種別"), c.kind},
            {QStringLiteral("開催年度"), c.year},      {QStringLiteral("大会名称"), c.name},
            {QStringLiteral("大会略称"), c.shortName}, {QStringLiteral("大開催日"), c.date},
            {QStringLiteral("大会期間"), c.days},      {QStringLiteral("長短水路"), c.pool},
            {QStringLiteral("種目制限"), c.limit},     {QStringLiteral("個人種目"), c.individual},
            {QStringLiteral("リレ種目"), c.relay}};
}

const QString kQuestion = QStringLiteral(" 誤りのある該当の登録データの削除を行いますか。　");
const QString kNoProblem = QStringLiteral(" 登録されている大会データには、特に問題はありません。　");
const QString kNoRows = QStringLiteral(" 大会（競技会）データは、登録されていません。（０件データ）");
const QString kNotFound = QStringLiteral("登録管理（達成）された記録の対象となる大会情報が大会ＤＢ内に存在しません。");

// Queues the delete question with kTitle and the given answer. On the screen it follows each fault
// notice of the data check.
void expectQuestion(int answer) { MsgBox::expect(MsgBox::Expected{kQuestion, MsgBox::Question, kTitle, answer}); }

} // namespace

class TestTimesMaster : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { startAsTokei(); }

    // An empty field name leaves the template unchanged, which must give no fault. Some rules fire
    // once for each offending character: "12A4B67" gives rule 4 twice, once per letter, and seven
    // blanks give rule 1 followed by rule 4 seven times. Eight digits fail rules 3 and 5, an empty
    // code rules 2 and 5, and six digits rule 5 alone.
    void rowRules_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<int>>("failed");
        QTest::newRow("template row") << "" << "" << QList<int>{};
        QTest::newRow("code with two letters") << "code" << "12A4B67" << QList<int>{4, 4};
        QTest::newRow("code of seven blanks") << "code" << "       " << QList<int>{1, 4, 4, 4, 4, 4, 4, 4};
        QTest::newRow("code of eight digits") << "code" << "12345678" << QList<int>{3, 5};
        QTest::newRow("empty code") << "code" << "" << QList<int>{2, 5};
        QTest::newRow("code of six digits") << "code" << "123456" << QList<int>{5};
        // Kinds "7" and "3.9" pass, while "8", "0" and "A" fail rule 8. An empty kind adds rule 7
        // and a blank one adds rule 6.
        QTest::newRow("kind 7") << "kind" << "7" << QList<int>{};
        QTest::newRow("kind 8") << "kind" << "8" << QList<int>{8};
        QTest::newRow("kind 0") << "kind" << "0" << QList<int>{8};
        QTest::newRow("kind empty") << "kind" << "" << QList<int>{7, 8};
        QTest::newRow("kind blank") << "kind" << " " << QList<int>{6, 8};
        QTest::newRow("kind 3.9") << "kind" << "3.9" << QList<int>{};
        QTest::newRow("kind letter") << "kind" << "A" << QList<int>{8};
        // Years "2001" and "01" pass. "02001" fails the length rule 11, and "20O1", with a letter
        // O, fails rule 12.
        QTest::newRow("year 2001") << "year" << "2001" << QList<int>{};
        QTest::newRow("year 02001") << "year" << "02001" << QList<int>{11};
        QTest::newRow("year with letter O") << "year" << "20O1" << QList<int>{12};
        QTest::newRow("year 01") << "year" << "01" << QList<int>{};
        QTest::newRow("year empty") << "year" << "" << QList<int>{10};
        // An empty short name passes while sixteen blanks fail. With both names empty the only
        // fault is rule 15, without rule 13 alongside it.
        QTest::newRow("short name of 16 blanks") << "shortName" << QString(16, u' ') << QList<int>{13};
        QTest::newRow("short name empty") << "shortName" << "" << QList<int>{};
        QTest::newRow("name of 36 blanks") << "name" << QString(36, u' ') << QList<int>{14};
        QTest::newRow("names both empty") << "names" << "" << QList<int>{15};
        // "April" passes, so the date rule does not need a real date; an eleven-character date
        // fails rule 17.
        QTest::newRow("date empty") << "date" << "" << QList<int>{16};
        QTest::newRow("date too long") << "date" << "2001/04/200" << QList<int>{17};
        QTest::newRow("date free form") << "date" << "April" << QList<int>{};
        // Days and limit accept one or two digits. Three digits fail rule 18 or 20, letters fail
        // rule 19 or 21, and "xx" fails once per letter. Pool values are not checked at all.
        QTest::newRow("days of three") << "days" << "002" << QList<int>{18};
        QTest::newRow("days with letter") << "days" << "0a" << QList<int>{19};
        QTest::newRow("days of one") << "days" << "2" << QList<int>{};
        QTest::newRow("limit of three") << "limit" << "003" << QList<int>{20};
        QTest::newRow("limit of letters") << "limit" << "xx" << QList<int>{21, 21};
        QTest::newRow("pool not checked") << "pool" << "9" << QList<int>{};
    }
    // Only the named member changes; "names" sets name and shortName together.
    void rowRules()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QList<int>, failed);
        Contest c = templateRow();
        if (field == QLatin1String("code")) c.code = value;
        if (field == QLatin1String("kind")) c.kind = value;
        if (field == QLatin1String("year")) c.year = value;
        if (field == QLatin1String("shortName")) c.shortName = value;
        if (field == QLatin1String("name")) c.name = value;
        if (field == QLatin1String("names")) c.name = c.shortName = value;
        if (field == QLatin1String("date")) c.date = value;
        if (field == QLatin1String("days")) c.days = value;
        if (field == QLatin1String("limit")) c.limit = value;
        if (field == QLatin1String("pool")) c.pool = value;
        QCOMPARE(ContestMaster::rowFaults(c), rules(failed));
    }

    // Three rows: the template, a row with two letters in its code and kind 9, and that same bad
    // row again. The callback receives each fault text and answers No, No, Yes. The first bad
    // row's faults come as rule 4 twice and then rule 8, and the Yes on the third deletes that row
    // and ends the check. The identical copy is never asked about, so it stays.
    void dataCheckAsksForEveryFaultAndDeletesOnYes()
    {
        TimesFolder folder;
        Contest bad = templateRow();
        bad.code = QStringLiteral("12A4B67");
        bad.kind = QStringLiteral("9");
        addContest(fieldsOf(templateRow()));
        const qint64 badKey = addContest(fieldsOf(bad));
        addContest(fieldsOf(bad));   // the same values again: only the row asked about goes
        QStringList asked;
        int answers = 0;
        const auto r = ContestMaster::dataCheck([&](const QString& fault) {
            asked << fault;
            return ++answers == 3;   // No, No, Yes
        });
        QCOMPARE(r.outcome, ContestMaster::CheckResult::Deleted);
        QCOMPARE(asked, rules({4, 4, 8}));
        Db db(DbFile::Times);
        // Two keys remain, and the one missing is the key addContest returned for the first bad
        // row.
        Query q(db, QStringLiteral("SELECT KeyNo FROM CONTEST ORDER BY KeyNo"));
        q.exec();
        QList<qint64> keys;
        while (q.next())
            keys << q.value(QStringLiteral("KeyNo")).toLongLong();
        QCOMPARE(keys.size(), 2);
        QVERIFY(!keys.contains(badKey));
    }

    // With no rows the outcome is Empty, and with the template alone it is Clean.
    void dataCheckOutcomes()
    {
        TimesFolder folder;
        auto never = [](const QString&) { return false; };
        QCOMPARE(ContestMaster::dataCheck(never).outcome, ContestMaster::CheckResult::Empty);
        addContest(fieldsOf(templateRow()));
        QCOMPARE(ContestMaster::dataCheck(never).outcome, ContestMaster::CheckResult::Clean);
        // Faults answered No still end in the duplicate sweep, which says that the
        // faulty rows remain (each row once, whatever its number of faults).
        Contest other = templateRow();
        other.code = QStringLiteral("7654321");
        other.kind = QString();
        addContest(fieldsOf(other));
        const auto kept = ContestMaster::dataCheck(never);
        QCOMPARE(kept.outcome, ContestMaster::CheckResult::Kept);
        // A row with a null kind, answered No, ends as Kept with keptRows 1.
        QCOMPARE(kept.keptRows, 1);
        Contest worse = other;
        worse.code = QStringLiteral("76543A1");
        worse.year = QStringLiteral("20x1");
        addContest(fieldsOf(worse));
        // A second faulty row, with letters in its code and its year, raises the count only to 2,
        // however many faults it has.
        QCOMPARE(ContestMaster::dataCheck(never).keptRows, 2);
        addContest(fieldsOf(other));
        const auto dup = ContestMaster::dataCheck(never);
        QCOMPARE(dup.outcome, ContestMaster::CheckResult::Duplicate);
        // A copy of the kept row makes the outcome Duplicate and names its code, taking precedence
        // over Kept.
        QCOMPARE(dup.duplicateCode, QStringLiteral("7654321"));
    }

    void templateRowAndSearch()
    {
        TimesFolder folder;
        // addTemplateRow stores the template values, checked here through two of its columns.
        ContestMaster::addTemplateRow();
        QCOMPARE(ContestMaster::rowCount(), 1);
        QCOMPARE(contestField(QStringLiteral("大会略称")), QStringList{QStringLiteral("ナギサ選手権7")});
        QCOMPARE(contestField(QStringLiteral("リレ種目")), QStringList{QStringLiteral("--")});
        Contest second = templateRow();
        second.name = QStringLiteral("二番目");
        addContest(fieldsOf(second));

        // A code of the wrong length and a code holding a letter are refused, each with its own
        // message. A valid code with no row is not refused; it gives no row and kNotFound.
        auto r = ContestMaster::search(QStringLiteral("123456"));
        QVERIFY(r.refused);
        QCOMPARE(r.message, QStringLiteral(" 検索しようとした大会番号に誤り（桁数）があります。"));
        r = ContestMaster::search(QStringLiteral("12345a7"));
        QVERIFY(r.refused);
        QCOMPARE(r.message, QStringLiteral(" 大会番号の入力(数字７桁）に誤りがあります。　"));
        r = ContestMaster::search(QStringLiteral("7654321"));
        QVERIFY(!r.refused && !r.row);
        QCOMPARE(r.message, kNotFound);
        r = ContestMaster::search(QStringLiteral("1234567"));   // two rows of one code: the first
        QVERIFY(r.row);
        QCOMPARE(r.row->name, QStringLiteral("ナギサ選手権競技大会"));
    }

    // ---- the screen ----

    void emptyMasterLoadsUnbound()
    {
        TimesFolder folder;
        // With no rows, the screen shows kNoRows while loading, and both its grid and its count
        // label are empty.
        expectNotice(kNoRows);
        auto& f = Forms::load<FormKRNTIM3>();
        VERIFY_BOXES();
        QCOMPARE(findControl<Grid>(f, "DBGrid1")->maxRows(), 0);
        QCOMPARE(findControl<QLabel>(f, "Label4")->text(), QStringLiteral("0"));
        // The search of an empty table finds nothing.
        findControl<QLineEdit>(f, "Text1")->setText(QStringLiteral("1234567"));
        expectNotice(kNotFound);
        findControl<QPushButton>(f, "Command8")->click();
        VERIFY_BOXES();
        // The not-found search leaves the status line Label1(0) empty.
        QCOMPARE(findControl<QLabel>(f, "Label1(0)")->text(), QString());
        // The check of an empty table says so on the status line, not that it runs.
        expectNotice(kNoRows);
        findControl<QPushButton>(f, "Command5")->click();
        VERIFY_BOXES();
        QCOMPARE(findControl<QLabel>(f, "Label1(0)")->text(), kNoRows);
    }

    // The two rows have equal fields and differ only in KeyNo, so an edit can reach the right row
    // only through its key.
    void gridEditsOneOfTwoIdenticalRows()
    {
        TimesFolder folder;
        addContest(fieldsOf(templateRow()));
        addContest(fieldsOf(templateRow()));
        auto& f = Forms::load<FormKRNTIM3>();
        Forms::show(f);
        VERIFY_BOXES();
        auto* grid = findControl<Grid>(f, "DBGrid1");
        QCOMPARE(grid->maxRows(), 2);
        // Every field is a column headed by its name; the key column (the last) is hidden.
        QCOMPARE(grid->maxCols(), 12);
        QCOMPARE(grid->text(1, 0), QStringLiteral("大会ＣＤ"));
        QCOMPARE(grid->text(12, 0), QStringLiteral("KeyNo"));
        // Grid columns count from 1 with the headers in row 0, while isColumnHidden takes Qt's
        // zero-based column, so column 12 is hidden column 11.
        QVERIFY(grid->isColumnHidden(11));
        // text and setActiveCell take the column first and then the row: text(1, 2) is the code of
        // the second row.
        QCOMPARE(grid->text(1, 2), QStringLiteral("1234567"));
        // The screen opens on tab 0 with the first cell of the first row active.
        QCOMPARE(findControl<QTabWidget>(f, "SSTab1")->currentIndex(), 0);
        QCOMPARE(grid->activeRow(), 1);
        QCOMPARE(grid->activeCol(), 1);

        // Typing into a cell of the second row changes that row alone.
        grid->setActiveCell(1, 2);
        grid->edit(grid->currentIndex());
        auto* editor = grid->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("7654321"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The store is polled because the commit follows the Return key's events; only the second
        // stored row changed.
        QTRY_COMPARE(contestField(QStringLiteral("大会ＣＤ")), (QStringList{QStringLiteral("1234567"), QStringLiteral("7654321")}));
        grabScreen(f, QStringLiteral("FormKRNTIM3"));
    }

    // The data check deletes a faulty row without refreshing the grid. Typing into
    // that row afterwards is reported, and the grid keeps showing what it showed
    // instead of turning the row blank without a word.
    void gridEditOfARowTheCheckDeletedIsReported()
    {
        TimesFolder folder;
        addContest(fieldsOf(templateRow()));
        Contest bad = templateRow();
        bad.code = QStringLiteral("7654321");
        bad.kind = QStringLiteral("9");
        addContest(fieldsOf(bad));
        auto& f = Forms::load<FormKRNTIM3>();
        Forms::show(f);
        VERIFY_BOXES();
        // The check raises rule 8 for kind 9 and is answered Yes, which deletes row 7654321 while
        // the grid keeps showing both rows.
        expectNotice(rule(8));
        expectQuestion(MsgBox::AnsYes);
        findControl<QPushButton>(f, "Command5")->click();
        VERIFY_BOXES();
        QCOMPARE(contestField(QStringLiteral("大会ＣＤ")), QStringList{QStringLiteral("1234567")});

        auto* grid = findControl<Grid>(f, "DBGrid1");
        QCOMPARE(grid->maxRows(), 2);
        // Column 2 holds the kind, as its header confirms.
        const int kind = 2;   // 競技種別
        QCOMPARE(grid->text(kind, 0), QStringLiteral("競技種別"));
        grid->setActiveCell(kind, 2);
        grid->edit(grid->currentIndex());
        auto* editor = grid->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("2"));
        // The report is a Critical box naming the form and grid after its text, the third box of
        // this case after the fault notice and the question.
        MsgBox::expect(MsgBox::Expected{QStringLiteral("レコードは削除されています。\n\nFormKRNTIM3::DBGrid1"),
                                        MsgBox::Critical, kTitle, MsgBox::AnsOK});
        QTest::keyClick(editor, Qt::Key_Return);
        // The grid commits the typing once the key's events are handled.
        QTRY_COMPARE(MsgBox::shownBoxes().size(), size_t(3));
        VERIFY_BOXES();
        // The refused edit does not show: the grid still has kind 9 and the deleted row's code,
        // and the store still holds only 1234567.
        QCOMPARE(grid->text(kind, 2), QStringLiteral("9"));
        QCOMPARE(grid->text(1, 2), QStringLiteral("7654321"));
        QCOMPARE(grid->maxRows(), 2);
        QCOMPARE(contestField(QStringLiteral("大会ＣＤ")), QStringList{QStringLiteral("1234567")});

        // The row still stored takes its edit as before.
        const int year = 3;   // 開催年度
        QCOMPARE(grid->text(year, 0), QStringLiteral("開催年度"));
        grid->setActiveCell(year, 1);
        grid->edit(grid->currentIndex());
        editor = grid->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("2025"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(contestField(QStringLiteral("開催年度")), QStringList{QStringLiteral("2025")});
        VERIFY_BOXES();
        QCOMPARE(contestField(QStringLiteral("開催年度")), QStringList{QStringLiteral("2025")});
    }

    void cellBeingTypedIsSavedWhenTheWindowCloses_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close box") << "close box";
        QTest::newRow("end button") << "end button";
        QTest::newRow("menu end") << "menu end";
    }
    void cellBeingTypedIsSavedWhenTheWindowCloses()
    {
        QFETCH(QString, how);
        TimesFolder folder;
        addContest(fieldsOf(templateRow()));
        // Command4 on the menu opens the master. The name cell of the first row is then filled by
        // insert, with no key events and no Return, so only the end of the edit can store it.
        auto& menu = Forms::load<FormTIMFIRST>();
        Forms::show(menu);
        findControl<QPushButton>(menu, "Command4")->click();
        auto* f = Forms::find<FormKRNTIM3>();
        QVERIFY(f && f->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(f));
        auto* grid = findControl<Grid>(*f, "DBGrid1");
        QCOMPARE(grid->text(4, 0), QStringLiteral("大会名称"));
        grid->setActiveCell(4, 1);
        grid->edit(grid->currentIndex());
        auto* editor = grid->findChild<QLineEdit*>();
        QVERIFY(editor);
        // The editor must hold focus before text goes in.
        QTRY_VERIFY(editor->hasFocus());
        editor->selectAll();
        editor->insert(QStringLiteral("春季大会"));
        // Closing by the window's close box, by the screen's Command1 or by the menu's Command1
        // must each store the name before the screen goes.
        if (how == QLatin1String("close box"))
            f->close();
        else if (how == QLatin1String("end button"))
            findControl<QPushButton>(*f, "Command1")->click();
        else
            findControl<QPushButton>(menu, "Command1")->click();
        VERIFY_BOXES();
        QCOMPARE(contestField(QStringLiteral("大会名称")), QStringList{QStringLiteral("春季大会")});
        Forms::unloadAll();
    }

    // A button pressed as a screen reader presses it moves no focus, so no cell is
    // left: each button of the screen stores the name typed into the cell being
    // edited before it acts, as a click that leaves the cell does.
    void typedCellIsStoredWhenAButtonIsPressedWithoutAClick_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<int>("rowAfter");   // the grid's active row afterwards; 0: the screen closed
        // Command6 adds a third row and makes it current, and Command5 finds no problem and stays
        // on row 2. First and Previous reach row 1, while Next and Last stay on row 2, the last
        // row.
        QTest::newRow("大会データ（空白レコード）を追加")
            << "Command6" << QStringList{QStringLiteral(" 大会（競技会）ﾃﾞｰﾀの雛型ﾚｺｰﾄﾞを１件追加しました。内容を変更して下さい。")} << 3;
        QTest::newRow("データチェック") << "Command5" << QStringList{kNoProblem} << 2;
        QTest::newRow("最初のレコード") << "First" << QStringList{} << 1;
        QTest::newRow("前のレコード") << "Previous" << QStringList{} << 1;
        QTest::newRow("次のレコード") << "Next" << QStringList{} << 2;
        QTest::newRow("最後のレコード") << "Last" << QStringList{} << 2;
        QTest::newRow("終 了") << "Command1" << QStringList{} << 0;
    }
    void typedCellIsStoredWhenAButtonIsPressedWithoutAClick()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, notices);
        QFETCH(int, rowAfter);
        TimesFolder folder;
        Contest second = templateRow();
        second.code = QStringLiteral("3003003");
        addContest(fieldsOf(templateRow()));
        // Two rows, and the second row's name is filled by insert without being committed.
        addContest(fieldsOf(second));
        auto& f = Forms::load<FormKRNTIM3>();
        Forms::show(f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        auto* grid = findControl<Grid>(f, "DBGrid1");
        const int name = 4;   // 大会名称
        QCOMPARE(grid->text(name, 0), QStringLiteral("大会名称"));
        grid->setActiveCell(name, 2);
        grid->edit(grid->currentIndex());
        auto* editor = grid->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        editor->insert(QStringLiteral("秋季記録会"));
        // Only the template add and the data check raise a notice; the moves and Command1 raise
        // none.
        for (const QString& n : notices)
            expectNotice(n);
        // 終 了 closes the screen, which may be deleted before the press returns.
        const QPointer<FormKRNTIM3> screen(&f);
        pressAsScreenReader(findControl<QPushButton>(f, button));
        VERIFY_BOXES();
        // value(1) is the second stored row, the one edited; whichever button was pressed, its
        // name must be stored.
        QCOMPARE(contestField(QStringLiteral("大会名称")).value(1), QStringLiteral("秋季記録会"));
        if (rowAfter == 0) {
            QVERIFY(!screen || !screen->isVisible());
            Forms::unloadAll();
            return;
        }
        QCOMPARE(grid->text(name, 2), QStringLiteral("秋季記録会"));
        // Both the edit and the button's own action show: the stored name in row 2, and the row
        // given by the data row.
        QCOMPARE(grid->activeRow(), rowAfter);
        Forms::unloadAll();
    }

    // A value the master refuses (its row deleted meanwhile) is reported when a
    // button ends the edit, and the button does not act: the record stays current,
    // the screen open.
    void refusedCellKeepsTheButtonFromActing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("最初のレコード") << "First";
        QTest::newRow("終 了") << "Command1";
        QTest::newRow("大会データ（空白レコード）を追加") << "Command6";
    }
    void refusedCellKeepsTheButtonFromActing()
    {
        QFETCH(QString, button);
        TimesFolder folder;
        Contest second = templateRow();
        second.code = QStringLiteral("3003003");
        addContest(fieldsOf(templateRow()));
        // The second row's key is kept so the row can be deleted while the screen is open.
        const qint64 key = addContest(fieldsOf(second));
        auto& f = Forms::load<FormKRNTIM3>();
        Forms::show(f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        {
            // The DELETE runs in its own braces and removes the second row behind the grid, which
            // still shows it.
            Db db(DbFile::Times);
            db.execute(QStringLiteral("DELETE FROM CONTEST WHERE KeyNo = :k"), {{QStringLiteral(":k"), key}});
        }
        auto* grid = findControl<Grid>(f, "DBGrid1");
        grid->setActiveCell(4, 2);
        grid->edit(grid->currentIndex());
        auto* editor = grid->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        editor->insert(QStringLiteral("秋季記録会"));
        MsgBox::expect(MsgBox::Expected{QStringLiteral("レコードは削除されています。\n\nFormKRNTIM3::DBGrid1"),
                                        MsgBox::Critical, kTitle, MsgBox::AnsOK});
        // The press ends the edit and the store refuses it as a deleted record, so the button must
        // not then act.
        pressAsScreenReader(findControl<QPushButton>(f, button));
        VERIFY_BOXES();
        // The screen stays open on row 2 with the old name back in the cell, and one stored row
        // remains.
        QVERIFY(f.isVisible());
        QCOMPARE(grid->activeRow(), 2);
        QCOMPARE(grid->text(4, 2), QStringLiteral("ナギサ選手権競技大会"));
        QCOMPARE(ContestMaster::rowCount(), 1);
        Forms::unloadAll();
    }

    void opensCentredOnTheMenu()
    {
        TimesFolder folder;
        addContest(fieldsOf(templateRow()));
        auto& menu = Forms::load<FormTIMFIRST>();
        Forms::show(menu);
        // The menu is moved first so that placement relative to it can be measured.
        menu.move(200, 150);
        findControl<QPushButton>(menu, "Command4")->click();
        auto* f = Forms::find<FormKRNTIM3>();
        QVERIFY(f);
        // The two centres may differ by at most 6 pixels, x and y added together.
        QVERIFY2((f->frameGeometry().center() - menu.frameGeometry().center()).manhattanLength() <= 6,
                 qPrintable(QStringLiteral("master at %1,%2").arg(f->x()).arg(f->y())));
        // Shown again while open: it keeps its place.
        f->move(300, 200);
        findControl<QPushButton>(menu, "Command4")->click();
        QCOMPARE(f->pos(), QPoint(300, 200));
        // A menu near the corner of the screen: the master stays on the screen.
        f->close();
        menu.move(0, 0);
        findControl<QPushButton>(menu, "Command4")->click();
        f = Forms::find<FormKRNTIM3>();
        // A master centred on a menu at 0,0 would reach past the screen's edge, so its top-left
        // must be at 0,0 or beyond.
        QVERIFY(f->x() >= 0 && f->y() >= 0);
        Forms::unloadAll();
    }

    void searchTabHandsTheFocusToTheCodeBox()
    {
        TimesFolder folder;
        addContest(fieldsOf(templateRow()));
        auto& f = Forms::load<FormKRNTIM3>();
        Forms::show(f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        auto* tabs = findControl<QTabWidget>(f, "SSTab1");
        auto* code = findControl<QLineEdit>(f, "Text1");
        QTabBar* bar = tabs->tabBar();
        // Clicking tab 1 hands the focus to Text1.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QCOMPARE(tabs->currentIndex(), 1);
        QTRY_VERIFY(code->hasFocus());
        // Back on the grid's page the focus goes to the search box all the same:
        // what is typed there is found on the search page.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        QCOMPARE(tabs->currentIndex(), 0);
        QTRY_VERIFY(code->hasFocus());
        code->selectAll();
        // Typing into whatever has focus lands in Text1 while tab 0 stays shown.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2024001"));
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(code->text(), QStringLiteral("2024001"));
        // Reached by the keyboard otherwise than by Tab as well.
        findControl<QPushButton>(f, "Command1")->setFocus();
        bar->setFocus(Qt::ShortcutFocusReason);
        QTRY_VERIFY(code->hasFocus());
        // Reached by Tab, the tab control keeps the focus and the next Tab goes on
        // into the page: the list is reached from the keyboard.
        findControl<QPushButton>(f, "Command1")->setFocus();
        bar->setFocus(Qt::TabFocusReason);
        // processEvents lets any queued focus change happen first, so the check sees the settled
        // focus.
        QCoreApplication::processEvents();
        QVERIFY(bar->hasFocus());
        QTest::keyClick(bar, Qt::Key_Tab);
        auto* grid = findControl<QWidget>(f, "DBGrid1");
        // The focus may land on the grid or on a child widget of it.
        QTRY_VERIFY(grid == QApplication::focusWidget() || grid->isAncestorOf(QApplication::focusWidget()));
        Forms::unloadAll();
    }

    // The template row shows in the grid at once, as its current row, ready to be
    // edited (the grid bound by the addition when the table was empty at load);
    // the count beside it counts it, and the screen's notes say so. A row saved
    // although the disk did not confirm it is shown all the same, with the warning
    // that says it is saved (not an error over an empty grid, which would have it
    // added twice).
    void templateButtonShowsTheRowAdded_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<bool>("unconfirmed");
        QTest::newRow("one row at load") << 1 << false;
        QTest::newRow("empty at load") << 0 << false;
        QTest::newRow("one row at load, the disk not confirming") << 1 << true;
        QTest::newRow("empty at load, the disk not confirming") << 0 << true;
    }
    void templateButtonShowsTheRowAdded()
    {
        QFETCH(int, before);
        QFETCH(bool, unconfirmed);
        TimesFolder folder;
        Contest first = templateRow();
        first.code = QStringLiteral("2001001");
        // With no row at load, kNoRows must be queued before the screen loads.
        if (before)
            addContest(fieldsOf(first));
        else
            expectNotice(kNoRows);
        auto& f = Forms::load<FormKRNTIM3>();
        // The guard takes the disk setup back even when a check below returns early; it is
        // installed in every row.
        const auto restore = qScopeGuard([] {
            FailingDisk::remove();
            DbTesting::setDiskSyncs(false);
        });
        // When the disk does not confirm, only the saved-but-unconfirmed warning is expected, in
        // place of the notice of a confirmed add.
        if (unconfirmed) {
            DbTesting::setDiskSyncs(true);
            FailingDisk::install();
            FailingDisk::failFolderSync(true);
            expectNotice(QStringLiteral("変更は '%1' に保存しましたが、フォルダー '%2' をディスクに書き込めず、"
                                        "ディスクが保存を確認できませんでした。")
                             .arg(folder.file(QStringLiteral("Data/MINAMOTIMEDB.mdb")), folder.file(QStringLiteral("Data"))));
        } else {
            expectNotice(QStringLiteral(" 大会（競技会）ﾃﾞｰﾀの雛型ﾚｺｰﾄﾞを１件追加しました。内容を変更して下さい。"));
        }
        findControl<QPushButton>(f, "Command6")->click();
        VERIFY_BOXES();
        // The count label, the table and the grid each grow by one. The added row is last and
        // active with the template code, and the earlier row stays first.
        QCOMPARE(findControl<QLabel>(f, "Label4")->text(), QString::number(before + 1));
        QCOMPARE(ContestMaster::rowCount(), before + 1);
        QCOMPARE(findControl<QLabel>(f, "Label3(2)")->text(),
                 QStringLiteral("＊　一覧の欄に入力した内容は、その場で登録されます。追加したレコードは一覧の最後に表示されます。"));
        QCOMPARE(findControl<QLabel>(f, "DBGrid1.Caption")->text(),
                 QStringLiteral("＊　欄を書き換えて Enter キーを押すか別の欄に移ると、その内容が登録されます。"));
        auto* grid = findControl<Grid>(f, "DBGrid1");
        QCOMPARE(grid->maxRows(), before + 1);
        QCOMPARE(grid->activeRow(), before + 1);
        QCOMPARE(grid->text(1, before + 1), QStringLiteral("1234567"));
        if (before)
            QCOMPARE(grid->text(1, 1), QStringLiteral("2001001"));
        // Typed over in the grid, the added row is stored as typed.
        grid->edit(grid->currentIndex());
        auto* editor = grid->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("2002002"));
        QTest::keyClick(editor, Qt::Key_Return);
        QStringList codes{QStringLiteral("2002002")};
        if (before)
            codes.prepend(QStringLiteral("2001001"));
        QTRY_COMPARE(contestField(QStringLiteral("大会ＣＤ")), codes);
        // Screenshots are taken only from the confirmed runs.
        if (!unconfirmed)
            grabScreen(f, QStringLiteral("FormKRNTIM3-added-%1").arg(before));
    }

    void dataCheckOnTheScreen()
    {
        TimesFolder folder;
        addContest(fieldsOf(templateRow()));
        auto& f = Forms::load<FormKRNTIM3>();
        auto* status = findControl<QLabel>(f, "Label1(0)");
        auto* check = findControl<QPushButton>(f, "Command5");

        // A clean table, twice.
        for (int i = 0; i < 2; ++i) {
            expectNotice(kNoProblem);
            check->click();
            VERIFY_BOXES();
            QCOMPARE(status->text(), QStringLiteral(" 大会データ(情報）内容確認（チェック）処理を終了しました。"));
        }

        // Two template rows: the duplicate under its own title, told on the status
        // line too, which no longer says that the check runs.
        addContest(fieldsOf(templateRow()));
        const QString duplicate =
            QStringLiteral(" 大会コードに重複したコードが存在します。内容を確認して下さい。\r 大会コード　： 1234567  が対象です。");
        // The duplicate notice carries its own title as the second argument.
        expectNotice(duplicate, QStringLiteral("KAIRON/Win-Tim"));
        check->click();
        VERIFY_BOXES();
        QCOMPARE(status->text(), duplicate);

        // A faulty row: each fault with its question; Yes deletes it and ends the check.
        Contest bad = templateRow();
        bad.code = QStringLiteral("7777777");
        bad.year = QStringLiteral("20O1");
        bad.days = QStringLiteral("1x");
        // The bad row fails rule 12 for its year and rule 19 for its days: No to the first and Yes
        // to the second deletes it. The Yes ends the check, so the duplicate template rows go
        // unreported this time. The status is emptied, and Label4 still reads 3 although two rows
        // remain.
        addContest(fieldsOf(bad));
        expectNotice(rule(12));
        expectQuestion(MsgBox::AnsNo);
        expectNotice(rule(19));
        expectQuestion(MsgBox::AnsYes);
        check->click();
        VERIFY_BOXES();
        QCOMPARE(status->text(), QString());
        QCOMPARE(contestField(QStringLiteral("大会ＣＤ")), (QStringList(2, QStringLiteral("1234567"))));
        QCOMPARE(findControl<QLabel>(f, "Label4")->text(), QStringLiteral("3"));

        // A faulty row kept (every question answered No), no duplicate: the check
        // says that it remains, not that there is no problem.
        Db(DbFile::Times).execute(QStringLiteral("DELETE FROM CONTEST WHERE KeyNo = (SELECT MAX(KeyNo) FROM CONTEST)"));
        Contest kept = templateRow();
        kept.code = QStringLiteral("8888888");
        kept.kind = QStringLiteral("0");
        kept.limit = QStringLiteral("003");
        // Kind "0" fails rule 8 and limit "003" fails rule 20, and both are answered No. The one
        // kept row is then reported in a notice and on the status line.
        addContest(fieldsOf(kept));
        expectNotice(rule(8));
        expectQuestion(MsgBox::AnsNo);
        expectNotice(rule(20));
        expectQuestion(MsgBox::AnsNo);
        expectNotice(QStringLiteral(" 誤りのある大会データが 1 件、削除されずに残っています。内容を確認して下さい。"));
        check->click();
        VERIFY_BOXES();
        QCOMPARE(status->text(), QStringLiteral(" 誤りのある大会データが 1 件、削除されずに残っています。内容を確認して下さい。"));
        QCOMPARE(contestField(QStringLiteral("大会ＣＤ")), (QStringList{QStringLiteral("1234567"), QStringLiteral("8888888")}));
    }

    void searchOnTheScreen()
    {
        TimesFolder folder;
        Contest c = templateRow();
        // Pool "2" and days "02" give the search page values of its own to show.
        c.pool = QStringLiteral("2");
        c.days = QStringLiteral("02");
        addContest(fieldsOf(c));
        auto& f = Forms::load<FormKRNTIM3>();
        Forms::show(f);
        auto* tabs = findControl<QTabWidget>(f, "SSTab1");
        tabs->setCurrentIndex(1);
        auto* text = findControl<QLineEdit>(f, "Text1");
        auto* status = findControl<QLabel>(f, "Label1(0)");
        auto* run = findControl<QPushButton>(f, "Command8");

        text->setText(QStringLiteral("123456"));
        expectNotice(QStringLiteral(" 検索しようとした大会番号に誤り（桁数）があります。"));
        run->click();
        VERIFY_BOXES();
        // A six-digit code is refused, with the same message as a notice and on the status line.
        QCOMPARE(status->text(), QStringLiteral(" 検索しようとした大会番号に誤り（桁数）があります。"));

        text->setText(QStringLiteral("1234567"));
        run->click();
        VERIFY_BOXES();
        // The Label6 labels show the date, days, short name, name and, from pool "2", the
        // short-course text.
        QCOMPARE(findControl<QLabel>(f, "Label6(0)")->text(), QStringLiteral("2001/04/20"));
        QCOMPARE(findControl<QLabel>(f, "Label6(1)")->text(), QStringLiteral("02"));
        QCOMPARE(findControl<QLabel>(f, "Label6(2)")->text(), QStringLiteral("ナギサ選手権7"));
        QCOMPARE(findControl<QLabel>(f, "Label6(3)")->text(), QStringLiteral("ナギサ選手権競技大会"));
        QCOMPARE(findControl<QLabel>(f, "Label6(4)")->text(), QStringLiteral("短水路"));
        QCOMPARE(status->text(), QStringLiteral("　大会番号より大会情報を検索処理を終了しました。"));

        // Not found: the status is emptied and the results stay.
        text->setText(QStringLiteral("7654321"));
        expectNotice(kNotFound);
        run->click();
        VERIFY_BOXES();
        QCOMPARE(status->text(), QString());
        QCOMPARE(findControl<QLabel>(f, "Label6(3)")->text(), QStringLiteral("ナギサ選手権競技大会"));
        // A failed search also leaves the search tab showing.
        QCOMPARE(tabs->currentIndex(), 1);
        grabScreen(f, QStringLiteral("FormKRNTIM3-search"));
    }
};

// QTEST_MAIN builds the application object and runs the private slots in declaration order; the
// moc include that follows it is needed for the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TestTimesMaster)
#include "tst_times_master.moc"
