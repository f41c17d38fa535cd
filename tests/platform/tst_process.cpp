#include "AppError.h"
#include "OtherProcesses.h"
#include "Process.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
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

    // A mark names its machine by the machine's identity: a machine of the same
    // name with another identity is another machine, this machine under another
    // name is still this one, and a mark of the earlier form without the identity
    // is read by the name.
    void marksTellTheirMaker_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<int>("maker");
        const QString ended = Marks::ended();
        const QString own = Process::ownMark();
        QStringList renamed = ended.split(QLatin1Char('-'));
        renamed.first() = QStringLiteral("renamed");
        QTest::newRow("this process") << own << int(Process::Maker::This);
        QTest::newRow("a process of this machine that has ended") << ended << int(Process::Maker::Ended);
        QTest::newRow("a machine of the same name, another identity")
            << Marks::sameNameOtherMachine() << int(Process::Maker::OtherMachine);
        QTest::newRow("this machine under another name") << renamed.join(QLatin1Char('-')) << int(Process::Maker::Ended);
        QTest::newRow("earlier form, this machine's name") << Marks::withoutIdentity(ended) << int(Process::Maker::Ended);
        QTest::newRow("earlier form, another name") << Marks::otherMachine() << int(Process::Maker::OtherMachine);
        QTest::newRow("not a mark") << QStringLiteral("pc-12345") << int(Process::Maker::OtherMachine);
    }
    void marksTellTheirMaker()
    {
        QFETCH(QString, mark);
        QFETCH(int, maker);
        QCOMPARE(int(Process::makerOf(mark)), maker);
    }

    // The own mark carries the machine's identity as the system keeps it.
    void ownMarkCarriesTheMachineIdentity()
    {
        const QByteArray id = QSysInfo::machineUniqueId();
        if (id.size() != 32)
            QSKIP("the system keeps no machine identity");
        QVERIFY2(Process::ownMark().contains(QLatin1Char('-') + QString::fromLatin1(id) + QLatin1Char('-')),
                 qPrintable(Process::ownMark()));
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
