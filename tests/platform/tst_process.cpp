#include "AppError.h"
#include "OtherProcesses.h"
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

    // A mark is this machine's only when both its name and its identity are: a
    // copied system image (the identity under another name) and a machine of the
    // same name are other machines, whether the mark carries the identity's digest
    // or, as marks written before did, the identity itself (the system's file or the
    // bus's copy). Where the system keeps no identity (32 zeros) the name alone tells.
    void marksTellTheirMaker_data()
    {
        QTest::addColumn<bool>("identityKept"); // this machine's files hold kSystem and kBus
        QTest::addColumn<QString>("mark");
        QTest::addColumn<int>("maker");
        // The digests of KnownIdentity's two identities under the program's key.
        const QString systemDigest = QStringLiteral("3ff752bdeda84642958f49ce22628067");
        const QString busDigest = QStringLiteral("b1dc8a7c177c4f809db723a361b5ac73");
        const QString system = QString::fromLatin1(KnownIdentity::kSystem);
        const QString bus = QString::fromLatin1(KnownIdentity::kBus);
        const QString none(32, QLatin1Char('0'));
        const QString otherId = QStringLiteral("00112233445566778899aabbccddeeff");
        const QString ended = Marks::withIdentity(Marks::ended(), systemDigest);
        const auto row = [](const char* name, bool kept, const QString& mark, Process::Maker maker) {
            QTest::newRow(name) << kept << mark << int(maker);
        };
        using M = Process::Maker;
        row("this process", true, Marks::withIdentity(Process::ownMark(), systemDigest), M::This);
        row("a process of this machine that has ended", true, ended, M::Ended);
        row("this name, another identity", true, Marks::withIdentity(ended, otherId), M::OtherMachine);
        row("another name, this identity (a copied system image)", true, Marks::withOtherName(ended), M::OtherMachine);
        row("this name, the digest of the bus's copy (the system's file differs)", true,
            Marks::withIdentity(ended, busDigest), M::OtherMachine);
        row("this name, no identity kept there", true, Marks::withIdentity(ended, none), M::OtherMachine);
        row("written before: the system's identity itself", true, Marks::withIdentity(ended, system), M::Ended);
        row("written before: the bus's copy itself", true, Marks::withIdentity(ended, bus), M::Ended);
        row("written before: this identity, another name", true, Marks::withOtherName(Marks::withIdentity(ended, system)),
            M::OtherMachine);
        row("written before: another identity", true, Marks::withIdentity(ended, otherId), M::OtherMachine);
        row("earliest form, this machine's name", true, Marks::withoutIdentity(ended), M::Ended);
        row("earliest form, another name", true, Marks::otherMachine(), M::OtherMachine);
        row("no identity kept: this process", false, Marks::withIdentity(Process::ownMark(), none), M::This);
        row("no identity kept: ended, this name", false, Marks::withIdentity(ended, none), M::Ended);
        row("no identity kept: another name", false, Marks::withOtherName(Marks::withIdentity(ended, none)), M::OtherMachine);
        row("no identity kept: a machine of this name that keeps one", false, ended, M::OtherMachine);
        row("not a mark", true, QStringLiteral("pc-12345"), M::OtherMachine);
    }
    void marksTellTheirMaker()
    {
        QFETCH(bool, identityKept);
        QFETCH(QString, mark);
        QFETCH(int, maker);
        const KnownIdentity identity(identityKept ? KnownIdentity::kSystem : "", identityKept ? KnownIdentity::kBus : "");
        QCOMPARE(int(Process::makerOf(mark)), maker);
    }

    // The own mark carries the digest of the system's identity (the bus's copy only
    // where the system's file holds none), never the identity itself.
    void ownMarkCarriesADigestOfTheIdentity_data()
    {
        QTest::addColumn<QByteArray>("system"); // no file where empty
        QTest::addColumn<QByteArray>("bus");
        QTest::addColumn<QString>("carried");
        const QByteArray a = "0123456789abcdef0123456789abcdef";
        const QByteArray b = "fedcba9876543210fedcba9876543210";
        const QString digestA = QStringLiteral("3ff752bdeda84642958f49ce22628067");
        const QString digestB = QStringLiteral("b1dc8a7c177c4f809db723a361b5ac73");
        QTest::newRow("both, differing: the system's") << a + "\n" << b + "\n" << digestA;
        QTest::newRow("the system's alone") << a + "\n" << QByteArray() << digestA;
        QTest::newRow("the bus's copy alone") << QByteArray() << b + "\n" << digestB;
        QTest::newRow("the system's not set up yet") << QByteArray("uninitialized\n") << b << digestB;
        QTest::newRow("the system's in capitals") << a.toUpper() << b << digestA;
        QTest::newRow("none") << QByteArray() << QByteArray() << QString(32, QLatin1Char('0'));
    }
    void ownMarkCarriesADigestOfTheIdentity()
    {
        QFETCH(QByteArray, system);
        QFETCH(QByteArray, bus);
        QFETCH(QString, carried);
        const KnownIdentity identity(system, bus);
        const QString own = Process::ownMark();
        const QStringList parts = own.split(QLatin1Char('-'));
        QCOMPARE(parts.at(parts.size() - 4), carried);
        QVERIFY2(!own.contains(QString::fromLatin1(KnownIdentity::kSystem)) && !own.contains(QString::fromLatin1(KnownIdentity::kBus)),
                 qPrintable(own));
        QCOMPARE(int(Process::makerOf(own)), int(Process::Maker::This));
        QCOMPARE(int(Process::makerOf(Process::markOf(Process::ownId()))), int(Process::Maker::This));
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
