#include "StagedFiles.h"

#include "ExchangeErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Removes the files whose names differ from `finalPath`'s only in letter case:
// the readers take them for the same file. A name that is the file itself (a
// case-insensitive folder) stays.
void removeCaseVariants(const QString& finalPath)
{
    const QFileInfo info(finalPath);
    struct stat written {};
    if (::stat(QFile::encodeName(finalPath).constData(), &written) != 0)
        return;
    const QDir dir = info.absoluteDir();
    for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (n == info.fileName() || n.compare(info.fileName(), Qt::CaseInsensitive) != 0)
            continue;
        const QByteArray other = QFile::encodeName(dir.absoluteFilePath(n));
        struct stat st {};
        if (::stat(other.constData(), &st) == 0 && (st.st_ino != written.st_ino || st.st_dev != written.st_dev))
            ::unlink(other.constData());
    }
}

} // namespace

StagedFiles::~StagedFiles() { discard(); }

QString StagedFiles::stage(const QString& finalPath)
{
    const QFileInfo info(finalPath);
    const QString shown = QDir::toNativeSeparators(finalPath);
    if (!QFileInfo(info.absolutePath()).isDir())
        throw ExchangeError::make(ExchangeError::PathNotFound, shown);
    QByteArray name =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".new-XXXXXX"));
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        throw ExchangeError::fromErrno(errno, shown);
    ::close(fd);
    const QString staged = QFile::decodeName(name);
    files_.append({staged, info.absoluteFilePath()});
    return staged;
}

void StagedFiles::putInPlace()
{
    while (!files_.isEmpty()) {
        const Entry e = files_.takeFirst();
        if (::rename(QFile::encodeName(e.staged).constData(), QFile::encodeName(e.final).constData()) != 0) {
            const int err = errno;
            ::unlink(QFile::encodeName(e.staged).constData());
            discard();
            throw ExchangeError::fromErrno(err, QDir::toNativeSeparators(e.final));
        }
        removeCaseVariants(e.final);
    }
}

void StagedFiles::discard()
{
    for (const Entry& e : files_)
        ::unlink(QFile::encodeName(e.staged).constData());
    files_.clear();
}
