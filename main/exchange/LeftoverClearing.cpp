#include "LeftoverClearing.h"

#include "ExchangeErrors.h"
#include "ExchangeLayouts.h"
#include "FileErrors.h"
#include "Process.h"
#include "RegularFile.h"
#include "WholeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace LeftoverClearing {

const QLatin1String kNewTag("new");
const QLatin1String kOldTag("old");
const QLatin1String kNoneTag("none");
const QLatin1String kWaitTag("wait");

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

QByteArray stampContent(const QString& record, const QList<PlacedFile>& placed)
{
    QByteArray text = record.toUtf8() + '\n';
    for (const PlacedFile& f : placed)
        text += QByteArray::number(f.size) + ' ' + QByteArray::number(f.modifiedNs) + ' ' + f.digest.toHex() + ' ' +
                f.name.toUtf8() + '\n';
    return text;
}

namespace {

using Kind = HiddenName::Kind;

// A stamp's content as stampContent wrote it; a stamp of an earlier version holds
// its record alone (no line end) and lists no file.
struct StampText {
    QString record;
    bool listed = false;
    QList<PlacedFile> placed;
};
std::optional<StampText> parseStamp(const QByteArray& data)
{
    const qsizetype end = data.indexOf('\n');
    if (end < 0)
        return StampText{QString::fromUtf8(data), false, {}};
    StampText text{QString::fromUtf8(data.left(end)), true, {}};
    static const QRegularExpression line(QStringLiteral("^([0-9]{1,18}) (-?[0-9]{1,19}) ([0-9a-f]{64}) (.+)$"));
    for (const QByteArray& l : data.mid(end + 1).split('\n')) {
        if (l.isEmpty())
            continue;
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(l));
        if (!m.hasMatch() || !ExchangeLayout::WrittenFiles().contains(m.captured(4), Qt::CaseInsensitive))
            return std::nullopt;
        text.placed.append({m.captured(4), m.captured(1).toLongLong(), m.captured(2).toLongLong(),
                            QByteArray::fromHex(m.captured(3).toLatin1())});
    }
    return text;
}

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// No stamp is near this long: a longer file is no stamp of this program.
constexpr qint64 kStampLimit = 1024;

struct Leftover {
    QString path;
    HiddenName name;
};

// What the folder holds, as one listing of it saw it.
struct Survey {
    QDir dir;
    QStringList names;         // every name the folder holds, kept up to date as the clearing changes them
    QList<Leftover> found;     // the hidden files of ended runs
    QSet<QString> unfinished;  // the runs that had not finished
    QSet<QString> folders;     // the hidden names of stamps that hold a folder
    bool atWork = false;       // a run of this machine still at work here
    QList<Leftover> otherStamps;                // the stamps of other machines' runs
    QMap<QString, QList<PlacedFile>> placedBy;  // the files each run recorded before placing them

    QString path(const QString& name) const { return dir.absoluteFilePath(name); }
    // The files (not folders) under `name` in any letter case: the readers take
    // each of them for the file of that name.
    QStringList filesNamed(const QString& name) const
    {
        QStringList files;
        for (const QString& n : names)
            if (n.compare(name, Qt::CaseInsensitive) == 0 && !QFileInfo(path(n)).isDir())
                files << n;
        return files;
    }
    bool ofRun(const QString& maker, Kind kind) const
    {
        return std::any_of(found.begin(), found.end(),
                           [&](const Leftover& l) { return l.name.maker == maker && l.name.kind == kind; });
    }
};

AppError unlistable(const QString& folder, int err)
{
    return AppError(FileErrors::number(err),
                    QStringLiteral("フォルダー %1 の中を読めないため、以前の書き出しが残したファイルを片付けられませんでした。"
                                   "%2フォルダーの内容はそのままです。")
                        .arg(shown(folder), FileErrors::reason(err)));
}

// Lists the folder (every name, or the failure raised) and takes the hidden files
// of ended runs. A stamp's name that holds a folder is taken too: it is told as
// any stamp that cannot be read, never taken for a run that left no record.
Survey survey(const QString& folder)
{
    Survey s{QDir(folder), {}, {}, {}, {}, false, {}, {}};
    if (!WholeFile::list(folder, s.names))
        throw unlistable(folder, errno);
    // In name order, so that a clearing stopped part-way has always done the same.
    std::sort(s.names.begin(), s.names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& n : std::as_const(s.names)) {
        const std::optional<HiddenName> name = hiddenName(n);
        if (!name)
            continue;
        const bool isFolder = QFileInfo(s.path(n)).isDir();
        if (isFolder && name->kind != Kind::Wait)
            continue;
        if (isFolder)
            s.folders.insert(n);
        const Process::Maker maker = Process::makerOf(name->maker);
        if (maker == Process::Maker::This || maker == Process::Maker::Running)
            s.atWork = true;
        if (maker == Process::Maker::OtherMachine && name->kind == Kind::Wait && !isFolder)
            s.otherStamps.append({s.path(n), *name});
        if (maker != Process::Maker::Ended)
            continue;
        s.found.append({s.path(n), *name});
        if (name->kind == Kind::New)
            s.unfinished.insert(name->maker);
    }
    return s;
}

// The stamps of the ended runs, held locked while their files are settled so that
// a run that makes a stamp meanwhile tells it from its own; closed as it goes.
class HeldStamps {
public:
    HeldStamps() = default;
    HeldStamps(const HeldStamps&) = delete;
    HeldStamps& operator=(const HeldStamps&) = delete;
    ~HeldStamps()
    {
        for (int fd : fds_)
            ::close(fd);
    }
    void add(int fd) { fds_.push_back(fd); }

private:
    std::vector<int> fds_;
};

// A run still at work holds its stamp locked: its files stay, whatever its mark
// says (machines of one name and no identity), and the folder is not clear.
void holdStamps(Survey& s, HeldStamps& held)
{
    QSet<QString> live;
    for (const Leftover& l : std::as_const(s.found)) {
        if (l.name.kind != Kind::Wait)
            continue;
        // Opened for writing where it may be: a file system that emulates the lock
        // (NFS) refuses an exclusive lock on a descriptor open for reading only.
        // One that cannot be opened is no run's lock (and is told when its set is
        // left to settle).
        RegularFile::Opened stamp = RegularFile::open(l.path, O_RDWR);
        if (stamp.fd < 0)
            stamp = RegularFile::open(l.path, O_RDONLY);
        if (stamp.fd < 0)
            continue;
        if (WholeFile::lock(stamp.fd, l.path, LOCK_EX)) {
            held.add(stamp.fd);
            continue;
        }
        const int err = errno;
        ::close(stamp.fd);
        if (err == EWOULDBLOCK) {
            live.insert(l.name.maker);
            continue;
        }
        // A file system that keeps no locks: the marks alone tell (no export runs
        // in such a folder any more). Any other failure stops the clearing.
        if (err != ENOLCK && err != EOPNOTSUPP && err != EINVAL)
            throw AppError(FileErrors::number(err),
                           QStringLiteral("書き出しの記録 %1 をロックできないため、以前の書き出しが残したファイルを片付けられません"
                                          "でした。%2フォルダーの内容はそのままです。")
                               .arg(shown(l.path), FileErrors::reason(err)));
    }
    if (live.isEmpty())
        return;
    s.atWork = true;
    s.found.removeIf([&live](const Leftover& l) { return live.contains(l.name.maker); });
}

// Stamps whose record cannot be read: nothing in the folder is touched, and the
// user is told what is left and what to do.
AppError unreadableStamps(const QString& folder, const QStringList& stamps, const QList<Leftover>& found)
{
    QStringList names;
    for (const Leftover& l : found)
        if (!names.contains(l.name.ownName, Qt::CaseInsensitive))
            names << l.name.ownName;
    return AppError(ExchangeError::PathFileAccess,
                    QStringLiteral("フォルダー %1 には、途中で終わった書き出しの記録が読めない状態で残っています（%2）。"
                                   "その書き出しが済んだかどうか分からないため、このフォルダーのファイルはそのままにして"
                                   "あります。フォルダーの %3 が書き出したい内容か確かめてから、読めない記録を削除して、"
                                   "もう一度書き出して下さい（記録を削除すると、今ある %3 がそのまま残ります）。")
                        .arg(shown(folder), stamps.join(QStringLiteral("、")), names.join(QStringLiteral("、"))));
}

// The foreign reason: the run is another installation's, which settles it itself.
QString othersRun() { return QStringLiteral("ほかの KAIRON か、ほかのコンピューターの書き出しです"); }

// Takes what an answer that cannot tell says into the outcome.
void noteUndecided(const Answer& answer, Outcome& outcome)
{
    const QString why = answer.why.isEmpty() ? othersRun() : answer.why;
    if (!answer.ownRun)
        outcome.othersToSettle = true;
    if (!outcome.reasons.contains(why))
        outcome.reasons << why;
    if (!answer.alsoRemove.isEmpty() && !outcome.alsoRemove.contains(answer.alsoRemove))
        outcome.alsoRemove << answer.alsoRemove;
}

// The names under which a run that had not finished had put its files in place:
// it set every old file aside (or marked the name as holding nothing) before it put
// any new one in place, so such a name without a new file of it left was placed.
QStringList placedNames(const Survey& s, const QString& maker)
{
    QStringList placed;
    for (const Leftover& l : s.found) {
        if (l.name.maker != maker || l.name.kind == Kind::New || l.name.kind == Kind::Wait)
            continue;
        const bool notPlaced = std::any_of(s.found.begin(), s.found.end(), [&l](const Leftover& n) {
            return n.name.kind == Kind::New && n.name.maker == l.name.maker &&
                   n.name.ownName.compare(l.name.ownName, Qt::CaseInsensitive) == 0;
        });
        if (!notPlaced && !placed.contains(l.name.ownName, Qt::CaseInsensitive))
            placed << l.name.ownName;
    }
    return placed;
}

// Lists the hidden files of the undecided runs and the exchange files they concern.
void listUndecided(const QList<Leftover>& files, const QSet<QString>& makers, Outcome& outcome)
{
    for (const Leftover& l : files)
        if (makers.contains(l.name.maker)) {
            outcome.undecided << QFileInfo(l.path).fileName();
            if (!outcome.concerned.contains(l.name.ownName, Qt::CaseInsensitive))
                outcome.concerned << l.name.ownName;
        }
}

// A run that put every new file in place before the commit of its work left the
// record of that work in its stamp: unless the question says that the work
// committed, the run had not finished. Where it cannot tell, the run's files stay
// as they are (in the outcome, taken out of the survey). The stamp also lists the
// files the run put in place, written before it set any file aside; a run that
// had put files in place without such a list (an earlier version's) cannot be
// undone file by file and stays too. An empty record: the run waited for no work.
void judgeRecords(Survey& s, const CommitQuestion& question, Outcome& outcome)
{
    QSet<QString> undecided;
    QStringList unreadable;  // the stamps that cannot be read, and why
    for (const Leftover& l : std::as_const(s.found)) {
        if (l.name.kind != Kind::Wait || undecided.contains(l.name.maker))
            continue;
        const bool setLeft = std::any_of(s.found.begin(), s.found.end(), [&l](const Leftover& n) {
            return n.name.maker == l.name.maker && n.name.kind != Kind::Wait;
        });
        // Nothing of the set to settle: the record alone goes (a folder cannot go
        // so, and is told).
        if (!setLeft && !s.folders.contains(QFileInfo(l.path).fileName()))
            continue;
        // A run that had not finished and put nothing in place needs no record.
        if (s.unfinished.contains(l.name.maker) && placedNames(s, l.name.maker).isEmpty())
            continue;
        const RegularFile::Contents record = RegularFile::read(l.path, kStampLimit);
        if (record.fault == RegularFile::Fault::Missing)
            continue;
        if (record.fault != RegularFile::Fault::None) {
            unreadable << QStringLiteral("%1: %2").arg(
                shown(l.path), RegularFile::refused(record, {}, QStringLiteral("記録"), kStampLimit).text);
            continue;
        }
        const std::optional<StampText> text = parseStamp(record.data);
        if (!text || (question.isRecord && !text->record.isEmpty() && !question.isRecord(text->record))) {
            unreadable << QStringLiteral("%1: 書き出しの日時ではありません").arg(shown(l.path));
            continue;
        }
        if (text->listed)
            s.placedBy.insert(l.name.maker, text->placed);
        if (s.unfinished.contains(l.name.maker) || text->record.isEmpty())
            continue;
        const Answer answer = question.committed ? question.committed(text->record) : Answer{};
        if (!answer.committed) {
            undecided.insert(l.name.maker);
            noteUndecided(answer, outcome);
        } else if (!*answer.committed) {
            s.unfinished.insert(l.name.maker);
        }
    }
    if (!unreadable.isEmpty())
        throw unreadableStamps(s.dir.absolutePath(), unreadable, s.found);
    for (const QString& maker : std::as_const(s.unfinished))
        if (!undecided.contains(maker) && !s.placedBy.contains(maker) && !placedNames(s, maker).isEmpty()) {
            undecided.insert(maker);
            noteUndecided({std::nullopt,
                           QStringLiteral("以前の版の KAIRON の書き出しで、どのファイルがその書き出しの置いたものかの記録がありません"),
                           true, {}},
                          outcome);
        }
    listUndecided(s.found, undecided, outcome);
    s.found.removeIf([&undecided](const Leftover& l) { return undecided.contains(l.name.maker); });
}

// The ended runs of other machines whose stamps are not held: those the question
// says are this installation's own (made before the computer's identity changed,
// the program folder moved, or by a copy of it) stay undecided, told; the runs of
// other installations are theirs to settle.
void judgeOtherMachines(Survey& s, const CommitQuestion& question, Outcome& outcome)
{
    if (!question.committed)
        return;
    QSet<QString> own;
    for (const Leftover& l : std::as_const(s.otherStamps)) {
        // A stamp left alone: its run settled its set (or put nothing in place).
        const bool setLeft = std::any_of(s.names.begin(), s.names.end(), [&l](const QString& n) {
            const std::optional<HiddenName> name = hiddenName(n);
            return name && name->maker == l.name.maker && name->kind != Kind::Wait;
        });
        if (!setLeft)
            continue;
        const RegularFile::Opened stamp = RegularFile::open(l.path, O_RDONLY);
        if (stamp.fd < 0)
            continue;
        // Held by its run (at work), or a lock the file system cannot give: nothing
        // here can tell, and nothing is said. Otherwise read under a shared lock let
        // go at once: nothing of that run is touched here, and its machine's run
        // making a stamp is not kept waiting.
        if (!WholeFile::lock(stamp.fd, l.path, LOCK_SH)) {
            ::close(stamp.fd);
            continue;
        }
        const RegularFile::Contents record = RegularFile::read(l.path, kStampLimit);
        ::close(stamp.fd);
        const std::optional<StampText> text =
            record.fault == RegularFile::Fault::None ? parseStamp(record.data) : std::nullopt;
        if (!text || text->record.isEmpty() || (question.isRecord && !question.isRecord(text->record)))
            continue;
        const Answer answer = question.committed(text->record);
        if (answer.committed || !answer.ownRun)
            continue;
        own.insert(l.name.maker);
        noteUndecided(answer, outcome);
    }
    if (own.isEmpty())
        return;
    QList<Leftover> files;
    for (const QString& n : std::as_const(s.names))
        if (const std::optional<HiddenName> name = hiddenName(n); name && own.contains(name->maker))
            files.append({s.path(n), *name});
    listUndecided(files, own, outcome);
}

[[noreturn]] void failed(const QStringList& problems)
{
    throw AppError(ExchangeError::PathFileAccess, QStringLiteral("以前の書き出しが残したファイルを片付けられませんでした（%1）。")
                                                       .arg(problems.join(QStringLiteral("、"))));
}

// The SHA-256 digest of the file's bytes; empty when it cannot be read (errno set).
QByteArray digestOf(const QString& path)
{
    RegularFile::Stream file(path);
    if (file.opened().fault != RegularFile::Fault::None) {
        errno = file.opened().error ? file.opened().error : EINVAL;
        return {};
    }
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (;;) {
        QByteArray block;
        if (!file.readMore(block, 1024 * 1024)) {
            errno = file.error();
            return {};
        }
        if (block.isEmpty())
            return digest.result();
        digest.addData(block);
    }
}

// Whether the file under `path` is the one the run recorded for its name; none,
// errno set, when it cannot be looked at or read.
std::optional<bool> isRunsFile(const QString& path, const QString& name, const QList<PlacedFile>& placed)
{
    WholeFile::Identity id;
    if (!WholeFile::identify(path, id))
        return errno == ENOENT ? std::optional<bool>(false) : std::nullopt;
    for (const PlacedFile& f : placed) {
        if (f.name.compare(name, Qt::CaseInsensitive) != 0 || f.size != id.size || f.modifiedNs != id.modifiedNs)
            continue;
        const QByteArray digest = digestOf(path);
        if (digest.isEmpty())
            return std::nullopt;
        if (digest == f.digest)
            return true;
    }
    return false;
}

// The files that the runs that had not finished put in place go, each only where
// its name still holds the very file the run recorded (in whatever letter case it
// was written), so that the old file comes back alone (or the name is free again,
// as it was), and a stop meanwhile leaves its name free. Any other file under such
// a name was put there by another program since: it stands, and is told. Returns
// whether a file went.
bool removePlaced(Survey& s, Outcome& outcome)
{
    bool removed = false;
    QStringList problems;
    for (const QString& maker : std::as_const(s.unfinished)) {
        const QList<PlacedFile> placed = s.placedBy.value(maker);
        for (const QString& name : placedNames(s, maker))
            for (const QString& n : s.filesNamed(name)) {
                const std::optional<bool> runs = isRunsFile(s.path(n), name, placed);
                if (!runs) {
                    problems << QStringLiteral("%1 を確かめられませんでした（%2）")
                                    .arg(shown(s.path(n)), FileErrors::reason(errno));
                } else if (!*runs) {
                    if (!outcome.left.contains(n))
                        outcome.left << n;
                } else if (WholeFile::remove(s.path(n))) {
                    s.names.removeAll(n);
                    removed = true;
                } else {
                    problems << QStringLiteral("新しい %1 を取り除けませんでした").arg(shown(s.path(n)));
                }
            }
    }
    if (!problems.isEmpty())
        failed(problems);
    return removed;
}

// The old files that go back take their names: those of the runs that had not
// finished, and those under whose name nothing stands. Never over a file that
// stands there meanwhile: an unfinished run's old file under whose name another
// program's file stands goes with the rest. The rest of the leftovers is returned.
QList<Leftover> putOldBack(Survey& s, bool changed, QStringList& problems)
{
    QList<Leftover> rest;
    for (const Leftover& l : std::as_const(s.found)) {
        const bool free = s.filesNamed(l.name.ownName).isEmpty();
        const bool back = l.name.kind == Kind::Old && free;
        if (!back) {
            rest.append(l);
            continue;
        }
        const QString own = s.path(l.name.ownName);
        if (WholeFile::renameNoReplace(l.path, own)) {
            s.names << l.name.ownName;
            changed = true;
        } else if (errno == EEXIST) {
            problems << QStringLiteral("以前の %1 は %2 に残っています（その名前には別のファイルがあります）")
                            .arg(shown(own), shown(l.path));
        } else {
            problems << QStringLiteral("以前の %1 を %2 から戻せませんでした").arg(shown(own), shown(l.path));
        }
    }
    if (changed && !WholeFile::syncFolder(s.dir.absolutePath()))
        problems << QStringLiteral("フォルダー %1 をディスクに書き込めませんでした").arg(shown(s.dir.absolutePath()));
    return rest;
}

// The new files, the marks of names that held nothing and the old files replaced
// go; a stamp goes last: until then it says how the rest is settled.
void removeRest(QList<Leftover> rest)
{
    std::stable_partition(rest.begin(), rest.end(), [](const Leftover& l) { return l.name.kind != Kind::Wait; });
    QStringList problems;
    for (const Leftover& l : std::as_const(rest))
        if (!WholeFile::remove(l.path))
            problems << QStringLiteral("一時ファイル %1 を削除できませんでした").arg(shown(l.path));
    if (!problems.isEmpty())
        failed(problems);
}

} // namespace

Outcome clear(const QString& folder, const CommitQuestion& question)
{
    Outcome outcome;
    Survey s = survey(folder);
    HeldStamps held;
    holdStamps(s, held);
    judgeRecords(s, question, outcome);
    judgeOtherMachines(s, question, outcome);
    outcome.clear = !s.atWork && outcome.undecided.isEmpty();
    if (s.found.isEmpty())
        return outcome;
    const bool removed = removePlaced(s, outcome);
    QStringList problems;
    const QList<Leftover> rest = putOldBack(s, removed, problems);
    // After a failure the new files and the marks stay too, so that the next
    // clearing still sees what belongs back.
    if (!problems.isEmpty())
        failed(problems);
    removeRest(rest);
    return outcome;
}

AppError undecided(const QString& folder, const Outcome& outcome)
{
    const QString others = outcome.othersToSettle
                               ? QStringLiteral("その書き出しをした KAIRON を起動すると片付けられます。その KAIRON がもう無いときは、")
                               : QString();
    QString remove = QStringLiteral("フォルダーの %1 と、名前が「.」で始まる次のファイル")
                         .arg(outcome.concerned.join(QStringLiteral("、")));
    for (const QString& file : outcome.alsoRemove)
        remove += QStringLiteral("、書き出しの記録 %1 ").arg(shown(file));
    return AppError(ExchangeError::PathFileAccess,
                    QStringLiteral("フォルダー %1 には、途中で終わった書き出しのファイルが残っています。その書き出しが済んだ"
                                   "かどうかをこの KAIRON のデータベースからは確かめられないため（%2）、ファイルはそのままに"
                                   "してあり、このフォルダーには書き出せません。%3%4を削除してから、もう一度書き出して下さい"
                                   "（書き出すと、この KAIRON のデータベースのとおりのファイルが揃います）：%5")
                        .arg(shown(folder), outcome.reasons.join(QStringLiteral("、")), others, remove,
                             outcome.undecided.join(QStringLiteral("、"))));
}

AppError leftStanding(const QString& folder, const Outcome& outcome)
{
    return AppError(ExchangeError::PathFileAccess,
                    QStringLiteral("フォルダー %1 の、途中で終わった書き出しを取り消しました。ただし %2 は、その書き出しのあとで"
                                   "ほかの書き出し（ほかのコンピューターやほかの KAIRON など）が置いたファイルのため、取り除かずに"
                                   "そのままにしてあります（途中で終わった書き出しの前のファイルは戻していません）。")
                        .arg(shown(folder), outcome.left.join(QStringLiteral("、"))));
}

} // namespace LeftoverClearing
