// The registration application and its summary page on the recording canvas:
// the stops, the athlete lines, the counts and amounts, the paging, and the
// status stamps written only for a document that was printed.
#include "AppError.h"
#include "Database.h"
#include "MsgBox.h"
#include "PrintFixture.h"
#include "RegistrationApplication.h"

#include <QtTest>

using namespace PrintFixture;
using PRINT030::FormatAmount;

namespace {

const QString kTeam = QStringLiteral("13001");
const QString kExport = QStringLiteral("2024-04-20 09:00:00");
const QString kFailed = QStringLiteral("プリンターに接続されていないか、なんらかの問題があります。");

// The fields of an athlete of the last submission: exported with the organisation,
// not transferred.
QVariantMap submittedRow(int n, const QVariantMap& fields = {})
{
    QVariantMap f{{QStringLiteral("エクスポート日付"), kExport}, {QStringLiteral("異動済み"), QStringLiteral("0")}};
    for (auto it = fields.begin(); it != fields.end(); ++it)
        f[it.key()] = it.value();
    return swimmerRow(kTeam, n, f);
}

// An organisation row with what the application needs (PrintFixture::addTeam) and a
// responsible discipline, 競泳, with its contact person; `fields` adds or replaces.
qint64 applicationTeam(const QString& no, const QVariantMap& fields = {})
{
    QVariantMap row{{QStringLiteral("連絡責任"), QStringLiteral("0")}, {QStringLiteral("競連絡者"), QStringLiteral("連絡一郎")}};
    for (auto it = fields.begin(); it != fields.end(); ++it)
        row[it.key()] = it.value();
    return PrintFixture::addTeam(no, row);
}

qint64 addSubmitted(int n, const QVariantMap& fields = {}) { return addRow(QStringLiteral("競技者情報"), submittedRow(n, fields)); }

ReportLayout::ReportResult application(RecordingCanvas& c, bool payTeamFee = true)
{
    return PRINT030::PrintRegistrationApplication(
        {}, {state().CurrentTeamNo, state().ResponsibleDisciplineNo, payTeamFee}, c);
}

// The summary page's texts: upper lines flow from the top of the last page.
QString summaryLine(const RecordingCanvas& c, double row, double column = 0)
{
    const int page = c.lines().back().page;
    for (const auto& l : c.linesAt(row, column))
        if (l.page == page)
            return l.text;
    return QString();
}

QString status(qint64 seq) { return fieldOf(QStringLiteral("競技者情報"), QStringLiteral("状態管理"), QStringLiteral("SeqNo = %1").arg(seq)).toString(); }
QString teamStatus() { return fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("登録管理")).toString(); }

} // namespace

class TestRegistrationApplication : public QObject {
    Q_OBJECT

private slots:
    void formatAmount_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "        0 ";
        QTest::newRow("5000") << qint64(5000) << "     5000 ";
        QTest::newRow("123456789") << qint64(123456789) << "123456789 ";
        QTest::newRow("negative") << qint64(-25) << "      -25 ";
        QTest::newRow("1000000000: no place") << qint64(1000000000) << QString();
        QTest::newRow("-123456789: no place") << qint64(-123456789) << QString();
    }
    void formatAmount()
    {
        QFETCH(qint64, n);
        QFETCH(QString, text);
        if (text.isNull()) {
            QVERIFY_THROWS_EXCEPTION(AppError, FormatAmount(n));
            return;
        }
        QCOMPARE(FormatAmount(n), text);
    }

    // The three stops: a box of their own, nothing drawn, nothing written.
    void stops_data()
    {
        QTest::addColumn<bool>("team");
        QTest::addColumn<QVariant>("teamFee");
        QTest::addColumn<bool>("swimmers");
        QTest::addColumn<QString>("text");
        const QString noFee = QStringLiteral("団体費用が設定されていません。\r登録費等・設定 (KRN 3000) 画面で設定してください。");
        QTest::newRow("no organisation") << false << QVariant(QStringLiteral("5000")) << true << "団体のデータは有りません。";
        QTest::newRow("fee missing") << true << QVariant() << true << noFee;
        QTest::newRow("fee blank") << true << QVariant(QStringLiteral("   ")) << true << noFee;
        QTest::newRow("fee 0") << true << QVariant(QStringLiteral("0")) << true << noFee;
        QTest::newRow("fee blanks and 0") << true << QVariant(QStringLiteral("     0")) << true << noFee;
        QTest::newRow("no athlete") << true << QVariant(QStringLiteral("5000")) << false << "競技者情報は有りません。";
    }
    void stops()
    {
        QFETCH(bool, team);
        QFETCH(QVariant, teamFee);
        QFETCH(bool, swimmers);
        QFETCH(QString, text);
        PrintFolder folder;
        state().ResponsibleDisciplineNo = 1;
        if (team)
            applicationTeam(kTeam, {{QStringLiteral("団体費用"), teamFee}});
        const qint64 seq = swimmers ? addSubmitted(1) : 0;
        makeCurrent(kTeam);
        RecordingCanvas c;
        const auto result = application(c);
        QCOMPARE(result.box.text, text);
        QCOMPARE(result.box.icon, MsgBox::Information);
        QVERIFY(result.box.title.isEmpty());
        QVERIFY(!c.started());
        if (team)
            QCOMPARE(teamStatus(), QStringLiteral("0"));
        if (swimmers)
            QVERIFY(status(seq).isEmpty());
    }

    // Fee texts "00" and "1000" go on, and every text the fee screen shows as an
    // amount goes on as that amount: full-width digits, blanks, a thousands
    // separator.
    void feeTextsThatGoOn_data()
    {
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("printed");
        QTest::newRow("00") << "00" << "        0 ";
        QTest::newRow("1000") << "1000" << "     1000 ";
        QTest::newRow("full-width digits") << "１２００" << "     1200 ";
        QTest::newRow("full-width digits after a blank") << "　１２００" << "     1200 ";
        QTest::newRow("a thousands separator") << "1,200" << "     1200 ";
        QTest::newRow("blanks before") << "  1200" << "     1200 ";
    }
    void feeTextsThatGoOn()
    {
        QFETCH(QString, fee);
        QFETCH(QString, printed);
        PrintFolder folder;
        state().ResponsibleDisciplineNo = 1;
        applicationTeam(kTeam, {{QStringLiteral("団体費用"), fee}});
        addSubmitted(1);
        makeCurrent(kTeam);
        RecordingCanvas c;
        QVERIFY(application(c).printed);
        QCOMPARE(summaryLine(c, 2.25 + 1 + 18 * 0.75), sp(14) + QStringLiteral("  団体登録料(\\)    :  ") + printed);
    }

    // The page header and the athlete lines at their columns.
    void headerAndLines()
    {
        PrintFolder folder;
        state().ResponsibleDisciplineNo = 1;
        applicationTeam(kTeam);
        addSubmitted(1, {{QStringLiteral("氏名漢字"), QStringLiteral("渚　一郎")}, {QStringLiteral("氏名カナ"), QStringLiteral("ﾅｷﾞｻ ｲﾁﾛｳ")},
                         {QStringLiteral("男女性別"), QStringLiteral("1")}, {QStringLiteral("生年月日"), QStringLiteral("2012/04/02")},
                         {QStringLiteral("選手学種"), QStringLiteral("1")}, {QStringLiteral("選手学年"), QStringLiteral("6")},
                         {QStringLiteral("発行依頼"), QStringLiteral("1")}});
        // 一般: a category without grades.
        addSubmitted(2, {{QStringLiteral("主副登録"), QStringLiteral("2")}, {QStringLiteral("選手学種"), QStringLiteral("5")},
                         {QStringLiteral("選手学年"), null()}, {QStringLiteral("発行依頼"), QStringLiteral(" ")}});
        addSubmitted(3, {{QStringLiteral("選手学種"), QStringLiteral("0")}});
        makeCurrent(kTeam);
        RecordingCanvas c;
        const auto result = application(c);
        QCOMPARE(result.box.text, QStringLiteral("   団体登録申請書印刷処理を完了しました。   "));
        QCOMPARE(result.box.title, QStringLiteral("終了確認"));

        QCOMPARE(textOn(c, 1, 0.75, 0), sp(104) + QStringLiteral("PAGE = 1"));
        QCOMPARE(textOn(c, 1, 1.5, 0), sp(35) + QStringLiteral("* * *    競  技  者  登  録  申  請  書     * * *"));
        QCOMPARE(textOn(c, 1, 2.25, 0), sp(104) + QStringLiteral("日付 : 2024/06/15"));
        QCOMPARE(textOn(c, 1, 3.75, 0), sp(5) + QStringLiteral("登録団体名(NO) : ナギサ水泳クラブ( 13001 )"));
        QCOMPARE(textOn(c, 1, 4.5, 0), sp(89) + QStringLiteral("学種 = 0 : 幼児  4 : 大学"));
        QCOMPARE(textOn(c, 1, 9, 0), sp(3) + QString(117, QLatin1Char('-')));

        const std::tuple<double, double, QString> cells[] = {
            {10, 1, QStringLiteral("   1")},  {10, 6, QStringLiteral("渚　一郎")},   {10, 23, QStringLiteral("ﾅｷﾞｻ ｲﾁﾛｳ")},
            {10, 37, QStringLiteral("1")},    {10, 41, QStringLiteral("2012/04/02")}, {10, 53, QStringLiteral("1")},
            {10, 57, QStringLiteral("6")},    {10, 63, QStringLiteral("1")},          {10, 75, QStringLiteral("1")},
            {10, 81, QStringLiteral("     1000 ")},
            // A sub registration: "1" under 副登録, the amount 0, blanks for an empty grade and card request.
            {11, 1, QStringLiteral("   2")},  {11, 57, QStringLiteral(" ")},          {11, 70, QStringLiteral("1")},
            {11, 75, QStringLiteral(" ")},    {11, 81, QStringLiteral("        0 ")},
            // Category "0" pays the 幼小 price.
            {12, 81, QStringLiteral("     1000 ")},
        };
        for (const auto& [y, x, text] : cells)
            QCOMPARE(textOn(c, 1, y, x), text);
        QVERIFY(textOn(c, 1, 10, 70).isNull());
        QVERIFY(textOn(c, 1, 11, 63).isNull());
    }

    // The grand total with and without the organisation fee; the fee line shows
    // the fee both times.
    void grandTotal_data()
    {
        QTest::addColumn<bool>("pay");
        QTest::addColumn<QString>("total");
        QTest::newRow("Yes") << true << "     9000 ";
        QTest::newRow("No") << false << "     4000 ";
    }
    void grandTotal()
    {
        QFETCH(bool, pay);
        QFETCH(QString, total);
        PrintFolder folder;
        state().ResponsibleDisciplineNo = 1;
        applicationTeam(kTeam, {{QStringLiteral("学登録費"), QStringLiteral("1000")}, {QStringLiteral("中登録費"), QStringLiteral("2000")},
                        {QStringLiteral("団体費用"), QStringLiteral("5000")}});
        addSubmitted(1, {{QStringLiteral("選手学種"), QStringLiteral("0")}});
        addSubmitted(2, {{QStringLiteral("選手学種"), QStringLiteral("1")}});
        addSubmitted(3, {{QStringLiteral("選手学種"), QStringLiteral("2")}, {QStringLiteral("選手学年"), QStringLiteral("3")}});
        makeCurrent(kTeam);
        RecordingCanvas c;
        application(c, pay);
        // Upper part: three lines at 9 points, the title at 12, then 0.75 rows a line.
        auto line = [&c](int n) { return summaryLine(c, 2.25 + 1 + (n - 5) * 0.75); };
        QCOMPARE(line(23), sp(14) + QStringLiteral("  団体登録料(\\)    :  ") + QStringLiteral("     5000 "));
        QCOMPARE(line(25), sp(14) + QStringLiteral("総合計・金額(\\)    :  ") + total);
        QCOMPARE(line(17), sp(14) + QStringLiteral("    幼小単価(\\)    :  ") + QStringLiteral("     1000 "));
    }

    // The counts: all athletes, main, sub, others, ID cards; an athlete transferred
    // out counts but is not printed; one registered after the export counts only
    // among all and the ID cards.
    void counts()
    {
        PrintFolder folder;
        state().ResponsibleDisciplineNo = 1;
        applicationTeam(kTeam);
        const qint64 main = addSubmitted(1, {{QStringLiteral("発行依頼"), QStringLiteral("1")}});
        const qint64 sub = addSubmitted(2, {{QStringLiteral("主副登録"), QStringLiteral("2")}});
        const qint64 other = addSubmitted(3, {{QStringLiteral("主副登録"), QStringLiteral("3")}});
        const qint64 moved = addSubmitted(4, {{QStringLiteral("異動済み"), QStringLiteral("1")}});
        const qint64 noFlag = addSubmitted(5, {{QStringLiteral("異動済み"), null()}});
        const qint64 later = addSubmitted(6, {{QStringLiteral("エクスポート日付"), null()}, {QStringLiteral("発行依頼"), QStringLiteral("1")}});
        addSwimmer(QStringLiteral("13002"), 7);
        makeCurrent(kTeam);
        RecordingCanvas c;
        application(c);
        auto line = [&c](int n) { return summaryLine(c, 2.25 + 1 + (n - 5) * 0.75).right(10); };
        QCOMPARE(line(11), QStringLiteral("        6 "));   // all
        QCOMPARE(line(12), QStringLiteral("        3 "));   // main: 1, moved, noFlag
        QCOMPARE(line(13), QStringLiteral("        1 "));
        QCOMPARE(line(14), QStringLiteral("        1 "));
        QCOMPARE(line(15), QStringLiteral("        2 "));
        // Printed: the main and the sub registration only.
        QCOMPARE(c.textAt(10, 6), QStringLiteral("選手00001"));
        QCOMPARE(c.textAt(11, 6), QStringLiteral("選手00002"));
        QVERIFY(c.textAt(12, 6).isNull());
        QCOMPARE(status(main), QStringLiteral("3"));
        QCOMPARE(status(sub), QStringLiteral("3"));
        for (qint64 seq : {other, moved, noFlag, later})
            QVERIFY(status(seq).isEmpty());
        QCOMPARE(teamStatus(), QStringLiteral("1"));
    }

    // 52 athletes fill page 1; the 53rd opens page 2 on row 10; the summary page
    // follows on a page of its own.
    void paging_data()
    {
        QTest::addColumn<int>("swimmers");
        QTest::addColumn<int>("pages");
        QTest::newRow("52") << 52 << 2;
        QTest::newRow("53") << 53 << 3;
        QTest::newRow("none qualifying: the summary alone") << 0 << 1;
    }
    void paging()
    {
        QFETCH(int, swimmers);
        QFETCH(int, pages);
        PrintFolder folder;
        state().ResponsibleDisciplineNo = 1;
        {
            FixtureRows rows;
            applicationTeam(kTeam);
            for (int i = 1; i <= swimmers; ++i)
                addSubmitted(i);
            if (swimmers == 0)
                addSwimmer(kTeam, 1);   // registered after the export
        }
        makeCurrent(kTeam);
        RecordingCanvas c;
        QVERIFY(application(c).printed);
        QCOMPARE(newPages(c), pages - 1);
        QCOMPARE(summaryLine(c, 2.25, 0), sp(24) + QStringLiteral("* * * ---<<<<<  団 体 登 録 申 請 書  >>>>>--- * * *"));
        if (swimmers == 53) {
            QCOMPARE(c.linesAt(61, 6).front().text, QStringLiteral("選手00052"));
            bool onPage2 = false;
            for (const auto& l : c.linesAt(10, 6))
                onPage2 = onPage2 || (l.page == 2 && l.text == QStringLiteral("選手00053"));
            QVERIFY(onPage2);
        }
        QCOMPARE(teamStatus(), QStringLiteral("1"));
    }

    // Running numbers: 7, 52, 123 and 1234 right-aligned in four; from 10000 on
    // the digits print (the column stayed blank before).
    void runningNumbers()
    {
        PrintFolder folder;
        state().ResponsibleDisciplineNo = 1;
        applicationTeam(kTeam);
        {
            // Ten thousand athletes through one prepared statement.
            Db db;
            Transaction t(db);
            const QStringList fields = submittedRow(1).keys();
            RowWriter add = RowWriter::inserting(db, QStringLiteral("競技者情報"), fields);
            for (int i = 1; i <= 10000; ++i) {
                const QVariantMap row = submittedRow(i);
                QVariantList values;
                for (const QString& f : fields)
                    values << row.value(f);
                add.insert(values);
            }
            t.commit();
        }
        makeCurrent(kTeam);
        RecordingCanvas c;
        QVERIFY(application(c).printed);
        QStringList numbers;
        for (const auto& l : c.lines())
            if (qAbs(l.column - 1) < 1e-6 && l.row >= 10)
                numbers << l.text;
        QCOMPARE(numbers.size(), 10000);
        QCOMPARE(numbers[6], QStringLiteral("   7"));
        QCOMPARE(numbers[51], QStringLiteral("  52"));
        QCOMPARE(numbers[122], QStringLiteral(" 123"));
        QCOMPARE(numbers[1233], QStringLiteral("1234"));
        QCOMPARE(numbers[9999], QStringLiteral("10000"));
        QCOMPARE(countRows(QStringLiteral("競技者情報"), QStringLiteral("状態管理 = '3'")), 10000);
    }

    // A printer fault midway: the document is discarded, the failure box comes
    // back, and no status is changed (the athletes printed before it included).
    void failedPrintStampsNothing()
    {
        PrintFolder folder;
        state().ResponsibleDisciplineNo = 1;
        applicationTeam(kTeam);
        for (int i = 1; i <= 30; ++i)
            addSubmitted(i);
        makeCurrent(kTeam);
        RecordingCanvas c;
        c.failAtLine(13 + 11 * 20);   // within the 21st athlete's line
        const auto result = application(c);
        QCOMPARE(result.box.text, kFailed);
        QCOMPARE(result.box.title, QStringLiteral("PrintErr"));
        QCOMPARE(result.box.icon, MsgBox::Exclamation);
        QVERIFY(c.aborted());
        QVERIFY(!ended(c));
        QCOMPARE(countRows(QStringLiteral("競技者情報"), QStringLiteral("状態管理 = '3'")), 0);
        QCOMPARE(teamStatus(), QStringLiteral("0"));
    }

    // The document has gone out but its stamps cannot be saved: the box says that
    // the application printed, that the statuses were not saved, and why; no
    // printer failure, and the document stays printed.
    void stampsThatCannotBeSavedAfterPrinting()
    {
        PrintFolder folder;
        state().ResponsibleDisciplineNo = 1;
        applicationTeam(kTeam);
        const qint64 seq = addSubmitted(1);
        makeCurrent(kTeam);
        {
            Db db(DbFile::Main);
            db.execute(QStringLiteral("CREATE TRIGGER no_stamp BEFORE UPDATE ON 登録団体情報 "
                                      "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        }
        RecordingCanvas c;
        const auto result = application(c);
        QVERIFY(result.printed);
        QVERIFY(ended(c));
        QVERIFY(!c.aborted());
        QVERIFY2(result.box.text.startsWith(QStringLiteral("団体登録申請書は印刷しましたが、")), qPrintable(result.box.text));
        QVERIFY2(result.box.text.contains(QStringLiteral("保存できませんでした")), qPrintable(result.box.text));
        QVERIFY2(result.box.text.contains(QStringLiteral("disk full")), qPrintable(result.box.text));
        QVERIFY2(result.box.text.endsWith(QStringLiteral("PRINT030::PrintRegistrationApplication")), qPrintable(result.box.text));
        QCOMPARE(result.box.icon, MsgBox::Exclamation);
        QVERIFY(status(seq) != QStringLiteral("3"));
        QCOMPARE(teamStatus(), QStringLiteral("0"));
    }

    // Stops and failures before anything is drawn: nothing drawn, nothing written.
    // What the organisation record lacks is told in the application's own box, by
    // the check the print menu runs before its fee question as by the report; a
    // fee the report cannot read fails with the printer's box.
    void failuresBeforeDrawing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("discipline");
        QTest::addColumn<QString>("box");
        const QString notExported = QStringLiteral("登録データがまだ作成されていません。\r"
                                                   "システム処理の登録データ作成で登録データを作成してから、申請書を印刷してください。");
        const QString noContact = QStringLiteral("連絡責任者が設定されていません。\r"
                                                 "団体情報の連絡責任者を設定してから、申請書を印刷してください。");
        QTest::newRow("no export date") << "エクスポート日付" << QVariant() << 1 << notExported;
        QTest::newRow("no representative") << "代表者" << QVariant() << 1
            << QStringLiteral("団体情報の「代表者」が入力されていません。\r団体情報を入力してから、申請書を印刷してください。");
        const auto missing = [](const char* field) {
            return QStringLiteral("団体情報の「%1」が入力されていません。\r団体情報を入力してから、申請書を印刷してください。")
                .arg(QString::fromUtf8(field));
        };
        const auto notANumber = [](const char* field, const char* text) {
            return QStringLiteral("登録費等の「%1」(%2) が数値ではありません。\r登録費等・設定 (KRN 3000) 画面で設定してください。")
                .arg(QString::fromUtf8(field), QString::fromUtf8(text));
        };
        // What the system stores for a value not entered is missing too: the empty
        // text, blanks, the empty postal-code mask.
        QTest::newRow("export date blank") << "エクスポート日付" << QVariant(QStringLiteral("   ")) << 1 << notExported;
        QTest::newRow("organisation name empty") << "団体名" << QVariant(QString(QLatin1String(""))) << 1 << missing("団体名");
        QTest::newRow("representative blank") << "代表者" << QVariant(QStringLiteral("　 ")) << 1 << missing("代表者");
        QTest::newRow("representative's phone empty") << "代表電話" << QVariant(QString(QLatin1String(""))) << 1
                                                      << missing("代表電話");
        QTest::newRow("postal code the empty mask") << "代表郵便" << QVariant(QStringLiteral("___-____")) << 1 << missing("代表郵便");
        QTest::newRow("postal code without a value") << "代表郵便" << QVariant() << 1 << missing("代表郵便");
        QTest::newRow("contact person empty") << "競連絡者" << QVariant(QString(QLatin1String(""))) << 1 << missing("競連絡者");
        QTest::newRow("contact person of discipline 3 blank") << "水連絡者" << QVariant(QStringLiteral("  ")) << 3
                                                              << missing("水連絡者");
        QTest::newRow("responsible contact blank") << "連絡責任" << QVariant(QStringLiteral(" ")) << 1 << noContact;
        QTest::newRow("responsible contact without a value") << "連絡責任" << QVariant() << 1 << noContact;
        QTest::newRow("a fee that is no number") << "中登録費" << QVariant(QStringLiteral("千円")) << 1 << notANumber("中登録費", "千円");
        QTest::newRow("a fee with its unit") << "般登録費" << QVariant(QStringLiteral("1000円")) << 1
                                             << notANumber("般登録費", "1000円");
        // A fee too large for the amount boxes is named, not taken for a printer fault.
        const auto tooLarge = [](const char* field, const char* text) {
            return QStringLiteral("登録費等の「%1」(%2) は申請書の金額欄 (9 桁) に印刷できません。\r"
                                  "登録費等・設定 (KRN 3000) 画面で設定してください。")
                .arg(QString::fromUtf8(field), QString::fromUtf8(text));
        };
        QTest::newRow("a fee of ten digits") << "大登録費" << QVariant(QStringLiteral("1000000000")) << 1
                                             << tooLarge("大登録費", "1000000000");
        QTest::newRow("a negative fee of ten characters") << "学登録費" << QVariant(QStringLiteral("-123456789")) << 1
                                                          << tooLarge("学登録費", "-123456789");
        QTest::newRow("a fee past any int") << "団体費用" << QVariant(QStringLiteral("98765432109")) << 1
                                            << tooLarge("団体費用", "98765432109");
        QTest::newRow("a fee beyond a double") << "高登録費" << QVariant(QStringLiteral("1e400")) << 1
                                               << tooLarge("高登録費", "1e400");
        QTest::newRow("a fee with a fraction") << "専登録費" << QVariant(QStringLiteral("1.5")) << 1 << notANumber("専登録費", "1.5");
        QTest::newRow("no responsible discipline") << "団体名" << QVariant(QStringLiteral("渚")) << 0 << noContact;
        QTest::newRow("discipline 7") << "団体名" << QVariant(QStringLiteral("渚")) << 7 << noContact;
    }
    void failuresBeforeDrawing()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(int, discipline);
        QFETCH(QString, box);
        PrintFolder folder;
        state().ResponsibleDisciplineNo = discipline;
        applicationTeam(kTeam, {{field, value}});
        const qint64 seq = addSubmitted(1);
        makeCurrent(kTeam);
        const auto stop = PRINT030::ApplicationStop({state().CurrentTeamNo, discipline, true});
        QVERIFY(stop.has_value());
        QCOMPARE(stop->text, box);
        RecordingCanvas c;
        const auto result = application(c);
        QCOMPARE(result.box.text, box);
        const bool printer = box == kFailed;
        QCOMPARE(result.box.icon, printer ? MsgBox::Exclamation : MsgBox::Information);
        QCOMPARE(result.box.title, printer ? QStringLiteral("PrintErr") : QString());
        QCOMPARE(stop->icon, result.box.icon);
        QVERIFY(!c.started());
        QVERIFY(status(seq).isEmpty());
        QCOMPARE(teamStatus(), QStringLiteral("0"));
    }

    // A grand total too large for its amount box is named with its value before
    // anything is drawn, not reported as a printer fault; one yen less fits.
    void grandTotalTooLargeIsNamed_data()
    {
        QTest::addColumn<QString>("fee");
        QTest::addColumn<bool>("payTeamFee");
        QTest::addColumn<QString>("total");   // empty: it fits and prints
        // Two athletes of 中学 at the fee, plus the organisation fee of 1000 when paid.
        QTest::newRow("past nine digits") << "500000000" << false << "1000000000";
        QTest::newRow("past nine digits with the organisation fee") << "499999500" << true << "1000000000";
        QTest::newRow("nine digits") << "499999999" << false << "";
    }
    void grandTotalTooLargeIsNamed()
    {
        QFETCH(QString, fee);
        QFETCH(bool, payTeamFee);
        QFETCH(QString, total);
        PrintFolder folder;
        state().ResponsibleDisciplineNo = 1;
        applicationTeam(kTeam, {{QStringLiteral("中登録費"), fee}, {QStringLiteral("団体費用"), QStringLiteral("1000")}});
        const QVariantMap pupil{{QStringLiteral("主副登録"), QStringLiteral("1")},
                                {QStringLiteral("選手学種"), QStringLiteral("2")},
                                {QStringLiteral("選手学年"), QStringLiteral("1")}};
        const qint64 seq = addSubmitted(1, pupil);
        addSubmitted(2, pupil);
        makeCurrent(kTeam);
        const auto stop = PRINT030::ApplicationStop({kTeam, 1, payTeamFee});
        RecordingCanvas c;
        const auto result = application(c, payTeamFee);
        if (total.isEmpty()) {
            QVERIFY(!stop);
            QVERIFY(result.printed);
            QCOMPARE(summaryLine(c, 2.25 + 1 + 20 * 0.75), sp(14) + QStringLiteral("総合計・金額(\\)    :  ") + QStringLiteral("999999998 "));
            return;
        }
        const QString box = QStringLiteral("総合計・金額 (%1 円) は申請書の金額欄 (9 桁) に印刷できません。\r"
                                           "登録費等・設定 (KRN 3000) 画面の登録費と、申請する競技者を確認してください。")
                                .arg(total);
        QVERIFY(stop);
        QCOMPARE(stop->text, box);
        QCOMPARE(stop->icon, MsgBox::Information);
        QVERIFY(!result.printed);
        QCOMPARE(result.box.text, box);
        QVERIFY(!c.started());
        QVERIFY(status(seq).isEmpty());
        QCOMPARE(teamStatus(), QStringLiteral("0"));
    }

    // Athletes of the submission that lack a required value are named and stop the
    // application before anything is drawn: none is listed, or charged, at 0 yen.
    // An athlete registered after the last export is not of the submission.
    void incompleteAthletesStopThePrint()
    {
        PrintFolder folder;
        state().ResponsibleDisciplineNo = 1;
        applicationTeam(kTeam);
        std::vector<qint64> seqs;
        for (int n = 1; n <= 6; ++n)
            seqs.push_back(addSubmitted(n, n > 3 ? QVariantMap{{QStringLiteral("選手学種"), QString(QLatin1String(""))}}
                                                 : QVariantMap{}));
        addSwimmer(kTeam, 7, {{QStringLiteral("男女性別"), null()}, {QStringLiteral("エクスポート日付"), QStringLiteral("later")}});
        // Without a kanji name: none, or blanks only.
        seqs.push_back(addSubmitted(8, {{QStringLiteral("氏名漢字"), null()}}));
        seqs.push_back(addSubmitted(9, {{QStringLiteral("氏名漢字"), QStringLiteral("　　　　　　　　")}}));
        makeCurrent(kTeam);
        const QString box = QStringLiteral("漢字氏名、性別、生年月日、学種、学年のいずれかが入力されていないか、競技者登録で受け付けない値の競技者がいます (5 名)。\r"
                                           "競技者登録で入力してから、申請書を印刷してください。\r\n"
                                           "選手00004 (男, 2010/05/05): 学種\r\n選手00005 (男, 2010/05/06): 学種\r\n"
                                           "選手00006 (男, 2010/05/07): 学種\r\n(男, 2010/05/09): 漢字氏名\r\n(男, 2010/05/10): 漢字氏名");
        const auto stop = PRINT030::ApplicationStop({kTeam, 1, true});
        QVERIFY(stop.has_value());
        QCOMPARE(stop->text, box);
        RecordingCanvas c;
        const auto result = application(c);
        QCOMPARE(result.box.text, box);
        QCOMPARE(result.box.icon, MsgBox::Information);
        QVERIFY(!c.started());
        for (qint64 seq : seqs)
            QVERIFY(status(seq).isEmpty());
        QCOMPARE(teamStatus(), QStringLiteral("0"));
    }

    // The summary page's lower part: the persons at their rows and columns, the
    // responsible discipline's label and contact group, the box with the name and
    // number, the footer.
    void lowerPart_data()
    {
        QTest::addColumn<int>("discipline");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("group");
        QTest::newRow("1 競泳") << 1 << "  競泳関連" << "競";
        QTest::newRow("2 飛込") << 2 << "  飛込関連" << "飛";
        QTest::newRow("3 水球") << 3 << "  水球関連" << "水";
        QTest::newRow("4 シンクロ") << 4 << "シンクロ関連" << "シ";
        QTest::newRow("5 日本泳法") << 5 << "日本泳法関連" << "日";
        QTest::newRow("6 OWS") << 6 << "  ＯＷ関連" << "オ";
    }
    void lowerPart()
    {
        QFETCH(int, discipline);
        QFETCH(QString, label);
        QFETCH(QString, group);
        PrintFolder folder;
        state().ResponsibleDisciplineNo = discipline;
        applicationTeam(kTeam, {{group + QStringLiteral("連絡者"), QStringLiteral("連絡太郎")},
                        {group + QStringLiteral("連絡電話"), QStringLiteral("090-1")},
                        {group + QStringLiteral("連絡郵便"), QStringLiteral("200-0003")},
                        {group + QStringLiteral("連絡住所上"), QStringLiteral("上の行")},
                        {QStringLiteral("広報電話"), null()}});
        addSubmitted(1);
        makeCurrent(kTeam);
        RecordingCanvas c;
        application(c);
        const std::tuple<double, double, QString> cells[] = {
            {22, 9, QStringLiteral("( 登録団体 )")},
            {23, 9, QStringLiteral("  登録団体代表者名 : 海野太郎")},
            {23, 50, QStringLiteral("[ Tel : 03-1111-2222 ]")},
            {24, 9, QStringLiteral("  　　　　　　住所 : 100-0001")},
            {25, 25, QStringLiteral("東京都千代田区1-1")},
            {26, 25, QStringLiteral("渚ビル3F")},
            {30, 9, QStringLiteral("          広報者名 : 波田花子")},
            {30, 50, QStringLiteral("[ Tel :  ]")},
            {31, 9, QStringLiteral("          　　住所 : 100-0002")},
            {39, 9, sp(8) + label + QStringLiteral(" : 連絡太郎")},
            {39, 50, QStringLiteral("[ Tel : 090-1 ]")},
            {40, 9, QStringLiteral("          　　住所 : 200-0003")},
            {41, 30, QStringLiteral("上の行")},
            {42, 30, QString()},
            {50, 45, QStringLiteral("+-------------------------------------------+")},
            {51, 45, QStringLiteral("|    登録団体名       |  代表者  |  担当者  |")},
            {54, 47, QStringLiteral("ナギサ水泳クラブ")},
            {56, 56, QStringLiteral("( 13001 )")},
            {57, 45, QStringLiteral("+-------------------------------------------+")},
            {62, 65, QStringLiteral("Printed by SYSTEM : KAIRON/Win")},
        };
        for (const auto& [y, x, text] : cells)
            QCOMPARE(summaryLine(c, y, x), text);
        QCOMPARE(c.linesAt(51, 45).front().fontSize, 12.0);
        QCOMPARE(c.linesAt(62, 65).front().fontSize, 9.0);
    }
};

QTEST_MAIN(TestRegistrationApplication)
#include "tst_registration_application.moc"
