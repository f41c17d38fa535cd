#include "BackupFiles.h"

#include "AppError.h"
#include "Process.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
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

// The journal files the database engine makes beside a database file.
constexpr const char* kJournals[] = {"-journal", "-wal", "-shm"};

// The name of a new temporary file: "<stem>-<process>-<12 hex digits>.tmp".
QString tempName(const QString& stem)
{
    return QStringLiteral("%1-%2-%3.tmp")
        .arg(stem)
        .arg(Process::ownId())
        .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
}

// The process that made `name` when it is a temporary file of tempName(stem), the
// schema's file made under it, or a journal of either; 0 for any other name.
qint64 leftoverOwner(const QString& name, const QString& stem)
{
    static const QRegularExpression shape = [] {
        QStringList journals;
        for (const char* suffix : kJournals)
            journals << QRegularExpression::escape(QLatin1String(suffix));
        return QRegularExpression(QStringLiteral("^-([1-9][0-9]{0,8})-[0-9a-f]{12}\\.tmp(?:%1)?(?:%2)?$")
                                      .arg(QRegularExpression::escape(Schema::stagingSuffix()),
                                           journals.join(QLatin1Char('|'))));
    }();
    if (!name.startsWith(stem))
        return 0;
    const QRegularExpressionMatch m = shape.match(name.mid(stem.size()));
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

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

TempFile::TempFile(const QString& folder, const QString& stem) : path_(QDir(folder).absoluteFilePath(tempName(stem))) {}

TempFile::~TempFile()
{
    if (!placed_)
        QFile::remove(path_);
    // The engine's journal files of the temporary database, whatever became of it.
    for (const char* suffix : kJournals)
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

void removeLeftovers(const QString& folder, const QString& stem)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const qint64 owner = leftoverOwner(name, stem);
        if (owner == 0 || owner == Process::ownId() || Process::isRunning(owner))
            continue;
        const QString path = dir.absoluteFilePath(name);
        if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
            throw AppError(PathFileAccess, QStringLiteral("以前の作業で残った一時ファイル '%1' を削除できません。(%2)")
                                               .arg(shown(path), systemError(errno)));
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
