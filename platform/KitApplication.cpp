#include "KitApplication.h"

#include "AppError.h"
#include "Fonts.h"
#include "Guard.h"
#include "MsgBox.h"

#include "OpenHandles.h"

#include <QLibraryInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <exception>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler only writes a byte: the program ends from its event loop.
int signalPipe[2] = {-1, -1};

// Whether the program's own event loop runs, and whether a signal ended the program
// before it did.
bool loopRunning = false;
bool endedBeforeLoop = false;

void onSignal(int)
{
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[0], &b, 1);
}

} // namespace

KitApplication::KitApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    Fonts::installSubstitutions();
}

bool KitApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const AppError& e) {
        Guard::showError(e);
    } catch (const std::exception& e) {
        MsgBox::show(QString::fromUtf8(e.what()), MsgBox::OK, MsgBox::Critical, Guard::errorTitle());
    }
    return false;
}

void KitApplication::installJapaneseBoxButtons()
{
    static QTranslator qtTexts;
    if (qtTexts.isEmpty() &&
        qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
}

void KitApplication::endOnSignals(std::function<void()> end)
{
    end_ = std::move(end);
    if (signalPipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char buf[16];
        while (::read(signalPipe[1], buf, sizeof buf) > 0) {
        }
        signalled();
    });
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(sig, &sa, nullptr);
}

void KitApplication::signalled()
{
    // Inside a box's or a dialog's own loop, or while an operation holds a database
    // file (its progress keeps the window painted), the end waits.
    if (QThread::currentThread()->loopLevel() > 1 || !OpenHandles::current().isEmpty()) {
        if (!ending_) {
            ending_ = true;
            QTimer::singleShot(100, this, [this] {
                ending_ = false;
                signalled();
            });
        }
        return;
    }
    if (end_) {
        if (!loopRunning)
            endedBeforeLoop = true;
        end_();
    }
}

int KitApplication::exec()
{
    if (endedBeforeLoop) {
        endedBeforeLoop = false;
        return 0;
    }
    loopRunning = true;
    const int rc = QApplication::exec();
    loopRunning = false;
    return rc;
}
