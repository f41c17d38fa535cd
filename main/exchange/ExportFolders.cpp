#include "ExportFolders.h"

#include "ExchangeErrors.h"
#include "Settings.h"
#include "StagedFiles.h"

#include <QDir>
#include <QFileInfo>

namespace ExportFolders {
namespace {

QString absolute(const QString& folder) { return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); }

bool isFloppy(const QString& folder) { return absolute(folder) == absolute(Settings::floppyFolder()); }

AppError settingsUnwritable(const QString& folder)
{
    return AppError(ExchangeError::PathFileAccess,
                    QStringLiteral("書き出し先のフォルダー %1 を設定ファイル %2 に記録できませんでした。")
                        .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(Settings::filePath())));
}

} // namespace

void remember(const QString& folder)
{
    const QString path = absolute(folder);
    if (isFloppy(path))
        return;
    if (!Settings::addExportFolder(path))
        throw settingsUnwritable(path);
}

QStringList toClear()
{
    QStringList folders{absolute(Settings::floppyFolder())};
    for (const QString& f : Settings::exportFolders())
        if (!folders.contains(absolute(f)))
            folders << absolute(f);
    return folders;
}

void clear(const QString& folder)
{
    const QString path = absolute(folder);
    if (!QFileInfo(path).isDir())
        return;
    if (StagedFiles::removeLeftovers(path) && !isFloppy(path) && !Settings::removeExportFolder(path))
        throw settingsUnwritable(path);
}

} // namespace ExportFolders
