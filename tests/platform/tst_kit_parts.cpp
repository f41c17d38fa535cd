#include "ScreenProbe.h"
#include "AppError.h"
#include "FormBuilder.h"
#include "LongList.h"
#include "MsgBox.h"
#include "Navigation.h"
#include "Progress.h"
#include "ProgressWindow.h"
#include "TestSupport.h"
#include "WorkProgress.h"

#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <stdexcept>
#include <thread>

// The smaller parts of the screen kit: navigation, progress, the folder chooser,
// and the tab and grid additions of the form builder.
class TestKitParts : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        MsgBox::scriptBegin();
        Navigation::reset();
    }
    void cleanup()
    {
        MsgBox::scriptEnd();
        Navigation::reset();
        FolderChooser::setDefaultFolder(nullptr);
    }

    // ---- navigation -------------------------------------------------------------

    void registeredScreenOpensThroughItsOpener()
    {
        int opened = 0;
        bool comesUp = true;
        Navigation::add(QStringLiteral("FormKIHON"), [&] {
            ++opened;
            return comesUp;
        });
        QVERIFY(Navigation::open(QStringLiteral("FormKIHON")));
        comesUp = false;
        QVERIFY(!Navigation::open(QStringLiteral("FormKIHON")));
        QCOMPARE(opened, 2);
        QVERIFY(MsgBox::shownBoxes().empty());
        // Nothing registered under a name: nothing opens, nothing is shown, and
        // the table says so.
        QTest::ignoreMessage(QtWarningMsg, "Navigation: no screen registered as FormNone");
        QVERIFY(!Navigation::open(QStringLiteral("FormNone")));
        QVERIFY(MsgBox::shownBoxes().empty());
    }

    // ---- progress ---------------------------------------------------------------

    void progressIsTheWholePartOfThePercentage_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("percent");
        QTest::newRow("none done") << 0 << 7 << 0;
        QTest::newRow("a third") << 1 << 3 << 33;
        QTest::newRow("two thirds (not rounded)") << 2 << 3 << 66;
        QTest::newRow("all") << 3 << 3 << 100;
        QTest::newRow("divided first: 29 of 100 is 28") << 29 << 100 << 28;
        QTest::newRow("large total") << 99999 << 100000 << 99;
        QTest::newRow("no total") << 1 << 0 << 0;
    }
    void progressIsTheWholePartOfThePercentage()
    {
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(int, percent);
        QCOMPARE(Progress::percent(done, total), percent);
        QProgressBar bar;
        Progress p(&bar, total);
        p.step(done);
        QCOMPARE(bar.value(), percent);
    }

    // Work that gives its own percentage: the bar takes it, and the windows are
    // painted again (timers run) only when the value changes.
    void progressShowsAGivenPercentageWhenItChanges()
    {
        QProgressBar bar;
        int ticks = 0;
        QTimer timer;
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start();
        Progress p(&bar, 100);
        p.showPercent(16);
        QCOMPARE(bar.value(), 16);
        QVERIFY(ticks > 0);
        ticks = 0;
        p.showPercent(16);
        QCOMPARE(ticks, 0);
        p.showPercent(33);
        QCOMPARE(bar.value(), 33);
        QVERIFY(ticks > 0);
    }

    // While the work runs the windows are painted and timers run, and the user's
    // clicks are dropped: the button that started the work is not pressed again.
    void progressDropsTheUsersInput()
    {
        QWidget w;
        FormBuilder f(&w, QStringLiteral("処理"), {3000, 1500});
        QPushButton* run = f.button(QStringLiteral("Command1"), QStringLiteral("実行"), {150, 150, 1200, 400});
        int clicks = 0, ticks = 0;
        QObject::connect(run, &QPushButton::clicked, [&] { ++clicks; });
        QTimer timer;
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!Progress::running());
        {
            Progress p(nullptr, 2);
            QVERIFY(Progress::running());
            const QPoint at = run->rect().center();
            QCoreApplication::postEvent(run, new QMouseEvent(QEvent::MouseButtonPress, at, run->mapToGlobal(at),
                                                             Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(run, new QMouseEvent(QEvent::MouseButtonRelease, at, run->mapToGlobal(at),
                                                             Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
            p.step(1);
            p.step(2);
        }
        QVERIFY(!Progress::running());
        QCoreApplication::processEvents();
        QCOMPARE(clicks, 0);
        QVERIFY(ticks > 0);
    }

    // Without a bar of the screen's own, a panel over the window shows the count
    // the work tells, or the percentage it gives, and goes with the work; a
    // percentage paints the windows at every call, changed or not.
    void progressPanelShowsCountsAndPercentages()
    {
        QWidget w;
        FormBuilder(&w, QStringLiteral("処理"), {6000, 3000});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        int ticks = 0;
        QTimer timer;
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start();
        {
            Progress p(nullptr, 100);
            QVERIFY(!w.findChild<QFrame*>(QStringLiteral("ProgressPanel")));
            WorkProgress::report(3, 10);
            auto* panel = w.findChild<QFrame*>(QStringLiteral("ProgressPanel"));
            QVERIFY(panel && panel->isVisible());
            auto* text = panel->findChild<QLabel*>(QStringLiteral("ProgressCount"));
            QCOMPARE(text->text(), QStringLiteral("処理中　3 / 10 件"));
            QCOMPARE(panel->findChild<QProgressBar*>()->value(), 30);
            QCOMPARE(panel->findChild<QProgressBar*>()->accessibleName(), QStringLiteral("処理の進行状況"));
            p.showPercent(37);
            QCOMPARE(text->text(), QStringLiteral("処理中　37 %"));
            QCOMPARE(panel->findChild<QProgressBar*>()->value(), 37);
            ticks = 0;
            p.showPercent(37);
            QVERIFY(ticks > 0);
            grabScreen(w, QStringLiteral("ProgressPanel"));
        }
        QVERIFY(!w.findChild<QFrame*>(QStringLiteral("ProgressPanel")));
        // A step without a count of its own tells the last count again: the windows
        // are painted a few times a second while it runs, not at every call.
        {
            Progress p(nullptr, 100);
            WorkProgress::again(); // no count told yet: no panel
            QVERIFY(!w.findChild<QFrame*>(QStringLiteral("ProgressPanel")));
            WorkProgress::report(10, 10);
            auto* text = w.findChild<QLabel*>(QStringLiteral("ProgressCount"));
            QVERIFY(text);
            ticks = 0;
            QElapsedTimer finishing;
            finishing.start();
            int calls = 0;
            while (finishing.elapsed() < 450) {
                WorkProgress::again();
                ++calls;
            }
            QCOMPARE(text->text(), QStringLiteral("処理中　10 / 10 件"));
            QVERIFY2(ticks >= 3 && ticks <= 20, qPrintable(QStringLiteral("%1 turns of the events in %2 calls").arg(ticks).arg(calls)));
        }
        // Nobody listens once the work has ended.
        WorkProgress::report(4, 10);
        QVERIFY(!w.findChild<QFrame*>(QStringLiteral("ProgressPanel")));
    }

    // One long step that tells nothing runs on a thread of its own while the last
    // count is told again on this one (the windows kept painted); its failure is
    // raised here. With nobody listening it runs at once, on this thread.
    void aLongStepRunsApartWhileTheCountIsToldAgain()
    {
        int told = 0;
        const WorkProgress::Listener previous = WorkProgress::listen([&](int, int) { ++told; });
        const auto back = qScopeGuard([&] { WorkProgress::listen(previous); });
        const std::thread::id here = std::this_thread::get_id();
        std::thread::id ranOn;
        const auto longStep = [&] {
            ranOn = std::this_thread::get_id();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        };

        WorkProgress::runApart(longStep); // no count told yet: nobody shows one
        QVERIFY(ranOn == here);
        QCOMPARE(told, 0);

        WorkProgress::report(1, 10);
        told = 0;
        WorkProgress::runApart(longStep);
        QVERIFY(ranOn != here);
        QVERIFY2(told >= 2, qPrintable(QString::number(told)));

        // Progress told another way (a percentage): its own telling again.
        int percentTold = 0;
        WorkProgress::runApart(longStep, [&] { ++percentTold; });
        QVERIFY(ranOn != here);
        QVERIFY2(percentTold >= 2, qPrintable(QString::number(percentTold)));

        QString raised;
        try {
            WorkProgress::runApart([] { throw std::runtime_error("flush failed"); });
        } catch (const std::runtime_error& e) {
            raised = QString::fromLatin1(e.what());
        }
        QCOMPARE(raised, QStringLiteral("flush failed"));
    }

    // A progress window of its own comes up once the work has run for its delay,
    // with its title, its line and the share done (of a total that may change), and
    // goes when closed.
    void progressWindowComesUpAfterItsDelay()
    {
        const auto shown = [] {
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->objectName() == QLatin1String("WorkWindow") && t->isVisible())
                    return t;
            return static_cast<QWidget*>(nullptr);
        };
        ProgressWindow window(QStringLiteral("WorkWindow"), QStringLiteral("KAIRON"), 80);
        window.setText(QStringLiteral("新年度の処理中です。"));
        window.show(1, 10);
        QVERIFY(!shown());
        QTest::qWait(100);
        window.show(5, 10);
        QWidget* w = shown();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("KAIRON"));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("WorkWindowText"))->text(), QStringLiteral("新年度の処理中です。"));
        auto* bar = w->findChild<QProgressBar*>(QStringLiteral("WorkWindowBar"));
        QCOMPARE(bar->value(), 50);
        // Said by the work its line names.
        QCOMPARE(bar->accessibleName(), QStringLiteral("新年度の処理中です。"));
        window.show(30, 300);
        QCOMPARE(bar->value(), 10);
        grabScreen(*w, QStringLiteral("ProgressWindow"));
        window.close();
        QVERIFY(!shown());
    }

    // Before the window comes up, the work's calls keep the events handled a few
    // times a second (a timer runs, the windows can be painted) while the user's
    // input is dropped.
    void progressWindowHandlesEventsBeforeItComesUp()
    {
        QWidget target;
        target.show();
        bool timerRan = false;
        int keys = 0;
        struct CountKeys : QObject {
            int* keys;
            explicit CountKeys(int* k) : keys(k) {}
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::KeyPress)
                    ++*keys;
                return false;
            }
        } counter(&keys);
        target.installEventFilter(&counter);
        QTimer::singleShot(0, &target, [&] { timerRan = true; });
        QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        ProgressWindow window(QStringLiteral("WorkWindow"), QStringLiteral("KAIRON"), 60000);
        QElapsedTimer busy;
        busy.start();
        while (!timerRan && busy.elapsed() < 5000)
            window.show(1, 10);
        QVERIFY(timerRan);
        // The work's window is not up yet.
        for (QWidget* t : QApplication::topLevelWidgets())
            QVERIFY(!t->isVisible() || t->objectName() != QLatin1String("WorkWindow"));
        QCOMPARE(keys, 0);
    }

    // ---- long list --------------------------------------------------------------

    // Every athlete of an association in one step, each row one line high; a row
    // taken out or added leaves the other rows and the view where they were.
    void longListHoldsEveryAthlete()
    {
        LongList list(nullptr);
        list.resize(300, 200);
        QStringList names;
        for (int i = 0; i < 50000; ++i)
            names << QStringLiteral("選手　%1").arg(i);
        list.setTexts(names);
        list.show();
        QVERIFY(list.uniformItemSizes());
        QCOMPARE(list.count(), 50000);
        QCOMPARE(list.text(49999), QStringLiteral("選手　49999"));
        QVERIFY(rowRect(&list, 0).height() > 0);
        QVERIFY(rowRect(&list, 0).height() < 2 * list.fontMetrics().height());
        QCOMPARE(rowRect(&list, 1).height(), rowRect(&list, 0).height());
        list.scrollTo(list.model()->index(25000, 0), QAbstractItemView::PositionAtTop);
        const int scrolled = list.verticalScrollBar()->value();
        list.selectRow(25001);
        QCOMPARE(list.takeText(40000), QStringLiteral("選手　40000"));
        list.addText(QStringLiteral("追加"));
        QCOMPARE(list.count(), 50000);
        QCOMPARE(list.text(40000), QStringLiteral("選手　40001"));
        QCOMPARE(list.text(49999), QStringLiteral("追加"));
        QCOMPARE(list.verticalScrollBar()->value(), scrolled);
        QCOMPARE(list.selectedRow(), 25001);
        QCOMPARE(list.takeText(50000), QString());
        list.clear();
        QCOMPARE(list.count(), 0);
    }

    // ---- folder chooser ---------------------------------------------------------

    void folderChooserStartsAtTheDefaultAndMakesItWhenMissing()
    {
        QTemporaryDir dir;
        const QString floppy = QDir(dir.path()).filePath(QStringLiteral("FD/A"));
        FolderChooser::setDefaultFolder([&] { return floppy; });
        QWidget w;
        FolderChooser* c = FormBuilder(&w).folder(QStringLiteral("Drive1"), {150, 150, 3000, 300});
        QCOMPARE(c->objectName(), QStringLiteral("Drive1"));
        QCOMPARE(c->folder(), floppy);
        QVERIFY(!QFileInfo::exists(floppy));
        QCOMPARE(c->ensureFolder(), floppy);
        QVERIFY(QFileInfo(floppy).isDir());

        QSignalSpy changed(c, &FolderChooser::changed);
        c->setFolder(dir.path());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(c->ensureFolder(), dir.path());
    }

    // Files in the folder are found whatever the case of their names.
    void folderChooserFindsFilesWithoutRegardToCase()
    {
        QTemporaryDir dir;
        QFile f(QDir(dir.path()).filePath(QStringLiteral("krnverdat.TXT")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        FolderChooser c(nullptr, QStringLiteral("Drive1"));
        c.setFolder(dir.path());
        QCOMPARE(c.fileIn(QStringLiteral("KrnVerDat.txt")), f.fileName());
        QCOMPARE(c.fileIn(QStringLiteral("other.txt")), QDir(dir.path()).filePath(QStringLiteral("other.txt")));
    }

    // A folder that is missing and is not the default, or that cannot be made,
    // gives error 76 with the folder in its text.
    void folderChooserFailure_data()
    {
        QTest::addColumn<bool>("isDefault");
        QTest::newRow("chosen folder missing") << false;
        QTest::newRow("default cannot be made") << true;
    }
    void folderChooserFailure()
    {
        QFETCH(bool, isDefault);
        QTemporaryDir dir;
        QFile file(QDir(dir.path()).filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString bad = isDefault ? QDir(dir.path()).filePath(QStringLiteral("file/FD"))
                                      : QDir(dir.path()).filePath(QStringLiteral("missing"));
        FolderChooser::setDefaultFolder([&] { return isDefault ? bad : dir.path(); });
        FolderChooser c(nullptr, QStringLiteral("Drive2"));
        c.setFolder(bad);
        try {
            c.ensureFolder();
            QFAIL("no error");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), 76);
            QCOMPARE(e.description(), QStringLiteral("パスが見つかりません: ") + bad);
        }
        QVERIFY(!QFileInfo::exists(bad));
    }

    // ---- form builder: tab pages, grid, progress bar ----------------------------

    void builderMakesTabPagesAndTheirInnerTabsFollow()
    {
        QWidget w;
        FormBuilder f(&w, QStringLiteral("システム"), {9000, 6000});
        QTabWidget* outer = f.tabs(QStringLiteral("SSTab1"), {QStringLiteral("一"), QStringLiteral("二")}, {150, 150, 8000, 5000});
        QCOMPARE(outer->count(), 2);
        QCOMPARE(outer->widget(1)->objectName(), QStringLiteral("SSTab1page1"));
        QTabWidget* inner = FormBuilder(outer->widget(1))
                                .tabs(QStringLiteral("SSTab2"), {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")},
                                      {100, 100, 6000, 4000});
        QCOMPARE(w.findChild<QWidget*>(QStringLiteral("SSTab2page2")), inner->widget(2));
        Tabs::linkInner(outer, {inner});
        outer->setCurrentIndex(1);
        inner->setCurrentIndex(2);
        outer->setCurrentIndex(1);   // the same page again: the inner tab stays
        QCOMPARE(inner->currentIndex(), 2);
        outer->setCurrentIndex(0);
        outer->setCurrentIndex(1);
        QCOMPARE(inner->currentIndex(), 0);
    }

    // A screen with tabs, a grid and a progress bar, grabbed for a look (the file
    // is kept when KAIRON_KEEP_SHOT names one).
    void builderScreenWithGridAndProgress()
    {
        QWidget w;
        FormBuilder f(&w, QStringLiteral("リレーエントリー"), {9000, 6000});
        f.background(0xFFFFC0);
        QTabWidget* tabs = f.tabs(QStringLiteral("SSTab1"), {QStringLiteral("ﾘﾚｰ入力"), QStringLiteral("確認")}, {150, 150, 8700, 4800});
        FormBuilder page(tabs->widget(0));
        Grid* g = page.grid(QStringLiteral("vaSpread1"), {100, 100, 8300, 3800}, 4, 20);
        QProgressBar* bar = f.progress(QStringLiteral("ProgressBar1"), {150, 5100, 8700, 300});
        QCOMPARE(g->objectName(), QStringLiteral("vaSpread1"));
        QCOMPARE(bar->objectName(), QStringLiteral("ProgressBar1"));
        const QStringList heads = {QStringLiteral("種目"), QStringLiteral("性別"), QStringLiteral("チーム名"), QStringLiteral("タイム")};
        for (int c = 1; c <= 4; ++c)
            g->setHeader(c, heads[c - 1]);
        g->setColumnWidthChars(3, 16);
        g->setText(1, 1, QStringLiteral("フリーリレー"));
        g->setText(2, 1, QStringLiteral("男子"));
        g->setText(3, 1, QStringLiteral("渚ＳＣ　Ａ"));
        g->setText(4, 1, QStringLiteral(" 4:01.23"));
        g->setBlockBackground(1, 2, 4, 2, QColor(0xC0, 0xFF, 0xC0));
        Progress(bar, 3).step(2);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QImage shot = w.grab().toImage();
        QCOMPARE(shot.size(), w.size());
        if (qEnvironmentVariableIsSet("KAIRON_KEEP_SHOT"))
            QVERIFY(shot.save(qEnvironmentVariable("KAIRON_KEEP_SHOT")));
    }
};

QTEST_MAIN(TestKitParts)
#include "tst_kit_parts.moc"
