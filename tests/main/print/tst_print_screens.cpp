// The print menu, the sort-order dialog and the transfer application screen as a
// user drives them, the prints other screens start, and one list written to a
// real PDF.
#include "ScreenProbe.h"
#include "AppError.h"
#include "Fonts.h"
#include "FormPRINT.h"
#include "FormSortSelect.h"
#include "ListGrid.h"
#include "MsgBox.h"
#include "Navigation.h"
#include "PainterCanvas.h"
#include "PdfProbe.h"
#include "PrintFixture.h"
#include "PrintRecorder.h"
#include "PrintScreens.h"
#include "PrintSelect.h"
#include "ReportOutput.h"
#include "ScreenIds.h"
#include "Settings.h"
#include "State.h"
#include "TeamFilter.h"
#include "TestSupport.h"
#include "TransferApplication.h"
#include "WorkProgress.h"
#include "formSprint.h"

#include <QDir>
#include <QProgressBar>
#include <QStyle>
#include <QtTest>

using namespace PrintFixture;

namespace {

const QString kTeam = QStringLiteral("13001");
const QString kWin = QStringLiteral("KAIRON/Win");


void click(QWidget* screen, const QString& button)
{
    QTest::mouseClick(findControl<QPushButton>(*screen, button), Qt::LeftButton);
}

// The screens around the print menu, recorded as they are opened.
struct Openers {
    QStringList opened;
    Openers()
    {
        Navigation::reset();
        for (const QString& id : {ScreenId::Opening, ScreenId::BackToRegistration, ScreenId::Extended})
            Navigation::add(id, [this, id] {
                opened << id;
                return true;
            });
        PrintScreens::registerAll();
    }
    ~Openers()
    {
        Navigation::reset();
    }
};

// The print screens open under the current organisation's record: where a test
// has made none current, the tests' organisation is (registered if need be).
void withCurrentTeam()
{
    if (countRows(QStringLiteral("登録団体情報"), QStringLiteral("団体番号 = '%1'").arg(kTeam)) == 0)
        addTeam(kTeam);
    if (state().CurrentTeamNo.isEmpty())
        state().CurrentTeamNo = kTeam;
}
bool openMenu(int returnScreen)
{
    withCurrentTeam();
    return PrintScreens::openPrintMenu(returnScreen);
}
bool openScreen(const QString& id)
{
    withCurrentTeam();
    return Navigation::open(id);
}

FormPRINT* menu() { return Forms::find<FormPRINT>(); }
FormSortSelect* dialog() { return Forms::find<FormSortSelect>(); }

void addListedTeam()
{
    addTeam(kTeam);
    addSwimmer(kTeam, 1, {{QStringLiteral("氏名カナ"), QStringLiteral("ﾜﾀﾞ")}, {QStringLiteral("男女性別"), QStringLiteral("2")}});
    addSwimmer(kTeam, 2, {{QStringLiteral("氏名カナ"), QStringLiteral("ｺﾞﾄｳ")}, {QStringLiteral("男女性別"), QStringLiteral("1")}});
    addSwimmer(kTeam, 3, {{QStringLiteral("氏名カナ"), QStringLiteral("ｱﾍﾞ")}, {QStringLiteral("男女性別"), QStringLiteral("2")}});
    makeCurrent(kTeam);
}

QStringList namesAt(const RecordingCanvas& c, double column, double fromRow)
{
    QStringList out;
    for (const auto& l : c.lines())
        if (qAbs(l.column - column) < 1e-6 && l.row >= fromRow)
            out << l.text;
    return out;
}

} // namespace

class TestPrintScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Fonts::installSubstitutions(); }

    // The menu's buttons, and a fresh menu's empty report label.
    void menuLooks()
    {
        PrintFolder folder;
        Openers openers;
        QVERIFY(openMenu(ReturnTo::OpeningScreen));
        QVERIFY(menu() && menu()->isVisible());
        QCOMPARE(menu()->windowTitle(), QStringLiteral("印刷処理メニュー ( KRN 2000 )"));
        const std::pair<const char*, const char*> buttons[] = {
            {"Command3", "競技者登録情報明細表"}, {"Command4", "競技者登録情報一覧表"}, {"Command7", "競技者登録申請書　・　作成"},
            {"Command10", "期中・年度異動申請書"}, {"Command5", "競技会申込み(ｴﾝﾄﾘｰTIME)一覧表"},
            {"Command6", "競技会申込み（ｴﾝﾄﾘｰ）データ一覧表"}, {"Command8", "競技会申込み(ﾘﾚｰ)ﾃﾞｰﾀ一覧表"},
            {"Command9", "予備　１"}, {"Command1", "終 了"}};
        for (const auto& [name, caption] : buttons)
            QCOMPARE(findControl<QPushButton>(*menu(), QString::fromUtf8(name))->text(), QString::fromUtf8(caption));
        // The label names the report the menu was away for; a menu just opened was not away.
        QCOMPARE(menu()->Label5->text(), QString());
        QCOMPARE(state().ReturnScreen, int(ReturnTo::OpeningScreen));
        grabScreen(*menu(), QStringLiteral("FormPRINT"));
    }

    // Menu → report button → dialog → Yes → report → menu with the report's name.
    void listThroughTheDialog()
    {
        PrintFolder folder;
        Openers openers;
        Recorder recorder;
        addListedTeam();
        openMenu(ReturnTo::Registration);
        click(menu(), QStringLiteral("Command4"));
        QVERIFY(!menu());
        QVERIFY(dialog() && dialog()->isVisible());
        QCOMPARE(state().PrintReportKind, 2);
        QCOMPARE(dialog()->Label3->text(), QStringLiteral("競技者登録情報一覧表"));
        for (const auto& frame : dialog()->Option)
            for (QRadioButton* o : frame)
                QVERIFY(!o->isChecked());
        grabScreen(*dialog(), QStringLiteral("FormSortSelect"));

        findControl<QRadioButton>(*dialog(), QStringLiteral("Option1(3)"))->click();   // 性別
        findControl<QRadioButton>(*dialog(), QStringLiteral("Option2(4)"))->click();   // カナ名
        findControl<QRadioButton>(*dialog(), QStringLiteral("Option3(6)"))->click();   // 指定しない
        state().TeamName = QStringLiteral("前回の団体");
        MsgBox::expect(QStringLiteral("競技者登録情報一覧表を印刷しますか?"), MsgBox::Information, MsgBox::AnsYes, kWin);
        MsgBox::expect(QStringLiteral("競技者登録情報一覧表印刷処理を完了しました。"), MsgBox::NoIcon, MsgBox::AnsOK,
                       QStringLiteral("終了確認"));
        click(dialog(), QStringLiteral("Command1"));
        VERIFY_BOXES();
        QVERIFY(!dialog());
        QVERIFY(menu() && menu()->isVisible());
        QCOMPARE(menu()->Label5->text(), QStringLiteral("競技者登録情報一覧表"));
        // The organisation values the list refreshed stay for the next screen.
        QCOMPARE(state().TeamName, QStringLiteral("ナギサ水泳クラブ"));
        QCOMPARE(recorder.jobs, QStringList{QStringLiteral("競技者登録情報一覧表")});
        QCOMPARE(namesAt(*recorder.kept.back(), 16, 9), (QStringList{"選手00002", "選手00003", "選手00001"}));
        // The menu shown again returns where it was opened from.
        click(menu(), QStringLiteral("Command1"));
        QCOMPARE(openers.opened, QStringList{ScreenId::BackToRegistration});
        QVERIFY(!menu());
        QVERIFY(state().PrintMenuLabel.isEmpty());
    }

    // No to the question: nothing prints, the dialog stays with its choices.
    // キャンセル: a fresh menu with an empty label.
    void noAndCancel()
    {
        PrintFolder folder;
        Openers openers;
        Recorder recorder;
        addListedTeam();
        openMenu(ReturnTo::OpeningScreen);
        click(menu(), QStringLiteral("Command3"));
        QCOMPARE(dialog()->Label3->text(), QStringLiteral("競技者登録情報明細表"));
        findControl<QRadioButton>(*dialog(), QStringLiteral("Option2(0)"))->click();
        MsgBox::expect(QStringLiteral("競技者登録情報明細表を印刷しますか?"), MsgBox::Information, MsgBox::AnsNo, kWin);
        click(dialog(), QStringLiteral("Command1"));
        VERIFY_BOXES();
        QVERIFY(dialog() && dialog()->isVisible());
        QVERIFY(findControl<QRadioButton>(*dialog(), QStringLiteral("Option2(0)"))->isChecked());
        QVERIFY(recorder.jobs.isEmpty());
        QCOMPARE(dialog()->chosenOrder().keys, (std::array<int, 3>{-1, 0, -1}));

        click(dialog(), QStringLiteral("Command2"));
        QVERIFY(!dialog());
        QVERIFY(menu()->isVisible());
        QCOMPARE(menu()->Label5->text(), QString());
    }

    // The questions and report names of the five kinds.
    void kinds_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("question");
        QTest::newRow("1") << "Command3" << "競技者登録情報明細表" << "競技者登録情報明細表を印刷しますか?";
        QTest::newRow("2") << "Command4" << "競技者登録情報一覧表" << "競技者登録情報一覧表を印刷しますか?";
        QTest::newRow("3") << "Command7" << "競技者登録申請書　・　作成" << "会員登録申請書を印刷しますか?";
        QTest::newRow("5") << "Command5" << "競技会申込み(ｴﾝﾄﾘｰTIME)一覧表" << "競技会ｴﾝﾄﾘｰ(TIME)一覧表を印刷しますか?";
        QTest::newRow("6") << "Command6" << "競技会申込み（ｴﾝﾄﾘｰ）データ一覧表" << "競技会ｴﾝﾄﾘ-ﾃﾞｰﾀ一覧表を印刷しますか?";
    }
    void kinds()
    {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(QString, question);
        PrintFolder folder;
        Openers openers;
        openMenu(ReturnTo::OpeningScreen);
        click(menu(), button);
        QCOMPARE(dialog()->Label3->text(), caption);
        MsgBox::expect(question, MsgBox::Information, MsgBox::AnsNo, kWin);
        click(dialog(), QStringLiteral("Command1"));
        VERIFY_BOXES();
    }

    // The registration application asks about the organisation fee; the menu's
    // label names it afterwards even when the report stopped.
    void applicationAsksAboutTheFee_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("total");
        QTest::newRow("Yes") << int(MsgBox::AnsYes) << "     6000 ";
        QTest::newRow("No") << int(MsgBox::AnsNo) << "     1000 ";
    }
    void applicationAsksAboutTheFee()
    {
        QFETCH(int, answer);
        QFETCH(QString, total);
        PrintFolder folder;
        Openers openers;
        Recorder recorder;
        state().ResponsibleDisciplineNo = 1;
        addTeam(kTeam, {{QStringLiteral("連絡責任"), QStringLiteral("0")}, {QStringLiteral("競連絡者"), QStringLiteral("連絡一郎")}});
        addSwimmer(kTeam, 1, {{QStringLiteral("エクスポート日付"), QStringLiteral("2024-04-20 09:00:00")},
                              {QStringLiteral("異動済み"), QStringLiteral("0")}});
        makeCurrent(kTeam);
        openMenu(ReturnTo::OpeningScreen);
        click(menu(), QStringLiteral("Command7"));
        MsgBox::expect(QStringLiteral("会員登録申請書を印刷しますか?"), MsgBox::Information, MsgBox::AnsYes, kWin);
        MsgBox::expect(QStringLiteral("団体登録料を今年度の新規として支払いますか？"), MsgBox::Information, answer);
        MsgBox::expect(QStringLiteral("   団体登録申請書印刷処理を完了しました。   "), MsgBox::NoIcon, MsgBox::AnsOK,
                       QStringLiteral("終了確認"));
        click(dialog(), QStringLiteral("Command1"));
        VERIFY_BOXES();
        QCOMPARE(menu()->Label5->text(), QStringLiteral("競技者登録申請書　・　作成"));
        const RecordingCanvas& c = *recorder.kept.back();
        QVERIFY(c.lines().back().text.contains(QStringLiteral("Printed by SYSTEM")));
        QCOMPARE(textOn(c, 2, 3.25 + 20 * 0.75, 0).right(10), total);
    }

    // An application that cannot be printed says what is missing in its own box,
    // without the fee question and without starting a document.
    void applicationRefusedBeforeTheFeeQuestion_data()
    {
        QTest::addColumn<QVariant>("exported");
        QTest::addColumn<int>("discipline");
        QTest::addColumn<QString>("box");
        QTest::newRow("never exported") << QVariant() << 1
            << QStringLiteral("登録データがまだ作成されていません。\r"
                              "システム処理の登録データ作成で登録データを作成してから、申請書を印刷してください。");
        QTest::newRow("no contact person") << QVariant(QStringLiteral("2024-04-20 09:00:00")) << 0
            << QStringLiteral("連絡責任者が設定されていません。\r"
                              "団体情報の連絡責任者を設定してから、申請書を印刷してください。");
    }
    void applicationRefusedBeforeTheFeeQuestion()
    {
        QFETCH(QVariant, exported);
        QFETCH(int, discipline);
        QFETCH(QString, box);
        PrintFolder folder;
        Openers openers;
        Recorder recorder;
        state().ResponsibleDisciplineNo = discipline;
        addTeam(kTeam, {{QStringLiteral("エクスポート日付"), exported}});
        addSwimmer(kTeam, 1, {{QStringLiteral("エクスポート日付"), QStringLiteral("2024-04-20 09:00:00")},
                              {QStringLiteral("異動済み"), QStringLiteral("0")}});
        makeCurrent(kTeam);
        openMenu(ReturnTo::OpeningScreen);
        click(menu(), QStringLiteral("Command7"));
        MsgBox::expect(QStringLiteral("会員登録申請書を印刷しますか?"), MsgBox::Information, MsgBox::AnsYes, kWin);
        MsgBox::expect(box, MsgBox::Information);
        click(dialog(), QStringLiteral("Command1"));
        VERIFY_BOXES();
        QVERIFY(recorder.kept.empty());
    }

    // The relay button: No does nothing; no relay rows give their notice; rows
    // print, name the list in the label and say so; the menu stays.
    void relayButton()
    {
        PrintFolder folder;
        Openers openers;
        Recorder recorder;
        addTeam(kTeam);
        makeCurrent(kTeam);
        openMenu(ReturnTo::OpeningScreen);
        const QString question = QStringLiteral("競技会申込み(ﾘﾚｰ)ﾃﾞｰﾀ 一覧表を印刷しますか？");
        MsgBox::expect(question, MsgBox::Information, MsgBox::AnsNo);
        click(menu(), QStringLiteral("Command8"));
        MsgBox::expect(question, MsgBox::Information, MsgBox::AnsYes);
        MsgBox::expect(QStringLiteral("ﾘﾚｰﾃﾞｰﾀはありません"), MsgBox::NoIcon);
        click(menu(), QStringLiteral("Command8"));
        VERIFY_BOXES();
        QVERIFY(recorder.jobs.isEmpty());

        addRow(QStringLiteral("リレーエントリー"), {{QStringLiteral("団体番号"), kTeam}, {QStringLiteral("チーム名"), QStringLiteral("ﾅｷﾞｻA")}});
        MsgBox::expect(question, MsgBox::Information, MsgBox::AnsYes);
        MsgBox::expect(QStringLiteral("競技会申込み(ﾘﾚｰ)ﾃﾞｰﾀ 一覧表を印刷しました"), MsgBox::NoIcon);
        click(menu(), QStringLiteral("Command8"));
        VERIFY_BOXES();
        QCOMPARE(recorder.jobs.size(), 1);
        QCOMPARE(recorder.kept.back()->textAt(11, 13), QStringLiteral("ﾅｷﾞｻA"));
        QCOMPARE(menu()->Label5->text(), QStringLiteral("競技会申込み(ﾘﾚｰ)ﾃﾞｰﾀ一覧表印刷"));
        QVERIFY(menu()->isVisible());

        // A database failure: the standard error box, the menu stays.
        {
            Db db;
            db.execute(QStringLiteral("DROP TABLE リレーエントリー"));
        }
        MsgBox::expect(question, MsgBox::Information, MsgBox::AnsYes);
        MsgBox::Expected e;
        e.anyText = true;
        e.icon = MsgBox::Critical;
        MsgBox::expect(e);
        click(menu(), QStringLiteral("Command8"));
        VERIFY_BOXES();
        QVERIFY(MsgBox::shownBoxes().back().text.endsWith(QStringLiteral("\n\nFdEntrySub::DBRelayLoad")));
        QVERIFY(menu()->isVisible());
    }

    void spareButton()
    {
        PrintFolder folder;
        Openers openers;
        openMenu(ReturnTo::OpeningScreen);
        MsgBox::expect(QStringLiteral("<<<<< 現在、本機能は提供されていません　>>>>>"), MsgBox::NoIcon);
        click(menu(), QStringLiteral("Command9"));
        VERIFY_BOXES();
        QVERIFY(menu()->isVisible());
    }

    // The end button goes back by ReturnScreen, also after the dialog showed the
    // menu again.
    void endButton_data()
    {
        QTest::addColumn<int>("returnScreen");
        QTest::addColumn<QString>("home");
        QTest::addColumn<bool>("viaDialog");
        QTest::newRow("opening screen") << int(ReturnTo::OpeningScreen) << ScreenId::Opening << false;
        QTest::newRow("registration screen") << int(ReturnTo::Registration) << ScreenId::BackToRegistration << false;
        QTest::newRow("extended functions") << int(ReturnTo::ExtendedFunctions) << ScreenId::Extended << false;
        QTest::newRow("none recorded") << int(ReturnTo::Start) << ScreenId::Extended << false;
        QTest::newRow("registration, after the dialog") << int(ReturnTo::Registration) << ScreenId::BackToRegistration << true;
        QTest::newRow("opening, after the dialog") << int(ReturnTo::OpeningScreen) << ScreenId::Opening << true;
    }
    void endButton()
    {
        QFETCH(int, returnScreen);
        QFETCH(QString, home);
        QFETCH(bool, viaDialog);
        PrintFolder folder;
        Openers openers;
        openMenu(returnScreen);
        if (viaDialog) {
            click(menu(), QStringLiteral("Command5"));
            click(dialog(), QStringLiteral("Command2"));
        }
        click(menu(), QStringLiteral("Command1"));
        QCOMPARE(openers.opened, QStringList{home});
        QVERIFY(!menu());
    }

    // The three screens are in the navigation table: the opening and registration
    // screens' 印刷機能 open the menu by its id.
    // A long report shows how far it is, in a window of its own titled with the
    // report, while it draws (with no delay here; a fifth of a second in use, so
    // that a short report shows none); the window is gone when the report has ended.
    void longReportShowsProgress_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("shown");
        QTest::newRow("long") << 0 << true;
        QTest::newRow("short") << 500 << false;
    }
    void longReportShowsProgress()
    {
        QFETCH(int, delayMs);
        QFETCH(bool, shown);
        PrintFolder folder;
        {
            FixtureRows rows;
            addTeam(kTeam);
            for (int i = 1; i <= 120; ++i)
                addSwimmer(kTeam, i, {{QStringLiteral("氏名カナ"), QStringLiteral("ｱ")}});
        }
        makeCurrent(kTeam);
        struct Seen {
            QString title;
            int value;
        };
        QList<Seen> seen;
        // Looks for the progress window while each line is drawn.
        struct Watching : RecordingCanvas {
            explicit Watching(QList<Seen>* s) : seen(s) {}
            void drawLine(const Line& line) override
            {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->objectName() == QLatin1String("ReportProgress") && w->isVisible()) {
                        *seen << Seen{w->windowTitle(), w->findChild<QProgressBar*>()->value()};
                        if (seen->size() == 40)
                            grabScreen(*w, QStringLiteral("ReportProgress"));
                    }
                RecordingCanvas::drawLine(line);
            }
            QList<Seen>* seen;
        };
        ReportOutput::setFactory([&](const QString&) { return std::unique_ptr<ReportCanvas>(new Watching(&seen)); });
        ReportOutput::setProgressDelay(delayMs);
        state().PrintReportKind = 2;
        MsgBox::expect(QStringLiteral("競技者登録情報一覧表印刷処理を完了しました。"), MsgBox::NoIcon, MsgBox::AnsOK,
                       QStringLiteral("終了確認"));
        PrintSelect::PrintSelectedReport({});
        ReportOutput::setProgressDelay(ReportOutput::DefaultProgressDelayMs);
        ReportOutput::resetFactory();
        VERIFY_BOXES();
        QCOMPARE(!seen.isEmpty(), shown);
        if (shown) {
            QCOMPARE(seen.front().title, QStringLiteral("競技者登録情報一覧表"));
            QVERIFY(seen.front().value < 10);
            QVERIFY2(seen.back().value >= 90, qPrintable(QString::number(seen.back().value)));
            for (qsizetype i = 1; i < seen.size(); ++i)
                QVERIFY(seen[i].value >= seen[i - 1].value);
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != QLatin1String("ReportProgress"));
    }

    // While a report reads its rows, before it draws, the counts the modules tell
    // bring its window up all the same; once the report's canvas has gone, they
    // bring up nothing.
    void reportWindowComesUpWhileItsRowsAreRead()
    {
        const auto window = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("ReportProgress") && w->isVisible())
                    return w;
            return static_cast<QWidget*>(nullptr);
        };
        ReportOutput::setFactory([](const QString&) { return std::unique_ptr<ReportCanvas>(new RecordingCanvas); });
        ReportOutput::setProgressDelay(0);
        {
            const std::unique_ptr<ReportCanvas> canvas = ReportOutput::open(QStringLiteral("競技者登録情報一覧表"));
            QVERIFY(!window());
            WorkProgress::report(100, 0);
            QWidget* w = window();
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QStringLiteral("競技者登録情報一覧表"));
            QCOMPARE(w->findChild<QProgressBar*>()->value(), 0);
            // The drawing takes the bar on from there.
            canvas->progress(30, 60);
            QCOMPARE(w->findChild<QProgressBar*>()->value(), 50);
        }
        ReportOutput::setProgressDelay(ReportOutput::DefaultProgressDelayMs);
        ReportOutput::resetFactory();
        QVERIFY(!window());
        WorkProgress::report(200, 0);
        QVERIFY(!window());
    }

    // Without a current organisation record no print screen opens and the blank
    // transfer application prints nothing: each says to register the organisation
    // or to start with a registered one's number.
    void noOrganisationRecordOpensNoPrintScreen_data()
    {
        QTest::addColumn<QString>("current");
        QTest::newRow("no number") << QString();
        QTest::newRow("a number without its record") << QStringLiteral("13999");
    }
    void noOrganisationRecordOpensNoPrintScreen()
    {
        QFETCH(QString, current);
        PrintFolder folder;
        Openers openers;
        Recorder recorder;
        addTeam(QStringLiteral("27002"));
        state().CurrentTeamNo = current;
        for (const QString& id : {ScreenId::PrintMenu, ScreenId::SortSelect, ScreenId::TransferApplication}) {
            MsgBox::expect(noCurrentTeamText(current), MsgBox::Exclamation);
            QVERIFY(!Navigation::open(id));
            VERIFY_BOXES();
        }
        QVERIFY(!menu());
        MsgBox::expect(noCurrentTeamText(current), MsgBox::Exclamation);
        PrintScreens::printBlankTransferApplication();
        VERIFY_BOXES();
        QCOMPARE(int(recorder.kept.size()), 0);
    }

    void registeredScreens()
    {
        PrintFolder folder;
        Openers openers;
        // Each comes up through its own opener, none by the table's way for an
        // identifier nothing registered.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("no screen registered")));
        for (const QString& id : {ScreenId::PrintMenu, ScreenId::SortSelect, ScreenId::TransferApplication}) {
            QVERIFY(openScreen(id));
            Forms::unloadAll();
        }
        QVERIFY(openScreen(ScreenId::PrintMenu));
        QVERIFY(menu() && menu()->isVisible());
    }

    // The transfer application screen: the transferred athletes, the sub
    // registration in yellow, sorting by a double click, the form of the active
    // row's athlete, and back to the menu.
    void transferScreen()
    {
        PrintFolder folder;
        Openers openers;
        Recorder recorder;
        addTeam(kTeam, {{QStringLiteral("連絡責任"), QStringLiteral("0")}});
        addSwimmer(kTeam, 1, {{QStringLiteral("異動済み"), QStringLiteral("1")}, {QStringLiteral("主副登録"), QStringLiteral("2")},
                              {QStringLiteral("生年月日"), QStringLiteral("2011/01/01")}});
        addSwimmer(kTeam, 2, {{QStringLiteral("異動済み"), QStringLiteral("0")}});
        const qint64 third = addSwimmer(kTeam, 3, {{QStringLiteral("異動済み"), QStringLiteral("1")},
                                                   {QStringLiteral("生年月日"), QStringLiteral("2009/01/01")}});
        makeCurrent(kTeam);
        openMenu(ReturnTo::OpeningScreen);
        click(menu(), QStringLiteral("Command10"));
        QVERIFY(!menu());
        auto* s = Forms::find<formSprint>();
        QVERIFY(s && s->isVisible());
        ListGrid* grid = s->vaSpread1;
        QCOMPARE(grid->dataRowCount(), 2);
        QCOMPARE(grid->text(2, 1), QStringLiteral("選手00001"));
        QCOMPARE(grid->text(7, 1), QStringLiteral("副"));
        QCOMPARE(grid->background(1, 1), QColor(255, 255, 0));
        QCOMPARE(grid->background(9, 1), QColor(255, 255, 0));
        QVERIFY(!grid->background(1, 2).isValid() || grid->background(1, 2) != QColor(255, 255, 0));
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        grabScreen(*s, QStringLiteral("formSprint"));

        // A double click on the birth-date heading sorts by it; again keeps the order.
        emit grid->doubleClicked(4, 0);
        QCOMPARE(grid->text(2, 1), QStringLiteral("選手00003"));
        QCOMPARE(grid->background(1, 2), QColor(255, 255, 0));   // the colour moves with its row
        emit grid->doubleClicked(4, 1);
        QCOMPARE(grid->text(2, 1), QStringLiteral("選手00003"));

        // No prints nothing; Yes prints the active row's athlete.
        const QString question = QStringLiteral("異動願印刷ボタンが押されました。\r印刷しますか？");
        MsgBox::expect(question, MsgBox::Information, MsgBox::AnsNo, kWin);
        click(s, QStringLiteral("btnPrint"));
        QVERIFY(recorder.jobs.isEmpty());
        grid->setActiveCell(2, 1);
        MsgBox::expect(question, MsgBox::Information, MsgBox::AnsYes, kWin);
        MsgBox::expect(QStringLiteral(" 期中異動願いの印刷を終了しました。"), MsgBox::Information, MsgBox::AnsOK, kWin);
        click(s, QStringLiteral("btnPrint"));
        VERIFY_BOXES();
        QCOMPARE(grid->text(9, 1), QString::number(third));
        bool named = false;
        for (const auto& l : recorder.kept.back()->lines())
            named = named || l.text.endsWith(QStringLiteral("氏名 : 選手00003"));
        QVERIFY(named);

        click(s, QStringLiteral("btnEnd"));
        QVERIFY(!Forms::find<formSprint>());
        QVERIFY(menu() && menu()->isVisible());
        QCOMPARE(menu()->Label5->text(), QString());
    }

    // The pick grid shows whole texts: every column is as wide as its longest
    // text (a birth date, a name, two disciplines, a SeqNo) in the grid's
    // font, and a row is one line of text high.
    void transferScreenTextsFit()
    {
        PrintFolder folder;
        Openers openers;
        addTeam(kTeam);
        addSwimmer(kTeam, 1, {{QStringLiteral("異動済み"), QStringLiteral("1")}, {QStringLiteral("主副登録"), QStringLiteral("2")},
                              {QStringLiteral("登録番号"), QStringLiteral("1234567")},
                              {QStringLiteral("氏名漢字"), QStringLiteral("長谷川　久美")},
                              {QStringLiteral("男女性別"), QStringLiteral("2")},
                              {QStringLiteral("生年月日"), QStringLiteral("2002/03/04")},
                              {QStringLiteral("選手学種"), QStringLiteral("5")}, {QStringLiteral("選手学年"), QStringLiteral("0")},
                              {QStringLiteral("選手種目"), QStringLiteral("101000")}});
        makeCurrent(kTeam);
        QVERIFY(openScreen(ScreenId::TransferApplication));
        auto* s = Forms::find<formSprint>();
        ListGrid* grid = s->vaSpread1;
        QCOMPARE(grid->dataRowCount(), 1);
        QCOMPARE(grid->text(8, 1), QStringLiteral("競 水 "));
        // The room a cell keeps beside its text, as the grid's style draws it.
        const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        const QFontMetrics fm(grid->font());
        for (int c = 1; c <= 9; ++c) {
            const int needed = fm.horizontalAdvance(grid->text(c, 1).trimmed()) + margin;
            QVERIFY2(grid->columnWidth(c - 1) >= needed,
                     qPrintable(QStringLiteral("column %1 \"%2\": %3 < %4").arg(c).arg(grid->text(c, 1)).arg(grid->columnWidth(c - 1)).arg(needed)));
        }
        QVERIFY(!grid->wordWrap());
        QVERIFY(grid->rowHeight(0) < 2 * fm.height());
        grabScreen(*s, QStringLiteral("formSprint-fit"));
    }

    void transferScreenWithoutSwimmers()
    {
        PrintFolder folder;
        Openers openers;
        addTeam(kTeam);
        addSwimmer(kTeam, 1, {{QStringLiteral("異動済み"), QStringLiteral("0")}});
        makeCurrent(kTeam);
        QVERIFY(openScreen(ScreenId::TransferApplication));
        auto* s = Forms::find<formSprint>();
        QCOMPARE(s->vaSpread1->maxRows(), 0);
        QVERIFY(!s->btnPrint->isEnabled());
    }

    // The blank transfer application from the system menu's button.
    void blankTransferApplication()
    {
        PrintFolder folder;
        Recorder recorder;
        addTeam(kTeam);
        makeCurrent(kTeam);
        const QString question = QStringLiteral("異動願印刷ボタンが押されました。\r印刷しますか？");
        MsgBox::expect(question, MsgBox::Information, MsgBox::AnsNo, kWin);
        withCurrentTeam();
        PrintScreens::printBlankTransferApplication();
        QVERIFY(recorder.jobs.isEmpty());
        MsgBox::expect(question, MsgBox::Information, MsgBox::AnsYes, kWin);
        MsgBox::expect(QStringLiteral(" 期中異動願いの印刷を終了しました。"), MsgBox::Information, MsgBox::AnsOK, kWin);
        withCurrentTeam();
        PrintScreens::printBlankTransferApplication();
        VERIFY_BOXES();
        QCOMPARE(recorder.jobs.size(), 1);

        // No organisation row: refused in words before the question, no document.
        makeCurrent(QStringLiteral("99999"));
        const std::optional<Refusal> none = noCurrentTeam(QStringLiteral("99999"));
        QVERIFY(none);
        MsgBox::expect(none->text, MsgBox::Exclamation);
        withCurrentTeam();
        PrintScreens::printBlankTransferApplication();
        VERIFY_BOXES();
        QCOMPARE(recorder.jobs.size(), 1);
    }

    // The entry file read back from the floppy-check page: a missing file gives
    // the error's description and source in a box without an icon.
    void entryFileListFailure()
    {
        PrintFolder folder;
        Recorder recorder;
        MsgBox::expect(QStringLiteral("競技会申し込み(ｴﾝﾄﾘｰ)ﾃﾞｰﾀ 一覧表 を印刷しますか?"), MsgBox::Information, MsgBox::AnsYes);
        MsgBox::Expected e;
        e.anyText = true;
        e.icon = MsgBox::NoIcon;
        MsgBox::expect(e);
        PrintScreens::printEntryFileList(folder.file(QStringLiteral("nofloppy")));
        VERIFY_BOXES();
        QVERIFY(MsgBox::shownBoxes().back().text.contains(QStringLiteral("\n\nMFileManager::FMReadCSV_Team")));
    }

    // End to end: the athlete list written to a real PDF in the reports folder,
    // the user told where, the athletes' names in its text in the chosen order.
    void swimmerListAsPdf()
    {
        if (!PdfProbe::missingTools().isEmpty())
            QSKIP(qPrintable(QStringLiteral("poppler-utils missing: ") + PdfProbe::missingTools()));
        PrintFolder folder;
        addTeam(kTeam);
        addSwimmer(kTeam, 1, {{QStringLiteral("氏名漢字"), QStringLiteral("渡辺　花子")}, {QStringLiteral("氏名カナ"), QStringLiteral("ﾜﾀﾅﾍﾞ ﾊﾅｺ")}});
        addSwimmer(kTeam, 2, {{QStringLiteral("氏名漢字"), QStringLiteral("後藤　一郎")}, {QStringLiteral("氏名カナ"), QStringLiteral("ｺﾞﾄｳ ｲﾁﾛｳ")}});
        addSwimmer(kTeam, 3, {{QStringLiteral("氏名漢字"), QStringLiteral("阿部　次郎")}, {QStringLiteral("氏名カナ"), QStringLiteral("ｱﾍﾞ ｼﾞﾛｳ")}});
        makeCurrent(kTeam);
        writeSetting(QStringLiteral("PrintTarget"), QStringLiteral("pdf"));
        const QString pdf = QDir(Settings::reportsFolder()).filePath(QStringLiteral("競技者登録情報一覧表_20240615_100000.pdf"));
        state().PrintReportKind = 2;
        PrintSelect::SortOrder byKana;
        byKana.keys = {4, -1, -1};
        MsgBox::expect(pdfNoticeText(pdf), MsgBox::Information);
        MsgBox::expect(QStringLiteral("競技者登録情報一覧表印刷処理を完了しました。"), MsgBox::NoIcon, MsgBox::AnsOK, QStringLiteral("終了確認"));
        PrintSelect::PrintSelectedReport(byKana);
        VERIFY_BOXES();
        QCOMPARE(PdfProbe::pages(pdf), 1);
        const QString text = PdfProbe::text(pdf);
        const qsizetype abe = text.indexOf(QStringLiteral("阿部"));
        const qsizetype goto_ = text.indexOf(QStringLiteral("後藤"));
        const qsizetype watanabe = text.indexOf(QStringLiteral("渡辺"));
        QVERIFY2(abe >= 0 && goto_ > abe && watanabe > goto_, qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("競 技 者 登 録 情 報 一 覧 表")), qPrintable(text));
        if (qEnvironmentVariableIsSet("KAIRON_KEEP_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("KAIRON_KEEP_PDF"));
    }

    // Every report of the subsystem with the PDF print target: one PDF each in the
    // reports folder, not blank, with the texts its layout puts there, every word
    // and rule inside the printable part of the page (an athlete's home address of
    // the 26 full-width characters its box takes among them). (With
    // KAIRON_KEEP_PDF set to a folder the PDFs are kept there.)
    void everyReportAsPdf_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("detail list") << 1 << 1 << QStringList{"明 細 表", "ﾜﾀﾅﾍﾞ", "渡辺"};
        QTest::newRow("list") << 2 << 1 << QStringList{"一 覧 表", "渡辺", "後藤"};
        QTest::newRow("registration application") << 3 << 2 << QStringList{"申 請 書", "渡辺", "団 体 登 録 申 請 書", "8000"};
        QTest::newRow("entry time list") << 5 << 1 << QStringList{"ｴﾝﾄﾘｰTIME", "渡辺", "55.23", "1:05.23"};
        QTest::newRow("entry flag list") << 6 << 1 << QStringList{"データ一覧表", "1000001", "渡辺"};
        QTest::newRow("relay list") << 7 << 1 << QStringList{"リレー", "ﾅｷﾞｻA", "フリー", "05"};
        QTest::newRow("transfer application") << 8 << 1 << QStringList{"期 中 異 動 願", "後藤", "1990 年 04 月 01 日"};
        QTest::newRow("blank transfer application") << 9 << 1 << QStringList{"異 動 願 い", "海野太郎", "06-15-2024"};
    }
    void everyReportAsPdf()
    {
        QFETCH(int, report);
        QFETCH(int, pages);
        QFETCH(QStringList, texts);
        if (!PdfProbe::missingTools().isEmpty())
            QSKIP(qPrintable(QStringLiteral("poppler-utils missing: ") + PdfProbe::missingTools()));
        PrintFolder folder;
        state().ResponsibleDisciplineNo = 1;
        const QString exported = QStringLiteral("2024-04-20 09:00:00");
        addTeam(kTeam, {{QStringLiteral("連絡責任"), QStringLiteral("0")}, {QStringLiteral("競連絡者"), QStringLiteral("競泳担当")}});
        QString times(144, QLatin1Char(' '));
        times.replace(6, 6, QStringLiteral("  5523"));
        times.replace(18, 6, QStringLiteral(" 10523"));
        const QString longAddress = QStringLiteral("東京都千代田区千代田一丁目一番一号渚マンション一〇一");
        QCOMPARE(longAddress.size(), 26);
        addSwimmer(kTeam, 1, {{QStringLiteral("氏名漢字"), QStringLiteral("渡辺　花子")}, {QStringLiteral("氏名カナ"), QStringLiteral("ﾜﾀﾅﾍﾞ ﾊﾅｺ")},
                              {QStringLiteral("自宅住前"), longAddress}, {QStringLiteral("自宅住後"), longAddress},
                              {QStringLiteral("自宅電話"), QStringLiteral("090-1234-5678-901")},
                              {QStringLiteral("大会申込"), QStringLiteral(" 1 1") + QString(18, QLatin1Char(' ')) + QLatin1Char('1')}, {QStringLiteral("大会時間"), times},
                              {QStringLiteral("エクスポート日付"), exported}, {QStringLiteral("異動済み"), QStringLiteral("0")}});
        const qint64 moved = addSwimmer(kTeam, 2, {{QStringLiteral("氏名漢字"), QStringLiteral("後藤　一郎")},
                                                   {QStringLiteral("生年月日"), QStringLiteral("1990/04/01")},
                                                   {QStringLiteral("異動済み"), QStringLiteral("1")}});
        addSwimmer(kTeam, 3, {{QStringLiteral("エクスポート日付"), exported}, {QStringLiteral("異動済み"), QStringLiteral("0")},
                              {QStringLiteral("選手学種"), QStringLiteral("2")}, {QStringLiteral("選手学年"), QStringLiteral("2")},
                              {QStringLiteral("大会申込"), QStringLiteral("1")}});
        addRow(QStringLiteral("リレーエントリー"), {{QStringLiteral("団体番号"), kTeam}, {QStringLiteral("チーム名"), QStringLiteral("ﾅｷﾞｻA")},
                                               {QStringLiteral("種目区分"), QStringLiteral("6")}, {QStringLiteral("クラスCD"), QStringLiteral("5")},
                                               {QStringLiteral("大会コード"), QStringLiteral("0000123")}});
        makeCurrent(kTeam);
        writeSetting(QStringLiteral("PrintTarget"), QStringLiteral("pdf"));

        MsgBox::Expected any;
        any.anyText = true;
        any.anyIcon = true;
        any.answer = MsgBox::AnsYes;
        for (int i = 0; i < 4; ++i)
            MsgBox::expect(any);   // questions, the PDF notice, the completion box
        if (report <= 6) {
            state().PrintReportKind = report;
            PrintSelect::PrintSelectedReport({});
        } else if (report == 7) {
            QVERIFY(PrintSelect::PrintRelayList());
        } else if (report == 8) {
            const auto canvas = ReportOutput::open(QStringLiteral("期中・年度異動願"));
            QVERIFY(TransferApplication::PrintTransferApplication(QStringLiteral("後藤　一郎"), QString::number(moved), PrintSelect::ReportTeamFromState(), *canvas).printed);
        } else {
            withCurrentTeam();
        PrintScreens::printBlankTransferApplication();
        }
        const QStringList pdfs = QDir(Settings::reportsFolder()).entryList({QStringLiteral("*.pdf")});
        QCOMPARE(pdfs.size(), 1);
        const QString pdf = QDir(Settings::reportsFolder()).filePath(pdfs.front());
        QCOMPARE(PdfProbe::pages(pdf), pages);
        for (int page = 1; page <= pages; ++page)
            QVERIFY(PdfProbe::inkedPixels(pdf, page) > 0);
        const QString text = PdfProbe::text(pdf);
        for (const QString& t : texts)
            QVERIFY2(text.contains(t), qPrintable(t + QStringLiteral(" missing from:\n") + text));
        if (qEnvironmentVariableIsSet("KAIRON_KEEP_PDF"))
            QFile::copy(pdf, QDir(qEnvironmentVariable("KAIRON_KEEP_PDF")).filePath(pdfs.front()));

        // The printable part: A4 less the quarter-inch (18 pt) margins of the
        // print target. Words as pdftotext places them; and no glyph of the
        // content begins past the printable width (pdftotext leaves out what lies
        // wholly off the page). Glyph origins are 1/1200 inch from the margin.
        constexpr double margin = 18.0;
        const QList<PdfProbe::Word> words = PdfProbe::words(pdf);
        QVERIFY(!words.isEmpty());
        for (const PdfProbe::Word& w : words) {
            const QRectF inside(margin - 0.5, margin - 0.5, w.pageSize.width() - 2 * margin + 1,
                                w.pageSize.height() - 2 * margin + 1);
            QVERIFY2(inside.contains(w.box), qPrintable(QStringLiteral("page %1: '%2' at %3-%4 pt, %5-%6 pt")
                                                             .arg(w.page).arg(w.text).arg(w.box.left()).arg(w.box.right())
                                                             .arg(w.box.top()).arg(w.box.bottom())));
        }
        const double printableWidth = words.front().pageSize.width() - 2 * margin;
        for (const PdfProbe::Glyph& g : PdfProbe::glyphs(pdf))
            QVERIFY2(g.at.x() * 72.0 / 1200.0 < printableWidth,
                     qPrintable(QStringLiteral("page %1: a glyph at %2 pt").arg(g.page).arg(g.at.x() * 72.0 / 1200.0)));
    }

    // The two forms as rendered pages: the detail list prints an empty postal code
    // (the postal-code box's mask as the athlete page stores it) as nothing, and the
    // registration application keeps the organisation's name whole between the
    // walls of its cell of the seal box: one line where it fits, else two lines
    // across two rows of the cell where these are larger than one line.
    void formsKeepTheirCells_data()
    {
        QTest::addColumn<QString>("teamName");
        QTest::addColumn<QStringList>("printed");   // the name's lines as the seal box prints them
        QTest::newRow("a name that fits") << QStringLiteral("ナギサ水泳") << QStringList{QStringLiteral("ナギサ水泳")};
        QTest::newRow("two lines larger than one") << QStringLiteral("ナギサ水泳クラブ湘南支部")
                                                   << QStringList{QStringLiteral("ナギサ水泳ク"), QStringLiteral("ラブ湘南支部")};
        QTest::newRow("the longest name the organisation page takes")
            << QStringLiteral("ナギサ水泳クラブ湘南茅ヶ崎海岸支部本部Ａ")
            << QStringList{QStringLiteral("ナギサ水泳クラブ湘南"), QStringLiteral("茅ヶ崎海岸支部本部Ａ")};
    }
    void formsKeepTheirCells()
    {
        QFETCH(QString, teamName);
        QFETCH(QStringList, printed);
        if (!PdfProbe::missingTools().isEmpty())
            QSKIP(qPrintable(QStringLiteral("poppler-utils missing: ") + PdfProbe::missingTools()));
        PrintFolder folder;
        state().ResponsibleDisciplineNo = 1;
        addTeam(kTeam, {{QStringLiteral("団体名"), teamName}, {QStringLiteral("連絡責任"), QStringLiteral("0")},
                        {QStringLiteral("競連絡者"), QStringLiteral("競泳担当")}});
        const QVariantMap exported{{QStringLiteral("エクスポート日付"), QStringLiteral("2024-04-20 09:00:00")},
                                   {QStringLiteral("異動済み"), QStringLiteral("0")}};
        QVariantMap none = exported, home = exported;
        none.insert(QStringLiteral("自宅郵便"), QStringLiteral("___-____"));
        none.insert(QStringLiteral("氏名カナ"), QStringLiteral("ﾅｼ ｲﾁ"));
        home.insert(QStringLiteral("自宅郵便"), QStringLiteral("100-0001"));
        home.insert(QStringLiteral("氏名カナ"), QStringLiteral("ｱﾘ ﾆ"));
        addSwimmer(kTeam, 1, none);
        addSwimmer(kTeam, 2, home);
        makeCurrent(kTeam);
        writeSetting(QStringLiteral("PrintTarget"), QStringLiteral("pdf"));
        MsgBox::Expected any;
        any.anyText = true;
        any.anyIcon = true;
        any.answer = MsgBox::AnsYes;
        const auto print = [&](int report) {
            for (const QString& f : QDir(Settings::reportsFolder()).entryList({QStringLiteral("*.pdf")}))
                QFile::remove(QDir(Settings::reportsFolder()).filePath(f));
            MsgBox::scriptBegin();   // each report answers its own questions
            for (int i = 0; i < 4; ++i)
                MsgBox::expect(any);
            state().PrintReportKind = report;
            PrintSelect::PrintSelectedReport({});
            const QStringList pdfs = QDir(Settings::reportsFolder()).entryList({QStringLiteral("*.pdf")});
            if (qEnvironmentVariableIsSet("KAIRON_KEEP_PDF"))
                QFile::copy(QDir(Settings::reportsFolder()).filePath(pdfs.value(0)),
                            QDir(qEnvironmentVariable("KAIRON_KEEP_PDF")).filePath(QString::fromLatin1(QTest::currentDataTag()) + pdfs.value(0)));
            return pdfs.size() == 1 ? QDir(Settings::reportsFolder()).filePath(pdfs.front()) : QString();
        };

        const QString detail = print(1);
        QVERIFY(!detail.isEmpty());
        const QString detailText = PdfProbe::text(detail);
        QVERIFY2(detailText.contains(QStringLiteral("100-0001")), qPrintable(detailText));
        QVERIFY2(!detailText.contains(QLatin1Char('_')), qPrintable(detailText));

        const QString application = print(3);
        MsgBox::scriptBegin();
        QVERIFY(!application.isEmpty());
        const QList<PdfProbe::Word> words = PdfProbe::words(application, 2);
        // The seal box's name: right of the box's left wall, on the summary page,
        // each line between the cell's walls and below the one before.
        double above = 0;
        for (const QString& line : printed) {
            const auto name = std::find_if(words.begin(), words.end(), [&](const PdfProbe::Word& w) {
                return w.text == line && w.box.left() > 250;
            });
            QVERIFY2(name != words.end(), qPrintable(line + QStringLiteral(" is not in the seal box")));
            QVERIFY(name->box.top() >= above);
            above = name->box.bottom() - 0.5;
            const double middle = (name->box.top() + name->box.bottom()) / 2;
            double leftWall = -1, rightWall = 1e9;
            for (const PdfProbe::Word& w : words) {
                if (!w.text.startsWith(QLatin1Char('|')) || middle < w.box.top() || middle > w.box.bottom())
                    continue;
                if (w.box.right() <= name->box.left() + 0.5)
                    leftWall = std::max(leftWall, w.box.left());
                else
                    rightWall = std::min(rightWall, w.box.left());
            }
            QVERIFY2(leftWall >= 0 && rightWall < 1e9, "the cell's walls are not on the name's line");
            QVERIFY2(name->box.right() <= rightWall,
                     qPrintable(QStringLiteral("the name ends at %1, its cell at %2").arg(name->box.right()).arg(rightWall)));
        }
    }
};

QTEST_MAIN(TestPrintScreens)
#include "tst_print_screens.moc"
