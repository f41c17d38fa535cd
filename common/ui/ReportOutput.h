#pragma once
#include "ReportCanvas.h"

#include <functional>
#include <memory>

// Where a report is drawn: the painter canvas with the installation's print
// target (the default printer, or a PDF in the reports folder), unless a test
// has put a canvas factory in place.
namespace ReportOutput {

std::unique_ptr<ReportCanvas> open(const QString& jobName);

// Test seam: the canvas every report gets from now on.
using Factory = std::function<std::unique_ptr<ReportCanvas>(const QString& jobName)>;
void setFactory(Factory f);
void resetFactory();

} // namespace ReportOutput
