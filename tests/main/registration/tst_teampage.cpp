// The organisation page of the registration screen, driven through the screen: the
// save with its checks, the full field write and the reload, the leave checks, the
// organisation-number change carried to the athletes, and the delete.
#include "RegistrationKit.h"
#include "ScreenProbe.h"

#include "Clock.h"
#include "FormSYUBT.h"
#include "KilledRun.h"
#include "MAINADD1.h"
#include "OpenHandles.h"
#include "Settings.h"
#include "TeamRecord.h"
#include "Text.h"
#include "TimedParts.h"
#include "WorkProgress.h"

#include <QMessageBox>
#include <QtTest>

using namespace kit;

namespace {

const QDateTime kNow(QDate(2024, 5, 10), QTime(9, 30, 0));

// The six disciplines in screen order with a distinct value for every contact field.
struct Contact {
    const char* name;
    const char* zipDigits;
    const char* zip;
    const char* address1;
    const char* address2;
    const char* phone;
    const char* mail;
};
const Contact kContacts[6] = {
    {"競泳担当", "1010001", "101-0001", "競泳住所上", "競泳住所下", "01-1111", "kyoei@example.jp"},
    {"飛込担当", "1020002", "102-0002", "飛込住所上", "飛込住所下", "02-2222", "tobikomi@example.jp"},
    {"水球担当", "1030003", "103-0003", "水球住所上", "水球住所下", "03-3333", "suikyu@example.jp"},
    {"シンクロ担当", "1040004", "104-0004", "シンクロ住所上", "シンクロ住所下", "04-4444", "synchro@example.jp"},
    {"日本泳法担当", "1050005", "105-0005", "日本泳法住所上", "日本泳法住所下", "05-5555", "nihon@example.jp"},
    {"ＯＷＳ担当", "1060006", "106-0006", "ＯＷＳ住所上", "ＯＷＳ住所下", "06-6666", "ows@example.jp"},
};

// The record's contact groups and the screen index each must come from, written
// out here rather than taken from the program's table.
const std::pair<const char*, int> kRecordGroups[6] = {{"競", 0}, {"水", 2}, {"飛", 1}, {"シ", 3}, {"日", 4}, {"オ", 5}};

// Carried fields: no control on the screen shows them; the save writes them back.
QVariantMap carriedFields()
{
    return {
        {u("所有者名"), u("所有者")},   {u("団体費用"), u(" 12000")}, {u("学登録費"), u("  1100")},
        {u("中登録費"), u("  1200")},   {u("高登録費"), u("  1300")}, {u("専登録費"), u("  1400")},
        {u("大登録費"), u("  1500")},   {u("般登録費"), u("  1600")}, {u("登録年度"), u("2000")},
        {u("男登録数"), u("   12")},    {u("女登録数"), u("   13")},  {u("男副登録"), u("    2")},
        {u("女副登録"), u("    3")},    {u("大会番号"), u("1234567")}, {u("大参加費"), u(" 3000")},
        {u("個参加費"), u("  700")},    {u("Ｒ参加費"), u(" 1400")},  {u("エ制限数"), u("3")},
        {u("エ長短種"), u("2")},        {u("エ使用種"), u("3")},       {u("機密保護"), u("CODE")},
        {u("基本動作"), u("動作")},     {u("登録回数"), u(" 0")},      {u("登録管理"), u("1")},
        {u("使用日付"), u("2003/04/01")}, {u("使用回数"), u("5")},     {u("申請ステータス"), 1},
        {u("エクスポート日付"), u("2023-06-01 10:00:00")},
    };
}

void activate(QWidget& w)
{
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

QWidget* focusTarget(FormMAIN1& f, const QString& name)
{
    QWidget* w = f.findChild<QWidget*>(name);
    if (auto* z = qobject_cast<UCzip*>(w))
        return z->box();
    return w;
}

// The page's values of a valid organisation 13001 as the save gets them.
TeamPageValues validPage()
{
    TeamPageValues v;
    v.団体番号 = u("13001");
    v.所属区分 = 7;
    v.種別Text = u("７：スイミング");
    v.団体名称 = u("ナギサ水泳クラブ");
    v.txtDKana = u("ﾅｷﾞｻｽｲｴｲ");
    v.団体名略 = u(" ナギサ ");
    v.カナ名称 = u("NAGISA");
    v.代表者名 = u("渚　太郎");
    v.代表TEL = u("03-1111-2222");
    v.代表郵便 = u("100-0001");
    v.所在地1 = u("東京都千代田区１－１");
    v.広報者名 = u("渚　花子");
    v.広報TEL = u("03-3333-4444");
    v.広報郵便 = u("100-0002");
    v.広報住所1 = u("東京都港区２－２");
    return v;
}

} // namespace

class TestTeamPage : public QObject {
    Q_OBJECT
private slots:
    void init() { Clock::setFixed(kNow); }
    // The dialogs open through the table of screens, as in the main program.
    void initTestCase() { registerScreens(); }

    // Every field of the page, all six contact groups and the carried fees go into
    // the record and come back into the screen after it is loaded afresh.
    void saveAndReloadEveryField()
    {
        TestFolder folder;
        Clock::setFixed(kNow);
        QVariantMap row = validTeam();
        for (auto [k, v] : carriedFields().asKeyValueRange())
            row.insert(k, v);
        insertTeam(row);

        FormMAIN1& f = openScreen();
        type(f.団体名称, u("新ナギサ水泳倶楽部"));
        f.種別->setCurrentIndex(3);
        type(f.txtDKana, u("ｼﾝﾅｷﾞｻ"));
        type(f.団体名略, u("新ナギサ"));
        type(f.カナ名称, u("SNAGISA"));
        type(f.代表者名, u("代表　者名"));
        type(f.代表TEL, u("03-0000-0001"));
        typeZip(f.代表郵便, u("1500001"));
        type(f.所在地1, u("渋谷区神南１－１"));
        type(f.所在地2, u("ナギサビル３階"));
        type(f.広報者名, u("広報　者名"));
        type(f.広報TEL, u("03-0000-0002"));
        typeZip(f.広報郵便, u("1500002"));
        type(f.広報住所1, u("渋谷区宇田川町２－２"));
        type(f.広報住所2, u("広報ビル"));
        type(f.公認コーチ氏名, u("公認　コーチ"));
        type(f.登録番号, u("C123456789"));
        leaveTo(f.登録);

        // Disciplines 競泳, 水球 and OWS through the discipline dialog.
        click(f.Command4);
        QVERIFY(!f.isVisible());
        FormSYUBT& syubt = Forms::load<FormSYUBT>();
        for (int k = 0; k < 6; ++k)
            syubt.Check1[k]->setChecked(k == 0 || k == 2 || k == 5);
        click(syubt.Command1);
        QVERIFY(f.isVisible());
        activate(f);

        f.SSTab1[0]->setCurrentIndex(1);
        for (int k = 0; k < 6; ++k) {
            click(f.optSyubetu[k]);
            QCOMPARE(f.currentDiscipline, k);
            const Contact& c = kContacts[k];
            type(f.txtSbtName, u(c.name));
            typeZip(f.ucSbtZip, u(c.zipDigits));
            type(f.txtSbtAdress1, u(c.address1));
            type(f.txtSbtAdress2, u(c.address2));
            type(f.txtSbtTel, u(c.phone));
            type(f.txtEMID, u(c.mail));
            if (k == 1)
                click(f.optSbtSekinin);
        }
        expectMessage(QStringLiteral("I010"));
        click(f.登録);
        VERIFY_BOXES();

        // The record.
        QCOMPARE(countRows(u("登録団体情報")), 1);
        const std::pair<const char*, const char*> page[] = {
            {"所属区分", "3"}, {"種別", "1 1  1"}, {"団体名", "新ナギサ水泳倶楽部"}, {"団体名カナ", "ｼﾝﾅｷﾞｻ"},
            {"略称", "新ナギサ"}, {"カナ名", "SNAGISA"}, {"代表者", "代表　者名"}, {"代表郵便", "150-0001"},
            {"代表住所上", "渋谷区神南１－１"}, {"代表住所下", "ナギサビル３階"}, {"代表電話", "03-0000-0001"},
            {"広報者", "広報　者名"}, {"広報郵便", "150-0002"}, {"広報住所上", "渋谷区宇田川町２－２"},
            {"広報住所下", "広報ビル"}, {"広報電話", "03-0000-0002"}, {"公認コーチ氏名", "公認　コーチ"},
            {"登録番号", "C123456789"}, {"連絡責任", "1"}, {"登録日付", "2024-05-10 09:30:00"}};
        for (auto [field, value] : page)
            QCOMPARE(teamField(u(field)), u(value));
        for (auto [letter, k] : kRecordGroups) {
            const Contact& c = kContacts[k];
            const QString x = u(letter);
            QCOMPARE(teamField(x + u("連絡者")), u(c.name));
            QCOMPARE(teamField(x + u("連絡郵便")), u(c.zip));
            QCOMPARE(teamField(x + u("連絡住所上")), u(c.address1));
            QCOMPARE(teamField(x + u("連絡住所下")), u(c.address2));
            QCOMPARE(teamField(x + u("連絡電話")), u(c.phone));
            QCOMPARE(teamField(x + u("連絡EMID")), u(c.mail));
        }
        for (auto [field, value] : carriedFields().asKeyValueRange())
            QCOMPARE(teamField(field), value.toString());

        // Loaded afresh in a new run of the program.
        Forms::unload<FormMAIN1>();
        QCoreApplication::processEvents();
        resetState();
        FormMAIN1& g = openScreen();
        QCOMPARE(state().CurrentTeamNo, u("13001"));
        QCOMPARE(g.団体番号->text(), u("13001"));
        QCOMPARE(g.種別->currentIndex(), 3);
        QCOMPARE(g.団体名称->text(), u("新ナギサ水泳倶楽部"));
        QCOMPARE(g.txtDKana->text(), u("ｼﾝﾅｷﾞｻ"));
        QCOMPARE(g.団体名略->text(), u("新ナギサ"));
        QCOMPARE(g.カナ名称->text(), u("SNAGISA"));
        QCOMPARE(g.代表者名->text(), u("代表　者名"));
        QCOMPARE(g.代表TEL->text(), u("03-0000-0001"));
        QCOMPARE(g.代表郵便->zp(), u("150-0001"));
        QCOMPARE(g.所在地1->text(), u("渋谷区神南１－１"));
        QCOMPARE(g.所在地2->text(), u("ナギサビル３階"));
        QCOMPARE(g.広報者名->text(), u("広報　者名"));
        QCOMPARE(g.広報TEL->text(), u("03-0000-0002"));
        QCOMPARE(g.広報郵便->zp(), u("150-0002"));
        QCOMPARE(g.広報住所1->text(), u("渋谷区宇田川町２－２"));
        QCOMPARE(g.広報住所2->text(), u("広報ビル"));
        QCOMPARE(g.公認コーチ氏名->text(), u("公認　コーチ"));
        QCOMPARE(g.登録番号->text(), u("C123456789"));
        QCOMPARE(g.Label14->text(), u("13001"));
        QCOMPARE(g.Label15->text(), u("新ナギサ"));
        QCOMPARE(g.Label16->text(), u("新ナギサ水泳倶楽部"));
        QCOMPARE(g.Label18->text(), u("代表　者名"));
        for (int k = 0; k < 6; ++k)
            QCOMPARE(g.Check7[k]->isChecked(), k == 0 || k == 2 || k == 5);
        g.SSTab1[0]->setCurrentIndex(1);
        for (int k = 0; k < 6; ++k) {
            click(g.optSyubetu[k]);
            const Contact& c = kContacts[k];
            QCOMPARE(g.txtSbtName->text(), u(c.name));
            QCOMPARE(g.ucSbtZip->zp(), u(c.zip));
            QCOMPARE(g.txtSbtAdress1->text(), u(c.address1));
            QCOMPARE(g.txtSbtAdress2->text(), u(c.address2));
            QCOMPARE(g.txtSbtTel->text(), u(c.phone));
            QCOMPARE(g.txtEMID->text(), u(c.mail));
            QCOMPARE(g.chkSbtSelect->isChecked(), k == 0 || k == 2 || k == 5);
            QCOMPARE(g.optSbtSekinin->isChecked(), k == 1);
        }
        const ProgramState& s = state();
        QCOMPARE(s.ResponsibleDisciplineNo, 2);
        QCOMPARE(s.TeamFee, u(" 12000"));
        QCOMPARE(s.FeeGeneral, u("  1600"));
        QCOMPARE(s.EntryFeeRelay, u(" 1400"));
        QCOMPARE(s.EntryTimeSource, u("3"));
        QCOMPARE(s.PasswordUseCount, u("5"));
        VERIFY_BOXES();
    }

    void checksInOrder_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("discipline");
        auto add = [](const char* tag, const char* action, const char* control, const char* value, const char* code,
                      const char* warning, const char* focus, int discipline = -1) {
            QTest::newRow(tag) << u(action) << u(control) << u(value) << u(code) << u(warning) << u(focus) << discipline;
        };
        add("1 number empty", "type", "団体番号", "", "E106", "", "団体番号");
        add("1 number blanks", "type", "団体番号", "   ", "E106", "", "団体番号");
        add("2 blank before four digits", "type", "団体番号", " 1234", "E210", "", "団体番号");
        add("2 four digits", "type", "団体番号", "1234", "E210", "", "団体番号");
        add("3 prefecture 00", "type", "団体番号", "00123", "E210", "", "団体番号");
        add("3 prefecture 63", "type", "団体番号", "63123", "E210", "", "団体番号");
        add("4 letter among the last three", "type", "団体番号", "131A1", "E210", "", "団体番号");
        add("4 full-width digit", "type", "団体番号", "1300１", "E210", "", "団体番号");
        add("5 no affiliation", "list", "種別", "", "E105", "", "種別");
        add("6 name empty", "type", "団体名称", "", "E105", "", "団体名称");
        add("7 kana blanks", "type", "txtDKana", "   ", "E105", "", "txtDKana");
        add("8 board name empty", "type", "カナ名称", "", "E105", "", "カナ名称");
        add("9 short name empty", "type", "団体名略", "", "E105", "", "団体名略");
        add("11 representative empty", "type", "代表者名", "", "E105", "", "代表者名");
        add("12 representative phone empty", "type", "代表TEL", "", "E105", "", "代表TEL");
        add("13 representative postal code empty", "zip", "代表郵便", "", "E105", "", "代表郵便");
        add("14 address empty", "type", "所在地1", "", "E105", "", "所在地1");
        add("15 publicity name empty", "type", "広報者名", "", "E105", "", "広報者名");
        add("16 publicity phone empty", "type", "広報TEL", "", "E105", "", "広報TEL");
        add("17 publicity postal code partly typed", "zip", "広報郵便", "", "E105", "", "広報郵便");
        add("18 publicity address empty", "type", "広報住所1", "", "E105", "", "広報住所1");
        add("19 no responsible contact", "unresponsible", "", "", "",
            "競技種目の連絡先の責任者が指示（設定）されていません。", "txtSbtName", 0);
        add("20 responsible OWS without a name", "responsible", "5", "", "",
            "競技種目の連絡先の連絡者(OWS）が入力されていません。", "txtSbtName", 5);
        add("20 responsible 水球 without a name", "responsible", "2", "", "",
            "競技種目の連絡先の連絡者(水球）が入力されていません。", "txtSbtName", 2);
    }
    // Each refusal: its message, the focus on its field, nothing written.
    void checksInOrder()
    {
        QFETCH(QString, action);
        QFETCH(QString, control);
        QFETCH(QString, value);
        QFETCH(QString, code);
        QFETCH(QString, warning);
        QFETCH(QString, focus);
        QFETCH(int, discipline);
        TestFolder folder;
        insertTeam(validTeam());
        FormMAIN1& f = openScreen();

        if (action == QLatin1String("type")) {
            type(f.findChild<QLineEdit*>(control), value);
        } else if (action == QLatin1String("list")) {
            f.種別->setCurrentIndex(-1);
        } else if (action == QLatin1String("zip")) {
            auto* z = f.findChild<UCzip*>(control);
            typeZip(z, control == QLatin1String("広報郵便") ? u("12") : QString());
        } else if (action == QLatin1String("unresponsible")) {
            f.SSTab1[0]->setCurrentIndex(1);
            click(f.optSbtSekinin); // 競泳 was the responsible contact
            QVERIFY(!f.optSbtSekinin->isChecked());
        } else if (action == QLatin1String("responsible")) {
            f.SSTab1[0]->setCurrentIndex(1);
            click(f.optSyubetu[control.toInt()]);
            click(f.optSbtSekinin);
            click(f.optSyubetu[0]);
        }
        leaveTo(f.登録番号);
        if (!code.isEmpty())
            expectMessage(code);
        else
            MsgBox::expect(MsgBox::Expected{warning, MsgBox::Exclamation, u("KAIRON/Win"), MsgBox::AnsOK});
        click(f.登録);
        VERIFY_BOXES();

        QTRY_COMPARE(focused(), focusTarget(f, focus));
        QCOMPARE(state().ErrorCount, 1);
        QVERIFY(fieldOf(u("登録団体情報"), u("登録日付")).isNull());
        if (discipline >= 0) {
            QCOMPARE(f.SSTab1[0]->currentIndex(), 1);
            QVERIFY(f.optSyubetu[discipline]->isChecked());
            QCOMPARE(f.lblSyubetu->text(), discipline == 5 ? u("O W S") : u(discipline == 2 ? "水球" : "競泳"));
        } else {
            QCOMPARE(f.SSTab1[0]->currentIndex(), 0);
        }
    }

    // What passes the checks at their limits, and what the save makes of it.
    void checkLimitsAndStoredForms()
    {
        TestFolder folder;
        insertTeam(validTeam(u("01999")));
        FormMAIN1& f = openScreen();
        type(f.団体名略, u("  ＡＢＣ "));
        type(f.団体名称, u("   "));
        leaveTo(f.登録番号);
        expectMessage(QStringLiteral("I010"));
        click(f.登録);
        VERIFY_BOXES();
        QCOMPARE(f.団体名略->text(), u("ＡＢＣ"));
        QCOMPARE(teamField(u("略称"), u("01999")), u("ＡＢＣ"));
        QCOMPARE(teamField(u("団体名"), u("01999")), u("   "));
        // No discipline chosen: 競泳 alone; empty e-mail 35 blanks; empty contact fields "".
        QCOMPARE(teamField(u("種別"), u("01999")), u("1     "));
        QCOMPARE(teamField(u("競連絡EMID"), u("01999")), QString(35, QLatin1Char(' ')));
        QCOMPARE(fieldOf(u("登録団体情報"), u("水連絡者")).toString(), QString());
        QVERIFY(!fieldOf(u("登録団体情報"), u("水連絡者")).isNull());
        // Blank fees are written as "0".
        QCOMPARE(teamField(u("団体費用"), u("01999")), u("0"));

        // Number 62xxx passes check 3 too.
        type(f.団体番号, u("62001"));
        MsgBox::expect(u("団体番号が変更されました。競技者の団体番号も変更しますか?"), MsgBox::Information, MsgBox::AnsYes);
        expectMessage(QStringLiteral("I010"));
        MsgBox::expect(u("競技者データはありませんでした。"), MsgBox::Information);
        click(f.登録);
        VERIFY_BOXES();
        QCOMPARE(state().CurrentTeamNo, u("62001"));
    }

    // A short name is trimmed; one over six characters (a stored one, which its box
    // shows whole) is kept, not refused: the checks go on to the representative.
    void shortNameTrimmedAndKept()
    {
        TestFolder folder;
        insertTeam(validTeam());
        TeamPageValues v;
        v.団体番号 = u("13001");
        v.種別Text = u("０：幼児");
        v.団体名称 = v.txtDKana = v.カナ名称 = u("x");
        for (const QString& shortName : {u("  ABCDEFG "), u("  ABCDEF ")}) {
            v.団体名略 = shortName;
            const auto failure = TeamRows::checkPage(v);
            QVERIFY(failure);
            QCOMPARE(failure->check, 11);
            QCOMPARE(v.団体名略, Text::trim(shortName));
        }
    }

    // The save on its own: the page's values in, the refusal (box, field, contact
    // discipline) or the written record out; nothing shown, no file left open.
    void saveWithoutScreen_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("discipline");
        QTest::newRow("accepted") << "" << "" << "" << -1;
        QTest::newRow("number empty") << "団体番号=" << MessageLine(u("E106")) << "団体番号" << -1;
        QTest::newRow("publicity address empty") << "広報住所1=" << MessageLine(u("E105")) << "広報住所1" << -1;
        QTest::newRow("responsible OWS without a name")
            << "responsible=5" << u("競技種目の連絡先の連絡者(OWS）が入力されていません。") << "txtSbtName" << 5;
    }
    void saveWithoutScreen()
    {
        QFETCH(QString, change);
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(int, discipline);
        TestFolder folder;
        Clock::setFixed(kNow);
        ProgramState& s = state();
        s.ResponsibleDisciplineText = u("0");
        s.ContactName[0] = u("競泳　一郎");
        TeamPageValues v = validPage();
        if (change == u("団体番号="))
            v.団体番号.clear();
        else if (change == u("広報住所1="))
            v.広報住所1.clear();
        else if (change == u("responsible=5"))
            s.ResponsibleDisciplineText = u("5");

        const MAINADD1::TeamSaveResult r = MAINADD1::SaveTeamRecord(v);
        VERIFY_BOXES();
        QCOMPARE(OpenHandles::current(), QStringList());
        if (text.isEmpty()) {
            QVERIFY(r.saved());
            QVERIFY(r.shortNameTrimmed);
            QCOMPARE(v.団体名略, u("ナギサ"));
            QCOMPARE(teamField(u("略称")), u("ナギサ"));
            QCOMPARE(s.CurrentTeamNo, u("13001"));
            return;
        }
        QVERIFY(!r.saved());
        QCOMPARE(r.refusal->text, text);
        QCOMPARE(r.refusal->field, field);
        QCOMPARE(r.discipline, discipline);
        // The short-name check trims once it is reached, and only then.
        QCOMPARE(r.shortNameTrimmed, change != u("団体番号="));
        QCOMPARE(countRows(u("登録団体情報")), 0);
    }

    void leaveChecks_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message");
        auto add = [](const char* tag, const char* control, const char* typed, const char* after, const char* message) {
            QTest::newRow(tag) << u(control) << u(typed) << u(after) << u(message);
        };
        const char* fullMsg = "半角文字が含まれています。全角文字で入力してください。";
        const char* halfMsg = "全角文字が含まれています。半角文字で入力してください。";
        add("name with a half-width letter", "団体名称", "ナギサ水泳a", "ナギサ水泳a", fullMsg);
        add("name of blanks", "団体名称", "   ", "   ", "");
        add("name full-width", "団体名称", "ナギサ　水泳", "ナギサ　水泳", "");
        add("short name with half-width", "団体名略", "ﾅｷﾞｻ", "ﾅｷﾞｻ", fullMsg);
        add("kana with a full-width character", "txtDKana", "ﾅｷﾞｻ水", "ﾅｷﾞｻ水", halfMsg);
        add("board name anything", "カナ名称", "水泳", "水泳", "");
        add("representative of nine full-width", "代表者名", "一二三四五六七八九", "一二三四五六七八", "");
        add("representative after two blanks", "代表者名", "  山田", "山田", "");
        add("representative of blanks", "代表者名", "   ", "   ", "");
        add("coach of seventeen half-width", "公認コーチ氏名", "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOP", "");
        add("address of 27 bytes", "所在地1", "一二三四五六七八九十一二三a", "一二三四五六七八九十一二三", "");
        add("publicity address with a full-width blank", "広報住所2", "　港区　", "港区", "");
    }
    void leaveChecks()
    {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(QString, message);
        TestFolder folder;
        insertTeam(validTeam());
        FormMAIN1& f = openScreen();
        auto* box = f.findChild<QLineEdit*>(control);
        type(box, typed);
        if (!message.isEmpty())
            MsgBox::expect(message, MsgBox::Information);
        leaveTo(f.登録番号);
        VERIFY_BOXES();
        QCOMPARE(box->text(), after);
        if (!message.isEmpty()) {
            QTRY_COMPARE(focused(), static_cast<QWidget*>(box));
            QCOMPARE(box->selectedText(), box->text());
            // Leaving again shows the box again, once.
            MsgBox::expect(message, MsgBox::Information);
            leaveTo(f.登録番号);
            VERIFY_BOXES();
            QCOMPARE(MsgBox::shownBoxes().size(), size_t(2));
        } else {
            QCOMPARE(focused(), static_cast<QWidget*>(f.登録番号));
        }
    }

    // A name or address box takes no more than its field keeps (16 or 26 display
    // bytes): a character that would pass them is not taken as it is typed, so
    // that the save stores every character the box shows and the leave cut has
    // nothing typed to take away.
    void boxTakesWhatItsSaveKeeps_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("field");
        auto add = [](const char* tag, const char* control, const char* typed, const char* held, const char* field) {
            QTest::newRow(tag) << u(control) << u(typed) << u(held) << u(field);
        };
        add("address of fourteen full-width", "所在地1", "東京都港区芝公園四丁目二番八", "東京都港区芝公園四丁目二番", "代表住所上");
        add("address of 26 bytes mixed", "所在地2", "ナギサビル１２３４５ABCDEF", "ナギサビル１２３４５ABCDEF", "代表住所下");
        add("address of 28 half-width", "広報住所1", "1234567890123456789012345678", "12345678901234567890123456",
            "広報住所上");
        add("address with a blank before it", "広報住所2", "　港区芝公園四丁目二番八号一", "　港区芝公園四丁目二番八号一",
            "広報住所下");
        add("representative of nine full-width", "代表者名", "長谷川五郎左衛門之", "長谷川五郎左衛門", "代表者");
        add("publicity name of sixteen bytes and a letter", "広報者名", "広報担当者山田太a", "広報担当者山田太", "広報者");
    }
    void boxTakesWhatItsSaveKeeps()
    {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, held);
        QFETCH(QString, field);
        TestFolder folder;
        insertTeam(validTeam());
        FormMAIN1& f = openScreen();
        auto* box = f.findChild<QLineEdit*>(control);
        type(box, typed);
        QCOMPARE(box->text(), held);
        leaveTo(f.登録番号);
        VERIFY_BOXES();
        QCOMPARE(box->text(), Text::trim(held));
        expectMessage(QStringLiteral("I010"));
        click(f.登録);
        VERIFY_BOXES();
        QCOMPARE(teamField(field), Text::trim(held));
    }

    // The contact boxes keep to their fields as the organisation's boxes do; a
    // stored address longer than its box is shown whole and can be shortened.
    void contactBoxTakesWhatItsSaveKeeps()
    {
        TestFolder folder;
        insertTeam(validTeam());
        FormMAIN1& f = openScreen();
        const QString stored = u("東京都港区芝公園四丁目二番八号");
        f.所在地1->setText(stored);
        f.所在地1->setFocus(Qt::MouseFocusReason);
        f.所在地1->setCursorPosition(int(stored.size()));
        QTest::keyClick(f.所在地1, Qt::Key_Backspace);
        QCOMPARE(f.所在地1->text(), stored.chopped(1));
        QTest::keyClicks(f.所在地1, u("a"));
        QCOMPARE(f.所在地1->text(), stored.chopped(1));

        f.SSTab1[0]->setCurrentIndex(1);
        type(f.txtSbtAdress1, u("大阪府大阪市北区梅田三丁目一"));
        QCOMPARE(f.txtSbtAdress1->text(), u("大阪府大阪市北区梅田三丁目"));
        type(f.txtSbtName, u("長谷川五郎左衛門之"));
        QCOMPARE(f.txtSbtName->text(), u("長谷川五郎左衛門"));
    }

    // A stored value longer than its box's field (a database mended by hand, an
    // older edition) is shown whole, is not cut by passing through its box, and the
    // save keeps it as stored when the box is not changed: every kind of box of the
    // page, held to display bytes or to characters.
    void storedValueShownWholeAndKept_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("tab");
        QTest::newRow("address of 30 bytes") << u("所在地1") << u("代表住所上") << u("東京都港区芝公園四丁目二番八号") << 0;
        QTest::newRow("address line of 27 half-width") << u("所在地1") << u("代表住所上") << u("1-2-3 Shibakoen Minato-ku T") << 0;
        QTest::newRow("second line of 40 bytes") << u("所在地2") << u("代表住所下") << u("ナギサビル東館北棟十二階受付事務所内") << 0;
        QTest::newRow("publicity address of 32 bytes") << u("広報住所1") << u("広報住所上")
                                                       << u("大阪府大阪市北区梅田三丁目1-1") << 0;
        QTest::newRow("representative of 20 bytes") << u("代表者名") << u("代表者") << u("長谷川五郎左衛門之助") << 0;
        QTest::newRow("representative of 17 half-width") << u("代表者名") << u("代表者") << u("Hasegawa Gorozaem") << 0;
        QTest::newRow("organisation name of 21") << u("団体名称") << u("団体名") << u("ナギサスイミングクラブ東京本部北支部第二") << 0;
        QTest::newRow("kana name of 16") << u("txtDKana") << u("団体名カナ") << u("ﾅｷﾞｻｽｲﾐﾝｸﾞｸﾗﾌﾞ1") << 0;
        QTest::newRow("short name of 7") << u("団体名略") << u("略称") << u("ナギサ水泳東京") << 0;
        QTest::newRow("scoreboard name of 9 ending in a voiced mark") << u("カナ名称") << u("カナ名") << u("ｶﾜﾁｽｲﾐﾝｸﾞ") << 0;
        QTest::newRow("phone of 18") << u("代表TEL") << u("代表電話") << u("03-1111-2222-3333") << 0;
        QTest::newRow("coach's name of 18 bytes") << u("公認コーチ氏名") << u("公認コーチ氏名") << u("長谷川五郎左衛門助") << 0;
        QTest::newRow("coach's number of 11") << u("登録番号") << u("登録番号") << u("12345678901") << 0;
        QTest::newRow("contact of 18 bytes") << u("txtSbtName") << u("競連絡者") << u("競泳一郎左衛門之助") << 1;
        QTest::newRow("contact address of 28 bytes") << u("txtSbtAdress1") << u("競連絡住所上")
                                                     << u("東京都港区芝公園四丁目二番八") << 1;
    }
    void storedValueShownWholeAndKept()
    {
        QFETCH(QString, control);
        QFETCH(QString, field);
        QFETCH(QString, stored);
        QFETCH(int, tab);
        TestFolder folder;
        QVariantMap team = validTeam();
        team[field] = stored;
        insertTeam(team);
        FormMAIN1& f = openScreen();
        f.SSTab1[0]->setCurrentIndex(tab);
        auto* box = f.findChild<QLineEdit*>(control);
        QCOMPARE(box->text(), stored);
        grabScreen(f, u("team_page_stored_") + control);
        box->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        if (tab == 1)
            leaveTo(f.txtSbtTel);
        f.SSTab1[0]->setCurrentIndex(0);
        leaveTo(f.登録番号 == box ? f.公認コーチ氏名 : f.登録番号);
        QCOMPARE(box->text(), stored);
        expectMessage(QStringLiteral("I010"));
        click(f.登録);
        VERIFY_BOXES();
        QCOMPARE(teamField(field), stored);
    }

    // Ctrl+A, Delete, Ctrl+Z in a box holding a stored value longer than its field
    // gives back the whole value, which leaving the box and the save keep; what is
    // typed afresh is held to the field.
    void undoGivesBackAStoredLongValue_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QString>("keyByKey");
        QTest::newRow("representative, display bytes") << u("代表者名") << u("代表者") << u("Hasegawa Gorozaem")
                                                       << u("Watanabe Kenichiro") << u("Watanabe Kenichi") << u("Watanabe Kenichi");
        QTest::newRow("representative, a voiced mark past the field")
            << u("代表者名") << u("代表者") << u("Hasegawa Gorozaem") << u("ﾜﾀﾅﾍﾞ ｹﾝｲﾁﾛｳ ｶｶｽﾞ") << u("ﾜﾀﾅﾍﾞ ｹﾝｲﾁﾛｳ ｶｶ")
            << u("ﾜﾀﾅﾍﾞ ｹﾝｲﾁﾛｳ ｶｶｽ");
        QTest::newRow("address line, display bytes") << u("所在地2") << u("代表住所下") << u("ナギサビル東館北棟十二階受付事務所内")
                                                     << u("ABCDEFGHIJKLMNOPQRSTUVWXYZ0") << u("ABCDEFGHIJKLMNOPQRSTUVWXYZ")
                                                     << u("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        QTest::newRow("short name, characters") << u("団体名略") << u("略称") << u("ナギサ水泳東京") << u("ナギサ水泳大阪")
                                                << u("ナギサ水泳大") << u("ナギサ水泳大");
        QTest::newRow("scoreboard name, characters") << u("カナ名称") << u("カナ名") << u("ｶﾜﾁｽｲﾐﾝｸﾞ") << u("NAGISASWIM")
                                                     << u("NAGISASW") << u("NAGISASW");
    }
    void undoGivesBackAStoredLongValue()
    {
        QFETCH(QString, control);
        QFETCH(QString, field);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, taken);
        QFETCH(QString, keyByKey);
        TestFolder folder;
        QVariantMap team = validTeam();
        team[field] = stored;
        insertTeam(team);
        FormMAIN1& f = openScreen();
        auto* box = f.findChild<QLineEdit*>(control);
        box->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->text(), QString());
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), stored);
        leaveTo(f.登録番号);
        QCOMPARE(box->text(), stored);
        expectMessage(QStringLiteral("I010"));
        click(f.登録);
        VERIFY_BOXES();
        QCOMPARE(teamField(field), stored);
        // Typed afresh over it, whole or a key at a time: only what the field keeps
        // (a voiced mark that does not fit is not taken, nor, in one piece, its kana).
        type(box, typed);
        QCOMPARE(box->text(), taken);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        for (QChar c : typed)
            box->insert(QString(c));
        leaveTo(f.登録番号);
        QCOMPARE(box->text(), keyByKey);
    }

    // A stored value longer than any field of the files holds (which no export
    // sends either) is refused by the save, named, its box focused, the contact tab
    // shown on its discipline for a contact's; nothing is written.
    void valueLongerThanAFieldRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("tab");
        QTest::newRow("representative") << u("代表者") << u("代表者名") << 0;
        QTest::newRow("second address line") << u("代表住所下") << u("所在地2") << 0;
        QTest::newRow("swimming contact's e-mail") << u("競連絡EMID") << u("txtEMID") << 1;
    }
    void valueLongerThanAFieldRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, control);
        QFETCH(int, tab);
        TestFolder folder;
        QVariantMap team = validTeam();
        const QString stored = QString(256, QLatin1Char('x'));
        team[field] = stored;
        insertTeam(team);
        FormMAIN1& f = openScreen();
        MsgBox::expect(u("   「%1」の値が長すぎます。(256 文字、最大 255 文字)\r短くしてから登録してください。").arg(field),
                       MsgBox::Exclamation, MsgBox::AnsOK, u("KAIRON/Win"));
        click(f.登録);
        QCoreApplication::processEvents();
        VERIFY_BOXES();
        QCOMPARE(f.SSTab1[0]->currentIndex(), tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), control);
        QCOMPARE(teamField(field), stored);
        QVERIFY(teamField(u("登録日付")).isEmpty());
    }

    // 登録 pressed as a screen reader presses it leaves the focus in the box typed
    // into: the box is checked as leaving it checks it, its box shown, the focus and
    // the text kept and the stored organisation left as it was.
    void screenReaderRegisterChecksTheBoxInUse_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::newRow("name with a half-width letter") << u("団体名称") << u("ナギサ水泳a")
                                                       << u("半角文字が含まれています。全角文字で入力してください。")
                                                       << int(MsgBox::Information);
        QTest::newRow("kana with a full-width character") << u("txtDKana") << u("ﾅｷﾞｻ水")
                                                          << u("全角文字が含まれています。半角文字で入力してください。")
                                                          << int(MsgBox::Information);
        QTest::newRow("double quote in the address")
            << u("所在地1") << u("港区\"1")
            << u("   「\"」は、提出用のファイルに書き出せない文字です。別の文字に直して下さい。")
            << int(MsgBox::Exclamation);
    }
    void screenReaderRegisterChecksTheBoxInUse()
    {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(int, icon);
        TestFolder folder;
        insertTeam(validTeam());
        FormMAIN1& f = openScreen();
        auto* box = f.findChild<QLineEdit*>(control);
        type(box, typed);
        MsgBox::expect(message, MsgBox::Icon(icon));
        pressAsScreenReader(f.登録);
        processPendingEvents();
        VERIFY_BOXES();
        QCOMPARE(focused(), static_cast<QWidget*>(box));
        QCOMPARE(box->text(), typed);
        QCOMPARE(teamField(u("団体名")), u("ナギサ水泳クラブ"));
        QCOMPARE(teamField(u("団体名カナ")), validTeam().value(u("団体名カナ")).toString());
        QVERIFY(fieldOf(u("登録団体情報"), u("登録日付")).isNull());
    }

    // The boxes go into the organisation file: a character it cannot carry is refused
    // as the box is left (a wave dash typed is kept as the "～" the file carries).
    void fileCharactersWhenLeft_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("named");
        QTest::newRow("double quote in the address") << u("所在地1") << u("港区\"1") << u("港区\"1") << u("「\"」");
        QTest::newRow("yen sign in the phone") << u("代表TEL") << u("¥03") << u("¥03") << u("「¥」");
        QTest::newRow("emoji in a contact's address") << u("txtSbtAdress1") << u("港区😀") << u("港区😀") << u("「😀」");
        QTest::newRow("wave dash in the name") << u("団体名称") << u("ナギサ\u301C水泳") << u("ナギサ～水泳") << QString();
    }
    void fileCharactersWhenLeft()
    {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(QString, named);
        TestFolder folder;
        insertTeam(validTeam());
        FormMAIN1& f = openScreen();
        auto* box = f.findChild<QLineEdit*>(control);
        if (control.startsWith(u("txtSbt")))
            f.SSTab1[0]->setCurrentIndex(1);
        type(box, typed);
        QWidget* next = control.startsWith(u("txtSbt")) ? static_cast<QWidget*>(f.txtSbtTel) : f.登録番号;
        if (!named.isEmpty())
            MsgBox::expect(u("   %1は、提出用のファイルに書き出せない文字です。別の文字に直して下さい。").arg(named),
                           MsgBox::Exclamation, MsgBox::AnsOK, u("KAIRON/Win"));
        leaveTo(next);
        VERIFY_BOXES();
        QCOMPARE(box->text(), after);
        if (named.isEmpty()) {
            QCOMPARE(focused(), next);
        } else {
            QTRY_COMPARE(focused(), static_cast<QWidget*>(box));
            QCOMPARE(box->selectedText(), box->text());
        }
    }

    // With a real modal box: a field refused on the way to the register button takes
    // the focus back; the press that left the field is spent (the box took it), saves
    // nothing and does not leave the button pressed.
    void refusedLeaveSpendsTheClick()
    {
        TestFolder folder;
        insertTeam(validTeam());
        MsgBox::scriptEnd();
        FormMAIN1& f = openScreen();
        QStringList shown;
        QTimer closer;
        closer.setInterval(20);
        connect(&closer, &QTimer::timeout, this, [&shown, &f] {
            auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!m || !m->isVisible() || !QTest::qWaitForWindowActive(m))
                return;
            shown << m->text();
            m->done(QMessageBox::Ok);
            f.activateWindow();
            (void)QTest::qWaitForWindowActive(&f);
        });
        closer.start();

        type(f.団体名称, u("ナギサa"));
        QTest::mousePress(f.登録, Qt::LeftButton);
        QTRY_COMPARE(shown, QStringList{u("半角文字が含まれています。全角文字で入力してください。")});
        QTRY_COMPARE(focused(), static_cast<QWidget*>(f.団体名称));
        QCOMPARE(f.団体名称->selectedText(), u("ナギサa"));
        QVERIFY(!f.登録->isDown());
        QTest::mouseRelease(f.登録, Qt::LeftButton);
        processPendingEvents();
        closer.stop();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(teamField(u("団体名")), u("ナギサ水泳クラブ"));
        QVERIFY(fieldOf(u("登録団体情報"), u("登録日付")).isNull());
    }

    // The number changed and saved: the athletes of the old number follow on Yes.
    void numberChangeCarriedToSwimmers()
    {
        TestFolder folder;
        insertTeam(validTeam());
        for (const char* n : {"一郎", "二郎", "三郎"})
            insertSwimmer(u("13001"), u(n), u("1"), u("1990/01/0%1").arg(qstrlen(n)));
        insertSwimmer(u("13999"), u("他団体"));
        FormMAIN1& f = openScreen();
        const QString question = u("団体番号が変更されました。競技者の団体番号も変更しますか?");

        // No: nothing is renumbered, neither the athletes nor the record, and the
        // next save asks again.
        type(f.団体番号, u("14001"));
        MsgBox::expect(question, MsgBox::Information, MsgBox::AnsNo);
        MsgBox::expect(TeamRows::renumberDeclinedText(u("13001")), MsgBox::Information);
        click(f.登録);
        VERIFY_BOXES();
        QCOMPARE(countRows(u("競技者情報"), u("団体番号 = '13001'")), 3);
        QCOMPARE(teamField(u("団体名"), u("13001")), u("ナギサ水泳クラブ"));
        QCOMPARE(countRows(u("登録団体情報")), 1);
        QCOMPARE(countRows(u("登録団体情報"), u("団体番号 = '14001'")), 0);
        QCOMPARE(state().LoadedTeamNo, u("13001"));
        QCOMPARE(state().CurrentTeamNo, u("13001"));

        MsgBox::expect(question, MsgBox::Information, MsgBox::AnsYes);
        expectMessage(QStringLiteral("I010"));
        MsgBox::expect(u("競技者の団体番号を変更しました。"), MsgBox::Information);
        click(f.登録);
        VERIFY_BOXES();
        QCOMPARE(countRows(u("競技者情報"), u("団体番号 = '14001'")), 3);
        QCOMPARE(countRows(u("競技者情報"), u("団体番号 = '13999'")), 1);
        QCOMPARE(state().LoadedTeamNo, u("14001"));

        // Again, to a number no athlete has... from one no athlete has.
        type(f.団体番号, u("15001"));
        MsgBox::expect(question, MsgBox::Information, MsgBox::AnsYes);
        expectMessage(QStringLiteral("I010"));
        MsgBox::expect(u("競技者の団体番号を変更しました。"), MsgBox::Information);
        click(f.登録);
        VERIFY_BOXES();
        Db(DbFile::Main).execute(u("DELETE FROM 競技者情報 WHERE 団体番号 = '15001'"));
        type(f.団体番号, u("16001"));
        MsgBox::expect(question, MsgBox::Information, MsgBox::AnsYes);
        expectMessage(QStringLiteral("I010"));
        MsgBox::expect(u("競技者データはありませんでした。"), MsgBox::Information);
        click(f.登録);
        VERIFY_BOXES();
        QCOMPARE(state().CurrentTeamNo, u("16001"));
    }

    // No question in the mode started with a number, nor when the page was filled
    // while the number was blank; a refused save asks nothing either.
    void noNumberQuestion()
    {
        {
            TestFolder folder;
            insertTeam(validTeam());
            state().StartedWithTeamArg = true;
            state().NormalStart = false;
            state().CurrentTeamNo = u("13001");
            FormMAIN1& f = openScreen();
            type(f.団体番号, u("14001"));
            expectMessage(QStringLiteral("I010"));
            MsgBox::expect(TeamRows::addedBesideText(u("14001"), u("13001")), MsgBox::Information);
            click(f.登録);
            VERIFY_BOXES();
            // That mode saves the row of the page's number: a new row, with the
            // default initial password and a use date of its own; the program
            // goes on working on 13001.
            QCOMPARE(countRows(u("登録団体情報")), 2);
            QCOMPARE(teamField(u("機密保護"), u("14001")), Settings::defaultSystemPassword());
            QCOMPARE(teamField(u("使用日付"), u("14001")), Clock::todayText());
            QCOMPARE(state().CurrentTeamNo, u("13001"));
            QCOMPARE(f.団体番号->text(), u("13001"));
            QCOMPARE(teamField(u("機密保護"), u("13001")), u("QRTP"));
            QCOMPARE(teamField(u("登録日付"), u("13001")), QString());
        }
        {
            TestFolder folder;
            QVariantMap blank = validTeam(u("     "));
            insertTeam(blank);
            FormMAIN1& f = openScreen();
            QCOMPARE(state().LoadedTeamNo, QString());
            type(f.団体番号, u("14001"));
            expectMessage(QStringLiteral("I010"));
            click(f.登録);
            VERIFY_BOXES();
            QCOMPARE(countRows(u("登録団体情報")), 1);
            QCOMPARE(teamField(u("団体名"), u("14001")), u("ナギサ水泳クラブ"));
        }
    }

    void deleteTeam()
    {
        TestFolder folder;
        insertTeam(validTeam());
        insertSwimmer(u("13001"), u("一郎"));
        FormMAIN1& f = openScreen();
        f.SSTab1[0]->setCurrentIndex(1);
        click(f.optSyubetu[2]);
        QCOMPARE(f.Label17->text(), u("1"));

        // A number with no row.
        type(f.団体番号, u("99999"));
        expectMessage(QStringLiteral("I122"));
        click(f.Command12);
        VERIFY_BOXES();
        QCOMPARE(countRows(u("登録団体情報")), 1);
        QCOMPARE(focused(), static_cast<QWidget*>(f.団体番号));

        // Cancelled.
        type(f.団体番号, u("13001"));
        MsgBox::expect(MsgBox::Expected{TeamRows::deleteQuestion(u("13001"), u("ナギサ水泳クラブ")), MsgBox::Question, u("削除確認メッセージ"),
                                        MsgBox::AnsCancel});
        click(f.Command12);
        VERIFY_BOXES();
        QCOMPARE(countRows(u("登録団体情報")), 1);

        // Confirmed.
        MsgBox::expect(MsgBox::Expected{TeamRows::deleteQuestion(u("13001"), u("ナギサ水泳クラブ")), MsgBox::Question, u("削除確認メッセージ"),
                                        MsgBox::AnsOK});
        expectMessage(QStringLiteral("I101"));
        MsgBox::expect(TeamRows::deletedNotice(), MsgBox::Information);
        click(f.Command12);
        VERIFY_BOXES();
        QCOMPARE(countRows(u("登録団体情報")), 0);
        QCOMPARE(countRows(u("競技者情報")), 1);
        const ProgramState& s = state();
        // The program stays on the deleted number, which no record carries.
        QCOMPARE(s.CurrentTeamNo, u("13001"));
        QCOMPARE(s.LoggedIn, u("0"));
        QCOMPARE(s.ResponsibleDisciplineNo, 0);
        QCOMPARE(s.TeamRegStatus, u("0"));
        QCOMPARE(focused(), static_cast<QWidget*>(f.団体番号));
        for (QLineEdit* b : {f.団体番号, f.団体名称, f.txtDKana, f.団体名略, f.カナ名称, f.代表者名, f.代表TEL, f.所在地1,
                             f.所在地2, f.広報者名, f.広報TEL, f.広報住所1, f.広報住所2, f.公認コーチ氏名, f.登録番号})
            QVERIFY2(b->text().isEmpty(), qPrintable(b->objectName()));
        QCOMPARE(f.種別->currentIndex(), 0);
        QCOMPARE(f.代表郵便->zp(), u("___-____"));
        QCOMPARE(f.広報郵便->zp(), u("___-____"));
        QCOMPARE(f.Label14->text(), QString());
        QCOMPARE(f.Label17->text(), u("0"));
        for (QCheckBox* c : f.Check7)
            QVERIFY(!c->isChecked());
        // The contact tab shows 競泳, empty.
        QVERIFY(f.optSyubetu[0]->isChecked());
        QCOMPARE(f.currentDiscipline, 0);
        QCOMPARE(f.txtSbtName->text(), QString());
        QCOMPARE(f.ucSbtZip->zp(), u("___-____"));
        QCOMPARE(s.ContactName[0], QString());
        // The organisation buttons are off; the system menu stays usable.
        for (QPushButton* b : {f.競技者登録, f.印刷機能, f.競技会参加, f.基本環境設定, f.Command12})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(f.基本機能2->isEnabled());
        QVERIFY(f.登録団体情報->isEnabled());

        // A new organisation saved: a new row, and the buttons on again.
        FormMAIN1& g = f;
        fillPage(g, u("21001"), 1, u("連絡　者"));
        // 競泳 still shows as the responsible contact: the delete keeps that setting.
        QVERIFY(g.optSbtSekinin->isChecked());
        // Nothing is loaded: the record is a new one, no renumbering asked; the
        // deleted number's athletes stay under it. The user is told the record's
        // password is the initial one.
        expectMessage(QStringLiteral("I010"));
        MsgBox::expect(TeamRows::addedText(u("21001")), MsgBox::Information);
        click(g.登録);
        VERIFY_BOXES();
        QCOMPARE(countRows(u("競技者情報"), u("団体番号 = '13001'")), 1);
        QCOMPARE(countRows(u("登録団体情報")), 1);
        QCOMPARE(state().CurrentTeamNo, u("21001"));
        QCOMPARE(teamField(u("機密保護"), u("21001")), Settings::defaultSystemPassword());
        for (QPushButton* b : {g.競技者登録, g.印刷機能, g.競技会参加, g.基本環境設定, g.Command12})
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    }

    // The header shows the organisation as saved at once: after its first save, and
    // after a later save that changes its names.
    void headerShowsTheSavedTeam()
    {
        TestFolder folder;
        insertSwimmer(u("21001"), u("先の選手"));
        FormMAIN1& f = openScreen();
        QCOMPARE(f.Label14->text(), QString());
        fillPage(f, u("21001"), 1, u("連絡　者"));
        if (!f.optSbtSekinin->isChecked())
            click(f.optSbtSekinin);
        expectMessage(QStringLiteral("I010"));
        // The record made afresh: its password is the initial one, and the user is told.
        MsgBox::expect(TeamRows::addedText(u("21001")), MsgBox::Information);
        click(f.登録);
        VERIFY_BOXES();
        QCOMPARE(countRows(u("登録団体情報")), 1);
        QCOMPARE(f.Label14->text(), u("21001"));
        QCOMPARE(f.Label15->text(), u("ナギサ"));
        QCOMPARE(f.Label16->text(), u("ナギサ水泳クラブ"));
        QCOMPARE(f.Label18->text(), u("渚　太郎"));
        QCOMPARE(f.Label17->text(), u("1"));

        f.SSTab1[0]->setCurrentIndex(0);
        type(f.団体名称, u("新ナギサ水泳クラブ"));
        type(f.団体名略, u("  新ナギサ "));
        type(f.代表者名, u("渚　次郎"));
        expectMessage(QStringLiteral("I010"));
        click(f.登録);
        VERIFY_BOXES();
        QCOMPARE(f.Label15->text(), u("新ナギサ"));
        QCOMPARE(f.Label16->text(), u("新ナギサ水泳クラブ"));
        QCOMPARE(f.Label18->text(), u("渚　次郎"));
    }

    // The save writes the organisation that is loaded, never another one.
    void saveWritesTheLoadedRow()
    {
        {
            TestFolder folder;
            QVariantMap first = validTeam(u("13001"));
            first.insert(u("団体名"), u("第一団体"));
            insertTeam(first);
            QVariantMap second = validTeam(u("14001"));
            second.insert(u("団体名"), u("第二団体"));
            insertTeam(second);
            FormMAIN1& f = openScreen();
            // The first organisation (the installation's own) is loaded.
            QCOMPARE(f.団体番号->text(), u("13001"));
            type(f.団体名称, u("第一団体改"));
            expectMessage(QStringLiteral("I010"));
            click(f.登録);
            VERIFY_BOXES();
            QCOMPARE(teamField(u("団体名"), u("13001")), u("第一団体改"));
            QCOMPARE(teamField(u("団体名"), u("14001")), u("第二団体"));
        }
        {
            // The fresh record not yet numbered, alone in the table.
            TestFolder folder;
            insertTeam(validTeam(u("     ")));
            FormMAIN1& f = openScreen();
            QCOMPARE(state().CurrentTeamNo, QString());
            type(f.団体番号, u("15001"));
            expectMessage(QStringLiteral("I010"));
            click(f.登録);
            VERIFY_BOXES();
            QCOMPARE(countRows(u("登録団体情報")), 1);
            QCOMPARE(countRows(u("登録団体情報"), u("団体番号 = '15001'")), 1);
        }
        {
            // After the loaded organisation was deleted, a save adds a row.
            TestFolder folder;
            insertTeam(validTeam(u("13001")));
            insertTeam(validTeam(u("14001")));
            const auto team14001 = [] {
                return rowsText(u("SELECT quote(団体名) AS c0, quote(機密保護) AS c1, quote(使用回数) AS c2, quote(登録日付) AS c3 "
                                  "FROM 登録団体情報 WHERE 団体番号 = '14001'"),
                                4);
            };
            const QString second14001 = team14001();
            FormMAIN1& f = openScreen();
            MsgBox::expectAny(MsgBox::AnsOK);
            expectMessage(QStringLiteral("I101"));
            MsgBox::expect(TeamRows::deletedNotice(), MsgBox::Information);
            click(f.Command12);
            VERIFY_BOXES();
            QCOMPARE(countRows(u("登録団体情報")), 1);
            // Loaded again, the page finds no record: 14001 is not taken in its place.
            QVERIFY(!f.reloadTeam());
            QCOMPARE(state().CurrentTeamNo, u("13001"));
            fillPage(f, u("16001"), 1, u("連絡　者"));
            expectMessage(QStringLiteral("I010"));
            MsgBox::expect(TeamRows::addedText(u("16001")), MsgBox::Information);
            click(f.登録);
            VERIFY_BOXES();
            QCOMPARE(countRows(u("登録団体情報")), 2);
            QCOMPARE(team14001(), second14001);
            QCOMPARE(state().CurrentTeamNo, u("16001"));
        }
    }

    // A save of a changed number killed while its athletes move: the next start
    // finds the organisation under its old number with every athlete, none left
    // under a number that no organisation holds; the save done again ends as an
    // uninterrupted one.
    void killedNumberChangeLeavesNoSwimmerBehind()
    {
        TestFolder folder;
        Clock::setFixed(kNow);
        insertTeam(validTeam());
        Db(DbFile::Main).execute(u("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 3000) "
                                   "INSERT INTO 競技者情報 (団体番号, 氏名漢字, 男女性別, 生年月日) "
                                   "SELECT '13001', '選手' || n, '1', '2000/01/01' FROM k"));
        ProgramState& s = state();
        s.ResponsibleDisciplineText = u("0");
        s.ContactName[0] = u("競泳　一郎");
        s.CurrentTeamNo = u("13001");
        TeamPageValues v = validPage();
        v.団体番号 = u("14001");
        const MAINADD1::SwimmerMove move{u("13001"), [](const Question&) { return int(MsgBox::AnsYes); }};

        TimedParts::setPartMsForTest(0); // the count told after every slice of athletes
        const bool killed = runKilled([&](const std::function<void()>& kill) {
            WorkProgress::listen([&](int done, int) {
                if (done > 0)
                    kill();
            });
            MAINADD1::SaveTeamRecord(v, move);
        });
        TimedParts::setPartMsForTest(-1);
        QVERIFY(killed);
        QCOMPARE(countRows(u("登録団体情報"), u("団体番号 = '13001'")), 1);
        QCOMPARE(countRows(u("登録団体情報")), 1);
        QCOMPARE(countRows(u("競技者情報"), u("団体番号 = '13001'")), 3000);

        const MAINADD1::TeamSaveResult r = MAINADD1::SaveTeamRecord(v, move);
        QVERIFY(r.saved());
        QCOMPARE(r.moved, std::optional<long>(3000));
        QCOMPARE(countRows(u("登録団体情報"), u("団体番号 = '14001'")), 1);
        QCOMPARE(countRows(u("登録団体情報")), 1);
        QCOMPARE(countRows(u("競技者情報"), u("団体番号 = '14001'")), 3000);
        QCOMPARE(s.CurrentTeamNo, u("14001"));
    }

    // A write that fails leaves CurrentTeamNo and TeamNo as they were, and the
    // athletes under their number although the move was agreed: the record and the
    // move are one unit.
    void failedWriteKeepsTheCurrentNumber()
    {
        TestFolder folder;
        insertTeam(validTeam());
        insertSwimmer(u("13001"), u("一郎"));
        Db(DbFile::Main).execute(
            u("CREATE TRIGGER refuse BEFORE UPDATE ON 登録団体情報 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        FormMAIN1& f = openScreen();
        type(f.団体番号, u("14001"));
        MsgBox::expect(u("団体番号が変更されました。競技者の団体番号も変更しますか?"), MsgBox::Information, MsgBox::AnsYes);
        MsgBox::Expected box;
        box.anyText = true;
        box.icon = MsgBox::Information;
        MsgBox::expect(box);
        click(f.登録);
        VERIFY_BOXES();
        QVERIFY(MsgBox::shownBoxes().back().text.endsWith(u("\n\nMAINADD1::SaveTeamRecord")));
        QCOMPARE(state().CurrentTeamNo, u("13001"));
        QCOMPARE(state().TeamNo, u("13001"));
        QCOMPARE(countRows(u("競技者情報"), u("団体番号 = '13001'")), 1);
    }
};

QTEST_MAIN(TestTeamPage)
#include "tst_teampage.moc"
