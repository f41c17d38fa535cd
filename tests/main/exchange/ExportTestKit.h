#pragma once
// What the submission export tests share: a program folder at the export's
// moment, the folder's files, the file outcomes compared, and staged runs
// killed part-way.
#include "AppError.h"
#include "Clock.h"
#include "Database.h"
#include "ExchangeErrors.h"
#include "ExchangeFixture.h"
#include "ExportFolders.h"
#include "ListedFolders.h"
#include "ExportRuns.h"
#include "LeftoverClearing.h"
#include "FailingDisk.h"
#include "MDataTransport.h"
#include "MFileManager.h"
#include "StagedFiles.h"
#include "SubmissionRun.h"
#include "Settings.h"
#include "State.h"
#include "SubmissionExport.h"
#include "SwimmerFileExport.h"
#include "SwimmerValues.h"
#include "TeamFilter.h"
#include "ExchangeLoaders.h"
#include "OtherProcesses.h"
#include "Process.h"
#include "ProgramFolder.h"
#include "KilledRun.h"
#include "ReadOnlyPath.h"
#include "TestSupport.h"
#include "WorkProgress.h"
#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QtTest>
#include <climits>
#include <cstdio>
#include <optional>
#include <sys/fsuid.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
using Fixture::fileBytes;
using Fixture::golden;
using Fixture::s;
using Fixture::writeBytes;

namespace {


// A fresh program folder with the clock at the export's moment.
struct ExportFolder : TestFolder {
    ExportFolder() { Clock::setFixed(QDateTime(QDate(2002, 5, 10), QTime(14, 30, 0))); }
};

const QString Team = QStringLiteral("01123");
const QString Stamp = QStringLiteral("2002-05-10 14:30:00"); // as the date columns store it

inline ExportKeys keysOf(const QList<int>& seqNos, const QString& team = Team)
{
    ExportKeys keys;
    for (int k : seqNos)
        keys.append({team, k});
    return keys;
}

// The organisation of the number as an export finds it; its record must be there.
inline TeamOnRecord teamOnRecord(const QString& teamNo = Team)
{
    Db db(DbFile::Main);
    const std::optional<TeamOnRecord> team = TeamOnRecord::find(db, teamNo);
    if (!team)
        qFatal("no organisation record of the number");
    return *team;
}

inline QStringList filesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

// The folder's files as "name=content", in name order.
inline QStringList folderState(const QString& dir)
{
    QStringList out;
    for (const QString& n : filesIn(dir))
        out << n + QLatin1Char('=') + QString::fromUtf8(fileBytes(QDir(dir).filePath(n)));
    out.sort();
    return out;
}

// Files given as "name=content", the makers' marks of temporary names written as
// {ended} (a process of this machine that has ended), {self} (this one), {running}
// (another one still running), {other} (a process of another machine), {alike} (a
// process of another machine of the same name), {renamed} (a process of a machine
// of another name with this one's identity: a copied system image), {earlier} (the
// ended process's mark in its earliest form, without the machine's identity), {raw}
// (its mark as written before the identity was digested: the identity itself) and
// {reused} (a process number given to another process since).
struct FolderEntries {
    const KnownIdentity identity;
    QString ended = Marks::ended();
    RunningProcess running;

    QStringList named(QStringList entries) const
    {
        for (QString& e : entries)
            e.replace(QStringLiteral("{ended}"), ended)
                .replace(QStringLiteral("{self}"), Process::ownMark())
                .replace(QStringLiteral("{running}"), Process::markOf(running.id()))
                .replace(QStringLiteral("{other}"), Marks::otherMachine())
                .replace(QStringLiteral("{alike}"), Marks::sameNameOtherMachine())
                .replace(QStringLiteral("{renamed}"), Marks::withOtherName(ended))
                .replace(QStringLiteral("{earlier}"), Marks::withoutIdentity(ended))
                .replace(QStringLiteral("{raw}"), Marks::withIdentity(ended, QString::fromLatin1(KnownIdentity::kSystem)))
                .replace(QStringLiteral("{reused}"), Marks::reusedNumber());
        entries.sort();
        return entries;
    }
    // A stamp's content may end in "{placed NAME,...}": the list of the files a run
    // put in place, as the run records them (LeftoverClearing::stampContent), of
    // the files of those names written here; such stamps are written last.
    void write(const QString& dir, const QStringList& entries) const
    {
        static const QRegularExpression placedList(QStringLiteral("\\{placed ([^}]*)\\}$"));
        QStringList stamps;
        for (const QString& e : named(entries)) {
            if (placedList.match(e).hasMatch()) {
                stamps << e;
                continue;
            }
            const qsizetype eq = e.indexOf(QLatin1Char('='));
            writeBytes(QDir(dir).filePath(e.left(eq)), e.mid(eq + 1).toUtf8());
        }
        for (const QString& e : std::as_const(stamps)) {
            const qsizetype eq = e.indexOf(QLatin1Char('='));
            const QRegularExpressionMatch m = placedList.match(e);
            QList<LeftoverClearing::PlacedFile> placed;
            for (const QString& name : m.captured(1).split(QLatin1Char(','))) {
                const QString path = QDir(dir).filePath(name);
                WholeFile::Identity id;
                if (!WholeFile::identify(path, id))
                    qFatal("a placed file is not there");
                placed.append({name, id.size, id.modifiedNs,
                               QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha256)});
            }
            const QString record = e.mid(eq + 1, m.capturedStart() - eq - 1);
            writeBytes(QDir(dir).filePath(e.left(eq)), LeftoverClearing::stampContent(record, placed));
        }
    }
};

inline QVariant swimmerField(int seqNo, const char* field)
{
    return fieldOf(s("競技者情報"), s(field), QStringLiteral("SeqNo = %1").arg(seqNo));
}
inline QVariant teamField(const QString& no, const char* field)
{
    return fieldOf(s("登録団体情報"), s(field), QStringLiteral("団体番号 = '%1'").arg(no));
}

// An athlete whose kana name holds a character the file cannot carry: its line
// fails after the organisation file has been written.
inline void unwritableSwimmer()
{
    Fixture::insert(s("競技者情報"), {{s("SeqNo"), 9}, {s("団体番号"), Team}, {s("主副登録"), s("1")},
                                      {s("氏名漢字"), s("引用　符子")}, {s("氏名境界"), s("2")}, {s("氏名カナ"), s("ｲﾝﾖｳ \"ﾌｺ\"")},
                                      {s("男女性別"), s("2")}, {s("生年月日"), s("1993/03/09")}, {s("選手学種"), s("5")},
                                      {s("選手種目"), s("1     ")}, {s("異動済み"), s("0")}});
}

// Runs `f` with file permissions binding on the superuser too: the file-system
// identity of an ordinary user, to whom the program folder is opened first.
template <class F>
inline void asOrdinaryUser(const QString& programFolder, F f)
{
    if (geteuid() != 0) {
        f();
        return;
    }
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
                     QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QFile::setPermissions(programFolder, all);
    QFile::setPermissions(programFolder + QStringLiteral("/Data"), all);
    for (const QString& n : QDir(programFolder + QStringLiteral("/Data")).entryList(QDir::Files))
        QFile::setPermissions(programFolder + QStringLiteral("/Data/") + n, all & ~(QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    setfsuid(65534);
    try {
        f();
    } catch (...) {
        setfsuid(0);
        throw;
    }
    setfsuid(0);
}

// Whether a file step changes the folder (a look, a listing or a lock does not).
inline bool changesFolder(WholeFile::Step step)
{
    return step != WholeFile::Step::Identify && step != WholeFile::Step::List && step != WholeFile::Step::Lock;
}

// Fails the file step numbered `failAt` (from 0) of the kinds a write can meet
// on the disk (make, write, flush, rename), or of the removals; counts the steps.
// Reset when it goes.
struct FailingFileCall {
    int failAt;
    WholeFile::Step kind;
    int calls = 0;
    bool failed = false;
    explicit FailingFileCall(int at, WholeFile::Step onlyKind = WholeFile::Step::Write) : failAt(at), kind(onlyKind)
    {
        WholeFile::faultForTest() = [this](WholeFile::Step c, const QString&) {
            const bool unlink = c == WholeFile::Step::Remove;
            if (kind == WholeFile::Step::Remove ? !unlink : unlink || c == WholeFile::Step::List || c == WholeFile::Step::Lock)
                return 0;
            if (failed || calls++ != failAt)
                return 0;
            failed = true;
            return EIO;
        };
    }
    ~FailingFileCall() { WholeFile::faultForTest() = nullptr; }
};

// What an athlete file's writing gave: its bytes and the athletes written, or the
// error it ended with.
struct FileOutcome {
    QByteArray bytes;
    QList<qint64> seqNos;   // ascending
    int error = 0;
    QString description;
    QString source;
};

const QString WriterSource = QStringLiteral("MFileManager::FMWriteCSV_Swimmer");

// The file as the loader's records through the file writer make it.
inline FileOutcome throughRecords(const SwimmerFileExport::Request& r)
{
    FileOutcome o;
    try {
        std::optional<MFileManager::SwimmerFileWriter> file;
        MDBManager::DBMLoadSwimmers(r.criteria, r.withPrivate, [&](SwimmerRecord& record) {
            if (r.transferMark)
                record.期中異動 = FieldValue::text(*r.transferMark);
            if (!file)
                file.emplace(r.path, [&](const QByteArray& b) { o.bytes += b; });
            file->add(record);
            o.seqNos.append(record.SeqNo);
        });
        if (file)
            file->finish();
    } catch (const AppError& e) {
        o = FileOutcome{{}, {}, e.number(), e.description(), e.source()};
    }
    std::sort(o.seqNos.begin(), o.seqNos.end());
    return o;
}

// The file as the export streams it from the rows.
inline FileOutcome streamed(const SwimmerFileExport::Request& r)
{
    FileOutcome o;
    try {
        SwimmerFileExport::Written written;
        int blocks = 0;
        SwimmerFileExport::Write(
            r,
            [&](const QByteArray& b) {
                ++blocks;
                o.bytes += b;
            },
            written);
        written.forEach([&](qint64 k) { o.seqNos.append(k); });
        if (written.empty() && blocks > 0)
            o.description = QStringLiteral("a block handed on without an athlete");
    } catch (const AppError& e) {
        o = FileOutcome{{}, {}, e.number(), e.description(), e.source()};
    }
    return o;
}

inline SwimmerFileExport::Request exportRequest(const ExportKeys& keys, bool withPrivate, std::optional<QString> mark)
{
    SwimmerFileExport::Request r;
    r.criteria.Keys = keys;
    r.criteria.TransferMode = mark ? 0 : 1;
    r.withPrivate = withPrivate;
    r.transferMark = std::move(mark);
    r.path = QStringLiteral("/fd/Krnmerdt.csv");
    r.writeSource = WriterSource;
    return r;
}

// The same outcome, a value the loader refuses signed by the export's own step.
inline void compareOutcomes(const FileOutcome& got, const FileOutcome& want)
{
    QCOMPARE(got.description, want.description);
    QCOMPARE(got.error, want.error);
    QCOMPARE(got.source, want.source == QLatin1String("MDBManager::DBMLoadSwimmers") ? QStringLiteral("SwimmerFileExport::Write")
                                                                                      : want.source);
    QCOMPARE(got.seqNos, want.seqNos);
    QCOMPARE(got.bytes, want.bytes);
}

// The run killed at a step, as runKilledAt makes it, in the process it runs in.
inline KilledRunEnd killedRun(const QString& folder, int stopAt, bool cleanUp)
{
    return runUntilKilled([&](const std::function<void()>& kill) {
        int steps = 0;
        // A kill is tried at each step that changes the folder: looking a file up
        // (Identify), listing the folder or locking a stamp changes nothing, a kill
        // there is the kill after the step before.
        WholeFile::faultForTest() = [&](WholeFile::Step step, const QString&) {
            if (changesFolder(step) && ++steps == stopAt)
                kill();
            return 0;
        };
        if (cleanUp) {
            LeftoverClearing::clear(folder, ExportRuns::RunQuestion());
        } else {
            StagedFiles files;
            for (const char* name : {"KrnVerDat.txt", "Teamdt.csv", "Krnmerdt.csv"}) {
                const int f = files.stage(QDir(folder).filePath(QString::fromLatin1(name)), QString());
                files.write(f, QByteArray("new ") + name);
            }
            files.putInPlace();
            files.keep();
        }
    });
}

// The killed runs forked from a small process that the test starts first of all,
// before its application (KilledRunForker::start in main): a process forked from it
// costs far less than one forked from the test once its application is up, and the
// test's own memory is not copied again after each run.
namespace KilledRunForker {

struct Request {
    int stopAt = 0;
    int cleanUp = 0;
    char folder[PATH_MAX] = {};
    char programFolder[PATH_MAX] = {};
};

inline int& channel()
{
    static int fd = -1;
    return fd;
}

inline bool readAll(int fd, void* into, size_t size)
{
    char* at = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t n = ::read(fd, at, size);
        if (n <= 0)
            return false;
        at += n;
        size -= size_t(n);
    }
    return true;
}

inline void start()
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    const pid_t forker = ::fork();
    if (forker < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return;
    }
    if (forker == 0) {
        ::close(ends[0]);
        // A run and a clearing of its own first: the library calls and the
        // patterns they use are bound here once, not again in every run.
        try {
            const QTemporaryDir warm;
            ProgramFolder::setPath(warm.path());
            {
                StagedFiles files;
                for (const char* name : {"KrnVerDat.txt", "Teamdt.csv", "Krnmerdt.csv"}) {
                    const int f = files.stage(QDir(warm.path()).filePath(QString::fromLatin1(name)), QString());
                    files.write(f, QByteArray("warm ") + name);
                }
                files.putInPlace();
                files.keep();
            }
            LeftoverClearing::clear(warm.path(), ExportRuns::RunQuestion());
        } catch (...) {
        }
        Request r;
        // Until the test ends (its end of the channel closed).
        while (readAll(ends[1], &r, sizeof r)) {
            ProgramFolder::setPath(QFile::decodeName(r.programFolder));
            const int end = int(killedRun(QFile::decodeName(r.folder), r.stopAt, r.cleanUp != 0));
            if (::write(ends[1], &end, sizeof end) != ssize_t(sizeof end))
                break;
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    channel() = ends[0];
}

} // namespace KilledRunForker

// A set of three files staged into `folder` by another process that is killed at its
// file step numbered `stopAt` (from 1: make, write, flush, rename, remove; killed
// before the step) or, with `cleanUp`, one that only clears the folder's leftovers
// and is killed so. Whether the process ran to its end.
inline bool runKilledAt(const QString& folder, int stopAt, bool cleanUp)
{
    KilledRunEnd end = KilledRunEnd::Failed;
    if (KilledRunForker::channel() >= 0) {
        KilledRunForker::Request r;
        r.stopAt = stopAt;
        r.cleanUp = cleanUp ? 1 : 0;
        const QByteArray f = QFile::encodeName(folder), p = QFile::encodeName(ProgramFolder::path());
        if (size_t(f.size()) < sizeof r.folder && size_t(p.size()) < sizeof r.programFolder) {
            std::copy(f.begin(), f.end(), r.folder);
            std::copy(p.begin(), p.end(), r.programFolder);
            int got = -1;
            if (::write(KilledRunForker::channel(), &r, sizeof r) == ssize_t(sizeof r) &&
                KilledRunForker::readAll(KilledRunForker::channel(), &got, sizeof got))
                end = KilledRunEnd(got);
        }
    } else {
        end = killedRun(folder, stopAt, cleanUp);
    }
    if (end == KilledRunEnd::Failed)
        qWarning("the staged run in the child failed");
    return end == KilledRunEnd::Finished;
}

// The start's clearing of `folder` stopped before its file step numbered `stopAt`
// (from 1, as runKilledAt counts them), run here: the clearing undoes nothing as it
// stops (no handler or destructor of it touches a file; its locks go with their
// descriptors, as with a kill), so that an exception thrown from the step leaves
// the folder as a kill there would, without a process for each step. Whether it
// ran to its end.
struct ClearingStopped {};
inline bool clearingStoppedAt(const QString& folder, int stopAt)
{
    int steps = 0;
    WholeFile::faultForTest() = [&](WholeFile::Step step, const QString&) -> int {
        if (changesFolder(step) && ++steps == stopAt)
            throw ClearingStopped{};
        return 0;
    };
    bool finished = true;
    try {
        LeftoverClearing::clear(folder, ExportRuns::RunQuestion());
    } catch (const ClearingStopped&) {
        finished = false;
    } catch (const AppError& e) {
        qWarning("the clearing failed: %s", qPrintable(e.description()));
        finished = false;
    }
    WholeFile::faultForTest() = nullptr;
    return finished;
}

// The folder's files, name and content.
inline QMap<QString, QByteArray> folderFiles(const QString& dir)
{
    QMap<QString, QByteArray> files;
    for (const QString& n : filesIn(dir))
        files.insert(n, fileBytes(QDir(dir).filePath(n)));
    return files;
}

// Copies every file of `from` (hidden ones too) into `to`, each keeping the moment
// of its last change: the clearing knows a run's files by it, as the kill left them.
inline void copyFilesKeepingTimes(const QString& from, const QString& to)
{
    for (const QString& n : filesIn(from)) {
        const QString source = QDir(from).filePath(n), target = QDir(to).filePath(n);
        writeBytes(target, fileBytes(source));
        struct stat st {};
        if (::stat(QFile::encodeName(source).constData(), &st) != 0)
            qFatal("a file to copy cannot be looked at");
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        if (::utimensat(AT_FDCWD, QFile::encodeName(target).constData(), times, 0) != 0)
            qFatal("a copied file's time cannot be set");
    }
}

// KAIRON's start clearing the export folders; its first failure raised.
inline void clearAtStart()
{
    const QList<AppError> failures = ExportFolders::clearAll(ExportRuns::RunQuestion());
    if (!failures.isEmpty())
        throw failures.front();
}

} // namespace
