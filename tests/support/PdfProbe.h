#pragma once
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// What a PDF holds, as poppler-utils (pdfinfo, pdftotext, pdftoppm) read it.
namespace PdfProbe {

// The tools missing from this machine, or an empty text.
QString missingTools();

// The one PDF file a report wrote into `folder` (its path); the test program stops
// when the folder holds none or several.
QString writtenPdf(const QString& folder);

// A field of pdfinfo's report ("Pages", "Page size", "Title"); empty when absent.
QString info(const QString& pdf, const QString& field);
int pages(const QString& pdf);   // -1 when the file cannot be read
// The text of the document, laid out as on the page.
QString text(const QString& pdf);
// A word of the document as pdftotext -bbox gives it: its page (from 1), its box in
// points from the page's top-left corner, its text; and the page's size.
struct Word {
    int page = 0;
    QRectF box;
    QSizeF pageSize;
    QString text;
};
QList<Word> words(const QString& pdf);
// The words of one page (from 1).
QList<Word> words(const QString& pdf, int page);

// How many pixels of the page (from 1), rendered in grey at 50 dpi, are not
// white; -1 when it cannot be rendered. A blank page has none.
int inkedPixels(const QString& pdf, int page);

// A glyph as the page's content stream places it: its page (from 1), the glyph
// number in its font and its origin in device units of the writer (x to the
// right, y down, from where the page's drawing starts).
struct Glyph {
    int page = 0;
    int id = 0;
    QPointF at;
};
// Every glyph of the document in drawing order, read from its content streams
// (a text object's moves added up from its start); empty when none can be read.
QList<Glyph> glyphs(const QString& pdf);
// How many text objects (BT ... ET) the content streams hold, and their bytes
// once uncompressed.
struct ContentSize {
    int textObjects = 0;
    qint64 bytes = 0;
};
ContentSize contentSize(const QString& pdf);

} // namespace PdfProbe
