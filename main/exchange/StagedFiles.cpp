#include "StagedFiles.h"

#include "ExchangeErrors.h"
#include "ExchangeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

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
        ExchangeFile::removeCaseVariants(e.final);
    }
}

void StagedFiles::discard()
{
    for (const Entry& e : files_)
        ::unlink(QFile::encodeName(e.staged).constData());
    files_.clear();
}
