#include "ReportOutput.h"

#include "PainterCanvas.h"
#include "Settings.h"

namespace ReportOutput {
namespace {
Factory g_factory;
}

std::unique_ptr<ReportCanvas> open(const QString& jobName)
{
    if (g_factory)
        return g_factory(jobName);
    PainterCanvas::Options o;
    o.jobName = jobName;
    o.forcePdf = Settings::printTarget().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
    o.pdfFolder = Settings::reportsFolder();
    return std::make_unique<PainterCanvas>(o);
}

void setFactory(Factory f) { g_factory = std::move(f); }
void resetFactory() { g_factory = nullptr; }

} // namespace ReportOutput
