#include "BackupFiles.h"

#include "AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace BackupFiles {
namespace {

// Writes what the system still holds of a file (or folder) to the disk.
void sync(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void requireFolder(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throw AppError(PathNotFound, QStringLiteral("パスが見つかりません: %1").arg(QDir::toNativeSeparators(folder)));
}

TempFile::TempFile(const QString& folder, const QString& stem)
    : path_(QDir(folder).absoluteFilePath(
          QStringLiteral("%1-%2.tmp").arg(stem, QUuid::createUuid().toString(QUuid::Id128).left(12))))
{
}

TempFile::~TempFile()
{
    if (!placed_)
        QFile::remove(path_);
}

void TempFile::create()
{
    QFile f(path_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw AppError(CannotWrite, QStringLiteral("書き込みできません。: %1 (%2)")
                                        .arg(QDir::toNativeSeparators(path_), f.errorString()));
}

void TempFile::putInPlace(const QString& target)
{
    sync(path_);
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(path_).toStdString()),
                            std::filesystem::path(QFile::encodeName(target).toStdString()), ec);
    if (ec)
        throw AppError(PathFileAccess, QStringLiteral("ファイル '%1' を置き換えられません。(%2)")
                                           .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(ec.message())));
    placed_ = true;
    sync(QFileInfo(target).absolutePath());
}

} // namespace BackupFiles
