#include "StagedFiles.h"

#include "AnyCaseName.h"

#include "ExchangeErrors.h"
#include "ExportFolders.h"
#include "FileErrors.h"
#include "RegularFile.h"
#include "WorkProgress.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

using LeftoverClearing::HiddenName;
using LeftoverClearing::hiddenName;
using LeftoverClearing::kNewTag;
using LeftoverClearing::kNoneTag;
using LeftoverClearing::kOldTag;
using LeftoverClearing::kWaitTag;

// The files (not folders) that the folder holds under `name` in any letter case:
// the readers take each of them for the file of that name.
QStringList filesNamed(const QDir& dir, const QString& name)
{
    QStringList files;
    for (const QString& n : AnyCaseName::spellings(dir.absolutePath(), name))
        if (!QFileInfo(dir.absoluteFilePath(n)).isDir())
            files << n;
    return files;
}

// A step on the run's stamp `path` failed ("を作れません", "を書き込めません"):
// the stamp named, with the reason.
AppError stampFailure(int err, const QString& path, const QString& step)
{
    return AppError(FileErrors::number(err),
                    QStringLiteral("書き出しの記録 %1 %2。%3").arg(shown(path), step, FileErrors::reason(err)));
}

// The run's stamp beside `final` could not be made: named by the form of its name
// (its random end unknown).
AppError stampNotMade(int err, const QString& final)
{
    const QFileInfo file(final);
    return stampFailure(err,
                        QDir(file.absolutePath()).filePath(QLatin1Char('.') + file.fileName() + QLatin1Char('.') + kWaitTag +
                                                           QStringLiteral("-…")),
                        QStringLiteral("を作れません"));
}

// The run's stamp `path` in `folder` could not be locked (err).
AppError unlockable(int err, const QString& folder, const QString& path)
{
    if (err == ENOLCK || err == EOPNOTSUPP || err == EINVAL)
        return AppError(ExchangeError::PathFileAccess,
                        QStringLiteral("フォルダー %1 には書き出せません。このフォルダーのファイルシステムはファイルのロックに"
                                       "対応していないため（ネットワーク上の共有フォルダーなど）、ほかのプログラムやほかの"
                                       "コンピューターからの同時の書き出しを防げません。ロックできるフォルダーに書き出して下さい。")
                            .arg(shown(folder)));
    return stampFailure(err, path, QStringLiteral("をロックできません"));
}

// Whether the name holds the file of that identity (false: another file, or
// nothing under the name); none, errno set, when the name cannot be looked at.
std::optional<bool> holds(const QString& path, const WholeFile::Identity& identity)
{
    WholeFile::Identity named;
    if (WholeFile::identify(path, named))
        return named == identity;
    if (errno == ENOENT || errno == ENOTDIR)
        return false;
    return std::nullopt;
}

// Whether `path` names the file open in fd (it has not been removed or replaced),
// as holds() tells it.
std::optional<bool> sameFile(const QString& path, int fd)
{
    struct stat open {};
    if (::fstat(fd, &open) != 0)
        return std::nullopt;
    return holds(path, {quint64(open.st_dev), quint64(open.st_ino), qint64(open.st_size),
                        qint64(open.st_mtim.tv_sec) * 1000000000 + qint64(open.st_mtim.tv_nsec)});
}

} // namespace

QString StagedFiles::folderUnchanged() { return QStringLiteral("フォルダーの内容は書き出す前のままです。"); }

StagedFiles::~StagedFiles()
{
    if (inPlace_)
        undoPlacing();
    removeStaged();
    // What could not be put back is settled by the next clearing, by the record.
    if (problems_.isEmpty())
        removeRecords();
    for (const Stamp& st : stamps_)
        ::close(st.fd);
    stamps_.clear();
}

std::vector<const StagedFiles::Entry*> StagedFiles::firstOfEachFolder() const
{
    std::vector<const Entry*> first;
    QSet<QString> folders;
    for (const Entry& e : files_) {
        const QString dir = QFileInfo(e.final).absolutePath();
        if (!folders.contains(dir)) {
            folders.insert(dir);
            first.push_back(&e);
        }
    }
    return first;
}

std::chrono::milliseconds& StagedFiles::othersWait()
{
    static std::chrono::milliseconds wait{10000};
    return wait;
}

void StagedFiles::holdFolder(const QString& final, const QString& source)
{
    const QString folder = QFileInfo(final).absolutePath();
    const QDeadlineTimer deadline(othersWait());
    for (;;) {
        LeftoverClearing::Outcome cleared;
        try {
            cleared = LeftoverClearing::clear(folder, question_);
            ExportFolders::remember(folder);
        } catch (const AppError& error) {
            throw error.withSource(source);
        }
        // Written over such a set, the files would be taken away again, or the new
        // ones kept without their records, once that run is settled.
        if (!cleared.undecided.isEmpty())
            throw LeftoverClearing::undecided(folder, cleared).withSource(source);
        holdStamp(final, source);
        const QString busy = lockedStamp(folder, stamps_.back().path, source);
        if (busy.isEmpty())
            return;
        // Another program's run (on this computer or another sharing the folder)
        // is at work: this run lets its own stamp go while it waits, so that of two
        // runs that met, one goes on.
        const Stamp own = stamps_.back();
        stamps_.pop_back();
        WholeFile::remove(own.path);
        ::close(own.fd);
        if (deadline.hasExpired())
            throw AppError(ExchangeError::PathFileAccess,
                           QStringLiteral("フォルダー %1 には、ほかのプログラムが書き出しています（書き出しの記録 %2 が使用中です）。"
                                          "その書き出しが終わってから、もう一度書き出して下さい。")
                               .arg(shown(folder), shown(busy)),
                           source);
        WorkProgress::again();
        QThread::msleep(20 + QRandomGenerator::global()->bounded(80));
    }
}

QString StagedFiles::lockedStamp(const QString& folder, const QString& own, const QString& source)
{
    const QDir dir(folder);
    QStringList names;
    if (!WholeFile::list(folder, names)) {
        const int err = errno;
        throw AppError(FileErrors::number(err),
                       QStringLiteral("フォルダー %1 の中を読めません。%2").arg(shown(folder), FileErrors::reason(err)), source);
    }
    for (const QString& n : std::as_const(names)) {
        const std::optional<HiddenName> name = hiddenName(n);
        const QString path = dir.absoluteFilePath(n);
        if (!name || name->kind != HiddenName::Kind::Wait || path == own)
            continue;
        // A shared lock is refused only while a run holds the stamp (or a clearing
        // settles it); one that cannot be opened (a folder too) is no run's.
        const RegularFile::Opened stamp = RegularFile::open(path, O_RDONLY);
        if (stamp.fd < 0)
            continue;
        const bool held = !WholeFile::lock(stamp.fd, path, LOCK_SH) && errno == EWOULDBLOCK;
        ::close(stamp.fd);
        if (held)
            return path;
    }
    return {};
}

void StagedFiles::holdStamp(const QString& final, const QString& source)
{
    const QString folder = QFileInfo(final).absolutePath();
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = -1;
        const QString path = WholeFile::reserveHidden(final, kWaitTag, &fd);
        if (path.isEmpty())
            throw stampNotMade(errno, final).withSource(source);
        // Another run that looks whether the stamp is held holds it for a moment.
        bool locked = false;
        for (int tries = 0; tries < 50; ++tries) {
            locked = WholeFile::lock(fd, path, LOCK_EX);
            if (locked || errno != EWOULDBLOCK)
                break;
            QThread::msleep(2);
        }
        if (!locked && errno == EWOULDBLOCK) {
            // A clearing that took it for a leftover holds it and removes it.
            ::close(fd);
            continue;
        }
        if (!locked) {
            // A file system without locks (some network folders) cannot keep
            // another program's run out of the folder: nothing is written there.
            const int err = errno;
            ::close(fd);
            WholeFile::remove(path);
            throw unlockable(err, folder, path).withSource(source);
        }
        // Locked: unless a clearing removed it before the lock was taken, it stands
        // under its name and is this run's.
        const std::optional<bool> ours = sameFile(path, fd);
        if (ours.value_or(false)) {
            stamps_.push_back({folder, path, fd});
            return;
        }
        if (!ours) {
            const int err = errno;
            ::close(fd);
            WholeFile::remove(path);
            throw stampNotMade(err, final).withSource(source);
        }
        ::close(fd);
    }
    throw stampNotMade(EEXIST, final).withSource(source);
}

bool StagedFiles::writeRecords(const Entry** failed, QString* stamp)
{
    for (const Entry* e : firstOfEachFolder()) {
        *failed = e;
        const QString folder = QFileInfo(e->final).absolutePath();
        const auto st = std::find_if(stamps_.begin(), stamps_.end(), [&folder](const Stamp& s) { return s.folder == folder; });
        if (st == stamps_.end())
            continue;
        *stamp = st->path;
        QList<LeftoverClearing::PlacedFile> placed;
        for (const Entry& f : files_)
            if (QFileInfo(f.final).absolutePath() == folder)
                placed.append({QFileInfo(f.final).fileName(), f.identity.size, f.identity.modifiedNs, f.digest->result()});
        if (!WholeFile::write(st->fd, LeftoverClearing::stampContent(record_, placed), st->path) ||
            !WholeFile::sync(st->fd, st->path))
            return false;
    }
    return true;
}

QStringList StagedFiles::removeRecords()
{
    QStringList left;
    for (const Stamp& st : stamps_) {
        if (!WholeFile::remove(st.path))
            left << st.path;
        // The lock goes with the file, or once the file is left for the next clearing.
        ::close(st.fd);
    }
    stamps_.clear();
    return left;
}

std::optional<bool> StagedFiles::isOurs(const Entry& e) { return holds(e.final, e.identity); }

void StagedFiles::confirmInPlace() const
{
    const auto undone = [](const QString& path, const QString& source) {
        return AppError(ExchangeError::PathFileAccess,
                        QStringLiteral("書き出したファイル %1 が、書き出しの途中でほかのプログラムに取り除かれたため、"
                                       "書き出しを終えられませんでした。")
                            .arg(shown(path)),
                        source);
    };
    // A name that cannot be looked at is told with its reason: nothing says that
    // another program undid the set.
    for (const Entry& e : files_) {
        if (!e.placed)
            continue;
        const std::optional<bool> ours = isOurs(e);
        if (!ours)
            throw failure(errno, e);
        if (!*ours)
            throw undone(e.final, e.source);
    }
    const QString source = files_.empty() ? QString() : files_.front().source;
    for (const Stamp& st : stamps_) {
        const std::optional<bool> ours = sameFile(st.path, st.fd);
        if (!ours)
            throw stampFailure(errno, st.path, QStringLiteral("を確かめられません")).withSource(source);
        if (!*ours)
            throw undone(st.path, source);
    }
}

AppError StagedFiles::failure(int err, const Entry& e)
{
    return ExchangeError::fromErrno(err, shown(e.final)).withSource(e.source);
}

int StagedFiles::stage(const QString& finalPath, const QString& source)
{
    const QString final = QFileInfo(finalPath).absoluteFilePath();
    if (!QFileInfo(QFileInfo(finalPath).absolutePath()).isDir())
        throw ExchangeError::make(ExchangeError::PathNotFound, shown(finalPath)).withSource(source);
    const QString folder = QFileInfo(final).absolutePath();
    if (!cleared_.contains(folder)) {
        holdFolder(final, source);
        cleared_.append(folder);
    }
    Entry e{WholeFile::hiddenBeside(final, kNewTag), std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256),
            final, source, false, {}, {}, {}};
    if (e.file.path().isEmpty())
        throw failure(e.file.error(), e);
    files_.push_back(std::move(e));
    return int(files_.size()) - 1;
}

void StagedFiles::write(int file, const QByteArray& bytes)
{
    Entry& e = files_[size_t(file)];
    if (!e.file.write(bytes))
        throw failure(e.file.error(), e);
    e.digest->addData(bytes);
}

void StagedFiles::close(int file)
{
    Entry& e = files_[size_t(file)];
    if (e.file.closed())
        return;
    if (!e.file.close())
        throw failure(e.file.error(), e);
    WorkProgress::again();
}

int StagedFiles::stageWhole(const QString& finalPath, const QString& source, const QByteArray& bytes)
{
    const int file = stage(finalPath, source);
    write(file, bytes);
    close(file);
    return file;
}

void StagedFiles::writeSet(const std::function<void()>& write, const std::function<void()>& commit, const Told& told)
{
    try {
        write();
        putInPlace();
        if (commit) {
            // Never over a set another program's clearing undid meanwhile.
            confirmInPlace();
            commit();
        }
    } catch (const AppError& e) {
        const QString folderLine = restore();
        throw told(e, folderLine);
    }
    keep();
}

void StagedFiles::putInPlace()
{
    if (inPlace_)
        return;
    for (std::size_t i = 0; i < files_.size(); ++i)
        close(int(i));
    inPlace_ = true; // from here on a failure undoes what was done
    const auto fail = [this](int err, const Entry& e) {
        undoPlacing();
        return failure(err, e);
    };
    // Which file each is, for the record and confirmInPlace: a new file that cannot
    // be looked at is told with its reason, not taken later for one another
    // program undid.
    for (Entry& e : files_)
        if (!WholeFile::identify(e.file.path(), e.identity))
            throw fail(errno, e);
    const Entry* recordOf = nullptr;
    QString stamp;
    if (!writeRecords(&recordOf, &stamp)) {
        const int err = errno;
        undoPlacing();
        throw stampFailure(err, stamp, QStringLiteral("を書き込めません")).withSource(recordOf->source);
    }
    WorkProgress::again();
    // The folder, not a file of the set, could not be written to the disk.
    const auto folderFailed = [this](const QString& dir, const Entry& e) {
        const int err = errno;
        undoPlacing();
        return AppError(FileErrors::number(err),
                        QStringLiteral("フォルダー %1 をディスクに書き込めませんでした。%2").arg(shown(dir), FileErrors::reason(err)),
                        e.source);
    };
    // The files the new ones replace, in any letter case (the readers take them
    // for the same file), are set aside under hidden names; a name under which
    // nothing stands gets a mark that says so, flushed to the disk (with the
    // record of the work) before any new file takes a name, so that what a run
    // ended half-way put there can be told from a file of before and taken away
    // again.
    for (Entry& e : files_) {
        const QFileInfo info(e.final);
        const QDir dir = info.absoluteDir();
        for (const QString& n : filesNamed(dir, info.fileName())) {
            const QString ownName = dir.absoluteFilePath(n);
            const QString aside = WholeFile::moveAside(ownName, kOldTag);
            if (aside.isEmpty())
                throw fail(errno, e);
            e.old.append({ownName, aside});
        }
        if (e.old.isEmpty()) {
            e.none = WholeFile::reserveHidden(e.final, kNoneTag);
            if (e.none.isEmpty())
                throw fail(errno, e);
        }
        WorkProgress::again();
    }
    QSet<QString> markedFolders;
    for (const Entry& e : files_) {
        const QString dir = QFileInfo(e.final).absolutePath();
        if (markedFolders.contains(dir))
            continue;
        markedFolders.insert(dir);
        if (!WholeFile::syncFolder(dir))
            throw folderFailed(dir, e);
        WorkProgress::again();
    }
    for (Entry& e : files_) {
        if (!e.file.takeName(e.final))
            throw fail(e.file.error(), e);
        e.placed = true;
        WorkProgress::again();
    }
    for (const Entry* e : firstOfEachFolder()) {
        const QString dir = QFileInfo(e->final).absolutePath();
        if (!WholeFile::syncFolder(dir))
            throw folderFailed(dir, *e);
        WorkProgress::again();
    }
}

void StagedFiles::undoPlacing()
{
    for (auto e = files_.rbegin(); e != files_.rend(); ++e) {
        // A file under the final name that is not this set's (another program's
        // clearing undid the set under it) is not touched; nor is one whose name
        // cannot be looked at, and that is told.
        const std::optional<bool> ours = e->placed ? isOurs(*e) : std::optional<bool>(false);
        if (e->placed && !ours)
            problems_ << QStringLiteral("新しい %1 を取り除けませんでした").arg(shown(e->final));
        else if (e->placed && !*ours)
            e->placed = false;
        if (e->placed && ours) {
            if (WholeFile::remove(e->final))
                e->placed = false;
            else
                problems_ << QStringLiteral("新しい %1 を取り除けませんでした").arg(shown(e->final));
        }
        // An old file goes back only onto a name that holds nothing now: a file
        // under it (in any letter case) that is not this run's is another
        // program's, newer than the old one, and stays; the old one goes. While
        // this run's new file could not be taken away, the old one stays aside.
        const bool newStays = e->placed;
        const QFileInfo info(e->final);
        const bool othersFile =
            !newStays && !e->old.isEmpty() && !filesNamed(info.absoluteDir(), info.fileName()).isEmpty();
        for (auto a = e->old.rbegin(); a != e->old.rend(); ++a) {
            const bool aside = QFileInfo::exists(a->aside);
            if (!newStays && !othersFile && WholeFile::renameNoReplace(a->aside, a->ownName))
                continue;
            // Put back already by that clearing.
            if (!aside && QFileInfo::exists(a->ownName))
                continue;
            if (!newStays && (othersFile || errno == EEXIST)) {
                if (WholeFile::remove(a->aside)) {
                    if (!others_.contains(shown(e->final)))
                        others_ << shown(e->final);
                    continue;
                }
            }
            problems_ << QStringLiteral("以前の %1 は %2 に残っています").arg(shown(a->ownName), shown(a->aside));
        }
        e->old.clear();
        // The mark goes only once the new file has: until then it says whose the
        // file under that name is.
        if (!e->none.isEmpty() && !e->placed) {
            if (WholeFile::remove(e->none))
                e->none.clear();
            else
                problems_ << QStringLiteral("一時ファイル %1 を削除できませんでした").arg(shown(e->none));
        }
    }
    QSet<QString> folders;
    for (const Entry& e : files_)
        folders.insert(QFileInfo(e.final).absolutePath());
    for (const QString& dir : folders)
        if (!WholeFile::syncFolder(dir))
            problems_ << QStringLiteral("フォルダー %1 をディスクに書き込めませんでした").arg(shown(dir));
    inPlace_ = false;
}

void StagedFiles::removeStaged()
{
    for (Entry& e : files_)
        if (!e.placed && !e.file.discard())
            problems_ << QStringLiteral("一時ファイル %1 を削除できませんでした").arg(shown(e.file.path()));
    files_.clear();
}

QString StagedFiles::restore()
{
    if (inPlace_)
        undoPlacing();
    removeStaged();
    // The record goes once the old set is back; otherwise it stays, for the next
    // clearing to finish the work.
    if (problems_.isEmpty()) {
        for (const QString& r : removeRecords())
            problems_ << QStringLiteral("一時ファイル %1 を削除できませんでした").arg(shown(r));
    }
    for (const Stamp& st : stamps_)
        ::close(st.fd);
    stamps_.clear();
    QString line = problems_.isEmpty()
                       ? folderUnchanged()
                       : QStringLiteral("フォルダーを書き出す前に戻せませんでした（%1）。").arg(problems_.join(QStringLiteral("、")));
    if (!others_.isEmpty())
        line = QStringLiteral("%1 には、書き出しの途中でほかのプログラムが書き出したファイルがあり、そのままにしてあります。")
                   .arg(others_.join(QStringLiteral("、"))) +
               (problems_.isEmpty() ? QString() : line);
    problems_.clear();
    others_.clear();
    return line;
}

void StagedFiles::keep()
{
    QStringList left;
    QStringList marks;
    QString source;
    for (Entry& e : files_) {
        for (const Aside& a : e.old)
            if (!WholeFile::remove(a.aside)) {
                left << shown(a.aside);
                source = e.source;
            }
        if (!e.none.isEmpty() && !WholeFile::remove(e.none)) {
            marks << shown(e.none);
            source = e.source;
        }
        e.old.clear();
        e.none.clear();
        e.placed = false;
        WorkProgress::again();
    }
    // The record goes last: the work has committed.
    for (const QString& r : removeRecords()) {
        marks << shown(r);
        source = files_.front().source;
    }
    WorkProgress::again();
    files_.clear();
    inPlace_ = false;
    QStringList failed;
    if (!left.isEmpty())
        failed << QStringLiteral("以前のファイルを削除できませんでした（%1）").arg(left.join(QStringLiteral("、")));
    if (!marks.isEmpty())
        failed << QStringLiteral("一時ファイルを削除できませんでした（%1）").arg(marks.join(QStringLiteral("、")));
    if (!failed.isEmpty())
        throw AppError(ExchangeError::PathFileAccess,
                       QStringLiteral("新しいファイルは書き出しましたが、%1。").arg(failed.join(QStringLiteral("、"))), source);
}
