#include "EngineProgress.h"

#include "Database.h"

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
    // The percent climbs within a stage and stays short of its end while the
    // engine takes more steps than expected; the next stage starts at that end.
    void stagesClimbAndStopShortOfTheirEnd()
    {
        PrivateDb db(QStringLiteral(":memory:"));
        QList<int> told;
        {
            EngineProgress meter(db, [&](int percent) { told << percent; });
            meter.stage({{1e6, 20}, {1e6, 40}});
            QCOMPARE(told, QList<int>{0});
            Query q(db, kLong);
            q.exec();
            QVERIFY(told.size() > 1);
            QVERIFY(std::is_sorted(told.begin(), told.end()));
            QCOMPARE(told.last(), 39);
            meter.stage({{1e12, 90}});
            QCOMPARE(told.last(), 40);
            q.exec();
            QVERIFY(told.last() < 41);
            meter.tell(95);
            QCOMPARE(told.last(), 95);
        }
        // Gone with the object: the engine tells nobody.
        const qsizetype before = told.size();
        Query(db, kLong).exec();
        QCOMPARE(told.size(), before);
    }

    // A listener that fails stops the statement, which fails as interrupted
    // instead of letting the failure pass through the engine.
    void failingListenerStopsTheStatement()
    {
        PrivateDb db(QStringLiteral(":memory:"));
        EngineProgress meter(db, [](int percent) {
            if (percent > 0)
                throw std::runtime_error("listener failed");
        });
        meter.stage({{1e6, 100}});
        try {
            Query(db, kLong).exec();
            QFAIL("the statement ran to its end");
        } catch (const Sql::Failure& f) {
            QVERIFY2(f.engineText().contains(QStringLiteral("interrupt")), qPrintable(f.engineText()));
        }
    }
};

QTEST_GUILESS_MAIN(TestEngineProgress)
#include "tst_engineprogress.moc"
