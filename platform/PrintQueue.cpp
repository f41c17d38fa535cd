/*
 * Hands a finished file to a CUPS queue as one print job, with the paper's key sent as the job's
 * media option, and turns the answer into a Submission.
 */
#include "PrintQueue.h"

#include <QFile>
#include <QPageSize>

#include <cups/cups.h>

namespace PrintQueue {

Submission submit(const QString& printer, const QString& file, const QString& title, const QPageSize& paper)
{
    // The queue itself: an instance only names a set of saved options.
    const QByteArray queue = printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const QByteArray path = QFile::encodeName(file);
    const QByteArray name = title.toUtf8();
    const QByteArray media = paper.key().toLatin1();

    cups_option_t* options = nullptr;
    int count = 0;
    if (!media.isEmpty())
        count = cupsAddOption("media", media.constData(), count, &options);
    Submission s;
    s.jobId = cupsPrintFile(queue.constData(), path.constData(), name.constData(), count, options);
    cupsFreeOptions(count, options);
    // cupsPrintFile gives 0 on failure; any non-positive number is set to 0 so that accepted() and
    // the refusal agree, and the error number stands in when CUPS gives no message.
    if (s.jobId <= 0) {
        s.jobId = 0;
        s.refusal = QString::fromUtf8(cupsLastErrorString());
        if (s.refusal.isEmpty())
            s.refusal = QStringLiteral("CUPS error %1").arg(int(cupsLastError()));
    }
    return s;
}

} // namespace PrintQueue
