#include "EngineProgress.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <algorithm>
#include <stdexcept>

namespace {

// A statement that keeps the engine busy for a tenth of a second or more (the meter
// tells at most every 50 ms).
const QString kLong = QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000000) "
                                     "SELECT COUNT(*) FROM c");

} // namespace

class TestEngineProgress : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("engine"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
    }
    void cleanup() { QSqlDatabase::removeDatabase(QStringLiteral("engine")); }

    // The percent climbs within a stage and stays short of its end while the
    // engine takes more steps than expected; the next stage starts at that end.
    void stagesClimbAndStopShortOfTheirEnd()
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("engine"));
        QList<int> told;
        {
            EngineProgress meter(db, [&](int percent) { told << percent; });
            meter.stage({{1e6, 20}, {1e6, 40}});
            QCOMPARE(told, QList<int>{0});
            QSqlQuery q(db);
            QVERIFY(q.exec(kLong));
            QVERIFY(told.size() > 1);
            QVERIFY(std::is_sorted(told.begin(), told.end()));
            QCOMPARE(told.last(), 39);
            meter.stage({{1e12, 90}});
            QCOMPARE(told.last(), 40);
            QVERIFY(q.exec(kLong));
            QVERIFY(told.last() < 41);
            meter.tell(95);
            QCOMPARE(told.last(), 95);
        }
        // Gone with the object: the engine tells nobody.
        const qsizetype before = told.size();
        QSqlQuery q(db);
        QVERIFY(q.exec(kLong));
        QCOMPARE(told.size(), before);
    }

    // A listener that fails stops the statement, which fails as interrupted
    // instead of letting the failure pass through the engine.
    void failingListenerStopsTheStatement()
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("engine"));
        EngineProgress meter(db, [](int percent) {
            if (percent > 0)
                throw std::runtime_error("listener failed");
        });
        meter.stage({{1e6, 100}});
        QSqlQuery q(db);
        QVERIFY(!q.exec(kLong));
        QVERIFY2(q.lastError().text().contains(QStringLiteral("interrupt")), qPrintable(q.lastError().text()));
    }
};

QTEST_GUILESS_MAIN(TestEngineProgress)
#include "tst_engineprogress.moc"
