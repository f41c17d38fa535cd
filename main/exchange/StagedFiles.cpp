#include "StagedFiles.h"

#include "AnyCaseName.h"

#include "ExchangeErrors.h"
#include "ExchangeLayouts.h"
#include "ExportFolders.h"
#include "FileErrors.h"
#include "MDataTransport.h"
#include "Process.h"
#include "RegularFile.h"
#include "WorkProgress.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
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


const QLatin1String kNewTag("new");
const QLatin1String kOldTag("old");
// An empty file that stands, while a new file is put in place, for a name under
// which nothing stood before: until the run has put every new file in place it
// says that the file under that name is the run's own.
const QLatin1String kNoneTag("none");
// The record of the work whose commit the set waits for (StagedFiles::awaitCommit).
const QLatin1String kWaitTag("wait");

// A hidden name of this program beside an exchange file (WholeFile::reserveHidden
// for a new file or a name that held nothing, WholeFile::moveAside for one set
// aside): the file's own name, what the hidden file is, and the mark of the process
// that made it.
struct HiddenName {
    enum class Kind { New, Old, None, Wait };
    QString ownName;
    Kind kind = Kind::New;
    QString maker;
};

std::optional<HiddenName> hiddenName(const QString& name)
{
    static const QRegularExpression shape(QStringLiteral("^\\.(.+)\\.(%1|%2|%3|%4)-(%5)-[A-Za-z0-9]{6}$")
                                              .arg(kNewTag, kOldTag, kNoneTag, kWaitTag, Process::markPattern()));
    const QRegularExpressionMatch m = shape.match(name);
    if (!m.hasMatch() || !ExchangeLayout::WrittenFiles().contains(m.captured(1), Qt::CaseInsensitive))
        return std::nullopt;
    const QString tag = m.captured(2);
    const HiddenName::Kind kind = tag == kOldTag    ? HiddenName::Kind::Old
                                  : tag == kNoneTag ? HiddenName::Kind::None
                                  : tag == kWaitTag ? HiddenName::Kind::Wait
                                                    : HiddenName::Kind::New;
    return HiddenName{m.captured(1), kind, m.captured(3)};
}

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

// No stamp is near this long: a longer file is no stamp of this program.
constexpr qint64 kStampLimit = 1024;

// Stamps whose record cannot be read: nothing in the folder is touched, and the
// user is told what is left and what to do.
template <class Leftovers>
AppError unreadableStamps(const QString& folder, const QStringList& stamps, const Leftovers& found)
{
    QStringList names;
    for (const auto& l : found)
        if (!names.contains(l.name.ownName, Qt::CaseInsensitive))
            names << l.name.ownName;
    return AppError(ExchangeError::PathFileAccess,
                    QStringLiteral("フォルダー %1 には、途中で終わった書き出しの記録が読めない状態で残っています（%2）。"
                                   "その書き出しが済んだかどうか分からないため、このフォルダーのファイルはそのままにして"
                                   "あります。フォルダーの %3 が書き出したい内容か確かめてから、読めない記録を削除して、"
                                   "もう一度書き出して下さい（記録を削除すると、今ある %3 がそのまま残ります）。")
                        .arg(shown(folder), stamps.join(QStringLiteral("、")), names.join(QStringLiteral("、"))));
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
    return holds(path, {quint64(open.st_dev), quint64(open.st_ino)});
}

// Whether the folder's names can be listed: a listing that fails gives no name,
// and a folder that cannot be read would look clear.
bool listable(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

bool StagedFiles::removeLeftovers(const QString& folder, bool* unsettled)
{
    if (unsettled)
        *unsettled = false;
    using Kind = HiddenName::Kind;
    struct Leftover {
        QString path;
        HiddenName name;
    };
    if (!listable(folder))
        return false;
    const QDir dir(folder);
    QList<Leftover> found;
    QSet<QString> unfinished; // processes that left a new file not put in place
    bool atWork = false;      // a run of this machine still at work here
    // A stamp's name that holds a folder is listed too: it is told as any stamp
    // that cannot be read, never taken for a run that left no record.
    const QSet<QString> folders = [&dir] {
        const QStringList names = dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        return QSet<QString>(names.begin(), names.end());
    }();
    for (const QString& n : dir.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const std::optional<HiddenName> name = hiddenName(n);
        if (!name || (folders.contains(n) && name->kind != Kind::Wait))
            continue;
        const Process::Maker maker = Process::makerOf(name->maker);
        if (maker == Process::Maker::This || maker == Process::Maker::Running)
            atWork = true;
        if (maker != Process::Maker::Ended)
            continue;
        found.append({dir.absoluteFilePath(n), *name});
        if (name->kind == Kind::New)
            unfinished.insert(name->maker);
    }
    // A run still at work holds its stamp locked: its files stay, whatever its
    // mark says. The clearing holds the stamps of ended runs locked while it
    // settles their files, so that a run that makes a stamp meanwhile tells it
    // from its own.
    QSet<QString> live;
    std::vector<int> held;
    const auto release = qScopeGuard([&held] {
        for (int fd : held)
            ::close(fd);
    });
    for (const Leftover& l : found) {
        if (l.name.kind != Kind::Wait)
            continue;
        // One that cannot be opened is no run's lock (and is told below, when
        // its set is left to settle).
        // Opened for writing where it may be: a file system that emulates the lock
        // (NFS) refuses an exclusive lock on a descriptor open for reading only.
        RegularFile::Opened stamp = RegularFile::open(l.path, O_RDWR);
        if (stamp.fd < 0)
            stamp = RegularFile::open(l.path, O_RDONLY);
        if (stamp.fd < 0)
            continue;
        if (::flock(stamp.fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            live.insert(l.name.maker);
            ::close(stamp.fd);
        } else {
            held.push_back(stamp.fd);
        }
    }
    if (!live.isEmpty()) {
        atWork = true;
        found.removeIf([&live](const Leftover& l) { return live.contains(l.name.maker); });
    }
    // A run that put every new file in place before the commit of its work left
    // the record of that work in its stamp: unless the records say that the work
    // committed, the run had not finished. Where they cannot tell, its files stay
    // as they are. An empty stamp holds no record: the run waited for no work (or
    // had not yet written it, when its new files were not all in place).
    QSet<QString> undecided;
    QStringList unreadable; // the stamps that cannot be read, and why
    for (const Leftover& l : found) {
        if (l.name.kind != Kind::Wait || unfinished.contains(l.name.maker) || undecided.contains(l.name.maker))
            continue;
        const bool setLeft = std::any_of(found.begin(), found.end(), [&l](const Leftover& n) {
            return n.name.maker == l.name.maker && n.name.kind != Kind::Wait;
        });
        // Nothing of the set to settle: the record alone goes (a folder cannot go
        // so, and is told).
        if (!setLeft && !folders.contains(QFileInfo(l.path).fileName()))
            continue;
        const RegularFile::Contents record = RegularFile::read(l.path, kStampLimit);
        if (record.fault == RegularFile::Fault::Missing)
            continue;
        if (record.fault != RegularFile::Fault::None) {
            unreadable << QStringLiteral("%1: %2").arg(
                shown(l.path), RegularFile::refused(record, {}, QStringLiteral("記録"), kStampLimit).text);
            continue;
        }
        if (record.data.isEmpty())
            continue;
        const QString text = QString::fromUtf8(record.data);
        if (!MDataTransport::IsRunRecord(text)) {
            unreadable << QStringLiteral("%1: 書き出しの日時ではありません").arg(shown(l.path));
            continue;
        }
        const std::optional<bool> committed = MDataTransport::RunCommitted(text);
        if (!committed)
            undecided.insert(l.name.maker);
        else if (!*committed)
            unfinished.insert(l.name.maker);
    }
    if (!unreadable.isEmpty())
        throw unreadableStamps(folder, unreadable, found);
    found.removeIf([&undecided](const Leftover& l) { return undecided.contains(l.name.maker); });
    if (unsettled)
        *unsettled = !undecided.isEmpty();
    const bool clear = !atWork && undecided.isEmpty();
    if (found.isEmpty())
        return clear;
    QStringList problems;
    const auto fail = [&problems] {
        throw AppError(ExchangeError::PathFileAccess, QStringLiteral("以前の書き出しが残したファイルを片付けられませんでした（%1）。")
                                                           .arg(problems.join(QStringLiteral("、"))));
    };
    // A run that had not finished had set every old file aside (or marked the name
    // as holding nothing) before it put any new one in place: such a name without
    // a new file left is held by its new file (in whatever letter case it was
    // written), which goes first, so that the old file comes back alone (or the
    // name is free again, as it was), and a crash meanwhile leaves its name free.
    QStringList placed;
    for (const Leftover& l : found) {
        if (l.name.kind == Kind::New || l.name.kind == Kind::Wait || !unfinished.contains(l.name.maker))
            continue;
        const bool notPlaced = std::any_of(found.begin(), found.end(), [&l](const Leftover& n) {
            return n.name.kind == Kind::New && n.name.maker == l.name.maker &&
                   n.name.ownName.compare(l.name.ownName, Qt::CaseInsensitive) == 0;
        });
        if (!notPlaced)
            placed << l.name.ownName;
    }
    placed.removeDuplicates();
    bool removedPlaced = false;
    for (const QString& name : placed)
        for (const QString& n : filesNamed(dir, name)) {
            if (WholeFile::remove(dir.absoluteFilePath(n)))
                removedPlaced = true;
            else
                problems << QStringLiteral("新しい %1 を取り除けませんでした").arg(shown(dir.absoluteFilePath(n)));
        }
    if (!problems.isEmpty())
        fail();
    // The old files that go back are put back next: until then the new files of
    // their run still say that the run had not finished.
    QList<Leftover> rest;
    bool changed = removedPlaced;
    for (const Leftover& l : found) {
        if (l.name.kind == Kind::Old &&
            (unfinished.contains(l.name.maker) || filesNamed(dir, l.name.ownName).isEmpty())) {
            const QString own = dir.absoluteFilePath(l.name.ownName);
            if (WholeFile::rename(l.path, own))
                changed = true;
            else
                problems << QStringLiteral("以前の %1 を %2 から戻せませんでした").arg(shown(own), shown(l.path));
        } else {
            rest.append(l);
        }
    }
    if (changed && !WholeFile::syncFolder(dir.absolutePath()))
        problems << QStringLiteral("フォルダー %1 をディスクに書き込めませんでした").arg(shown(dir.absolutePath()));
    // After a failure the new files and the marks of names that held nothing stay
    // too, so that the next run still sees what belongs back. A record goes last:
    // until then it says how the rest is settled.
    std::stable_partition(rest.begin(), rest.end(), [](const Leftover& l) { return l.name.kind != Kind::Wait; });
    if (problems.isEmpty())
        for (const Leftover& l : rest)
            if (!WholeFile::remove(l.path))
                problems << QStringLiteral("一時ファイル %1 を削除できませんでした").arg(shown(l.path));
    if (!problems.isEmpty())
        fail();
    return clear;
}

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
        bool unsettled = false;
        try {
            removeLeftovers(folder, &unsettled);
            ExportFolders::remember(folder);
        } catch (const AppError& error) {
            throw error.withSource(source);
        }
        // Written over such a set, the files would be taken away again, or the new
        // ones kept without their records, once that run is settled.
        if (unsettled)
            throw AppError(ExchangeError::PathFileAccess,
                           QStringLiteral("フォルダー %1 には、途中で終わった書き出しのファイルが残っています。その書き出しが"
                                          "済んだかどうかをこのデータベースからは確かめられないため（ほかの KAIRON か、ほかの"
                                          "コンピューターの書き出しです。またはデータベースが使用中です）、書き出せません。"
                                          "その書き出しをした KAIRON を起動すると片付けられます。片付いてから、もう一度書き出して下さい。")
                               .arg(shown(folder)),
                           source);
        holdStamp(final, source);
        const QString busy = lockedStamp(folder, stamps_.back().path);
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

QString StagedFiles::lockedStamp(const QString& folder, const QString& own)
{
    const QDir dir(folder);
    for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const std::optional<HiddenName> name = hiddenName(n);
        const QString path = dir.absoluteFilePath(n);
        if (!name || name->kind != HiddenName::Kind::Wait || path == own)
            continue;
        // A shared lock is refused only while a run holds the stamp (or a clearing
        // settles it); one that cannot be opened is no run's.
        const RegularFile::Opened stamp = RegularFile::open(path, O_RDONLY);
        if (stamp.fd < 0)
            continue;
        int rc;
        do
            rc = ::flock(stamp.fd, LOCK_SH | LOCK_NB);
        while (rc != 0 && errno == EINTR);
        const bool held = rc != 0 && errno == EWOULDBLOCK;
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
        int rc = -1;
        for (int tries = 0; tries < 50; ++tries) {
            rc = ::flock(fd, LOCK_EX | LOCK_NB);
            if (rc == 0 || (errno != EWOULDBLOCK && errno != EINTR))
                break;
            QThread::msleep(2);
        }
        if (rc != 0 && errno == EWOULDBLOCK) {
            // A clearing that took it for a leftover holds it and removes it.
            ::close(fd);
            continue;
        }
        // Locked (or on a file system without locks): unless a clearing removed it
        // before the lock was taken, it stands under its name and is this run's.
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
        if (!WholeFile::write(st->fd, record_.toUtf8(), st->path) || !WholeFile::sync(st->fd, st->path))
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
    Entry e{WholeFile::hiddenBeside(final, kNewTag), final, source, false, {}, {}, {}};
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
    const Entry* recordOf = nullptr;
    QString stamp;
    if (!record_.isEmpty() && !writeRecords(&recordOf, &stamp)) {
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
        if ((e.none.isEmpty() && record_.isEmpty()) || markedFolders.contains(dir))
            continue;
        markedFolders.insert(dir);
        if (!WholeFile::syncFolder(dir))
            throw folderFailed(dir, e);
        WorkProgress::again();
    }
    for (Entry& e : files_) {
        // Which file it is, for confirmInPlace: a new file that cannot be looked at
        // is told with its reason, not taken later for one another program undid.
        if (!WholeFile::identify(e.file.path(), e.identity))
            throw fail(errno, e);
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
