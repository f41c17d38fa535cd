/*
 * Checks how AnyCaseName matches a file name against a folder's entries regardless of letter case.
 * Each data row fills a fresh temporary folder with files, folders and named pipes, then compares
 * the spellings it reports and the path that find returns. find must give the absolute path of the
 * first reported spelling, or a null string when there is none.
 */
#include "AnyCaseName.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestAnyCaseName : public QObject {
    Q_OBJECT
private slots:
    // Which entries of a folder are taken for a name: every spelling in any letter
    // case, of any kind, the exact one first; nothing else.
    void spellings_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("pipes");
        QTest::addColumn<QStringList>("expected");
        const QString name = QStringLiteral("Krnmerdt.csv");
        QTest::newRow("exact") << QStringList{name, QStringLiteral("other.csv")} << QStringList{} << QStringList{}
                               << QStringList{name};
        QTest::newRow("other case") << QStringList{QStringLiteral("KRNMERDT.CSV")} << QStringList{} << QStringList{}
                                    << QStringList{QStringLiteral("KRNMERDT.CSV")};
        // The files are created in a different order from the expected list, so the exact spelling
        // must come first by rule, not by creation order.
        QTest::newRow("exact first, others in name order")
            << QStringList{QStringLiteral("krnmerdt.csv"), name, QStringLiteral("KRNMERDT.CSV")} << QStringList{}
            << QStringList{} << QStringList{name, QStringLiteral("KRNMERDT.CSV"), QStringLiteral("krnmerdt.csv")};
        QTest::newRow("a folder and a pipe count") << QStringList{} << QStringList{QStringLiteral("KRNMERDT.csv")}
                                                   << QStringList{QStringLiteral("krnmerdt.CSV")}
                                                   << QStringList{QStringLiteral("KRNMERDT.csv"),
                                                                  QStringLiteral("krnmerdt.CSV")};
        // Each name differs by more than letter case (leading dot, extra suffix, trailing blank,
        // no extension), so none may match.
        QTest::newRow("hidden names and look-alikes are not it")
            << QStringList{QStringLiteral(".Krnmerdt.csv"), QStringLiteral("Krnmerdt.csv.old"),
                           QStringLiteral("Krnmerdt.csv "), QStringLiteral("Krnmerdt")}
            << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("none") << QStringList{} << QStringList{} << QStringList{} << QStringList{};
    }
    void spellings()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, folders);
        QFETCH(QStringList, pipes);
        QFETCH(QStringList, expected);
        // The folder is removed when it goes out of scope, so each row starts empty.
        QTemporaryDir dir;
        for (const QString& f : files) {
            // Opening for writing creates an empty file; the QFile closes it at the end of each
            // pass.
            QFile file(dir.filePath(f));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        for (const QString& f : folders)
            QVERIFY(QDir(dir.path()).mkdir(f));
        for (const QString& p : pipes)
            QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(p)).constData(), 0600), 0);
        const QString name = QStringLiteral("Krnmerdt.csv");
        QCOMPARE(AnyCaseName::spellings(dir.path(), name), expected);
        QCOMPARE(AnyCaseName::find(dir.path(), name),
                 expected.isEmpty() ? QString() : QDir(dir.path()).absoluteFilePath(expected.first()));
    }

    void missingFolderHoldsNothing()
    {
        QTemporaryDir dir;
        // "gone" is never created, so find must return a null string rather than fail.
        QCOMPARE(AnyCaseName::find(dir.filePath(QStringLiteral("gone")), QStringLiteral("Kaironno.txt")), QString());
    }
};

QTEST_GUILESS_MAIN(TestAnyCaseName)
#include "tst_any_case_name.moc"
