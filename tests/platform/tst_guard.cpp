#include "AppError.h"
#include "FormBuilder.h"
#include "Guard.h"
#include "KitApplication.h"
#include "MsgBox.h"
#include "OpenHandles.h"
#include "TestSupport.h"

#include <QtTest>
#include <csignal>
#include <cstdio>
#include <stdexcept>

namespace {

struct Screen : QWidget {
    Screen()
    {
        FormBuilder f(this, QStringLiteral("見本"), {3000, 1500});
        Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("実行"), {150, 150, 1200, 400});
        Command2 = f.button(QStringLiteral("Command2"), QStringLiteral("実行"), {150, 600, 1200, 400});
    }
    void Command1_Click()
    {
        ++runs;
        throw AppError(3045, QStringLiteral("ファイルは既に使用中です。"), QStringLiteral("MDBManager::DBMLoadTeams"));
    }
    QPushButton* Command1;
    QPushButton* Command2;
    int runs = 0;
};

// An object whose event handling fails, as a handler outside any guard would.
struct Thrower : QObject {
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw AppError(53, QStringLiteral("ファイルが見つかりません。"), QStringLiteral("Process::start"));
        if (e->type() == QEvent::User + 1)
            throw std::runtime_error("bad_alloc somewhere");
        return QObject::event(e);
    }
};

const QString kErrorText = QStringLiteral("ファイルは既に使用中です。\n\nMDBManager::DBMLoadTeams");

} // namespace

class TestGuard : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        MsgBox::scriptBegin();
        MsgBox::setApplicationTitle(QStringLiteral("KAIRON"));
        Guard::setErrorTitle(QString());
    }
    void cleanup() { MsgBox::scriptEnd(); }

    // The standard box: description, two line breaks, source; critical; the error
    // title (the application title unless set).
    void runShowsTheStandardErrorBox_data()
    {
        QTest::addColumn<QString>("errorTitle");
        QTest::addColumn<QString>("shown");
        QTest::newRow("application title") << QString() << QStringLiteral("KAIRON");
        QTest::newRow("own title") << QStringLiteral("KAIRON/Win-Time") << QStringLiteral("KAIRON/Win-Time");
    }
    void runShowsTheStandardErrorBox()
    {
        QFETCH(QString, errorTitle);
        QFETCH(QString, shown);
        Guard::setErrorTitle(errorTitle);
        MsgBox::expect(MsgBox::Expected{kErrorText, MsgBox::Critical, shown, MsgBox::AnsOK});
        Guard::run([] {
            throw AppError(3045, QStringLiteral("ファイルは既に使用中です。"), QStringLiteral("MDBManager::DBMLoadTeams"));
        });
        VERIFY_BOXES();
        Guard::run([] {});
        QCOMPARE(int(MsgBox::shownBoxes().size()), 1);
    }

    // Buttons connected through the guard: the error is shown, the screen goes on.
    void onClickRunsHandlersInsideTheGuard()
    {
        Screen s;
        Guard::onClick(s.Command1, &s, &Screen::Command1_Click);
        int second = 0;
        Guard::onClick(s.Command2, &s, std::function<void()>([&] {
            ++second;
            throw AppError(94, QStringLiteral("Null の使い方が不正です。"), QStringLiteral("FormKIHON::Command2_Click"));
        }));
        s.show();
        MsgBox::expect(kErrorText, MsgBox::Critical);
        MsgBox::expect(QStringLiteral("Null の使い方が不正です。\n\nFormKIHON::Command2_Click"), MsgBox::Critical);
        QTest::mouseClick(s.Command1, Qt::LeftButton);
        QTest::mouseClick(s.Command2, Qt::LeftButton);
        VERIFY_BOXES();
        QCOMPARE(s.runs, 1);
        QCOMPARE(second, 1);
        QVERIFY(s.isVisible());
    }

    // A handler's own box: its icon, its title (the error title when it has none)
    // and its text (the error's when it has none); the clean-up step runs before
    // the box, and the box's answer comes back. Another failure reaches the box
    // only when the box says it stands for any failure.
    void ownBoxShowsTheFailureAfterTheCleanUp_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("anyFailure");
        QTest::addColumn<bool>("appError");
        QTest::addColumn<QString>("shownText");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<bool>("escapes");
        const QString own = QStringLiteral("プリンターに接続されていないか、何らかの問題があります。");
        QTest::newRow("information, error text, error title")
            << int(MsgBox::Information) << QString() << QString() << false << true << kErrorText
            << QStringLiteral("KAIRON/Win-Time") << false;
        QTest::newRow("own title") << int(MsgBox::Exclamation) << QStringLiteral("KAIRON/Win") << QString() << false
                                   << true << kErrorText << QStringLiteral("KAIRON/Win") << false;
        QTest::newRow("own text") << int(MsgBox::NoIcon) << QString() << own << false << true << own
                                  << QStringLiteral("KAIRON/Win-Time") << false;
        QTest::newRow("own text, any failure, other failure")
            << int(MsgBox::NoIcon) << QString() << own << true << false << own << QStringLiteral("KAIRON/Win-Time") << false;
        QTest::newRow("own text, other failure escapes")
            << int(MsgBox::NoIcon) << QString() << own << false << false << QString() << QString() << true;
    }
    void ownBoxShowsTheFailureAfterTheCleanUp()
    {
        QFETCH(int, icon);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, anyFailure);
        QFETCH(bool, appError);
        QFETCH(QString, shownText);
        QFETCH(QString, shownTitle);
        QFETCH(bool, escapes);
        Guard::setErrorTitle(QStringLiteral("KAIRON/Win-Time"));
        const Guard::Box box{MsgBox::Icon(icon), title, text, anyFailure};
        QStringList steps;
        auto work = [&] {
            steps << QStringLiteral("work");
            if (appError)
                throw AppError(3045, QStringLiteral("ファイルは既に使用中です。"), QStringLiteral("MDBManager::DBMLoadTeams"));
            throw std::runtime_error("other");
        };
        auto cleanUp = [&] { steps << QStringLiteral("clean-up") << QString::number(MsgBox::shownBoxes().size()); };
        if (escapes) {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, Guard::run(work, box, cleanUp));
            QCOMPARE(steps, QStringList{QStringLiteral("work")});
            QVERIFY(MsgBox::shownBoxes().empty());
            return;
        }
        MsgBox::expect(MsgBox::Expected{shownText, MsgBox::Icon(icon), shownTitle, MsgBox::AnsOK});
        const std::optional<int> answer = Guard::run(work, box, cleanUp);
        VERIFY_BOXES();
        QCOMPARE(answer, std::optional<int>(MsgBox::AnsOK));
        // The clean-up ran before any box was shown.
        QCOMPARE(steps, (QStringList{QStringLiteral("work"), QStringLiteral("clean-up"), QStringLiteral("0")}));
        QCOMPARE(Guard::run([] {}, box, cleanUp), std::nullopt);
        QCOMPARE(steps.size(), 3);
    }

    // A button with its own box: the handler's error in that box, not the standard one.
    void onClickWithItsOwnBox()
    {
        Screen s;
        Guard::onClick(s.Command1, &s, &Screen::Command1_Click, Guard::Box{MsgBox::Information});
        s.show();
        MsgBox::expect(kErrorText, MsgBox::Information, MsgBox::AnsOK, QStringLiteral("KAIRON"));
        QTest::mouseClick(s.Command1, Qt::LeftButton);
        VERIFY_BOXES();
        QCOMPARE(s.runs, 1);
    }

    // A clean-up step on the way out: it runs for any failure, the failure goes on
    // unchanged, and a completed step returns its value without it.
    void cleaningUpPutsBackAndPassesTheFailureOn()
    {
        int cleaned = 0;
        QCOMPARE(Guard::cleaningUp([] { return 7; }, [&] { ++cleaned; }), 7);
        QCOMPARE(cleaned, 0);
        try {
            Guard::cleaningUp([]() -> int { throw AppError(94, QStringLiteral("Null の使い方が不正です。"), QStringLiteral("X")); },
                              [&] { ++cleaned; });
            QFAIL("the error did not go on");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), 94);
            QCOMPARE(e.source(), QStringLiteral("X"));
        }
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 Guard::cleaningUp([] { throw std::runtime_error("other"); }, [&] { ++cleaned; }));
        QCOMPARE(cleaned, 2);
        int value = 1;
        int& same = Guard::cleaningUp([&]() -> int& { return value; }, [] {});
        QCOMPARE(&same, &value);
        QVERIFY(MsgBox::shownBoxes().empty());
    }

    // The last-resort catch of the application: an AppError in the standard box,
    // any other exception in a critical box with its text.
    void applicationCatchesWhatEscapesAHandler()
    {
        Thrower t;
        MsgBox::expect(QStringLiteral("ファイルが見つかりません。\n\nProcess::start"), MsgBox::Critical);
        MsgBox::expect(QStringLiteral("bad_alloc somewhere"), MsgBox::Critical);
        QEvent user(QEvent::User);
        QCoreApplication::sendEvent(&t, &user);
        QEvent other(QEvent::Type(QEvent::User + 1));
        QCoreApplication::sendEvent(&t, &other);
        VERIFY_BOXES();
    }

    // A logout, a closed terminal or Ctrl+C ends the program through its own end,
    // but not while a database file is open: the operation finishes first.
    void signalsEndTheProgramBetweenOperations_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void signalsEndTheProgramBetweenOperations()
    {
        QFETCH(int, signal);
        int ended = 0;
        static_cast<KitApplication*>(QCoreApplication::instance())->endOnSignals([&ended] { ++ended; });
        OpenHandles::opened(QStringLiteral("/tmp/held.mdb"));
        ::raise(signal);
        QTest::qWait(100);
        QCOMPARE(ended, 0);
        OpenHandles::closed(QStringLiteral("/tmp/held.mdb"));
        QTRY_COMPARE(ended, 1);
        ::raise(signal);
        QTRY_COMPARE(ended, 2);
    }

    // A signal that comes while a box of the start-up waits (before the program's
    // event loop runs) ends the program as its end button does: the box goes and
    // the event loop does not start.
    void aSignalWhileAStartUpBoxWaitsEndsTheProgram()
    {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KAIRON_SIGNAL_WHILE_STARTUP_BOX"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(program.readAllStandardOutput().trimmed(), QByteArray("ended"));
    }
};

// A program whose start-up shows a box before its event loop runs, with its own
// end on the signals as the programs have it; a SIGTERM comes while the box waits.
// Prints "ended" when exec() returned at once, exits with 9 when the loop ran on.
int startUpBoxThenSignal(int argc, char** argv)
{
    KitApplication app(argc, argv);
    app.endOnSignals([] {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->hide();
        QCoreApplication::exit(0);
    });
    QTimer::singleShot(100, [] { ::raise(SIGTERM); });
    MsgBox::show(QStringLiteral("ファイルは既に使用中です。"), MsgBox::OK, MsgBox::Critical, QStringLiteral("KAIRON"));
    // The program's event loop, which a lost end would leave running.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(9); });
    const int rc = KitApplication::exec();
    if (rc == 0)
        std::printf("ended\n");
    return rc;
}

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsEmpty("KAIRON_SIGNAL_WHILE_STARTUP_BOX"))
        return startUpBoxThenSignal(argc, argv);
    KitApplication app(argc, argv);
    TestGuard t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_guard.moc"
