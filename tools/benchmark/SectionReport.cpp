// The print menu's athlete list by its button (section report).
#include "BenchSections.h"

namespace BenchSections {

// The athlete list of the print menu, drawn into a PDF file, in the largest
// organisation and with no organisation current (every athlete), through the
// sort-order screen's 印刷 button: timed from the Yes to its question until the
// notice that the report is written, its progress window watched from the Yes for
// when it is first painted and the longest the report went without painting it.
void reportSection(Context& c)
{
    const auto list = [&](const QString& label, const QString& teamNo) {
        // The report reads the organisation's header values itself.
        state().CurrentTeamNo = teamNo;
        state().PrintReportKind = 2;
        int run = 0;
        std::vector<double> firstPaints;
        double gap = 0;
        qint64 bytes = 0;
        const QString plainFile = c.out("plain-list.pdf");
        int pages = 0;
        QString pdf;
        ReportOutput::setFactory([&](const QString& jobName) {
            PainterCanvas::Options o;
            o.jobName = QStringLiteral("%1 %2").arg(jobName).arg(++run);
            o.forcePdf = true;
            o.pdfFolder = c.outDir;
            o.tellPdfPath = false;
            return std::unique_ptr<ReportCanvas>(std::make_unique<PainterCanvas>(o));
        });
        // The screen the button goes back to after the notice: where the wait ends.
        QElapsedTimer clock;
        double noticed = -1;
        Navigation::add(ScreenId::PrintMenu, [&] {
            noticed = clock.nsecsElapsed() / 1e6;
            return true;
        });
        const auto [kairon, plain] = c.table->inTurn(
            [&] {
                FormSortSelect& screen = Forms::load<FormSortSelect>();
                Forms::show(screen);
                QCoreApplication::processEvents();
                auto* print = screen.findChild<QAbstractButton*>(QStringLiteral("Command1"));
                if (!print)
                    throw std::runtime_error("no 印刷 button on the sort-order screen");
                MsgBox::expect(QStringLiteral("競技者登録情報一覧表を印刷しますか?"), MsgBox::Information, MsgBox::AnsYes);
                MsgBox::expectAny(MsgBox::AnsOK);
                noticed = -1;
                PaintWatch watch(QStringLiteral("ReportProgress"));
                Sample s = BenchTable::measure([&] {
                    clock.start(); // the box answers Yes at once: the click is the Yes
                    print->click();
                });
                watch.end();
                pdf.clear();
                const std::deque<MsgBox::Shown> boxes = MsgBox::shownBoxes();
                const QStringList problems = MsgBox::scriptProblems();
                MsgBox::scriptBegin();
                if (Forms::find<FormSortSelect>())
                    Forms::unload<FormSortSelect>();
                if (!problems.isEmpty() || noticed < 0)
                    throw std::runtime_error("the list report by its button did not end at its notice: " +
                                             problems.join(QLatin1Char('\n')).toStdString());
                s.ms = noticed;
                firstPaints.push_back(watch.firstPaintMs());
                gap = std::max(gap, watch.longestGapMs());
                // The report's PDF: the one file of the folder the plain program did not write.
                const QStringList written = QDir(c.outDir).entryList({QStringLiteral("*.pdf")}, QDir::Files);
                for (const QString& name : written)
                    if (QDir(c.outDir).filePath(name) != plainFile)
                        pdf = QDir(c.outDir).filePath(name);
                bytes = QFileInfo(pdf).size();
                if (!bytes)
                    throw std::runtime_error("the list report was not written: " + boxes.back().text.toStdString());
                QFile::remove(pdf);
                return s;
            },
            [&] { return BenchTable::measure([&] { pages = Plain::listToPdf(plainFile, teamNo); }); });
        ReportOutput::resetFactory();
        registerKaironScreens();
        c.table->addRatio(QStringLiteral("list report by its button, 印刷: from Yes to the notice that the PDF is written "
                                         "(PRINT020::PrintSwimmerList, %1, %2 pages, %3 MB)")
                              .arg(label)
                              .arg(pages)
                              .arg(double(bytes) / 1e6, 0, 'f', 1),
                          kairon, plain, 2,
                          QStringLiteral("plain: one SELECT, one text a line, QPainter to PDF, %1 MB")
                              .arg(double(QFileInfo(plainFile).size()) / 1e6, 0, 'f', 1));
        std::sort(firstPaints.begin(), firstPaints.end());
        const double first = firstPaints[firstPaints.size() / 2];
        // A report over before half a second needs no window.
        c.table->addGoal(QStringLiteral("list report: its progress window first painted, from Yes (%1)").arg(label),
                         Sample{first, -1}, QStringLiteral("< 0.5 s where the report takes longer"),
                         kairon.ms < 500 || (first >= 0 && first < 500), QStringLiteral("first paint"),
                         first < 0 ? QStringLiteral("not shown") : QString());
        c.table->addLimit(QStringLiteral("list report: the longest it went without painting its window (%1)").arg(label), gap,
                          500, QStringLiteral("< 0.5 s"));
    };
    list(QStringLiteral("%1 athletes of one organisation").arg(c.inst.largestTeamSize), c.inst.teams.first());
    list(QStringLiteral("all %1 athletes, no organisation current").arg(c.n), QString());
}

} // namespace BenchSections
