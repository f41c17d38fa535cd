#pragma once
#include <QString>
#include <QStringList>

// Which database files are open in this process now. The database layer reports
// a file when its shared connection opens and again when the last handle goes;
// the message-box test seam asks here, since no box may wait for an answer while
// a file is held.
namespace OpenHandles {

void opened(const QString& path);
void closed(const QString& path);
// The open files, in the order they were opened.
QStringList current();

} // namespace OpenHandles
