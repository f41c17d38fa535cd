#include "TestSupport.h"

#include "Clock.h"
#include "Database.h"
#include "Forms.h"
#include "MsgBox.h"
#include "Process.h"
#include "ProgramFolder.h"
#include "Settings.h"
#include "State.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSettings>

namespace {
// The empty database files the build made from the schema (tests/CMakeLists.txt).
QString emptyDatabase(DbFile kind)
{
    const QString name = kind == DbFile::Times ? QStringLiteral("times.mdb") : QStringLiteral("main.mdb");
    return QStringLiteral(KAIRON_TEST_DATABASES "/") + name;
}
} // namespace

TestFolder::TestFolder() : dir_(std::make_unique<QTemporaryDir>())
{
    QDir(dir_->path()).mkpath(QStringLiteral("Data"));
    ProgramFolder::setPath(dir_->path());
    // The test's databases are thrown away with it: no disk sync at each commit.
    DbTesting::setDiskSyncs(false);
    addDatabase(DbFile::Main);
    addDatabase(DbFile::Template);
    resetState();
    // A test runs as the installation's own organisation logged in (its record
    // the first row a test adds) unless it says otherwise: the works of every
    // organisation are its to run.
    state().ProvedTeamRow = 1;
    Clock::reset();
    MsgBox::scriptBegin();
}

TestFolder::~TestFolder()
{
    Forms::unloadAll();
    MsgBox::scriptEnd();
    Process::resetStarter();
    Clock::reset();
    resetState();
    ProgramFolder::reset();
}

QString TestFolder::path() const { return dir_->path(); }
QString TestFolder::file(const QString& relative) const { return QDir(dir_->path()).filePath(relative); }

void TestFolder::addDatabase(DbFile kind) const
{
    // Read once per test program and written plainly: a copy made by QFile::copy
    // waits for the disk, and every test makes two or three of them.
    struct Empty {
        QByteArray bytes;
        QFileDevice::Permissions permissions;
    };
    static QHash<int, Empty> empties;
    auto it = empties.find(int(kind));
    if (it == empties.end()) {
        QFile source(emptyDatabase(kind));
        if (!source.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(source.fileName()));
        it = empties.insert(int(kind), Empty{source.readAll(), source.permissions()});
    }
    QFile to(databasePath(kind));
    if (!to.open(QIODevice::WriteOnly | QIODevice::NewOnly) || to.write(it->bytes) != it->bytes.size() || !to.setPermissions(it->permissions))
        qFatal("cannot write %s", qPrintable(to.fileName()));
}

void writeSetting(const QString& key, const QString& value)
{
    QSettings s(Settings::filePath(), QSettings::IniFormat);
    s.setValue(key, value);
    s.sync();
}

void processPendingEvents()
{
    // Each round queues a marker behind what is queued and runs the loop until the
    // marker has run; a few rounds take in what the queued work queues in turn.
    for (int round = 0; round < 4; ++round) {
        bool reached = false;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&reached] { reached = true; }, Qt::QueuedConnection);
        if (!QTest::qWaitFor([&reached] { return reached; }))
            qWarning("processPendingEvents: the event loop did not come round");
    }
}

qint64 addRow(const QString& table, const QVariantMap& fields, DbFile file)
{
    FieldValues values;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        values.emplace_back(it.key(), it.value());
    Db db(file);
    return insertRow(db, table, values).toLongLong();
}

FixtureRows::FixtureRows() : db_(DbFile::Main), tx_(db_) {}

FixtureRows::~FixtureRows()
{
    try {
        tx_.commit();
    } catch (const AppError& e) {
        qFatal("the test's rows could not be committed: %s", qPrintable(e.description()));
    }
}

int countRows(const QString& table, const QString& where)
{
    Db db(DbFile::Main);
    Query q(db, QStringLiteral("SELECT COUNT(*) AS n FROM \"%1\" %2")
                    .arg(table, where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where));
    q.exec();
    q.next();
    return q.integer(QStringLiteral("n"));
}

void teamRecord(const QString& teamNo)
{
    if (teamNo.trimmed().isEmpty())
        return;
    {
        Db db(DbFile::Main);
        Query q(db, QStringLiteral("SELECT COUNT(*) AS n FROM 登録団体情報 WHERE 団体番号 = :no"));
        q.bind(QStringLiteral(":no"), teamNo);
        q.exec();
        q.next();
        if (q.integer(QStringLiteral("n")) > 0)
            return;
    }
    addRow(QStringLiteral("登録団体情報"), {{QStringLiteral("団体番号"), teamNo}});
}

QString rowsText(const QString& sql, int columns)
{
    QStringList rows;
    Db db(DbFile::Main);
    Query q(db, sql);
    q.exec();
    while (q.next()) {
        QStringList r;
        for (int i = 0; i < columns; ++i)
            r << q.text(QStringLiteral("c%1").arg(i));
        rows << r.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

QVariant fieldOf(const QString& table, const QString& field, const QString& where)
{
    Db db(DbFile::Main);
    Query q(db, QStringLiteral("SELECT \"%1\" AS v FROM \"%2\" %3 ORDER BY rowid LIMIT 1")
                    .arg(field, table, where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where));
    q.exec();
    if (!q.next())
        return QVariant();
    return q.value(QStringLiteral("v"));
}
