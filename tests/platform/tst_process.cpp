#include "AppError.h"
#include "Process.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Waits until a file appears (a detached program is not waited for).
bool appears(const QString& path)
{
    return QTest::qWaitFor([&path] { return QFile::exists(path); }, 5000);
}

// A small program in the folder that records its arguments in a file beside it.
void writeProgram(const QString& folder, const QString& name)
{
    QFile f(QDir(folder).filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/started.tmp\"\n"
            "mv \"$(dirname \"$0\")/started.tmp\" \"$(dirname \"$0\")/started\"\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TestProcess : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        ProgramFolder::reset();
        Process::resetStarter();
    }

    void startsTheProgramOfTheProgramFolderDetached()
    {
        QTemporaryDir dir;
        writeProgram(dir.path(), QStringLiteral("TOKEI"));
        ProgramFolder::setPath(dir.path());
        // Started by its absolute path, whatever the working directory.
        QVERIFY(QDir::setCurrent(QDir::tempPath()));
        Process::startFromProgramFolder(QStringLiteral("TOKEI"));
        QVERIFY(appears(dir.filePath(QStringLiteral("started"))));
        QCOMPARE(readAll(dir.filePath(QStringLiteral("started"))), QStringLiteral("|"));
    }

    void aMissingProgramIsReported()
    {
        QTemporaryDir dir;
        ProgramFolder::setPath(dir.path());
        try {
            Process::startFromProgramFolder(QStringLiteral("TEBIKI0"));
            QFAIL("no error");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), 53);
            QVERIFY(e.description().contains(dir.filePath(QStringLiteral("TEBIKI0"))));
        }
    }

    void aCommandRunsWithoutAShell()
    {
        QTemporaryDir dir;
        writeProgram(dir.path(), QStringLiteral("calc"));
        const QString program = dir.filePath(QStringLiteral("calc"));
        // Quotes group an argument; ";" and "$" are handed over as they stand.
        Process::startCommand(QStringLiteral("\"%1\" \"two words\" ; $HOME").arg(program));
        QVERIFY(appears(dir.filePath(QStringLiteral("started"))));
        QCOMPARE(readAll(dir.filePath(QStringLiteral("started"))), QStringLiteral("two words|;|$HOME|"));
    }

    void anEmptyOrUnstartableCommandIsReported_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("   ");
        QTest::newRow("no such program") << QStringLiteral("/nonexistent/kairon-calculator");
    }
    void anEmptyOrUnstartableCommandIsReported()
    {
        QFETCH(QString, command);
        QVERIFY_THROWS_EXCEPTION(AppError, Process::startCommand(command));
    }
};

QTEST_GUILESS_MAIN(TestProcess)
#include "tst_process.moc"
