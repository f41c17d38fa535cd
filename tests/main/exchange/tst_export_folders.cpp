// The folders exports write to, as KAIRON's start clears them and as an export
// meets them: a stamp that cannot be read, the program's own files that are no
// regular files, a long list, and a running export's files beside another
// program's clearing.
#include "AppError.h"
#include "Clock.h"
#include "Database.h"
#include "ExchangeErrors.h"
#include "ExchangeFixture.h"
#include "ExportFolders.h"
#include "ExportRuns.h"
#include "LeftoverClearing.h"
#include "KilledRun.h"
#include "MDataTransport.h"
#include "SubmissionRun.h"
#include "OtherProcesses.h"
#include "PipeRelease.h"
#include "Process.h"
#include "ProgramFolder.h"
#include "Settings.h"
#include "StagedFiles.h"
#include "TestSupport.h"
#include "WholeFile.h"

#include <QDir>
#include <QScopeGuard>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Fixture::fileBytes;
using Fixture::writeBytes;

namespace {

const QString Team = QStringLiteral("01123");

// A fresh program folder with the clock at the export's moment, its athletes ready.
struct ExportFolder : TestFolder {
    ExportFolder()
    {
        Clock::setFixed(QDateTime(QDate(2002, 5, 10), QTime(14, 30, 0)));
        Fixture::team01123();
        Fixture::swimmers();
    }
};

ExportKeys twoAthletes() { return ExportKeys{{Team, 1}, {Team, 2}}; }

bool exportTo(const QString& folder) { return exportSubmission(folder, twoAthletes(), Team, 0, true); }

QStringList namesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The files of an ended run of this machine that put its new set in place and
// left its stamp: Teamdt.csv is the new one, the old one waits aside.
struct LeftSet {
    const KnownIdentity identity;
    const QString ended = Marks::ended();
    QString stamp;
    explicit LeftSet(const QString& dir)
    {
        writeBytes(QDir(dir).filePath(QStringLiteral("Teamdt.csv")), "new T");
        writeBytes(QDir(dir).filePath(QStringLiteral(".Teamdt.csv.old-%1-g7H8i9").arg(ended)), "old T");
        stamp = QDir(dir).filePath(QStringLiteral(".Teamdt.csv.wait-%1-b8C9d0").arg(ended));
    }
};

// The organisation's stamp in the database in use.
QVariant teamStamp()
{
    return fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("エクスポート日付"), QStringLiteral("団体番号 = '01123'"));
}

// Another program exporting into a folder: a child process whose program folder
// is another installation's (its own database), held before its WholeFile step
// numbered `holdAt` (from 1) until released. Its exit: 0 written, 1 refused.
class HeldExport {
public:
    HeldExport(const QString& programFolder, const QString& folder, const ExportKeys& keys, int holdAt)
    {
        if (::pipe(toTest_) != 0 || ::pipe(fromTest_) != 0)
            return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(toTest_[0]);
            ::close(fromTest_[1]);
            ProgramFolder::setPath(programFolder);
            int steps = 0;
            // Held at the steps on the folder's files: listing the folder or taking a
            // lock is no such step (a run held between making its stamp and locking
            // it would be one no other program can tell from an ended run's).
            WholeFile::faultForTest() = [&](WholeFile::Step step, const QString&) {
                if (step == WholeFile::Step::List || step == WholeFile::Step::Lock)
                    return 0;
                if (++steps == holdAt) {
                    char c = 1;
                    if (::write(toTest_[1], &c, 1) == 1)
                        (void)!::read(fromTest_[0], &c, 1);
                }
                return 0;
            };
            int rc = 2;
            try {
                rc = exportSubmission(folder, keys, Team, 0, true) ? 0 : 3;
            } catch (const AppError&) {
                rc = 1;
            } catch (...) {
            }
            ::_exit(rc);
        }
        ::close(toTest_[1]);
        ::close(fromTest_[0]);
        char c = 0;
        held_ = child_ > 0 && ::read(toTest_[0], &c, 1) == 1;
    }
    ~HeldExport() { end(); }
    HeldExport(const HeldExport&) = delete;
    HeldExport& operator=(const HeldExport&) = delete;

    // Whether it is held (false: it ended before that step).
    bool held() const { return held_; }
    // Lets it go on and waits for its end; its exit status.
    int end()
    {
        if (child_ <= 0)
            return -1;
        ::close(fromTest_[1]);
        ::close(toTest_[0]);
        int status = 0;
        ::waitpid(child_, &status, 0);
        child_ = 0;
        exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return exit_;
    }

private:
    int toTest_[2] = {-1, -1};
    int fromTest_[2] = {-1, -1};
    pid_t child_ = -1;
    bool held_ = false;
    int exit_ = -1;
};

} // namespace

class TestExportFolders : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { WholeFile::faultForTest() = nullptr; }

    // A stamp whose text is no stamp (garbage, the NUL bytes a medium can hold
    // after a power cut) or that is no regular file: the start tells the folder and
    // the stamp once and leaves every file there and the folder listed; an export
    // into another folder goes on, one into that folder says what to do.
    void anUnreadableStampLeavesItsFolderAlone_data()
    {
        QTest::addColumn<QByteArray>("stamp"); // empty: a named pipe; "/": a folder
        QTest::addColumn<QString>("why");
        QTest::newRow("garbage") << QByteArray("kein Datum \xff\x01") << QStringLiteral("書き出しの日時ではありません");
        QTest::newRow("NUL bytes") << QByteArray(19, '\0') << QStringLiteral("書き出しの日時ではありません");
        QTest::newRow("a date that is no date") << QByteArray("2002/02/30 14:30:00") << QStringLiteral("書き出しの日時ではありません");
        QTest::newRow("a named pipe") << QByteArray() << QStringLiteral("通常のファイルではないため読み込めません");
        QTest::newRow("a folder") << QByteArray("/") << QStringLiteral("通常のファイルではないため読み込めません");
    }
    void anUnreadableStampLeavesItsFolderAlone()
    {
        QFETCH(QByteArray, stamp);
        QFETCH(QString, why);
        const ExportFolder program;
        const QString chosen = program.file(QStringLiteral("chosen"));
        QVERIFY(QDir().mkpath(chosen));
        QVERIFY(QDir().mkpath(Settings::floppyFolder()));
        const LeftSet left(chosen);
        if (stamp.isEmpty())
            QVERIFY(::mkfifo(QFile::encodeName(left.stamp).constData(), 0600) == 0);
        else if (stamp == "/")
            QVERIFY(QDir().mkdir(left.stamp));
        else
            writeBytes(left.stamp, stamp);
        const PipeRelease release({left.stamp});
        ExportFolders::remember(chosen);
        const QStringList before = namesIn(chosen);

        // The start.
        const QList<AppError> told = ExportFolders::clearAll(ExportRuns::RunQuestion());
        QCOMPARE(told.size(), 1);
        const QString text = told.front().description();
        QVERIFY2(text.startsWith(QStringLiteral("フォルダー %1 には、途中で終わった書き出しの記録が読めない状態で残っています（%2: ")
                                     .arg(chosen, left.stamp)),
                 qPrintable(text));
        QVERIFY2(text.contains(why), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("フォルダーの Teamdt.csv が書き出したい内容か確かめてから、読めない記録を削除して")),
                 qPrintable(text));
        QCOMPARE(namesIn(chosen), before);
        QCOMPARE(fileBytes(QDir(chosen).filePath(QStringLiteral("Teamdt.csv"))), QByteArray("new T"));
        QVERIFY(ExportFolders::toClear().contains(chosen));

        // An export into another folder.
        QVERIFY(exportTo(Settings::floppyFolder()));
        QVERIFY(QFile::exists(QDir(Settings::floppyFolder()).filePath(QStringLiteral("Krnmerdt.csv"))));

        // An export into that folder.
        const AppError e = errorOf([&] { exportTo(chosen); });
        QCOMPARE(e.number(), ExchangeError::PathFileAccess);
        QVERIFY2(e.description().startsWith(text), qPrintable(e.description()));
        QCOMPARE(namesIn(chosen), before);

        // Once the user has deleted the stamp, the set left stays as it is.
        QVERIFY(stamp == "/" ? QDir().rmdir(left.stamp) : QFile::remove(left.stamp));
        QVERIFY(ExportFolders::clearAll(ExportRuns::RunQuestion()).isEmpty());
        QCOMPARE(namesIn(chosen), QStringList{QStringLiteral("Teamdt.csv")});
        QVERIFY(!ExportFolders::toClear().contains(chosen));
    }

    // The program's own files under fixed names that are no regular files (a named
    // pipe, a folder) are refused at once with the reason, never waited on: the
    // list of folders, its lock, the settings file.
    void fixedNameFilesThatAreNoFilesAreRefused_data()
    {
        QTest::addColumn<QString>("name"); // in Data/
        QTest::addColumn<bool>("pipe");    // otherwise a folder
        QTest::newRow("the list, a named pipe") << QStringLiteral("ExportFolders.txt") << true;
        QTest::newRow("the list, a folder") << QStringLiteral("ExportFolders.txt") << false;
        QTest::newRow("the list's lock, a named pipe") << QStringLiteral("ExportFolders.txt.lock") << true;
        QTest::newRow("the list's lock, a folder") << QStringLiteral("ExportFolders.txt.lock") << false;
    }
    void fixedNameFilesThatAreNoFilesAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(bool, pipe);
        const ExportFolder program;
        const QString path = program.file(QStringLiteral("Data/") + name);
        QVERIFY(pipe ? ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 : QDir().mkpath(path));
        const PipeRelease release({path});
        const QString chosen = program.file(QStringLiteral("chosen"));
        QVERIFY(QDir().mkpath(chosen));
        const QString reason = QStringLiteral("%1 は通常のファイルではないため読み込めません").arg(path);

        // An export into a picked folder cannot list it: refused, nothing written.
        const AppError e = errorOf([&] { exportTo(chosen); });
        QVERIFY2(e.description().startsWith(QStringLiteral("書き出し先のフォルダー %1 を一覧 %2 に記録できませんでした。%3")
                                                .arg(chosen, ExportFolders::listPath(), reason)),
                 qPrintable(e.description()));
        QCOMPARE(namesIn(chosen), QStringList{});

        // The start clears the floppy folder all the same, and tells an unreadable list.
        const QString fd = Settings::floppyFolder();
        QVERIFY(QDir().mkpath(fd));
        const KnownIdentity identity;
        const QString aside = QDir(fd).filePath(QStringLiteral(".Teamdt.csv.new-%1-a1B2c3").arg(Marks::ended()));
        writeBytes(aside, "new T");
        const QList<AppError> told = ExportFolders::clearAll(ExportRuns::RunQuestion());
        QVERIFY(!QFile::exists(aside));
        if (name == QLatin1String("ExportFolders.txt")) {
            QCOMPARE(told.size(), 1);
            QVERIFY2(told.front().description().contains(reason), qPrintable(told.front().description()));
        } else {
            QVERIFY(told.isEmpty());
        }
        QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
    }

    // The settings file that is no regular file is never opened: the start is told
    // why (KAIRON then ends), and every setting read meanwhile has its shipped value.
    void aSettingsFileThatIsNoFileIsTold()
    {
        const TestFolder program;
        QVERIFY(Settings::unreadable().isEmpty());
        QVERIFY(::mkfifo(QFile::encodeName(Settings::filePath()).constData(), 0600) == 0);
        const PipeRelease release({Settings::filePath()});
        QCOMPARE(Settings::unreadable(),
                 QStringLiteral("設定ファイル %1 を読み込めません。通常のファイルではないため読み込めません"
                                "（フォルダー、装置、名前付きパイプは読み込みません）。")
                     .arg(Settings::filePath()));
        QCOMPARE(Settings::floppyFolder(), program.file(QStringLiteral("FD")));
        QCOMPARE(Settings::exportFoldersListedBefore(), QStringList{});
    }

    // A settings file the user may not read is told as one that is no file: the
    // start says why (KAIRON then ends) rather than working on the shipped values
    // without a word.
    void aSettingsFileTheUserMayNotReadIsTold()
    {
        const TestFolder program;
        {
            QFile f(Settings::filePath());
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("[General]\nPrintTarget=pdf\n") > 0);
        }
        QVERIFY(Settings::unreadable().isEmpty());
        QVERIFY(QFile::setPermissions(Settings::filePath(), QFile::Permissions()));
        // The superuser reads every file: the file-system identity of an ordinary
        // user, who may search the folders above (the file is the one refused).
        const bool root = ::geteuid() == 0;
        QStringList opened;
        for (QString folder = QFileInfo(Settings::filePath()).absolutePath(); root && folder.size() > 1;
             folder = QFileInfo(folder).absolutePath()) {
            const QFile::Permissions p = QFile::permissions(folder);
            if (!(p & QFile::ExeOther)) {
                QFile::setPermissions(folder, p | QFile::ExeOther);
                opened << folder;
            }
        }
        if (root)
            ::setfsuid(65534);
        const QString told = Settings::unreadable();
        if (root)
            ::setfsuid(0);
        for (const QString& folder : opened)
            QFile::setPermissions(folder, QFile::permissions(folder) & ~QFile::ExeOther);
        QFile::setPermissions(Settings::filePath(), QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(told, QStringLiteral("設定ファイル %1 を読み込めません。ファイルを読み込む権限がありません。")
                           .arg(Settings::filePath()));
    }

    // A list of many folders is read and written once by the start, however many
    // of them it finds clear; those not there stay, in their order.
    void aLongListIsWrittenOnce()
    {
        const TestFolder program;
        QStringList lines, staying;
        for (int i = 0; i < 20000; ++i) {
            const QString folder = program.file(QStringLiteral("picked/%1").arg(i));
            if (i % 10 == 0)
                QVERIFY(QDir().mkpath(folder));
            else
                staying << folder;
            lines << folder;
        }
        writeBytes(ExportFolders::listPath(), lines.join(QLatin1Char('\n')).toUtf8() + '\n');
        int written = 0;
        WholeFile::faultForTest() = [&written](WholeFile::Step step, const QString& path) {
            if (step == WholeFile::Step::Rename && path == ExportFolders::listPath())
                ++written;
            return 0;
        };
        QVERIFY(ExportFolders::clearAll(ExportRuns::RunQuestion()).isEmpty());
        QCOMPARE(written, 1);
        QCOMPARE(fileBytes(ExportFolders::listPath()), staying.join(QLatin1Char('\n')).toUtf8() + '\n');
        // Nothing left to clear: the list is not written again.
        QVERIFY(ExportFolders::clearAll(ExportRuns::RunQuestion()).isEmpty());
        QCOMPARE(written, 1);
    }

    // A file of the set that the disk cannot flush is named with the cause the
    // system gives (a disk failing a write is not a disk "not ready").
    void aFlushThatFailsSaysWhy_data()
    {
        QTest::addColumn<int>("err");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("why");
        QTest::newRow("the disk failing") << EIO << int(RunError::DiskNotReady) << QStringLiteral("ディスクの読み書きに失敗しました。");
        QTest::newRow("the disk full") << ENOSPC << int(RunError::DiskFull) << QStringLiteral("ディスクの空き容量が足りません。");
        QTest::newRow("a read-only disk") << EROFS << int(RunError::PermissionDenied) << QStringLiteral("読み取り専用のディスクです。");
    }
    void aFlushThatFailsSaysWhy()
    {
        QFETCH(int, err);
        QFETCH(int, number);
        QFETCH(QString, why);
        const ExportFolder program;
        const QString out = program.file(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        WholeFile::faultForTest() = [err](WholeFile::Step step, const QString& path) {
            return step == WholeFile::Step::Sync && QFileInfo(path).fileName().startsWith(QLatin1String(".Krnmerdt.csv.new-"))
                       ? err
                       : 0;
        };
        const AppError e = errorOf([&] { exportTo(out); });
        QCOMPARE(e.number(), number);
        QVERIFY2(e.description().startsWith(QStringLiteral("%1 を書き出せません。%2\n%3")
                                                .arg(QDir(out).filePath(QStringLiteral("Krnmerdt.csv")), why,
                                                     StagedFiles::folderUnchanged())),
                 qPrintable(e.description()));
        QCOMPARE(e.source(), QStringLiteral("MDataTransport::WriteFile_Swimmer"));
        QCOMPARE(namesIn(out), QStringList{});
    }

    // A step that fails on the run's stamp names the stamp, and one that fails to
    // look at a file of the set tells why; neither is taken for another program's
    // doing. The folder is left as it was.
    void aStepThatFailsNamesItsFile_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("on");    // the name the step fails on: a prefix of a hidden name, or the file's own
        QTest::addColumn<int>("nth");       // the call of that step on that name that fails
        QTest::addColumn<int>("err");
        QTest::addColumn<QString>("says");  // %1 the folder, %2 the name the step failed on
        using S = WholeFile::Step;
        const QString made = QStringLiteral("書き出しの記録 %1/.Teamdt.csv.wait-… を作れません。");
        QTest::newRow("the stamp not made") << int(S::Create) << ".Teamdt.csv.wait-" << 1 << EACCES
                                            << made + "書き込みが許可されていません。";
        QTest::newRow("the stamp made not to be looked at") << int(S::Identify) << ".Teamdt.csv.wait-" << 1 << EIO
                                                            << made + "ディスクの読み書きに失敗しました。";
        QTest::newRow("the stamp's record not written") << int(S::Write) << ".Teamdt.csv.wait-" << 1 << ENOSPC
                                                        << "書き出しの記録 %2 を書き込めません。ディスクの空き容量が足りません。";
        QTest::newRow("the stamp's record not flushed") << int(S::Sync) << ".Teamdt.csv.wait-" << 1 << EIO
                                                        << "書き出しの記録 %2 を書き込めません。ディスクの読み書きに失敗しました。";
        QTest::newRow("the stamp not to be looked at before the commit")
            << int(S::Identify) << ".Teamdt.csv.wait-" << 2 << EIO
            << "書き出しの記録 %2 を確かめられません。ディスクの読み書きに失敗しました。";
        QTest::newRow("the new file not to be looked at") << int(S::Identify) << ".Teamdt.csv.new-" << 1 << EIO
                                                          << "%1/Teamdt.csv を書き出せません。ディスクの読み書きに失敗しました。";
        QTest::newRow("the file put in place not to be looked at")
            << int(S::Identify) << "Teamdt.csv" << 1 << ENOMEM << "%1/Teamdt.csv を書き出せません。メモリーが足りません。";
    }
    void aStepThatFailsNamesItsFile()
    {
        QFETCH(int, step);
        QFETCH(QString, on);
        QFETCH(int, nth);
        QFETCH(int, err);
        QFETCH(QString, says);
        const ExportFolder program;
        const QString out = program.file(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        const QVariant stampBefore = fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("エクスポート日付"),
                                             QStringLiteral("団体番号 = '01123'"));
        QString failedOn;
        int calls = 0;
        WholeFile::faultForTest() = [&](WholeFile::Step s, const QString& path) {
            const QString name = QFileInfo(path).fileName();
            if (int(s) != step || QFileInfo(path).absolutePath() != out || !(name == on || (on.startsWith(QLatin1Char('.')) && name.startsWith(on))))
                return 0;
            if (++calls != nth)
                return 0;
            failedOn = path;
            return err;
        };
        const AppError e = errorOf([&] { exportTo(out); });
        QVERIFY(!failedOn.isEmpty());
        const QString expected = QString(says)
                                     .replace(QStringLiteral("%1"), out)
                                     .replace(QStringLiteral("%2"), failedOn)
                                     .replace(QStringLiteral("%3"), QString::fromLocal8Bit(std::strerror(err))) +
                                 QStringLiteral("\n") + StagedFiles::folderUnchanged();
        QVERIFY2(e.description().startsWith(expected), qPrintable(e.description() + QStringLiteral(" / ") + expected));
        QCOMPARE(e.source(), QStringLiteral("MDataTransport::WriteFile_Team"));
        QCOMPARE(namesIn(out), QStringList{});
        QCOMPARE(fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("エクスポート日付"), QStringLiteral("団体番号 = '01123'")),
                 stampBefore);
    }

    // Another program's clearing that takes a running export's files for those of
    // an ended run (two machines of one name without identity see each other so)
    // finds its stamp locked and leaves them; the export completes. A set undone
    // under an export all the same (by a program that takes no locks) makes the
    // export fail before its stamps commit, the folder as it was.
    void aRunningExportIsNeverTakenNorSaidDoneWhenUndone_data()
    {
        QTest::addColumn<bool>("undoneByHand");
        QTest::newRow("another program's clearing") << false;
        QTest::newRow("the set undone under the export") << true;
    }
    void aRunningExportIsNeverTakenNorSaidDoneWhenUndone()
    {
        QFETCH(bool, undoneByHand);
        const ExportFolder program;
        const KnownIdentity identity;
        const QString out = program.file(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        writeBytes(QDir(out).filePath(QStringLiteral("Teamdt.csv")), "earlier team");
        writeBytes(QDir(out).filePath(QStringLiteral("Krnmerdt.csv")), "earlier athletes");
        const QVariant stampBefore = fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("エクスポート日付"),
                                             QStringLiteral("団体番号 = '01123'"));
        // The other machine's own database, where this export's stamp never commits.
        QTemporaryDir otherMachine;
        QVERIFY(QDir().mkpath(otherMachine.filePath(QStringLiteral("Data"))));
        QVERIFY(QFile::copy(databasePath(DbFile::Main), otherMachine.filePath(QStringLiteral("Data/MINAMODB.mdb"))));
        const QString ended = Marks::ended();
        int placed = 0;
        int clearing = -1; // the other program's exit: 0 clear, 1 not clear, 2 failed
        WholeFile::faultForTest() = [&](WholeFile::Step step, const QString& path) {
            if (step == WholeFile::Step::Rename && QFileInfo(path).absolutePath() == out &&
                !QFileInfo(path).fileName().startsWith(QLatin1Char('.')))
                ++placed;
            if (step != WholeFile::Step::SyncFolder || placed != 2 || clearing != -1)
                return 0;
            if (undoneByHand) {
                // What a clearing that ignores the stamp does: the old set back, the stamp gone.
                for (const QString& n : namesIn(out)) {
                    const QString p = QDir(out).filePath(n);
                    if (n.contains(QLatin1String(".old-")))
                        ::rename(QFile::encodeName(p).constData(),
                                 QFile::encodeName(QDir(out).filePath(n.section(QLatin1Char('.'), 1, 2))).constData());
                    else if (n.contains(QLatin1String(".wait-")))
                        QFile::remove(p);
                }
                clearing = 0;
                return 0;
            }
            // The other machine sees this run's names under its own reading of them:
            // links named with an ended run's mark, the same files.
            for (const QString& n : namesIn(out))
                if (n.startsWith(QLatin1Char('.')) &&
                    ::link(QFile::encodeName(QDir(out).filePath(n)).constData(),
                           QFile::encodeName(QDir(out).filePath(QString(n).replace(Process::ownMark(), ended))).constData()) != 0)
                    return EIO;
            const pid_t child = ::fork();
            if (child == 0) {
                ProgramFolder::setPath(otherMachine.path());
                int rc = 2;
                try {
                    rc = LeftoverClearing::clear(out, ExportRuns::RunQuestion()).clear ? 0 : 1;
                } catch (...) {
                }
                ::_exit(rc);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            clearing = WIFEXITED(status) ? WEXITSTATUS(status) : 3;
            return 0;
        };
        if (undoneByHand) {
            const AppError e = errorOf([&] { exportTo(out); });
            QVERIFY2(e.description().startsWith(QStringLiteral("書き出したファイル %1 が、書き出しの途中でほかのプログラムに取り除かれたため、"
                                                               "書き出しを終えられませんでした。\n%2")
                                                    .arg(QDir(out).filePath(QStringLiteral("Teamdt.csv")), StagedFiles::folderUnchanged())),
                     qPrintable(e.description()));
            QCOMPARE(namesIn(out), (QStringList{QStringLiteral("Krnmerdt.csv"), QStringLiteral("Teamdt.csv")}));
            QCOMPARE(fileBytes(QDir(out).filePath(QStringLiteral("Teamdt.csv"))), QByteArray("earlier team"));
            QCOMPARE(fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("エクスポート日付"), QStringLiteral("団体番号 = '01123'")),
                     stampBefore);
            return;
        }
        QVERIFY(exportTo(out));
        QCOMPARE(clearing, 1);
        QCOMPARE(fileBytes(QDir(out).filePath(QStringLiteral("Teamdt.csv"))), Fixture::golden("teamdt_01123.csv"));
        QCOMPARE(fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("エクスポート日付"), QStringLiteral("団体番号 = '01123'")),
                 QVariant(QStringLiteral("2002-05-10 14:30:00")));
    }

    // Two programs exporting into one folder (two installations on one computer,
    // or two computers sharing the folder), the first held at each of its file
    // steps while the second exports: while the first holds its stamp there, the
    // second waits and is then refused, naming the folder, its stamps and the
    // folder untouched; otherwise it exports. The first then ends as it would
    // have, and the folder holds the whole set of the export that ended last,
    // nothing else beside it.
    void twoProgramsExportingIntoOneFolder()
    {
        StagedFiles::othersWait() = std::chrono::milliseconds(50);
        const auto waitAgain = qScopeGuard([] { StagedFiles::othersWait() = std::chrono::milliseconds(10000); });
        const ExportKeys firstKeys{{Team, 1}};
        // Whose athlete file it is: the first program's holds one athlete, the second's two.
        const auto athletes = [](const QString& dir) {
            return fileBytes(QDir(dir).filePath(QStringLiteral("Krnmerdt.csv"))).count('\n') - 1;
        };
        const ExportFolder program;
        QTemporaryDir other;
        QVERIFY(QDir().mkpath(other.filePath(QStringLiteral("Data"))));
        QVERIFY(QFile::copy(databasePath(DbFile::Main), other.filePath(QStringLiteral("Data/MINAMODB.mdb"))));
        bool finished = false;
        for (int holdAt = 1; !finished; ++holdAt) {
            QVERIFY(holdAt < 200);
            const QString out = program.file(QStringLiteral("out"));
            QVERIFY(QDir(out).removeRecursively() && QDir().mkpath(out));
            writeBytes(QDir(out).filePath(QStringLiteral("Teamdt.csv")), "earlier team");
            writeBytes(QDir(out).filePath(QStringLiteral("Krnmerdt.csv")), "earlier athletes");
            const QVariant stampBefore = teamStamp();
            const QString when = QStringLiteral("the first held at its step %1").arg(holdAt);

            HeldExport first(other.path(), out, firstKeys, holdAt);
            finished = !first.held();
            const QStringList before = namesIn(out);
            const bool stampHeld = std::any_of(before.begin(), before.end(),
                                               [](const QString& n) { return n.contains(QLatin1String(".wait-")); });
            const QByteArray athletesBefore = fileBytes(QDir(out).filePath(QStringLiteral("Krnmerdt.csv")));
            const qsizetype linesBefore = athletes(out);
            const AppError second = errorOf([&] { QVERIFY(exportTo(out)); });
            if (stampHeld) {
                QCOMPARE(second.number(), ExchangeError::PathFileAccess);
                QVERIFY2(second.description().startsWith(QStringLiteral("フォルダー %1 には、ほかのプログラムが書き出しています（書き出しの記録 ")
                                                             .arg(QDir::toNativeSeparators(out))),
                         qPrintable(when + QLatin1Char(' ') + second.description()));
                QVERIFY2(second.description().contains(StagedFiles::folderUnchanged()), qPrintable(second.description()));
                QCOMPARE(namesIn(out), before);
                QCOMPARE(fileBytes(QDir(out).filePath(QStringLiteral("Krnmerdt.csv"))), athletesBefore);
                QCOMPARE(teamStamp(), stampBefore);
            } else {
                QVERIFY2(second.number() == 0, qPrintable(when + QLatin1Char(' ') + second.description()));
                QVERIFY(teamStamp() != stampBefore);
            }
            QVERIFY2(first.end() == 0, qPrintable(when));
            // The set put in place last: the first's, unless it was in place
            // already (its stamp gone) when the second exported.
            const bool secondLast = !stampHeld && linesBefore == 1;
            QCOMPARE(namesIn(out), (QStringList{QStringLiteral("Krnmerdt.csv"), QStringLiteral("Teamdt.csv")}));
            QVERIFY2(athletes(out) == (secondLast ? 2 : 1), qPrintable(when));
            if (QTest::currentTestFailed())
                return;
        }
    }

    // A held export whose new files another program took away and replaced (one
    // that takes no locks) puts its old files back onto no name that holds
    // another's file: that file stays, and the message says so.
    void anUndoNeverPutsBackOverAnotherProgramsFile()
    {
        const ExportFolder program;
        const QString out = program.file(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        writeBytes(QDir(out).filePath(QStringLiteral("Teamdt.csv")), "earlier team");
        writeBytes(QDir(out).filePath(QStringLiteral("Krnmerdt.csv")), "earlier athletes");
        const QVariant stampBefore = teamStamp();
        int placed = 0;
        bool replaced = false;
        WholeFile::faultForTest() = [&](WholeFile::Step step, const QString& path) {
            if (step == WholeFile::Step::Rename && !QFileInfo(path).fileName().startsWith(QLatin1Char('.')) &&
                QFileInfo(path).absolutePath() == out)
                ++placed;
            if (step == WholeFile::Step::SyncFolder && placed == 2 && !replaced) {
                // Another program's files over this run's, as a rename puts them.
                replaced = true;
                for (const char* name : {"Teamdt.csv", "Krnmerdt.csv"}) {
                    const QString temp = QDir(out).filePath(QStringLiteral("others"));
                    writeBytes(temp, QByteArray("another's ") + name);
                    ::rename(QFile::encodeName(temp).constData(),
                             QFile::encodeName(QDir(out).filePath(QString::fromLatin1(name))).constData());
                }
            }
            return 0;
        };
        const AppError e = errorOf([&] { exportTo(out); });
        WholeFile::faultForTest() = nullptr;
        QVERIFY(replaced);
        QVERIFY2(e.description().contains(QStringLiteral("%1 には、書き出しの途中でほかのプログラムが書き出したファイルがあり、そのままにしてあります。")
                                              .arg(QDir(out).filePath(QStringLiteral("Teamdt.csv")))),
                 qPrintable(e.description()));
        QCOMPARE(namesIn(out), (QStringList{QStringLiteral("Krnmerdt.csv"), QStringLiteral("Teamdt.csv")}));
        QCOMPARE(fileBytes(QDir(out).filePath(QStringLiteral("Teamdt.csv"))), QByteArray("another's Teamdt.csv"));
        QCOMPARE(fileBytes(QDir(out).filePath(QStringLiteral("Krnmerdt.csv"))), QByteArray("another's Krnmerdt.csv"));
        QCOMPARE(teamStamp(), stampBefore);
    }

    // The record of a run of another installation (or computer): this database
    // cannot tell whether it committed, so its files stay, the folder stays
    // listed, and an export into it is refused saying why, never written over
    // a set that run's own start will settle.
    void anotherInstallationsRunIsLeftToIt()
    {
        const ExportFolder program;
        QVERIFY(QDir().mkpath(Settings::floppyFolder()));
        QVERIFY(exportTo(Settings::floppyFolder())); // this installation's mark made
        const QString chosen = program.file(QStringLiteral("chosen"));
        QVERIFY(QDir().mkpath(chosen));
        const LeftSet left(chosen);
        writeBytes(left.stamp, "2002/05/10 14:30:00 0123456789abcdef0123456789abcdef");
        ExportFolders::remember(chosen);
        const QStringList before = namesIn(chosen);
        // The start tells it, with what the user can do.
        const QList<AppError> told = ExportFolders::clearAll(ExportRuns::RunQuestion());
        QCOMPARE(told.size(), 1);
        const QString text = told.front().description();
        QVERIFY2(text.startsWith(QStringLiteral("フォルダー %1 には、途中で終わった書き出しのファイルが残っています。").arg(chosen)),
                 qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("名前が「.」で始まる次のファイルを削除して下さい（今ある Teamdt.csv がそのまま残ります）：%1、%2")
                                   .arg(QFileInfo(left.stamp).fileName(), QStringLiteral(".Teamdt.csv.old-%1-g7H8i9").arg(left.ended))) ||
                     text.endsWith(QStringLiteral("名前が「.」で始まる次のファイルを削除して下さい（今ある Teamdt.csv がそのまま残ります）：%1、%2")
                                       .arg(QStringLiteral(".Teamdt.csv.old-%1-g7H8i9").arg(left.ended), QFileInfo(left.stamp).fileName())),
                 qPrintable(text));
        QCOMPARE(namesIn(chosen), before);
        QVERIFY(ExportFolders::toClear().contains(chosen));
        const AppError e = errorOf([&] { exportTo(chosen); });
        QCOMPARE(e.number(), ExchangeError::PathFileAccess);
        QVERIFY2(e.description().startsWith(text), qPrintable(e.description()));
        QCOMPARE(namesIn(chosen), before);

        // Done as the text says (that KAIRON gone): the files named deleted, the next
        // start finds the folder clear and an export goes on.
        QVERIFY(QFile::remove(left.stamp));
        QVERIFY(QFile::remove(QDir(chosen).filePath(QStringLiteral(".Teamdt.csv.old-%1-g7H8i9").arg(left.ended))));
        QVERIFY(ExportFolders::clearAll(ExportRuns::RunQuestion()).isEmpty());
        QVERIFY(!ExportFolders::toClear().contains(chosen));
        QVERIFY(exportTo(chosen));
    }

    // Each run of one installation takes a stamp of its own, even in the second
    // of another: an export killed before its commit is not taken for committed
    // because another committed in its second, and the next start puts the old
    // files back. An export that failed gives its second back.
    void aKilledRunIsNotTakenForAnotherOfItsSecond()
    {
        const ExportFolder program;
        const QString killedInto = program.file(QStringLiteral("killed"));
        QVERIFY(QDir().mkpath(killedInto));
        writeBytes(QDir(killedInto).filePath(QStringLiteral("Teamdt.csv")), "earlier team");
        writeBytes(QDir(killedInto).filePath(QStringLiteral("Krnmerdt.csv")), "earlier athletes");
        const KilledRunEnd end = runUntilKilled([&](const std::function<void()>& kill) {
            int placed = 0;
            WholeFile::faultForTest() = [&](WholeFile::Step step, const QString& path) {
                if (step == WholeFile::Step::Rename && QFileInfo(path).absolutePath() == killedInto &&
                    !QFileInfo(path).fileName().startsWith(QLatin1Char('.')))
                    ++placed;
                if (step == WholeFile::Step::SyncFolder && placed == 2)
                    kill(); // every new file in place, the stamps not committed
                return 0;
            };
            exportTo(killedInto);
        });
        QCOMPARE(end, KilledRunEnd::Killed);
        // A failed export, then another that commits, in the same second (the clock stands).
        const QString out = program.file(QStringLiteral("out"));
        QVERIFY(errorOf([&] { exportTo(program.file(QStringLiteral("missing"))); }).number() != 0);
        QVERIFY(QDir().mkpath(out));
        QVERIFY(exportTo(out));
        QCOMPARE(teamStamp(), QVariant(QStringLiteral("2002-05-10 14:30:01")));
        // KAIRON's start.
        QVERIFY(ExportFolders::clearAll(ExportRuns::RunQuestion()).isEmpty());
        QCOMPARE(namesIn(killedInto), (QStringList{QStringLiteral("Krnmerdt.csv"), QStringLiteral("Teamdt.csv")}));
        QCOMPARE(fileBytes(QDir(killedInto).filePath(QStringLiteral("Teamdt.csv"))), QByteArray("earlier team"));
        QCOMPARE(fileBytes(QDir(killedInto).filePath(QStringLiteral("Krnmerdt.csv"))), QByteArray("earlier athletes"));
    }

    // A run made while the clock stood years ahead does not carry later runs'
    // stamps with it once the clock is put right; runs in one second still take
    // one second each.
    void aClockPutRightStampsByTheClock()
    {
        const ExportFolder program;
        const QString out = program.file(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        Clock::setFixed(QDateTime(QDate(2031, 5, 10), QTime(14, 30, 0)));
        QVERIFY(exportTo(out));
        QCOMPARE(teamStamp(), QVariant(QStringLiteral("2031-05-10 14:30:00")));
        Clock::setFixed(QDateTime(QDate(2002, 5, 10), QTime(14, 30, 0)));
        QVERIFY(exportTo(out));
        QCOMPARE(teamStamp(), QVariant(QStringLiteral("2002-05-10 14:30:00")));
        QVERIFY(exportTo(out));
        QCOMPARE(teamStamp(), QVariant(QStringLiteral("2002-05-10 14:30:01")));
    }
};

QTEST_MAIN(TestExportFolders)
#include "tst_export_folders.moc"
