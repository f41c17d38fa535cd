#include "BackupFiles.h"

#include "AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BackupFiles {
namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }
QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Writes what the system still holds of a file (or folder) to the disk. A folder
// whose file system cannot flush folders (EINVAL) needs nothing more.
void sync(const QString& path, bool folder)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        throw AppError(CannotWrite, QStringLiteral("'%1' をディスクに書き込めません。(%2)").arg(shown(path), systemError(errno)));
    int error = 0;
    if (systemCalls().fsync(fd) != 0 && !(folder && errno == EINVAL))
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        throw AppError(CannotWrite, QStringLiteral("'%1' をディスクに書き込めません。(%2)").arg(shown(path), systemError(error)));
}

} // namespace

SystemCalls& systemCalls()
{
    static SystemCalls calls{&::fsync, &std::rename};
    return calls;
}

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
    // The engine's journal files of the temporary database, whatever became of it.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(path_ + QLatin1String(suffix));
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
    sync(path_, false);
    if (systemCalls().rename(QFile::encodeName(path_).constData(), QFile::encodeName(target).constData()) != 0)
        throw AppError(PathFileAccess, QStringLiteral("ファイル '%1' を置き換えられません。(%2)")
                                           .arg(shown(target), systemError(errno)));
    placed_ = true;
    const QString folder = QFileInfo(target).absolutePath();
    try {
        sync(folder, true);
    } catch (const AppError& e) {
        throw AppError(e.number(), QStringLiteral("ファイル '%1' は置き換えましたが、フォルダ '%2' をディスクに書き込めません。(%3)")
                                       .arg(shown(target), shown(folder), e.description()));
    }
}

void copyPermissions(const QString& like, const QString& file)
{
    struct stat st {};
    if (::stat(QFile::encodeName(like).constData(), &st) != 0)
        throw AppError(PathFileAccess, QStringLiteral("'%1' の属性を読めません。(%2)").arg(shown(like), systemError(errno)));
    if (::chmod(QFile::encodeName(file).constData(), st.st_mode & 07777) != 0)
        throw AppError(PathFileAccess, QStringLiteral("'%1' の属性を設定できません。(%2)").arg(shown(file), systemError(errno)));
}

} // namespace BackupFiles
