#include "AppError.h"
#include "FormBuilder.h"
#include "Guard.h"
#include "KitApplication.h"
#include "MsgBox.h"
#include "TestSupport.h"

#include <QtTest>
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
};

int main(int argc, char** argv)
{
    KitApplication app(argc, argv);
    TestGuard t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_guard.moc"
