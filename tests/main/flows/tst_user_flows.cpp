// Three paths of a user through KAIRON, screen by screen on the offscreen platform:
// the first day on a fresh installation, as the README tells it (log in, the
// organisation's first save, the own password, an athlete, a report, the
// submission files, the competition code and the entry export into the same
// folder); entering a competition (athletes with entry times, the confirmation
// sheet, two relay teams, ten athletes at once) and writing the competition-entry
// files from the system menu; then writing a registration submission and an entry
// folder and checking and printing them on the floppy-check pages. What the files
// and pages hold is compared with what the user entered and what the database holds.
#include "ScreenProbe.h"
#include "FlowKit.h"

#include "Clock.h"
#include "EntrySwimmerCheckPage.h"
#include "EntryDataPage.h"
#include "EntryEventCheckPage.h"
#include "ExchangeLayouts.h"
#include "FloppyCells.h"
#include "FormEntry2.h"
#include "FormEntry3.h"
#include "FormEntry4.h"
#include "FormExt01.h"
#include "FormJOB02.h"
#include "FormKIHON.h"
#include "FormMAIN1.h"
#include "FormPRINT.h"
#include "FormSortSelect.h"
#include "FormTMENU.h"
#include "Form初画面.h"
#include "MFileManager.h"
#include "MsgBox.h"
#include "RegistrationCountPage.h"
#include "RegistrationDataPage.h"
#include "RelayCheckPage.h"
#include "RelayDataPage.h"
#include "Settings.h"
#include "State.h"
#include "UCTIMEORG1.h"
#include "UCzip.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScopeGuard>
#include <QtTest>
#include <typeinfo>

using namespace flow;

namespace {

const QString kTeam = QStringLiteral("13001");
const QString kWin = QStringLiteral("KAIRON/Win");

// ---- the database the user starts from

void addTeam()
{
    addRow(s("登録団体情報"), {{s("団体番号"), kTeam},
                               {s("種別"), s("1 1   ")},
                               {s("団体名"), s("ナギサ水泳クラブ")},
                               {s("団体名カナ"), s("ﾅｷﾞｻｽｲｴｲｸﾗﾌﾞ")},
                               {s("略称"), s("ナギサ")},
                               {s("カナ名"), s("ﾅｷﾞｻ")},
                               {s("大会番号"), s("0012345")},
                               {s("エ制限数"), s("3")},
                               {s("エ長短種"), s("2")},
                               {s("エ使用種"), s("1")},
                               {s("機密保護"), s("QRTP")},
                               {s("使用日付"), s("2019/04/09")},
                               {s("使用回数"), s("0")},
                               {s("登録日付"), s("2019-04-09 10:00:00")}});
}

// An athlete of the organisation, nothing entered yet; its SeqNo.
qint64 addSwimmer(const QString& name, const QString& kana, const QString& sex, const QString& mainSub = s("1"),
                  const QVariantMap& extra = {})
{
    static int n = 0;
    ++n;
    // The family name's length as the athlete page stores it: up to the blank.
    const qsizetype blank = std::max(name.indexOf(QChar(0x3000)), name.indexOf(QLatin1Char(' ')));
    QVariantMap f{{s("団体番号"), kTeam},
                  {s("氏名境界"), QString::number(blank > 0 ? blank : 1)},
                  {s("登録番号"), QStringLiteral("13%1").arg(n, 5, 10, QLatin1Char('0'))},
                  {s("主副登録"), mainSub},
                  {s("氏名漢字"), name},
                  {s("氏名カナ"), kana},
                  {s("男女性別"), sex},
                  {s("生年月日"), QStringLiteral("1995/04/%1").arg(n % 28 + 1, 2, 10, QLatin1Char('0'))},
                  {s("選手学種"), s("5")},
                  {s("選手学年"), s("1")},
                  {s("選手種目"), s("1     ")},
                  {s("反映キー"), kana + s("19950401")},
                  {s("異動済み"), s("0")}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        f[it.key()] = it.value();
    return addRow(s("競技者情報"), f);
}

QString womanName(int i) { return s("渚　%1子").arg(QChar(u'あ' + i * 2)); }

// ---- the screens


// Logs in on the opening screen with the default password and presses a launcher.
Form初画面& logInAndPress(const char* launcher)
{
    Form初画面& f = shown<Form初画面>();
    type(findControl<QLineEdit>(f, s("Text9")), s("QRTP"));
    click(f, launcher);
    return f;
}

void selectSwimmer(FormEntry2& f, const QString& name)
{
    QList<int> found;
    for (int row = 0; row < f.List1->count(); ++row)
        if (f.List1->text(row) == name)
            found << row;
    if (found.size() != 1)
        qFatal("athlete %s is not listed once", qPrintable(name));
    f.List1->scrollTo(f.List1->model()->index(found[0], 0));
    QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, {}, rowRect(f.List1, found[0]).center());
    processPendingEvents();
}

// Ticks an event on the entry screen (the stroke's option, the distance's row) and
// types its entry time.
void enterEvent(FormEntry2& f, int stroke, int row, const QString& time)
{
    click(f.optEnt[std::size_t(stroke)]);
    click(f.chkEnt[std::size_t(row)]);
    QLineEdit* box = f.ucTimeEnt[std::size_t(row)]->box();
    type(box, time);
    QTest::keyClick(box, Qt::Key_Tab);
    processPendingEvents();
}

// One athlete's entries as the user makes them: (stroke option, row, typed time, event, stored slot).
struct Entered {
    int stroke;
    int row;
    QString typed;
    int event;
    QString slot;
};

// The database's view: an athlete's flags and times by name.
struct Stored {
    QString flags;
    QString times;
    QString sex;
};
std::map<QString, Stored> storedSwimmers()
{
    std::map<QString, Stored> out;
    Db db(DbFile::Main);
    Query q(db, s("SELECT 氏名漢字, 大会申込, 大会時間, 男女性別 FROM 競技者情報 WHERE 団体番号 = :t"));
    q.bind(QStringLiteral(":t"), kTeam).exec();
    while (q.next())
        out[q.text(s("氏名漢字"))] = {q.text(s("大会申込")), q.text(s("大会時間")), q.text(s("男女性別"))};
    return out;
}

QStringList storedRelays()
{
    QStringList rows;
    Db db(DbFile::Main);
    Query q(db, s("SELECT * FROM リレーエントリー WHERE 団体番号 = :t ORDER BY rowid"));
    q.bind(QStringLiteral(":t"), kTeam).exec();
    while (q.next()) {
        QStringList f;
        for (const char* name : {"大会コード", "種目区分", "団体性別", "距離", "チーム名", "電光", "記録1"})
            f << q.text(s(name));
        rows << f.join(QLatin1Char('|'));
    }
    return rows;
}

// The relay rows of RELAYENT.csv in the same form.
QStringList relaysInFile(const QString& folder)
{
    QStringList rows;
    for (const auto& r : readExchange(QDir(folder).filePath(s("RELAYENT.csv")), ExchangeLayout::RelayColumns())) {
        QStringList f;
        for (const char* name : {"大会コード", "種目区分", "団体性別", "距離", "チーム名", "電光", "記録1"})
            f << r.at(s(name));
        rows << f.join(QLatin1Char('|'));
        if (r.at(s("団体番号")) != kTeam)
            qWarning("relay row of another organisation");
    }
    return rows;
}

FormTMENU& systemMenuFromRegistration()
{
    FormMAIN1& main1 = shown<FormMAIN1>();
    click(main1.基本機能2);
    return shown<FormTMENU>();
}

void expectEntryExport()
{
    MsgBox::expect(s("競技会（大会）参加個人データのFDへの書き出しを行いますか？"), MsgBox::Information, MsgBox::AnsYes, kWin);
    MsgBox::expect(s("競技会（大会）参加個人データのFDへの書き出しを終了しました。"), MsgBox::Information, MsgBox::AnsOK, kWin);
}

void expectRelayExport()
{
    MsgBox::expect(s("競技会（大会）参加リレーデータを作成しますか？"), MsgBox::Information, MsgBox::AnsYes, kWin);
    MsgBox::expect(s("競技会（大会）参加リレーデータ作成を終了しました。"), MsgBox::Information, MsgBox::AnsOK, kWin);
}

// Writes the entry and relay files from the system menu's "ｼｽﾃﾑ連携：提出" tabs.
void writeEntryFolder(FormTMENU& menu, const QString& folder)
{
    clickTab(menu.SSTab1, 0);
    clickTab(menu.SSTab2, 1);
    auto* entry = menu.page<EntryDataPage>();
    chooseFolder(entry->Drive2, folder);
    expectEntryExport();
    click(entry->大会データ作成);
    grabScreen(menu, s("FormTMENU-entry-data"));
    clickTab(menu.SSTab2, 2);
    auto* relay = menu.page<RelayDataPage>();
    chooseFolder(relay->Drive13, folder);
    expectRelayExport();
    click(relay->btnExpRData);
    grabScreen(menu, s("FormTMENU-relay-data"));
}

// ---- the first day

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

// The message table's lines as the boxes show them, padded with blanks.
const QString kRegistered = s("I010 : 正常に登録されました.") + QString(16, QLatin1Char(' '));

} // namespace

// Whether opening `id` through the navigation table found an opener registered
// for it: the table warns of an identifier nothing registered.
QStringList* unregisteredWarnings = nullptr;
QtMessageHandler passedOn = nullptr;
void catchUnregistered(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (unregisteredWarnings && type == QtWarningMsg && text.startsWith(QStringLiteral("Navigation: no screen registered")))
        unregisteredWarnings->append(text);
    else if (passedOn)
        passedOn(type, context, text);
}
bool reachesARegisteredScreen(const QString& id)
{
    QStringList warnings;
    unregisteredWarnings = &warnings;
    passedOn = qInstallMessageHandler(catchUnregistered);
    Navigation::open(id);
    qInstallMessageHandler(passedOn);
    unregisteredWarnings = nullptr;
    return warnings.isEmpty();
}

class TestUserFlows : public QObject {
    Q_OBJECT
private slots:
    void init() { registerProgramScreens(); }
    void cleanup()
    {
        Forms::unloadAll();
        Navigation::reset();
    }

    // Every screen of the program opens through the navigation table, apart from
    // the dialogs that their owner screen opens itself: opening none of them takes
    // the table's way for an identifier nothing registered.
    void everyScreenIsRegistered()
    {
        TestFolder folder;
        addTeam();
        state().CurrentTeamNo = kTeam;
        const QStringList openedByTheirOwner{
            ScreenId::Disciplines,          ScreenId::ConcurrentContacts, ScreenId::RegistrationNumberInfo,
            ScreenId::TeamInfo,             ScreenId::OldNumberInfo,      ScreenId::BirthDateInfo,
            ScreenId::RequiredFieldsInfo,   ScreenId::MainSubInfo,        ScreenId::TeamType};
        QStringList missing;
        for (const QString& id : allScreenIds()) {
            if (openedByTheirOwner.contains(id))
                continue;
            // Whatever a screen tells as it opens is answered: only the way taken counts.
            MsgBox::scriptBegin();
            for (int box = 0; box < 4; ++box)
                MsgBox::expectAny();
            if (!reachesARegisteredScreen(id))
                missing << id;
            Forms::unloadAll();
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
    }

    // The README's first day on a fresh program folder, step by step through the
    // screens: the organisation's first save with the boxes it names as required,
    // the own password, an athlete, a report as a PDF file (the settings file as the
    // README writes it), the registration set in the floppy folder, an entry exported
    // elsewhere before the competition code is set, the code, and the entry export
    // that replaces the set's Teamdt.csv in the floppy folder.
    void firstDayAsTheReadmeTellsIt()
    {
        TestFolder folder;
        // The drive lists start at the floppy folder, as the program sets them up.
        FolderChooser::setDefaultFolder(&Settings::floppyFolder);
        const auto noDefaultFolder = qScopeGuard([] { FolderChooser::setDefaultFolder(nullptr); });
        const QString floppy = folder.file(s("FD"));
        // The settings file as the README writes it: reports go to PDF files.
        QFile ini(folder.file(s("Data/KAIRON.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[General]\nPrintTarget=pdf\n");
        ini.close();
        Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        Forms::show(Forms::load<Form初画面>());

        // ---- 2. log in with the installation's password
        logInAndPress("xCmdBtn2");
        FormMAIN1& main1 = shown<FormMAIN1>();
        QVERIFY(main1.teamPageShown());
        VERIFY_BOXES();

        // ---- 3. the organisation: every box named as required on 基本情報 ...
        auto* teamTabs = findControl<QTabWidget>(main1, s("SSTab1(0)"));
        clickTab(teamTabs, 0);
        QCOMPARE(teamTabs->tabText(0), s("基本情報"));
        typeInto(main1, "団体番号", s("13001"));
        choose(findControl<QComboBox>(main1, s("種別")), s("７：スイミング"));
        typeInto(main1, "団体名称", s("ナギサ水泳クラブ"));
        typeInto(main1, "txtDKana", s("ﾅｷﾞｻｽｲｴｲｸﾗﾌﾞ"));
        typeInto(main1, "団体名略", s("ナギサ"));
        typeInto(main1, "カナ名称", s("NAGISA"));
        typeInto(main1, "代表者名", s("渚　一郎"));
        typeInto(main1, "代表TEL", s("03-1234-5678"));
        typeInto(main1, "代表郵便", s("1000001"));
        typeInto(main1, "所在地1", s("東京都千代田区千代田１－１"));
        typeInto(main1, "広報者名", s("渚　次郎"));
        typeInto(main1, "広報TEL", s("03-1234-5679"));
        typeInto(main1, "広報郵便", s("1000002"));
        // A box left empty is refused and gets the focus.
        MsgBox::expect(s("E105 : 入力必須の項目です.") + QString(18, QLatin1Char(' ')), MsgBox::Critical, MsgBox::AnsOK, s("KAIRON/WIN"));
        click(main1, "登録");
        VERIFY_BOXES();
        QCOMPARE(QApplication::focusWidget(), findControl(main1, s("広報住所1")));
        QCOMPARE(countRows(s("登録団体情報"), s("団体番号 = '13001'")), 0);
        typeInto(main1, "広報住所1", s("東京都千代田区千代田２－２"));

        // ... and one discipline's contact on 連絡者情報.
        clickTab(teamTabs, 1);
        QCOMPARE(teamTabs->tabText(1), s("連絡者情報"));
        click(main1, "optSyubetu(0)");
        QCOMPARE(findControl<QAbstractButton>(main1, s("optSyubetu(0)"))->text(), s("：競泳"));
        typeInto(main1, "txtSbtName", s("渚　三郎"));
        click(main1, "chkSbtSelect");
        click(main1, "optSbtSekinin");
        MsgBox::expect(kRegistered, MsgBox::Information, MsgBox::AnsOK, s("KAIRON/WIN"));
        click(main1, "登録");
        VERIFY_BOXES();
        grabScreen(main1, s("FirstDay-organisation"));
        QCOMPARE(countRows(s("登録団体情報")), 1);
        QCOMPARE(fieldOf(s("登録団体情報"), s("団体番号")).toString(), kTeam);
        QCOMPARE(fieldOf(s("登録団体情報"), s("所属区分")).toString(), s("7"));
        QCOMPARE(fieldOf(s("登録団体情報"), s("種別")).toString(), s("1     "));
        QCOMPARE(fieldOf(s("登録団体情報"), s("競連絡者")).toString(), s("渚　三郎"));
        QCOMPARE(fieldOf(s("登録団体情報"), s("連絡責任")).toString(), s("0"));
        QCOMPARE(fieldOf(s("登録団体情報"), s("広報住所上")).toString(), s("東京都千代田区千代田２－２"));

        // ---- 4. the own password: 終 了, P-変, "QRTP", the new one twice, 変更処理
        click(main1, "Command11");
        Form初画面& opening = shown<Form初画面>();
        click(opening, "Command1");
        FormJOB02& change = shown<FormJOB02>();
        typeInto(change, "Text1", s("QRTP"));
        typeInto(change, "Text2", s("2468"));
        typeInto(change, "Text3", s("2468"));
        MsgBox::expect(s("  新パスワードに変更（更新受付）されました。(新パスワード）  "), MsgBox::Exclamation, MsgBox::AnsOK,
                       s("KAIRON/Win"));
        click(change, "Command2");
        VERIFY_BOXES();
        // From then on the installation's password is refused and the new one opens.
        shown<Form初画面>();
        typeInto(opening, "Text9", s("QRTP"));
        MsgBox::expect(s("  既に「ＰＡＳＳＷＯＲＤ」 は、変更されています。 確認して下さい。  "), MsgBox::Exclamation,
                       MsgBox::AnsOK, s("KAIRON/Win"));
        click(opening, "xCmdBtn2");
        VERIFY_BOXES();
        QVERIFY(!Forms::find<FormMAIN1>() || !Forms::find<FormMAIN1>()->isVisible());

        // ---- 5. an athlete: 基 本 機 能, 競技者登録, the page filled in, 登録
        typeInto(opening, "Text9", s("2468"));
        click(opening, "xCmdBtn2");
        FormMAIN1& registration = shown<FormMAIN1>();
        click(registration, "競技者登録");
        QVERIFY(registration.swimmerPageShown());
        typeInto(registration, "氏名漢字1", s("渚"));
        typeInto(registration, "氏名漢字2", s("花子"));
        typeInto(registration, "氏名カナ1", s("ﾅｷﾞｻ"));
        typeInto(registration, "氏名カナ2", s("ﾊﾅｺ"));
        click(registration, "Option1(1)");
        typeInto(registration, "FM1YYYY", s("1995"));
        typeInto(registration, "FM1MMMM", s("05"));
        typeInto(registration, "FM1DDDD", s("06"));
        choose(findControl<QComboBox>(registration, s("Combo4")), s("５：一般"));
        click(registration, "Option3(0)");
        click(registration, "Check1(0)");
        MsgBox::expect(kRegistered, MsgBox::Information, MsgBox::AnsOK, s("KAIRON/WIN"));
        click(registration, "登録");
        VERIFY_BOXES();
        grabScreen(registration, s("FirstDay-athlete"));
        QCOMPARE(countRows(s("競技者情報"), s("団体番号 = '13001'")), 1);
        QCOMPARE(fieldOf(s("競技者情報"), s("氏名漢字")).toString().remove(QChar(0x3000)), s("渚花子"));

        // ---- 6. a report: 印 刷 機 能 on the opening screen, written as a PDF file
        click(registration, "Command11");
        typeInto(opening, "Text9", s("2468"));
        click(opening, "xCmdBtn4");
        click(shown<FormPRINT>(), "Command4");
        const QString pdf = folder.file(s("Reports/競技者登録情報一覧表_20240615_100000.pdf"));
        MsgBox::expect(s("競技者登録情報一覧表を印刷しますか?"), MsgBox::Information, MsgBox::AnsYes, s("KAIRON/Win"));
        MsgBox::expect(pdfNoticeText(pdf), MsgBox::Information);
        MsgBox::expect(s("競技者登録情報一覧表印刷処理を完了しました。"), MsgBox::NoIcon, MsgBox::AnsOK, s("終了確認"));
        click(shown<FormSortSelect>(), "Command1");
        VERIFY_BOXES();
        QVERIFY(bytesOf(pdf).startsWith("%PDF"));
        if (qEnvironmentVariableIsSet("KAIRON_KEEP_PDF"))
            QFile::copy(pdf, QDir(qEnvironmentVariable("KAIRON_KEEP_PDF")).filePath(QFileInfo(pdf).fileName()));
        click(shown<FormPRINT>(), "Command1");
        typeInto(shown<Form初画面>(), "Text9", s("2468"));
        click(opening, "xCmdBtn2");

        // ---- 7. the submission: システム処理, ｼｽﾃﾑ連携：提出, 登録ﾃﾞｰﾀ作成
        click(shown<FormMAIN1>(), "基本機能2");
        FormTMENU& menu = shown<FormTMENU>();
        clickTab(menu.SSTab1, 0);
        QCOMPARE(menu.SSTab1->tabText(0), s("ｼｽﾃﾑ連携：提出"));
        clickTab(menu.SSTab2, 0);
        QCOMPARE(menu.SSTab2->tabText(0), s("登録ﾃﾞｰﾀ作成"));
        auto* reg = menu.page<RegistrationDataPage>();
        // Every export's folder list starts in the floppy folder.
        QCOMPARE(findControl<FolderChooser>(*reg, s("Drive1"))->folder(), floppy);
        QCOMPARE(findControl<FolderChooser>(*menu.page<EntryDataPage>(), s("Drive2"))->folder(), floppy);
        QCOMPARE(findControl<FolderChooser>(*menu.page<RelayDataPage>(), s("Drive13"))->folder(), floppy);
        // Nobody chosen yet: 実　行 asks for the athletes first.
        MsgBox::expect(s("競技者が選択されていません。"), MsgBox::Exclamation);
        click(*reg, "登録データ作成");
        VERIFY_BOXES();
        QVERIFY(!QFileInfo::exists(QDir(floppy).filePath(s("Teamdt.csv"))));
        click(*reg, "btnAll");
        MsgBox::expect(s("FDへの書き出しを正常に終了しました"), MsgBox::Information);
        click(*reg, "登録データ作成");
        VERIFY_BOXES();
        grabScreen(menu, s("FirstDay-submission"));
        QCOMPARE(QDir(floppy).entryList(QDir::Files, QDir::Name),
                 (QStringList{s("KrnVerDat.txt"), s("Krnmerdt.csv"), s("Teamdt.csv")}));
        QList<TeamRecord> teamRecords;
        MFileManager::FMReadCSV_Team(teamRecords, QDir(floppy).filePath(s("Teamdt.csv")));
        QCOMPARE(teamRecords.size(), 1);
        QCOMPARE(teamRecords[0].団体番号, kTeam);
        const auto athletes = readExchange(QDir(floppy).filePath(s("Krnmerdt.csv")), ExchangeLayout::SwimmerHeader());
        QCOMPARE(int(athletes.size()), 1);
        QCOMPARE(QString(athletes[0].at(s("氏名漢字"))).remove(QChar(0x3000)), s("渚花子"));
        const QByteArray registrationTeam = bytesOf(QDir(floppy).filePath(s("Teamdt.csv")));
        const QByteArray registrationSwimmers = bytesOf(QDir(floppy).filePath(s("Krnmerdt.csv")));
        const QByteArray registrationVersion = bytesOf(QDir(floppy).filePath(s("KrnVerDat.txt")));

        // ---- an entry made before the competition is set (the registration screen's
        // 競技会ｴﾝﾄﾘｰ), exported into another folder: it goes out under the fresh
        // installation's code, and the set in the floppy folder stays whole.
        click(menu, "Command2");
        click(shown<FormMAIN1>(), "競技会参加");
        FormEntry2& entry = shown<FormEntry2>();
        QCOMPARE(entry.List1->count(), 1);
        selectSwimmer(entry, entry.List1->text(0));
        enterEvent(entry, 0, 1, s("30.00"));
        MsgBox::expect(QStringLiteral(" 競技会（大会）エントリーは正常に処理されました。　　"), MsgBox::NoIcon);
        click(entry, "Command1");
        VERIFY_BOXES();
        click(entry, "Command2");
        const QString usb = folder.file(s("usb"));
        QDir().mkpath(usb);
        {
            click(shown<FormMAIN1>(), "基本機能2");
            FormTMENU& m = shown<FormTMENU>();
            clickTab(m.SSTab1, 0);
            clickTab(m.SSTab2, 1);
            auto* entryData = m.page<EntryDataPage>();
            chooseFolder(findControl<FolderChooser>(*entryData, s("Drive2")), usb);
            expectEntryExport();
            click(*entryData, "大会データ作成");
            VERIFY_BOXES();
            teamRecords.clear();
            MFileManager::FMReadCSV_Team(teamRecords, QDir(usb).filePath(s("Teamdt.csv")));
            QCOMPARE(teamRecords.size(), 1);
            QCOMPARE(teamRecords[0].大会番号.toText(), s("0000000"));
            QCOMPARE(bytesOf(QDir(floppy).filePath(s("Teamdt.csv"))), registrationTeam);
            click(m, "Command2");
        }

        // ---- 9. the competition: 登録費・設定 on the opening screen, 大会 コード, 登録設定
        click(shown<FormMAIN1>(), "Command11");
        typeInto(shown<Form初画面>(), "Text9", s("2468"));
        click(opening, "xCmdBtn7");
        FormKIHON& fees = shown<FormKIHON>();
        QCOMPARE(findControl<QLineEdit>(fees, s("Text1"))->text(), s("0000000"));
        typeInto(fees, "Text1", s("0012345"));
        MsgBox::expect(kRegistered, MsgBox::Information, MsgBox::AnsOK, s("KAIRON/WIN"));
        click(fees, "登録実行");
        VERIFY_BOXES();
        QCOMPARE(fieldOf(s("登録団体情報"), s("大会番号")).toString(), s("0012345"));
        click(fees, "Command1");
        typeInto(shown<Form初画面>(), "Text9", s("2468"));
        click(opening, "xCmdBtn2");

        // ---- the entry export into the floppy folder, where its list starts again:
        // it replaces the set's Teamdt.csv with its own and leaves the set's other
        // files, a mixed set.
        click(shown<FormMAIN1>(), "基本機能2");
        FormTMENU& menuAgain = shown<FormTMENU>();
        clickTab(menuAgain.SSTab1, 0);
        clickTab(menuAgain.SSTab2, 1);
        QCOMPARE(menuAgain.SSTab2->tabText(1), s("競技会ﾃﾞｰﾀ作成"));
        auto* entryData = menuAgain.page<EntryDataPage>();
        QCOMPARE(findControl<FolderChooser>(*entryData, s("Drive2"))->folder(), floppy);
        expectEntryExport();
        click(*entryData, "大会データ作成");
        VERIFY_BOXES();
        grabScreen(menuAgain, s("FirstDay-entry-export"));
        QCOMPARE(QDir(floppy).entryList(QDir::Files, QDir::Name),
                 (QStringList{s("KrnVerDat.txt"), s("Krnmerdt.csv"), s("RIZARUTO.csv"), s("Teamdt.csv")}));
        QCOMPARE(bytesOf(QDir(floppy).filePath(s("Krnmerdt.csv"))), registrationSwimmers);
        QCOMPARE(bytesOf(QDir(floppy).filePath(s("KrnVerDat.txt"))), registrationVersion);
        QVERIFY(bytesOf(QDir(floppy).filePath(s("Teamdt.csv"))) != registrationTeam);
        teamRecords.clear();
        MFileManager::FMReadCSV_Team(teamRecords, QDir(floppy).filePath(s("Teamdt.csv")));
        QCOMPARE(teamRecords.size(), 1);
        QCOMPARE(teamRecords[0].大会番号.toText(), s("0012345"));
        const auto entered = readExchange(QDir(floppy).filePath(s("RIZARUTO.csv")), ExchangeLayout::EntryColumns());
        QCOMPARE(int(entered.size()), 1);
        QCOMPARE(enteredPositions(entered[0].at(s("大会申込"))), QList<int>{2});
    }

    // Log in, enter athletes with times, see them on the sheet, enter two relay
    // teams, enter ten athletes at once, write the three files to a chosen folder;
    // the files hold what was entered.
    void competitionEntryFromLogInToTheFiles()
    {
        TestFolder folder;
        addTeam();
        addSwimmer(s("山田　太郎"), s("ﾔﾏﾀﾞ ﾀﾛｳ"), s("1"));
        addSwimmer(s("鈴木　次郎"), s("ｽｽﾞｷ ｼﾞﾛｳ"), s("1"));
        for (int i = 0; i < 10; ++i)
            addSwimmer(womanName(i), QStringLiteral("ﾅｷﾞｻ %1").arg(i), s("2"));

        Forms::show(Forms::load<Form初画面>());
        logInAndPress("xCmdBtn2");
        FormMAIN1& main1 = shown<FormMAIN1>();
        click(main1.競技会参加);

        // ---- individual entries with their times
        FormEntry2& entry = shown<FormEntry2>();
        QCOMPARE(entry.List1->count(), 12);
        const std::map<QString, std::vector<Entered>> entered = {
            {s("山田　太郎"), {{0, 1, s("28.50"), 2, s("  2850")}, {1, 2, s("1:05.23"), 10, s(" 10523")}}},
            {s("鈴木　次郎"), {{3, 1, s("30.12"), 17, s("  3012")}, {4, 3, s("2:30.00"), 21, s(" 23000")}, {0, 4, s("4:40.9"), 5, s(" 44090")}}},
        };
        for (const auto& [name, events] : entered) {
            selectSwimmer(entry, name);
            QCOMPARE(entry.Label11->text(), name);
            for (const Entered& e : events)
                enterEvent(entry, e.stroke, e.row, e.typed);
            click(entry.chkRelay);
            MsgBox::expect(QStringLiteral(" 競技会（大会）エントリーは正常に処理されました。　　"), MsgBox::NoIcon);
            click(entry.Command1);
            VERIFY_BOXES();
            QCOMPARE(entry.Label9->text(), QString::number(events.size()));
        }
        grabScreen(entry, s("FormEntry2-entered"));

        // ---- the confirmation sheet of each
        for (const auto& [name, events] : entered) {
            selectSwimmer(entry, name);
            click(entry.Command9);
            FormEntry3& sheet = shown<FormEntry3>();
            QCOMPARE(sheet.Label15[0]->text(), name);
            QCOMPARE(sheet.Label9->text().trimmed(), QString::number(events.size() + 1));
            QList<int> marked;
            for (int k = 1; k <= 23; ++k) {
                const QImage shot = sheet.Label1[std::size_t(k - 1)]->grab().toImage();
                if (shot.pixelColor(shot.rect().center()) == FormEntry3::markColour(true))
                    marked << k;
            }
            QList<int> expected;
            for (const Entered& e : events)
                expected << e.event;
            std::sort(expected.begin(), expected.end());
            expected << 23;
            QCOMPARE(marked, expected);
            for (const Entered& e : events) {
                const QString shownTime = sheet.Label5[std::size_t(e.event - 1)]->text();
                QCOMPARE(QString(shownTime).remove(QLatin1Char(' ')).remove(QLatin1Char(':')).remove(QLatin1Char('.')),
                         QString(e.slot).trimmed());
            }
            grabScreen(sheet, s("FormEntry3"));
            click(sheet.Command2);
            VERIFY_BOXES();
        }

        // ---- two relay teams
        click(entry.Command3);
        FormEntry4& relay = shown<FormEntry4>();
        const QList<QStringList> teams = {
            {s("フリー"), s("男子"), QString(), s("400"), s("ナギサＡ"), s("NAGISA A"), s("3:50.00")},
            {s("メドレー"), s("女子"), QString(), s("400"), s("ナギサＢ"), s("NAGISA B"), s("4:45.50")},
        };
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 7; ++c)
                if (!teams[r - 1][c - 1].isEmpty())
                    editCell(relay.vaSpread1, c, r, teams[r - 1][c - 1]);
        VERIFY_BOXES();
        grabScreen(relay, s("FormEntry4"));
        MsgBox::expect(s(" リレーを登録しました。\r 有効なリレーエントリーデータ： 2 件 "), MsgBox::Information, MsgBox::AnsOK);
        click(relay.Command1);
        VERIFY_BOXES();
        QCOMPARE(storedRelays(), (QStringList{s("0012345|6|1|5|ナギサＡ|NAGISA A| 3:50.00"),
                                              s("0012345|7|2|5|ナギサＢ|NAGISA B| 4:45.50")}));
        click(relay.Command2);
        // The teams are there when the relay screen opens again.
        click(shown<FormEntry2>().Command3);
        FormEntry4& relayAgain = shown<FormEntry4>();
        for (int r = 1; r <= 2; ++r)
            QCOMPARE(gridRow(relayAgain.vaSpread1, r, 7).join(QLatin1Char('|')).remove(QLatin1Char(' ')),
                     teams[r - 1].join(QLatin1Char('|')).remove(QLatin1Char(' ')));
        QCOMPARE(relayAgain.Label9->text().trimmed(), s("2"));
        click(relayAgain.Command2);
        FormEntry2& entryAgain = shown<FormEntry2>();
        click(entryAgain.Command2);

        // ---- ten athletes at once from the extended functions
        click(shown<FormMAIN1>().メニュー終了);
        logInAndPress("xCmdBtn6");
        FormExt01& ext = shown<FormExt01>();
        grabScreen(ext, s("FormExt01-launcher"));
        clickTab(ext.SSTab1, 1);
        click(ext.Option1[4]);   // 女 子
        QCOMPARE(ext.List3->count(), 10);
        for (int i = 0; i < 10; ++i) {
            QTest::mouseClick(ext.List3->viewport(), Qt::LeftButton, {}, rowRect(ext.List3, 0).center());
            click(ext.btnEnt);
        }
        click(ext.Option2[7]);   // 平泳ぎ
        click(ext.Option3[9]);   // 100m: event 14
        click(ext.Command5);
        VERIFY_BOXES();
        QCOMPARE(ext.Label10->text(), s("10"));
        grabScreen(ext, s("FormExt01-bulk"));
        click(ext.Command1);

        // ---- the three files, written to a chosen folder from the system menu
        logInAndPress("xCmdBtn2");
        FormTMENU& menu = systemMenuFromRegistration();
        const QString chosen = folder.file(s("entry-folder"));
        QDir().mkpath(chosen);
        writeEntryFolder(menu, chosen);
        VERIFY_BOXES();
        // The organisation's twelve athletes; their 17 entries (two relays among them).
        QCOMPARE(menu.page<EntryDataPage>()->Label14->text(), s("12"));
        QCOMPARE(menu.page<EntryDataPage>()->Label7->text(), s("17"));
        QCOMPARE(QDir(chosen).entryList(QDir::Files, QDir::Name), (QStringList{s("RELAYENT.csv"), s("RIZARUTO.csv"), s("Teamdt.csv")}));

        QList<TeamRecord> teamRecords;
        MFileManager::FMReadCSV_Team(teamRecords, QDir(chosen).filePath(s("Teamdt.csv")));
        QCOMPARE(teamRecords.size(), 1);
        QCOMPARE(teamRecords[0].団体番号, kTeam);
        QCOMPARE(teamRecords[0].団体名.toText(), s("ナギサ水泳クラブ"));
        QCOMPARE(teamRecords[0].大会番号.toText(), s("0012345"));

        std::map<QString, std::pair<QList<int>, std::map<int, QString>>> inFile;
        for (const auto& r : readExchange(QDir(chosen).filePath(s("RIZARUTO.csv")), ExchangeLayout::EntryColumns())) {
            QCOMPARE(r.at(s("団体番号")), kTeam);
            inFile[r.at(s("氏名漢字"))] = {enteredPositions(r.at(s("大会申込"))), timeSlots(r.at(s("大会時間")))};
        }
        QCOMPARE(int(inFile.size()), 12);
        for (const auto& [name, events] : entered) {
            QList<int> positions;
            std::map<int, QString> timesEntered;
            for (const Entered& e : events) {
                positions << e.event;
                timesEntered[e.event] = e.slot;
            }
            std::sort(positions.begin(), positions.end());
            positions << 23;
            QCOMPARE(inFile.at(name).first, positions);
            QVERIFY2(inFile.at(name).second == timesEntered, qPrintable(name));
        }
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(inFile.at(womanName(i)).first, QList<int>{14});
            QVERIFY(inFile.at(womanName(i)).second.empty());
        }
        QCOMPARE(relaysInFile(chosen), storedRelays());
    }

    // A registration submission and an entry folder written from the menu, checked
    // on the floppy-check pages against the database, and the three lists printed.
    void submissionAndEntryFolderCheckedAndPrinted()
    {
        TestFolder folder;
        Recorder printed;
        addTeam();
        const auto flags = [](std::initializer_list<int> events) {
            QString f(23, QLatin1Char(' '));
            for (int k : events)
                f[k - 1] = QLatin1Char('1');
            return f;
        };
        const auto times = [](std::initializer_list<std::pair<int, const char*>> given) {
            QString t(144, QLatin1Char(' '));
            for (const auto& [k, slot] : given)
                t.replace(6 * k - 6, 6, QString::fromLatin1(slot));
            return t;
        };
        addSwimmer(s("山田　太郎"), s("ﾔﾏﾀﾞ ﾀﾛｳ"), s("1"), s("1"), {{s("大会申込"), flags({2, 10, 23})}, {s("大会時間"), times({{2, "  2850"}, {10, " 10523"}})}});
        addSwimmer(s("鈴木　次郎"), s("ｽｽﾞｷ ｼﾞﾛｳ"), s("1"), s("2"), {{s("大会申込"), flags({17})}, {s("大会時間"), times({{17, "  3012"}})}});
        addSwimmer(s("渚　花子"), s("ﾅｷﾞｻ ﾊﾅｺ"), s("2"), s("1"), {{s("大会申込"), flags({2, 14, 23})}, {s("大会時間"), times({{14, " 12000"}})}});
        addSwimmer(s("海野　波"), s("ｳﾝﾉ ﾅﾐ"), s("2"), s("2"));
        addSwimmer(s("青木　空"), s("ｱｵｷ ｿﾗ"), s("1"), s("1"));
        for (const auto& [kind, sex, name, time] : {std::tuple{"6", "1", "ナギサＡ", " 3:50.00"}, std::tuple{"7", "3", "ナギサＭ", " 4:30.00"}})
            addRow(s("リレーエントリー"), {{s("大会コード"), s("0012345")}, {s("団体番号"), kTeam}, {s("チーム番号"), 1},
                                           {s("種目区分"), s(kind)}, {s("団体性別"), s(sex)}, {s("距離"), s("5")},
                                           {s("チーム名"), s(name)}, {s("電光"), s("NAGISA")}, {s("記録1"), s(time)}});

        Forms::show(Forms::load<Form初画面>());
        logInAndPress("xCmdBtn2");
        FormTMENU& menu = systemMenuFromRegistration();

        // ---- the registration submission
        const QString submission = folder.file(s("submission"));
        const QString entries = folder.file(s("entries"));
        QDir().mkpath(submission);
        QDir().mkpath(entries);
        clickTab(menu.SSTab1, 0);
        clickTab(menu.SSTab2, 0);
        auto* reg = menu.page<RegistrationDataPage>();
        click(reg->btnAll);
        chooseFolder(reg->Drive1, submission);
        MsgBox::expect(s("FDへの書き出しを正常に終了しました"), MsgBox::Information);
        click(reg->登録データ作成);
        VERIFY_BOXES();
        grabScreen(menu, s("FormTMENU-registration-data"));

        // ---- the entry folder
        writeEntryFolder(menu, entries);
        VERIFY_BOXES();

        const std::map<QString, Stored> db = storedSwimmers();

        // ---- 競技者登録: the counts and the athlete list
        clickTab(menu.SSTab1, 4);
        clickTab(menu.SSTab6, 3);
        auto* count = menu.page<RegistrationCountPage>();
        chooseFolder(count->Drive10, submission);
        click(count->Command8);
        VERIFY_BOXES();
        QStringList counts;
        for (int k = 3; k <= 11; ++k)
            counts << count->Label99[std::size_t(k)]->text();
        // Men main/sub/all, women main/sub/all, all main/sub/all, from the database.
        QStringList fromDb;
        for (const char* sex : {"1", "2", static_cast<const char*>(nullptr)})
            for (const char* mainSub : {"1", "2", static_cast<const char*>(nullptr)}) {
                int n = 0;
                Db dbh(DbFile::Main);
                Query q(dbh, s("SELECT 男女性別, 主副登録 FROM 競技者情報 WHERE 団体番号 = :t"));
                q.bind(QStringLiteral(":t"), kTeam).exec();
                while (q.next())
                    if ((!sex || q.text(s("男女性別")) == s(sex)) && (!mainSub || q.text(s("主副登録")) == s(mainSub)))
                        ++n;
                fromDb << QString::number(n);
            }
        QCOMPARE(counts, fromDb);
        QCOMPARE(count->Label99[0]->text(), kTeam);
        grabScreen(menu, s("FormTMENU-check-registration"));
        MsgBox::expect(s("印刷ボタンが押されました。\r競技者登録データを印刷しますか？"), MsgBox::Information, MsgBox::AnsYes, kWin);
        MsgBox::expect(s("競技者登録情報一覧表印刷処理を完了しました。"), MsgBox::NoIcon, MsgBox::AnsOK, s("終了確認"));
        click(count->cmdKyougisyaPrint);
        VERIFY_BOXES();
        QCOMPARE(int(printed.kept.size()), 1);
        for (const auto& [name, a] : db)
            QVERIFY2(printed.allText(0).contains(name), qPrintable(name));

        // ---- 申込みＴＩＭＥ一覧: each entered athlete's chart
        clickTab(menu.SSTab6, 0);
        auto* bySwimmer = menu.page<EntrySwimmerCheckPage>();
        chooseFolder(bySwimmer->Drive7, entries);
        MsgBox::expect(s("　競技者の表示が終了しました。"), MsgBox::Information, MsgBox::AnsOK, kWin);
        click(bySwimmer->申込一覧01);
        VERIFY_BOXES();
        int enteredSwimmers = 0;
        for (const auto& [name, a] : db)
            if (!enteredPositions(a.flags).isEmpty())
                ++enteredSwimmers;
        QCOMPARE(bySwimmer->List1->count(), enteredSwimmers);
        for (int i = 0; i < bySwimmer->List1->count(); ++i) {
            bySwimmer->List1->scrollTo(bySwimmer->List1->model()->index(i, 0));
            QTest::mouseClick(bySwimmer->List1->viewport(), Qt::LeftButton, {}, rowRect(bySwimmer->List1, i).center());
            processPendingEvents();
            const QString name = bySwimmer->Label81->text();
            QVERIFY2(db.count(name), qPrintable(name));
            QList<int> marked;
            for (int k = 1; k <= 23; ++k)
                if (FloppyCells::colour(bySwimmer->Label36[std::size_t(k - 1)]) == FloppyCells::Marked)
                    marked << k;
            QCOMPARE(marked, enteredPositions(db.at(name).flags));
            for (const auto& [k, slot] : timeSlots(db.at(name).times)) {
                const QString shownTime = bySwimmer->Label39[std::size_t(k - 1)]->text();
                QCOMPARE(QString(shownTime).remove(QLatin1Char(' ')).remove(QLatin1Char(':')).remove(QLatin1Char('.')),
                         slot.trimmed());
            }
        }
        grabScreen(menu, s("FormTMENU-check-athlete"));
        MsgBox::expect(s("印刷ボタンが押されました。\r競技会エントリーデータを印刷しますか？"), MsgBox::Information, MsgBox::AnsYes, kWin);
        MsgBox::expect(s("競技会申込み(ｴﾝﾄﾘｰTIME)印刷処理を完了しました。"), MsgBox::NoIcon, MsgBox::AnsOK, s("終了確認"));
        click(bySwimmer->cmdTimePrint);
        VERIFY_BOXES();
        QCOMPARE(int(printed.kept.size()), 2);
        for (const auto& [name, a] : db)
            if (!enteredPositions(a.flags).isEmpty())
                QVERIFY2(printed.allText(1).contains(name), qPrintable(name));

        // ---- ｴﾝﾄﾘｰﾃﾞｰﾀ確認: the athletes of 自由形 and the relay
        clickTab(menu.SSTab6, 1);
        auto* byEvent = menu.page<EntryEventCheckPage>();
        chooseFolder(byEvent->Drive8, entries);
        click(byEvent->Option2[0]);
        click(byEvent->申込一覧02);
        VERIFY_BOXES();
        QCOMPARE(byEvent->Label69_1->text(), s("　競技者の表示が終了しました。"));
        QStringList freeNames;
        for (QLabel* l : byEvent->Label73)
            if (!l->text().isEmpty())
                freeNames << l->text();
        QStringList freeFromDb;
        for (const auto& [name, a] : db)
            for (int k : enteredPositions(a.flags))
                if (k >= 1 && k <= 7) {
                    freeFromDb << name;
                    break;
                }
        freeNames.sort();
        freeFromDb.sort();
        QCOMPARE(freeNames, freeFromDb);
        grabScreen(menu, s("FormTMENU-check-event"));
        MsgBox::expect(s("競技会申し込み(ｴﾝﾄﾘｰ)ﾃﾞｰﾀ 一覧表 を印刷しますか?"), MsgBox::Information, MsgBox::AnsYes);
        MsgBox::expect(s("競技会申し込み(ｴﾝﾄﾘｰ)ﾃﾞｰﾀ 一覧表 を印刷しました。"), MsgBox::Information);
        click(byEvent->btnEntPrint);
        VERIFY_BOXES();
        QCOMPARE(int(printed.kept.size()), 3);
        QVERIFY(printed.allText(2).contains(s("ナギサ水泳クラブ")));

        // ---- ﾘﾚｰ ｴﾝﾄﾘｰ: the relay teams
        clickTab(menu.SSTab6, 2);
        auto* relays = menu.page<RelayCheckPage>();
        chooseFolder(relays->Drive9, entries);
        click(relays->Command10);
        VERIFY_BOXES();
        QCOMPARE(relays->vaSpread4->maxRows(), 2);
        QCOMPARE(gridRow(relays->vaSpread4, 1, 7), (QStringList{s("フリー"), s("男子"), QString(), s("400"), s("ナギサＡ"), s("NAGISA"), s(" 3:50.00")}));
        QCOMPARE(gridRow(relays->vaSpread4, 2, 7), (QStringList{s("メドレー"), s("混合"), QString(), s("400"), s("ナギサＭ"), s("NAGISA"), s(" 4:30.00")}));
        grabScreen(menu, s("FormTMENU-check-relay"));
    }
};

QTEST_MAIN(TestUserFlows)
#include "tst_user_flows.moc"
