/*
 * Reads back the PDFs the program writes, in two ways: by running the poppler tools pdfinfo,
 * pdftotext and pdftoppm through runTool and parsing their output, and by inflating the file's own
 * Flate streams with zlib and walking the text operators inside them. contentStreams feeds glyphs
 * and contentSize; info feeds pages, and both words functions rest on the bounding-box output of
 * pdftotext. When a tool or file is missing, the readers return empty text, an empty list or -1
 * instead of failing; writtenPdf is the exception and stops the test program.
 */
#include "PdfProbe.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <optional>
#include <zlib.h>

namespace PdfProbe {

QString writtenPdf(const QString& folder)
{
    // Only regular files ending in .pdf directly in the folder count; subfolders are not searched.
    const QStringList pdfs = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    if (pdfs.size() != 1)
        qFatal("%lld PDF files in %s", qlonglong(pdfs.size()), qPrintable(folder));
    return QDir(folder).filePath(pdfs.front());
}

namespace {

// The tool's standard output; nothing when it failed.
std::optional<QString> runTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(tool), args);
    // A tool that is not found gives an empty program path, which fails to start and so also gives
    // nothing; output is kept only after a normal exit with code 0 within 30 seconds.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The uncompressed content of every Flate stream that draws text, in file order
// (the writer puts the pages' contents in page order).
QList<QByteArray> contentStreams(const QString& pdf)
{
    QFile f(pdf);
    QList<QByteArray> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QByteArray all = f.readAll();
    qsizetype at = 0;
    // A "stream" keyword not followed by CRLF or LF does not start stream data; it is skipped and
    // the search resumes just after it.
    while ((at = all.indexOf("stream", at)) >= 0) {
        qsizetype begin = at + 6;
        if (all.mid(begin, 2) == "\r\n")
            begin += 2;
        else if (all.mid(begin, 1) == "\n")
            begin += 1;
        else {
            at = begin;
            continue;
        }
        // Everything up to the next "endstream" goes to zlib, including the line end before it,
        // which inflate ignores once it reaches the stream's end.
        const qsizetype end = all.indexOf("endstream", begin);
        if (end < 0)
            break;
        // Steps past the 9 characters of "endstream", so its tail is not found again as "stream".
        at = end + 9;
        z_stream z{};
        // The z_stream is zeroed first, so zlib uses its default allocators; streams that are not
        // Flate data fail later in inflate and are dropped by the check below.
        if (inflateInit(&z) != Z_OK)
            continue;
        QByteArray text;
        char buffer[65536];
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(all.constData() + begin));
        z.avail_in = static_cast<uInt>(end - begin);
        int rc = Z_OK;
        // Inflates in 64 KiB rounds until zlib reports the end or an error, appending whatever
        // each round produced.
        while (rc == Z_OK) {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            rc = inflate(&z, Z_NO_FLUSH);
            text.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        }
        inflateEnd(&z);
        // Only streams that inflate to their end and hold BT on a line of its own are kept, so
        // font, image and non-text streams drop out.
        if (rc == Z_STREAM_END && text.contains("\nBT\n"))
            out << text;
    }
    return out;
}

} // namespace

// Each kept stream counts as one page, numbered from 1 in file order, and simplified turns its
// line breaks into single spaces before the split. Operands pile up until an operator uses or
// discards them: Td adds its offsets to the position, and Tj records the glyph of the last hex
// string pushed.
QList<Glyph> glyphs(const QString& pdf)
{
    QList<Glyph> out;
    int page = 0;
    for (const QByteArray& stream : contentStreams(pdf)) {
        ++page;
        double x = 0, y = 0;
        double pendingX = 0, pendingY = 0;
        QList<QByteArray> operands;
        for (const QByteArray& token : stream.simplified().split(' ')) {
            if (token == "BT") {
                // Moves are relative within one text object, so each BT starts again from the
                // origin.
                x = y = 0;
                operands.clear();
            } else if (token == "Td" && operands.size() >= 2) {
                pendingX = operands[operands.size() - 2].toDouble();
                pendingY = operands[operands.size() - 1].toDouble();
                // Example: "10 20 Td" then "5 -4 Td" after BT give x 15 and y -16.
                x += pendingX;
                y -= pendingY;   // the text matrix turns y down
                operands.clear();
            } else if (token.startsWith('<') && token.endsWith('>')) {
                operands << token;
            } else if (token == "Tj" && !operands.isEmpty()) {
                bool ok = false;
                // The hex digits between the brackets are the glyph number: "<0041>" gives 65; a
                // string that does not parse as hex records nothing.
                const int id = operands.last().mid(1, operands.last().size() - 2).toInt(&ok, 16);
                if (ok)
                    out << Glyph{page, id, QPointF(x, y)};
                operands.clear();
            } else if (token == "ET" || token == "Tf" || token == "Tm" || token == "cm") {
                operands.clear();
            } else {
                // Numbers and any other operator are both kept as operands until the next token
                // that clears the list.
                operands << token;
            }
        }
    }
    return out;
}

ContentSize contentSize(const QString& pdf)
{
    ContentSize size;
    for (const QByteArray& stream : contentStreams(pdf)) {
        // Only BT on a line of its own is counted, the same test contentStreams keeps a stream by.
        size.textObjects += int(stream.count("\nBT\n"));
        size.bytes += stream.size();
    }
    return size;
}

QString missingTools()
{
    // Checks exactly these three tools and lists the missing ones in this order, separated by
    // spaces.
    QStringList missing;
    for (const char* tool : {"pdfinfo", "pdftotext", "pdftoppm"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            missing << QString::fromLatin1(tool);
    return missing.join(QLatin1Char(' '));
}

QString info(const QString& pdf, const QString& field)
{
    // A failed run gives empty text and so an empty field. Example: the line "Pages:          3"
    // gives "3"; the colon keeps "Page" from matching "Pages".
    const QString report = runTool(QStringLiteral("pdfinfo"), {pdf}).value_or(QString());
    for (const QString& line : report.split(QLatin1Char('\n')))
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    return QString();
}

int pages(const QString& pdf)
{
    bool ok = false;
    const int n = info(pdf, QStringLiteral("Pages")).toInt(&ok);
    // An empty or non-numeric field gives -1.
    return ok ? n : -1;
}

QString text(const QString& pdf)
{
    // "-" as the output file makes pdftotext write to standard output, which runTool collects.
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).value_or(QString());
}

QList<Word> words(const QString& pdf)
{
    const QString xml = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}).value_or(QString());
    // Compiled once; each pattern reads a single line, so it relies on pdftotext writing every
    // page and word tag on a line of its own.
    static const QRegularExpression pageRe(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
    static const QRegularExpression wordRe(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">(.*)</word>"));
    QList<Word> out;
    int page = 0;
    QSizeF size;
    for (const QString& line : xml.split(QLatin1Char('\n'))) {
        // Each page tag raises the page number and sets the size that the words after it take.
        if (const auto m = pageRe.match(line); m.hasMatch()) {
            ++page;
            size = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
        } else if (const auto w = wordRe.match(line); w.hasMatch()) {
            const QPointF from(w.captured(1).toDouble(), w.captured(2).toDouble());
            const QPointF to(w.captured(3).toDouble(), w.captured(4).toDouble());
            QString text = w.captured(5);
            // Undoes the XML escapes; &amp; goes last so that "&amp;lt;" becomes "&lt;" and not
            // "<".
            text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
            text.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            out.append({page, QRectF(from, to), size, text});
        }
    }
    return out;
}

QList<Word> words(const QString& pdf, int page)
{
    QList<Word> onPage;
    // Runs pdftotext over the whole document each time; a page outside the document gives an empty
    // list.
    for (const Word& w : words(pdf))
        if (w.page == page)
            onPage << w;
    return onPage;
}

int inkedPixels(const QString& pdf, int page)
{
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    // -gray writes a PGM and -singlefile drops the page-number suffix, so the file is exactly stem
    // plus ".pgm", as the load below expects.
    if (!runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("50"),
                                              QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                              QString::number(page), QStringLiteral("-singlefile"), pdf, stem}))
        return -1;
    const QImage image(stem + QStringLiteral(".pgm"));
    if (image.isNull())
        return -1;
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 255)
                ++inked;
    return inked;
}

} // namespace PdfProbe
