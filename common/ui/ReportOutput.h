#pragma once
#include "ReportCanvas.h"

#include <functional>
#include <memory>

// Where a report is drawn: the painter canvas with the installation's print
// target (the default printer, or a PDF in the reports folder), unless a test
// has put a canvas factory in place. A report that runs longer than the progress
// delay (half a second) shows how far it is in a small window of its own, titled
// with the job name, while the other windows stay painted and ignore input.
namespace ReportOutput {

std::unique_ptr<ReportCanvas> open(const QString& jobName);

// Test seam: the canvas every report gets from now on.
using Factory = std::function<std::unique_ptr<ReportCanvas>(const QString& jobName)>;
void setFactory(Factory f);
void resetFactory();
// How long a report runs before its progress window appears: soon enough that a
// long report's window is painted well within half a second of the click (until
// then the windows stay painted).
constexpr int DefaultProgressDelayMs = 200;
// Test seam: how long a report runs before its progress window appears.
void setProgressDelay(int ms);

} // namespace ReportOutput
