#include "BenchSections.h"

namespace BenchSections {

double timed(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}
// Drops the file's pages from the disk cache (written out first), so that the
// next read comes from the disk: a cold read of that file alone.
void dropFromCache(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path.toStdString());
    ::fdatasync(fd);
    const int rc = ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
    if (rc != 0)
        throw std::runtime_error("cannot drop the cached pages of " + path.toStdString());
}

qint64 maxRowid(const QString& table)
{
    Db db(DbFile::Main);
    Query q(db, QStringLiteral("SELECT COALESCE(MAX(rowid), 0) AS n FROM \"%1\"").arg(table));
    q.exec();
    q.next();
    return q.value(QStringLiteral("n")).toLongLong();
}

QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return QString::fromUtf8(f.readAll());
}

int swimmerCount()
{
    Db db(DbFile::Main);
    Query q(db, QStringLiteral("SELECT COUNT(*) AS n FROM 競技者情報"));
    q.exec();
    q.next();
    return q.integer(QStringLiteral("n"));
}} // namespace BenchSections
