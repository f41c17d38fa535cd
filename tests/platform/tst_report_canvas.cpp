#include "AppError.h"
#include "Clock.h"
#include "Fonts.h"
#include "MsgBox.h"
#include "PainterCanvas.h"
#include "RecordingCanvas.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using B = ReportCanvas::Blanks;

class TestReportCanvas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Fonts::installSubstitutions(); }
    void init() { MsgBox::scriptBegin(); }
    void cleanup()
    {
        MsgBox::scriptEnd();
        Clock::reset();
    }

    // A flowing line moves down by the line height of its font: 0.75 row at
    // 9 points, one row at 12, and starts again at the left edge.
    void flowingLinesFollowTheFontsLineHeight_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("lineRows");
        QTest::addColumn<double>("cellColumns");
        QTest::newRow("9 points") << 9.0 << 0.75 << 0.75;
        QTest::newRow("11 points") << 11.0 << 11.0 / 12 << 11.0 / 12;
        QTest::newRow("12 points") << 12.0 << 1.0 << 1.0;
    }
    void flowingLinesFollowTheFontsLineHeight()
    {
        QFETCH(double, points);
        QFETCH(double, lineRows);
        QFETCH(double, cellColumns);
        RecordingCanvas c;
        c.setFontSize(points);
        c.setY(4);
        c.setX(10);
        c.print({B{3}, "ABC"});
        c.print({"def"});
        c.blankLine();
        c.print({"ghi"});
        QCOMPARE(c.lines().size(), size_t(4));
        QCOMPARE(c.lines()[0].row, 4.0);
        QCOMPARE(c.lines()[0].column, 10.0);
        QCOMPARE(c.lines()[0].text, QStringLiteral("   ABC"));
        QCOMPARE(c.lines()[1].column, 0.0);
        QVERIFY(qFuzzyCompare(c.lines()[1].row, 4 + lineRows));
        QVERIFY(qFuzzyCompare(c.lines()[3].row, 4 + 3 * lineRows));
        QCOMPARE(c.lines()[2].text, QStringLiteral(" "));
        QVERIFY(qFuzzyCompare(c.cellWidth(), cellColumns));
        // A half-width character is one cell, a full-width one two.
        QVERIFY(qFuzzyCompare(c.textWidth(QStringLiteral("aｱ")), 2 * cellColumns));
        QVERIFY(qFuzzyCompare(c.textWidth(QStringLiteral("登録")), 4 * cellColumns));
    }

    void newPageStartsAtTheTopAndDocumentEndsOnce()
    {
        RecordingCanvas c;
        c.setY(30);
        c.print({"page one"});
        c.newPage();
        QCOMPARE(c.page(), 2);
        QCOMPARE(c.y(), 0.0);
        c.print({"page two"});
        QCOMPARE(c.lines().back().page, 2);
        QCOMPARE(c.lines().back().row, 0.0);
        c.endDoc();
        c.abort(); // the cancel request after the end changes nothing
        QVERIFY(c.ended());
        QVERIFY(!c.aborted());
        QCOMPARE(c.events(), (std::vector<RecordingCanvas::Event>{RecordingCanvas::Event::NewPage,
                                                                   RecordingCanvas::Event::EndDoc}));
        QVERIFY_THROWS_EXCEPTION(AppError, c.print({"too late"}));
    }

    void abortedDocumentTakesNoMoreLines()
    {
        RecordingCanvas c;
        c.print({"half"});
        c.abort();
        c.endDoc();
        QVERIFY(c.aborted());
        QVERIFY(!c.ended());
        QCOMPARE(c.events(), std::vector<RecordingCanvas::Event>{RecordingCanvas::Event::Abort});
        QVERIFY_THROWS_EXCEPTION(AppError, c.print({"more"}));
    }

    // The painter canvas writes a real PDF when asked to, tells the user where,
    // and places every character on the 1/12-inch grid by its Shift-JIS width.
    void painterWritesPdfOnTheCellGrid()
    {
        QTemporaryDir dir;
        Clock::setFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        PainterCanvas::Options o;
        o.jobName = QStringLiteral("試験");
        o.forcePdf = true;
        o.pdfFolder = dir.filePath(QStringLiteral("Reports"));
        const QString expectedPath = QDir(o.pdfFolder).filePath(QStringLiteral("試験_20240506_070809.pdf"));
        MsgBox::expect(PainterCanvas::pdfNotice(expectedPath), MsgBox::Information);
        {
            PainterCanvas c(o);
            QVERIFY(c.toPdf());
            c.setFontName(QStringLiteral("ＭＳ 明朝"));
            c.setFontSize(12);
            c.setY(6);
            c.setX(12);
            c.print({"ＡＢ", "X", B{2}, "Y"});
            c.setFontSize(9);
            c.setY(12);
            c.print({B{16}, "Z"});
            c.newPage();
            c.print({"P2"});
            c.endDoc();
            QCOMPARE(c.pdfPath(), expectedPath);
        }
        VERIFY_BOXES();
        QFile pdf(expectedPath);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");

        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext is not installed: positions not checked");
        QProcess p;
        p.start(pdftotext, {QStringLiteral("-bbox"), expectedPath, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        // Word boxes in points from the page's top-left; the printable area starts
        // 6.35 mm (18 points) in. A column is 6 points, a row 12 points.
        auto xOf = [&](const QString& word) {
            QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>%1</word>")
                                      .arg(QRegularExpression::escape(word)));
            auto m = re.match(html);
            return m.hasMatch() ? QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QPointF(-1, -1);
        };
        const double left = 18.0;
        const QPointF a = xOf(QStringLiteral("ＡＢX"));
        QVERIFY2(a.x() >= 0, qPrintable(html));
        QVERIFY(std::abs(a.x() - (left + 12 * 6)) < 2.0);
        // Y after two full-width characters, one half-width and two blanks: 7 cells of 12 points.
        const QPointF y = xOf(QStringLiteral("Y"));
        QVERIFY(std::abs(y.x() - (left + 12 * 6 + 7 * 6)) < 2.0);
        // Z after 16 blanks at 9 points: 16 x 4.5 points.
        const QPointF z = xOf(QStringLiteral("Z"));
        QVERIFY(std::abs(z.x() - (left + 16 * 4.5)) < 2.0);
        // Rows: 6 rows (72 points) and 12 rows (144 points) down, glyph tops a little below.
        QVERIFY(a.y() >= left + 72 - 1 && a.y() < left + 72 + 6);
        QVERIFY(z.y() >= left + 144 - 1 && z.y() < left + 144 + 5);
        QVERIFY(html.contains(QStringLiteral("<page"), Qt::CaseInsensitive));
        QCOMPARE(html.count(QStringLiteral("<page ")), 2);
    }

    // A document aborted before its end leaves no file; one ended stays.
    void painterAbortLeavesNoHalfDocument()
    {
        QTemporaryDir dir;
        PainterCanvas::Options o;
        o.jobName = QStringLiteral("abort");
        o.forcePdf = true;
        o.pdfFolder = dir.path();
        o.tellPdfPath = false;
        QString path;
        {
            PainterCanvas c(o);
            c.print({"half a report"});
            path = c.pdfPath();
            QVERIFY(QFile::exists(path) || !path.isEmpty());
            c.abort();
        }
        QVERIFY(!QFile::exists(path));
        {
            PainterCanvas c(o);
            c.print({"left by a failure"});
            path = c.pdfPath();
        } // destroyed without endDoc: discarded
        QVERIFY(!QFile::exists(path));
        VERIFY_BOXES();
    }

    void painterFailsWhenThePdfCannotBeWritten()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        PainterCanvas::Options o;
        o.jobName = QStringLiteral("x");
        o.forcePdf = true;
        o.pdfFolder = dir.filePath(QStringLiteral("file/sub")); // under a plain file: no folder
        PainterCanvas c(o);
        QVERIFY_THROWS_EXCEPTION(AppError, c.print({"x"}));
        c.abort();
        VERIFY_BOXES();
    }
};

QTEST_MAIN(TestReportCanvas)
#include "tst_report_canvas.moc"
