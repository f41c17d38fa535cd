#include "PainterCanvas.h"

#include "AppError.h"
#include "Clock.h"
#include "FileErrors.h"
#include "Fonts.h"
#include "MsgBox.h"
#include "PrintQueue.h"
#include "Process.h"
#include "Sjis.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>

namespace {
// The engine-like number of a printer failure.
constexpr int PrinterError = 482;

// A file name made of the job name: characters a file system may refuse become "_".
QString safeFileStem(const QString& name)
{
    QString out;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            out += QLatin1Char('_');
        else
            out += c;
    }
    out = out.trimmed();
    return out.isEmpty() ? QStringLiteral("report") : out;
}

// The stem of a PDF's temporary name in the reports folder.
const QString kPdfStem = QStringLiteral("kairon-pdf");

// A PDF's page: A4 portrait with the quarter-inch margins of a typical office printer.
QPageLayout pdfLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(6.35, 6.35, 6.35, 6.35),
                       QPageLayout::Millimeter);
}

// The system's default printer on its own paper: the page size it is set up with
// (Qt would otherwise keep the locale's paper whenever the printer also takes
// it) within the margins it can print.
std::unique_ptr<QPrinter> defaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    const QPageSize paper = info.defaultPageSize();
    if (paper.isValid())
        printer->setPageSize(paper);
    return printer;
}

// The printable width of a page in columns of 1/12 inch.
double columnsOf(const QPageLayout& layout) { return layout.paintRect(QPageLayout::Millimeter).width() / 25.4 * 12.0; }
} // namespace

PainterCanvas::PainterCanvas(Options options) : options_(std::move(options))
{
    toPdf_ = options_.forcePdf || QPrinterInfo::defaultPrinter().isNull();
}

PainterCanvas::~PainterCanvas()
{
    // A document neither ended nor aborted (a report left by an exception) is discarded.
    if (started() && !ended() && !aborted())
        abort();
}

double PainterCanvas::pageColumns() const
{
    if (pageColumns_ < 0)
        pageColumns_ = toPdf_ ? columnsOf(pdfLayout()) : columnsOf(defaultPrinter()->pageLayout());
    return pageColumns_;
}

QString PainterCanvas::pdfNotice(const QString& path)
{
    return QStringLiteral("印刷結果を PDF ファイルに出力しました。\n") + QDir::toNativeSeparators(path);
}

void PainterCanvas::fail(const QString& what)
{
    if (painter_.isActive())
        painter_.end();
    if (toPdf_ && !pdfTemp_.isEmpty())
        WholeFile::remove(pdfTemp_);
    printer_.reset();
    spool_.reset();
    throw AppError(PrinterError, what, QStringLiteral("PainterCanvas"));
}

void PainterCanvas::begin()
{
    if (printer_)
        return;
    if (toPdf_) {
        const QString folder = options_.pdfFolder;
        if (folder.isEmpty() || !QDir().mkpath(folder))
            fail(QStringLiteral("PDF の出力先フォルダーを作れません。(%1)").arg(folder));
        const QString stem = safeFileStem(options_.jobName) + Clock::now().toString(QStringLiteral("_yyyyMMdd_hhmmss"));
        QString path = QDir(folder).filePath(stem + QStringLiteral(".pdf"));
        for (int n = 2; QFileInfo::exists(path); ++n)
            path = QDir(folder).filePath(QStringLiteral("%1_%2.pdf").arg(stem).arg(n));
        pdfPath_ = path;
        removePdfLeftovers(folder);
        pdfTemp_ = WholeFile::numberedName(folder, kPdfStem);
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(pdfTemp_);
        printer_->setPageLayout(pdfLayout());
    } else {
        printer_ = defaultPrinter();
        // Qt's print engine would hand the document to the queue itself when the
        // painter ends, even after an abort, and keep the queue's answer to itself.
        // So the document goes into a spool file (not named .pdf, which would turn
        // the printer into a plain PDF writer without the queue's paper) and
        // finishDocument() hands it over.
        removeSpoolLeftovers();
        spool_ = std::make_unique<QTemporaryFile>(
            QDir(QDir::tempPath()).filePath(QStringLiteral("kairon-%1-XXXXXX.prn").arg(Process::ownMark())));
        if (!spool_->open()) {
            const int error = errno;
            fail(QStringLiteral("印刷用の一時ファイルを作れません。%1").arg(FileErrors::reason(error)));
        }
        spool_->close();
        printer_->setOutputFileName(spool_->fileName());
    }
    printer_->setDocName(options_.jobName);
    if (!painter_.begin(printer_.get()))
        fail(toPdf_ ? QStringLiteral("PDF ファイルを書けません。(%1)").arg(pdfPath_)
                    : QStringLiteral("プリンターを使用できません。"));
}

const PainterCanvas::LineFont& PainterCanvas::lineFont(const Line& line)
{
    const QString name = line.fontName.isEmpty() ? Fonts::Mincho : line.fontName;
    if (lineFont_.name == name && lineFont_.size == line.fontSize)
        return lineFont_;
    LineFont f;
    f.name = name;
    f.size = line.fontSize;
    f.font = QFont(name);
    f.font.setPointSizeF(line.fontSize);
    // The glyphs at the size the printer draws the font: points at its resolution.
    f.raw = QRawFont::fromFont(f.font);
    f.raw.setPixelSize(line.fontSize / 72.0 * printer_->logicalDpiY());
    const QFontMetricsF fm(f.font, printer_.get());
    const double ascent = fm.ascent();
    const double descent = fm.descent();
    const double linePx = line.fontSize / 72.0 * printer_->logicalDpiY();
    f.baseline = ascent + descent > 0 ? linePx * ascent / (ascent + descent) : linePx;
    lineFont_ = std::move(f);
    return lineFont_;
}

void PainterCanvas::drawLine(const Line& line)
{
    begin();
    if (printer_->printerState() == QPrinter::Error)
        fail(QStringLiteral("プリンター エラー"));

    const LineFont& f = lineFont(line);
    painter_.setFont(f.font);

    // Cells to device pixels: a column is 1/12 inch, a row 1/6 inch.
    const double dpiX = printer_->logicalDpiX();
    const double cellPx = line.fontSize / 144.0 * dpiX;          // a half-width cell
    const double baseline = line.row / 6.0 * printer_->logicalDpiY() + f.baseline;

    // Every character stands on its own cell, whatever the font's advance: the
    // characters the font holds go into one glyph run with those positions (one
    // text object on the page, not one per character); a character the font
    // lacks is drawn alone, so that a fallback font can draw it.
    QList<quint32> glyphs;
    QList<QPointF> positions;
    double x = line.column / 12.0 * dpiX;
    for (char32_t ch : line.text.toUcs4()) {
        const int cells = Sjis::charBytes(ch);
        if (ch != U' ' && ch != U'\u3000') {
            quint32 glyph = 0;
            int count = 1;
            if (ch <= 0xFFFF && f.raw.isValid()) {
                const QChar c(static_cast<char16_t>(ch));
                if (!c.isSurrogate() && !f.raw.glyphIndexesForChars(&c, 1, &glyph, &count))
                    glyph = 0;
            }
            if (glyph != 0) {
                glyphs.append(glyph);
                positions.append(QPointF(x, baseline));
            } else {
                painter_.drawText(QPointF(x, baseline), QString::fromUcs4(&ch, 1));
            }
        }
        x += cells * cellPx;
    }
    if (!glyphs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(f.raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter_.drawGlyphRun(QPointF(0, 0), run);
    }
}

void PainterCanvas::startPage()
{
    begin();
    if (!printer_->newPage())
        fail(QStringLiteral("新しいページを始められません。"));
}

void PainterCanvas::finishDocument()
{
    if (!printer_)
        return; // nothing was drawn: no document
    if (!painter_.end() || printer_->printerState() == QPrinter::Error)
        fail(QStringLiteral("印刷を終了できません。"));
    if (toPdf_) {
        // The complete document takes the PDF's name; a failure on the way leaves
        // neither the temporary file nor a PDF under that name.
        WholeFile file(pdfTemp_);
        if (!file.putInPlace(pdfPath_)) {
            const int error = file.error();
            if (file.placed())
                WholeFile::remove(pdfPath_);
            fail(QStringLiteral("PDF ファイル %1 を書けません。%2").arg(QDir::toNativeSeparators(pdfPath_), FileErrors::reason(error)));
        }
        pdfTemp_.clear();
    } else {
        const auto job = PrintQueue::submit(printer_->printerName(), spool_->fileName(), options_.jobName,
                                            printer_->pageLayout().pageSize());
        if (!job.accepted())
            fail(QStringLiteral("プリンターが印刷を受け付けません。(%1)").arg(job.refusal));
        spool_.reset();
    }
    printer_.reset();
    if (toPdf_ && options_.tellPdfPath)
        MsgBox::information(pdfNotice(pdfPath_));
}

void PainterCanvas::discardDocument()
{
    if (!printer_)
        return;
    // Ending the painter only closes the file: a printer's spool file is dropped
    // unsent, a PDF removed.
    if (painter_.isActive())
        painter_.end();
    printer_.reset();
    spool_.reset();
    if (toPdf_ && !pdfTemp_.isEmpty())
        WholeFile::remove(pdfTemp_);
}

void PainterCanvas::removeSpoolLeftovers()
{
    static const QRegularExpression shape(
        QStringLiteral("^kairon-(%1)-[A-Za-z0-9]{6}\\.prn$").arg(Process::markPattern()));
    const QDir temp(QDir::tempPath());
    for (const QString& name : temp.entryList({QStringLiteral("kairon-*.prn")}, QDir::Files | QDir::System)) {
        const QRegularExpressionMatch m = shape.match(name);
        if (m.hasMatch() && Process::makerOf(m.captured(1)) == Process::Maker::Ended)
            QFile::remove(temp.absoluteFilePath(name));
    }
}

void PainterCanvas::removePdfLeftovers(const QString& folder)
{
    static const QRegularExpression shape(
        QStringLiteral("^%1-(%2)-[0-9a-f]{12}\\.tmp$").arg(kPdfStem, Process::markPattern()));
    const QDir dir(folder);
    for (const QString& name : dir.entryList({kPdfStem + QStringLiteral("-*.tmp")}, QDir::Files | QDir::System)) {
        const QRegularExpressionMatch m = shape.match(name);
        if (m.hasMatch() && Process::makerOf(m.captured(1)) == Process::Maker::Ended)
            WholeFile::remove(dir.absoluteFilePath(name));
    }
}
