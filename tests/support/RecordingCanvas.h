#pragma once
#include "ReportCanvas.h"

#include <QStringList>
#include <vector>

// A canvas that keeps every line, page break and end of document, so tests can
// check a report at the rows and columns its layout gives.
class RecordingCanvas : public ReportCanvas {
public:
    enum class Event { NewPage, EndDoc, Abort };

    const std::vector<Line>& lines() const { return lines_; }
    const std::vector<Event>& events() const { return events_; }

    // The lines that start at this row and column (within a small tolerance).
    std::vector<Line> linesAt(double row, double column = -1) const;
    // The text of the only line starting at this row and column; a null text when
    // there is none, "<several>" when more than one starts there.
    QString textAt(double row, double column) const;
    // Every line's text, in drawing order.
    QStringList texts() const;

    // The printable width: A4 portrait less quarter-inch margins, unless a test
    // gives the canvas another paper.
    double pageColumns() const override { return pageColumns_; }
    void setPageColumns(double columns) { pageColumns_ = columns; }

    // Makes the n-th line drawn (counted from 1) fail as a printer fault would.
    void failAtLine(int n) { failAt_ = n; }

protected:
    void drawLine(const Line& line) override;
    void startPage() override { events_.push_back(Event::NewPage); }
    void finishDocument() override { events_.push_back(Event::EndDoc); }
    void discardDocument() override { events_.push_back(Event::Abort); }

private:
    std::vector<Line> lines_;
    std::vector<Event> events_;
    int failAt_ = 0;
    double pageColumns_ = A4Columns;
    int drawn_ = 0;
};
