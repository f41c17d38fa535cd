#include "AppError.h"
#include "FileErrors.h"
#include "WholeFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Makes the steps named fail with EIO while it lives.
struct Failing {
    explicit Failing(WholeFile::Step step)
    {
        WholeFile::faultForTest() = [step](WholeFile::Step s, const QString&) { return s == step ? EIO : 0; };
    }
    ~Failing() { WholeFile::faultForTest() = nullptr; }
};

} // namespace

Q_DECLARE_METATYPE(WholeFile::Step)

class TestWholeFile : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { WholeFile::faultForTest() = nullptr; }

    // A file written whole replaces the old one and leaves nothing beside it,
    // whoever wrote its content.
    void replacesTheOldFile_data()
    {
        QTest::addColumn<bool>("hidden");   // a hidden name made at once, or a numbered one
        QTest::addColumn<bool>("byOther");  // the content written by another writer
        QTest::newRow("hidden name, written here") << true << false;
        QTest::newRow("numbered name, written here") << false << false;
        QTest::newRow("numbered name, written by another writer") << false << true;
    }
    void replacesTheOldFile()
    {
        QFETCH(bool, hidden);
        QFETCH(bool, byOther);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("Krnmerdt.csv"));
        writeBytes(target, "old");
        {
            WholeFile file = hidden ? WholeFile::hiddenBeside(target, QLatin1String("new"))
                                    : WholeFile(WholeFile::numberedName(dir.path(), QStringLiteral("KRNMERBK")));
            if (hidden)
                QVERIFY(QFileInfo(file.path()).fileName().startsWith(QStringLiteral(".Krnmerdt.csv.new-")));
            else
                QVERIFY(QFileInfo(file.path()).fileName().endsWith(QStringLiteral(".tmp")));
            QCOMPARE(QFileInfo(file.path()).absolutePath(), QFileInfo(target).absolutePath());
            if (byOther)
                writeBytes(file.path(), "new");
            else {
                QVERIFY(hidden || file.create());
                QVERIFY(file.write("new"));
            }
            QVERIFY(file.putInPlace(target));
            QVERIFY(file.placed());
        }
        QCOMPARE(bytesOf(target), QByteArray("new"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Krnmerdt.csv")});
    }

    // Each step that fails says so with its error; the old file stays whole and,
    // once the file is given up, no temporary file is left. A flush of the folder
    // that fails comes after the rename: the new file then stands.
    void eachStepThatFails_data()
    {
        QTest::addColumn<WholeFile::Step>("step");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("making the file") << WholeFile::Step::Create << false;
        QTest::newRow("writing") << WholeFile::Step::Write << false;
        QTest::newRow("flushing the file") << WholeFile::Step::Sync << false;
        QTest::newRow("renaming") << WholeFile::Step::Rename << false;
        QTest::newRow("flushing the folder") << WholeFile::Step::SyncFolder << true;
    }
    void eachStepThatFails()
    {
        QFETCH(WholeFile::Step, step);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("KrnVerDat.txt"));
        writeBytes(target, "old");
        // Made at once under a hidden name, made by create(), or made and written
        // by another writer (which meets no step of ours before the flush).
        for (const int how : {0, 1, 2}) {
            if (how == 2 && (step == WholeFile::Step::Create || step == WholeFile::Step::Write))
                continue;
            {
                WholeFile file = how == 0 ? WholeFile::hiddenBeside(target, QLatin1String("new"))
                                          : WholeFile(WholeFile::numberedName(dir.path(), QStringLiteral("MINAMODB")));
                if (how == 2)
                    writeBytes(file.path(), "new");
                const Failing failing(step);
                if (how == 0 && step == WholeFile::Step::Create) {
                    // The hidden name is made with the object: made again under the fault.
                    WholeFile again = WholeFile::hiddenBeside(target, QLatin1String("new"));
                    QVERIFY(again.path().isEmpty());
                    QCOMPARE(again.error(), EIO);
                } else {
                    const bool done = (how != 1 || file.create()) && (how == 2 || file.write("new")) &&
                                      file.putInPlace(target);
                    QVERIFY(!done);
                    QCOMPARE(file.error(), EIO);
                    QCOMPARE(file.failedStep(), step);
                    QCOMPARE(file.placed(), replaced);
                }
            }
            QCOMPARE(bytesOf(target), replaced ? QByteArray("new") : QByteArray("old"));
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("KrnVerDat.txt")});
            writeBytes(target, "old");
        }
    }

    // A temporary file that cannot be removed is reported, and stays for the
    // leftovers' clearing.
    void removalThatFails()
    {
        QTemporaryDir dir;
        WholeFile file = WholeFile::hiddenBeside(dir.filePath(QStringLiteral("Teamdt.csv")), QLatin1String("new"));
        QVERIFY(file.write("half"));
        {
            const Failing failing(WholeFile::Step::Remove);
            QVERIFY(!file.discard());
            QCOMPARE(file.error(), EIO);
        }
        QVERIFY(QFile::exists(file.path()));
        QVERIFY(file.discard());
        QVERIFY(!QFile::exists(file.path()));
    }

    // A special file that cannot be flushed (EINVAL: here a pipe) has nothing
    // waiting to be written: the flush counts as done. A regular file that cannot
    // be flushed (here one of the system's own files, which refuses with EINVAL as
    // a file system without flushing does) may not be on the disk: a failure, as is
    // any other error.
    void flushThatTheSystemCannotMake()
    {
        int fds[2];
        QCOMPARE(::pipe(fds), 0);
        QVERIFY(WholeFile::sync(fds[1], QStringLiteral("pipe")));
        ::close(fds[0]);
        ::close(fds[1]);
        QVERIFY(!WholeFile::sync(fds[1], QStringLiteral("closed")));
        QCOMPARE(errno, EBADF);

        const int regular = ::open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
        QVERIFY(regular >= 0);
        struct stat st {};
        QCOMPARE(::fstat(regular, &st), 0);
        QVERIFY(S_ISREG(st.st_mode));
        const bool flushed = WholeFile::sync(regular, QStringLiteral("/proc/self/stat"));
        const int err = errno;
        ::close(regular);
        QVERIFY(!flushed);
        QCOMPARE(err, EINVAL);
    }

    // The reasons the file steps fail with are told in the program's Japanese
    // words, never in the system's English ones, whatever the error; the disk's
    // own troubles keep their error numbers.
    void failuresAreToldInJapanese_data()
    {
        QTest::addColumn<int>("err");
        QTest::addColumn<QString>("reason");  // empty: any text without a Latin letter
        QTest::addColumn<int>("number");
        QTest::newRow("busy") << EBUSY << QStringLiteral("ほかのプログラムか装置が使用中です。") << int(RunError::PathFileAccess);
        QTest::newRow("no memory") << ENOMEM << QStringLiteral("メモリーが足りません。") << int(RunError::PathFileAccess);
        QTest::newRow("too many open files") << EMFILE << QString() << int(RunError::PathFileAccess);
        QTest::newRow("too many files open in the system") << ENFILE << QString() << int(RunError::PathFileAccess);
        QTest::newRow("interrupted") << EINTR << QString() << int(RunError::PathFileAccess);
        QTest::newRow("a network folder gone") << ESTALE << QString() << int(RunError::DiskNotReady);
        QTest::newRow("disk full") << ENOSPC << QStringLiteral("ディスクの空き容量が足りません。") << int(RunError::DiskFull);
        QTest::newRow("an error of no name") << 4095 << QStringLiteral("ファイルを扱えませんでした（エラー番号 4095）。")
                                             << int(RunError::PathFileAccess);
    }
    void failuresAreToldInJapanese()
    {
        QFETCH(int, err);
        QFETCH(QString, reason);
        QFETCH(int, number);
        const QString told = FileErrors::reason(err);
        if (!reason.isEmpty())
            QCOMPARE(told, reason);
        static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        QVERIFY2(!latin.match(told).hasMatch(), qPrintable(told));
        QCOMPARE(FileErrors::number(err), number);
    }
};

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_whole_file.moc"
