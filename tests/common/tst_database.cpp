#include "Database.h"
#include "DatabaseCheck.h"
#include "DirectQuery.h"
#include "FailingDisk.h"
#include "MsgBox.h"
#include "NumberHolders.h"
#include "OpenHandles.h"
#include "PipeRelease.h"
#include "ProgramFolder.h"
#include "ReadOnlyPath.h"
#include "Schema.h"
#include "TeamFilter.h"
#include "TestSupport.h"
#include "WorkProgress.h"

#include <QFile>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sqlite3.h>
#include <QtTest>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

// A panel standing in for the screen kit's, which shows the work's count while it
// lives (when `on`): it counts the times the count is told.
class CountShown {
public:
    explicit CountShown(bool on) : on_(on)
    {
        if (!on_)
            return;
        previous_ = WorkProgress::listen([this](int, int) { ++told_; });
        WorkProgress::report(1, 10);
    }
    ~CountShown()
    {
        if (on_)
            WorkProgress::listen(std::move(previous_));
    }
    CountShown(const CountShown&) = delete;
    CountShown& operator=(const CountShown&) = delete;
    int told() const { return told_; }

private:
    bool on_;
    int told_ = 0;
    WorkProgress::Listener previous_;
};

// When started with KAIRON_HOLD_DB set, this executable is the "other program":
// it opens the database, prints "open" and waits for its standard input to close.
static int holdDatabase(const QString& path)
{
    try {
        Db db(path);
        std::printf("open\n");
        std::fflush(stdout);
        char buf[16];
        while (std::fread(buf, 1, sizeof buf, stdin) > 0) {
        }
    } catch (const AppError& e) {
        std::printf("error %d\n", e.number());
        std::fflush(stdout);
        return 1;
    }
    return 0;
}

// When started with KAIRON_READ_YEARS set, this executable is the "other program"
// reading the database: it prints the fiscal years stored, in stored order.
static int readYears(const QString& path)
{
    try {
        Db db(path);
        Query q(db, QStringLiteral("SELECT 年度処理 FROM 年度処理 ORDER BY rowid"));
        q.exec();
        QStringList years;
        while (q.next())
            years << q.text(QStringLiteral("年度処理"));
        std::printf("%s\n", qPrintable(years.join(QLatin1Char(','))));
    } catch (const AppError& e) {
        std::printf("error %d\n", e.number());
        return 1;
    }
    return 0;
}

// A program that stops part-way: one transaction committed, a second one written
// but not committed, and the process gone without closing the database.
static int stopWhileWriting(const QString& folder)
{
    try {
        ProgramFolder::setPath(folder);
        Db db(DbFile::Main);
        {
            Transaction t(db);
            db.execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES ('2025')"));
            t.commit();
        }
        Transaction t(db);
        db.execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES ('2026')"));
        std::fflush(stdout);
        std::_Exit(0);
    } catch (const AppError& e) {
        std::printf("error %d\n", e.number());
        std::fflush(stdout);
        return 1;
    }
}

namespace {

// The main database as a release made before the athlete indexes had it: the
// schema without its non-unique indexes, with three athletes of two organisations.
void makeDatabaseWithoutIndexes(const TestFolder& folder)
{
    const QString path = folder.file(QStringLiteral("Data/MINAMODB.mdb"));
    QFile::remove(path);
    QString sql;
    for (const QString& line : Schema::mainSql().split(QLatin1Char('\n')))
        if (!line.startsWith(QLatin1String("CREATE INDEX")))
            sql += line + QLatin1Char('\n');
    Schema::createIfAbsent(path, sql);
    Db db(path);
    db.execute(QStringLiteral("INSERT INTO 競技者情報 (登録番号, 団体番号, 氏名漢字, 男女性別, 生年月日) VALUES "
                              "('1234567', '01001', '山田　太郎', '1', '1990/01/01'), "
                              "(NULL, '01002', '鈴木　花子', '2', '1991/02/02'), "
                              "('', '01001', '佐藤　一郎', '1', '1992/03/03')"));
}

QStringList indexNames()
{
    Db db(DbFile::Main);
    Query q(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"));
    q.exec();
    QStringList names;
    while (q.next())
        names << q.text(QStringLiteral("name"));
    return names;
}

// Every athlete row, field by field, in stored order.
QStringList swimmerRows()
{
    Db db(DbFile::Main);
    Query q(db, QStringLiteral("SELECT rowid AS r, * FROM 競技者情報 ORDER BY rowid"));
    q.exec();
    QStringList rows;
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < q.fieldNames().size(); ++i) {
            const QVariant v = q.value(i);
            fields << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

// What another process reading the database file through the engine finds.
QByteArray yearsSeenByAnotherProgram(const QString& path)
{
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KAIRON_READ_YEARS"), path);
    other.setProcessEnvironment(env);
    other.start(QCoreApplication::applicationFilePath(), {});
    if (!other.waitForFinished(10000))
        return "no answer";
    return other.readAllStandardOutput().trimmed();
}

// The program's syncing on a disk layer that counts and fails syncs on request,
// both taken back when the returned guard goes.
auto onFailingDisk()
{
    DbTesting::setDiskSyncs(true);
    FailingDisk::install();
    return qScopeGuard([] {
        FailingDisk::remove();
        DbTesting::setDiskSyncs(false);
    });
}

// The mark in a database file's header.
int applicationId(const QString& path)
{
    Db db(path);
    Query q(db, QStringLiteral("PRAGMA application_id"));
    q.exec().next();
    return q.value(0).toInt();
}

const QStringList kSwimmerIndexes = [] {
    QStringList names{QStringLiteral("競技者情報_団体番号_SeqNo"), QStringLiteral("競技者情報_氏名性別生年月日"),
                      QStringLiteral("競技者情報_登録番号"), QStringLiteral("競技者情報_同一人物"),
                      QStringLiteral("競技者情報_登録数"), QStringLiteral("競技者情報_番号保持")};
    names.sort();
    return names;
}();

} // namespace

class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    void schemaHasEveryTableAndKeepsTextAsTyped()
    {
        TestFolder folder;
        Db db(DbFile::Main);
        for (const char* t : {"登録団体情報", "競技者情報", "リレーエントリー", "年度処理", "ユーザ管理", "クラス設定",
                              "CONTEST", "TIMEMST0", "TIMEMST1", "TIMEMST2", "TIMEMST3"})
            QVERIFY2(countRows(QString::fromUtf8(t)) == 0, t);
        db.execute(QStringLiteral("INSERT INTO 登録団体情報 (団体番号, 大会番号) VALUES (:a, :b)"),
                   {{QStringLiteral(":a"), QStringLiteral("01123")}, {QStringLiteral(":b"), QStringLiteral("0000000")}});
        QCOMPARE(fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("団体番号")).toString(), QStringLiteral("01123"));
        QCOMPARE(fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("大会番号")).toString(), QStringLiteral("0000000"));
        QCOMPARE(fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("申請ステータス")).toInt(), 0);
        QVERIFY(fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("団体名")).isNull());
        // The template database holds the same tables.
        Db tmpl(DbFile::Template);
        Query q(tmpl, QStringLiteral("SELECT COUNT(*) AS n FROM 競技者情報"));
        q.exec();
        QVERIFY(q.next());
    }

    void nullReadsAsEmptyAndDefaults()
    {
        TestFolder folder;
        Db db(DbFile::Main);
        db.execute(QStringLiteral("INSERT INTO 競技者情報 (氏名漢字, 男女性別, 生年月日) VALUES ('山田', '1', '1990/01/01')"));
        Query q(db, QStringLiteral("SELECT * FROM 競技者情報"));
        q.exec();
        QVERIFY(q.next());
        QVERIFY(q.isNull(QStringLiteral("大会申込")));
        QCOMPARE(q.text(QStringLiteral("大会申込")), QString());
        QCOMPARE(q.integer(QStringLiteral("申請ステータス")), 0);
        QCOMPARE(q.text(QStringLiteral("異動済み")), QStringLiteral("0"));
        // Both spellings of the aliased fields name one field.
        db.execute(QStringLiteral("UPDATE 競技者情報 SET 予備20 = 'x', 状管理W = 'y'"));
        Query r(db, QStringLiteral("SELECT 予備２０, 状管理Ｗ FROM 競技者情報"));
        r.exec();
        QVERIFY(r.next());
        QCOMPARE(r.text(QStringLiteral("予備20")), QStringLiteral("x"));
        QCOMPARE(r.text(QStringLiteral("状管理Ｗ")), QStringLiteral("y"));
    }

    // A row kept after its statement has gone (the reports' rows): the values as
    // stored, Null still null, a field found in any letter case, a field the row
    // lacks invalid; the field names are known before the first row.
    void aRowIsKeptAfterItsStatement()
    {
        TestFolder folder;
        Db db(DbFile::Main);
        db.execute(QStringLiteral("INSERT INTO 登録団体情報 (団体番号, 団体名) VALUES ('01001', 'Aqua')"));
        DbRow row;
        {
            Query q(db, QStringLiteral("SELECT 団体番号, 団体名 AS TeamName, 略称 FROM 登録団体情報"));
            q.exec();
            QCOMPARE(q.fieldNames(), (QStringList{QStringLiteral("団体番号"), QStringLiteral("TeamName"), QStringLiteral("略称")}));
            QVERIFY(q.next());
            row = q.row();
        }
        QCOMPARE(row.value(QStringLiteral("団体番号")).toString(), QStringLiteral("01001"));
        QCOMPARE(row.value(QStringLiteral("TEAMNAME")).toString(), QStringLiteral("Aqua"));
        QVERIFY(row.value(QStringLiteral("略称")).isNull());
        QVERIFY(!row.value(QStringLiteral("代表者")).isValid());
    }

    void duplicateSwimmerIs3022()
    {
        TestFolder folder;
        Db db(DbFile::Main);
        const QString ins = QStringLiteral(
            "INSERT INTO 競技者情報 (団体番号, 氏名漢字, 男女性別, 生年月日) VALUES (:t, '山田　太郎', '1', '1990/01/01')");
        db.execute(ins, {{QStringLiteral(":t"), QStringLiteral("01001")}});
        try {
            db.execute(ins, {{QStringLiteral(":t"), QStringLiteral("02002")}});
            QFAIL("no error");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), DbError::DuplicateKey);
        }
    }

    // A statement read through SQLite directly keeps its connection, and the file's
    // hold, until it goes, even when the handle it was made on went first; then the
    // file is let go for the other program.
    void aDirectStatementKeepsItsConnection()
    {
        TestFolder folder;
        const QString path = QFileInfo(folder.file(QStringLiteral("Data/MINAMODB.mdb"))).absoluteFilePath();
        std::optional<DirectQuery> q;
        {
            Db db(DbFile::Main);
            q.emplace(db, QStringLiteral("SELECT COUNT(*) FROM 年度処理"));
        }
        QCOMPARE(OpenHandles::current(), QStringList{path});
        QVERIFY(q->next());
        QCOMPARE(q->integer(0), 0);
        q.reset();
        QVERIFY(OpenHandles::current().isEmpty());
        QCOMPARE(yearsSeenByAnotherProgram(path), QByteArray(""));
    }

    // The direct statements read and write the same rows as Query, join the shared
    // connection's transaction and report failures as the database layer does.
    void directStatementsShareTheConnection()
    {
        TestFolder folder;
        Db db(DbFile::Main);
        {
            Transaction t(db);
            DirectQuery ins(db, QStringLiteral("INSERT INTO 競技者情報 (団体番号, 氏名漢字, 男女性別, 生年月日, 予備20) "
                                               "VALUES (?1, ?2, '1', '1990/01/01', ?3)"));
            ins.bind(1, QStringLiteral("01001")).bind(2, QStringLiteral("山田　太郎")).bind(3, QString());
            QCOMPARE(ins.run(), 1);
            QVERIFY(ins.lastInsertId() > 0);
            ins.bind(2, QStringLiteral("川上　花子")).bindUtf8(3, "x");
            QCOMPARE(ins.run(), 1);
            try {
                ins.run(); // the same person twice
                QFAIL("no error");
            } catch (const AppError& e) {
                QCOMPARE(e.number(), DbError::DuplicateKey);
            }
            t.commit();
        }
        {
            Transaction t(db);
            DirectQuery del(db, QStringLiteral("DELETE FROM 競技者情報 WHERE 団体番号 = :t"));
            del.bind(del.parameter(":t"), QStringLiteral("01001"));
            QCOMPARE(del.run(), 2);
        } // rolled back
        DirectQuery q(db, QStringLiteral("SELECT 氏名漢字, 予備20, 申請ステータス FROM 競技者情報 ORDER BY SeqNo"));
        const int name = q.column(QStringLiteral("氏名漢字")), spare = q.column(QStringLiteral("予備２０"));
        QStringList names;
        while (q.next()) {
            names << q.text(name);
            QCOMPARE(q.integer(q.column(QStringLiteral("申請ステータス"))), 0);
        }
        QCOMPARE(names, QStringList({QStringLiteral("山田　太郎"), QStringLiteral("川上　花子")}));
        q.reset();
        QVERIFY(q.next());
        QVERIFY(q.isNull(spare));
        QCOMPARE(q.text(spare), QString());
        QVERIFY(q.next());
        QCOMPARE(q.utf8(spare), QByteArrayView("x"));
        for (const char* sql : {"SELECT 無い欄 FROM 競技者情報", "SELECT * FROM 無い表"}) {
            try {
                DirectQuery bad(db, QString::fromUtf8(sql));
                QFAIL(sql);
            } catch (const AppError& e) {
                QVERIFY2(e.number() == DbError::NoSuchField || e.number() == DbError::NoSuchTable, qPrintable(e.description()));
                QCOMPARE(e.source(), QStringLiteral("Database"));
            }
        }
        QVERIFY_THROWS_EXCEPTION(AppError, q.column(QStringLiteral("団体名")));
    }

    void rowsWrittenFromFieldLists()
    {
        TestFolder folder;
        Db db(DbFile::Main);
        const QString tricky = QStringLiteral("O'Neil\", :no --");
        const QVariant id = insertRow(db, QStringLiteral("登録団体情報"),
                                      {{QStringLiteral("団体番号"), QStringLiteral("01001")},
                                       {QStringLiteral("団体名"), tricky},
                                       {QStringLiteral("申請ステータス"), 1}});
        QVERIFY(id.isValid());
        QCOMPARE(fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("団体名")).toString(), tricky);
        QCOMPARE(fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("申請ステータス")).toInt(), 1);
        insertRow(db, QStringLiteral("登録団体情報"), {{QStringLiteral("団体番号"), QStringLiteral("02002")}});
        const int n = updateRows(db, QStringLiteral("登録団体情報"), {{QStringLiteral("略称"), tricky}},
                                 QStringLiteral("rowid = :rid"), {{QStringLiteral(":rid"), id}});
        QCOMPARE(n, 1);
        QCOMPARE(countRows(QStringLiteral("登録団体情報"), QStringLiteral("略称 IS NOT NULL")), 1);
        QCOMPARE(fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("略称")).toString(), tricky);
    }

    void missingFileIsAnEngineError()
    {
        TestFolder folder;
        QFile::remove(folder.file(QStringLiteral("Data/MINAMODB.mdb")));
        try {
            Db db(DbFile::Main);
            QFAIL("opened");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), DbError::FileNotFound);
        }
        // The program never creates the file itself.
        QVERIFY(!QFile::exists(folder.file(QStringLiteral("Data/MINAMODB.mdb"))));
    }

    // A database in a folder that may not be searched is there, but cannot be
    // reached: told with that reason, never as a file that is not there.
    void aDatabaseThatCannotBeReachedIsToldWhy_data()
    {
        QTest::addColumn<int>("database");
        QTest::newRow("main") << int(DbFile::Main);
        QTest::newRow("times") << int(DbFile::Times);
    }
    void aDatabaseThatCannotBeReachedIsToldWhy()
    {
        QFETCH(int, database);
        TestFolder folder;
        folder.addDatabase(DbFile::Times);
        const QString data = folder.file(QStringLiteral("Data"));
        const QFile::Permissions before = QFile::permissions(data);
        QVERIFY(QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        // The superuser searches every folder: the file-system identity of an ordinary user.
        const bool root = ::geteuid() == 0;
        if (root)
            ::setfsuid(65534);
        const AppError e = errorOf([&] { Db db{DbFile(database)}; });
        if (root)
            ::setfsuid(0);
        QFile::setPermissions(data, before);
        QCOMPARE(e.number(), DbError::Generic);
        QCOMPARE(e.description(), QStringLiteral("ファイル '%1' を読み込む権限がありません。")
                                      .arg(QDir::toNativeSeparators(databasePath(DbFile(database)))));
    }

    // A journal or log beside the main database that the program may not read is
    // named; a write-ahead log beside a file in the rollback journal mode (another
    // database's, left under the main database's side name) is never its own. Either
    // refuses the database before anything is written: the file, its rows and the
    // side file stay as they were.
    void aSideFileNotItsOwnIsRefusedNamingIt_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("kind"); // unreadable, or another database's log
        QTest::newRow("a journal that may not be read") << QStringLiteral("-journal") << QStringLiteral("unreadable");
        QTest::newRow("a log that may not be read") << QStringLiteral("-wal") << QStringLiteral("unreadable");
        QTest::newRow("another database's log") << QStringLiteral("-wal") << QStringLiteral("another's");
    }
    void aSideFileNotItsOwnIsRefusedNamingIt()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, kind);
        TestFolder folder;
        const QString path = databasePath(DbFile::Main);
        Db(DbFile::Main).execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES ('2024')"));
        const QString side = path + suffix;
        const auto bytesOf = [](const QString& f) {
            QFile file(f);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unread");
        };
        if (kind == QLatin1String("unreadable")) {
            QFile journal(side);
            QVERIFY(journal.open(QIODevice::WriteOnly));
            QCOMPARE(journal.write(QByteArray(512, '\0')), 512);
        } else {
            // Another database in the log mode, its commits left in its log.
            const QString other = folder.file(QStringLiteral("other.db"));
            sqlite3* h = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(other).constData(), &h), SQLITE_OK);
            sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            for (const char* sql : {"PRAGMA journal_mode=WAL", "CREATE TABLE t (x)", "INSERT INTO t VALUES (1)"})
                QCOMPARE(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(h);
            QVERIFY(QFile::rename(other + QStringLiteral("-wal"), side));
        }
        const QByteArray mainBytes = bytesOf(path);
        const QByteArray sideBytes = bytesOf(side);
        // The superuser reads every file: the file-system identity of an ordinary user,
        // to whom the folder and the database are open and the side file is not.
        const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
                         QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        for (const QString& f : {folder.path(), folder.file(QStringLiteral("Data")), path})
            QVERIFY(QFile::setPermissions(f, all));
        if (kind == QLatin1String("unreadable"))
            QVERIFY(QFile::setPermissions(side, {}));
        const bool root = ::geteuid() == 0;
        if (root)
            ::setfsuid(65534);
        const AppError e = errorOf([&] { Db db(DbFile::Main); });
        if (root)
            ::setfsuid(0);
        QVERIFY(QFile::setPermissions(side, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(e.number(), RunError::PathFileAccess);
        QVERIFY2(e.description().startsWith(QStringLiteral("'%1' を開けません。").arg(QDir::toNativeSeparators(path))),
                 qPrintable(e.description()));
        QVERIFY2(e.description().contains(QStringLiteral("'%1'").arg(QDir::toNativeSeparators(side))), qPrintable(e.description()));
        QVERIFY2(e.description().endsWith(QStringLiteral("データベースは元のままです。")), qPrintable(e.description()));
        QCOMPARE(bytesOf(path), mainBytes);
        QCOMPARE(bytesOf(side), sideBytes);
        // Once the user has taken the side file away, the rows are there as they were.
        QVERIFY(QFile::remove(side));
        Db db(DbFile::Main);
        Query q(db, QStringLiteral("SELECT 年度処理 FROM 年度処理"));
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(q.text(QStringLiteral("年度処理")), QStringLiteral("2024"));
    }

    // A file the engine looks for beside a database (its journal, its log) that is
    // no regular file refuses the database at once, with the reason the restore
    // gives: the engine would wait on a named pipe for good, before any window.
    void aSideFileThatIsNoFileIsRefusedAtOnce_data()
    {
        QTest::addColumn<int>("database");
        QTest::addColumn<QString>("suffix"); // empty: the database file itself
        QTest::addColumn<QString>("kind");   // pipe, folder, or link (to a regular file)
        QTest::newRow("main, its journal a named pipe") << int(DbFile::Main) << QStringLiteral("-journal") << "pipe";
        QTest::newRow("times, its journal a named pipe") << int(DbFile::Times) << QStringLiteral("-journal") << "pipe";
        QTest::newRow("main, its log a named pipe") << int(DbFile::Main) << QStringLiteral("-wal") << "pipe";
        QTest::newRow("times, its journal a folder") << int(DbFile::Times) << QStringLiteral("-journal") << "folder";
        QTest::newRow("main, its journal a link to a file") << int(DbFile::Main) << QStringLiteral("-journal") << "link";
        QTest::newRow("main, its index a link to a file") << int(DbFile::Main) << QStringLiteral("-shm") << "link";
        QTest::newRow("main itself a named pipe") << int(DbFile::Main) << QString() << "pipe";
        QTest::newRow("times itself a named pipe") << int(DbFile::Times) << QString() << "pipe";
    }
    void aSideFileThatIsNoFileIsRefusedAtOnce()
    {
        QFETCH(int, database);
        QFETCH(QString, suffix);
        QFETCH(QString, kind);
        TestFolder folder;
        const DbFile file = DbFile(database);
        if (file == DbFile::Times)
            folder.addDatabase(DbFile::Times);
        const QString path = databasePath(file);
        const QString side = path + suffix;
        if (suffix.isEmpty())
            QVERIFY(QFile::remove(path));
        if (kind == QLatin1String("pipe"))
            QVERIFY(::mkfifo(QFile::encodeName(side).constData(), 0600) == 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(side));
        else
            QVERIFY(QFile::link(folder.file(QStringLiteral("Data/MINAMOTEMP.mdb")), side));
        const PipeRelease release({side});
        const QString why =
            kind == QLatin1String("link")
                ? QStringLiteral("横にある '%1' がシンボリックリンクのため、データベースの書き込み途中の記録として使えません"
                                 "（リンクを取り除いて下さい）。")
                      .arg(QFileInfo(side).fileName())
            : suffix.isEmpty() ? QStringLiteral("通常のファイルではないため読み込めません（フォルダー、装置、名前付きパイプは読み込みません）。")
                               : QStringLiteral("横にある '%1' が通常のファイルではないため読み込めません"
                                                "（フォルダー、装置、名前付きパイプは読み込みません）。")
                                     .arg(QFileInfo(side).fileName());
        const AppError e = errorOf([&] { Db db(file); });
        QCOMPARE(e.number(), RunError::PathFileAccess);
        QCOMPARE(e.description(), QStringLiteral("'%1' を開けません。%2").arg(path, why));
        QVERIFY(QFileInfo(side).isSymLink() || (QFileInfo(side).exists() && !QFileInfo(side).isFile()));
    }

    // A database file or Data folder that cannot be written: the message names the
    // file and says so (not the engine's English phrase).
    void readOnlyFileOrFolder_data()
    {
        QTest::addColumn<QString>("readOnly");
        QTest::newRow("database file") << "Data/MINAMODB.mdb";
        QTest::newRow("Data folder") << "Data";
    }
    void readOnlyFileOrFolder()
    {
        QFETCH(QString, readOnly);
        TestFolder folder;
        const QString file = folder.file(QStringLiteral("Data/MINAMODB.mdb"));
        ReadOnlyPath guard(folder.file(readOnly));
        if (!guard.made())
            QSKIP("no read-only file can be made here");
        const AppError e = errorOf([] {
            Db db(DbFile::Main);
            db.execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES ('2024')"));
        });
        QCOMPARE(e.number(), DbError::ReadOnly);
        QCOMPARE(e.description(), QStringLiteral("'%1' に書き込めません。データベースのファイルか、そのフォルダ '%2' が"
                                                 "読み取り専用になっています。")
                                      .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(folder.file(QStringLiteral("Data")))));
        // Reading goes on.
        Db db(DbFile::Main);
        Query(db, QStringLiteral("SELECT COUNT(*) FROM 年度処理")).exec();
    }

    // A damaged database file: the message names it.
    void damagedFile_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("not a database") << "garbage";
        QTest::newRow("pages overwritten") << "pages";
    }
    void damagedFile()
    {
        QFETCH(QString, damage);
        TestFolder folder;
        const QString file = folder.file(QStringLiteral("Data/MINAMODB.mdb"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            if (damage == QLatin1String("garbage")) {
                bytes = QByteArray(bytes.size(), 'z');
            } else {
                // Every page after the first (the schema's pages among them) overwritten.
                for (qsizetype i = 4096; i < bytes.size(); ++i)
                    bytes[i] = char(0xEE);
            }
            QVERIFY(f.seek(0));
            QCOMPARE(f.write(bytes), bytes.size());
        }
        const AppError e = errorOf([] {
            Db db(DbFile::Main);
            Query(db, QStringLiteral("SELECT COUNT(*) FROM 競技者情報")).exec();
        });
        QCOMPARE(e.number(), DbError::Damaged);
        QCOMPARE(e.description(), QStringLiteral("'%1' はデータベースのファイルとして読めません。ファイルが壊れています。"
                                                 "バックアップから元に戻して下さい。")
                                      .arg(QDir::toNativeSeparators(file)));
    }

    void sharedConnectionAndTransactions()
    {
        TestFolder folder;
        {
            Db outer(DbFile::Main);
            Transaction t(outer);
            outer.execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES ('2025')"));
            {
                Db inner(DbFile::Main); // same connection, same transaction
                Transaction t2(inner);
                inner.execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES ('2026')"));
                t2.commit();
            }
            // Not committed: rolled back when t ends.
        }
        QCOMPARE(countRows(QStringLiteral("年度処理")), 0);
        {
            Db db(DbFile::Main);
            Transaction t(db);
            db.execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES ('2026')"));
            t.commit();
        }
        QCOMPARE(countRows(QStringLiteral("年度処理")), 1);
    }

    void aRefusedCommitLeavesNoTransactionOpen()
    {
        TestFolder folder;
        Db db(DbFile::Main);
        // A deferred constraint is checked at COMMIT, which refuses and would leave
        // the transaction open on the shared connection.
        db.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
        db.execute(QStringLiteral("CREATE TEMP TABLE parent (id INTEGER PRIMARY KEY)"));
        db.execute(QStringLiteral("CREATE TEMP TABLE child (p INTEGER REFERENCES parent(id) "
                                  "DEFERRABLE INITIALLY DEFERRED)"));
        {
            Transaction t(db);
            db.execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES ('2025')"));
            db.execute(QStringLiteral("INSERT INTO child (p) VALUES (7)"));
            QVERIFY_THROWS_EXCEPTION(AppError, t.commit());
        }
        QCOMPARE(countRows(QStringLiteral("年度処理")), 0);
        // The connection is usable again: a new transaction begins and commits.
        Transaction t(db);
        db.execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES ('2026')"));
        t.commit();
        QCOMPARE(countRows(QStringLiteral("年度処理")), 1);
    }

    void teamFilter_data()
    {
        QTest::addColumn<QString>("teamNo");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("number") << QStringLiteral("01001") << QStringList{QStringLiteral("一"), QStringLiteral("一の二")};
        QTest::newRow("trailing blank finds nothing") << QStringLiteral("01001 ") << QStringList{};
        QTest::newRow("five blanks: not yet numbered") << QStringLiteral("     ") << QStringList{QStringLiteral("無番")};
        QTest::newRow("empty: every row in stored order")
            << QString() << QStringList{QStringLiteral("一"), QStringLiteral("無番"), QStringLiteral("二"), QStringLiteral("一の二")};
        QTest::newRow("a value is bound, never spliced") << QStringLiteral("x' OR '1'='1") << QStringList{};
    }
    void teamFilter()
    {
        QFETCH(QString, teamNo);
        QFETCH(QStringList, names);
        TestFolder folder;
        Db db(DbFile::Main);
        for (const auto& [no, name] : {std::pair{"01001", "一"}, {"     ", "無番"}, {"02002", "二"}, {"01001", "一の二"}})
            db.execute(QStringLiteral("INSERT INTO 登録団体情報 (団体番号, 団体名) VALUES (:n, :m)"),
                       {{QStringLiteral(":n"), QString::fromUtf8(no)}, {QStringLiteral(":m"), QString::fromUtf8(name)}});
        Query q = teamQuery(db, QStringLiteral("SELECT 団体名 FROM 登録団体情報"), teamNo, QStringLiteral("ORDER BY rowid"));
        QStringList found;
        while (q.next())
            found << q.text(QStringLiteral("団体名"));
        QCOMPARE(found, names);
    }

    void theInstallStepNeverReplacesADatabase()
    {
        TestFolder folder;
        const QString path = folder.file(QStringLiteral("Data/MINAMODB.mdb"));
        {
            Db db(DbFile::Main);
            db.execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES ('2025')"));
        }
        QVERIFY(!Schema::createIfAbsent(path, Schema::mainSql()));
        QCOMPARE(countRows(QStringLiteral("年度処理")), 1);
        // A schema that fails leaves no file behind, so the next build tries again.
        const QString other = folder.file(QStringLiteral("Data/OTHER.mdb"));
        QVERIFY_THROWS_EXCEPTION(AppError, Schema::createIfAbsent(other, QStringLiteral("CREATE TABLE a (x);\nNOT SQL;\n")));
        QVERIFY(!QFile::exists(other));
        QVERIFY(!QFile::exists(other + QStringLiteral(".new")));
        QVERIFY(Schema::createIfAbsent(other, QStringLiteral("CREATE TABLE a (x);\n")));
        QVERIFY(QFile::exists(other));
    }

    // A main database the program did not make (one without the mark) is checked
    // whole when it is first opened: refused, naming the file and the reason, when
    // it is not a database of this system; marked when it is, so that later
    // openings only read the mark.
    void firstOpenOfAnUnmarkedDatabase_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");
        QTest::newRow("sound") << QString() << QString();
        QTest::newRow("a trigger") << QStringLiteral("CREATE TRIGGER t AFTER INSERT ON 競技者情報 BEGIN DELETE FROM 競技者情報; END")
                                   << QStringLiteral("トリガー 't'");
        QTest::newRow("a foreign table") << QStringLiteral("CREATE TABLE extra (x)") << QStringLiteral("テーブル 'extra'");
        QTest::newRow("the unique index missing") << QStringLiteral("DROP INDEX 競技者情報_氏名性別生年月日")
                                                  << QStringLiteral("インデックス '競技者情報_氏名性別生年月日' がありません");
        QTest::newRow("a value too long") << QStringLiteral("INSERT INTO 年度処理 VALUES (hex(zeroblob(150)))")
                                          << QStringLiteral("'年度処理' の値が長すぎます");
    }
    void firstOpenOfAnUnmarkedDatabase()
    {
        QFETCH(QString, change);
        QFETCH(QString, reason);
        TestFolder folder;
        const QString path = folder.file(QStringLiteral("Data/MINAMODB.mdb"));
        QCOMPARE(applicationId(path), DatabaseCheck::kMark); // made from the schema
        {
            Db db(path); // opened as a file: nothing checked
            if (!change.isEmpty())
                db.execute(change);
            db.execute(QStringLiteral("PRAGMA application_id = 0"));
        }
        if (reason.isEmpty()) {
            { Db db(DbFile::Main); }
            QCOMPARE(applicationId(path), DatabaseCheck::kMark);
            return;
        }
        const AppError e = errorOf([] { Db db(DbFile::Main); });
        QCOMPARE(e.number(), DbError::Damaged);
        QCOMPARE(e.source(), QStringLiteral("Database"));
        QVERIFY2(e.description().startsWith(QStringLiteral("'%1' はこのシステムのデータベースとして使えません。")
                                                .arg(QDir::toNativeSeparators(path))),
                 qPrintable(e.description()));
        QVERIFY2(e.description().contains(reason), qPrintable(e.description()));
        QCOMPARE(applicationId(path), 0);
    }

    // Errors of the database layer that no procedure raises again still carry a source.
    void errorsCarryTheirSource()
    {
        TestFolder folder;
        Db db(DbFile::Main);
        const AppError e = errorOf([&db] { Query(db, QStringLiteral("SELECT nothing FROM 年度処理")).exec(); });
        QCOMPARE(e.source(), QStringLiteral("Database"));
        QVERIFY(e.boxText().endsWith(QStringLiteral("\n\nDatabase")));
    }

    // A database the install step makes follows the user's umask.
    void madeDatabaseFollowsTheUmask_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("mode");
        QTest::newRow("022") << 022 << 0644;
        QTest::newRow("002") << 002 << 0664;
        QTest::newRow("027") << 027 << 0640;
        QTest::newRow("077") << 077 << 0600;
    }
    void madeDatabaseFollowsTheUmask()
    {
        QFETCH(int, mask);
        QFETCH(int, mode);
        TestFolder folder;
        const QString path = folder.file(QStringLiteral("Data/NEW.mdb"));
        const mode_t old = ::umask(mode_t(mask));
        const bool made = Schema::createIfAbsent(path, Schema::mainSql());
        ::umask(old);
        QVERIFY(made);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), mode);
    }

    // A database made before the athlete indexes gets them when it is opened, and
    // keeps every row as it was.
    void existingDatabaseGetsTheIndexesWhenOpened()
    {
        TestFolder folder;
        makeDatabaseWithoutIndexes(folder);
        QStringList before;
        {
            Db db(folder.file(QStringLiteral("Data/MINAMODB.mdb"))); // opened by path: left as it is
            Query q(db, QStringLiteral("SELECT COUNT(*) AS n FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"));
            q.exec();
            q.next();
            QCOMPARE(q.integer(QStringLiteral("n")), 1);
        }
        before = swimmerRows(); // the first opening as the main database adds them
        QCOMPARE(indexNames(), kSwimmerIndexes);
        QCOMPARE(before.size(), 3);
        QCOMPARE(swimmerRows(), before);
        Db db(DbFile::Main); // opened again: nothing left to add
        QCOMPARE(indexNames(), kSwimmerIndexes);
    }

    // An index an earlier build made under another definition (the holders'
    // index, once of the trimmed number alone) is made again when the database is
    // opened: the look-ups compare the form the schema's index holds.
    void indexOfAnotherDefinitionIsMadeAgain()
    {
        TestFolder folder;
        makeDatabaseWithoutIndexes(folder);
        const QString path = folder.file(QStringLiteral("Data/MINAMODB.mdb"));
        {
            Db db(path);
            db.execute(QStringLiteral("CREATE INDEX \"競技者情報_番号保持\" ON \"競技者情報\" (trim(\"登録番号\", ' 　'))"));
        }
        const QStringList before = swimmerRows();
        QCOMPARE(indexNames(), kSwimmerIndexes);
        Db db(DbFile::Main);
        Query q(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '競技者情報_番号保持'"));
        q.exec();
        QVERIFY(q.next());
        QVERIFY2(q.text(QStringLiteral("sql")).contains(QStringLiteral("'９', '9'")), qPrintable(q.text(QStringLiteral("sql"))));
        QCOMPARE(swimmerRows(), before);
    }

    // A registration number stored in any mix of digit widths and blanks is one
    // number to every holder look-up: the one the exports send.
    void holdersOfANumberInAnyMixOfWidths_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("half-width") << QStringLiteral("1234567");
        QTest::newRow("full-width") << QStringLiteral("１２３４５６７");
        QTest::newRow("mixed widths") << QStringLiteral("１2３4567");
        QTest::newRow("mixed widths the other way") << QStringLiteral("1２3４5６7");
        QTest::newRow("mixed, between blanks of both widths") << QStringLiteral("　1234５67 ");
    }
    void holdersOfANumberInAnyMixOfWidths()
    {
        QFETCH(QString, stored);
        TestFolder folder;
        Db db(DbFile::Main);
        insertRow(db, QStringLiteral("競技者情報"), {{QStringLiteral("登録番号"), QStringLiteral("7654321")},
                                                      {QStringLiteral("団体番号"), QStringLiteral("01001")},
                                                      {QStringLiteral("氏名漢字"), QStringLiteral("他人　一郎")}});
        insertRow(db, QStringLiteral("競技者情報"), {{QStringLiteral("登録番号"), stored},
                                                      {QStringLiteral("団体番号"), QStringLiteral("01001")},
                                                      {QStringLiteral("氏名漢字"), QStringLiteral("山田　太郎")}});
        for (const QString& asked : {QStringLiteral("1234567"), QStringLiteral("１２３４５６７"), stored}) {
            const std::vector<NumberHolders::Holder> held = NumberHolders::Lookup(db)(asked);
            QCOMPARE(held.size(), size_t(1));
            QCOMPARE(held[0].rowid, 2);
            QVERIFY(NumberHolders::Lookup(db)(asked, 2).empty());
            const auto all = NumberHolders::holdersOf(db, {asked});
            QCOMPARE(all.keys(), QList<QString>{QStringLiteral("1234567")});
            QCOMPARE(all.value(QStringLiteral("1234567")).size(), size_t(1));
        }
        QVERIFY(NumberHolders::Lookup(db)(QStringLiteral("1234568")).empty());
    }

    // The indexes come all or none: when one cannot be made, the opening fails and
    // none is left behind.
    void indexesComeAllOrNone()
    {
        TestFolder folder;
        makeDatabaseWithoutIndexes(folder);
        const QString path = folder.file(QStringLiteral("Data/MINAMODB.mdb"));
        {
            Db db(path);
            db.execute(QStringLiteral("CREATE TABLE \"競技者情報_登録番号\" (x)"));
        }
        QVERIFY_THROWS_EXCEPTION(AppError, Db(DbFile::Main));
        {
            Db db(path);
            {
                Query q(db, QStringLiteral("SELECT COUNT(*) AS n FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"));
                q.exec();
                q.next();
                QCOMPARE(q.integer(QStringLiteral("n")), 1);
            }
            db.execute(QStringLiteral("DROP TABLE \"競技者情報_登録番号\""));
        }
        QCOMPARE(indexNames(), kSwimmerIndexes);
        QCOMPARE(countRows(QStringLiteral("競技者情報")), 3);
    }

    // The selections of an organisation's athletes and by registration number go
    // through an index, in SeqNo order without a sort of their own.
    void swimmerSelectionsUseTheIndexes_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("index");
        QTest::newRow("organisation, stored order")
            << "SELECT * FROM 競技者情報 WHERE 団体番号 = :v ORDER BY rowid" << "INDEX 競技者情報_団体番号_SeqNo";
        QTest::newRow("organisation, SeqNo order")
            << "SELECT * FROM 競技者情報 WHERE 団体番号 = :v ORDER BY 団体番号, SeqNo" << "INDEX 競技者情報_団体番号_SeqNo";
        QTest::newRow("organisation count") << "SELECT COUNT(*) FROM 競技者情報 WHERE 団体番号 = :v" << "COVERING INDEX";
        QTest::newRow("registration number") << "SELECT * FROM 競技者情報 WHERE 登録番号 = :v" << "INDEX 競技者情報_登録番号";
        QTest::newRow("holders of a registration number")
            << "SELECT rowid FROM 競技者情報 WHERE " + NumberHolders::heldSql() + " = :v" << "INDEX 競技者情報_番号保持";
        QTest::newRow("holders of a list of numbers")
            << "SELECT rowid FROM 競技者情報 WHERE " + NumberHolders::heldSql() + " IN (SELECT value FROM json_each(:v))"
            << "INDEX 競技者情報_番号保持";
        QTest::newRow("the numbers the athletes after a key share with others")
            << QStringLiteral("SELECT a.rowid, b.rowid FROM 競技者情報 a JOIN 競技者情報 b ON %2 = %1 AND b.rowid <> a.rowid "
                              "WHERE a.rowid > :v AND %1 <> '' ORDER BY a.rowid, b.rowid")
                   .arg(NumberHolders::heldSql(QStringLiteral("a")), NumberHolders::heldSql(QStringLiteral("b")))
            << "INDEX 競技者情報_番号保持";
        QTest::newRow("registration counts, from the index alone and in its order")
            << "SELECT 主副登録, 男女性別, COUNT(*) FROM 競技者情報 WHERE 団体番号 = :v AND 異動済み IS NOT '1' "
               "GROUP BY 主副登録, 男女性別"
            << "COVERING INDEX 競技者情報_登録数";
        QTest::newRow("every organisation's registration counts")
            << "SELECT 団体番号, 主副登録, 男女性別, COUNT(*) FROM 競技者情報 WHERE 異動済み IS NOT '1' AND :v = :v "
               "GROUP BY 団体番号, 主副登録, 男女性別"
            << "COVERING INDEX 競技者情報_登録数";
        QTest::newRow("same person of an organisation")
            << "SELECT MIN(SeqNo) FROM 競技者情報 WHERE replace(replace(氏名漢字, ' ', ''), '　', '') = '山田太郎' "
               "AND 男女性別 = '1' AND replace(生年月日, '/', '') = '19900101' AND 団体番号 = :v"
            << "INDEX 競技者情報_同一人物";
        QTest::newRow("same person")
            << "SELECT MIN(SeqNo) FROM 競技者情報 WHERE replace(replace(氏名漢字, ' ', ''), '　', '') = :v "
               "AND 男女性別 = '1' AND replace(生年月日, '/', '') = '19900101'"
            << "INDEX 競技者情報_同一人物";
    }
    void swimmerSelectionsUseTheIndexes()
    {
        QFETCH(QString, sql);
        QFETCH(QString, index);
        TestFolder folder;
        Db db(DbFile::Main);
        Query q(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        q.bind(QStringLiteral(":v"), QStringLiteral("01001")).exec();
        QString plan;
        while (q.next())
            plan += q.text(QStringLiteral("detail")) + QLatin1Char('\n');
        QVERIFY2(plan.contains(index), qPrintable(plan));
        QVERIFY2(!plan.contains(QLatin1String("TEMP B-TREE")), qPrintable(plan));
    }

    // The numbers two athletes of a selection share: each number once with every
    // holder, in stored order, a number of full-width digits as its half-width twin;
    // a number held once in the selection, none and blanks never; the selection's
    // values bound.
    void sharedNumbersNameEveryHolder_data()
    {
        QTest::addColumn<QString>("holders");
        QTest::addColumn<QStringList>("found"); // "number: rowid rowid ..."
        QTest::newRow("every athlete") << QString() << QStringList{"1111111: 1 3 5", "2222222: 2 6"};
        QTest::newRow("one organisation's") << "団体番号 = :team" << QStringList{"1111111: 1 3"};
        QTest::newRow("numbers shared only with another organisation's") << "団体番号 = :other" << QStringList{};
    }
    void sharedNumbersNameEveryHolder()
    {
        QFETCH(QString, holders);
        QFETCH(QStringList, found);
        TestFolder folder;
        Db db(DbFile::Main);
        // rowid: number, organisation
        const QList<std::pair<QString, QString>> rows = {
            {"1111111", "01001"}, {"2222222", "01001"}, {" 1111111　", "01001"}, {"3333333", "01001"},
            {"１１１１１１１", "02002"}, {"2222222 ", "02002"}, {"", "02002"}, {"  ", "02002"}};
        for (qsizetype i = 0; i < rows.size(); ++i)
            insertRow(db, QStringLiteral("競技者情報"),
                      {{QStringLiteral("登録番号"), rows[i].first}, {QStringLiteral("団体番号"), rows[i].second},
                       {QStringLiteral("氏名漢字"), QStringLiteral("選手%1").arg(i + 1)}});
        QVariantMap values;
        if (holders.contains(QLatin1String(":team")))
            values.insert(QStringLiteral(":team"), QStringLiteral("01001"));
        if (holders.contains(QLatin1String(":other")))
            values.insert(QStringLiteral(":other"), QStringLiteral("02002"));
        QStringList got;
        NumberHolders::sharedNumbers(db, {holders, values},
                                     [&](const QString& number, const std::vector<NumberHolders::SharingHolder>& held) {
                                         QString line = number + QLatin1Char(':');
                                         for (const NumberHolders::SharingHolder& h : held) {
                                             line += QLatin1Char(' ') + QString::number(h.holder.rowid);
                                             QCOMPARE(h.kanjiName, QStringLiteral("選手%1").arg(h.holder.rowid));
                                         }
                                         got << line;
                                     });
        QCOMPARE(got, found);
    }

    // A commit of the main database goes through the engine's rollback journal,
    // synced (the program's setting; the tests' throw-away databases turn the syncs
    // off). Once it has returned, nothing lies beside the file and the file alone,
    // copied away or read by another program, holds the commit.
    void mainDatabaseCommitsThroughItsJournal_data()
    {
        QTest::addColumn<bool>("diskSyncs");
        QTest::addColumn<int>("synchronous");
        QTest::newRow("the program: every commit synced") << true << 3;   // EXTRA
        QTest::newRow("test databases: no syncs") << false << 0;          // OFF
    }
    void mainDatabaseCommitsThroughItsJournal()
    {
        QFETCH(bool, diskSyncs);
        QFETCH(int, synchronous);
        TestFolder folder;
        DbTesting::setDiskSyncs(diskSyncs);
        const auto syncsOff = qScopeGuard([] { DbTesting::setDiskSyncs(false); });
        const QString path = folder.file(QStringLiteral("Data/MINAMODB.mdb"));
        {
            Db db(DbFile::Main);
            {
                Query mode(db, QStringLiteral("PRAGMA journal_mode"));
                mode.exec();
                QVERIFY(mode.next());
                QCOMPARE(mode.value(0).toString(), QStringLiteral("delete"));
                Query sync(db, QStringLiteral("PRAGMA synchronous"));
                sync.exec();
                QVERIFY(sync.next());
                QCOMPARE(sync.value(0).toInt(), synchronous);
            }
            Transaction t(db);
            db.execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES ('2026')"));
            t.commit();
            // Between two transactions of one operation nothing lies beside it either.
            for (const char* suffix : {"-journal", "-wal", "-shm"})
                QVERIFY2(!QFileInfo::exists(path + QLatin1String(suffix)), suffix);
        }
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            QVERIFY2(!QFileInfo::exists(path + QLatin1String(suffix)), suffix);
        QCOMPARE(yearsSeenByAnotherProgram(path), QByteArray("2026"));
        const QString copy = folder.file(QStringLiteral("copy.mdb"));
        QVERIFY(QFile::copy(path, copy));
        Db other(copy);
        Query q(other, QStringLiteral("SELECT 年度処理 FROM 年度処理"));
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(q.text(QStringLiteral("年度処理")), QStringLiteral("2026"));
    }

    // A save waits for the disk as often as one plain committed UPDATE of a program
    // of its own on the same file at the same setting, and no more; the folder is
    // synced once the journal has gone, so that a power cut right after the commit
    // cannot bring the journal back.
    void aCommitSyncsAsOftenAsAPlainOne()
    {
        TestFolder folder;
        const auto restore = onFailingDisk();
        const QString path = folder.file(QStringLiteral("Data/MINAMODB.mdb"));
        Db(DbFile::Main).execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES ('2025')"));
        FailingDisk::install();
        {
            Db db(DbFile::Main);
            Transaction t(db);
            db.execute(QStringLiteral("UPDATE 年度処理 SET 年度処理 = '2026'"));
            t.commit();
        }
        const int ours = FailingDisk::syncs();
        const int oursFolder = FailingDisk::folderSyncs();
        FailingDisk::install();
        sqlite3* plain = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &plain), SQLITE_OK);
        QCOMPARE(sqlite3_exec(plain, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(plain, "UPDATE 年度処理 SET 年度処理 = '2027'", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(plain);
        QVERIFY(ours > 0);
        QCOMPARE(oursFolder, 1);
        QCOMPARE(ours, FailingDisk::syncs());
        QCOMPARE(oursFolder, FailingDisk::folderSyncs());
    }

    // A folder whose file system has no locks cannot keep another program out of
    // the database: it is not used there, and the message says why.
    // A lock that fails otherwise is told in the program's words.
    void aFolderWithoutLocks_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason"); // empty: the file system has no locks
        QTest::newRow("no locks (ENOLCK)") << ENOLCK << QString();
        QTest::newRow("locks refused (EINVAL)") << EINVAL << QString();
        QTest::newRow("locks not offered (EOPNOTSUPP)") << EOPNOTSUPP << QString();
        QTest::newRow("the disk failing (EIO)") << EIO << QStringLiteral("ディスクの読み書きに失敗しました。");
    }
    void aFolderWithoutLocks()
    {
        QFETCH(int, error);
        QFETCH(QString, reason);
        TestFolder folder;
        Db(DbFile::Main).execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES ('2025')"));
        DbTesting::failLocks(error);
        const auto locks = qScopeGuard([] { DbTesting::failLocks(0); });
        try {
            Db db(DbFile::Main);
            QFAIL("the database was opened");
        } catch (const AppError& e) {
            if (!reason.isEmpty()) {
                QCOMPARE(e.description(), QStringLiteral("'%1' を開けません。%2")
                                              .arg(QDir::toNativeSeparators(folder.file(QStringLiteral("Data/MINAMODB.mdb"))), reason));
                return;
            }
            QCOMPARE(e.description(), QStringLiteral("'%1' を使用できません。このフォルダーのファイルシステムはファイルのロックに"
                                                     "対応していないため、他のプログラムからの同時使用を防げません。"
                                                     "データベースをロックできるフォルダーに置いて下さい。")
                                          .arg(QDir::toNativeSeparators(folder.file(QStringLiteral("Data/MINAMODB.mdb")))));
        }
    }

    // A lock cut short by a signal (EINTR) is no answer: it is asked again, and the
    // database opens as usual; another program's lock is still told as in use.
    void anInterruptedLockIsAskedAgain()
    {
        TestFolder folder;
        Db(DbFile::Main).execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES ('2025')"));
        DbTesting::interruptLocks(3);
        const auto locks = qScopeGuard([] { DbTesting::interruptLocks(0); });
        {
            Db db(DbFile::Main);
            QCOMPARE(countRows(QStringLiteral("年度処理")), 1);
        }
        const int held = ::open(QFile::encodeName(folder.file(QStringLiteral("Data/MINAMODB.mdb"))).constData(), O_RDONLY);
        QVERIFY(held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) == 0);
        const auto release = qScopeGuard([held] { ::close(held); });
        DbTesting::interruptLocks(2);
        try {
            Db db(DbFile::Main);
            QFAIL("the database was opened beside another program's lock");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), DbError::FileInUse);
        }
    }

    // A commit that fails at any of its syncs, or when its journal cannot be
    // removed, is reported and never seen afterwards: not by the same operation,
    // not at the next opening; nothing is left beside the file.
    void aFailedCommitIsNeverSeenLater_data()
    {
        QTest::addColumn<int>("failingSync");
        QTest::addColumn<bool>("journalKept");
        // The commit made while a panel shows the work's count (on a thread of its own).
        QTest::addColumn<bool>("shown");
        for (const bool shown : {false, true}) {
            const char* how = shown ? ", the count shown" : "";
            QTest::addRow("the journal's first sync%s", how) << 1 << false << shown;
            QTest::addRow("the journal's second sync%s", how) << 2 << false << shown;
            QTest::addRow("the file's sync%s", how) << 3 << false << shown;
            QTest::addRow("the journal not removed%s", how) << 0 << true << shown;
        }
    }
    void aFailedCommitIsNeverSeenLater()
    {
        QFETCH(int, failingSync);
        QFETCH(bool, journalKept);
        QFETCH(bool, shown);
        TestFolder folder;
        const auto restore = onFailingDisk();
        const CountShown counting(shown);
        const QString path = folder.file(QStringLiteral("Data/MINAMODB.mdb"));
        Db(DbFile::Main).execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES ('2025')"));
        {
            Db db(DbFile::Main);
            Transaction t(db);
            db.execute(QStringLiteral("UPDATE 年度処理 SET 年度処理 = '2026'"));
            for (int i = 0; i < 200; ++i)
                insertRow(db, QStringLiteral("競技者情報"), {{QStringLiteral("団体番号"), QStringLiteral("13001")},
                                                         {QStringLiteral("氏名漢字"), QStringLiteral("選手%1").arg(i)}});
            FailingDisk::failSync(failingSync);
            FailingDisk::failJournalRemoval(journalKept);
            try {
                t.commit();
                QFAIL("the commit was reported done");
            } catch (const AppError&) {
            }
            FailingDisk::failSync(0);
            Query q(db, QStringLiteral("SELECT 年度処理, (SELECT COUNT(*) FROM 競技者情報) AS n FROM 年度処理"));
            q.exec();
            QVERIFY(q.next());
            QCOMPARE(q.text(QStringLiteral("年度処理")), QStringLiteral("2025"));
            QCOMPARE(q.integer(QStringLiteral("n")), 0);
        }
        FailingDisk::remove();
        QCOMPARE(yearsSeenByAnotherProgram(path), QByteArray("2025"));
        Db db(DbFile::Main);
        Query q(db, QStringLiteral("SELECT COUNT(*) AS n FROM 競技者情報"));
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(q.integer(QStringLiteral("n")), 0);
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
    }

    // A commit whose folder cannot be flushed after its journal has gone stands:
    // it is told as saved without the disk's confirmation, never as a failure
    // that changed nothing, and the change is there for the next opening.
    void aCommitTheDiskDidNotConfirmIsToldAsSaved_data()
    {
        QTest::addColumn<bool>("inTransaction");
        QTest::addColumn<bool>("shown");
        QTest::newRow("a transaction") << true << false;
        QTest::newRow("a transaction, the count shown") << true << true;
        QTest::newRow("a single statement") << false << false;
    }
    void aCommitTheDiskDidNotConfirmIsToldAsSaved()
    {
        QFETCH(bool, inTransaction);
        QFETCH(bool, shown);
        TestFolder folder;
        const auto restore = onFailingDisk();
        const CountShown counting(shown);
        const QString path = folder.file(QStringLiteral("Data/MINAMODB.mdb"));
        Db(DbFile::Main).execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES ('2025')"));
        {
            Db db(DbFile::Main);
            FailingDisk::failFolderSync(true);
            try {
                if (inTransaction) {
                    Transaction t(db);
                    db.execute(QStringLiteral("UPDATE 年度処理 SET 年度処理 = '2026'"));
                    t.commit();
                } else {
                    db.execute(QStringLiteral("UPDATE 年度処理 SET 年度処理 = '2026'"));
                }
                QFAIL("the commit was reported confirmed");
            } catch (const AppError& e) {
                QCOMPARE(e.number(), DbError::Unconfirmed);
                QCOMPARE(e.description(), QStringLiteral("変更は '%1' に保存しましたが、フォルダー '%2' をディスクに書き込めず、"
                                                         "ディスクが保存を確認できませんでした。")
                                              .arg(path, folder.file(QStringLiteral("Data"))));
            }
            // The connection goes on: a later transaction commits as ever.
            Transaction t(db);
            db.execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES ('2027')"));
            t.commit();
        }
        FailingDisk::remove();
        QCOMPARE(yearsSeenByAnotherProgram(path), QByteArray("2026,2027"));
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
    }

    // While a panel shows the work's count, a commit that takes a while (its
    // flushes) goes on apart: the count is told again a few times a second until
    // it ends, so that the windows stay painted, and the commit stands as ever.
    void aLongCommitKeepsTheCountShown()
    {
        TestFolder folder;
        const auto restore = onFailingDisk();
        const QString path = folder.file(QStringLiteral("Data/MINAMODB.mdb"));
        Db(DbFile::Main).execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES ('2025')"));
        const CountShown counting(true);
        // The commit's last steps held 400 ms, as a slow disk's flush holds them.
        FailingDisk::beforeJournalRemoval([] { QThread::msleep(400); });
        QElapsedTimer took;
        {
            Db db(DbFile::Main);
            Transaction t(db);
            db.execute(QStringLiteral("UPDATE 年度処理 SET 年度処理 = '2026'"));
            const int before = counting.told();
            took.start();
            t.commit();
            const qint64 ms = took.elapsed();
            QVERIFY2(ms >= 400, qPrintable(QString::number(ms)));
            // At least one count every 100 ms or so of the wait.
            QVERIFY2(counting.told() - before >= 4, qPrintable(QString::number(counting.told() - before)));
        }
        FailingDisk::beforeJournalRemoval(nullptr);
        FailingDisk::remove();
        QCOMPARE(yearsSeenByAnotherProgram(path), QByteArray("2026"));
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
    }

    // A disk that fails a write names the file that could not be written, in
    // words, not only the engine's "disk I/O error".
    void aFailingDiskNamesTheFile()
    {
        TestFolder folder;
        const auto restore = onFailingDisk();
        const QString path = folder.file(QStringLiteral("Data/MINAMODB.mdb"));
        Db(DbFile::Main).execute(QStringLiteral("INSERT INTO 年度処理 (年度処理) VALUES ('2025')"));
        Db db(DbFile::Main);
        Transaction t(db);
        db.execute(QStringLiteral("UPDATE 年度処理 SET 年度処理 = '2026'"));
        FailingDisk::failSync(1);
        try {
            t.commit();
            QFAIL("the commit was reported done");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), DbError::Generic);
            QCOMPARE(e.description(), QStringLiteral("ディスクへの書き込みに失敗したため、'%1' に書き込めません。").arg(path));
        }
    }

    // A database file left in the write-ahead log mode with commits still in its
    // log is turned back at its first opening: the log's commits go into the file,
    // the log goes, and the file alone holds them.
    void aFileLeftWithALogIsTurnedBack()
    {
        TestFolder folder;
        const QString path = folder.file(QStringLiteral("Data/MINAMODB.mdb"));
        {
            sqlite3* h = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
            sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            for (const char* sql : {"PRAGMA locking_mode=EXCLUSIVE", "PRAGMA journal_mode=WAL",
                                    "INSERT INTO 年度処理 (年度処理) VALUES ('2024')"})
                QCOMPARE(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(h);
        }
        QVERIFY(QFileInfo(path + QStringLiteral("-wal")).size() > 0);
        {
            Db db(DbFile::Main);
            Query q(db, QStringLiteral("SELECT 年度処理 FROM 年度処理"));
            q.exec();
            QVERIFY(q.next());
            QCOMPARE(q.text(QStringLiteral("年度処理")), QStringLiteral("2024"));
        }
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            QVERIFY2(!QFileInfo::exists(path + QLatin1String(suffix)), suffix);
        const QString copy = folder.file(QStringLiteral("copy.mdb"));
        QVERIFY(QFile::copy(path, copy));
        QCOMPARE(yearsSeenByAnotherProgram(copy), QByteArray("2024"));
    }

    // A program stopped part-way: what it committed is there when the file is next
    // opened, what it had not committed is not.
    void aStoppedProgramLeavesItsCommitsOnly()
    {
        TestFolder folder;
        QProcess other;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KAIRON_STOP_WHILE_WRITING"), ProgramFolder::path());
        other.setProcessEnvironment(env);
        other.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(other.waitForFinished(10000));
        QCOMPARE(other.readAllStandardOutput().trimmed(), QByteArray());
        QCOMPARE(other.exitCode(), 0);
        // The transaction cut short left its journal; the next opening plays it back.
        QVERIFY(QFileInfo::exists(folder.file(QStringLiteral("Data/MINAMODB.mdb-journal"))));
        {
            Db db(DbFile::Main);
            Query q(db, QStringLiteral("SELECT 年度処理 FROM 年度処理 ORDER BY rowid"));
            q.exec();
            QStringList years;
            while (q.next())
                years << q.text(QStringLiteral("年度処理"));
            QCOMPARE(years, QStringList{QStringLiteral("2025")});
        }
        // The file alone holds the commit and nothing of the rest.
        QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("Data/MINAMODB.mdb-journal"))));
        QCOMPARE(yearsSeenByAnotherProgram(folder.file(QStringLiteral("Data/MINAMODB.mdb"))), QByteArray("2025"));
    }

    void secondProcessIsKeptOut()
    {
        TestFolder folder;
        const QString path = folder.file(QStringLiteral("Data/MINAMODB.mdb"));
        QProcess other;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KAIRON_HOLD_DB"), path);
        other.setProcessEnvironment(env);
        {
            Db db(DbFile::Main);
            other.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(other.waitForReadyRead(10000));
            QCOMPARE(other.readAll().trimmed(), QByteArray("error 3045"));
            other.waitForFinished();
        }
        // Once we let go, the other program gets in, and then keeps us out.
        other.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(other.waitForReadyRead(10000));
        QCOMPARE(other.readAll().trimmed(), QByteArray("open"));
        try {
            Db db(DbFile::Main);
            QFAIL("opened while another program holds it");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), DbError::FileInUse);
        }
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(10000));
        Db db(DbFile::Main);
    }
};

int main(int argc, char** argv)
{
    const QByteArray stop = qgetenv("KAIRON_STOP_WHILE_WRITING");
    if (!stop.isEmpty()) {
        QCoreApplication app(argc, argv);
        return stopWhileWriting(QString::fromLocal8Bit(stop));
    }
    const QByteArray read = qgetenv("KAIRON_READ_YEARS");
    if (!read.isEmpty()) {
        QCoreApplication app(argc, argv);
        return readYears(QString::fromLocal8Bit(read));
    }
    const QByteArray hold = qgetenv("KAIRON_HOLD_DB");
    if (!hold.isEmpty()) {
        QCoreApplication app(argc, argv);
        return holdDatabase(QString::fromLocal8Bit(hold));
    }
    QApplication app(argc, argv);
    TestDatabase t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_database.moc"
