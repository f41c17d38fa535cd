#include "ExchangeFile.h"
#include "TestSupport.h"

#include <QtTest>

class TestExchangeDialect : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_MAIN(TestExchangeDialect)
#include "tst_exchange_dialect.moc"
