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
#include "WholeFile.h"

#include <cerrno>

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

    // A value kept inside its place of 15 columns at 9 points on one line: as it
    // is when it fits, without its trailing blanks when that is enough, else in a
    // smaller font (half points) standing on the row's foot, down to 6 points; a
    // caption keeps its size, the value fitted after it; a gap stays free at the
    // end of every value, one that fills its place at full size made smaller for
    // it. The next line follows as after a 9-point line.
    void fittedValueStaysInsideItsPlace_data()
    {
        QTest::addColumn<QString>("lead");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("gap");
        QTest::addColumn<QStringList>("texts");   // the lines drawn
        QTest::addColumn<QList<double>>("columns");
        QTest::addColumn<QList<double>>("sizes");
        const QString n = QStringLiteral("渚");
        QTest::newRow("fits") << QString() << n.repeated(10) << 0.0 << QStringList{n.repeated(10)}
                              << QList<double>{16} << QList<double>{9};
        QTest::newRow("fits once its trailing blanks are left out")
            << QString() << n.repeated(9) + QStringLiteral("　　 ") << 0.0 << QStringList{n.repeated(9)}
            << QList<double>{16} << QList<double>{9};
        QTest::newRow("made smaller") << QString() << n.repeated(12) << 0.0 << QStringList{n.repeated(12)}
                                      << QList<double>{16} << QList<double>{7.5};
        QTest::newRow("made smaller, a gap kept") << QString() << n.repeated(12) << 0.75 << QStringList{n.repeated(12)}
                                                  << QList<double>{16} << QList<double>{7};
        QTest::newRow("fits with its gap") << QString() << n.repeated(9) << 0.75 << QStringList{n.repeated(9)}
                                           << QList<double>{16} << QList<double>{9};
        QTest::newRow("fills its place at full size, made smaller for the gap")
            << QString() << n.repeated(10) << 0.75 << QStringList{n.repeated(10)} << QList<double>{16} << QList<double>{8.5};
        QTest::newRow("trailing blanks left out for the gap")
            << QString() << n.repeated(9) + QStringLiteral("  ") << 0.75 << QStringList{n.repeated(9)}
            << QList<double>{16} << QList<double>{9};
        QTest::newRow("a caption and a value filling the place, made smaller for the gap")
            << QStringLiteral("氏名 : ") << n.repeated(6) + QLatin1Char('a') << 0.75
            << QStringList{QStringLiteral("氏名 : "), n.repeated(6) + QLatin1Char('a')} << QList<double>{16, 21.25}
            << QList<double>{9, 8};
        QTest::newRow("the smallest size: one line rather than two")
            << QString() << n.repeated(15) << 0.0 << QStringList{n.repeated(15)} << QList<double>{16} << QList<double>{6};
        QTest::newRow("a caption keeps its size")
            << QStringLiteral("氏名 : ") << n.repeated(9) << 0.0 << QStringList{QStringLiteral("氏名 : "), n.repeated(9)}
            << QList<double>{16, 21.25} << QList<double>{9, 6.5};
        QTest::newRow("a caption and a value that fit: one line")
            << QStringLiteral("氏名 : ") << n.repeated(6) << 0.0 << QStringList{QStringLiteral("氏名 : ") + n.repeated(6)}
            << QList<double>{16} << QList<double>{9};
    }
    void fittedValueStaysInsideItsPlace()
    {
        QFETCH(QString, lead);
        QFETCH(QString, text);
        QFETCH(double, gap);
        QFETCH(QStringList, texts);
        QFETCH(QList<double>, columns);
        QFETCH(QList<double>, sizes);
        RecordingCanvas c;
        c.setFontSize(9);
        c.printFitted(10, 16, 15, text, lead, gap);
        QCOMPARE(c.texts(), texts);
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const ReportCanvas::Line& l = c.lines()[size_t(i)];
            QCOMPARE(l.column, columns[i]);
            QCOMPARE(l.fontSize, sizes[i]);
            QCOMPARE(l.row + l.fontSize / 12.0, 10 + 9 / 12.0);   // on the row's foot
            QVERIFY(l.column + c.textWidth(l.text) * l.fontSize / 9.0 <= 16 + 15 - gap + 1e-9);
        }
        QCOMPARE(c.fontSize(), 9.0);
        QCOMPARE(c.y(), 10.75);
        QCOMPARE(c.x(), 0.0);
    }

    // A value that one line of 6 points cannot hold in its place (15 columns at 9
    // points, row 10) takes two lines as large as they fit, the pair no taller than
    // its row (one grid row unless asked for more) and centred on the value's
    // line; a blank is the break where that costs no size; two lines are also
    // taken where a taller row makes them larger than one. A value that two lines
    // of 6 points cannot hold is cut on one line ending in "…". The caption keeps
    // its size; the next line follows as after a 9-point line.
    void longValueTakesTwoLinesOrShowsItsCut_data()
    {
        QTest::addColumn<QString>("lead");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("texts");   // the lines drawn
        QTest::addColumn<QList<double>>("tops");
        QTest::addColumn<QList<double>>("columns");
        QTest::addColumn<QList<double>>("sizes");
        const QString n = QStringLiteral("渚");
        const QString a = QStringLiteral("潮");
        QTest::newRow("two lines of 6 points")
            << QString() << n.repeated(30) << 1 << QStringList{n.repeated(15), n.repeated(15)}
            << QList<double>{9.875, 10.375} << QList<double>{16, 16} << QList<double>{6, 6};
        QTest::newRow("broken where the lines are most even")
            << QString() << n.repeated(9) + a.repeated(9) << 1 << QStringList{n.repeated(9), a.repeated(9)}
            << QList<double>{9.875, 10.375} << QList<double>{16, 16} << QList<double>{6, 6};
        QTest::newRow("broken at a blank, the blank left out")
            << QString() << n.repeated(5) + QStringLiteral("　") + a.repeated(12) << 1
            << QStringList{n.repeated(5), a.repeated(12)} << QList<double>{9.875, 10.375} << QList<double>{16, 16}
            << QList<double>{6, 6};
        QTest::newRow("a caption keeps its size")
            << QStringLiteral("氏名 : ") << n.repeated(10) << 1
            << QStringList{QStringLiteral("氏名 : "), n.repeated(5), n.repeated(5)} << QList<double>{10, 9.875, 10.375}
            << QList<double>{16, 21.25, 21.25} << QList<double>{9, 6, 6};
        QTest::newRow("two grid rows: two lines larger than one")
            << QString() << n.repeated(6) + a.repeated(6) << 2 << QStringList{n.repeated(6), a.repeated(6)}
            << QList<double>{9.625, 10.375} << QList<double>{16, 16} << QList<double>{9, 9};
        QTest::newRow("two grid rows: as large as the place allows")
            << QString() << n.repeated(24) << 2 << QStringList{n.repeated(12), n.repeated(12)}
            << QList<double>{9.75, 10.375} << QList<double>{16, 16} << QList<double>{7.5, 7.5};
        QTest::newRow("cut where two lines of 6 points cannot hold it, the cut shown")
            << QString() << n.repeated(70) << 1 << QStringList{n.repeated(14) + QStringLiteral("…")}
            << QList<double>{10.25} << QList<double>{16} << QList<double>{6};
    }
    void longValueTakesTwoLinesOrShowsItsCut()
    {
        QFETCH(QString, lead);
        QFETCH(QString, text);
        QFETCH(int, rows);
        QFETCH(QStringList, texts);
        QFETCH(QList<double>, tops);
        QFETCH(QList<double>, columns);
        QFETCH(QList<double>, sizes);
        RecordingCanvas c;
        c.setFontSize(9);
        c.printFitted(10, 16, 15, text, lead, 0, rows);
        QCOMPARE(c.texts(), texts);
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const ReportCanvas::Line& l = c.lines()[size_t(i)];
            QCOMPARE(l.row, tops[i]);
            QCOMPARE(l.column, columns[i]);
            QCOMPARE(l.fontSize, sizes[i]);
            QVERIFY(l.column + c.textWidth(l.text) * l.fontSize / 9.0 <= 16 + 15 + 1e-9);
            // Inside the row centred on the 9-point line.
            QVERIFY(l.row >= 10 + 0.375 - rows / 2.0 - 1e-9);
            QVERIFY(l.row + l.fontSize / 12.0 <= 10 + 0.375 + rows / 2.0 + 1e-9);
        }
        QCOMPARE(c.fontSize(), 9.0);
        QCOMPARE(c.y(), 10.75);
        QCOMPARE(c.x(), 0.0);
    }

    // The printable width is the target's own: a recording canvas stands for
    // A4 portrait less quarter-inch margins unless a test gives it another paper;
    // the PDF's is A4 portrait less 6.35 mm on either side.
    void printableWidthIsTheTargets()
    {
        RecordingCanvas c;
        QCOMPARE(c.pageColumns(), 93.0);
        c.setPageColumns(120);
        QCOMPARE(c.pageColumns(), 120.0);
        PainterCanvas::Options o;
        o.forcePdf = true;
        const PainterCanvas pdf(o);
        QVERIFY2(std::abs(pdf.pageColumns() - (210 - 2 * 6.35) / 25.4 * 12) < 0.01, qPrintable(QString::number(pdf.pageColumns())));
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
            c.endDoc();
            path = PdfProbe::writtenPdf(dir.path());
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
        // Nothing of the report stays in the folder: no PDF, no drawing half made.
        {
            PainterCanvas c(o);
            c.print({"half a report"});
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);   // the drawing
            c.abort();
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        {
            PainterCanvas c(o);
            c.print({"left by a failure"});
        } // destroyed without endDoc: discarded
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        VERIFY_BOXES();
    }

    // While the document is drawn nothing stands under the PDF's name: it is drawn
    // under a temporary name in the same folder and takes the name once complete.
    // A failure to put it in place (a rename, a flush) leaves neither the
    // temporary file nor a PDF, and is the report's failure, which names the PDF
    // and tells why in the program's words.
    void pdfIsWrittenWholeOrNotAtAll_data()
    {
        QTest::addColumn<int>("failing");   // a WholeFile step, -1: none
        QTest::addColumn<int>("error");     // the errno it fails with
        QTest::addColumn<QString>("reason");
        QTest::newRow("complete") << -1 << 0 << QString();
        QTest::newRow("the flush fails") << int(WholeFile::Step::Sync) << EIO << QStringLiteral("ディスクの読み書きに失敗しました。");
        QTest::newRow("the flush finds the disk full")
            << int(WholeFile::Step::Sync) << ENOSPC << QStringLiteral("ディスクの空き容量が足りません。");
        QTest::newRow("the rename fails") << int(WholeFile::Step::Rename) << EIO << QStringLiteral("ディスクの読み書きに失敗しました。");
        QTest::newRow("the folder's flush fails")
            << int(WholeFile::Step::SyncFolder) << EIO << QStringLiteral("ディスクの読み書きに失敗しました。");
    }
    void pdfIsWrittenWholeOrNotAtAll()
    {
        QFETCH(int, failing);
        QFETCH(int, error);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        PainterCanvas::Options o;
        o.jobName = QStringLiteral("whole");
        o.forcePdf = true;
        o.pdfFolder = dir.path();
        o.tellPdfPath = false;
        WholeFile::faultForTest() = [failing, error](WholeFile::Step step, const QString&) {
            return int(step) == failing ? error : 0;
        };
        const auto back = qScopeGuard([] { WholeFile::faultForTest() = nullptr; });
        PainterCanvas c(o);
        c.print({"page one"});
        c.newPage();
        c.print({"page two"});
        // Only the drawing is there while the report is drawn, under a name of its
        // own, never the PDF's.
        const QStringList drawing = QDir(dir.path()).entryList(QDir::Files);
        QCOMPARE(drawing.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^kairon-pdf-%1-[0-9a-f]{12}\\.tmp$").arg(QRegularExpression::escape(Process::ownMark())))
                     .match(drawing.front()).hasMatch(),
                 qPrintable(drawing.front()));
        if (failing < 0) {
            c.endDoc();
            const QString pdf = PdfProbe::writtenPdf(dir.path());
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(pdf).fileName()});
            QCOMPARE(PdfProbe::pages(pdf), PdfProbe::missingTools().isEmpty() ? 2 : -1);
        } else {
            try {
                c.endDoc();
                QFAIL("the PDF was reported written");
            } catch (const AppError& e) {
                // The name the PDF would have taken: the job's, then the time of the drawing.
                const QRegularExpression told(QStringLiteral("^PDF ファイル %1_[0-9]{8}_[0-9]{6}\\.pdf を書けません。%2$")
                                                  .arg(QRegularExpression::escape(QDir(dir.path()).filePath(o.jobName)),
                                                       QRegularExpression::escape(reason)));
                QVERIFY2(told.match(e.description()).hasMatch(), qPrintable(e.description()));
            }
            c.abort();
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        }
    }

    // The temporary PDFs that runs of this machine that have ended left in the
    // reports folder go; those of this run, of a run still at work, of another
    // machine, and every other name stay.
    void pdfLeftoversOfEndedRunsGo()
    {
        QTemporaryDir reports;
        const RunningProcess running;
        const QStringList gone{QStringLiteral("kairon-pdf-%1-0123456789ab.tmp").arg(Marks::ended()),
                               QStringLiteral("kairon-pdf-%1-0123456789ab.tmp").arg(Marks::reusedNumber())};
        const QStringList stay{QStringLiteral("kairon-pdf-%1-0123456789ab.tmp").arg(Process::ownMark()),
                               QStringLiteral("kairon-pdf-%1-0123456789ab.tmp").arg(Process::markOf(running.id())),
                               QStringLiteral("kairon-pdf-%1-0123456789ab.tmp").arg(Marks::otherMachine()),
                               QStringLiteral("kairon-pdf-%1-0123456789ab.pdf").arg(Marks::ended()),
                               QStringLiteral("一覧表_20240615_100000.pdf")};
        for (const QString& n : gone + stay) {
            QFile f(QDir(reports.path()).filePath(n));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        PainterCanvas::removePdfLeftovers(reports.path());
        QStringList left = QDir(reports.path()).entryList(QDir::Files);
        left.sort();
        QStringList wanted = stay;
        wanted.sort();
        QCOMPARE(left, wanted);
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
