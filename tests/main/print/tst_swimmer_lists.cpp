// The athlete detail list and the athlete list on the recording canvas, the
// organisation header values they load, and the sort orders of the dialog.
#include "Clock.h"
#include "KanaOrder.h"
#include "Messages.h"
#include "MsgBox.h"
#include "PrintFixture.h"
#include "PrintSelect.h"
#include "PrintSort.h"
#include "Sjis.h"
#include "SwimmerLists.h"
#include "TeamForPrint.h"

#include <QtTest>

using namespace PrintFixture;
using PrintSelect::SortOrder;

namespace {

const QString kTeam = QStringLiteral("13001");
const QString kPrintErr = QStringLiteral("プリンターに接続されていないか、何らかの問題があります。");

ReportLayout::ReportResult detailList(RecordingCanvas& c, const SortOrder& order = {}, Notices* n = nullptr)
{
    Notices local;
    auto request = PrintSelect::PrintRequestFromState();
    return PRINT010::PrintSwimmerDetailList(order, request, c, (n ? n : &local)->notifier());
}

ReportLayout::ReportResult list(RecordingCanvas& c, const SortOrder& order = {}, Notices* n = nullptr)
{
    Notices local;
    auto request = PrintSelect::PrintRequestFromState();
    return PRINT020::PrintSwimmerList(order, request, c, (n ? n : &local)->notifier());
}

// The kanji names in the order the list printed them (column 16 of the data rows).
QStringList printedNames(const RecordingCanvas& c)
{
    QStringList out;
    for (const auto& l : c.lines())
        if (qAbs(l.column - 16) < 1e-6 && l.row >= 9)
            out << l.text;
    return out;
}

} // namespace

class TestSwimmerLists : public QObject {
    Q_OBJECT

private slots:
    // The list's page header, line by line from the top at 9 points, and one
    // athlete's row at its columns.
    void listHeaderAndRow()
    {
        PrintFolder folder;
        addTeam(kTeam);
        addSwimmer(kTeam, 1, {{QStringLiteral("登録番号"), QStringLiteral("1234567")},
                              {QStringLiteral("氏名漢字"), QStringLiteral("渚　一郎")},
                              {QStringLiteral("男女性別"), QStringLiteral("2")},
                              {QStringLiteral("生年月日"), QStringLiteral("2010/05/06")},
                              {QStringLiteral("選手学種"), QStringLiteral("2")},
                              {QStringLiteral("選手学年"), QStringLiteral("3")},
                              {QStringLiteral("主副登録"), QStringLiteral("2")}});
        makeCurrent(kTeam);
        RecordingCanvas c;
        const auto result = list(c);

        QCOMPARE(result.box.text, QStringLiteral("競技者登録情報一覧表印刷処理を完了しました。"));
        QCOMPARE(result.box.title, QStringLiteral("終了確認"));
        QCOMPARE(result.box.icon, MsgBox::NoIcon);
        QVERIFY(ended(c));
        QCOMPARE(result.caption, QStringLiteral("競技者登録情報一覧表"));

        // Header: three blank lines, then the title with the page, each line 0.75 rows.
        QCOMPARE(c.textAt(0, 0), sp(1));
        QCOMPARE(c.textAt(2.25, 0), sp(36) + QStringLiteral("* * *   競 技 者 登 録 情 報 一 覧 表   * * *") + sp(24) +
                                         QStringLiteral("PAGE =  1"));
        QCOMPARE(c.textAt(3, 0), sp(105) + QStringLiteral("日付 : 2024/06/15"));
        QCOMPARE(c.textAt(4.5, 0), sp(7) + QStringLiteral("登録団体名    : ナギサ水泳クラブ"));
        QCOMPARE(c.textAt(5.25, 0), sp(7) + QStringLiteral("登録団体ｺｰﾄﾞ  : ") + kTeam);
        QCOMPARE(c.textAt(8.25, 0), sp(3) + QString(120, QLatin1Char('-')));
        for (const auto& l : c.lines())
            QCOMPARE(l.fontSize, 9.0);

        // The athlete on row 9.
        const std::pair<double, QString> cells[] = {
            {3, QStringLiteral("  1")},   {8, QStringLiteral("1234567")},     {16, QStringLiteral("渚　一郎")},
            {31, QStringLiteral("2")},    {36, QStringLiteral("2010/05/06")}, {49, QStringLiteral("2")},
            {54, QStringLiteral("3")},    {61, QStringLiteral("2")},
        };
        for (const auto& [x, text] : cells)
            QCOMPARE(c.textAt(9, x), text);
    }

    // The detail list's header and an athlete's two lines.
    void detailHeaderAndRow()
    {
        PrintFolder folder;
        addTeam(kTeam);
        addSwimmer(kTeam, 1, {{QStringLiteral("旧登番号"), QStringLiteral("A1234")},
                              {QStringLiteral("氏名カナ"), QStringLiteral("ﾅｷﾞｻ ｲﾁﾛｳ")},
                              {QStringLiteral("自宅電話"), QStringLiteral("03-1234-5678")},
                              {QStringLiteral("自宅郵便"), QStringLiteral("100-0001")},
                              {QStringLiteral("自宅住前"), QStringLiteral("東京都")},
                              {QStringLiteral("勤務電話"), QStringLiteral("03-9999-0000")},
                              {QStringLiteral("自宅住後"), QStringLiteral("渚町1-1")}});
        makeCurrent(kTeam);
        RecordingCanvas c;
        const auto result = detailList(c);
        QCOMPARE(result.box.text, QStringLiteral("競技者登録情報明細表印刷処理を完了しました。"));
        QCOMPARE(result.caption, QStringLiteral("競技者登録情報明細表"));

        QCOMPARE(c.textAt(0.75, 0), sp(35) + QStringLiteral("* * *   競 技 者 登 録 情 報 明 細 表   * * *") + sp(25) +
                                         QStringLiteral("PAGE =  1"));
        QCOMPARE(c.textAt(1.5, 0), sp(105) + QStringLiteral("日付 : 2024/06/15"));
        QCOMPARE(c.textAt(3, 0), sp(5) + QStringLiteral("チーム名称　: ナギサ水泳クラブ"));
        QCOMPARE(c.textAt(3.75, 0), sp(5) + QStringLiteral("チームコード: ") + kTeam);
        QCOMPARE(c.textAt(7, 0), sp(2) + QString(122, QLatin1Char('-')));

        const std::tuple<double, double, QString> cells[] = {
            {8, 3, QStringLiteral("A1234")},      {8, 16, QStringLiteral("ﾅｷﾞｻ ｲﾁﾛｳ")},
            {8, 30, QStringLiteral("03-1234-5678")}, {8, 48, QStringLiteral("1")},
            {8, 50, QStringLiteral("100-0001")},  {8, 61, QStringLiteral("東京都")},
            {9, 8, QStringLiteral("1000001")},    {9, 16, QStringLiteral("選手00001")},
            {9, 30, QStringLiteral("03-9999-0000")}, {9, 48, QStringLiteral("2010/05/02")},
            {9, 61, QStringLiteral("渚町1-1")},
        };
        for (const auto& [y, x, text] : cells)
            QCOMPARE(c.textAt(y, x), text);
    }

    // A field without a value prints its blank width (or nothing), so the
    // columns to its right keep their places.
    // A home address wider than the page's room after its column is printed in a
    // smaller font that ends inside the page, on the same foot; one that neither
    // one line nor two of the smallest size hold is cut there, its last place
    // showing the cut. An address that fits keeps 9 points.
    void addressKeptInsideThePage_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<double>("size");
        QTest::addColumn<QString>("printed");
        const QString fits = QString(21, QChar(0x6E1A));    // 42 bytes: 31.5 columns from 61
        const QString boxFull = QString(26, QChar(0x6E1A)); // 52 bytes
        const QString tooLong = QString(70, QChar(0x6E1A)); // 140 bytes
        QTest::newRow("fits") << fits << 9.0 << fits;
        QTest::newRow("the box's 26 full-width characters") << boxFull << 7.0 << boxFull;
        QTest::newRow("too long for the smallest size") << tooLong << ReportLayout::SmallestFittedSize
                                                        << QString(31, QChar(0x6E1A)) + QStringLiteral("…");
    }
    void addressKeptInsideThePage()
    {
        QFETCH(QString, address);
        QFETCH(double, size);
        QFETCH(QString, printed);
        PrintFolder folder;
        addTeam(kTeam);
        addSwimmer(kTeam, 1, {{QStringLiteral("氏名カナ"), QStringLiteral("ﾅｷﾞｻ")}, {QStringLiteral("自宅住前"), address}});
        makeCurrent(kTeam);
        RecordingCanvas c;
        QVERIFY(detailList(c).printed);
        const auto line = std::find_if(c.lines().begin(), c.lines().end(),
                                       [](const auto& l) { return qAbs(l.column - 61) < 1e-6 && l.row >= 8; });
        QVERIFY(line != c.lines().end());
        QCOMPARE(line->text, printed);
        QCOMPARE(line->fontSize, size);
        QCOMPARE(line->row + line->fontSize / 12.0, 8 + 9 / 12.0);
        QVERIFY(line->column + Sjis::byteLength(line->text) * line->fontSize / 12.0 <= c.pageColumns());
    }

    void nullFields_data()
    {
        QTest::addColumn<bool>("detail");
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("row");
        QTest::addColumn<double>("column");
        QTest::addColumn<QString>("printed");
        QTest::newRow("detail 旧登番号") << true << "旧登番号" << 8.0 << 3.0 << sp(12);
        QTest::newRow("detail 自宅電話") << true << "自宅電話" << 8.0 << 30.0 << sp(12);
        QTest::newRow("detail 男女性別") << true << "男女性別" << 8.0 << 48.0 << QString();
        QTest::newRow("detail 自宅郵便") << true << "自宅郵便" << 8.0 << 50.0 << sp(5);
        QTest::newRow("detail 自宅住前") << true << "自宅住前" << 8.0 << 61.0 << sp(26);
        QTest::newRow("detail 登録番号") << true << "登録番号" << 9.0 << 8.0 << sp(7);
        QTest::newRow("detail 勤務電話") << true << "勤務電話" << 9.0 << 30.0 << sp(12);
        QTest::newRow("detail 生年月日") << true << "生年月日" << 9.0 << 48.0 << sp(10);
        QTest::newRow("detail 自宅住後") << true << "自宅住後" << 9.0 << 61.0 << sp(26);
        QTest::newRow("list 登録番号") << false << "登録番号" << 9.0 << 8.0 << sp(7);
        QTest::newRow("list 男女性別") << false << "男女性別" << 9.0 << 31.0 << sp(1);
        QTest::newRow("list 生年月日") << false << "生年月日" << 9.0 << 36.0 << sp(8);
        QTest::newRow("list 選手学種") << false << "選手学種" << 9.0 << 49.0 << sp(1);
        QTest::newRow("list 選手学年") << false << "選手学年" << 9.0 << 54.0 << sp(1);
        QTest::newRow("list 主副登録") << false << "主副登録" << 9.0 << 61.0 << sp(1);
    }
    void nullFields()
    {
        QFETCH(bool, detail);
        QFETCH(QString, field);
        QFETCH(double, row);
        QFETCH(double, column);
        QFETCH(QString, printed);
        PrintFolder folder;
        addTeam(kTeam);
        addSwimmer(kTeam, 1, {{field, null()}});
        makeCurrent(kTeam);
        RecordingCanvas c;
        detail ? detailList(c) : list(c);
        QCOMPARE(c.textAt(row, column), printed);
        QVERIFY(ended(c));
    }

    // A birth date of the two-digit-year form prints with its century, as every
    // path reads it: 15 to 99 are 1915 to 1999, 00 to 14 are 2000 to 2014.
    void twoDigitYear_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("printed");
        QTest::newRow("yy/mm/dd") << "85/04/02" << "1985/04/02";
        QTest::newRow("yy/mm/dd 15") << "15/01/01" << "1915/01/01";
        QTest::newRow("yy/mm/dd 12") << "12/09/09" << "2012/09/09";
        QTest::newRow("yyyy/mm/dd") << "1985/04/02" << "1985/04/02";
    }
    void twoDigitYear()
    {
        QFETCH(QString, stored);
        QFETCH(QString, printed);
        PrintFolder folder;
        addTeam(kTeam);
        addSwimmer(kTeam, 1, {{QStringLiteral("生年月日"), stored}});
        makeCurrent(kTeam);
        RecordingCanvas d;
        detailList(d);
        QCOMPARE(d.textAt(9, 48), printed);
        RecordingCanvas l;
        list(l);
        QCOMPARE(l.textAt(9, 36), printed);
    }

    // Full pages: the last athlete of a page on its last row, the next one on the
    // first row of the next page after a new page and a full header; a list that
    // exactly fills its pages has no empty page after them.
    void pageBreaks_data()
    {
        QTest::addColumn<bool>("detail");
        QTest::addColumn<int>("swimmers");
        QTest::addColumn<int>("pages");
        QTest::addColumn<double>("lastRow");
        QTest::newRow("detail: 26 fill one page") << true << 26 << 1 << 59.0;
        QTest::newRow("detail: the 27th on page 2") << true << 27 << 2 << 9.0;
        QTest::newRow("list: 53 fill one page") << false << 53 << 1 << 61.0;
        QTest::newRow("list: the 54th on page 2") << false << 54 << 2 << 9.0;
        QTest::newRow("list: 106 fill two pages") << false << 106 << 2 << 61.0;
    }
    void pageBreaks()
    {
        QFETCH(bool, detail);
        QFETCH(int, swimmers);
        QFETCH(int, pages);
        QFETCH(double, lastRow);
        PrintFolder folder;
        {
            FixtureRows rows;
            addTeam(kTeam);
            for (int i = 1; i <= swimmers; ++i)
                addSwimmer(kTeam, i);
        }
        makeCurrent(kTeam);
        RecordingCanvas c;
        detail ? detailList(c) : list(c);
        QCOMPARE(newPages(c), pages - 1);
        QCOMPARE(c.lines().back().page, pages);
        QCOMPARE(c.lines().back().row, lastRow);
        const QString pageText = QStringLiteral("PAGE =  %1").arg(pages);
        QVERIFY(c.linesAt(detail ? 0.75 : 2.25, 0).back().text.endsWith(pageText));
        // The kanji name of the last athlete is the last one printed.
        const double nameRow = detail ? lastRow : lastRow;
        bool found = false;
        for (const auto& l : c.linesAt(nameRow, 16))
            found = found || (l.page == pages && l.text == QStringLiteral("選手%1").arg(swimmers, 5, 10, QLatin1Char('0')));
        QVERIFY(found);
    }

    // The running number counts printed athletes over the pages; one without
    // either name is left out and takes no number, one without a kana name only
    // stays out of the detail list.
    void skippedSwimmers()
    {
        PrintFolder folder;
        addTeam(kTeam);
        addSwimmer(kTeam, 1);
        addSwimmer(kTeam, 2, {{QStringLiteral("氏名漢字"), null()}, {QStringLiteral("氏名カナ"), null()}});
        addSwimmer(kTeam, 3, {{QStringLiteral("氏名カナ"), null()}});
        makeCurrent(kTeam);
        RecordingCanvas l;
        list(l);
        QCOMPARE(l.textAt(10, 3), QStringLiteral("  2"));
        QCOMPARE(l.textAt(10, 16), QStringLiteral("選手00003"));
        QVERIFY(l.textAt(11, 3).isNull());
        RecordingCanvas d;
        detailList(d);
        QCOMPARE(d.textAt(9, 16), QStringLiteral("選手00001"));
        QVERIFY(d.textAt(10, 16).isNull());
    }

    // Running numbers right-aligned in three characters; past 999 all digits print.
    void runningNumbers()
    {
        PrintFolder folder;
        addTeam(kTeam);
        {
            Db db;
            Transaction t(db);
            for (int i = 1; i <= 1001; ++i)
                addSwimmer(kTeam, i);
            t.commit();
        }
        makeCurrent(kTeam);
        RecordingCanvas c;
        list(c);
        const auto numbers = [&c](int page, double row) {
            for (const auto& l : c.linesAt(row, 3))
                if (l.page == page)
                    return l.text;
            return QString();
        };
        QCOMPARE(numbers(1, 17), QStringLiteral("  9"));
        QCOMPARE(numbers(2, 55), QStringLiteral("100"));   // 53 + 47
        QCOMPARE(numbers(19, 54), QStringLiteral("1000"));  // 18 pages of 53 = 954, then 46 more
        QCOMPARE(numbers(19, 55), QStringLiteral("1001"));
    }

    // An organisation without athletes fails as an empty selection does: the
    // failure box, nothing drawn, the label keeps the report's name.
    void noSwimmers_data()
    {
        QTest::addColumn<bool>("detail");
        QTest::newRow("detail list") << true;
        QTest::newRow("list") << false;
    }
    void noSwimmers()
    {
        QFETCH(bool, detail);
        PrintFolder folder;
        addTeam(kTeam);
        addSwimmer(QStringLiteral("13002"), 1);
        makeCurrent(kTeam);
        RecordingCanvas c;
        const auto result = detail ? detailList(c) : list(c);
        QCOMPARE(result.box.text, kPrintErr);
        QCOMPARE(result.box.title, QStringLiteral("PrintErr"));
        QCOMPARE(result.box.icon, MsgBox::Exclamation);
        QVERIFY(!result.printed);
        QVERIFY(!c.started());
        QCOMPARE(result.caption,
                 detail ? QStringLiteral("競技者登録情報明細表") : QStringLiteral("競技者登録情報一覧表"));
    }

    // A printer fault midway: nothing more is drawn, the document is discarded
    // and the failure box comes back; a second run starts again at page 1.
    void printerFault()
    {
        PrintFolder folder;
        {
            FixtureRows rows;
            addTeam(kTeam);
            for (int i = 1; i <= 60; ++i)
                addSwimmer(kTeam, i);
        }
        makeCurrent(kTeam);
        RecordingCanvas c;
        c.failAtLine(200);
        const auto result = list(c);
        QCOMPARE(result.box.text, kPrintErr);
        QCOMPARE(c.lines().size(), size_t(199));
        QVERIFY(c.aborted());
        QVERIFY(!ended(c));

        RecordingCanvas again;
        list(again);
        QCOMPARE(again.linesAt(2.25, 0).front().text.right(9), QStringLiteral("PAGE =  1"));
        QCOMPARE(newPages(again), 1);
    }

    // No organisation row: the E002 notice, then the list with the header values
    // of the last load.
    void missingTeam()
    {
        PrintFolder folder;
        addTeam(kTeam);
        addSwimmer(QStringLiteral("99999"), 1);
        makeCurrent(QStringLiteral("99999"));
        state().TeamName = QStringLiteral("前回の団体");
        Notices n;
        RecordingCanvas c;
        const auto result = list(c, {}, &n);
        QCOMPARE(n.shown.size(), size_t(1));
        QCOMPARE(n.shown[0].text, MessageLine(QStringLiteral("E002")));
        QCOMPARE(n.shown[0].icon, MsgBox::Critical);
        QCOMPARE(result.box.title, QStringLiteral("終了確認"));
        QCOMPARE(c.textAt(4.5, 0), sp(7) + QStringLiteral("登録団体名    : 前回の団体"));
    }

    // The header values come from the first organisation row when no number is
    // current (the registration screen's own load takes the last); a Null 登録管理
    // becomes three blanks.
    void headerValues()
    {
        PrintFolder folder;
        addTeam(QStringLiteral("13001"), {{QStringLiteral("登録管理"), null()}, {QStringLiteral("エ長短種"), QStringLiteral("2")}});
        addTeam(QStringLiteral("13002"), {{QStringLiteral("団体名"), QStringLiteral("二番目")}});
        DANTSET::PrintTeam t;
        QVERIFY(!DANTSET::LoadTeamForPrint(QString(), t));
        QCOMPARE(t.TeamNo, QStringLiteral("13001"));
        QCOMPARE(t.TeamName, QStringLiteral("ナギサ水泳クラブ"));
        QCOMPARE(t.TeamShortName, QStringLiteral("ナギサＳＣ"));
        QCOMPARE(t.TeamBoardName, QStringLiteral("ﾅｷﾞｻSC"));
        QCOMPARE(t.PrintCourseKind, QStringLiteral("2"));
        QCOMPARE(t.TeamFee, QStringLiteral("5000"));
        QCOMPARE(t.FeeTechCollege, QStringLiteral("3500"));
        QCOMPARE(t.TeamRegStatus, QStringLiteral("   "));

        QVERIFY(!DANTSET::LoadTeamForPrint(QStringLiteral("13002"), t));
        QCOMPARE(t.TeamName, QStringLiteral("二番目"));
        QCOMPARE(t.TeamRegStatus, QStringLiteral("0"));

        // A Null 略称 stops the copy there: what came before it is copied.
        addTeam(QStringLiteral("13003"), {{QStringLiteral("団体名"), QStringLiteral("三番目")}, {QStringLiteral("略称"), null()}});
        QVERIFY_THROWS_EXCEPTION(AppError, DANTSET::LoadTeamForPrint(QStringLiteral("13003"), t));
        QCOMPARE(t.TeamName, QStringLiteral("三番目"));
        QCOMPARE(t.TeamShortName, QStringLiteral("ナギサＳＣ"));
    }

    // The dialog's keys and the clause they give.
    void sortClause_data()
    {
        QTest::addColumn<int>("k1");
        QTest::addColumn<int>("k2");
        QTest::addColumn<int>("k3");
        QTest::addColumn<QString>("clause");
        QTest::addColumn<QString>("orderBy");
        QTest::newRow("none chosen") << -1 << -1 << -1 << QString() << "ORDER BY rowid";
        QTest::newRow("all 指定しない") << 6 << 6 << 6 << QString() << "ORDER BY rowid";
        QTest::newRow("性別, カナ名, none") << 3 << 4 << 6 << " ORDER BY 男女性別,氏名カナ COLLATE KANA"
                                          << "ORDER BY 男女性別,氏名カナ COLLATE KANA,rowid";
        QTest::newRow("frames 1 and 3") << 0 << -1 << 2 << " ORDER BY 選手学種,生年月日" << "ORDER BY 選手学種,生年月日,rowid";
        QTest::newRow("the same key thrice") << 5 << 5 << 5 << " ORDER BY 登録番号,登録番号,登録番号"
                                             << "ORDER BY 登録番号,登録番号,登録番号,rowid";
        QTest::newRow("学年 alone in frame 2") << 6 << 1 << -1 << " ORDER BY 選手学年" << "ORDER BY 選手学年,rowid";
        QTest::newRow("out of the table") << 7 << -2 << 99 << QString() << "ORDER BY rowid";
    }
    void sortClause()
    {
        QFETCH(int, k1);
        QFETCH(int, k2);
        QFETCH(int, k3);
        QFETCH(QString, clause);
        QFETCH(QString, orderBy);
        SortOrder o;
        o.keys = {k1, k2, k3};
        QCOMPARE(o.clause(), clause);
        QCOMPARE(o.orderBy(), orderBy);
    }

    // The list in the chosen order: school category, then kana name in Japanese
    // dictionary order (ｺﾞﾄｳ before ｺﾊﾞﾔｼ, ｦ after ﾜ), ties in the stored order;
    // no key keeps the stored order.
    void printedOrder()
    {
        PrintFolder folder;
        addTeam(kTeam);
        auto add = [](int n, const char* kana, const char* category) {
            addSwimmer(kTeam, n, {{QStringLiteral("氏名カナ"), QString::fromUtf8(kana)},
                                  {QStringLiteral("選手学種"), QString::fromUtf8(category)}});
        };
        add(1, "ｺﾊﾞﾔｼ", "2");
        add(2, "ｦｶﾞﾜ", "1");
        add(3, "ｺﾞﾄｳ", "2");
        add(4, "ﾜﾀﾞ", "1");
        add(5, "ｱﾍﾞ", "2");
        add(6, "ｺﾞﾄｳ", "1");
        makeCurrent(kTeam);

        RecordingCanvas stored;
        list(stored);
        QCOMPARE(printedNames(stored), (QStringList{"選手00001", "選手00002", "選手00003", "選手00004", "選手00005", "選手00006"}));

        SortOrder byCategoryAndKana;
        byCategoryAndKana.keys = {0, 4, 6};
        RecordingCanvas sorted;
        list(sorted, byCategoryAndKana);
        QCOMPARE(printedNames(sorted), (QStringList{"選手00006", "選手00004", "選手00002", "選手00005", "選手00003", "選手00001"}));

        SortOrder byKana;
        byKana.keys = {-1, 4, -1};
        RecordingCanvas kana;
        detailList(kana, byKana);
        QStringList kanaPrinted;
        for (const auto& l : kana.lines())
            if (qAbs(l.column - 16) < 1e-6 && l.row >= 8 && int(l.row) % 2 == 0)
                kanaPrinted << l.text;
        QCOMPARE(kanaPrinted, (QStringList{"ｱﾍﾞ", "ｺﾞﾄｳ", "ｺﾞﾄｳ", "ｺﾊﾞﾔｼ", "ﾜﾀﾞ", "ｦｶﾞﾜ"}));
    }

    // The collation the statements name is the athlete picker's comparison.
    void kanaCollation()
    {
        QVERIFY(KanaOrder::compare(QStringLiteral("ｺﾞﾄｳ"), QStringLiteral("ｺﾊﾞﾔｼ")) < 0);
        QVERIFY(KanaOrder::compare(QStringLiteral("ﾜﾀﾞ"), QStringLiteral("ｦｶﾞﾜ")) < 0);
        QVERIFY(KanaOrder::compare(QStringLiteral(" "), QStringLiteral("ｱ")) < 0);
        QVERIFY(KanaOrder::compare(QStringLiteral("ｶﾄｳ"), QStringLiteral("ｶﾄｳ")) == 0);
        QVERIFY(KanaOrder::compare(QStringLiteral("ｶﾄｳ"), QStringLiteral("カトウ")) != 0);
    }
};

QTEST_MAIN(TestSwimmerLists)
#include "tst_swimmer_lists.moc"
