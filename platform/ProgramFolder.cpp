/*
 * Gives the program folder: the one set by setPath, made absolute when set, or else the running
 * executable's folder, with file() joining a relative path onto it.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace ProgramFolder {
namespace {
QString g_override;
}

QString path()
{
    if (!g_override.isEmpty())
        return g_override;
    return QCoreApplication::applicationDirPath();
}

QString file(const QString& relative) { return QDir(path()).filePath(relative); }
void setPath(const QString& folder) { g_override = QDir(folder).absolutePath(); }
void reset() { g_override.clear(); }
} // namespace ProgramFolder
