// An association's installation, through the screens: the current organisation's
// record deleted on its page while a club's record stays, then every button of the
// registration screen, the system menu and the opening screen pressed. The works
// that run under the current organisation's record refuse and say what to do,
// writing no file, stamping no organisation and storing no athlete; the club is
// never worked on without its password: the lists, the grade update, the name
// re-formatting and the entry clearing take the deleted number's athletes, or
// every organisation's only after a question that says so, and the opening
// screen asks for a start with the club's own number. The grade update with an
// organisation current names whose athletes it updates, or every organisation's
// as chosen.
#include "FlowKit.h"

#include "Clock.h"
#include "EntryDataPage.h"
#include "FdEntrySub.h"
#include "FormEntry2.h"
#include "FormExt01.h"
#include "FormMAIN1.h"
#include "FormPRINT.h"
#include "FormTMENU.h"
#include "Form初画面.h"
#include "EntryClearPage.h"
#include "GradePage.h"
#include "NamePage.h"
#include "TeamRecord.h"
#include "MsgBox.h"
#include "NumberImportPage.h"
#include "RegistrationDataPage.h"
#include "Settings.h"
#include "State.h"
#include "TeamFilter.h"
#include "TransferImportPage.h"
#include "CommandLine.h"
#include "PASSWRD.h"
#include "UCzip.h"

#include <QComboBox>

#include <QCheckBox>
#include <QLabel>
#include <QScopeGuard>
#include <QtTest>
#include <typeinfo>

using namespace flow;

namespace {

// The association (the installation's own organisation, first) and a club.
void addTeam(const QString& no, const QString& name)
{
    addRow(s("登録団体情報"), {{s("団体番号"), no},
                               {s("種別"), s("1     ")},
                               {s("団体名"), name},
                               {s("略称"), name.left(6)},
                               {s("大会番号"), s("0012345")},
                               {s("エ制限数"), s("3")},
                               {s("エ長短種"), s("2")},
                               {s("エ使用種"), s("1")},
                               {s("登録管理"), s("0")},
                               {s("機密保護"), s("QRTP")},
                               {s("使用日付"), s("2024/04/01")},
                               {s("使用回数"), s("0")},
                               {s("登録日付"), s("2024-04-01 10:00:00")}});
}

// A pupil of 小学 1 whose birth date makes it 小学 3 on the fixed day.
void addPupil(const QString& team, const QString& name, const QString& number)
{
    addRow(s("競技者情報"), {{s("団体番号"), team},
                             {s("氏名境界"), s("2")},
                             {s("登録番号"), number},
                             {s("主副登録"), s("1")},
                             {s("氏名漢字"), name},
                             {s("氏名カナ"), s("ﾅｷﾞｻ ﾀﾛｳ")},
                             {s("男女性別"), s("1")},
                             {s("生年月日"), s("2015/06/01")},
                             {s("選手学種"), s("1")},
                             {s("選手学年"), s("1")},
                             {s("選手種目"), s("1     ")},
                             {s("異動済み"), s("0")}});
}

void addInstallation()
{
    FixtureRows rows;
    addTeam(s("27001"), s("渚水泳協会"));
    addTeam(s("27002"), s("渚スイミング"));
    addPupil(s("27001"), s("協会　一郎"), s("2700011"));
    addPupil(s("27002"), s("渚　二郎"), s("2700027"));
}



// What the works may change: the athletes' organisations and stamps, the
// organisations' stamps.
QString storedState()
{
    return rowsText(s("SELECT quote(団体番号) AS c0, quote(エクスポート日付) AS c1, quote(異動済み) AS c2, quote(主副登録) AS c3 "
                      "FROM 競技者情報 ORDER BY SeqNo"),
                    4) +
           QLatin1Char('\n') +
           rowsText(s("SELECT quote(団体番号) AS c0, quote(登録管理) AS c1, quote(登録日付) AS c2 FROM 登録団体情報 ORDER BY rowid"), 3);
}

QString gradeOf(const QString& name)
{
    return fieldOf(s("競技者情報"), s("選手学種"), QStringLiteral("氏名漢字 = '%1'").arg(name)).toString() +
           fieldOf(s("競技者情報"), s("選手学年"), QStringLiteral("氏名漢字 = '%1'").arg(name)).toString();
}

// Logs in without a number (the association) and opens the registration screen.
FormMAIN1& logIn()
{
    Forms::show(Forms::load<Form初画面>());
    Form初画面& opening = shown<Form初画面>();
    type(findControl<QLineEdit>(opening, s("Text9")), s("QRTP"));
    click(opening, "xCmdBtn2");
    return shown<FormMAIN1>();
}

} // namespace

class TestNoOrganisation : public QObject {
    Q_OBJECT
private slots:
    void init() { registerProgramScreens(); }
    void cleanup()
    {
        Forms::unloadAll();
        Navigation::reset();
    }

    void everyButtonWithNoOrganisationCurrent()
    {
        TestFolder folder;
        FolderChooser::setDefaultFolder(&Settings::floppyFolder);
        const auto noDefaultFolder = qScopeGuard([] { FolderChooser::setDefaultFolder(nullptr); });
        const QString floppy = folder.file(s("FD"));
        QDir().mkpath(floppy);
        Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        addInstallation();

        // ---- the association's record deleted on its page
        FormMAIN1& main1 = logIn();
        QCOMPARE(findControl<QLineEdit>(main1, s("団体番号"))->text(), s("27001"));
        // A number typed over the page is another organisation's: not deleted.
        typeInto(main1, "団体番号", s("27002"));
        MsgBox::expect(s("I122 : 登録データが存在しません.") + QString(12, QLatin1Char(' ')), MsgBox::Information);
        click(main1, "Command12");
        VERIFY_BOXES();
        QCOMPARE(countRows(s("登録団体情報")), 2);
        typeInto(main1, "団体番号", s("27001"));
        MsgBox::expect(TeamRows::deleteQuestion(s("27001"), s("渚水泳協会")), MsgBox::Question, MsgBox::AnsOK, s("削除確認メッセージ"));
        MsgBox::expectAny();
        MsgBox::expect(TeamRows::deletedNotice(), MsgBox::Information);
        click(main1, "Command12");
        VERIFY_BOXES();
        grabScreen(main1, s("NoOrganisation-deleted"));
        QCOMPARE(countRows(s("登録団体情報")), 1);
        // The program stays on the deleted number: no other organisation is current.
        QCOMPARE(state().CurrentTeamNo, s("27001"));
        QVERIFY(noCurrentTeam(state().CurrentTeamNo));
        const QString refusal = noCurrentTeamText(state().CurrentTeamNo);

        // ---- the registration screen: what needs the organisation is off
        for (const char* name : {"競技者登録", "印刷機能", "競技会参加", "基本環境設定", "Command12"})
            QVERIFY2(!findControl<QAbstractButton>(main1, s(name))->isEnabled(), name);
        const QString before = storedState();

        // ---- the system menu
        click(main1, "基本機能2");
        FormTMENU& menu = shown<FormTMENU>();
        grabScreen(menu, s("NoOrganisation-menu"));

        // 登録ﾃﾞｰﾀ作成: the list holds the deleted number's athletes, none of the
        // club's; each export refuses.
        clickTab(menu.SSTab1, 0);
        clickTab(menu.SSTab2, 0);
        auto* reg = menu.page<RegistrationDataPage>();
        QCOMPARE(reg->vaSpread1->dataRowCount(), 1);
        click(reg->btnAll);
        for (QAbstractButton* b : {static_cast<QAbstractButton*>(reg->登録データ作成), static_cast<QAbstractButton*>(reg->btnKityu),
                                   static_cast<QAbstractButton*>(reg->btnNendo)}) {
            MsgBox::expect(refusal, MsgBox::Exclamation);
            click(b);
            VERIFY_BOXES();
        }
        // 異動願 印刷 prints under the organisation's heading: refused too.
        MsgBox::expect(refusal, MsgBox::Exclamation);
        click(reg->btnIdoPrint);
        VERIFY_BOXES();

        // 競技会ﾃﾞｰﾀ作成: asked, then refused.
        clickTab(menu.SSTab2, 1);
        auto* entry = menu.page<EntryDataPage>();
        MsgBox::expect(FdEntrySub::entryQuestion().text, MsgBox::Information, MsgBox::AnsYes);
        MsgBox::expect(refusal, MsgBox::Exclamation);
        click(entry->大会データ作成);
        VERIFY_BOXES();

        // The entry screen from ｴﾝﾄﾘｰ初期化's page does not open.
        clickTab(menu.SSTab1, 1);
        clickTab(menu.SSTab3, 2);
        MsgBox::expect(refusal, MsgBox::Exclamation);
        click(menu.Command1);
        VERIFY_BOXES();
        QVERIFY(!isShown(Forms::find<FormEntry2>()));
        QVERIFY(isShown(&menu));

        // 登録番号取込 and 年度・期中異動者取込 refuse before reading their files.
        clickTab(menu.SSTab1, 3);
        clickTab(menu.SSTab5, 0);
        MsgBox::expect(refusal, MsgBox::Exclamation);
        click(menu.page<NumberImportPage>()->Command5);
        VERIFY_BOXES();
        clickTab(menu.SSTab5, 2);
        {
            QFile file(QDir(floppy).filePath(s("Krnmerdt.csv")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x\r\n");
        }
        MsgBox::expect(refusal, MsgBox::Exclamation);
        click(menu.page<TransferImportPage>()->btnKityuTorikomi);
        VERIFY_BOXES();
        QFile::remove(QDir(floppy).filePath(s("Krnmerdt.csv")));

        // Nothing was written, stamped or stored.
        QCOMPARE(QDir(floppy).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(storedState(), before);

        // 学年一括更新 takes the number's athletes as the lists do, and says so;
        // every organisation's athletes are not offered: the deleted record's
        // password proves nothing any more.
        clickTab(menu.SSTab1, 2);
        clickTab(menu.SSTab4, 0);
        auto* grade = menu.page<GradePage>();
        QVERIFY(!grade->chkAllTeams->isChecked());
        QVERIFY(!grade->chkAllTeams->isEnabled());
        QCOMPARE(grade->Label62->text(), s("対象：団体番号 27001 の競技者"));
        click(grade->学年一括更新);
        VERIFY_BOXES();
        QCOMPARE(gradeOf(s("協会　一郎")), s("13"));
        QCOMPARE(gradeOf(s("渚　二郎")), s("11"));
        grabScreen(menu, s("NoOrganisation-grades"));
        const QString run = s("\r処理を実行しますか ？  ");
        QCOMPARE(gradeOf(s("渚　二郎")), s("11"));

        // 氏名一括編集 the same.
        clickTab(menu.SSTab4, 1);
        auto* names = menu.page<NamePage>();
        QCOMPARE(names->Label69->text(), s("対象：団体番号 27001 の競技者"));
        QVERIFY(!names->chkAllTeams->isEnabled());
        click(names->氏名一括編集);
        VERIFY_BOXES();
        QCOMPARE(fieldOf(s("競技者情報"), s("氏名漢字"), s("団体番号 = '27002'")).toString(), s("渚　二郎"));

        // ｴﾝﾄﾘｰ初期化 names whose entries it clears.
        clickTab(menu.SSTab1, 1);
        clickTab(menu.SSTab3, 2);
        MsgBox::expect(s(" 登録全データのクリアー処理ボタンが押されました。 \r対象：団体番号 27001 の競技者のエントリーを初期化します。") +
                           run,
                       MsgBox::Question, MsgBox::AnsNo, warningBoxTitle());
        click(menu.page<EntryClearPage>()->ENTRINIT);
        VERIFY_BOXES();

        // The screens that work under the organisation's record refuse, however
        // reached (their launchers are off).
        for (const QString& id : {ScreenId::PrintMenu, ScreenId::Fees, ScreenId::Entry, ScreenId::RelayEntry}) {
            MsgBox::expect(refusal, MsgBox::Exclamation);
            QVERIFY2(!Navigation::open(id), qPrintable(id));
            VERIFY_BOXES();
        }
        QVERIFY(!isShown(Forms::find<FormPRINT>()));

        // The extended functions' tiles to those screens refuse the same way and
        // leave the launcher in front.
        QVERIFY(Navigation::open(ScreenId::Extended));
        FormExt01& ext = shown<FormExt01>();
        for (const char* tile : {"Option6(2)", "Option6(3)", "Option6(4)", "Option5(5)"}) {
            MsgBox::expect(refusal, MsgBox::Exclamation);
            click(ext, tile);
            VERIFY_BOXES();
            QVERIFY2(isShown(&ext), tile);
        }
        QVERIFY(!isShown(Forms::find<FormPRINT>()));
        QVERIFY(!isShown(Forms::find<FormEntry2>()));
        Forms::unload(ext);
        QApplication::setActiveWindow(&menu);

        // ---- back to the registration screen: no organisation loaded in the
        // deleted one's place, what needs one off
        click(menu.Command2);
        FormMAIN1& back = shown<FormMAIN1>();
        QCOMPARE(findControl<QLineEdit>(back, s("団体番号"))->text(), QString());
        QCOMPARE(state().CurrentTeamNo, s("27001"));
        for (const char* name : {"競技者登録", "印刷機能", "競技会参加", "基本環境設定", "Command12"})
            QVERIFY2(!findControl<QAbstractButton>(back, s(name))->isEnabled(), name);

        // ---- the opening screen: the launchers that need it are off, and the
        // password is asked again: the club opens with its own start only.
        click(back, "Command11");
        Form初画面& opening = shown<Form初画面>();
        for (const char* name : {"xCmdBtn7", "xCmdBtn4", "xCmdBtn6"})
            QVERIFY2(!findControl<QAbstractButton>(opening, s(name))->isEnabled(), name);
        type(findControl<QLineEdit>(opening, s("Text9")), s("QRTP"));
        for (const char* name : {"xCmdBtn2", "xCmdBtn5"}) {
            MsgBox::expect(unknownTeamText(s("27001")), MsgBox::Exclamation);
            click(opening, name);
            VERIFY_BOXES();
        }
        QVERIFY(!isShown(Forms::find<FormMAIN1>()));
        QCOMPARE(storedState(), before);
    }

    // The athlete page with a number no organisation record carries (the record
    // gone from under a running program): 登録 stores no athlete under it and says
    // what to do.
    void athletePageStoresNoAthleteWithoutTheRecord()
    {
        TestFolder folder;
        Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        addInstallation();
        state().CurrentTeamNo = s("27009");
        FormMAIN1& main1 = Forms::load<FormMAIN1>();
        Forms::show(main1);
        main1.showPage(1);
        shown<FormMAIN1>();
        QVERIFY(main1.swimmerPageShown());
        typeInto(main1, "氏名漢字1", s("迷子"));
        typeInto(main1, "氏名漢字2", s("花子"));
        const int before = countRows(s("競技者情報"));
        MsgBox::expect(noCurrentTeamText(s("27009")), MsgBox::Exclamation);
        click(main1, "登録");
        VERIFY_BOXES();
        QCOMPARE(countRows(s("競技者情報")), before);
        QCOMPARE(state().ErrorCount, 1);
    }

    // A club's record added as the README and the refusal of an unknown start
    // number tell it: a start with the association's number, the club's number and
    // values typed over the organisation page, 登録. The association's record stays
    // as it was; the club's is added with the initial password, which a start with
    // the club's number then takes.
    void clubRecordAddedByAStartWithARegisteredNumber()
    {
        TestFolder folder;
        Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        {
            FixtureRows rows;
            addRow(s("登録団体情報"), {{s("団体番号"), s("27001")}, {s("種別"), s("      ")}, {s("団体名"), s("渚水泳協会")},
                                       {s("略称"), s("協会")}, {s("機密保護"), s("QRTP")}, {s("使用日付"), s("2024/04/01")},
                                       {s("使用回数"), s("0")}});
            addPupil(s("27001"), s("協会　一郎"), s("2700011"));
        }
        CommandLine::setText(s("27001"));
        const auto noArgument = qScopeGuard([] { CommandLine::setText(QString()); });
        FormMAIN1& main1 = logIn();
        QCOMPARE(findControl<QLineEdit>(main1, s("団体番号"))->text(), s("27001"));

        typeTeamPage(main1, s("22105"));
        MsgBox::expect(s("I010 : 正常に登録されました.") + QString(16, QLatin1Char(' ')), MsgBox::Information);
        MsgBox::expect(TeamRows::addedBesideText(s("22105"), s("27001")), MsgBox::Information);
        click(main1, "登録");
        VERIFY_BOXES();

        QCOMPARE(countRows(s("登録団体情報")), 2);
        QCOMPARE(state().CurrentTeamNo, s("27001"));
        QCOMPARE(fieldOf(s("登録団体情報"), s("団体名"), s("団体番号 = '27001'")).toString(), s("渚水泳協会"));
        QCOMPARE(fieldOf(s("登録団体情報"), s("団体名"), s("団体番号 = '22105'")).toString(), s("渚スイミングクラブ"));
        QCOMPARE(fieldOf(s("登録団体情報"), s("機密保護"), s("団体番号 = '22105'")).toString(), Settings::defaultSystemPassword());
        // The association's athletes stay its own.
        QCOMPARE(countRows(s("競技者情報"), s("団体番号 = '27001'")), 1);

        // A start with the club's number takes the initial password.
        state().CurrentTeamNo = s("22105");
        QString typed = Settings::defaultSystemPassword();
        QVERIFY(!CheckSystemPassword(typed));
        QCOMPARE(typed, s("OK"));
    }

    // With an organisation current the grade update names it and updates its
    // athletes alone; ticked, it updates every organisation's.
    void gradeUpdateNamesItsOrganisationOrTakesEvery()
    {
        TestFolder folder;
        Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        addInstallation();
        logIn();
        click(shown<FormMAIN1>(), "基本機能2");
        FormTMENU& menu = shown<FormTMENU>();
        clickTab(menu.SSTab1, 2);
        clickTab(menu.SSTab4, 0);
        auto* grade = menu.page<GradePage>();
        QVERIFY(grade->chkAllTeams->isEnabled());
        QVERIFY(!grade->chkAllTeams->isChecked());
        QCOMPARE(grade->Label62->text(), s("対象：団体番号 27001　渚水泳協会 の競技者"));
        click(grade->Command11);
        QCOMPARE(grade->Label57->text(), s("1"));
        click(grade->学年一括更新);
        VERIFY_BOXES();
        QCOMPARE(gradeOf(s("協会　一郎")), s("13"));
        QCOMPARE(gradeOf(s("渚　二郎")), s("11"));
        grabScreen(menu, s("GradeUpdate-own"));

        click(grade->chkAllTeams);
        QCOMPARE(grade->Label62->text(), s("対象：全ての団体の競技者"));
        click(grade->Command11);
        QCOMPARE(grade->Label57->text(), s("2"));
        MsgBox::expect(s("対象：全ての団体の競技者の学年を更新します。\r処理を実行しますか ？  "), MsgBox::Question,
                       MsgBox::AnsYes);
        click(grade->学年一括更新);
        VERIFY_BOXES();
        QCOMPARE(gradeOf(s("渚　二郎")), s("13"));
    }
};

QTEST_MAIN(TestNoOrganisation)
#include "tst_no_organisation.moc"
