#pragma once
// The program's list of export folders as it stands on the disk.
#include "ExportFolders.h"

#include <QFile>
#include <QStringList>

// The folders the program's list (ExportFolders::listPath) holds, as its lines
// write them (%25, %0A and %0D for "%", a line break and a carriage return).
inline QStringList listedFolders()
{
    QFile list(ExportFolders::listPath());
    QStringList folders;
    if (!list.open(QIODevice::ReadOnly))
        return folders;
    for (const QByteArray& line : list.readAll().split('\n'))
        if (!line.isEmpty())
            folders << QString::fromUtf8(QByteArray::fromPercentEncoding(line));
    return folders;
}

