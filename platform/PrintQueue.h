#pragma once
#include <QString>

class QPageSize;

// Hands finished documents to a CUPS print queue.
namespace PrintQueue {

// What the queue answered to a document handed to it: the job's number when it
// took the document, otherwise 0 and the queue's reason.
struct Submission {
    int jobId = 0;
    QString refusal;
    bool accepted() const { return jobId > 0; }
};

// Sends the document file (as drawn by the printer's print engine) to the printer
// as one job named `title`, on the given paper. The printer is a queue name as
// the printer list gives it ("queue" or "queue/instance").
Submission submit(const QString& printer, const QString& file, const QString& title, const QPageSize& paper);

} // namespace PrintQueue
