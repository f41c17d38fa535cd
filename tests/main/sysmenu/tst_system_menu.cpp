// The system menu's frame: its load, the tabs with their captions, the rule that
// ties the outer page to its inner tab, the end button's ways back, the entry-screen
// and calculator buttons, and the list refill with no athlete.
#include "MenuKit.h"
#include "StandInScreens.h"

#include "Clock.h"
#include "FormMAIN1.h"
#include "Messages.h"
#include "Process.h"
#include "RegistrationScreens.h"
#include "Settings.h"
#include "SwimmerRecord.h"
#include "TeamLoaders.h"
#include "FolderChooser.h"
#include "TabWalk.h"

#include <QDir>
#include <QtTest>

using namespace menukit;

namespace {

void organisation(const char* no)
{
    Fixture::insert(s("登録団体情報"), {{s("団体番号"), s(no)}, {s("種別"), s("1")}, {s("団体名"), s("ナギサ水泳クラブ")},
                                        {s("申請ステータス"), 0}, {s("登録日付"), s("2002-04-01 00:00:00")}});
}

QStringList captions(const QTabWidget* t)
{
    QStringList out;
    for (int i = 0; i < t->count(); ++i)
        out.append(t->tabText(i));
    return out;
}

} // namespace

class TestSystemMenu : public QObject {
    Q_OBJECT
private slots:
    // Opened from the registration screen: the first page with its first tab, the
    // condition "未提出", every drive list on the floppy folder.
    void loadStep()
    {
        TestFolder folder;
        Fixture::swimmers();
        state().CurrentTeamNo = QStringLiteral("01123");
        state().ReturnToMenu = true;
        FormTMENU& menu = openMenu(folder);
        QVERIFY(menu.isVisible());
        QCOMPARE(menu.windowTitle(), s("システム　システム処理メニュー ( KRN 1100 )"));
        QCOMPARE(menu.Label88->text(), s("基 本 シ ス テ ム（ 処 理 ）メ ニ ュ ー"));
        QCOMPARE(menu.Command2->text(), s("終　了"));
        QCOMPARE(menu.SSTab1->currentIndex(), 0);
        QCOMPARE(menu.SSTab2->currentIndex(), 0);
        QCOMPARE(findControl<QComboBox>(menu, s("cmbTouroku"))->currentText(), s("未提出"));
        QVERIFY(!state().ReturnToMenu);
        for (int k = 1; k <= 13; ++k)
            QCOMPARE(findControl<FolderChooser>(menu, QStringLiteral("Drive%1").arg(k))->folder(), folder.file(QStringLiteral("floppy")));
        QCOMPARE(list(menu, "vaSpread1")->maxRows(), 2);
        QCOMPARE(list(menu, "vaSpread2")->maxRows(), 2);
        QCOMPARE(list(menu, "vaSpread5")->maxRows(), 0);
        VERIFY_BOXES();
    }

    // A load that cannot read the database raises its error and leaves no menu
    // loaded, so that the next opening runs the load step again.
    void loadFailure()
    {
        TestFolder folder;
        QVERIFY(QFile::remove(folder.file(QStringLiteral("Data/MINAMODB.mdb"))));
        Navigation::reset();
        SysmenuScreens::registerAll();
        const AppError e = errorOf([] { Navigation::open(ScreenId::SystemMenu); });
        QCOMPARE(e.number(), DbError::FileNotFound);
        QVERIFY(!Forms::isLoaded<FormTMENU>());
    }

    void tabCaptions()
    {
        TestFolder folder;
        FormTMENU& menu = openMenu(folder);
        QCOMPARE(captions(menu.SSTab1), (QStringList{s("ｼｽﾃﾑ連携：提出"), s("ｼｽﾃﾑ処理"), s("個別処理"), s("ｼｽﾃﾑ連携：取込"),
                                                    s("ＦＤ内容確認")}));
        QCOMPARE(captions(menu.SSTab2), (QStringList{s("登録ﾃﾞｰﾀ作成"), s("競技会ﾃﾞｰﾀ作成"), s("リレーﾃﾞｰﾀ作成")}));
        QCOMPARE(captions(menu.SSTab3),
                 (QStringList{s("データ保存"), s("保存データ復元"), s("ｴﾝﾄﾘｰ初期化"), s("ｼｽﾃﾑﾌｧｲﾙ初期化")}));
        QCOMPARE(captions(menu.SSTab4), (QStringList{s("学年一括更新"), s("氏名一括編集"), s("パスワード確認")}));
        QCOMPARE(captions(menu.SSTab5), (QStringList{s("登録番号取込"), s("旧ﾃﾞｰﾀ取込"), s("年度・期中異動者取込")}));
        QCOMPARE(captions(menu.SSTab6),
                 (QStringList{s("申込みＴＩＭＥ一覧"), s("ｴﾝﾄﾘｰﾃﾞｰﾀ確認"), s("ﾘﾚｰ ｴﾝﾄﾘｰ"), s("競技者登録")}));
        // Each drive list stands on its own tab.
        const QList<QPair<const char*, QWidget*>> places = {
            {"Drive1", menu.SSTab2->widget(0)},  {"Drive2", menu.SSTab2->widget(1)}, {"Drive13", menu.SSTab2->widget(2)},
            {"Drive12", menu.SSTab3->widget(0)}, {"Drive4", menu.SSTab3->widget(0)}, {"Drive5", menu.SSTab3->widget(1)},
            {"Drive6", menu.SSTab5->widget(0)},  {"Drive3", menu.SSTab5->widget(1)}, {"Drive11", menu.SSTab5->widget(2)},
            {"Drive7", menu.SSTab6->widget(0)},  {"Drive8", menu.SSTab6->widget(1)}, {"Drive9", menu.SSTab6->widget(2)},
            {"Drive10", menu.SSTab6->widget(3)}};
        for (const auto& [name, page] : places)
            QVERIFY2(page->isAncestorOf(findControl(menu, s(name))), name);
        QVERIFY(menu.SSTab3->widget(2)->isAncestorOf(menu.Command1));
        QVERIFY(menu.SSTab6->widget(3)->isAncestorOf(menu.Command9));
    }

    void openerPairs_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("tab");
        for (auto [p, t] : std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0}, {2, 1},
                                                             {3, 1}, {4, 0}, {4, 1}})
            QTest::addRow("%d/%d", p, t) << p << t;
    }

    // An opener sets the outer page, then the inner tab, and gets exactly that tab,
    // whatever the menu showed before.
    void openerPairs()
    {
        QFETCH(int, page);
        QFETCH(int, tab);
        TestFolder folder;
        FormTMENU& menu = openMenu(folder);
        for (int start = 0; start < 5; ++start) {
            menu.SSTab1->setCurrentIndex(start);
            menu.innerTabs(start)->setCurrentIndex(menu.innerTabs(start)->count() - 1);
            menu.showPage(page, tab);
            QCOMPARE(menu.SSTab1->currentIndex(), page);
            QCOMPARE(menu.innerTabs(page)->currentIndex(), tab);
        }
    }

    // A real change of the outer page shows its first inner tab; choosing the page
    // that is shown changes nothing; SSTab8-like tabs inside a page are untouched.
    void outerPageResetsInnerTab()
    {
        TestFolder folder;
        FormTMENU& menu = openMenu(folder);
        menu.SSTab1->setCurrentIndex(1);
        menu.SSTab3->setCurrentIndex(3);
        menu.SSTab1->setCurrentIndex(0);
        menu.SSTab1->setCurrentIndex(1);
        QCOMPARE(menu.SSTab3->currentIndex(), 0);

        menu.SSTab1->setCurrentIndex(0);
        menu.SSTab2->setCurrentIndex(2);
        menu.SSTab1->setCurrentIndex(0);
        QCOMPARE(menu.SSTab2->currentIndex(), 2);

        // By the user: a click on the outer tab bar.
        menu.SSTab4->setCurrentIndex(2);
        QTabBar* bar = menu.SSTab1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
        QCOMPARE(menu.SSTab1->currentIndex(), 2);
        QCOMPARE(menu.SSTab4->currentIndex(), 0);
    }

    void endButton_data()
    {
        QTest::addColumn<bool>("returnToEntry");
        QTest::addColumn<int>("returnScreen");
        QTest::addColumn<QString>("opened");
        QTest::newRow("from the entry screen, even with ReturnScreen 2") << true << 2 << ScreenId::Entry;
        QTest::newRow("from the extended functions") << false << 3 << ScreenId::Extended;
        QTest::newRow("any other code") << false << 0 << ScreenId::Extended;
    }

    void endButton()
    {
        QFETCH(bool, returnToEntry);
        QFETCH(int, returnScreen);
        QFETCH(QString, opened);
        TestFolder folder;
        FormTMENU& menu = openMenu(folder, returnScreen);
        StandInScreens seen;
        seen.add(ScreenId::Entry);
        seen.add(ScreenId::Extended);
        state().ReturnToEntry = returnToEntry;
        state().ReturnToMenu = true;
        click(menu, "Command2");
        QCOMPARE(seen.opened, QStringList{opened});
        QVERIFY(!Forms::isLoaded<FormTMENU>());
        QVERIFY(!state().ReturnToEntry);
        QVERIFY(state().ReturnToMenu);
        QCOMPARE(state().ReturnScreen, returnScreen);
        VERIFY_BOXES();
    }

    // Back to the registration screen, which reloads the current organisation.
    void endButtonToRegistration()
    {
        TestFolder folder;
        organisation("01123");
        state().CurrentTeamNo = QStringLiteral("01123");
        FormTMENU& menu = openMenu(folder);
        RegistrationScreens::registerAll();   // the way back to the registration screen
        click(menu, "Command2");
        QVERIFY(!Forms::isLoaded<FormTMENU>());
        FormMAIN1* main1 = Forms::find<FormMAIN1>();
        QVERIFY(main1 && main1->isVisible());
        QCOMPARE(main1->団体番号->text(), QStringLiteral("01123"));
        QCOMPARE(state().LoadedTeamNo, QStringLiteral("01123"));

        // A fresh opening runs the load step again.
        Forms::unload<FormMAIN1>();
        FormTMENU& again = openMenu(folder);
        QCOMPARE(again.SSTab1->currentIndex(), 0);
    }

    // The registration screen's "システム処理" opens the menu and goes; the menu's
    // end button brings it back with the organisation.
    void roundTripFromTheRegistrationScreen()
    {
        TestFolder folder;
        organisation("01123");
        Fixture::swimmers();
        state().CurrentTeamNo = QStringLiteral("01123");
        Navigation::reset();
        RegistrationScreens::registerAll();
        SysmenuScreens::registerAll();
        FolderChooser::setDefaultFolder([&folder] { return folder.file(QStringLiteral("floppy")); });
        FormMAIN1& main1 = Forms::load<FormMAIN1>();
        main1.reloadTeam();
        Forms::show(main1);
        EnableTeamButtons(1);
        main1.基本機能2->click();
        QVERIFY(!Forms::isLoaded<FormMAIN1>());
        FormTMENU* menu = Forms::find<FormTMENU>();
        QVERIFY(menu && menu->isVisible());
        QCOMPARE(state().ReturnScreen, int(ReturnTo::Registration));
        QCOMPARE(list(*menu, "vaSpread1")->dataRowCount(), 2);
        click(*menu, "Command2");
        QVERIFY(!Forms::isLoaded<FormTMENU>());
        QVERIFY(Forms::find<FormMAIN1>() && Forms::find<FormMAIN1>()->isVisible());
        QCOMPARE(state().LoadedTeamNo, QStringLiteral("01123"));
        VERIFY_BOXES();
    }

    // A transfer export marks its athletes as transferred out, which leaves the
    // organisation's stored counts behind; the next athlete saved on the
    // registration screen's athlete page counts them again from the athletes.
    void countsAreTrueAfterATransferExportAndASave()
    {
        TestFolder folder;
        Clock::setFixed(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
        organisation("01123");
        const auto swimmer = [](const char* kanji, const char* kana, const char* sex, const char* regKind) {
            Fixture::insert(s("競技者情報"), {{s("団体番号"), s("01123")}, {s("氏名漢字"), s(kanji)}, {s("氏名境界"), s("2")},
                                              {s("氏名カナ"), s(kana)}, {s("男女性別"), s(sex)}, {s("生年月日"), s("2005/04/01")},
                                              {s("選手学種"), s("3")}, {s("選手学年"), s("2")}, {s("主副登録"), s(regKind)},
                                              {s("選手種目"), s("1     ")}, {s("異動済み"), s("0")}});
        };
        swimmer("潮田　浩　　　　", "ｳｼｵﾀﾞ ﾋﾛｼ", "1", "1");
        swimmer("海野　花　　　　", "ｳﾐﾉ ﾊﾅ", "2", "1");
        swimmer("川田　舞　　　　", "ｶﾜﾀﾞ ﾏｲ", "2", "2");
        swimmer("山本　健　　　　", "ﾔﾏﾓﾄ ｹﾝ", "1", "1");
        const auto counts = [] {
            QStringList out;
            for (const char* f : {"男登録数", "女登録数", "男副登録", "女副登録"})
                out << fieldOf(s("登録団体情報"), s(f), s("団体番号 = '01123'")).toString();
            return out.join(QLatin1Char(' '));
        };
        Db(DbFile::Main).execute(s("UPDATE 登録団体情報 SET 男登録数 = '2', 女登録数 = '1', 男副登録 = '0', 女副登録 = '1'"));
        state().CurrentTeamNo = QStringLiteral("01123");
        Navigation::reset();
        RegistrationScreens::registerAll();
        SysmenuScreens::registerAll();
        FolderChooser::setDefaultFolder([&folder] { return folder.file(QStringLiteral("floppy")); });
        FormMAIN1& start = Forms::load<FormMAIN1>();
        start.reloadTeam();
        Forms::show(start);
        EnableTeamButtons(1);
        start.基本機能2->click();

        // Every athlete but 山本 goes out in a mid-year transfer.
        FormTMENU& menu = *Forms::find<FormTMENU>();
        click(menu, "btnAll");
        ListGrid* chosen = list(menu, "vaSpread2");
        const int yamamoto = int(column(chosen, 2).indexOf(s("山本　健　　　　"))) + 1;
        QVERIFY(yamamoto > 0);
        selectRow(chosen, yamamoto);
        click(menu, "cmdRe");
        MsgBox::expect(s("FDへの書き出しを正常に終了しました"), MsgBox::Information);
        click(menu, "btnKityu");
        QCOMPARE(countRows(s("競技者情報"), s("異動済み = '1'")), 3);
        QCOMPARE(counts(), s("2 1 0 1"));
        click(menu, "Command2");

        // 潮田 picked and registered again as it is.
        FormMAIN1& main1 = *Forms::find<FormMAIN1>();
        main1.競技者登録->click();
        QCoreApplication::processEvents();
        QComboBox* picker = main1.選手検索;
        int ushioda = -1;
        for (int i = 0; i < picker->count(); ++i)
            if (picker->itemText(i).startsWith(s("潮田")))
                ushioda = i;
        QVERIFY(ushioda >= 0);
        picker->setCurrentIndex(ushioda);
        emit picker->activated(ushioda);
        QCoreApplication::processEvents();
        MsgBox::expect(s("同姓同名（氏名漢字＆生年月日＆性別）のデータが存在します。\r潮田 浩 ：　登録内容を書き換えますか？"),
                       MsgBox::Exclamation, MsgBox::AnsYes, warningBoxTitle());
        MsgBox::expect(MessageLine(s("I010")), MsgBox::Information, MsgBox::AnsOK, messageBoxTitle());
        main1.登録->click();
        QCoreApplication::processEvents();
        VERIFY_BOXES();
        // Only 山本 is left to count.
        QCOMPARE(counts(), s("1 0 0 0"));
    }

    // A screen to go back to that does not come up leaves the menu in front.
    void endButtonWhenTheScreenDoesNotComeUp()
    {
        TestFolder folder;
        FormTMENU& menu = openMenu(folder, ReturnTo::ExtendedFunctions);
        StandInScreens seen;
        seen.add(ScreenId::Extended, false);
        state().ReturnToEntry = false;
        click(menu, "Command2");
        QCOMPARE(seen.opened, QStringList{ScreenId::Extended});
        QVERIFY(Forms::isLoaded<FormTMENU>());
        QVERIFY(menu.isVisible());
        VERIFY_BOXES();
    }

    // The entry screen hides the menu, which keeps its pages as they were.
    void entryScreenButton()
    {
        TestFolder folder;
        Fixture::swimmers();
        state().CurrentTeamNo = QStringLiteral("01123");
        FormTMENU& menu = openMenu(folder);
        StandInScreens seen;
        seen.add(ScreenId::Entry);
        ListGrid* left = list(menu, "vaSpread1");
        selectRow(left, 1);
        click(menu, "cmdAdd");
        menu.showPage(1, 2);
        click(menu, "Command1");
        QCOMPARE(seen.opened, QStringList{ScreenId::Entry});
        QVERIFY(state().ReturnToMenu);
        QVERIFY(Forms::isLoaded<FormTMENU>());
        QVERIFY(!menu.isVisible());
        Forms::show(menu);
        QCOMPARE(menu.SSTab1->currentIndex(), 1);
        QCOMPARE(menu.SSTab3->currentIndex(), 2);
        QCOMPARE(list(menu, "vaSpread2")->dataRowCount(), 1);
    }

    void calculatorButton()
    {
        TestFolder folder;
        FormTMENU& menu = openMenu(folder);
        writeSetting(QStringLiteral("CalculatorCommand"), QStringLiteral("my-calc --basic"));
        QStringList started;
        Process::setStarter([&](const QString& program, const QStringList& args) {
            started.append(QFileInfo(program).fileName() + QLatin1Char(' ') + args.join(QLatin1Char(' ')));
            return false; // the program cannot be started
        });
        MsgBox::expectAny();
        click(menu, "Command9");
        QCOMPARE(started.size(), 1);
        QCOMPARE(started[0], QStringLiteral("my-calc --basic"));
        QVERIFY(menu.isVisible());
        VERIFY_BOXES();
    }

    // With no athlete left to list, the data buttons are disabled and the athlete
    // and relay lists are emptied instead of keeping what they showed.
    void refillWithoutSwimmers()
    {
        TestFolder folder;
        Fixture::swimmers();
        Fixture::relays();
        state().CurrentTeamNo = QStringLiteral("01123");
        FormTMENU& menu = openMenu(folder);
        QCOMPARE(list(menu, "vaSpread1")->dataRowCount(), 2);
        QCOMPARE(list(menu, "vaSpread5")->dataRowCount(), 2);
        for (const char* b : {"登録データ作成", "btnKityu", "btnNendo", "Command1", "Command5"})
            QVERIFY2(findControl(menu, s(b))->isEnabled(), b);
        {
            Db db(DbFile::Main);
            db.execute(QStringLiteral("DELETE FROM 競技者情報"));
        }
        menu.LoadSubmissionLists();
        QCOMPARE(list(menu, "vaSpread1")->dataRowCount(), 0);
        QCOMPARE(list(menu, "vaSpread2")->maxRows(), 0);
        QCOMPARE(list(menu, "vaSpread5")->dataRowCount(), 0);
        for (const char* b : {"登録データ作成", "btnKityu", "btnNendo", "Command1", "Command5"})
            QVERIFY2(!findControl(menu, s(b))->isEnabled(), b);
    }

    // The Tab key walks every inner tab of every page in the order of its layout,
    // top to bottom and left to right, and reaches each of its controls; from the
    // last it goes on to the end button and the tabs.
    void tabOrderFollowsTheLayout()
    {
        TestFolder folder;
        Fixture::swimmers();
        Fixture::relays();
        state().CurrentTeamNo = QStringLiteral("01123");
        FormTMENU& menu = openMenu(folder);
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        for (int p = 0; p < 5; ++p) {
            QTabWidget* inner = menu.innerTabs(p);
            for (int t = 0; t < inner->count(); ++t) {
                menu.showPage(p, t);
                QWidget* page = inner->widget(t);
                const std::vector<QWidget*> seen = tabwalk::walk(inner->tabBar(), &menu);
                const QString where = inner->tabText(t) + QStringLiteral(": ");
                std::vector<QWidget*> onPage;
                for (QWidget* w : seen)
                    if (page->isAncestorOf(w))
                        onPage.push_back(w);
                QVERIFY2(!onPage.empty(), qPrintable(where));
                const QString wrong = tabwalk::outOfLayout(onPage, page);
                QVERIFY2(wrong.isEmpty(), qPrintable(where + wrong + QStringLiteral(" (") + tabwalk::names(onPage).join(u' ') + u')'));
                const QStringList missed = tabwalk::missed(onPage, page);
                QVERIFY2(missed.isEmpty(), qPrintable(where + missed.join(u' ')));
                // A folder's browse button (参照) comes right after its line.
                for (FolderChooser* folder : page->findChildren<FolderChooser*>()) {
                    if (!folder->isVisible())
                        continue;
                    const auto line = std::find(onPage.begin(), onPage.end(), folder->edit());
                    QVERIFY2(line != onPage.end() && line + 1 != onPage.end() &&
                                 (*(line + 1))->accessibleName() == QStringLiteral("参照") &&
                                 folder->isAncestorOf(*(line + 1)),
                             qPrintable(where + folder->objectName() + QStringLiteral(": ") + tabwalk::names(onPage).join(u' ')));
                }
                // After the page's controls: the end button, then the outer tabs.
                const auto after = std::find(seen.begin(), seen.end(), onPage.back()) + 1;
                const QString round = where + tabwalk::names(seen).join(u' ');
                QVERIFY2(after != seen.end() && *after == menu.Command2, qPrintable(round));
                QVERIFY2(after + 1 != seen.end() && *(after + 1) == menu.SSTab1->tabBar(), qPrintable(round));
            }
        }
    }
};

QTEST_MAIN(TestSystemMenu)
#include "tst_system_menu.moc"
