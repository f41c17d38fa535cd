#include "AppError.h"
#include "BackupFiles.h"
#include "BuckUpData.h"
#include "Database.h"
#include "FailingCalls.h"
#include "FailingDisk.h"
#include "FieldLimits.h"
#include "MaintenanceFixture.h"
#include "OpenHandles.h"
#include "OtherProcesses.h"
#include "PipeRelease.h"
#include "Process.h"
#include "ReadOnlyPath.h"
#include "State.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace Fixture;

namespace {

// Two organisations with athletes and relay entries, and the shared tables.
void twoTeams()
{
    FixtureRows rows;
    team(QStringLiteral("13001"), QStringLiteral("一"), QStringLiteral("2.0"));
    team(QStringLiteral("27'02"), QStringLiteral("二"));
    team(QStringLiteral(""), QStringLiteral("番号なし"), QStringLiteral(""));
    swimmer({QStringLiteral("13001"), QStringLiteral("甲乙　丙丁　　　")});
    swimmer({QStringLiteral("27'02"), QStringLiteral("戊　　　己")});
    swimmer({QStringLiteral("13001"), QStringLiteral("甲丙")});
    swimmer({QStringLiteral("27'02"), QStringLiteral("乙丁")});
    relay(QStringLiteral("13001"), 1);
    relay(QStringLiteral("27'02"), 2);
    sharedRows();
}

QStringList everything(const QString& path)
{
    QStringList all;
    for (const QString& t : allTables())
        all << t << dump(path, t);
    return all;
}

// Whether a message carries the engine's own English.
bool hasEngineText(const QString& text)
{
    for (const char* engine : {"unable", "malformed", "I/O", "error code", "database", "disk image"})
        if (text.contains(QLatin1String(engine), Qt::CaseInsensitive))
            return true;
    return false;
}

QStringList leftovers(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.tmp"), QStringLiteral("*.new")}, QDir::Files);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// twoTeams() with 100000 more athletes of 13001, enough for the engine's steps to
// tell progress, and its whole backup: made once (before the test's own folder)
// and written into each progress case's folder.
struct LargeInstallation {
    QByteArray main;
    QByteArray backup;
};
const LargeInstallation& largeInstallation()
{
    static const LargeInstallation made = [] {
        TestFolder folder;
        twoTeams();
        Db(DbFile::Main).execute(QStringLiteral(
            "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 100000) "
            "INSERT INTO 競技者情報 (団体番号, 氏名漢字, 男女性別, 生年月日, 長水TIME) "
            "SELECT '13001', '選手' || n, '1', '2000/01/01', printf('%0176d', n) FROM k"));
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        BuckUpData::Krn_BuckUp(fd);
        auto bytes = [](const QString& path) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                qFatal("cannot read %s", qPrintable(path));
            return f.readAll();
        };
        return LargeInstallation{bytes(mainPath()), bytes(fd + QStringLiteral("/KRNMERBK.mdb"))};
    }();
    return made;
}

// Writes beyond `bytes` fail while it lives, as on a full disk.
class DiskFull {
public:
    explicit DiskFull(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = old_;
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~DiskFull()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

// Runs statements on a database file through a connection of its own, as a
// hand that makes a file outside the system would; `value` is bound to the
// statements' ":value".
void sqlOn(const QString& path, const QStringList& statements, const QVariant& value = {})
{
    PrivateDb db(path);
    // The file is a test's own: no wait for the disk at each statement.
    db.execute(QStringLiteral("PRAGMA synchronous=OFF"));
    for (const QString& sql : statements) {
        Query q(db, sql);
        if (sql.contains(QLatin1String(":value")))
            q.bind(QStringLiteral(":value"), value);
        q.exec();
    }
}

// Makes the file at `path` afresh with the same objects, its text in UTF-16.
void inUtf16(const QString& path)
{
    QStringList statements{QStringLiteral("PRAGMA encoding = 'UTF-16le'")};
    {
        Db db(path);
        Query q(db, QStringLiteral("SELECT sql FROM sqlite_schema WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite%' "
                                   "ORDER BY rowid"));
        q.exec();
        while (q.next())
            statements << q.text(QStringLiteral("sql"));
    }
    QVERIFY(QFile::remove(path));
    sqlOn(path, statements);
}

// A socket bound at `path` (left bound for the test's life).
bool bindSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    if (fd < 0 || native.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    return ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

// Makes `path` an entry that is no regular file: "pipe" a named pipe, "folder" a
// folder, "device" a link to /dev/zero.
bool makeNoFile(const QString& path, const QString& kind)
{
    if (kind == QLatin1String("pipe"))
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path);
    return QFile::link(QStringLiteral("/dev/zero"), path);
}

// One of the file steps fails at its n-th call while it lives.
class FailingStep {
public:
    FailingStep(WholeFile::Step step, int failAt)
    {
        WholeFile::faultForTest() = [step, failAt, calls = 0](WholeFile::Step s, const QString&) mutable {
            return s == step && ++calls == failAt ? EIO : 0;
        };
    }
    ~FailingStep() { WholeFile::faultForTest() = nullptr; }
};

// The engine's side files of an earlier backup that another program opened and
// changed (every athlete renamed "古い名前<n>"), as that program left them beside it:
// `kind` "log" its write-ahead log, "journal" the hot journal of a transaction cut
// short. Made from a copy of `backup` in `scratch`; suffix -> bytes.
QMap<QString, QByteArray> staleSideFiles(const QString& backup, const QString& kind, const QString& scratch)
{
    QDir().mkpath(scratch);
    const QString old = scratch + QStringLiteral("/old.mdb");
    QFile::remove(old);
    if (!QFile::copy(backup, old))
        qFatal("cannot copy %s", qPrintable(backup));
    const auto bytes = [](const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        return f.readAll();
    };
    const QString renamed = QStringLiteral("UPDATE 競技者情報 SET 氏名漢字 = '古い名前' || rowid");
    QMap<QString, QByteArray> side;
    PrivateDb db(old);
    if (kind == QLatin1String("log")) {
        for (const QString& sql : {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA wal_autocheckpoint=0"), renamed})
            Query(db, sql).exec();
        side.insert(QStringLiteral("-wal"), bytes(old + QStringLiteral("-wal")));
        side.insert(QStringLiteral("-shm"), bytes(old + QStringLiteral("-shm")));
    } else {
        // The renamed rows committed, then a transaction that changes them again
        // cut short: its journal holds the renamed pages to be played back.
        db.execute(QStringLiteral("PRAGMA synchronous=OFF"));
        db.execute(renamed);
        db.execute(QStringLiteral("BEGIN"));
        db.execute(QStringLiteral("UPDATE 競技者情報 SET 氏名漢字 = 'もっと新しい名前' || rowid"));
        side.insert(QStringLiteral("-journal"), bytes(old + QStringLiteral("-journal")));
        db.execute(QStringLiteral("ROLLBACK"));
    }
    return side;
}

// Puts the side files beside `file`, with no permission at all when `closed`.
void placeSideFiles(const QString& file, const QMap<QString, QByteArray>& side, bool closed)
{
    for (auto it = side.begin(); it != side.end(); ++it) {
        const QString path = file + it.key();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        writeFile(path, it.value());
        if (closed)
            QVERIFY(QFile::setPermissions(path, QFile::Permissions()));
    }
}

// The message without the test's own paths and the file names it quotes (which may
// hold any letters), for a look at the words it says.
QString wordsOf(const QString& message, const QString& testFolder)
{
    QString words = message;
    words.remove(QRegularExpression(QStringLiteral("'[^']*'")));
    words.remove(QRegularExpression(QRegularExpression::escape(testFolder) + QStringLiteral("[^'\\s)]*")));
    return words;
}

// A message as a pattern: {data} stands for the data folder, {fd} the backup's folder,
// {main} the main database, {tmp} any of the restore's own files in the data folder
// (its name quoted, as the messages name them), {tmps} one or two of them;
// everything else as it stands.
QRegularExpression toldAs(const QString& text, const QString& data, const QString& fd, const QString& main)
{
    QString pattern = QRegularExpression::escape(text);
    // Named by their names alone: the message names their folder in full.
    const QString tmp = QStringLiteral("'MINAMODB-[^'/]+\\.tmp(\\.new)?'");
    pattern.replace(QStringLiteral("\\{tmps\\}"), QStringLiteral("%1(、%1)?").arg(tmp));
    pattern.replace(QStringLiteral("\\{tmp\\}"), tmp);
    pattern.replace(QStringLiteral("\\{data\\}"), QRegularExpression::escape(data));
    pattern.replace(QStringLiteral("\\{fd\\}"), QRegularExpression::escape(fd));
    pattern.replace(QStringLiteral("\\{main\\}"), QRegularExpression::escape(main));
    return QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$'));
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

// The engine's files and the program's temporary files go to `folder` while it lives.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const QString& folder) : old_(qgetenv("TMPDIR"))
    {
        QDir().mkpath(folder);
        qputenv("TMPDIR", QFile::encodeName(folder));
        sqlite3_temp_directory = sqlite3_mprintf("%s", QFile::encodeName(folder).constData());
    }
    ~TemporaryFolder()
    {
        sqlite3_free(sqlite3_temp_directory);
        sqlite3_temp_directory = nullptr;
        if (old_.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", old_);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

private:
    QByteArray old_;
};

} // namespace

Q_DECLARE_METATYPE(WholeFile::Step)

class TestBackup : public QObject {
    Q_OBJECT
private slots:
    // Back up, delete an athlete, restore: the athlete and every other row are back.
    void wholeBackupRoundTrip()
    {
        TestFolder folder;
        twoTeams();
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        writeFile(fd + QStringLiteral("/KRNMERBK.mdb"), "an older backup");
        const QStringList before = everything(mainPath());

        BuckUpData::Krn_BuckUp(fd);
        QCOMPARE(everything(fd + QStringLiteral("/KRNMERBK.mdb")), before);
        QCOMPARE(QDir(fd).entryList(QDir::Files), QStringList{QStringLiteral("KRNMERBK.mdb")});

        {
            Db db(DbFile::Main);
            db.execute(QStringLiteral("DELETE FROM 競技者情報 WHERE 氏名漢字 = '甲丙'"));
        }
        QCOMPARE(countRows(QStringLiteral("競技者情報")), 3);
        BuckUpData::Restore(fd);
        QCOMPARE(everything(mainPath()), before);
        QVERIFY(leftovers(folder.file(QStringLiteral("Data"))).isEmpty());
    }

    // The one-organisation backup holds that organisation's rows and the shared
    // tables; restored, it is the whole database.
    void oneTeamBackup_data()
    {
        QTest::addColumn<QString>("teamNo");
        QTest::addColumn<int>("teams");
        QTest::addColumn<int>("swimmers");
        QTest::addColumn<int>("relays");
        QTest::newRow("first") << QStringLiteral("13001") << 1 << 2 << 1;
        QTest::newRow("number with an apostrophe") << QStringLiteral("27'02") << 1 << 2 << 1;
        QTest::newRow("no such organisation") << QStringLiteral("99999") << 0 << 0 << 0;
        QTest::newRow("empty number: only rows with an empty number") << QString() << 1 << 0 << 0;
    }
    void oneTeamBackup()
    {
        QFETCH(QString, teamNo);
        QFETCH(int, teams);
        QFETCH(int, swimmers);
        QFETCH(int, relays);
        TestFolder folder;
        twoTeams();
        state().CurrentTeamNo = teamNo;
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);

        QVERIFY(BuckUpData::Prf_BuckUp(fd, state().CurrentTeamNo));
        QCOMPARE(QDir(fd).entryList(QDir::Files), QStringList{QStringLiteral("KRNMERBK.mdb")});
        const QString backup = fd + QStringLiteral("/KRNMERBK.mdb");
        const QString ofTeam = QStringLiteral("WHERE 団体番号 = '%1'").arg(QString(teamNo).replace(QLatin1Char('\''), QStringLiteral("''")));
        QStringList orgRows = dump(mainPath(), QStringLiteral("登録団体情報"), ofTeam);
        // The version field of the organisation record: a Null or empty value becomes one blank.
        for (QString& r : orgRows)
            if (r.endsWith(QLatin1String("|<null>")) || r.endsWith(QLatin1String("|[]")))
                r = r.left(r.lastIndexOf(QLatin1Char('|'))) + QStringLiteral("|[ ]");
        QCOMPARE(dump(backup, QStringLiteral("登録団体情報")), orgRows);
        QCOMPARE(dump(backup, QStringLiteral("登録団体情報")).size(), teams);
        // Athletes keep their SeqNo: the rows compare whole.
        QCOMPARE(dump(backup, QStringLiteral("競技者情報")), dump(mainPath(), QStringLiteral("競技者情報"), ofTeam));
        QCOMPARE(dump(backup, QStringLiteral("競技者情報")).size(), swimmers);
        QCOMPARE(dump(backup, QStringLiteral("リレーエントリー")).size(), relays);
        QCOMPARE(dump(backup, QStringLiteral("リレーエントリー")), dump(mainPath(), QStringLiteral("リレーエントリー"), ofTeam));
        for (const char* shared : {"ユーザ管理", "クラス設定", "CONTEST", "TIMEMST0", "TIMEMST1", "TIMEMST2", "TIMEMST3"})
            QCOMPARE(dump(backup, QString::fromUtf8(shared)), dump(mainPath(), QString::fromUtf8(shared)));
        QCOMPARE(dump(backup, QStringLiteral("年度処理")), QStringList{QStringLiteral("[2013]")});

        // Restored, the backup is the whole main database.
        const QStringList restored = everything(backup);
        BuckUpData::Restore(fd);
        QCOMPARE(everything(mainPath()), restored);
    }

    // A restore that would remove organisations the backup does not hold asks
    // first, with what the database and the backup hold, while no handle is open:
    // No leaves everything as it was, Yes restores. A backup that holds every
    // organisation asks nothing.
    void restoreThatRemovesTeamsAsksFirst_data()
    {
        QTest::addColumn<QString>("backupOf");   // "" for the whole database
        QTest::addColumn<int>("answer");         // -1: no question expected
        QTest::newRow("one organisation, No") << QStringLiteral("13001") << int(MsgBox::AnsNo);
        QTest::newRow("one organisation, Yes") << QStringLiteral("13001") << int(MsgBox::AnsYes);
        QTest::newRow("whole database") << QString() << -1;
    }
    void restoreThatRemovesTeamsAsksFirst()
    {
        QFETCH(QString, backupOf);
        QFETCH(int, answer);
        TestFolder folder;
        twoTeams();
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        if (backupOf.isEmpty())
            BuckUpData::Krn_BuckUp(fd);
        else
            QVERIFY(BuckUpData::Prf_BuckUp(fd, backupOf));
        const QStringList before = everything(mainPath());
        const QStringList backup = everything(fd + QStringLiteral("/KRNMERBK.mdb"));

        QStringList asked;
        bool openWhileAsked = false;
        const Prompter ask = [&](const Question& q) {
            asked << q.text;
            openWhileAsked = openWhileAsked || !OpenHandles::current().isEmpty() || q.icon != MsgBox::Exclamation ||
                             q.buttons != MsgBox::YesNo;
            return answer;
        };
        const bool restored = BuckUpData::Restore(fd, {}, ask);
        QVERIFY2(!openWhileAsked, "asked while a handle was open, or in another box");
        if (answer < 0) {
            QVERIFY(asked.isEmpty());
        } else {
            QCOMPARE(asked, QStringList{QStringLiteral("ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀにない団体は、その競技者とともに削除されます。\r"
                                                       "現在のﾃﾞｰﾀ　　　：団体 3 件、競技者 4 人\r"
                                                       "ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀ：団体 1 件、競技者 2 人\r"
                                                       "復元してよろしいですか?")});
        }
        QCOMPARE(restored, answer != int(MsgBox::AnsNo));
        QCOMPARE(everything(mainPath()), restored ? backup : before);
        QVERIFY(leftovers(folder.file(QStringLiteral("Data"))).isEmpty());
    }

    // Each piece of work tells its progress as it goes, never backwards, to its
    // end; the engine's steps move it within the check and the copy.
    void progressClimbsToItsEnd_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<int>("end");
        QTest::newRow("backup") << QStringLiteral("backup") << 95;
        QTest::newRow("one-organisation backup") << QStringLiteral("one") << 95;
        QTest::newRow("restore") << QStringLiteral("restore") << 95;
    }
    void progressClimbsToItsEnd()
    {
        QFETCH(QString, work);
        QFETCH(int, end);
        const LargeInstallation& large = largeInstallation();
        TestFolder folder;
        writeFile(mainPath(), large.main);
        state().CurrentTeamNo = QStringLiteral("13001");
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        if (work != QLatin1String("backup") && work != QLatin1String("one"))
            writeFile(fd + QStringLiteral("/KRNMERBK.mdb"), large.backup);
        QList<int> told;
        const auto listen = [&](int percent) { told << percent; };
        if (work == QLatin1String("backup"))
            BuckUpData::Krn_BuckUp(fd, listen);
        else if (work == QLatin1String("one"))
            QVERIFY(BuckUpData::Prf_BuckUp(fd, state().CurrentTeamNo, listen));
        else
            BuckUpData::Restore(fd, listen);
        QVERIFY(!told.isEmpty());
        QVERIFY2(std::is_sorted(told.begin(), told.end()), qPrintable(QString::number(told.size())));
        QVERIFY(told.first() >= 0);
        QCOMPARE(told.last(), end);
        if (work == QLatin1String("restore")) {
            // Told while the engine checked and while it copied.
            QVERIFY(std::any_of(told.begin(), told.end(), [](int p) { return p > 0 && p < 45; }));
            QVERIFY(std::any_of(told.begin(), told.end(), [](int p) { return p > 45 && p < 92; }));
        }
    }

    // A backup that fails leaves the previous backup as it was and no file of its own.
    void failedBackupKeepsTheOldOne_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("oneTeam");
        QTest::newRow("read-only folder") << QStringLiteral("read-only") << false;
        QTest::newRow("read-only folder, one organisation") << QStringLiteral("read-only") << true;
        QTest::newRow("disk full") << QStringLiteral("full") << false;
        QTest::newRow("disk full, one organisation") << QStringLiteral("full") << true;
        QTest::newRow("database in use by another program") << QStringLiteral("in use") << false;
        QTest::newRow("database in use, one organisation") << QStringLiteral("in use") << true;
        QTest::newRow("empty fiscal-year table, one organisation") << QStringLiteral("no year") << true;
    }
    void failedBackupKeepsTheOldOne()
    {
        QFETCH(QString, how);
        QFETCH(bool, oneTeam);
        TestFolder folder;
        twoTeams();
        {
            // Enough rows that the copy is larger than the disk allows.
            Db db(DbFile::Main);
            Transaction tx(db);
            for (int i = 0; i < 400; ++i)
                insertRow(db, QStringLiteral("競技者情報"),
                          {{QStringLiteral("団体番号"), QStringLiteral("13001")},
                           {QStringLiteral("氏名漢字"), QStringLiteral("選手%1").arg(i)},
                           {QStringLiteral("大会時間"), QString(144, QLatin1Char(' '))}});
            tx.commit();
        }
        state().CurrentTeamNo = QStringLiteral("13001");
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        const QString backup = fd + QStringLiteral("/KRNMERBK.mdb");
        writeFile(backup, QByteArray("the previous backup, kept as it is"));
        const QByteArray old = fileHash(backup);

        std::unique_ptr<DiskFull> full;
        std::unique_ptr<OtherProgram> other;
        std::unique_ptr<ReadOnlyPath> readOnly;
        if (how == QLatin1String("read-only")) {
            readOnly = std::make_unique<ReadOnlyPath>(fd);
            QVERIFY2(readOnly->made(), "the folder could not be made read-only");
        } else if (how == QLatin1String("full")) {
            full = std::make_unique<DiskFull>(16 * 1024);
        } else if (how == QLatin1String("in use")) {
            other = std::make_unique<OtherProgram>(mainPath());
        } else {
            Db db(DbFile::Main);
            db.execute(QStringLiteral("DELETE FROM 年度処理"));
        }

        const QString source = oneTeam ? QStringLiteral("BuckUpData::Prf_BuckUp") : QStringLiteral("BuckUpData::Krn_BuckUp");
        try {
            if (oneTeam)
                BuckUpData::Prf_BuckUp(fd, state().CurrentTeamNo);
            else
                BuckUpData::Krn_BuckUp(fd);
            QFAIL("the backup did not fail");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), source);
            QVERIFY(!e.description().isEmpty());
            if (readOnly)
                QCOMPARE(e.description(), QStringLiteral("フォルダ '%1' に書き込めません。書き込みが許可されていません。").arg(fd));
        }
        full.reset();
        other.reset();
        readOnly.reset();
        QCOMPARE(fileHash(backup), old);
        QCOMPARE(QDir(fd).entryList(QDir::Files), QStringList{QStringLiteral("KRNMERBK.mdb")});
    }

    void backupIntoAMissingFolder()
    {
        TestFolder folder;
        try {
            BuckUpData::Krn_BuckUp(folder.file(QStringLiteral("no-such-folder")));
            QFAIL("the backup did not fail");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), 76);
            QCOMPARE(e.source(), QStringLiteral("BuckUpData::Krn_BuckUp"));
        }
    }

    // A file that is not a whole backup of this system is refused and the main
    // database stays byte for byte as it was.
    void restoreRefusesABadFile_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("no backup file") << QStringLiteral("none");
        QTest::newRow("empty file") << QStringLiteral("empty");
        QTest::newRow("not an SQLite file") << QStringLiteral("text");
        QTest::newRow("truncated") << QStringLiteral("truncated");
        QTest::newRow("damaged page") << QStringLiteral("damaged");
        QTest::newRow("a table missing") << QStringLiteral("no table");
        QTest::newRow("a field missing") << QStringLiteral("no field");
        QTest::newRow("main database in use by another program") << QStringLiteral("in use");
    }
    void restoreRefusesABadFile()
    {
        QFETCH(QString, damage);
        TestFolder folder;
        twoTeams();
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        BuckUpData::Krn_BuckUp(fd);
        {
            // The backup differs from the live database, so a restore would show.
            Db db(DbFile::Main);
            db.execute(QStringLiteral("DELETE FROM 競技者情報"));
        }
        // A failed restore must leave the file byte for byte.
        const QString backup = fd + QStringLiteral("/KRNMERBK.mdb");
        QFile f(backup);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const QByteArray whole = f.readAll();
        f.close();
        std::unique_ptr<OtherProgram> other;
        if (damage == QLatin1String("none")) {
            QFile::remove(backup);
        } else if (damage == QLatin1String("empty")) {
            writeFile(backup, {});
        } else if (damage == QLatin1String("text")) {
            writeFile(backup, QByteArray("団体番号,団体名\r\n").repeated(200));
        } else if (damage == QLatin1String("truncated")) {
            writeFile(backup, whole.left(whole.size() / 2));
        } else if (damage == QLatin1String("damaged")) {
            QByteArray bad = whole;
            const int page = 4096;
            for (int i = page; i < bad.size(); ++i)
                bad[i] = char(0x5A);
            writeFile(backup, bad);
        } else if (damage == QLatin1String("no table") || damage == QLatin1String("no field")) {
            Db db(backup);
            db.execute(damage == QLatin1String("no table")
                           ? QStringLiteral("DROP TABLE リレーエントリー")
                           : QStringLiteral("ALTER TABLE 競技者情報 DROP COLUMN 氏名境界"));
        } else {
            other = std::make_unique<OtherProgram>(mainPath());
        }

        const QByteArray live = fileHash(mainPath());
        try {
            BuckUpData::Restore(fd);
            QFAIL("the restore did not fail");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), QStringLiteral("BuckUpData::Restore"));
        }
        other.reset();
        QCOMPARE(fileHash(mainPath()), live);
        QCOMPARE(countRows(QStringLiteral("競技者情報")), 0);
        QCOMPARE(countRows(QStringLiteral("登録団体情報")), 3);
        QVERIFY(leftovers(folder.file(QStringLiteral("Data"))).isEmpty());
    }

    // A backup that is not exactly a database of this system is refused, naming
    // the file and what is wrong, and nothing changes: the main database stays byte
    // for byte as it was and no temporary file is left.
    void restoreRefusesAHostileBackup_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a trigger") << QStringList{QStringLiteral(
            "CREATE TRIGGER wipe AFTER INSERT ON \"競技者情報\" BEGIN DELETE FROM \"競技者情報\"; DELETE FROM \"登録団体情報\"; END")}
                                   << QVariant() << QStringLiteral("トリガー 'wipe'");
        QTest::newRow("a view") << QStringList{QStringLiteral("CREATE VIEW v AS SELECT 1")} << QVariant()
                                << QStringLiteral("ビュー 'v'");
        QTest::newRow("a foreign table") << QStringList{QStringLiteral("CREATE TABLE extra (x)")} << QVariant()
                                         << QStringLiteral("テーブル 'extra'");
        QTest::newRow("a foreign index") << QStringList{QStringLiteral("CREATE INDEX extra ON \"競技者情報\" (\"選手EMID\")")}
                                         << QVariant() << QStringLiteral("インデックス 'extra'");
        QTest::newRow("the unique index missing, a person twice")
            << QStringList{QStringLiteral("DROP INDEX \"競技者情報_氏名性別生年月日\""),
                           QStringLiteral("INSERT INTO \"競技者情報\" (\"団体番号\", \"氏名漢字\") SELECT \"団体番号\", \"氏名漢字\" "
                                          "FROM \"競技者情報\" LIMIT 1")}
            << QVariant() << QStringLiteral("インデックス '競技者情報_氏名性別生年月日' がありません");
        QTest::newRow("the unique index made plain")
            << QStringList{QStringLiteral("DROP INDEX \"競技者情報_氏名性別生年月日\""),
                           QStringLiteral("CREATE INDEX \"競技者情報_氏名性別生年月日\" ON \"競技者情報\" (\"氏名漢字\", \"男女性別\", \"生年月日\")")}
            << QVariant() << QStringLiteral("インデックス '競技者情報_氏名性別生年月日' の定義");
        // Two indexes' pages swapped: each index disagrees with its table, which only
        // the full integrity check sees.
        QTest::newRow("a corrupt index")
            << QStringList{QStringLiteral("PRAGMA writable_schema = ON"),
                           QStringLiteral("UPDATE sqlite_schema SET rootpage = (SELECT sum(rootpage) FROM sqlite_schema WHERE name IN "
                                          "('競技者情報_登録番号', '競技者情報_団体番号_SeqNo')) - rootpage "
                                          "WHERE name IN ('競技者情報_登録番号', '競技者情報_団体番号_SeqNo')")}
            << QVariant() << QStringLiteral("壊れています");
        QTest::newRow("a field more") << QStringList{QStringLiteral("ALTER TABLE \"競技者情報\" ADD COLUMN extra TEXT")}
                                      << QVariant() << QStringLiteral("フィールド 'extra'");
        QTest::newRow("a field of another type")
            << QStringList{QStringLiteral("PRAGMA writable_schema = ON"),
                           QStringLiteral("UPDATE sqlite_schema SET sql = replace(sql, '\"選手身長\" TEXT', '\"選手身長\" BLOB') "
                                          "WHERE name = '競技者情報'")}
            << QVariant() << QStringLiteral("フィールド '選手身長' の定義");
        QTest::newRow("a number in a date field") << QStringList{QStringLiteral("UPDATE \"競技者情報\" SET \"登録日付\" = 12345")}
                                                  << QVariant() << QStringLiteral("'登録日付' の値の型が違います");
        QTest::newRow("a text that is no date") << QStringList{QStringLiteral("UPDATE \"競技者情報\" SET \"登録日付\" = '2024-02-30 10:00:00'")}
                                                << QVariant() << QStringLiteral("'登録日付' の値が日付ではありません");
        QTest::newRow("bytes in a text field") << QStringList{QStringLiteral("UPDATE \"競技者情報\" SET \"氏名漢字\" = randomblob(8)")}
                                               << QVariant() << QStringLiteral("'氏名漢字' の値の型が違います");
        QTest::newRow("a text in a number field") << QStringList{QStringLiteral("UPDATE \"競技者情報\" SET \"申請ステータス\" = 'x'")}
                                                  << QVariant() << QStringLiteral("'申請ステータス' の値の型が違います");
        QTest::newRow("a number out of range") << QStringList{QStringLiteral("UPDATE \"リレーエントリー\" SET \"チーム番号\" = 99999999999")}
                                               << QVariant() << QStringLiteral("'チーム番号' の値が範囲を超えています");
        // In one athlete's field that no index holds: the file stays small enough to
        // make quickly, and the length is reported whole.
        QTest::newRow("an oversized value")
            << QStringList{QStringLiteral("UPDATE \"競技者情報\" SET \"氏名カナ\" = :value || \"SeqNo\" "
                                          "WHERE \"SeqNo\" = (SELECT min(\"SeqNo\") FROM \"競技者情報\")")}
            << QVariant(QString(5000000, QChar(0x5C71))) << QStringLiteral("'氏名カナ' の値が長すぎます。(5000001 文字、最大 255 文字)");
        QTest::newRow("one character too many") << QStringList{QStringLiteral("UPDATE \"登録団体情報\" SET \"団体名\" = :value")}
                                                 << QVariant(QString(256, QLatin1Char('x'))) << QStringLiteral("'団体名' の値が長すぎます");
        // The engine's length() stops at a NUL: every character counts, those after it too.
        const QString firstSwimmer = QStringLiteral(" WHERE \"SeqNo\" = (SELECT min(\"SeqNo\") FROM \"競技者情報\")");
        QTest::newRow("a long text after a NUL")
            << QStringList{QStringLiteral("UPDATE \"競技者情報\" SET \"氏名漢字\" = '高田' || char(0) || :value") + firstSwimmer}
            << QVariant(QString(3000, QChar(0xFF38))) << QStringLiteral("'氏名漢字' の値が長すぎます。(3003 文字、最大 255 文字)");
        QTest::newRow("a NUL in a name")
            << QStringList{QStringLiteral("UPDATE \"競技者情報\" SET \"氏名漢字\" = '高田' || char(0) || 'ＸＸＸ'") + firstSwimmer}
            << QVariant() << QStringLiteral("'氏名漢字' の値に制御文字 (U+0000) があります。");
        QTest::newRow("a tab in an address")
            << QStringList{QStringLiteral("UPDATE \"競技者情報\" SET \"自宅住前\" = '東京都' || char(9) || '港区'") + firstSwimmer}
            << QVariant() << QStringLiteral("'自宅住前' の値に制御文字 (U+0009) があります。");
        QTest::newRow("a line separator in an organisation name")
            << QStringList{QStringLiteral("UPDATE \"登録団体情報\" SET \"団体名\" = '一' || char(8232) || '二'")} << QVariant()
            << QStringLiteral("'団体名' の値に制御文字 (U+2028) があります。");
        QTest::newRow("a date followed by a NUL")
            << QStringList{QStringLiteral("UPDATE \"競技者情報\" SET \"登録日付\" = '2024-01-01 10:00:00' || char(0) || 'x'") + firstSwimmer}
            << QVariant() << QStringLiteral("'登録日付' の値に制御文字 (U+0000) があります。");
        // Bytes that are not UTF-8 would be read back as U+FFFD, which no file of the
        // program can carry: a stray byte, a surrogate's bytes.
        QTest::newRow("bytes that are not UTF-8 in a name")
            << QStringList{QStringLiteral("UPDATE \"競技者情報\" SET \"氏名漢字\" = CAST(x'41FF80C0' AS TEXT)") + firstSwimmer}
            << QVariant() << QStringLiteral("のフィールド '氏名漢字' の値が UTF-8 の文字として読めません。");
        QTest::newRow("a surrogate's bytes in an address")
            << QStringList{QStringLiteral("UPDATE \"競技者情報\" SET \"自宅住前\" = CAST(x'41EDA080' AS TEXT)") + firstSwimmer}
            << QVariant() << QStringLiteral("のフィールド '自宅住前' の値が UTF-8 の文字として読めません。");
        QTest::newRow("an organisation name cut inside a character")
            << QStringList{QStringLiteral("UPDATE \"登録団体情報\" SET \"団体名\" = CAST(x'E5B1' AS TEXT)")}
            << QVariant() << QStringLiteral("のフィールド '団体名' の値が UTF-8 の文字として読めません。");
        // The program takes -1 for no athlete: an athlete's key runs from 1.
        QTest::newRow("an athlete key of 0")
            << QStringList{QStringLiteral("UPDATE \"競技者情報\" SET \"SeqNo\" = 0") + firstSwimmer} << QVariant()
            << QStringLiteral("テーブル '競技者情報' の行 (rowid 0) のフィールド 'SeqNo' の値 0 は競技者の番号に使えません。(1 以上)");
        QTest::newRow("a negative athlete key")
            << QStringList{QStringLiteral("UPDATE \"競技者情報\" SET \"SeqNo\" = -5") + firstSwimmer} << QVariant()
            << QStringLiteral("テーブル '競技者情報' の行 (rowid -5) のフィールド 'SeqNo' の値 -5 は競技者の番号に使えません。(1 以上)");
        QTest::newRow("a key past the key range")
            << QStringList{QStringLiteral("UPDATE \"競技者情報\" SET \"SeqNo\" = 2147483648") + firstSwimmer} << QVariant()
            << QStringLiteral("'SeqNo' の値が範囲を超えています");
        QTest::newRow("a row number past the key range")
            << QStringList{QStringLiteral("UPDATE \"登録団体情報\" SET rowid = 2147483648 WHERE rowid = 1")} << QVariant()
            << QStringLiteral("テーブル '登録団体情報' の行番号 (rowid 2147483648) が範囲を超えています");
        QTest::newRow("the key counter past the key range")
            << QStringList{QStringLiteral("UPDATE sqlite_sequence SET seq = 2147483648")} << QVariant()
            << QStringLiteral("番号の記録 (sqlite_sequence) の '競技者情報' の値が範囲を超えています。(2147483648、最大 2147483647)");
        QTest::newRow("the key counter at the engine's largest")
            << QStringList{QStringLiteral("UPDATE sqlite_sequence SET seq = 9223372036854775807")} << QVariant()
            << QStringLiteral("番号の記録 (sqlite_sequence) の '競技者情報' の値が範囲を超えています");
        QTest::newRow("text in UTF-16") << QStringList{QStringLiteral("UTF-16")} << QVariant()
                                        << QStringLiteral("データベースの文字コードが UTF-8 ではありません。(UTF-16le)");
    }
    void restoreRefusesAHostileBackup()
    {
        QFETCH(QStringList, statements);
        QFETCH(QVariant, value);
        QFETCH(QString, reason);
        TestFolder folder;
        twoTeams();
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        BuckUpData::Krn_BuckUp(fd);
        const QString backup = fd + QStringLiteral("/KRNMERBK.mdb");
        if (statements == QStringList{QStringLiteral("UTF-16")})
            inUtf16(backup);
        else
            sqlOn(backup, statements, value);
        Db(DbFile::Main).execute(QStringLiteral("DELETE FROM 競技者情報 WHERE 氏名漢字 = '甲丙'"));

        // A failed restore must leave the file byte for byte, and says so.
        const QByteArray live = fileHash(mainPath());
        try {
            BuckUpData::Restore(fd);
            QFAIL("the restore did not fail");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), QStringLiteral("BuckUpData::Restore"));
            QVERIFY2(e.description().startsWith(QStringLiteral("'%1' は復元できません。").arg(backup)), qPrintable(e.description()));
            QVERIFY2(e.description().endsWith(QStringLiteral("データベースは元のままです。")), qPrintable(e.description()));
            QVERIFY2(e.description().contains(reason), qPrintable(e.description()));
            QVERIFY2(!hasEngineText(e.description()), qPrintable(e.description()));
        }
        QCOMPARE(fileHash(mainPath()), live);
        QCOMPARE(countRows(QStringLiteral("競技者情報")), 3);
        QCOMPARE(QDir(fd).entryList(QDir::Files), QStringList{QStringLiteral("KRNMERBK.mdb")});
        QCOMPARE(QDir(folder.file(QStringLiteral("Data"))).entryList(QDir::Files),
                 (QStringList{QStringLiteral("MINAMODB.mdb"), QStringLiteral("MINAMOTEMP.mdb")}));
    }

    // The restore takes the backup's rows, not its file: an index the schema added
    // after the backup was made is made afresh, the athletes keep their numbers, a
    // number already given out is not given again, and the main database keeps
    // its own permissions.
    void restoreRebuildsFromTheRows()
    {
        TestFolder folder;
        twoTeams();
        {
            Db db(DbFile::Main);
            db.execute(QStringLiteral("DELETE FROM 競技者情報 WHERE SeqNo = (SELECT max(SeqNo) FROM 競技者情報)"));
        }
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        BuckUpData::Krn_BuckUp(fd);
        const QString backup = fd + QStringLiteral("/KRNMERBK.mdb");
        sqlOn(backup, {QStringLiteral("DROP INDEX \"競技者情報_登録番号\""), QStringLiteral("PRAGMA application_id = 0")});
        const QStringList before = everything(backup);
        QVERIFY(QFile::setPermissions(backup, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                                                  QFile::ReadOther | QFile::WriteOther));
        QVERIFY(::chmod(QFile::encodeName(mainPath()).constData(), 0640) == 0);
        Db(DbFile::Main).execute(QStringLiteral("DELETE FROM 競技者情報"));
        // A transaction of the old file cut short left its journal beside it: the
        // journal is the old file's, and must not be beside the new one.
        {
            QFile journal(mainPath() + QStringLiteral("-journal"));
            QVERIFY(journal.open(QIODevice::WriteOnly));
            journal.write(QByteArray::fromHex("d9d505f920a163d7") + QByteArray(504, '\x01'));
        }
        bool journalAtRename = true;
        WholeFile::faultForTest() = [&](WholeFile::Step step, const QString& to) {
            if (step == WholeFile::Step::Rename)
                journalAtRename = QFileInfo::exists(to + QStringLiteral("-journal"));
            return 0;
        };
        BuckUpData::Restore(fd);
        WholeFile::faultForTest() = nullptr;
        QVERIFY(!journalAtRename);
        QVERIFY(!QFileInfo::exists(mainPath() + QStringLiteral("-journal")));
        QCOMPARE(everything(mainPath()), before);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(mainPath()).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0640);
        Db db(DbFile::Main);
        Query index(db, QStringLiteral("SELECT count(*) AS n FROM sqlite_schema WHERE name = '競技者情報_登録番号'"));
        index.exec().next();
        QCOMPARE(index.integer(QStringLiteral("n")), 1);
        const qint64 added = insertRow(db, QStringLiteral("競技者情報"), {{QStringLiteral("氏名漢字"), QStringLiteral("新人")}}).toLongLong();
        QCOMPARE(added, 5);
    }

    // A key counter at the end of the key range is restored as it is: the next
    // athlete has no key left (the saves and imports refuse it), and nothing passes it.
    void restoreTakesTheKeyCounterAtTheEndOfTheRange()
    {
        TestFolder folder;
        twoTeams();
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        BuckUpData::Krn_BuckUp(fd);
        const QString backup = fd + QStringLiteral("/KRNMERBK.mdb");
        sqlOn(backup, {QStringLiteral("UPDATE sqlite_sequence SET seq = 2147483647 WHERE name = '競技者情報'")});
        QVERIFY(BuckUpData::Restore(fd));
        Db db(DbFile::Main);
        QCOMPARE(FieldLimits::highestSwimmerKey(db), FieldLimits::MaxLong);
        QCOMPARE(FieldLimits::swimmerKeyProblem(db, 1), std::optional<QString>(FieldLimits::keyRangeText()));
    }

    // A flush or rename that fails is reported, never as success: before the
    // rename nothing changes and no temporary file is left, on the medium or
    // beside the main database; a folder that cannot be flushed after the rename
    // is reported as such.
    void fileStepFailures_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<WholeFile::Step>("step");
        QTest::addColumn<int>("failAt");
        QTest::addColumn<bool>("replaced");
        // The reason's pattern: {file} the file replaced, {folder} its folder, {stem}
        // the file's stem; the failure is the disk's (EIO), told in words.
        QTest::addColumn<QString>("reason");
        for (const char* work : {"backup", "one-organisation backup", "restore"}) {
            // The one-organisation backup and the restore first make a database from
            // the schema, whose own flushes and rename come before the file's.
            const int fileStep = QByteArray(work) == "backup" ? 1 : 2;
            QTest::addRow("%s: flush of the file", work)
                << QString::fromUtf8(work) << WholeFile::Step::Sync << fileStep << false
                << QStringLiteral("'{folder}/{stem}-[A-Za-z0-9-]+-[0-9a-f]{12}\\.tmp' をディスクに書き込めません。"
                                  "ディスクの読み書きに失敗しました。$");
            QTest::addRow("%s: rename", work) << QString::fromUtf8(work) << WholeFile::Step::Rename << fileStep << false
                                              << QStringLiteral("ファイル '{file}' を置き換えられません。ディスクの読み書きに失敗しました。$");
            QTest::addRow("%s: flush of the folder", work)
                << QString::fromUtf8(work) << WholeFile::Step::SyncFolder << fileStep << true
                << QStringLiteral("ファイル '{file}' は置き換えましたが、フォルダ '{folder}' をディスクに書き込めず、"
                                  "ディスクが置き換えを確認できませんでした。ディスクの読み書きに失敗しました。$");
        }
        // The restore first removes its own copy of the backup (the first removal).
        QTest::addRow("restore: removal of the old journal")
            << QStringLiteral("restore") << WholeFile::Step::Remove << 2 << false
            << QStringLiteral("データベースの書き込み途中の記録 '{file}-journal' を削除できないため、復元できません。"
                              "ディスクの読み書きに失敗しました。データベースは元のままです。$");
        // The folder is tried first with a file made and removed at once.
        for (const char* work : {"backup", "one-organisation backup"})
            QTest::addRow("%s: a file made in the folder", work)
                << QString::fromUtf8(work) << WholeFile::Step::Create << 1 << false
                << QStringLiteral("フォルダ '{folder}' に書き込めません。ディスクの読み書きに失敗しました。$");
        QTest::addRow("backup: making the file") << QStringLiteral("backup") << WholeFile::Step::Create << 2 << false
                                                 << QStringLiteral("'{folder}/{stem}-[A-Za-z0-9-]+-[0-9a-f]{12}\\.tmp' を作れません。"
                                                                   "ディスクの読み書きに失敗しました。$");
    }
    void fileStepFailures()
    {
        QFETCH(QString, work);
        QFETCH(WholeFile::Step, step);
        QFETCH(int, failAt);
        QFETCH(bool, replaced);
        QFETCH(QString, reason);
        TestFolder folder;
        twoTeams();
        state().CurrentTeamNo = QStringLiteral("13001");
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        const QString backup = fd + QStringLiteral("/KRNMERBK.mdb");
        BuckUpData::Krn_BuckUp(fd);
        Db(DbFile::Main).execute(QStringLiteral("DELETE FROM 競技者情報"));
        const QByteArray oldBackup = fileHash(backup);
        const QByteArray oldMain = fileHash(mainPath());
        const QString source = work == QLatin1String("restore") ? QStringLiteral("BuckUpData::Restore")
                               : work == QLatin1String("backup") ? QStringLiteral("BuckUpData::Krn_BuckUp")
                                                                 : QStringLiteral("BuckUpData::Prf_BuckUp");
        const QString changed = work == QLatin1String("restore") ? mainPath() : backup;
        // A restore that failed before the rename says that the database is as it was.
        if (work == QLatin1String("restore") && !replaced && !reason.contains(QStringLiteral("元のまま")))
            reason.replace(QStringLiteral("$"), QStringLiteral("データベースは元のままです。$"));
        const QRegularExpression expected(
            QString(reason)
                .replace(QStringLiteral("{file}"), QRegularExpression::escape(changed))
                .replace(QStringLiteral("{folder}"), QRegularExpression::escape(QFileInfo(changed).absolutePath()))
                .replace(QStringLiteral("{stem}"), QFileInfo(changed).baseName()));
        {
            FailingStep failing(step, failAt);
            try {
                if (work == QLatin1String("restore"))
                    BuckUpData::Restore(fd);
                else if (work == QLatin1String("backup"))
                    BuckUpData::Krn_BuckUp(fd);
                else
                    BuckUpData::Prf_BuckUp(fd, state().CurrentTeamNo);
                QFAIL("no failure reported");
            } catch (const AppError& e) {
                QCOMPARE(e.source(), source);
                QVERIFY2(e.description().contains(expected), qPrintable(e.description()));
                QVERIFY2(replaced || !e.description().contains(QStringLiteral("置き換えましたが")), qPrintable(e.description()));
                // Replaced, the disk not confirming it, is told apart from a failure.
                QCOMPARE(e.number() == DbError::Unconfirmed, replaced);
            }
        }
        const QByteArray old = work == QLatin1String("restore") ? oldMain : oldBackup;
        QCOMPARE(fileHash(changed) == old, !replaced);
        QCOMPARE(QDir(fd).entryList(QDir::Files), QStringList{QStringLiteral("KRNMERBK.mdb")});
        QCOMPARE(QDir(folder.file(QStringLiteral("Data"))).entryList(QDir::Files),
                 (QStringList{QStringLiteral("MINAMODB.mdb"), QStringLiteral("MINAMOTEMP.mdb")}));
    }

    // What a backup or a restore killed half-way left of its temporary files goes
    // at the next backup into that folder, at the next restore and at the start of
    // KAIRON beside the main database: exactly the names the work makes, of a
    // process that has ended. The files of a run still at work (this process,
    // another one) and names that only look like them stay.
    void leftoversOfEndedRunsAreRemoved_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("stem");
        QTest::newRow("backup") << QStringLiteral("backup") << QStringLiteral("KRNMERBK");
        QTest::newRow("one-organisation backup") << QStringLiteral("one-organisation backup") << QStringLiteral("KRNMERBK");
        QTest::newRow("restore") << QStringLiteral("restore") << QStringLiteral("MINAMODB");
        QTest::newRow("start of KAIRON") << QStringLiteral("start") << QStringLiteral("MINAMODB");
    }
    void leftoversOfEndedRunsAreRemoved()
    {
        QFETCH(QString, work);
        QFETCH(QString, stem);
        TestFolder folder;
        twoTeams();
        state().CurrentTeamNo = QStringLiteral("13001");
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        BuckUpData::Krn_BuckUp(fd);
        const QString where = stem == QLatin1String("KRNMERBK") ? fd : folder.file(QStringLiteral("Data"));

        const QString ended = Marks::ended();
        const RunningProcess running;
        QVERIFY(!ended.isEmpty() && running.id() > 0);
        const auto named = [&stem](const QString& shape, const QString& maker) {
            return QString(shape).replace(QStringLiteral("<stem>"), stem).replace(QStringLiteral("<p>"), maker);
        };
        QStringList gone;
        for (const char* shape : {"<stem>-<p>-0123456789ab.tmp", "<stem>-<p>-0123456789ab.tmp-journal",
                                  "<stem>-<p>-0123456789ab.tmp-wal", "<stem>-<p>-0123456789ab.tmp-shm",
                                  "<stem>-<p>-0123456789ab.tmp.new", "<stem>-<p>-0123456789ab.tmp.new-journal"})
            gone << named(QString::fromLatin1(shape), ended);
        // A process number given to another process since does not keep its files,
        // nor does a mark of the earlier form (without the machine's identity).
        gone << named(QStringLiteral("<stem>-<p>-0123456789ab.tmp"), Marks::reusedNumber())
             << named(QStringLiteral("<stem>-<p>-0123456789ab.tmp-journal"), Marks::withoutIdentity(ended));
        // This process's, another one's still at work, and another machine's (it may
        // be at work on the shared folder; one of the same name too) stay.
        QStringList stay{named(QStringLiteral("<stem>-<p>-0123456789ab.tmp"), Process::ownMark()),
                         named(QStringLiteral("<stem>-<p>-0123456789ab.tmp-journal"), Process::markOf(running.id())),
                         named(QStringLiteral("<stem>-<p>-0123456789ab.tmp"), Marks::otherMachine()),
                         named(QStringLiteral("<stem>-<p>-0123456789ab.tmp-journal"), Marks::otherMachine()),
                         named(QStringLiteral("<stem>-<p>-0123456789ab.tmp"), Marks::sameNameOtherMachine()),
                         named(QStringLiteral("<stem>-<p>-0123456789ab.tmp-journal"), Marks::sameNameOtherMachine())};
        for (const char* shape : {"<stem>-<p>.tmp", "<stem>-<p>-0123456789AB.tmp", "<stem>-<p>-0123456789a.tmp",
                                  "<stem>-<p>-0123456789ab.tmp.bak", "<stem>-<p>-0123456789ab.tmp.old",
                                  "<stem>-0-0123456789ab.tmp", "<stem>.tmp", "x<stem>-<p>-0123456789ab.tmp"})
            stay << named(QString::fromLatin1(shape), ended);
        stay << named(QStringLiteral("<stem>-999999-0123456789ab.tmp"), ended);
        // The other work's temporary name is not this folder's to clear.
        const QString otherStem = stem == QLatin1String("KRNMERBK") ? QStringLiteral("MINAMODB") : QStringLiteral("KRNMERBK");
        stay << QStringLiteral("%1-%2-0123456789ab.tmp").arg(otherStem, ended);
        for (const QString& n : gone + stay)
            writeFile(QDir(where).filePath(n), "left");

        if (work == QLatin1String("backup"))
            BuckUpData::Krn_BuckUp(fd);
        else if (work == QLatin1String("one-organisation backup"))
            QVERIFY(BuckUpData::Prf_BuckUp(fd, state().CurrentTeamNo));
        else if (work == QLatin1String("restore"))
            BuckUpData::Restore(fd);
        else
            BuckUpData::removeRestoreLeftovers();
        for (const QString& n : gone)
            QVERIFY2(!QFileInfo::exists(QDir(where).filePath(n)), qPrintable(n));
        for (const QString& n : stay)
            QVERIFY2(QFileInfo::exists(QDir(where).filePath(n)), qPrintable(n));
        QVERIFY(QFileInfo::exists(fd + QStringLiteral("/KRNMERBK.mdb")));
        QCOMPARE(countRows(QStringLiteral("競技者情報")), 4);
    }

    // A backup folder's KRNMERBK.mdb that is no regular file (a named pipe, a link
    // to one, a folder, a device) is refused at once, by the check and by the
    // restore for the same reason; the main database stays as it was.
    void backupFolderEntryThatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a named pipe") << QStringLiteral("pipe");
        QTest::newRow("a link to a named pipe") << QStringLiteral("link to pipe");
        QTest::newRow("a folder") << QStringLiteral("folder");
        QTest::newRow("a device") << QStringLiteral("device");
        QTest::newRow("a socket") << QStringLiteral("socket");
    }
    void backupFolderEntryThatIsNoFile()
    {
        QFETCH(QString, kind);
        TestFolder folder;
        twoTeams();
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        const QString backup = fd + QStringLiteral("/KRNMERBK.mdb");
        const QString pipe = folder.file(QStringLiteral("pipe"));
        if (kind == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(backup).constData(), 0600), 0);
        else if (kind == QLatin1String("link to pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
            QVERIFY(QFile::link(pipe, backup));
        } else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(backup));
        else if (kind == QLatin1String("socket"))
            QVERIFY(bindSocket(backup));
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), backup));
        // A reader that waits on the pipe is let go after a while, so that a wait
        // shows as a slow answer rather than a test that never ends.
        std::atomic<bool> done = false;
        std::thread release([&] {
            for (int i = 0; i < 50 && !done; ++i)
                QThread::msleep(100);
            for (const QString& p : {backup, pipe}) {
                const int w = ::open(QFile::encodeName(p).constData(), O_WRONLY | O_NONBLOCK);
                if (w >= 0)
                    ::close(w);
            }
        });
        const auto finish = qScopeGuard([&] {
            done = true;
            release.join();
        });
        const QByteArray live = fileHash(mainPath());
        QElapsedTimer took;
        took.start();
        const QString reason = QStringLiteral("通常のファイルではないため読み込めません（フォルダー、装置、名前付きパイプは読み込みません）。");
        try {
            BuckUpData::Restore(fd);
            QFAIL("the restore did not fail");
        } catch (const AppError& e) {
            QCOMPARE(e.description(), QStringLiteral("'%1' は復元できません。%2データベースは元のままです。").arg(backup, reason));
        }
        QVERIFY2(took.elapsed() < 3000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(fileHash(mainPath()), live);
    }

    // The engine looks beside the backup for its journal, write-ahead log and
    // shared memory: one of them that is no regular file (a named pipe the engine
    // would wait on for good, a folder, a device) refuses the backup at once, by
    // the check and by the restore, for the same reason; the main database stays.
    void sideFileThatIsNoFile_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("kind");
        for (const QString& suffix : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
            for (const QString& kind : {QStringLiteral("pipe"), QStringLiteral("folder"), QStringLiteral("device")})
                QTest::newRow(qPrintable(QStringLiteral("%1 as a %2").arg(suffix, kind))) << suffix << kind;
    }
    void sideFileThatIsNoFile()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, kind);
        TestFolder folder;
        twoTeams();
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        BuckUpData::Krn_BuckUp(fd);
        const QString backup = fd + QStringLiteral("/KRNMERBK.mdb");
        QVERIFY(makeNoFile(backup + suffix, kind));
        Db(DbFile::Main).execute(QStringLiteral("DELETE FROM 競技者情報"));
        const QByteArray live = fileHash(mainPath());
        const PipeRelease release({backup + suffix});
        QElapsedTimer took;
        took.start();
        const QString reason = QStringLiteral("横にある 'KRNMERBK.mdb%1' が通常のファイルではないため読み込めません"
                                              "（フォルダー、装置、名前付きパイプは読み込みません）。")
                                   .arg(suffix);
        try {
            BuckUpData::Restore(fd);
            QFAIL("the restore did not fail");
        } catch (const AppError& e) {
            QCOMPARE(e.description(), QStringLiteral("'%1' は復元できません。%2データベースは元のままです。").arg(backup, reason));
        }
        QVERIFY2(took.elapsed() < 3000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(fileHash(mainPath()), live);
    }

    // A backup is done only where it can be restored: beside a journal, log or
    // index of the engine's names that is no regular file (or a link), either
    // backup is refused before anything is written, the file and the cause named;
    // the backup there before stays as it was.
    void aBackupBesideAnIrregularSideFileIsRefused_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("oneTeam");
        QTest::newRow("-journal as a pipe, whole") << QStringLiteral("-journal") << QStringLiteral("pipe") << false;
        QTest::newRow("-wal as a folder, one organisation") << QStringLiteral("-wal") << QStringLiteral("folder") << true;
        QTest::newRow("-shm as a socket, whole") << QStringLiteral("-shm") << QStringLiteral("socket") << false;
        QTest::newRow("-journal as a link to a file, one organisation") << QStringLiteral("-journal") << QStringLiteral("link") << true;
    }
    void aBackupBesideAnIrregularSideFileIsRefused()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, kind);
        QFETCH(bool, oneTeam);
        TestFolder folder;
        twoTeams();
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        const QString backup = fd + QStringLiteral("/KRNMERBK.mdb");
        {
            QFile before(backup);
            QVERIFY(before.open(QIODevice::WriteOnly) && before.write("the backup before") == 17);
        }
        const QString side = backup + suffix;
        if (kind == QLatin1String("socket"))
            QVERIFY(bindSocket(side));
        else if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(mainPath(), side));
        else
            QVERIFY(makeNoFile(side, kind));
        const PipeRelease release({side});
        const QString why = kind == QLatin1String("link")
                                ? QStringLiteral("横にある 'KRNMERBK.mdb%1' がシンボリックリンクのため、データベースの書き込み途中の"
                                                 "記録として使えません（リンクを取り除いて下さい）。")
                                : QStringLiteral("横にある 'KRNMERBK.mdb%1' が通常のファイルではないため読み込めません"
                                                 "（フォルダー、装置、名前付きパイプは読み込みません）。");
        const AppError e = errorOf([&] {
            if (oneTeam)
                BuckUpData::Prf_BuckUp(fd, state().CurrentTeamNo);
            else
                BuckUpData::Krn_BuckUp(fd);
        });
        QCOMPARE(e.number(), BackupFiles::PathFileAccess);
        QCOMPARE(e.description(), QStringLiteral("バックアップ '%1' を作れません。%2 このままではバックアップから復元できないため、"
                                                 "取り除いてから、もう一度保存して下さい。")
                                      .arg(backup, why.arg(suffix)));
        QCOMPARE(e.source(), oneTeam ? QStringLiteral("BuckUpData::Prf_BuckUp") : QStringLiteral("BuckUpData::Krn_BuckUp"));
        QCOMPARE(fileHash(backup), QCryptographicHash::hash("the backup before", QCryptographicHash::Sha256));
    }

    // A disk that is full where the work writes names that folder: the backup's
    // folder for a backup (not the main database it reads), the data folder for a
    // restore (not the floppy or the backup it reads), in words.
    void aFullDiskNamesTheFolderWritten_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("filled"); // how the names of the files that cannot be written end
        QTest::newRow("backup") << QStringLiteral("backup") << QStringLiteral(".tmp");
        QTest::newRow("one-organisation backup, the rows") << QStringLiteral("one-organisation backup") << QStringLiteral(".tmp");
        QTest::newRow("one-organisation backup, the schema") << QStringLiteral("one-organisation backup") << QStringLiteral(".tmp.new");
        QTest::newRow("restore, the rows") << QStringLiteral("restore") << QStringLiteral(".tmp");
        QTest::newRow("restore, the schema") << QStringLiteral("restore") << QStringLiteral(".tmp.new");
    }
    void aFullDiskNamesTheFolderWritten()
    {
        QFETCH(QString, work);
        QFETCH(QString, filled);
        TestFolder folder;
        twoTeams();
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        BuckUpData::Krn_BuckUp(fd);
        Db(DbFile::Main).execute(QStringLiteral("DELETE FROM 競技者情報"));
        const QByteArray oldBackup = fileHash(fd + QStringLiteral("/KRNMERBK.mdb"));
        const QByteArray oldMain = fileHash(mainPath());
        FailingDisk::install();
        const auto restore = qScopeGuard([] { FailingDisk::remove(); });
        // The temporary file the work fills, or the schema's file it is made in first.
        FailingDisk::fillDiskFor([end = filled.toStdString()](const std::string& path) {
            return path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0;
        });
        try {
            if (work == QLatin1String("backup"))
                BuckUpData::Krn_BuckUp(fd);
            else if (work == QLatin1String("one-organisation backup"))
                BuckUpData::Prf_BuckUp(fd, QStringLiteral("13001"));
            else
                BuckUpData::Restore(fd);
            QFAIL("the work did not fail");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), 70);
            if (work != QLatin1String("restore"))
                QCOMPARE(e.description(),
                         QStringLiteral("フォルダ '%1' にバックアップを書き込めません。ディスクの空き容量が足りません。").arg(fd));
            else
                QVERIFY2(e.description().contains(toldAs(QStringLiteral("復元のためのファイル {tmp} をデータフォルダー '{data}' に"
                                                                        "書き込めません。ディスクの空き容量が足りません。"
                                                                        "データベースは元のままです。"),
                                                         folder.file(QStringLiteral("Data")), fd, mainPath())),
                         qPrintable(e.description()));
        }
        FailingDisk::remove();
        QCOMPARE(fileHash(fd + QStringLiteral("/KRNMERBK.mdb")), oldBackup);
        QCOMPARE(fileHash(mainPath()), oldMain);
        QCOMPARE(QDir(fd).entryList(QDir::Files), QStringList{QStringLiteral("KRNMERBK.mdb")});
        QCOMPARE(QDir(folder.file(QStringLiteral("Data"))).entryList(QDir::Files),
                 (QStringList{QStringLiteral("MINAMODB.mdb"), QStringLiteral("MINAMOTEMP.mdb")}));
    }

    // Whatever an earlier program left beside the backup under the engine's names
    // (a stale write-ahead log, a hot journal, either with no permission at all),
    // the check passes the backup and the restore gives back exactly what the
    // backup saved, the backup file untouched; the next backup there removes them
    // before it takes the name, so that no engine takes them for part of it.
    void aBackupBesideStaleSideFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("oneTeam");
        QTest::newRow("a stale log") << QStringLiteral("log") << false << false;
        QTest::newRow("a stale hot journal") << QStringLiteral("journal") << false << false;
        QTest::newRow("a stale log, no permission, one organisation") << QStringLiteral("log") << true << true;
        QTest::newRow("a stale hot journal, no permission") << QStringLiteral("journal") << true << false;
        QTest::newRow("a stale hot journal, one organisation") << QStringLiteral("journal") << false << true;
    }
    void aBackupBesideStaleSideFiles()
    {
        QFETCH(QString, kind);
        QFETCH(bool, closed);
        QFETCH(bool, oneTeam);
        TestFolder folder;
        twoTeams();
        state().CurrentTeamNo = QStringLiteral("13001");
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        const QString backup = fd + QStringLiteral("/KRNMERBK.mdb");
        BuckUpData::Krn_BuckUp(fd);
        const QStringList saved = everything(mainPath());
        const QMap<QString, QByteArray> side = staleSideFiles(backup, kind, folder.file(QStringLiteral("scratch")));
        placeSideFiles(backup, side, closed);
        const QByteArray backupBytes = fileHash(backup);

        Db(DbFile::Main).execute(QStringLiteral("DELETE FROM 競技者情報"));
        QVERIFY(BuckUpData::Restore(fd));
        QCOMPARE(everything(mainPath()), saved);
        QCOMPARE(fileHash(backup), backupBytes);

        // The next backup beside them: they go, and its restore gives what it saved.
        placeSideFiles(backup, side, closed);
        Db(DbFile::Main).execute(QStringLiteral("UPDATE 競技者情報 SET 氏名漢字 = '新しい名前' || rowid WHERE 団体番号 = '13001'"));
        if (oneTeam)
            QVERIFY(BuckUpData::Prf_BuckUp(fd, state().CurrentTeamNo));
        else
            BuckUpData::Krn_BuckUp(fd);
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            QVERIFY2(!QFileInfo::exists(backup + QLatin1String(suffix)), suffix);
        const QStringList saved2 = oneTeam ? QStringList() : everything(mainPath());
        // Opened as any program opens it, it holds the new names.
        QCOMPARE(dump(backup, QStringLiteral("競技者情報")).join(QLatin1Char('\n')).count(QStringLiteral("新しい名前")), 2);
        Db(DbFile::Main).execute(QStringLiteral("DELETE FROM 競技者情報"));
        BuckUpData::Restore(fd);
        if (!oneTeam)
            QCOMPARE(everything(mainPath()), saved2);
        QCOMPARE(countRows(QStringLiteral("競技者情報"), QStringLiteral("氏名漢字 LIKE '新しい名前%'")), 2);
        QCOMPARE(countRows(QStringLiteral("競技者情報"), QStringLiteral("氏名漢字 LIKE '古い名前%'")), 0);
    }

    // Every failure of the disk under the backup or the restore is told in words,
    // naming the medium at fault and what became of the files: the backup's folder
    // for a backup (the backup before kept), the main database for a read of it, the
    // data folder for the restore (the database as it was): a read there (of the
    // backup's bytes read into it, of the database being built), at whichever read
    // it comes, is never told as a damaged backup. Nothing the work made is left,
    // and nothing is said saved.
    void eachDiskFaultIsToldInWords_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("fault");
        // {fd} the backup's folder, {data} the data folder, {main} the main database.
        QTest::addColumn<QString>("told");
        const QString backupFolder = QStringLiteral("フォルダ '{fd}' にバックアップを書き込めません。ディスクの読み書きに失敗しました。");
        const QString dataFolder = QStringLiteral("復元のためのファイル {tmp} をデータフォルダー '{data}' に書き込めません。"
                                                  "ディスクの読み書きに失敗しました。データベースは元のままです。");
        // A read there names the two files the engine reads (the copy of the backup,
        // the database being built).
        const QString dataFolderRead = QStringLiteral("復元のためにデータフォルダー '{data}' に置いたファイル {tmps} を読めません。"
                                                      "ディスクの読み書きに失敗しました。バックアップのせいではありません。"
                                                      "データベースは元のままです。");
        // The engine flushes only the schema's file of the one-organisation backup: the
        // backup's file itself is flushed by the program as it is put in place
        // (fileStepFailures).
        QTest::addRow("one-organisation backup: a flush of the schema's file")
            << QStringLiteral("one-organisation backup") << QStringLiteral("flush") << backupFolder;
        for (const char* work : {"backup", "one-organisation backup"})
            QTest::addRow("%s: the file cannot be opened", work) << QString::fromLatin1(work) << QStringLiteral("open .tmp") << backupFolder;
        QTest::addRow("backup: a read of the main database")
            << QStringLiteral("backup") << QStringLiteral("read main")
            << QStringLiteral("ディスクの読み込みに失敗したため、'{main}' を読めません。");
        QTest::addRow("restore: a flush of the schema's file") << QStringLiteral("restore") << QStringLiteral("flush") << dataFolder;
        QTest::addRow("restore: the copy of the backup cannot be opened") << QStringLiteral("restore") << QStringLiteral("open copy") << dataFolderRead;
        QTest::addRow("restore: every read in the data folder") << QStringLiteral("restore") << QStringLiteral("read .tmp") << dataFolderRead;
    }
    void eachDiskFaultIsToldInWords()
    {
        QFETCH(QString, work);
        QFETCH(QString, fault);
        QFETCH(QString, told);
        TestFolder folder;
        twoTeams();
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        const QString backup = fd + QStringLiteral("/KRNMERBK.mdb");
        BuckUpData::Krn_BuckUp(fd);
        Db(DbFile::Main).execute(QStringLiteral("DELETE FROM 競技者情報 WHERE 団体番号 = '27''02'"));
        const QByteArray oldBackup = fileHash(backup);
        const QByteArray oldMain = fileHash(mainPath());
        const QRegularExpression expected = toldAs(told, folder.file(QStringLiteral("Data")), fd, mainPath());
        const auto endsWith = [](std::string end) {
            return [end](const std::string& path) {
                return path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0;
            };
        };
        FailingDisk::install();
        // The engine flushes as the programs have it (the tests' own databases do not).
        DbTesting::setDiskSyncs(true);
        const auto restore = qScopeGuard([] {
            FailingDisk::remove();
            DbTesting::setDiskSyncs(false);
        });
        if (fault == QLatin1String("flush"))
            FailingDisk::failSync(1);
        else if (fault == QLatin1String("open .tmp"))
            FailingDisk::failOpenFor(endsWith(".tmp"));
        else if (fault == QLatin1String("open copy"))
            // The restore opens the database it fills, then attaches its copy of the backup.
            FailingDisk::failOpenFor([tmp = endsWith(".tmp"), n = 0](const std::string& path) mutable {
                return tmp(path) && ++n == 2;
            });
        else if (fault == QLatin1String("read main"))
            FailingDisk::failReadsFor(endsWith("MINAMODB.mdb"));
        else if (fault == QLatin1String("read .tmp"))
            FailingDisk::failReadsFor(endsWith(".tmp"));
        const AppError e = errorOf([&] {
            if (work == QLatin1String("backup"))
                BuckUpData::Krn_BuckUp(fd);
            else if (work == QLatin1String("one-organisation backup"))
                BuckUpData::Prf_BuckUp(fd, QStringLiteral("13001"));
            else
                BuckUpData::Restore(fd);
        });
        FailingDisk::remove();
        QVERIFY2(e.description().contains(expected), qPrintable(e.description()));
        QVERIFY2(!hasEngineText(e.description()), qPrintable(e.description()));
        QVERIFY(e.number() != DbError::Unconfirmed);
        QCOMPARE(fileHash(backup), oldBackup);
        QCOMPARE(fileHash(mainPath()), oldMain);
        QCOMPARE(QDir(fd).entryList(QDir::Files), QStringList{QStringLiteral("KRNMERBK.mdb")});
        QCOMPARE(QDir(folder.file(QStringLiteral("Data"))).entryList(QDir::Files),
                 (QStringList{QStringLiteral("MINAMODB.mdb"), QStringLiteral("MINAMOTEMP.mdb")}));
    }

    // One read in the data folder failing, at each of the restore's reads there in
    // turn (opening the backup's bytes read into it and the database being built,
    // reading their schemas, checking every page, copying the rows): each is told
    // as the data folder's, the database as it was, never as a damaged backup.
    void eachReadFaultInTheDataFolderIsToldAsItsOwn()
    {
        TestFolder folder;
        twoTeams();
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        BuckUpData::Krn_BuckUp(fd);
        Db(DbFile::Main).execute(QStringLiteral("DELETE FROM 競技者情報 WHERE 団体番号 = '27''02'"));
        const QByteArray oldMain = fileHash(mainPath());
        // The files named: the copy of the backup, or it and the database being built.
        const QRegularExpression expected = toldAs(QStringLiteral("復元のためにデータフォルダー '{data}' に置いたファイル {tmps} を"
                                                                  "読めません。ディスクの読み書きに失敗しました。"
                                                                  "バックアップのせいではありません。データベースは元のままです。"),
                                                   folder.file(QStringLiteral("Data")), fd, mainPath());
        const auto tmp = [](const std::string& path) { return path.size() > 4 && path.compare(path.size() - 4, 4, ".tmp") == 0; };
        FailingDisk::install();
        const auto restore = qScopeGuard([] { FailingDisk::remove(); });
        int failed = 0;
        for (int n = 1;; ++n) {
            QVERIFY(n < 5000);
            FailingDisk::failRead(n, tmp);
            std::optional<AppError> e;
            try {
                if (BuckUpData::Restore(fd))
                    break;
            } catch (const AppError& error) {
                e = error;
            }
            QVERIFY2(e, qPrintable(QStringLiteral("read %1").arg(n)));
            QVERIFY2(e->description().contains(expected),
                     qPrintable(QStringLiteral("read %1: %2").arg(n).arg(e->description())));
            QCOMPARE(fileHash(mainPath()), oldMain);
            QCOMPARE(QDir(folder.file(QStringLiteral("Data"))).entryList(QDir::Files),
                     (QStringList{QStringLiteral("MINAMODB.mdb"), QStringLiteral("MINAMOTEMP.mdb")}));
            ++failed;
        }
        // The reads came in every step, the check of each page among them.
        QVERIFY2(failed > 10, qPrintable(QString::number(failed)));
        FailingDisk::remove();
        QCOMPARE(countRows(QStringLiteral("競技者情報")), 4);
    }

    // The backup's bytes read into the data folder, spoiled there before they are
    // checked (the data folder's disk): told as the data folder's, not as a damaged
    // backup; the database as it was.
    void aCopySpoiledInTheDataFolderIsNotTheBackups()
    {
        TestFolder folder;
        twoTeams();
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        BuckUpData::Krn_BuckUp(fd);
        const QString data = folder.file(QStringLiteral("Data"));
        const QByteArray oldMain = fileHash(mainPath());
        bool spoiled = false;
        const auto spoil = [&](int percent) {
            if (percent != 5 || spoiled)
                return;
            for (const QString& n : QDir(data).entryList({QStringLiteral("*.tmp")}, QDir::Files)) {
                QFile f(QDir(data).filePath(n));
                QVERIFY(f.open(QIODevice::ReadWrite));
                QVERIFY(f.seek(1024));
                QVERIFY(f.write(QByteArray(int(f.size() - 1024), char(0xEE))) > 0);
                spoiled = true;
            }
        };
        const AppError e = errorOf([&] { BuckUpData::Restore(fd, spoil); });
        QVERIFY(spoiled);
        QVERIFY2(e.description().contains(toldAs(QStringLiteral("復元のためにデータフォルダー '{data}' に置いたファイル {tmps} を"
                                                                "読めません。ディスクの読み書きに失敗しました。"
                                                                "バックアップのせいではありません。データベースは元のままです。"),
                                                 data, fd, mainPath())),
                 qPrintable(e.description()));
        QCOMPARE(fileHash(mainPath()), oldMain);
        // The backup itself restores.
        QVERIFY(BuckUpData::Restore(fd));
    }

    // The backup's bytes read into the data folder that cannot be removed once its
    // rows are copied: the restore stops there, naming the file, and is never said
    // done with it left behind; the database as it was.
    void aCopyThatCannotBeRemovedStopsTheRestore()
    {
        TestFolder folder;
        twoTeams();
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        BuckUpData::Krn_BuckUp(fd);
        Db(DbFile::Main).execute(QStringLiteral("DELETE FROM 競技者情報"));
        const QByteArray oldMain = fileHash(mainPath());
        const QString data = folder.file(QStringLiteral("Data"));
        QString kept;
        WholeFile::faultForTest() = [&](WholeFile::Step step, const QString& path) {
            if (step != WholeFile::Step::Remove || !kept.isEmpty() || QFileInfo(path).absolutePath() != data ||
                !path.endsWith(QLatin1String(".tmp")))
                return 0;
            kept = path;
            return EIO;
        };
        const AppError e = errorOf([&] { BuckUpData::Restore(fd); });
        WholeFile::faultForTest() = nullptr;
        QVERIFY(!kept.isEmpty());
        QCOMPARE(e.description(), QStringLiteral("一時ファイル '%1' を削除できません。ディスクの読み書きに失敗しました。"
                                                 "復元をやめました。データベースは元のままです。")
                                      .arg(kept));
        QCOMPARE(fileHash(mainPath()), oldMain);
        QVERIFY(BuckUpData::Restore(fd));
        QCOMPARE(countRows(QStringLiteral("競技者情報")), 4);
    }

    // A journal beside the main database that cannot be removed would be taken by
    // the restored file for its own: the restore refuses, saying so, and the main
    // database stays.
    void restoreStopsWhenTheOldJournalCannotBeRemoved()
    {
        TestFolder folder;
        twoTeams();
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        BuckUpData::Krn_BuckUp(fd);
        Db(DbFile::Main).execute(QStringLiteral("DELETE FROM 競技者情報"));
        // A journal that cannot be removed: a folder of that name, not empty.
        const QString journal = mainPath() + QStringLiteral("-journal");
        QVERIFY(QDir().mkpath(journal + QStringLiteral("/kept")));
        const QByteArray live = fileHash(mainPath());
        try {
            BuckUpData::Restore(fd);
            QFAIL("the restore did not fail");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), QStringLiteral("BuckUpData::Restore"));
            QCOMPARE(e.description(), QStringLiteral("データベースの書き込み途中の記録 '%1' を削除できないため、復元できません。"
                                                     "フォルダーです。データベースは元のままです。")
                                          .arg(journal));
        }
        QCOMPARE(fileHash(mainPath()), live);
        QVERIFY(QDir(journal).removeRecursively());
        QCOMPARE(countRows(QStringLiteral("競技者情報")), 0);
    }

    // The refusal names what is wrong with the backup: a table it lacks.
    void restoreNamesWhatIsWrong()
    {
        TestFolder folder;
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        BuckUpData::Krn_BuckUp(fd);
        const QString backup = fd + QStringLiteral("/KRNMERBK.mdb");
        QVERIFY(BuckUpData::Restore(fd));
        {
            Db db(backup);
            db.execute(QStringLiteral("DROP TABLE TIMEMST2"));
        }
        const AppError e = errorOf([&] { BuckUpData::Restore(fd); });
        QVERIFY2(e.description().contains(QStringLiteral("TIMEMST2")), qPrintable(e.description()));
    }

    // Each file call of the restore and of the backups failing in turn (an open, a
    // read, a write, a flush, a look at a file, a lock, a rename, a removal), in each
    // folder the work touches, with the errors a failing disk or a loaded system
    // gives: the work is either done whole or stops with nothing changed (the
    // database, the backup before), in a message that names the medium at fault (a
    // file or the folder there), never the other medium, and holds no English
    // (neither the engine's text nor the system's); a failed restore names the file
    // the call failed on and says that the database is as it was. The temporary
    // folder is never touched.
    void eachFileCallFailing_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("medium");
        for (const char* work : {"restore", "backup", "one-organisation backup"}) {
            QTest::addRow("%s, the backup's folder", work) << QString::fromLatin1(work) << QStringLiteral("fd");
            QTest::addRow("%s, the data folder", work) << QString::fromLatin1(work) << QStringLiteral("Data");
            QTest::addRow("%s, the temporary folder", work) << QString::fromLatin1(work) << QStringLiteral("tmp");
        }
    }
    void eachFileCallFailing()
    {
        QFETCH(QString, work);
        QFETCH(QString, medium);
        TestFolder folder;
        const TemporaryFolder temporary(folder.file(QStringLiteral("tmp")));
        twoTeams();
        const QString fd = folder.file(QStringLiteral("fd"));
        const QString data = folder.file(QStringLiteral("Data"));
        const QString backup = fd + QStringLiteral("/KRNMERBK.mdb");
        QDir().mkpath(fd);
        BuckUpData::Krn_BuckUp(fd);
        const bool restore = work == QLatin1String("restore");
        // What the work gives when done: the backup's rows in the database, or the
        // database's rows in the backup.
        const QStringList done = everything(mainPath());
        Db(DbFile::Main).execute(QStringLiteral("DELETE FROM 競技者情報 WHERE 団体番号 = '27''02'"));
        const QString changed = restore ? mainPath() : backup;
        const QByteArray before = bytesOf(changed);
        const auto result = [&] {
            if (restore)
                return everything(mainPath());
            QStringList rows;
            for (const QString& t : allTables())
                rows << t << dump(backup, t);
            return rows;
        };
        const auto putBack = [&] {
            QFile f(changed);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(f.write(before), before.size());
        };
        const auto run = [&] {
            if (restore)
                QVERIFY(BuckUpData::Restore(fd));
            else if (work == QLatin1String("backup"))
                BuckUpData::Krn_BuckUp(fd);
            else
                QVERIFY(BuckUpData::Prf_BuckUp(fd, QStringLiteral("13001")));
        };
        const QString watched = folder.file(medium);
        const QString other = medium == QLatin1String("fd") ? data : fd;
        FailingCalls::failIn(watched, 0, 0);
        run();
        const int calls = FailingCalls::counted();
        FailingCalls::stop();
        const QStringList whole = result();
        if (restore)
            QCOMPARE(whole, done);
        putBack();
        if (medium == QLatin1String("tmp")) {
            QCOMPARE(calls, 0);
            return;
        }
        QVERIFY(calls > 10);
        const int errors[] = {EIO, EMFILE, ENOMEM, EBUSY, ENOSPC, EINTR};
        const bool show = qEnvironmentVariableIsSet("KAIRON_SHOW_FAULTS");
        for (int n = 1; n <= calls; ++n) {
            const int error = errors[n % std::size(errors)];
            FailingCalls::failIn(watched, n, error);
            std::optional<AppError> e;
            try {
                run();
            } catch (const AppError& failure) {
                e = failure;
            }
            FailingCalls::stop();
            const QString call = FailingCalls::failed();
            const QString what = QStringLiteral("%1 (%2): %3").arg(call, QString::fromLatin1(strerrorname_np(error)),
                                                                e ? e->description() : QStringLiteral("done"));
            if (show)
                qInfo().noquote() << what;
            QVERIFY2(!call.isEmpty() || !e, qPrintable(what));
            QVERIFY2(leftovers(data).isEmpty() && leftovers(fd).isEmpty(), qPrintable(what));
            if (!e || e->number() == DbError::Unconfirmed) {
                // Done whole; a folder flush that failed after the rename is told as
                // such, naming the folder written.
                QVERIFY2(result() == whole, qPrintable(what));
                if (e)
                    QVERIFY2(e->description().contains(QFileInfo(changed).absolutePath()), qPrintable(what));
                putBack();
                continue;
            }
            QVERIFY2(bytesOf(changed) == before, qPrintable(what));
            QVERIFY2(e->description().contains(watched), qPrintable(what));
            QVERIFY2(!e->description().contains(other), qPrintable(what));
            if (restore) {
                QVERIFY2(e->description().endsWith(QStringLiteral("データベースは元のままです。")), qPrintable(what));
                // The file named: the one the call failed on (a journal beside a
                // database told as that database's); a rename names the file put in
                // place.
                QString file = QFileInfo(call.section(QLatin1Char(' '), 1)).fileName();
                for (const char* side : {"-journal", "-wal", "-shm"})
                    if (file.endsWith(QLatin1String(side)))
                        file.chop(int(qstrlen(side)));
                if (!call.startsWith(QLatin1String("rename ")) && QFileInfo(watched).fileName() != file)
                    QVERIFY2(e->description().contains(file), qPrintable(what));
            }
            const QString words = wordsOf(e->description(), folder.path());
            QVERIFY2(!words.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(what));
        }
    }

    // Every flush to the disk of a file the backup and the restore write (the schema's
    // file, the new database or backup, their folders; the engine's own as well as
    // the program's) runs apart from the screen's thread while the screen is told
    // again (the progress called, which keeps the windows painted): on a slow medium
    // the screen's thread never waits for the disk.
    void everyFlushRunsApartWhileTheScreenIsTold_data()
    {
        QTest::addColumn<QString>("work");
        QTest::newRow("restore") << QStringLiteral("restore");
        QTest::newRow("backup") << QStringLiteral("backup");
        QTest::newRow("one-organisation backup") << QStringLiteral("one-organisation backup");
    }
    void everyFlushRunsApartWhileTheScreenIsTold()
    {
        QFETCH(QString, work);
        TestFolder folder;
        twoTeams();
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        BuckUpData::Krn_BuckUp(fd);
        Db(DbFile::Main).execute(QStringLiteral("DELETE FROM 競技者情報 WHERE 団体番号 = '27''02'"));
        // The engine flushes as the programs have it (the tests' own databases do not).
        DbTesting::setDiskSyncs(true);
        const auto reset = qScopeGuard([] {
            FailingCalls::slowSyncsIn({}, 0);
            DbTesting::setDiskSyncs(false);
        });
        const std::thread::id screen = std::this_thread::get_id();
        QSet<int> toldDuring;
        const BuckUpData::BackupProgress progress = [&](int) {
            QVERIFY(std::this_thread::get_id() == screen);
            if (const int n = FailingCalls::syncing())
                toldDuring.insert(n);
        };
        FailingCalls::slowSyncsIn(work == QLatin1String("restore") ? folder.file(QStringLiteral("Data")) : fd, 120);
        if (work == QLatin1String("restore"))
            QVERIFY(BuckUpData::Restore(fd, progress));
        else if (work == QLatin1String("backup"))
            BuckUpData::Krn_BuckUp(fd, progress);
        else
            QVERIFY(BuckUpData::Prf_BuckUp(fd, QStringLiteral("13001"), progress));
        const QList<FailingCalls::Sync> syncs = FailingCalls::syncs();
        QVERIFY(!syncs.isEmpty());
        for (const FailingCalls::Sync& s : syncs) {
            QVERIFY2(s.thread != screen, qPrintable(s.path));
            QVERIFY2(toldDuring.contains(s.number), qPrintable(s.path));
        }
    }

    // The backup file is found whatever the case of its name.
    void restoreFindsTheFileWithoutRegardToCase()
    {
        TestFolder folder;
        twoTeams();
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        BuckUpData::Krn_BuckUp(fd);
        QVERIFY(QFile::rename(fd + QStringLiteral("/KRNMERBK.mdb"), fd + QStringLiteral("/Krnmerbk.MDB")));
        QCOMPARE(BuckUpData::findBackupFile(fd), fd + QStringLiteral("/Krnmerbk.MDB"));
        Db(DbFile::Main).execute(QStringLiteral("DELETE FROM 競技者情報"));
        BuckUpData::Restore(fd);
        QCOMPARE(countRows(QStringLiteral("競技者情報")), 4);
    }
};

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
