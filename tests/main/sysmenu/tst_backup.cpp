#include "AppError.h"
#include "BuckUpData.h"
#include "Database.h"
#include "MaintenanceFixture.h"
#include "State.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace Fixture;

namespace {

// Two organisations with athletes and relay entries, and the shared tables.
void twoOrganisations()
{
    team(QStringLiteral("13001"), QStringLiteral("一"), QStringLiteral("2.0"));
    team(QStringLiteral("27'02"), QStringLiteral("二"));
    team(QStringLiteral(""), QStringLiteral("番号なし"), QStringLiteral(""));
    athlete({QStringLiteral("13001"), QStringLiteral("甲乙　丙丁　　　")});
    athlete({QStringLiteral("27'02"), QStringLiteral("戊　　　己")});
    athlete({QStringLiteral("13001"), QStringLiteral("甲丙")});
    athlete({QStringLiteral("27'02"), QStringLiteral("乙丁")});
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

} // namespace

class TestBackup : public QObject {
    Q_OBJECT
private slots:
    // Back up, delete an athlete, restore: the athlete and every other row are back.
    void wholeBackupRoundTrip()
    {
        TestFolder folder;
        twoOrganisations();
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
    void oneOrganisationBackup_data()
    {
        QTest::addColumn<QString>("teamNo");
        QTest::addColumn<int>("teams");
        QTest::addColumn<int>("athletes");
        QTest::addColumn<int>("relays");
        QTest::newRow("first") << QStringLiteral("13001") << 1 << 2 << 1;
        QTest::newRow("number with an apostrophe") << QStringLiteral("27'02") << 1 << 2 << 1;
        QTest::newRow("no such organisation") << QStringLiteral("99999") << 0 << 0 << 0;
        QTest::newRow("empty number: only rows with an empty number") << QString() << 1 << 0 << 0;
    }
    void oneOrganisationBackup()
    {
        QFETCH(QString, teamNo);
        QFETCH(int, teams);
        QFETCH(int, athletes);
        QFETCH(int, relays);
        TestFolder folder;
        twoOrganisations();
        state().CurrentTeamNo = teamNo;
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);

        QVERIFY(BuckUpData::Prf_BuckUp(fd));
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
        QCOMPARE(dump(backup, QStringLiteral("競技者情報")).size(), athletes);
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

    // A backup that fails leaves the previous backup as it was and no file of its own.
    void failedBackupKeepsTheOldOne_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("oneOrganisation");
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
        QFETCH(bool, oneOrganisation);
        TestFolder folder;
        twoOrganisations();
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
        if (how == QLatin1String("read-only")) {
            QFile::setPermissions(fd, QFile::ReadOwner | QFile::ExeOwner);
            QFile probe(fd + QStringLiteral("/probe"));
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                QFile::setPermissions(fd, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("this user writes into read-only folders");
            }
        } else if (how == QLatin1String("full")) {
            full = std::make_unique<DiskFull>(16 * 1024);
        } else if (how == QLatin1String("in use")) {
            other = std::make_unique<OtherProgram>(mainPath());
        } else {
            Db db(DbFile::Main);
            db.execute(QStringLiteral("DELETE FROM 年度処理"));
        }

        const QString source = oneOrganisation ? QStringLiteral("BuckUpData::Prf_BuckUp") : QStringLiteral("BuckUpData::Krn_BuckUp");
        try {
            if (oneOrganisation)
                BuckUpData::Prf_BuckUp(fd);
            else
                BuckUpData::Krn_BuckUp(fd);
            QFAIL("the backup did not fail");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), source);
            QVERIFY(!e.description().isEmpty());
        }
        full.reset();
        other.reset();
        QFile::setPermissions(fd, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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
        twoOrganisations();
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        BuckUpData::Krn_BuckUp(fd);
        {
            // The backup differs from the live database, so a restore would show.
            Db db(DbFile::Main);
            db.execute(QStringLiteral("DELETE FROM 競技者情報"));
        }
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

    void checkNamesWhatIsWrong()
    {
        TestFolder folder;
        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        BuckUpData::Krn_BuckUp(fd);
        const QString backup = fd + QStringLiteral("/KRNMERBK.mdb");
        QCOMPARE(BuckUpData::checkBackupFile(backup), std::nullopt);
        {
            Db db(backup);
            db.execute(QStringLiteral("DROP TABLE TIMEMST2"));
        }
        QVERIFY(BuckUpData::checkBackupFile(backup).value_or(QString()).contains(QStringLiteral("TIMEMST2")));
    }

    // The backup file is found whatever the case of its name.
    void restoreFindsTheFileWithoutRegardToCase()
    {
        TestFolder folder;
        twoOrganisations();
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
