// A system where Qt's SQLite driver cannot be loaded: the program says so in its
// own words, naming the file, not with the driver's English text. A program of its
// own, since a driver once loaded stays loaded.
#include "AppError.h"
#include "Database.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

class TestDatabaseDriver : public QObject {
    Q_OBJECT

private slots:
    void aDriverThatCannotBeLoadedIsTold()
    {
        // No plug-in folder holds the driver.
        const QTemporaryDir noPlugins;
        QCoreApplication::setLibraryPaths({noPlugins.path()});
        TestFolder folder;
        const AppError e = errorOf([] { Db db(DbFile::Main); });
        QCOMPARE(e.number(), DbError::Generic);
        QCOMPARE(e.description(),
                 QStringLiteral("'%1' を開けません。データベースを扱う Qt の SQLite ドライバー（QSQLITE プラグイン）を"
                                "読み込めません。Qt の SQLite プラグイン（libqt6sql6-sqlite）をインストールして下さい。")
                     .arg(databasePath(DbFile::Main)));
    }
};

QTEST_MAIN(TestDatabaseDriver)
#include "tst_database_driver.moc"
