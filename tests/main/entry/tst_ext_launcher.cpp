// The extended-functions launcher: each tile opens its screen (or its system-menu
// tab) with ReturnScreen 3, hides the launcher, is raised again and marked; the
// screens come back to it, and its end button returns to the opening screen.
#include "EntryScreens.h"
#include "FormExt01.h"
#include "FormKIHON.h"
#include "FormMAIN1.h"
#include "FormTMENU.h"
#include "Forms.h"
#include "MsgBox.h"
#include "Navigation.h"
#include "RegistrationScreens.h"
#include "ScreenIds.h"
#include "State.h"
#include "SysmenuScreens.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QtTest>

namespace {

const QString kTeam = QStringLiteral("13001");

// The tile the launcher marks as last used, as the user meets it: the one tile a
// screen reader describes as last used, painted in the mark's colour; null when no
// tile is so described. The test stops when a described tile is not coloured, a
// coloured one not described, or two tiles are marked.
QPushButton* markedTile(const FormExt01& f)
{
    // The colour text is "#" plus FormExt01::MarkColour as six hex digits, zero-padded at the
    // left; a value of 0xff00 gives "#00ff00". The style-sheet match below ignores case, so either
    // case of the hex digits counts.
    const QString colour = QStringLiteral("#%1").arg(FormExt01::MarkColour, 6, 16, QLatin1Char('0'));
    QPushButton* marked = nullptr;
    // The tiles of all three arrays are checked together, so a mark left on a tile of another
    // array still counts.
    std::vector<QPushButton*> tiles(f.Option4.begin(), f.Option4.end());
    tiles.insert(tiles.end(), f.Option5.begin(), f.Option5.end());
    tiles.insert(tiles.end(), f.Option6.begin(), f.Option6.end());
    for (QPushButton* b : tiles) {
        // Null slots in the arrays are skipped rather than read.
        if (!b)
            continue;
        const bool described = !b->accessibleDescription().isEmpty();
        // The description and the colour must agree on every tile. qFatal aborts the whole test
        // run, not just the current test function.
        if (described != b->styleSheet().contains(colour, Qt::CaseInsensitive))
            qFatal("tile %s: its mark colour and its description differ", qPrintable(b->objectName()));
        if (!described)
            continue;
        // A second described tile means two marks, which also aborts the run.
        if (marked)
            qFatal("two tiles marked: %s and %s", qPrintable(marked->objectName()), qPrintable(b->objectName()));
        marked = b;
    }
    return marked;
}

// Each test builds a fresh Fixture. It holds the organisation, its one athlete, the program state
// and the navigation entries that the launcher's tiles reach.
struct Fixture {
    TestFolder folder;
    QStringList opened;   // the stand-in screens opened, by id

    // With realFees false, the fee screen's id is also replaced by a recording handler.
    // screensComeBackToTheLauncher passes true because it needs the real fee screen and its end
    // button.
    explicit Fixture(bool realFees = false)
    {
        // The competition number here, 0012345, is what tileOpensItsScreen expects in
        // state().CompetitionNo after the registration screen loads this organisation.
        addRow(QStringLiteral("登録団体情報"), {{QStringLiteral("団体番号"), kTeam},
                                               {QStringLiteral("団体名"), QStringLiteral("ナギサ水泳クラブ")},
                                               {QStringLiteral("略称"), QStringLiteral("ナギサ")},
                                               {QStringLiteral("大会番号"), QStringLiteral("0012345")},
                                               {QStringLiteral("エ制限数"), QStringLiteral("3")}});
        // One athlete row, so the athlete search list on the registration screen holds exactly one
        // entry when the athletes page is shown.
        addRow(QStringLiteral("競技者情報"), {{QStringLiteral("団体番号"), kTeam},
                                             {QStringLiteral("氏名漢字"), QStringLiteral("渚　一郎")},
                                             {QStringLiteral("男女性別"), QStringLiteral("1")},
                                             {QStringLiteral("生年月日"), QStringLiteral("2000/01/01")},
                                             {QStringLiteral("氏名カナ"), QStringLiteral("ﾅｷﾞｻ")}});
        ProgramState& s = state();
        s.CurrentTeamNo = kTeam;
        // The loaded number starts different from kTeam. Finding LoadedTeamNo equal to kTeam after
        // a tile click then shows that the organisation was loaded into the registration screen.
        s.LoadedTeamNo = QStringLiteral("99999");
        Navigation::reset();
        RegistrationScreens::registerAll();
        SysmenuScreens::registerAll();
        EntryScreens::registerAll();
        // The handlers are added after the registerAll calls. Each records its id in opened and
        // returns true without showing a window.
        QStringList standIns = {ScreenId::Opening, ScreenId::PrintMenu, ScreenId::Entry};
        if (!realFees)
            standIns << ScreenId::Fees;
        for (const QString& id : standIns)
            Navigation::add(id, [this, id] {
                opened << id;
                return true;
            });
    }

    // As the opening screen's 拡張機能 button opens it.
    FormExt01& open()
    {
        // ReturnScreen is Start while the launcher opens and OpeningScreen afterwards.
        // tileOpensItsScreen then expects a tile click to change it to ExtendedFunctions.
        state().ReturnScreen = ReturnTo::Start;
        if (!Navigation::open(ScreenId::Extended))
            qFatal("the extended-functions screen did not open");
        state().ReturnScreen = ReturnTo::OpeningScreen;
        // Forms::find is dereferenced without a check; the qFatal above has already stopped the
        // run if the open failed.
        return *Forms::find<FormExt01>();
    }
};

// Looks a tile up by object name, such as "Option4(8)". The result is null when no child has that
// name, and callers verify it.
QPushButton* tileOf(FormExt01& f, const QString& name) { return f.findChild<QPushButton*>(name); }

} // namespace

class TestExtLauncher : public QObject {
    Q_OBJECT
private slots:
    // The target column takes three forms. "menu p t" means the system menu on outer tab p and
    // inner tab t, so "menu 1 2" expects SSTab1 at 1 and innerTabs(1) at 2. "athletes" and
    // "organisation" mean a page of the registration screen. Any other value is the one id that
    // opened must hold.
    void tileOpensItsScreen_data()
    {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("target");   // a stand-in's id, "menu p t", "athletes" or "organisation"
        QTest::newRow("4(0)") << "Option4(0)" << "競技者情報入力" << "athletes";
        QTest::newRow("4(1)") << "Option4(1)" << "入力データ保存" << "menu 1 0";
        QTest::newRow("4(2)") << "Option4(2)" << "入力データ復元" << "menu 1 1";
        QTest::newRow("4(3)") << "Option4(3)" << "エントリー初期化" << "menu 1 2";
        QTest::newRow("4(4)") << "Option4(4)" << "システム初期化" << "menu 1 3";
        QTest::newRow("4(5)") << "Option4(5)" << "学年一括更新" << "menu 2 0";
        QTest::newRow("4(6)") << "Option4(6)" << "氏名一括編集" << "menu 2 1";
        // Three tiles, Option4(8), Option5(5) and Option6(3), carry the same caption and open the
        // same fee screen.
        QTest::newRow("4(8)") << "Option4(8)" << "登録費等・設定" << ScreenId::Fees;
        QTest::newRow("5(0)") << "Option5(0)" << "競技者登録ＦＤ作成" << "menu 0 0";
        QTest::newRow("5(1)") << "Option5(1)" << "エントリーＦＤ作成" << "menu 0 1";
        QTest::newRow("5(2)") << "Option5(2)" << "旧－＞ﾃﾞｰﾀ取込" << "menu 3 1";
        QTest::newRow("5(3)") << "Option5(3)" << "ｴﾝﾄﾘｰＦＤ確認１" << "menu 4 0";
        QTest::newRow("5(4)") << "Option5(4)" << "ｴﾝﾄﾘｰＦＤ確認２" << "menu 4 1";
        QTest::newRow("5(5)") << "Option5(5)" << "登録費等・設定" << ScreenId::Fees;
        QTest::newRow("6(0)") << "Option6(0)" << "登録団体情報入力" << "organisation";
        QTest::newRow("6(1)") << "Option6(1)" << "競技者情報入力" << "athletes";
        QTest::newRow("6(2)") << "Option6(2)" << "印刷：登録（入力）内容確認" << ScreenId::PrintMenu;
        QTest::newRow("6(3)") << "Option6(3)" << "登録費等・設定" << ScreenId::Fees;
        QTest::newRow("6(4)") << "Option6(4)" << "競技会エントリー" << ScreenId::Entry;
        QTest::newRow("6(5)") << "Option6(5)" << "ＦＤの作成処理" << "menu 0 1";
        QTest::newRow("6(7)") << "Option6(7)" << "登録データ作成" << "menu 0 0";
    }
    // After the click, the launcher stays loaded but hidden, and the clicked tile becomes the one
    // marked tile.
    void tileOpensItsScreen()
    {
        QFETCH(QString, tile);
        QFETCH(QString, caption);
        QFETCH(QString, target);
        Fixture fx;
        FormExt01& f = fx.open();
        QPushButton* b = tileOf(f, tile);
        QVERIFY(b);
        QCOMPARE(b->text(), caption);
        // A freshly opened launcher has no marked tile, so the mark checked below comes from this
        // click alone.
        QVERIFY(!markedTile(f));
        QTest::mouseClick(b, Qt::LeftButton);
        VERIFY_BOXES();
        QCOMPARE(state().ReturnScreen, int(ReturnTo::ExtendedFunctions));
        QVERIFY(Forms::isLoaded<FormExt01>());
        QVERIFY(!f.isVisible());
        // The tile must not stay checked; the mark shows only as colour and description.
        QVERIFY(!b->isChecked());
        QCOMPARE(markedTile(f), b);
        if (target.startsWith(QLatin1String("menu"))) {
            // "menu 1 2" splits into {"menu", "1", "2"}, so pt[1] is the outer tab and pt[2] the
            // inner tab.
            const QStringList pt = target.split(QLatin1Char(' '));
            FormTMENU* menu = Forms::find<FormTMENU>();
            QVERIFY(menu && menu->isVisible());
            QCOMPARE(menu->SSTab1->currentIndex(), pt[1].toInt());
            QCOMPARE(menu->innerTabs(pt[1].toInt())->currentIndex(), pt[2].toInt());
        } else if (target == QLatin1String("athletes") || target == QLatin1String("organisation")) {
            FormMAIN1* main1 = Forms::find<FormMAIN1>();
            QVERIFY(main1 && main1->isVisible());
            const bool swimmers = target == QLatin1String("athletes");
            QCOMPARE(main1->swimmerPageShown(), swimmers);
            QCOMPARE(main1->teamPageShown(), !swimmers);
            // isVisibleTo(main1) checks these controls against the form itself. The search
            // controls and their buttons must show only on the athletes page.
            QCOMPARE(main1->選手検索->isVisibleTo(main1), swimmers);
            QCOMPARE(main1->btnSDispSyoki->isVisibleTo(main1), swimmers);
            QCOMPARE(main1->btnNext->isVisibleTo(main1), swimmers);
            QCOMPARE(main1->btnRe->isVisibleTo(main1), swimmers);
            if (swimmers)
                QCOMPARE(main1->選手検索->count(), 1);
            QCOMPARE(main1->団体番号->text(), kTeam);
            // Recorded like every other load of the organisation into the screen.
            QCOMPARE(state().LoadedTeamNo, kTeam);
            QCOMPARE(state().CompetitionNo, QStringLiteral("0012345"));
        } else {
            QCOMPARE(fx.opened, QStringList{target});
        }
    }

    // The same tile clicked twice opens the entry screen twice. A later click on another tile
    // moves the mark, so exactly one button remains coloured.
    void sameTileTwiceAndOneMark()
    {
        Fixture fx;
        FormExt01& f = fx.open();
        QTest::mouseClick(f.Option6[4], Qt::LeftButton);
        // Opening the extended id again stands for coming back from the opened screen; the
        // launcher must be visible again before the next click.
        Navigation::open(ScreenId::Extended);
        QVERIFY(f.isVisible());
        QTest::mouseClick(f.Option6[4], Qt::LeftButton);
        QCOMPARE(fx.opened, (QStringList{ScreenId::Entry, ScreenId::Entry}));
        Navigation::open(ScreenId::Extended);
        QTest::mouseClick(f.Option4[8], Qt::LeftButton);
        QCOMPARE(markedTile(f), f.Option4[8]);
        int marked = 0;
        // The count covers every push button on the form, not only the tiles, so no other button
        // may carry the colour either.
        for (QPushButton* b : f.findChildren<QPushButton*>())
            if (b->styleSheet().contains(QStringLiteral("c0c0ff")))
                ++marked;
        QCOMPARE(marked, 1);
        VERIFY_BOXES();
    }

    // To a screen reader the tiles are buttons, and the tile last used, which the
    // screen shows by its colour, says so in words.
    void tilesAreButtonsTheLastUsedSaidInWords()
    {
        Fixture fx;
        FormExt01& f = fx.open();
        QList<QPushButton*> tiles;
        for (QPushButton* b : f.findChildren<QPushButton*>())
            if (b->objectName().startsWith(QLatin1String("Option")))
                tiles << b;
        // 21 is the number of rows in tileOpensItsScreen_data, one for each tile.
        QCOMPARE(tiles.size(), 21);
        const auto lastUsed = [&tiles] {
            QStringList out;
            for (QPushButton* b : tiles) {
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
                // Each tile must report the Button role and must not be checkable, otherwise its
                // name goes into the list with "not a button".
                if (a->role() != QAccessible::Button || a->state().checkable)
                    out << b->objectName() + QStringLiteral(" not a button");
                if (!a->text(QAccessible::Description).isEmpty())
                    out << b->objectName() + QLatin1Char(' ') + a->text(QAccessible::Description);
            }
            return out;
        };
        // No tile has a description before any click, so the list starts empty.
        QCOMPARE(lastUsed(), QStringList());
        QTest::mouseClick(f.Option6[4], Qt::LeftButton);
        QCOMPARE(lastUsed(), QStringList{QStringLiteral("Option6(4) 前回使用した機能")});
        Navigation::open(ScreenId::Extended);
        QTest::mouseClick(f.Option4[8], Qt::LeftButton);
        QCOMPARE(lastUsed(), QStringList{QStringLiteral("Option4(8) 前回使用した機能")});
        VERIFY_BOXES();
    }

    // The menu ends on the tile's tab whatever it showed before.
    void menuTileEndsOnItsOwnTab()
    {
        Fixture fx;
        FormExt01& f = fx.open();
        // Option4(4) opens the menu first, so the menu already exists. It is then left on another
        // page and hidden before the next tile is clicked.
        QTest::mouseClick(f.Option4[4], Qt::LeftButton);
        FormTMENU* menu = Forms::find<FormTMENU>();
        menu->showPage(1, 2);
        Forms::hide(*menu);
        Navigation::open(ScreenId::Extended);
        QTest::mouseClick(f.Option4[1], Qt::LeftButton);
        // Option4(1) belongs to page 1, inner tab 0, so both tab indices must move away from where
        // showPage(1, 2) left them.
        QCOMPARE(menu->SSTab1->currentIndex(), 1);
        QCOMPARE(menu->SSTab3->currentIndex(), 0);
        menu->showPage(4, 1);
        Forms::hide(*menu);
        Navigation::open(ScreenId::Extended);
        QTest::mouseClick(f.Option5[0], Qt::LeftButton);
        QCOMPARE(menu->SSTab1->currentIndex(), 0);
        QCOMPARE(menu->SSTab2->currentIndex(), 0);
        VERIFY_BOXES();
    }

    // The ways back: the registration screen, the fee screen and the system menu
    // show the launcher as it was hidden (same page, lists, mark).
    void screensComeBackToTheLauncher_data()
    {
        // endButton is the object name of the end button on the screen that the tile opens.
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("endButton");
        QTest::newRow("registration 終 了") << "Option6(1)" << "Command11";
        QTest::newRow("registration menu 終　了") << "Option6(0)" << "メニュー終了";
        QTest::newRow("fee screen") << "Option4(8)" << "Command1";
        QTest::newRow("system menu") << "Option5(1)" << "Command2";
    }
    void screensComeBackToTheLauncher()
    {
        QFETCH(QString, tile);
        QFETCH(QString, endButton);
        // realFees is true so that Option4(8) reaches the real fee screen and its Command1.
        Fixture fx(/*realFees*/ true);
        FormExt01& f = fx.open();
        // A text is added to List3 on page 1 and the page is switched back to 0. This lets the
        // return be checked for keeping both the list and the page.
        f.SSTab1->setCurrentIndex(1);
        f.List3->addText(QStringLiteral("残る"));
        f.SSTab1->setCurrentIndex(0);
        QPushButton* b = tileOf(f, tile);
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        // The opened screen is taken as the last visible top-level window other than the launcher,
        // with the active window as the fallback.
        QWidget* screen = QApplication::activeWindow();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != &f)
                screen = w;
        QVERIFY(screen);
        auto* end = screen->findChild<QPushButton*>(endButton);
        QVERIFY2(end, qPrintable(endButton));
        QTest::mouseClick(end, Qt::LeftButton);
        VERIFY_BOXES();
        // The launcher that comes back must be the same instance, not a newly loaded one.
        QCOMPARE(Forms::find<FormExt01>(), &f);
        QVERIFY(f.isVisible());
        QCOMPARE(f.SSTab1->currentIndex(), 0);
        QCOMPARE(markedTile(f), b);
        QCOMPARE(f.List3->count(), 1);
        // The screen that was left must be hidden or unloaded, so only the launcher remains in
        // view.
        QVERIFY(!Forms::isLoaded<FormMAIN1>() || !Forms::find<FormMAIN1>()->isVisible());
        QVERIFY(!Forms::isLoaded<FormKIHON>());
        QVERIFY(!Forms::isLoaded<FormTMENU>());
    }

    // Command1 ends the launcher: the opening screen's handler runs and the form is unloaded.
    // ReturnScreen keeps ExtendedFunctions from the earlier tile click.
    void endReturnsToTheOpeningScreenAndUnloads()
    {
        Fixture fx;
        FormExt01& f = fx.open();
        QTest::mouseClick(f.Option6[4], Qt::LeftButton);
        Navigation::open(ScreenId::Extended);
        f.SSTab1->setCurrentIndex(1);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCOMPARE(fx.opened.last(), ScreenId::Opening);
        QVERIFY(!Forms::isLoaded<FormExt01>());
        QCOMPARE(state().ReturnScreen, int(ReturnTo::ExtendedFunctions));
        // Opened again from the opening screen: the first page, no mark, empty page 2.
        FormExt01& again = fx.open();
        QCOMPARE(again.SSTab1->currentIndex(), 0);
        QVERIFY(!markedTile(again));
        QVERIFY(!again.Command4->isEnabled() && !again.btnEnt->isEnabled() && !again.btnRe->isEnabled() &&
                !again.btnAllRe->isEnabled());
        QCOMPARE(again.list3Position, -1);
        QCOMPARE(again.Label10->text(), QString());
        VERIFY_BOXES();
    }

    // Opened from the opening screen while it is loaded but hidden: the first page.
    void openingFromTheOpeningScreenShowsTheFirstPage()
    {
        Fixture fx;
        FormExt01& f = fx.open();
        f.SSTab1->setCurrentIndex(1);
        // Hidden but still loaded, so the open below reuses f. Its page must then be reset to 0.
        Forms::hide(f);
        state().ReturnScreen = ReturnTo::Registration;
        fx.open();
        QCOMPARE(f.SSTab1->currentIndex(), 0);
    }
};

// QTEST_MAIN runs the tests with a full QApplication, which the widget forms and the accessibility
// queries need.
QTEST_MAIN(TestExtLauncher)
#include "tst_ext_launcher.moc"
