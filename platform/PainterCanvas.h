#pragma once
#include "ReportCanvas.h"

#include <QFont>
#include <QPainter>
#include <QRawFont>
#include <memory>

class QPrinter;
class QTemporaryFile;

// The canvas on the printer: the system's default printer when one is set up,
// otherwise (or when a PDF is asked for) a PDF file in the reports folder. The
// printer is opened with the first line drawn; no dialog, no choice of paper: the
// printable width is that of the printer's own paper and margins, or for a PDF A4
// portrait with quarter-inch margins. When the document went to a PDF, ending it
// tells the user the file's path. A PDF is written whole or not at all: it is drawn
// into a temporary file in the reports folder ("kairon-pdf-<mark>-<12 hex
// digits>.tmp", WholeFile::numberedName) that takes the PDF's name once the
// document is complete and flushed.
// A printer's document is drawn into a spool file and handed to the queue whole
// when it ends: an aborted document sends nothing, and a queue's refusal is an
// error like any other printer fault.
class PainterCanvas : public ReportCanvas {
public:
    struct Options {
        QString jobName;        // the print job's name, and the PDF file's name
        bool forcePdf = false;  // a PDF even when a printer is set up
        QString pdfFolder;      // where a PDF goes
        bool tellPdfPath = true;
    };

    explicit PainterCanvas(Options options);
    ~PainterCanvas() override;

    double pageColumns() const override;

    // The notice shown when a document was written to a PDF file.
    static QString pdfNotice(const QString& path);

    // Removes the spool files ("kairon-<mark>-XXXXXX.prn" in the temporary folder,
    // the mark of the process that made them: Process::ownMark) that processes of
    // this machine that have ended (a crash) left; those of a run still at work stay.
    // A spool that cannot be removed stays for the next attempt.
    static void removeSpoolLeftovers();
    // Removes from the reports folder the temporary PDF files that processes of this
    // machine that have ended left; those of a run still at work and every other
    // name stay.
    static void removePdfLeftovers(const QString& folder);

protected:
    void drawLine(const Line& line) override;
    void startPage() override;
    void finishDocument() override;
    void discardDocument() override;

private:
    void begin();
    [[noreturn]] void fail(const QString& what);

    // The font of a line at the printer's resolution, kept while lines keep it.
    struct LineFont {
        QString name;
        double size = -1;
        QFont font;
        QRawFont raw;        // its glyphs, to place a line's characters in one run
        double baseline = 0; // from the top of a text line to the baseline, device pixels
    };
    const LineFont& lineFont(const Line& line);

    Options options_;
    bool toPdf_ = false;
    QString pdfPath_;
    QString pdfTemp_;                         // the PDF being drawn, until it takes its name
    mutable double pageColumns_ = -1;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QTemporaryFile> spool_;   // the printer's document until it is handed over
    QPainter painter_;
    LineFont lineFont_;
};
