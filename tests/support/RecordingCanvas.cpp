/*
 * Keeps what a report draws so tests can find lines by their position, and can make a chosen drawn
 * line fail as a printer fault.
 */
#include "RecordingCanvas.h"

#include "AppError.h"

#include <cmath>

namespace {
bool near(double a, double b) { return std::fabs(a - b) < 1e-6; }
} // namespace

void RecordingCanvas::drawLine(const Line& line)
{
    // drawn_ is counted before the compare, so failAt_ 3 throws on the third call and that line is
    // not kept; failAt_ 0 never matches.
    if (++drawn_ == failAt_)
        throw AppError(RunError::PrinterError, QStringLiteral("プリンタ エラー"), QStringLiteral("RecordingCanvas"));
    lines_.push_back(line);
}

std::vector<ReportCanvas::Line> RecordingCanvas::linesAt(double row, double column) const
{
    std::vector<Line> out;
    // A negative column matches lines at any column of the row.
    for (const Line& l : lines_)
        if (near(l.row, row) && (column < 0 || near(l.column, column)))
            out.push_back(l);
    return out;
}

QString RecordingCanvas::textAt(double row, double column) const
{
    const auto found = linesAt(row, column);
    if (found.empty())
        return QString();
    if (found.size() > 1)
        return QStringLiteral("<several>");
    return found.front().text;
}

QStringList RecordingCanvas::texts() const
{
    QStringList out;
    for (const Line& l : lines_)
        out << l.text;
    return out;
}
