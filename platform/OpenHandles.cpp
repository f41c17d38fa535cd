/*
 * Keeps a process-wide list of open paths in opening order; a path opened twice stays listed until
 * closed twice.
 */
#include "OpenHandles.h"

namespace OpenHandles {
namespace {
QStringList& paths()
{
    static QStringList p;
    return p;
}
} // namespace

void opened(const QString& path) { paths().append(path); }
void closed(const QString& path) { paths().removeOne(path); }
QStringList current() { return paths(); }

} // namespace OpenHandles
