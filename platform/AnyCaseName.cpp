/*
 * Reads a folder's entries with opendir and readdir, then keeps those whose names equal a given
 * name in any letter case, with the exact spelling first and the rest in name order. find gives
 * the first of them as an absolute path, and an open or read failure passes its errno back through
 * the optional pointer.
 */
#include "AnyCaseName.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <dirent.h>

namespace AnyCaseName {
namespace {

// Every name in `folder` ("." and ".." left out), or false with errno set when the
// folder cannot be opened or read to its end.
bool namesIn(const QString& folder, QStringList& names)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    for (;;) {
        // readdir returns null both at the end and on failure, so only a cleared errno tells the
        // two apart.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        const QString n = QFile::decodeName(entry->d_name);
        if (n != QLatin1String(".") && n != QLatin1String(".."))
            names << n;
    }
    // errno is kept across closedir so that closing cannot overwrite the read's error.
    const int err = errno;
    ::closedir(dir);
    errno = err;
    return err == 0;
}

} // namespace

QStringList spellings(const QString& folder, const QString& name, int* error)
{
    QStringList names;
    if (!namesIn(folder, names)) {
        if (error)
            *error = errno;
        return {};
    }
    std::sort(names.begin(), names.end());
    QStringList found;
    for (const QString& n : std::as_const(names)) {
        // The exact name is prepended, so it leads. For example, with KRNMERDT.CSV and
        // krnmerdt.csv present, a search for krnmerdt.csv yields [krnmerdt.csv, KRNMERDT.CSV].
        if (n == name)
            found.prepend(n);
        else if (n.compare(name, Qt::CaseInsensitive) == 0)
            found.append(n);
    }
    return found;
}

QString find(const QString& folder, const QString& name, int* error)
{
    const QStringList found = spellings(folder, name, error);
    return found.isEmpty() ? QString() : QDir(folder).absoluteFilePath(found.first());
}

} // namespace AnyCaseName
