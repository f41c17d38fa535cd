#include "AppError.h"
#include "Clock.h"
#include "Fonts.h"
#include "MsgBox.h"
#include "OtherProcesses.h"
#include "PainterCanvas.h"
#include "PdfProbe.h"
#include "RecordingCanvas.h"
#include "Sjis.h"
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
        MsgBox::expect(pdfNoticeText(expectedPath), MsgBox::Information);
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

    // Every character stands on its own cell, whatever the font's own advance: in
    // the page's content each glyph's origin is the line's start plus the
    // Shift-JIS widths of the characters before it, blanks included, at 9 and 12
    // points. A line the font can draw whole is one text object, not one per
    // character; a character the font lacks is drawn by another font, on its cell.
    void painterPlacesEveryGlyphOnItsCell()
    {
        QTemporaryDir dir;
        PainterCanvas::Options o;
        o.jobName = QStringLiteral("cells");
        o.forcePdf = true;
        o.pdfFolder = dir.path();
        o.tellPdfPath = false;
        struct Drawn {
            double size, row, column;
            QString text;
        };
        const QList<Drawn> lines = {
            {12, 6, 12, QStringLiteral("ＡＢX  Y")},
            {9, 12, 3, QStringLiteral("  7 1000001 渡辺　花子      1    19900401")},
            {9, 13, 16, QStringLiteral("ﾜﾀﾅﾍﾞ ﾊﾅｺ　ｶﾞｷﾞｸﾞ(TEL)-ｰ")},
            {9, 14, 61, QStringLiteral("東京都千代田区１－２－３")},
            {12, 20, 0, QStringLiteral("A\u0531B")},   // an Armenian letter the report font lacks
        };
        QString path;
        {
            PainterCanvas c(o);
            c.setFontName(Fonts::Mincho);
            for (const Drawn& l : lines) {
                c.setFontSize(l.size);
                c.setY(l.row);
                c.setX(l.column);
                c.print({l.text});
            }
            path = c.pdfPath();
            c.endDoc();
        }
        // In the order of the page: by baseline, then from the left.
        QList<PdfProbe::Glyph> glyphs = PdfProbe::glyphs(path);
        std::sort(glyphs.begin(), glyphs.end(), [](const PdfProbe::Glyph& a, const PdfProbe::Glyph& b) {
            return std::abs(a.at.y() - b.at.y()) > 1 ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
        });
        // The writer's device is 1200 dots an inch: a column is 100 dots, a row 200.
        const double dpi = 1200;
        qsizetype at = 0;
        double firstBaseline12 = -1;
        for (const Drawn& l : lines) {
            const double cell = l.size / 144.0 * dpi;
            double x = l.column / 12.0 * dpi;
            double baseline = -1;
            for (char32_t ch : l.text.toUcs4()) {
                if (ch != U' ' && ch != U'\u3000') {
                    QVERIFY2(at < glyphs.size(), qPrintable(l.text));
                    const PdfProbe::Glyph& g = glyphs[at++];
                    QVERIFY2(std::abs(g.at.x() - x) < 0.05,
                             qPrintable(QStringLiteral("%1: %2 at %3, not %4").arg(l.text, QString::fromUcs4(&ch, 1)).arg(g.at.x()).arg(x)));
                    if (baseline < 0)
                        baseline = g.at.y();
                    QVERIFY(std::abs(g.at.y() - baseline) < 0.05);
                }
                x += Sjis::charBytes(ch) * cell;
            }
            // The baseline stands the same way below the line's top in every line of a size.
            const double belowTop = baseline - l.row / 6.0 * dpi;
            QVERIFY(belowTop > 0 && belowTop < l.size / 72.0 * dpi);
            if (l.size == 12 && firstBaseline12 < 0)
                firstBaseline12 = belowTop;
            else if (l.size == 12)
                QVERIFY(std::abs(belowTop - firstBaseline12) < 0.05);
        }
        QCOMPARE(at, glyphs.size());
        // One text object a line, and one more for the letter of another font.
        QCOMPARE(PdfProbe::contentSize(path).textObjects, lines.size() + 1);
        // The text reads back as drawn (blanks aside: a reader sees gaps, not blanks).
        QString expected;
        for (const Drawn& l : lines)
            expected += l.text;
        const auto noBlanks = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("[\\s\u3000]"))); };
        QCOMPARE(noBlanks(PdfProbe::text(path)), noBlanks(expected));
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

    // The spool files that a crashed run of this machine left in the temporary
    // folder go; those of this run, of another run still at work and of another
    // machine (the same temporary folder seen over a network), and every other
    // name, stay.
    void spoolLeftoversOfEndedRunsGo()
    {
        QTemporaryDir temp;
        const QByteArray before = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        const auto back = qScopeGuard([&] { qputenv("TMPDIR", before); });
        const RunningProcess running;
        const QStringList gone{QStringLiteral("kairon-%1-a1B2c3.prn").arg(Marks::ended()),
                               QStringLiteral("kairon-%1-d4E5f6.prn").arg(Marks::reusedNumber())};
        const QStringList stay{QStringLiteral("kairon-%1-a1B2c3.prn").arg(Process::ownMark()),
                               QStringLiteral("kairon-%1-a1B2c3.prn").arg(Process::markOf(running.id())),
                               QStringLiteral("kairon-%1-a1B2c3.prn").arg(Marks::otherMachine()),
                               QStringLiteral("kairon-a1B2c3.prn"), QStringLiteral("kairon-%1-a1B2c3.pdf").arg(Marks::ended())};
        for (const QString& n : gone + stay) {
            QFile f(QDir(temp.path()).filePath(n));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        PainterCanvas::removeSpoolLeftovers();
        QStringList left = QDir(temp.path()).entryList(QDir::Files);
        left.sort();
        QStringList wanted = stay;
        wanted.sort();
        QCOMPARE(left, wanted);
    }
};

QTEST_MAIN(TestReportCanvas)
#include "tst_report_canvas.moc"
