// Reports printed on a real print queue: a private CUPS server whose default
// queue keeps every document the program sent.
#include "AppError.h"
#include "Clock.h"
#include "Fonts.h"
#include "ForgottenPasswordSheet.h"
#include "FormPSLST.h"
#include "MsgBox.h"
#include "PainterCanvas.h"
#include "PdfProbe.h"
#include "PrintSelect.h"
#include "PrivateCups.h"
#include "ReportCanvas.h"
#include "ReportOutput.h"
#include "Settings.h"
#include "State.h"
#include "SwimmerLists.h"
#include "StartupFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QtTest>

namespace {

const QString kTitle = QStringLiteral("KAIRON/Win");

// The organisation the forgotten-password sheet prints.
void addSheetTeam()
{
    addTeam(QStringLiteral("12345"), {{QStringLiteral("略称"), QStringLiteral("渚ＳＣ")},
                                      {QStringLiteral("代表者"), QStringLiteral("海野太郎")},
                                      {QStringLiteral("代表電話"), QStringLiteral("03-1234-5678")},
                                      {QStringLiteral("連絡責任"), QStringLiteral("0")},
                                      {QStringLiteral("競連絡者"), QStringLiteral("波田花子")},
                                      {QStringLiteral("機密保護"), QStringLiteral("KQWZ")},
                                      {QStringLiteral("使用日付"), QStringLiteral("2019/04/09")}});
    state().TeamShortName = QStringLiteral("渚ＳＣ");
    state().TeamNo = QStringLiteral("12345");
}

// An organisation with the values the list headers print, and two athletes.
void addListTeam()
{
    QVariantMap team{{QStringLiteral("団体番号"), QStringLiteral("12345")}, {QStringLiteral("団体名"), QStringLiteral("渚水泳クラブ")}};
    for (const char* field : {"略称", "カナ名", "エ長短種", "団体費用", "学登録費", "中登録費", "高登録費", "専登録費", "大登録費", "般登録費"})
        team.insert(QString::fromUtf8(field), QStringLiteral("1"));
    addRow(QStringLiteral("登録団体情報"), team);
    const std::pair<const char*, const char*> swimmers[] = {{"渚　一郎", "2010/01/01"}, {"海野　花子", "2011/02/02"}};
    for (const auto& [name, birth] : swimmers)
        addRow(QStringLiteral("競技者情報"), {{QStringLiteral("団体番号"), QStringLiteral("12345")},
                                              {QStringLiteral("氏名漢字"), QString::fromUtf8(name)},
                                              {QStringLiteral("生年月日"), QString::fromUtf8(birth)}});
    state().CurrentTeamNo = QStringLiteral("12345");
}

void printSwimmerList(ReportCanvas& c)
{
    auto request = PrintSelect::PrintRequestFromState();
    PRINT020::PrintSwimmerList({}, request, c, [](const Notice&) {});
}

void printSheet(ReportCanvas& c) { PrintForgottenPasswordSheet(state().TeamShortName, state().TeamNo, c); }

// Each report of the program, with the records it prints and what its pages
// must show. A report added to the program gets a row here.
struct ReportKind {
    const char* name;
    QString jobName;
    void (*prepare)();
    void (*report)(ReportCanvas&);
    int pages;
    QStringList texts;
};

const std::vector<ReportKind>& reportKinds()
{
    static const std::vector<ReportKind> kinds{
        {"forgotten-password sheet", QStringLiteral("パスワード失念"), addSheetTeam, printSheet, 1,
         {QStringLiteral("KQWZ"), QStringLiteral("2019/04/09"), QStringLiteral("海野太郎"),
          QStringLiteral("波田花子"), QStringLiteral("KAIRON/Win")}},
        {"athlete list", QStringLiteral("競技者登録情報一覧表"), addListTeam, printSwimmerList, 1,
         {QStringLiteral("渚水泳クラブ"), QStringLiteral("渚"), QStringLiteral("海野"), QStringLiteral("2011/02/02")}},
    };
    return kinds;
}

} // namespace

class TestPrintQueue : public QObject {
    Q_OBJECT
public:
    explicit TestPrintQueue(PrivateCups& cups) : cups_(cups) {}

private slots:
    void initTestCase()
    {
        QString why = cups_.start();
        if (why.isEmpty() && !PdfProbe::missingTools().isEmpty())
            why = QStringLiteral("poppler-utils missing: ") + PdfProbe::missingTools();
        if (!why.isEmpty())
            QSKIP(qPrintable(QStringLiteral("Print queue tests skipped: ") + why));
        Fonts::installSubstitutions();
    }
    void cleanupTestCase() { cups_.stop(); }
    // A test that made the queue refuse jobs leaves it refusing when it fails.
    void init() { QVERIFY2(cups_.setAccepting(true).isEmpty(), "cupsaccept failed"); }

    // Every report on the default printer: its job completes, and the document
    // the queue received has the report's pages, inked, with its texts.
    void reportOnTheDefaultPrinter_data()
    {
        QTest::addColumn<int>("kind");
        for (int i = 0; i < int(reportKinds().size()); ++i)
            QTest::newRow(reportKinds()[i].name) << i;
    }
    void reportOnTheDefaultPrinter()
    {
        QFETCH(int, kind);
        const ReportKind& k = reportKinds()[kind];
        TestFolder folder;
        k.prepare();
        QCOMPARE(QPrinterInfo::defaultPrinterName(), PrivateCups::queue());

        const PrintedReport printed = printOnQueue(cups_, k.jobName, k.report);
        QVERIFY2(printed.error.isEmpty(), qPrintable(printed.error));
        QVERIFY2(!printed.job.output.isEmpty(), qPrintable(printed.job.failure));
        QCOMPARE(printed.job.job.queue, PrivateCups::queue());
        QCOMPARE(printed.job.job.title, k.jobName);
        VERIFY_BOXES();   // no PDF notice: it went to the printer

        const QString pdf = printed.job.output;
        QCOMPARE(PdfProbe::pages(pdf), k.pages);
        // The queue's paper.
        QVERIFY2(PdfProbe::info(pdf, QStringLiteral("Page size")).endsWith(QStringLiteral("(A4)")),
                 qPrintable(PdfProbe::info(pdf, QStringLiteral("Page size"))));
        for (int page = 1; page <= k.pages; ++page)
            QVERIFY2(PdfProbe::inkedPixels(pdf, page) > 0, qPrintable(QStringLiteral("page %1 is blank").arg(page)));
        const QString text = PdfProbe::text(pdf);
        for (const QString& t : k.texts)
            QVERIFY2(text.contains(t), qPrintable(t + QStringLiteral(" missing from:\n") + text));
    }

    // A printer with other paper: the report keeps to that paper's printable
    // width (Letter, 7.5 inches between its half-inch margins), its longest values
    // made smaller there, every word inside the printable part of the paper.
    void reportKeepsToThePrintersPaper()
    {
        QVERIFY2(cups_.setPaper(QStringLiteral("Letter")).isEmpty(), "lpadmin failed");
        const auto back = qScopeGuard([this] { cups_.setPaper(QStringLiteral("A4")); });
        {
            PainterCanvas::Options o;
            o.jobName = QStringLiteral("paper");
            const PainterCanvas c(o);
            QVERIFY2(std::abs(c.pageColumns() - 90) < 0.01, qPrintable(QString::number(c.pageColumns())));
        }
        TestFolder folder;
        addListTeam();
        addRow(QStringLiteral("競技者情報"), {{QStringLiteral("団体番号"), QStringLiteral("12345")},
                                              {QStringLiteral("氏名カナ"), QStringLiteral("ﾅｷﾞｻ")},
                                              {QStringLiteral("自宅住前"), QString(26, QChar(0x6E1A))},
                                              {QStringLiteral("自宅住後"), QString(26, QChar(0x6D77))}});
        const PrintedReport printed = printOnQueue(cups_, QStringLiteral("競技者登録情報明細表"), [](ReportCanvas& c) {
            auto request = PrintSelect::PrintRequestFromState();
            PRINT010::PrintSwimmerDetailList({}, request, c, [](const Notice&) {});
        });
        QVERIFY2(printed.error.isEmpty(), qPrintable(printed.error));
        QVERIFY2(!printed.job.output.isEmpty(), qPrintable(printed.job.failure));
        const QString pdf = printed.job.output;
        QVERIFY2(PdfProbe::info(pdf, QStringLiteral("Page size")).contains(QStringLiteral("612 x 792")),
                 qPrintable(PdfProbe::info(pdf, QStringLiteral("Page size"))));
        const QList<PdfProbe::Word> words = PdfProbe::words(pdf);
        QVERIFY(!words.isEmpty());
        constexpr double margin = 36.0;
        for (const PdfProbe::Word& w : words) {
            const QRectF inside(margin - 0.5, margin - 0.5, w.pageSize.width() - 2 * margin + 1,
                                w.pageSize.height() - 2 * margin + 1);
            QVERIFY2(inside.contains(w.box), qPrintable(QStringLiteral("'%1' at %2-%3 pt")
                                                             .arg(w.text).arg(w.box.left()).arg(w.box.right())));
        }
        QVERIFY2(PdfProbe::text(pdf).contains(QString(5, QChar(0x6E1A))), qPrintable(PdfProbe::text(pdf)));
    }

    // The user's print from the screen: the completion message, and one job
    // that completed on the queue.
    void sheetPrintedFromTheScreen()
    {
        TestFolder folder;
        addSheetTeam();
        writeSetting(QStringLiteral("PrintTarget"), QStringLiteral("printer"));
        const int before = cups_.lastJobId();
        FormPSLST& f = openSheetScreen();
        MsgBox::expect(kSheetQuestion, MsgBox::Information, MsgBox::AnsYes, kTitle);
        MsgBox::expect(kSheetDone, MsgBox::Information, MsgBox::AnsOK, kTitle);
        QTest::mouseClick(findControl<QPushButton>(f, QStringLiteral("btnPrintPass")), Qt::LeftButton);
        VERIFY_BOXES();
        const PrivateCups::Finished job = cups_.waitForJob(before);
        QVERIFY2(!job.output.isEmpty(), qPrintable(job.failure));
        QCOMPARE(PdfProbe::pages(job.output), 1);
        QCOMPARE(cups_.lastJobId(), job.job.id);   // one job
    }

    // A queue that refuses jobs: the sheet's failure message instead of the
    // completion message, and nothing on the queue.
    void refusedJobShowsTheFailure()
    {
        TestFolder folder;
        addSheetTeam();
        writeSetting(QStringLiteral("PrintTarget"), QStringLiteral("printer"));
        QVERIFY(cups_.setAccepting(false).isEmpty());
        const int before = cups_.lastJobId();
        FormPSLST& f = openSheetScreen();
        MsgBox::expect(kSheetQuestion, MsgBox::Information, MsgBox::AnsYes, kTitle);
        MsgBox::expect(kSheetFailed, MsgBox::NoIcon, MsgBox::AnsOK, QStringLiteral("KAIRON"));
        QTest::mouseClick(findControl<QPushButton>(f, QStringLiteral("btnPrintPass")), Qt::LeftButton);
        VERIFY_BOXES();
        QCOMPARE(cups_.lastJobId(), before);
        QVERIFY(f.isVisible());

        // Taking jobs again, the next print goes through.
        QVERIFY(cups_.setAccepting(true).isEmpty());
        MsgBox::expect(kSheetQuestion, MsgBox::Information, MsgBox::AnsYes, kTitle);
        MsgBox::expect(kSheetDone, MsgBox::Information, MsgBox::AnsOK, kTitle);
        QTest::mouseClick(findControl<QPushButton>(f, QStringLiteral("btnPrintPass")), Qt::LeftButton);
        VERIFY_BOXES();
        const PrivateCups::Finished job = cups_.waitForJob(before);
        QVERIFY2(!job.output.isEmpty(), qPrintable(job.failure));
    }

    // A report that fails after drawing pages: the document is dropped whole,
    // no part of it reaches the queue.
    void failedReportSendsNothing()
    {
        TestFolder folder;
        const int before = cups_.lastJobId();
        const PrintedReport printed = printOnQueue(cups_, QStringLiteral("途中で失敗"), [](ReportCanvas& c) {
            c.print({"一ページ目"});
            c.newPage();
            c.print({"二ページ目"});
            throw AppError(3021, QStringLiteral("カレント レコードがありません。"), QStringLiteral("test"));
        });
        QCOMPARE(printed.error, QStringLiteral("カレント レコードがありません。"));
        // The hand-over is synchronous: a job sent would already be listed.
        QCOMPARE(cups_.lastJobId(), before);
    }

    // PrintTarget "pdf" writes the PDF even with a default printer set up.
    void pdfTargetLeavesThePrinterAlone()
    {
        TestFolder folder;
        addSheetTeam();
        writeSetting(QStringLiteral("PrintTarget"), QStringLiteral("pdf"));
        Clock::setFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        const QString pdf = QDir(Settings::reportsFolder()).filePath(QStringLiteral("パスワード失念_20240506_070809.pdf"));
        const int before = cups_.lastJobId();
        MsgBox::expect(pdfNoticeText(pdf), MsgBox::Information);
        printSheet(*ReportOutput::open(QStringLiteral("パスワード失念")));
        VERIFY_BOXES();
        QCOMPARE(PdfProbe::pages(pdf), 1);
        QCOMPARE(cups_.lastJobId(), before);
    }

    // Why the printer canvas hands its jobs to the queue itself: Qt's printer
    // sends the document when the painter ends, aborted or not, and reports a
    // refused job as printed (no error from end(), no error state).
    void qtAloneSendsWhateverWasDrawn_data()
    {
        QTest::addColumn<bool>("refusing");
        QTest::addColumn<bool>("abort");
        QTest::newRow("refused: reported as printed") << true << false;
        QTest::newRow("aborted: sent all the same") << false << true;
    }
    void qtAloneSendsWhateverWasDrawn()
    {
        QFETCH(bool, refusing);
        QFETCH(bool, abort);
        QVERIFY(cups_.setAccepting(!refusing).isEmpty());
        const int before = cups_.lastJobId();
        {
            QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
            QCOMPARE(printer.printerName(), PrivateCups::queue());
            QPainter painter;
            QVERIFY(painter.begin(&printer));
            painter.drawText(QPointF(200, 200), QStringLiteral("half"));
            if (abort)
                QVERIFY(!printer.abort());   // not supported by the engine
            QVERIFY(painter.end());
            QCOMPARE_NE(printer.printerState(), QPrinter::Error);
        }
        if (refusing) {
            QCOMPARE(cups_.lastJobId(), before);
        } else {
            const PrivateCups::Finished job = cups_.waitForJob(before);
            QVERIFY2(!job.output.isEmpty(), qPrintable(job.failure));
        }
    }

private:
    PrivateCups& cups_;
};

KAIRON_PRINT_QUEUE_TEST_MAIN(TestPrintQueue)
#include "tst_printqueue.moc"
