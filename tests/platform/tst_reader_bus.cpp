// A drop-down list as a screen reader receives it on the accessibility bus: the
// program runs with the platform's bridge live (tests/support/readerbus/run.sh)
// and a reader on the bus (reader.py) asks it what a reader asks and listens to
// what it tells.
#include "AccessibleNames.h"
#include "FormBuilder.h"
#include "LongDropDown.h"

#include <QAccessible>
#include <QComboBox>
#include <QProcess>
#include <QtTest>

namespace {

// The reader on the bus, asked one question at a time; the program answers its
// calls on the bus while it waits.
class Reader {
public:
    Reader()
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(KAIRON_READER_SCRIPT)});
    }
    ~Reader()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000))
            process_.kill();
    }
    QString ask(const QString& question)
    {
        process_.write(question.toUtf8() + '\n');
        if (!QTest::qWaitFor([this] { return process_.canReadLine() || process_.state() == QProcess::NotRunning; }, 20000))
            return QStringLiteral("(no answer)");
        return QString::fromUtf8(process_.readLine()).chopped(1);
    }

private:
    QProcess process_;
};

QString pathOf(QObject* o)
{
    return QStringLiteral("/org/a11y/atspi/accessible/%1").arg(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(o)));
}

} // namespace

class TestReaderBus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AccessibleNames::install();
        QVERIFY2(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000), "the accessibility bridge is not live");
    }

    // A drop-down of either kind is read by its caption and the item chosen, and
    // each new choice is told as its new name.
    void dropDownAsTheReaderHearsIt_data()
    {
        QTest::addColumn<bool>("longList");
        QTest::newRow("plain") << false;
        QTest::newRow("long") << true;
    }
    void dropDownAsTheReaderHearsIt()
    {
        QFETCH(bool, longList);
        QWidget screen;
        QComboBox* list = nullptr;
        {
            FormBuilder f(&screen, QStringLiteral("選択"), {6000, 3000});
            f.label(QStringLiteral("Caption"), QStringLiteral("性別"), {120, 120, 900, 300});
            list = f.combo(QStringLiteral("List"), {1080, 120, 2400, 300});
        }
        if (longList)
            LongDropDown::apply(list);
        list->addItems({QStringLiteral("１：男"), QStringLiteral("２：女")});
        list->setCurrentIndex(-1);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        const QString path = pathOf(list);
        Reader reader;
        QCOMPARE(reader.ask(QStringLiteral("read ") + path), QStringLiteral("性別\t性別"));
        QCOMPARE(reader.ask(QStringLiteral("listen")), QStringLiteral("ok"));
        QTest::qWait(500); // the bridge learns that a reader listens
        list->setCurrentIndex(1);
        QCOMPARE(reader.ask(QStringLiteral("heard ") + path), QStringLiteral("２：女"));
        QCOMPARE(reader.ask(QStringLiteral("read ") + path), QStringLiteral("２：女\t性別"));
        list->setCurrentIndex(0);
        QCOMPARE(reader.ask(QStringLiteral("heard ") + path), QStringLiteral("１：男"));
    }
};

QTEST_MAIN(TestReaderBus)
#include "tst_reader_bus.moc"
