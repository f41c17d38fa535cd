#pragma once
#include <QString>

// What a PDF holds, as poppler-utils (pdfinfo, pdftotext, pdftoppm) read it.
namespace PdfProbe {

// The tools missing from this machine, or an empty text.
QString missingTools();

// A field of pdfinfo's report ("Pages", "Page size", "Title"); empty when absent.
QString info(const QString& pdf, const QString& field);
int pages(const QString& pdf);   // -1 when the file cannot be read
// The text of the document, laid out as on the page.
QString text(const QString& pdf);
// How many pixels of the page (from 1), rendered in grey at 50 dpi, are not
// white; -1 when it cannot be rendered. A blank page has none.
int inkedPixels(const QString& pdf, int page);

} // namespace PdfProbe
