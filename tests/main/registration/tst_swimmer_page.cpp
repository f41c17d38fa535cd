// The athlete page of the registration screen, driven through the screen: the
// validation, the same-person and overwrite questions, the full write and reload of
// an athlete, the picker, the delete, the recount and the field checks.
#include "ScreenProbe.h"
#include "SwimmerPage.h"
#include "Clock.h"
#include "Database.h"
#include "FailingDisk.h"
#include "FieldChecks.h"
#include "InfoDialogs.h"
#include "RegistrationKit.h"
#include "Sjis.h"
#include "SwimmerPassword.h"
#include "SwimmerPicker.h"
#include "SwimmerValues.h"
#include "Text.h"
#include "UCTIMEORG1.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QListView>
#include <QStyleOptionComboBox>
#include <QClipboard>
#include <QtTest>

using kit::badRegNo;
using kit::goodRegNo;
using kit::u;

namespace {

const QString kTeam = QStringLiteral("13001");
const QString kWarnTitle = QStringLiteral("KAIRON/Win");

// The test's organisation, its athlete page in view (the menu button 競技者登録).
SwimmerPage& openSwimmerPage()
{
    FormMAIN1& f = kit::openScreen();
    kit::click(f.競技者登録);
    QCoreApplication::processEvents();
    return *f.swimmerPage;
}

FormMAIN1& screen() { return Forms::load<FormMAIN1>(); }

void prepare()
{
    Clock::setFixed(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
    kit::insertTeam(kit::validTeam(kTeam));
    state().CurrentTeamNo = kTeam;
}


// An athlete row with the given fields (SeqNo as the database gives it).
long long insertSwimmer(const QVariantMap& fields) { return kit::insertRow(u("競技者情報"), fields); }

// 山田 太郎, male, born 2010/05/06, of the test's organisation.
QVariantMap yamada(const QString& team = kTeam)
{
    return {{u("団体番号"), team},          {u("氏名漢字"), u("山田　太郎　　　")}, {u("氏名境界"), u("2")},
            {u("氏名カナ"), u("ﾔﾏﾀﾞ ﾀﾛｳ")}, {u("男女性別"), u("1")},                {u("生年月日"), u("2010/05/06")},
            {u("主副登録"), u("1")},        {u("選手学種"), u("1")},                {u("選手学年"), u("4")},
            {u("選手種目"), u("1     ")},   {u("登録番号"), u("")},                 {u("異動済み"), u("0")}};
}

// Three athletes of the organisation, 一, 二 and 三, in this order.
void insertOneTwoThree()
{
    for (const auto& [kanji, kana] : {std::pair{"一", "ｱ"}, std::pair{"二", "ｲ"}, std::pair{"三", "ｳ"}})
        insertSwimmer({{u("団体番号"), kTeam}, {u("氏名漢字"), u(kanji)}, {u("男女性別"), u("1")}, {u("氏名カナ"), u(kana)}});
}

QString swimmerField(long long seq, const QString& field)
{
    return fieldOf(u("競技者情報"), field, QStringLiteral("SeqNo = %1").arg(seq)).toString();
}

// Puts a page that passes every rule: 山田 太郎, male, 2010/05/06, 小学 4, 主登録, 競泳.
void fillValid(SwimmerPage& p)
{
    p.FM1TRNO->setText(goodRegNo());
    p.氏名漢字1->setText(u("山田"));
    p.氏名漢字2->setText(u("太郎"));
    p.氏名カナ1->setText(u("ﾔﾏﾀﾞ"));
    p.氏名カナ2->setText(u("ﾀﾛｳ"));
    p.Option1[0]->setChecked(true);
    p.FM1YYYY->setText(u("2010"));
    p.FM1MMMM->setText(u("05"));
    p.FM1DDDD->setText(u("06"));
    p.Combo4->setCurrentIndex(1);
    p.Label12->setText(u("4"));
    p.Option3[0]->setChecked(true);
    p.Check1[0]->setChecked(true);
}

// The focus back on a box that has no check of its own, so that a click leaves
// nothing that checks itself.
void focusNeutral(SwimmerPage& p)
{
    p.setCurrentIndex(0);
    p.Text6->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
}

// A change of one control of the page: "name=value". Option groups and check
// boxes take "none"; Combo4 takes its index.
void apply(SwimmerPage& p, const QString& change)
{
    const QString name = change.section('=', 0, 0);
    const QString value = change.section('=', 1);
    if (name == u("Option1")) {
        for (QRadioButton* b : p.Option1) {
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        }
    } else if (name == u("Option3")) {
        for (QRadioButton* b : p.Option3) {
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        }
    } else if (name == u("Check1")) {
        for (QCheckBox* c : p.Check1)
            c->setChecked(false);
    } else if (name == u("Combo4")) {
        p.Combo4->setCurrentIndex(value.toInt());
    } else if (auto* e = p.findChild<QLineEdit*>(name)) {
        e->setText(value);
    } else {
        qWarning("unknown change %s", qPrintable(change));
    }
}

// Expects a fixed warning box of the athlete page.
void expectWarning(const QString& text, int answer = MsgBox::AnsOK)
{
    MsgBox::expect(text, MsgBox::Exclamation, answer, kWarnTitle);
}

// Types into a time box as the user does and leaves it with the tab key.
void typeTime(SwimmerPage& p, int box, const QString& text)
{
    QLineEdit* b = p.timeBoxes[box]->box();
    b->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    b->selectAll();
    QTest::keyClicks(b, text);
    QTest::keyClick(b, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

// A stored time string with the given eight-character times at their events (1-22).
QString timeString(const std::map<int, QString>& events)
{
    QString s = Text::spaces(176);
    for (const auto& [e, t] : events)
        s.replace((e - 1) * 8, 8, t);
    return s;
}

// yamada() with the boxes beyond the required ones filled as well: e-mail, home
// address, phone and postal code, blood type, foot size, nationality, a long-course
// time and a mid-year transfer.
QVariantMap yamadaInFull()
{
    QVariantMap full = yamada();
    full[u("選手EMID")] = u("a@b.jp");
    full[u("自宅住前")] = u("港区1-2");
    full[u("自宅電話")] = u("03-1234");
    full[u("自宅郵便")] = u("123-4567");
    full[u("選手血液")] = u("0");
    full[u("選手足長")] = u("24.5");
    full[u("選手国籍")] = u("02");
    full[u("長水TIME")] = timeString({{3, u("   58.40")}});
    full[u("期中異動")] = u("1");
    return full;
}

QStringList pickerItems()
{
    QStringList items;
    for (int i = 0; i < screen().選手検索->count(); ++i)
        items << screen().選手検索->itemText(i);
    return items;
}

// Picks an item of the picker as the user does.
void pick(int index)
{
    QComboBox* c = screen().選手検索;
    c->setCurrentIndex(index);
    emit c->activated(index);
    QCoreApplication::processEvents();
}

// The page's values as one text, to compare two pages.
QString pageText(const SwimmerPageValues& v)
{
    QStringList t{v.regNo, v.oldRegNo, v.kanjiFamily, v.kanjiGiven, v.kanaFamily, v.kanaGiven, QString::number(v.sex),
                  v.year, v.month, v.day, QString::number(v.category), v.grade, QString::number(v.regKind),
                  v.otherTeam, QString::number(v.idCard), QString::number(v.midYearTransfer), v.password,
                  QString::number(v.transferredOut), v.workZip, v.workAddress1, v.workAddress2, v.workPhone,
                  v.homeZip, v.homeAddress1, v.homeAddress2, v.homePhone, v.email, v.mobile, v.height, v.weight,
                  QString::number(v.blood), QString::number(v.footSize), QString::number(v.nationality)};
    for (bool d : v.disciplines)
        t << QString::number(d);
    return t.join(u("|"));
}

// Another program holding the main database for as long as this lives: its own
// connection with the file locked exclusively, as the other program locks it.
class OtherProgramHoldsTheDatabase {
public:
    explicit OtherProgramHoldsTheDatabase(const TestFolder& folder) : db_(folder.file(u("Data/MINAMODB.mdb")))
    {
        for (const char* sql : {"PRAGMA locking_mode=EXCLUSIVE", "BEGIN EXCLUSIVE", "COMMIT"})
            Query(db_, QString::fromLatin1(sql)).exec();
    }

private:
    PrivateDb db_;
};

// Pastes a text into a box as the user does: the clipboard, then Ctrl+V in the box.
void pasteInto(QLineEdit* box, const QString& text)
{
    box->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    box->selectAll();
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

QString focusName()
{
    QWidget* w = kit::focused();
    return w ? w->objectName() : QString();
}

} // namespace

class TestSwimmerPage : public QObject {
    Q_OBJECT
private slots:
    // ---- validation -----------------------------------------------------------------
    // changes: "control=value" applied to a page that passes; report: a message code,
    // a warning text, or empty when the page passes and is saved.
    // The picker's list opens as a plain list of rows of one height (only the rows
    // in view are laid out), wide enough for every athlete's name and birth date,
    // the SeqNo behind the 30 blanks out of sight; assistive tools hear the picker's
    // own name, not the caption of the frame around it.
    void pickerListFitsItsItems()
    {
        TestFolder folder;
        prepare();
        insertSwimmer(yamada());
        // A name that fills its sixteen characters.
        insertSwimmer({{u("団体番号"), kTeam}, {u("氏名漢字"), u("長谷川　左右衛門之助右衛門介太郎")}, {u("氏名境界"), u("3")},
                       {u("男女性別"), u("2")}, {u("生年月日"), u("2011/12/24")}, {u("氏名カナ"), u("ﾊｾｶﾞﾜ ｻｴﾓﾝ")}});
        openSwimmerPage();
        FormMAIN1& f = screen();
        QComboBox* picker = f.選手検索;
        QCOMPARE(picker->count(), 2);
        auto* list = qobject_cast<QListView*>(picker->view());
        QVERIFY(list);
        QVERIFY(list->uniformItemSizes());
        QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QStyleOptionComboBox option;
        option.initFrom(picker);
        QCOMPARE(picker->style()->styleHint(QStyle::SH_ComboBox_Popup, &option, picker), 0);

        picker->showPopup();
        QCoreApplication::processEvents();
        QWidget* popup = list->parentWidget();
        QVERIFY(popup->isVisible());
        const QFontMetrics metrics(list->font());
        // Every name and birth date in full as far as no item's SeqNo comes into
        // sight; the SeqNo of each lies beyond the edge.
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        int hiddenFrom = INT_MAX;
        for (int i = 0; i < picker->count(); ++i) {
            const QString item = picker->itemText(i);
            const QString beforeSeqNo = item.left(item.lastIndexOf(QLatin1Char(' ')) + 1);
            hiddenFrom = std::min(hiddenFrom, metrics.horizontalAdvance(beforeSeqNo) + margin);
            QVERIFY2(list->viewport()->width() <= metrics.horizontalAdvance(beforeSeqNo) + margin, qPrintable(item + QString::number(list->viewport()->width()) + u(" ") + QString::number(metrics.horizontalAdvance(beforeSeqNo)) + u(" ") + QString::number(popup->width()) + u(" ") + QString::number(picker->width())));
        }
        for (int i = 0; i < picker->count(); ++i) {
            const QString item = picker->itemText(i);
            const QString shown = item.left(item.lastIndexOf(Text::spaces(30)));
            QVERIFY2(list->viewport()->width() >= std::min(metrics.horizontalAdvance(shown), hiddenFrom - margin),
                     qPrintable(shown));
        }
        QVERIFY(popup->width() > picker->width());
        grabScreen(f, u("swimmer_picker_frame"));
        grabScreen(*popup, u("swimmer_picker_list"));
        picker->hidePopup();

        for (QWidget* w : {static_cast<QWidget*>(picker), static_cast<QWidget*>(list)}) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            QVERIFY(a);
            QCOMPARE(a->text(QAccessible::Name), u("選手検索"));
        }
    }

    void validation_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("focus");
        const QString gradeWarning = kit::gradeWarning;
        QTest::newRow("registration number of six") << QStringList{"FM1TRNO=123456"} << "E107" << "FM1TRNO";
        QTest::newRow("registration number with wrong check digit")
            << QStringList{"FM1TRNO=" + badRegNo()} << kit::checkDigitWarning << "FM1TRNO";
        QTest::newRow("registration number of seven blanks") << QStringList{"FM1TRNO=       "} << "" << "";
        QTest::newRow("registration number empty") << QStringList{"FM1TRNO="} << "" << "";
        QTest::newRow("old number of eleven") << QStringList{"Text11=12345678901"} << kit::oldNumberWarning << "Text11";
        QTest::newRow("old number of twelve blanks") << QStringList{"Text11=            "} << "" << "";
        QTest::newRow("old number of twelve") << QStringList{"Text11=abcdefghijkl"} << "" << "";
        QTest::newRow("family name of eight blanks") << QStringList{"氏名漢字1=        "} << "E100" << "氏名漢字1";
        QTest::newRow("family name of three blanks") << QStringList{"氏名漢字1=   "} << "E100" << "氏名漢字1";
        QTest::newRow("family name of full-width blanks") << QStringList{"氏名漢字1=　　"} << "E100" << "氏名漢字1";
        QTest::newRow("given name empty") << QStringList{"氏名漢字2="} << "E100" << "氏名漢字2";
        QTest::newRow("given name blank") << QStringList{"氏名漢字2= "} << "E100" << "氏名漢字2";
        QTest::newRow("kana family of blanks") << QStringList{"氏名カナ1=        "} << "E102" << "氏名カナ1";
        QTest::newRow("kana given empty") << QStringList{"氏名カナ2="} << "E102" << "氏名カナ2";
        QTest::newRow("kana boxes full: past the stored kana name")
            << QStringList{"氏名カナ1=ｱｲｳｴｵｶｷｸ", "氏名カナ2=ｹｺｻｼｽｾｿﾀ"} << kit::kanaLengthWarning << "氏名カナ2";
        QTest::newRow("kana of fifteen") << QStringList{"氏名カナ1=ｱｲｳｴｵｶｷｸ", "氏名カナ2=ｹｺｻｼｽｾｿ"} << "" << "";
        QTest::newRow("no sex: focus on the registration number") << QStringList{"Option1=none"} << "E101" << "FM1TRNO";
        QTest::newRow("year of three") << QStringList{"FM1YYYY=201"} << "E112" << "FM1YYYY";
        QTest::newRow("year of blanks") << QStringList{"FM1YYYY=    "} << "E112" << "FM1YYYY";
        QTest::newRow("month of one") << QStringList{"FM1MMMM=5"} << "E112" << "FM1MMMM";
        QTest::newRow("day empty") << QStringList{"FM1DDDD="} << "E112" << "FM1DDDD";
        QTest::newRow("day of blanks") << QStringList{"FM1DDDD=  "} << "E112" << "FM1DDDD";
        QTest::newRow("no school category") << QStringList{"Combo4=-1"} << "E120" << "Combo4";
        QTest::newRow("elementary without grade") << QStringList{"Label12="} << "E105" << "Label12";
        QTest::newRow("technical college without grade") << QStringList{"Combo4=6", "Label12="} << "E105" << "Label12";
        QTest::newRow("elementary grade 7") << QStringList{"Label12=7"} << gradeWarning << "Label12";
        QTest::newRow("elementary grade 0") << QStringList{"Label12=0"} << gradeWarning << "Label12";
        QTest::newRow("junior high grade 4") << QStringList{"Combo4=2", "Label12=4"} << gradeWarning << "Label12";
        QTest::newRow("high school grade 3") << QStringList{"Combo4=3", "Label12=3"} << "" << "";
        QTest::newRow("university grade 9") << QStringList{"Combo4=4", "Label12=9"} << "" << "";
        QTest::newRow("general without grade") << QStringList{"Combo4=5", "Label12="} << "" << "";
        QTest::newRow("no registration kind") << QStringList{"Option3=none"} << "E211" << "Option3(0)";
        QTest::newRow("password of three") << QStringList{"Text3=123"} << "E173" << "Text3";
        QTest::newRow("password with a letter") << QStringList{"Text3=12a4"} << "E173" << "Text3";
        QTest::newRow("password of full-width digits") << QStringList{"Text3=１２３４"} << "E173" << "Text3";
        QTest::newRow("password 0000") << QStringList{"Text3=0000"} << "" << "";
        QTest::newRow("no discipline") << QStringList{"Check1=none"} << "E121" << "Check1(0)";
    }
    void validation()
    {
        QFETCH(QStringList, changes);
        QFETCH(QString, report);
        QFETCH(QString, focus);
        TestFolder folder;
        prepare();
        SwimmerPage& p = openSwimmerPage();
        fillValid(p);
        for (const QString& c : changes)
            apply(p, c);
        focusNeutral(p);
        const bool passes = report.isEmpty();
        if (passes)
            kit::expectMessage(u("I010"));
        else if (report.size() == 4 && report[0] == 'E')
            kit::expectMessage(report);
        else
            expectWarning(report);
        kit::click(screen().登録);
        QCoreApplication::processEvents();
        VERIFY_BOXES();
        QCOMPARE(countRows(u("競技者情報")), passes ? 1 : 0);
        QCOMPARE(state().ErrorCount, passes ? 0 : 1);
        if (!passes)
            QCOMPARE(focusName(), focus);
    }

    // ---- same person and overwrite ----------------------------------------------------
    void samePersonYesOverwritesThatSwimmer()
    {
        TestFolder folder;
        prepare();
        const long long other = insertSwimmer({{u("団体番号"), kTeam}, {u("氏名漢字"), u("佐藤　花子　　　")},
                                               {u("男女性別"), u("2")}, {u("生年月日"), u("2010/05/06")}});
        QVariantMap row = yamada();
        row[u("選手血液")] = u("1");
        const long long same = insertSwimmer(row);
        SwimmerPage& p = openSwimmerPage();
        fillValid(p);
        p.Text2->setText(u("new@example.jp"));
        focusNeutral(p);
        MsgBox::expect(kit::samePersonQuestion("山田", "太郎"), MsgBox::Exclamation, MsgBox::AnsYes, kWarnTitle);
        kit::expectMessage(u("I010"));
        kit::click(screen().登録);
        VERIFY_BOXES();
        QCOMPARE(state().ErrorCount, 0);
        QCOMPARE(countRows(u("競技者情報")), 2);
        QCOMPARE(swimmerField(same, u("選手EMID")), u("new@example.jp"));
        QCOMPARE(swimmerField(same, u("登録番号")), goodRegNo());
        // No blood type chosen: the overwritten row keeps its own.
        QCOMPARE(swimmerField(same, u("選手血液")), u("1"));
        QCOMPARE(swimmerField(other, u("選手EMID")), QString());
        QCOMPARE(screen().Label17->text(), u("2"));
    }

    void samePersonNoSavesNothing()
    {
        TestFolder folder;
        prepare();
        const long long same = insertSwimmer(yamada());
        SwimmerPage& p = openSwimmerPage();
        fillValid(p);
        p.Text2->setText(u("new@example.jp"));
        focusNeutral(p);
        MsgBox::expect(kit::samePersonQuestion("山田", "太郎"), MsgBox::Exclamation, MsgBox::AnsNo, kWarnTitle);
        kit::click(screen().登録);
        VERIFY_BOXES();
        QCOMPARE(state().ErrorCount, 1);
        QCOMPARE(focusName(), u("氏名漢字1"));
        QCOMPARE(countRows(u("競技者情報")), 1);
        QCOMPARE(swimmerField(same, u("選手EMID")), QString());
    }

    // A picked athlete whose birth date was changed: the overwrite question.
    void overwriteQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("stillPicked");
        QTest::newRow("yes overwrites the picked athlete") << int(MsgBox::AnsYes) << 2 << false;
        QTest::newRow("no adds a new athlete") << int(MsgBox::AnsNo) << 3 << false;
        QTest::newRow("cancel writes nothing") << int(MsgBox::AnsCancel) << 2 << true;
    }
    void overwriteQuestion()
    {
        QFETCH(int, answer);
        QFETCH(int, rows);
        QFETCH(bool, stillPicked);
        TestFolder folder;
        prepare();
        insertSwimmer({{u("団体番号"), kTeam}, {u("氏名漢字"), u("佐藤　花子　　　")}, {u("氏名境界"), u("2")},
                       {u("男女性別"), u("2")}, {u("生年月日"), u("2009/01/02")}, {u("氏名カナ"), u("ｻﾄｳ ﾊﾅｺ")}});
        const long long picked = insertSwimmer(yamada());
        SwimmerPage& p = openSwimmerPage();
        QCOMPARE(pickerItems().size(), 2);
        pick(0); // 山田 (male) comes first
        QCOMPARE(state().ShownSwimmerSeqNo, picked);
        QVERIFY(state().SwimmerPicked);
        QCOMPARE(screen().Label17->text(), u("2"));
        p.FM1DDDD->setText(u("07"));
        focusNeutral(p);
        MsgBox::expect(kit::overwriteText(), MsgBox::Question, answer, kWarnTitle);
        if (answer != MsgBox::AnsCancel)
            kit::expectMessage(u("I010"));
        kit::click(screen().登録);
        VERIFY_BOXES();
        QCOMPARE(countRows(u("競技者情報")), rows);
        QCOMPARE(state().SwimmerPicked, stillPicked);
        QCOMPARE(state().ErrorCount, 0);
        const QString birth = swimmerField(picked, u("生年月日"));
        QCOMPARE(birth, answer == MsgBox::AnsYes ? u("2010/05/07") : u("2010/05/06"));
        // The count shows the organisation's athletes after an add; an overwrite of the
        // picked athlete leaves it alone.
        QCOMPARE(screen().Label17->text(), QString::number(answer == MsgBox::AnsNo ? 3 : 2));
        // The shown athlete stays the picked one.
        QCOMPARE(state().ShownSwimmerSeqNo, picked);
    }

    // A save the database refuses: the athlete is of another organisation already
    // (the duplicate warning), a new athlete's key would pass the key range (its
    // own warning), or another athlete holds the page's registration number (the
    // warning naming it). Nothing is written.
    void refusedSave_data()
    {
        QTest::addColumn<bool>("keysUsedUp");
        QTest::addColumn<bool>("numberHeld");
        QTest::addColumn<QString>("warning");
        QTest::newRow("duplicate of another organisation") << false << false << kit::duplicateWarning + u("\r登録済みの競技者: 山田　太郎 (男, 2010/05/06) (団体番号 02002)");
        QTest::newRow("no key left") << true << false
                                     << u("競技者番号（SeqNo）が上限の 2147483647 を超えるため、これ以上競技者を登録できません。");
        QTest::newRow("the number held by another athlete")
            << false << true
            << u("   ") + goodRegNo() +
                   u(" は 山田　太郎 (男, 2010/05/06) (団体番号 02002) の登録番号です。\r一つの登録番号を持てるのは一人の競技者だけです。");
    }
    void refusedSave()
    {
        QFETCH(bool, keysUsedUp);
        QFETCH(bool, numberHeld);
        QFETCH(QString, warning);
        TestFolder folder;
        prepare();
        QVariantMap stored = yamada(u("02002"));
        if (numberHeld)
            stored[u("登録番号")] = goodRegNo();
        insertSwimmer(stored);
        if (keysUsedUp) // the athlete holds the last key; the page's is another person
            Db(DbFile::Main).execute(u("UPDATE 競技者情報 SET SeqNo = 2147483647"));
        SwimmerPage& p = openSwimmerPage();
        fillValid(p);
        if (keysUsedUp || numberHeld)
            p.FM1DDDD->setText(u("07"));
        focusNeutral(p);
        expectWarning(warning);
        kit::click(screen().登録);
        VERIFY_BOXES();
        QCOMPARE(state().ErrorCount, 1);
        QCOMPARE(countRows(u("競技者情報")), 1);
        QCOMPARE(pickerItems(), QStringList());
        if (numberHeld)
            QTRY_COMPARE(QApplication::focusWidget(), p.FM1TRNO);
    }

    // Only the duplicate key is the duplicate warning; another failure of the write
    // reaches the register button's error box.
    void otherWriteFailureIsNoDuplicate()
    {
        TestFolder folder;
        prepare();
        {
            Db db(DbFile::Main);
            db.execute(u("CREATE TRIGGER no_add BEFORE INSERT ON 競技者情報 BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        }
        SwimmerPage& p = openSwimmerPage();
        fillValid(p);
        focusNeutral(p);
        MsgBox::Expected e;
        e.anyText = true;
        e.icon = MsgBox::Information;
        MsgBox::expect(e);
        kit::click(screen().登録);
        VERIFY_BOXES();
        QVERIFY(MsgBox::shownBoxes().front().text.contains(u("disk full")));
        QCOMPARE(countRows(u("競技者情報")), 0);
    }

    // A save whose folder the disk does not flush after the commit is saved: the
    // page goes on as after any save (the athlete in the list), and its box says
    // that the disk did not confirm it instead of "saved", never that nothing was.
    void saveTheDiskDidNotConfirmIsShownSaved()
    {
        TestFolder folder;
        prepare();
        SwimmerPage& p = openSwimmerPage();
        fillValid(p);
        focusNeutral(p);
        DbTesting::setDiskSyncs(true);
        FailingDisk::install();
        const auto restore = qScopeGuard([] {
            FailingDisk::remove();
            DbTesting::setDiskSyncs(false);
        });
        FailingDisk::failFolderSync(true);
        MsgBox::expect(u("変更は '%1' に保存しましたが、フォルダー '%2' をディスクに書き込めず、"
                         "ディスクが保存を確認できませんでした。")
                           .arg(folder.file(u("Data/MINAMODB.mdb")), folder.file(u("Data"))),
                       MsgBox::Exclamation, MsgBox::AnsOK, kWarnTitle);
        kit::click(screen().登録);
        VERIFY_BOXES();
        QCOMPARE(countRows(u("競技者情報")), 1);
        QCOMPARE(pickerItems(), SwimmerPicker::items(kTeam));
        QCOMPARE(pickerItems().size(), 1);
    }

    // ---- the whole athlete ------------------------------------------------------------
    void fullWriteAndReload()
    {
        TestFolder folder;
        prepare();
        SwimmerPage& p = openSwimmerPage();
        FormMAIN1& f = screen();

        kit::type(p.FM1TRNO, goodRegNo());
        kit::type(p.Text11, u("100506105001"));
        kit::type(p.氏名漢字1, u("山田"));
        kit::type(p.氏名漢字2, u("太郎"));
        kit::type(p.氏名カナ1, u("ﾔﾏﾀﾞ"));
        kit::type(p.氏名カナ2, u("ﾀﾛｳ"));
        kit::click(p.Option1[0]);
        kit::type(p.FM1YYYY, u("2010"));
        kit::type(p.FM1MMMM, u("5"));
        kit::type(p.FM1DDDD, u("6"));
        kit::leaveTo(p.Combo4); // proposes 高校 1 for the birth date
        QCOMPARE(p.FM1MMMM->text(), u("05"));
        QCOMPARE(p.FM1DDDD->text(), u("06"));
        QCOMPARE(p.Combo4->currentIndex(), 3);
        QCOMPARE(p.Label12->text(), u("1"));
        p.Combo4->setCurrentIndex(1);
        kit::type(p.Label12, u("4"));
        kit::click(p.Option3[0]);
        kit::click(p.Check1[0]);
        kit::click(p.Check1[2]);
        kit::type(p.Text6, u("02002"));
        kit::click(p.Check6);
        kit::click(p.chkIdo);
        kit::type(p.Text3, u("1234"));

        p.setCurrentIndex(1);
        kit::typeZip(p.xZip3, u("1234567"));
        kit::type(p.Text9, u("東京都千代田区"));
        kit::type(p.Text10, u("一丁目"));
        kit::type(p.xTel3, u("03-1234-5678"));
        kit::type(p.Text7, u("横浜市"));
        kit::type(p.xTel2, u("045-111-2222"));

        p.setCurrentIndex(3);
        kit::type(p.Text2, u("taro@example.jp"));
        kit::type(p.Text4, u("090-1111-2222"));
        kit::type(p.Text5, u("170"));
        kit::type(p.Text13, u("60"));
        kit::click(p.Option2[2]);
        p.Combo3->setCurrentIndex(p.Combo3->findText(u("24.5")));
        kit::click(p.Option4[1]);

        // Times of three strokes; the stroke on show when registering is stored too.
        p.setCurrentIndex(2);
        typeTime(p, 2, u("58.4"));        // 自由形 100 m, entry
        typeTime(p, 4, u("5:01.2"));      // 自由形 400 m, entry
        kit::click(p.btnKyogi[1]);
        QVERIFY(!p.timeBoxes[4]->isVisible());
        typeTime(p, 8, u("105.3"));       // 背泳ぎ 50 m, long course
        kit::click(p.btnKyogi[0]);
        QCOMPARE(p.timeBoxes[4]->tm1(), u(" 5:01.20"));
        kit::click(p.btnKyogi[4]);
        typeTime(p, 17, u("2:10.0"));     // 個人メドレー 200 m, short course
        QCOMPARE(p.timeBoxes[17]->tm1(), u(" 2:10.00"));

        focusNeutral(p);
        kit::expectMessage(u("I010"));
        kit::click(f.登録);
        VERIFY_BOXES();
        QCOMPARE(countRows(u("競技者情報")), 1);

        QString password = u("1234");
        ConvertSwimmerPassword(u("1"), password);
        const std::map<QString, QString> expected{
            {u("登録番号"), goodRegNo()},
            {u("団体番号"), kTeam},
            {u("副団番号"), u("02002")},
            {u("主副登録"), u("1")},
            {u("旧登番号"), u("100506105001")},
            {u("氏名漢字"), u("山田　太郎　　　")},
            {u("氏名カナ"), u("ﾔﾏﾀﾞ ﾀﾛｳ")},
            {u("男女性別"), u("1")},
            {u("生年月日"), u("2010/05/06")},
            {u("選手学年"), u("4")},
            {u("選手学種"), u("1")},
            {u("選手種目"), u("1 1   ")},
            {u("選手EMID"), u("taro@example.jp")},
            {u("選手携帯"), u("090-1111-2222")},
            {u("自宅郵便"), u("123-4567")},
            {u("自宅住前"), u("東京都千代田区")},
            {u("自宅住後"), u("一丁目")},
            {u("自宅電話"), u("03-1234-5678")},
            {u("勤務郵便"), u("___-____")},
            {u("勤務住前"), u("横浜市")},
            {u("勤務住後"), QString()},
            {u("勤務電話"), u("045-111-2222")},
            {u("大会TIME"), timeString({{3, u("   58.40")}, {5, u(" 5:01.20")}})},
            {u("長水TIME"), timeString({{9, u(" 1:05.30")}})},
            {u("短水TIME"), timeString({{21, u(" 2:10.00")}})},
            {u("反映キー"), u("1100506山田太郎")},
            {u("発行依頼"), u("1")},
            {u("依頼指示"), u(" ")},
            {u("次発年度"), u("2029")},
            {u("期中異動"), u("1")},
            {u("登録日付"), u("2026-06-01 10:00:00")},
            {u("選手身長"), u("170")},
            {u("選手体重"), u("60")},
            {u("選手血液"), u("2")},
            {u("選手足長"), u("24.5")},
            {u("機密保護"), password},
            {u("氏名編集"), u("山田　太郎　　　")},
            {u("氏名境界"), u("2")},
            {u("選手国籍"), u("02")},
            {u("異動済み"), u("0")},
            {u("予備２０"), u("     ")},
        };
        for (const auto& [field, value] : expected)
            QVERIFY2(fieldOf(u("競技者情報"), field).toString() == value,
                     qPrintable(field + u(": \"") + fieldOf(u("競技者情報"), field).toString() + u("\"")));
        QVERIFY(password != u("1234"));
        for (const char* untouched : {"電光カナ", "予備１０", "大会申込", "大会時間", "状態管理", "CD版数", "エクスポート日付"})
            QVERIFY2(fieldOf(u("競技者情報"), u(untouched)).isNull(), untouched);
        QCOMPARE(fieldOf(u("競技者情報"), u("申請ステータス")).toInt(), 0);
        // The counts of the organisation follow.
        QCOMPARE(kit::teamField(u("男登録数")), u("1"));
        QCOMPARE(f.Label17->text(), u("1"));
        const QString item = u("山田　太郎 2010/05/06") + Text::spaces(30) + fieldOf(u("競技者情報"), u("SeqNo")).toString();
        QCOMPARE(pickerItems(), QStringList{item});

        // A new entry empties the page; the pick brings every value back.
        kit::click(f.btnSDispSyoki);
        QCOMPARE(p.values().kanjiFamily, QString());
        QCOMPARE(p.timeBoxes[17]->tm1(), QString());
        p.setCurrentIndex(2);
        kit::click(p.btnKyogi[0]);
        pick(0);
        VERIFY_BOXES();
        const SwimmerPageValues v = p.values();
        QCOMPARE(p.FM1TRNO->text(), goodRegNo());
        QCOMPARE(p.Text11->text(), u("100506105001"));
        QCOMPARE(v.kanjiFamily + u("|") + v.kanjiGiven, u("山田|太郎"));
        QCOMPARE(v.kanaFamily + u("|") + v.kanaGiven, u("ﾔﾏﾀﾞ|ﾀﾛｳ"));
        QVERIFY(p.Option1[0]->isChecked());
        QCOMPARE(v.year + v.month + v.day, u("20100506"));
        QCOMPARE(p.Combo4->currentText(), u("１：小学"));
        QCOMPARE(p.Label12->text(), u("4"));
        QVERIFY(p.Option3[0]->isChecked());
        QCOMPARE(v.disciplines, (std::array<bool, 6>{true, false, true, false, false, false}));
        QCOMPARE(p.Text6->text(), u("02002"));
        QVERIFY(p.Check6->isChecked() && p.Check6->isEnabled());
        QVERIFY(p.chkIdo->isChecked());
        QCOMPARE(p.Text3->text(), u("1234"));
        QCOMPARE(p.xZip3->zp(), u("123-4567"));
        QCOMPARE(p.xZip2->zp(), u("___-____"));
        QCOMPARE(p.Text9->text() + p.Text10->text() + p.xTel3->text(), u("東京都千代田区一丁目03-1234-5678"));
        QCOMPARE(p.Text7->text() + p.Text8->text() + p.xTel2->text(), u("横浜市045-111-2222"));
        QCOMPARE(p.Text2->text() + u("|") + p.Text4->text(), u("taro@example.jp|090-1111-2222"));
        QCOMPARE(p.Text5->text() + u("|") + p.Text13->text(), u("170|60"));
        QVERIFY(p.Option2[2]->isChecked());
        QCOMPARE(p.Combo3->currentText(), u("24.5"));
        QVERIFY(p.Option4[1]->isChecked());
        QCOMPARE(p.timeBoxes[2]->tm1(), u("   58.40"));
        QCOMPARE(p.timeBoxes[4]->tm1(), u(" 5:01.20"));
        kit::click(p.btnKyogi[1]);
        QCOMPARE(p.timeBoxes[8]->tm1(), u(" 1:05.30"));
        kit::click(p.btnKyogi[4]);
        QCOMPARE(p.timeBoxes[17]->tm1(), u(" 2:10.00"));
        QVERIFY(!p.timeBoxes[0]->isVisible() && p.timeBoxes[2]->isVisible() && !p.timeBoxes[19]->isVisible());
        QVERIFY(f.Command12->isEnabled());

        // Saved again unchanged: the same person, overwritten, every field as before.
        const QString before = fieldOf(u("競技者情報"), u("大会TIME")).toString() +
                               fieldOf(u("競技者情報"), u("機密保護")).toString();
        focusNeutral(p);
        MsgBox::expect(kit::samePersonQuestion("山田", "太郎"), MsgBox::Exclamation, MsgBox::AnsYes, kWarnTitle);
        kit::expectMessage(u("I010"));
        kit::click(f.登録);
        VERIFY_BOXES();
        QCOMPARE(countRows(u("競技者情報")), 1);
        QCOMPARE(fieldOf(u("競技者情報"), u("大会TIME")).toString() + fieldOf(u("競技者情報"), u("機密保護")).toString(),
                 before);
    }

    // ---- picker -----------------------------------------------------------------------
    void pickerItemsAndOrder()
    {
        TestFolder folder;
        prepare();
        // Sex first, then the kana in dictionary order (ｦ after ﾜ; a voiced kana
        // counts as its plain one first; a blank before any kana).
        const auto add = [](const char* name, const char* sex, const char* kana, const char* birth) {
            return insertSwimmer({{u("団体番号"), kTeam}, {u("氏名漢字"), u(name)}, {u("男女性別"), u(sex)},
                                  {u("氏名カナ"), u(kana)}, {u("生年月日"), u(birth)}});
        };
        const long long a = add("　女　一　　", "2", "ｱｲ ｱ", "2001/01/01");
        const long long b = add("男 一", "1", "ﾜ", "2002/02/02");
        const long long c = add(" 男二　", "1", "ｶﾞ", "2003/03/03");
        const long long d = add("男三", "1", "ｶｲ", "85/04/01");
        const long long e = add("男四", "1", "ｦ", "2005-05-05");
        const long long g = add("女二", "2", "ｱ ｲ", "2006/06/06");
        insertSwimmer({{u("団体番号"), u("02002")}, {u("氏名漢字"), u("他")}, {u("男女性別"), u("1")}, {u("氏名カナ"), u("ｱ")}});
        openSwimmerPage();
        const auto item = [](const char* name, const char* birth, long long seq) {
            return u(name) + u(" ") + u(birth) + Text::spaces(30) + QString::number(seq);
        };
        // A birth date as the page shows it, whatever its stored form.
        QCOMPARE(pickerItems(), (QStringList{item("男二", "2003/03/03", c), item("男三", "1985/04/01", d),
                                             item("男 一", "2002/02/02", b), item("男四", "2005/05/05", e),
                                             item("女二", "2006/06/06", g), item("女　一", "2001/01/01", a)}));
        QCOMPARE(screen().選手検索->currentIndex(), -1);
        QVERIFY(!screen().btnRe->isEnabled());

        // The open list cuts the items off before their SeqNo: it stays out of sight.
        QComboBox* picker = screen().選手検索;
        picker->showPopup();
        QWidget* list = picker->view()->window();
        QTRY_VERIFY(list->isVisible());
        QVERIFY(picker->view()->fontMetrics().horizontalAdvance(pickerItems().first()) > list->width());
        picker->hidePopup();
    }

    // After a save or a delete the picker lists what a fresh read lists, whether
    // one item moved or (after athletes were added by others) the list was read
    // again. With many athletes a list read again costs the user seconds: a save or
    // a delete on a picker that holds the list last read moves one item only.
    void pickerAfterSavesAndDeletes()
    {
        TestFolder folder;
        prepare();
        const auto add = [](const char* family, const char* kana) {
            return insertSwimmer({{u("団体番号"), kTeam}, {u("氏名漢字"), u(family) + u("　一郎　　　")},
                                  {u("氏名境界"), u("2")}, {u("男女性別"), u("1")}, {u("氏名カナ"), u(kana)},
                                  {u("生年月日"), u("2001/01/01")}, {u("主副登録"), u("1")}, {u("選手学種"), u("5")},
                                  {u("選手種目"), u("1     ")}});
        };
        add("佐藤", "ﾔﾏﾀﾞ ﾀﾛｳ");
        add("鈴木", "ｱ ｲﾁﾛｳ");
        add("田中", "ﾜ ｲﾁﾛｳ");
        SwimmerPage& p = openSwimmerPage();
        FormMAIN1& f = screen();
        const auto fresh = [] { return SwimmerPicker::items(kTeam); };
        // The rows the picker's list took in and gave up since the last look.
        QSignalSpy inserted(f.選手検索->model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(f.選手検索->model(), &QAbstractItemModel::rowsRemoved);
        const auto rowsOf = [](QSignalSpy& spy) {
            int n = 0;
            for (const QList<QVariant>& s : spy)
                n += s.at(2).toInt() - s.at(1).toInt() + 1;
            spy.clear();
            return n;
        };
        // A new athlete: 山田 太郎, alike in kana to 一, goes after it.
        fillValid(p);
        focusNeutral(p);
        kit::expectMessage(u("I010"));
        kit::click(f.登録);
        QCOMPARE(pickerItems(), fresh());
        QCOMPARE(pickerItems().size(), 4);
        QCOMPARE(f.選手検索->currentIndex(), -1);
        QCOMPARE(rowsOf(inserted), 1);
        QCOMPARE(rowsOf(removed), 0);
        // The picked athlete saved over itself with another kana name moves.
        pick(0);
        p.氏名カナ1->setText(u("ﾝ"));
        focusNeutral(p);
        MsgBox::expect(kit::samePersonQuestion("鈴木", "一郎"), MsgBox::Exclamation, MsgBox::AnsYes, kWarnTitle);
        kit::expectMessage(u("I010"));
        kit::click(f.登録);
        QCOMPARE(pickerItems(), fresh());
        QVERIFY(pickerItems().last().startsWith(u("鈴木")));
        QCOMPARE(rowsOf(inserted), 1);
        QCOMPARE(rowsOf(removed), 1);
        // An athlete added by another program meanwhile is in the list after the next save.
        add("伊藤", "ｲ ｲﾁﾛｳ");
        p.btnSDispSyoki_Click();
        add("加藤", "ｶ ｲﾁﾛｳ");
        fillValid(p);
        p.FM1TRNO->clear(); // 山田 太郎 holds the number
        p.氏名漢字2->setText(u("次郎"));
        focusNeutral(p);
        kit::expectMessage(u("I010"));
        kit::click(f.登録);
        QCOMPARE(pickerItems(), fresh());
        QVERIFY(pickerItems().join(u("|")).contains(u("加藤")));
        QCOMPARE(f.Label17->text(), QString::number(pickerItems().size()));
        rowsOf(inserted);
        rowsOf(removed);
        // The shown athlete deleted.
        pick(1);
        MsgBox::expect(deleteQuestion(Text::trim(p.氏名漢字1->text()) + u(" ") + p.氏名漢字2->text()), MsgBox::Question,
                       MsgBox::AnsOK, u("削除確認メッセージ"));
        kit::expectMessage(u("I101"));
        kit::click(f.Command12);
        QCOMPARE(pickerItems(), fresh());
        QCOMPARE(f.Label17->text(), QString::number(pickerItems().size()));
        QCOMPARE(rowsOf(inserted), 0);
        QCOMPARE(rowsOf(removed), 1);
        VERIFY_BOXES();
    }

    void nextAndPrevious()
    {
        TestFolder folder;
        prepare();
        insertOneTwoThree();
        SwimmerPage& p = openSwimmerPage();
        FormMAIN1& f = screen();
        QVERIFY(f.btnNext->isEnabled());
        kit::click(f.btnNext); // nothing chosen: the first
        QCOMPARE(p.氏名漢字2->text(), u("一"));
        QVERIFY(!f.btnRe->isEnabled());
        kit::click(f.btnNext);
        kit::click(f.btnNext);
        QCOMPARE(p.氏名漢字2->text(), u("三"));
        QVERIFY(!f.btnNext->isEnabled());
        QVERIFY(f.btnRe->isEnabled());
        kit::click(f.btnRe);
        QCOMPARE(p.氏名漢字2->text(), u("二"));
        QCOMPARE(f.選手検索->currentIndex(), 1);
        QVERIFY(f.btnNext->isEnabled() && f.btnRe->isEnabled());
        VERIFY_BOXES();
    }

    // Loading an athlete first empties the page; Null fields show as empty.
    void loadResetsThePage()
    {
        TestFolder folder;
        prepare();
        insertSwimmer(yamadaInFull());
        insertSwimmer({{u("団体番号"), kTeam}, {u("氏名漢字"), u("空")}, {u("男女性別"), u("1")}, {u("氏名カナ"), u("ﾝ")}});
        SwimmerPage& p = openSwimmerPage();
        pick(0);
        QCOMPARE(p.Text2->text(), u("a@b.jp"));
        QCOMPARE(p.timeBoxes[9]->tm1(), u("   58.40"));
        pick(1);
        VERIFY_BOXES();
        const SwimmerPageValues v = p.values();
        QCOMPARE(v.kanjiGiven, u("空"));
        QVERIFY(p.Option1[0]->isChecked());
        QCOMPARE(v.kanaGiven, u("ﾝ"));
        QCOMPARE(v.kanjiFamily + v.kanaFamily + v.year + v.month + v.day + v.grade + v.email, QString());
        QCOMPARE(v.category, -1);
        QCOMPARE(v.regKind, -1);
        QCOMPARE(v.blood, -1);
        QCOMPARE(v.footSize, 0);
        QCOMPARE(v.nationality, 0);
        QVERIFY(!v.midYearTransfer);
        QCOMPARE(v.homeZip, u("___-____"));
        QCOMPARE(v.disciplines, (std::array<bool, 6>{}));
        QCOMPARE(p.timeBoxes[9]->tm1(), QString());
    }

    // An item whose athlete is gone: the page shows nobody, and a save adds.
    void pickOfAGoneSwimmerClearsThePage()
    {
        TestFolder folder;
        prepare();
        const long long gone = insertSwimmer(yamada());
        SwimmerPage& p = openSwimmerPage();
        pick(0);
        QCOMPARE(state().ShownSwimmerSeqNo, gone);
        {
            Db db(DbFile::Main);
            db.execute(u("DELETE FROM 競技者情報"));
        }
        pick(0);
        VERIFY_BOXES();
        QCOMPARE(p.氏名漢字1->text() + p.氏名漢字2->text(), QString());
        QCOMPARE(state().ShownSwimmerSeqNo, -1L);
        QVERIFY(!state().SwimmerPicked);
        QVERIFY(!screen().Command12->isEnabled());
        fillValid(p);
        focusNeutral(p);
        kit::expectMessage(u("I010"));
        kit::click(screen().登録);
        VERIFY_BOXES();
        QCOMPARE(countRows(u("競技者情報")), 1);
    }

    // The refresh another screen asks for after showing the registration screen.
    void refreshSwimmerPicker()
    {
        TestFolder folder;
        prepare();
        insertSwimmer(yamada());
        FormMAIN1& f = kit::openScreen();
        QWidget* before = kit::focused();
        // Organisation page: the buttons shown, its menu button marked, nothing read.
        RefreshSwimmerPicker();
        QVERIFY(f.選手検索->isVisible() && f.btnNext->isVisible() && f.btnRe->isVisible() && f.btnSDispSyoki->isVisible());
        QVERIFY(!f.btnRe->isEnabled() && !f.Command12->isEnabled());
        QCOMPARE(f.登録団体情報->property("BackColor").toUInt(), FormMAIN1::MenuHighlight);
        QCOMPARE(f.選手検索->count(), 0);
        QCOMPARE(kit::focused(), before);
        // Athlete page: the items, no selection, the focus on the family name.
        f.showPage(1);
        RefreshSwimmerPicker();
        QCOMPARE(f.競技者登録->property("BackColor").toUInt(), FormMAIN1::MenuHighlight);
        QCOMPARE(f.登録団体情報->property("BackColor").toUInt(), FormMAIN1::MenuColour);
        QCOMPARE(pickerItems().size(), 1);
        QCOMPARE(f.選手検索->currentIndex(), -1);
        QCOMPARE(focusName(), u("氏名漢字1"));
        // No athlete any more: the list stays as it was and next is disabled.
        {
            Db db(DbFile::Main);
            db.execute(u("DELETE FROM 競技者情報"));
        }
        RefreshSwimmerPicker();
        QCOMPARE(pickerItems().size(), 1);
        QVERIFY(!f.btnNext->isEnabled());
        VERIFY_BOXES();
    }

    // ---- delete -----------------------------------------------------------------------
    // The athlete shown goes, by its SeqNo, whatever the name boxes hold now.
    void deleteTheShownSwimmer()
    {
        TestFolder folder;
        prepare();
        const long long shown = insertSwimmer(yamada());
        const long long other = insertSwimmer({{u("団体番号"), kTeam}, {u("氏名漢字"), u("山田　太　　　　")},
                                               {u("氏名境界"), u("2")}, {u("男女性別"), u("1")},
                                               {u("生年月日"), u("2010/05/06")}, {u("氏名カナ"), u("ﾔﾏﾀﾞ ﾌﾄｼ")},
                                               {u("主副登録"), u("1")}});
        SwimmerPage& p = openSwimmerPage();
        FormMAIN1& f = screen();
        pick(0); // ﾔﾏﾀﾞ ﾀﾛｳ before ﾔﾏﾀﾞ ﾌﾄｼ
        QCOMPARE(state().ShownSwimmerSeqNo, shown);
        p.氏名漢字2->setText(u("太"));
        MsgBox::expect(deleteQuestion(u("山田 太郎")), MsgBox::Question, MsgBox::AnsOK, u("削除確認メッセージ"));
        kit::expectMessage(u("I101"));
        kit::click(f.Command12);
        VERIFY_BOXES();
        QCOMPARE(countRows(u("競技者情報"), QStringLiteral("SeqNo = %1").arg(shown)), 0);
        QCOMPARE(countRows(u("競技者情報"), QStringLiteral("SeqNo = %1").arg(other)), 1);
        QCOMPARE(pickerItems().size(), 1);
        QVERIFY(pickerItems().first().endsWith(Text::spaces(30) + QString::number(other)));
        QCOMPARE(f.Label17->text(), u("1"));
        QVERIFY(!f.Command12->isEnabled());
        QVERIFY(f.btnNext->isEnabled());
        QVERIFY(!f.btnRe->isEnabled());
        QCOMPARE(state().ShownSwimmerSeqNo, -1L);
        QCOMPARE(state().SwimmerShownFlag, u("0"));
        QCOMPARE(kit::teamField(u("男登録数")), u("1"));
    }

    // The athlete picked no longer on the page: the delete asks nothing and deletes
    // nothing; the counts are taken afresh and the caret goes to the family name.
    void deleteNeedsTheSwimmerOnThePage_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("new entry") << "new";
        QTest::newRow("another given name") << "氏名漢字2=次郎";
        QTest::newRow("another birth day") << "FM1DDDD=07";
        QTest::newRow("another sex") << "女";
    }
    void deleteNeedsTheSwimmerOnThePage()
    {
        QFETCH(QString, change);
        TestFolder folder;
        prepare();
        insertSwimmer(yamada());
        SwimmerPage& p = openSwimmerPage();
        pick(0);
        QVERIFY(screen().Command12->isEnabled());
        if (change == u("new"))
            kit::click(screen().btnSDispSyoki);
        else if (change == u("女"))
            p.Option1[1]->setChecked(true);
        else
            apply(p, change);
        kit::click(screen().Command12);
        QCoreApplication::processEvents();
        VERIFY_BOXES();
        QCOMPARE(countRows(u("競技者情報")), 1);
        QCOMPARE(kit::teamField(u("男登録数")), u("1"));
        QCOMPARE(focusName(), u("氏名漢字1"));
    }

    void deleteCancelled()
    {
        TestFolder folder;
        prepare();
        insertSwimmer(yamada());
        openSwimmerPage();
        pick(0);
        MsgBox::expect(deleteQuestion(u("山田 太郎")), MsgBox::Question, MsgBox::AnsCancel, u("削除確認メッセージ"));
        kit::click(screen().Command12);
        QCoreApplication::processEvents();
        VERIFY_BOXES();
        QCOMPARE(countRows(u("競技者情報")), 1);
        QCOMPARE(focusName(), u("氏名漢字1"));
    }

    // The last athlete deleted: an empty picker, and zero counts rather than the
    // counts of the athlete gone.
    void deletingTheLastSwimmerZeroesTheCounts()
    {
        TestFolder folder;
        prepare();
        insertSwimmer(yamada());
        openSwimmerPage();
        FormMAIN1& f = screen();
        // The counts first follow the athlete.
        RecountRegistrations(state().CurrentTeamNo);
        QCOMPARE(kit::teamField(u("男登録数")), u("1"));
        pick(0);
        MsgBox::expect(deleteQuestion(u("山田 太郎")), MsgBox::Question, MsgBox::AnsOK, u("削除確認メッセージ"));
        kit::expectMessage(u("I101"));
        kit::click(f.Command12);
        VERIFY_BOXES();
        QCOMPARE(countRows(u("競技者情報")), 0);
        QCOMPARE(f.選手検索->count(), 0);
        QVERIFY(!f.btnNext->isEnabled());
        QCOMPARE(f.Label17->text(), u("0"));
        for (const char* c : {"男登録数", "女登録数", "男副登録", "女副登録"})
            QCOMPARE(kit::teamField(u(c)), u("0"));
    }

    // An athlete named by SeqNo but not loaded since the last delete: the warning, no delete.
    void deleteWithoutALoadedSwimmer()
    {
        TestFolder folder;
        prepare();
        const long long seq = insertSwimmer(yamada());
        SwimmerPage& p = openSwimmerPage();
        fillValid(p);
        state().ShownSwimmerSeqNo = seq;
        state().SwimmerShownFlag = u("0");
        MsgBox::expect(deleteQuestion(u("山田 太郎")), MsgBox::Question, MsgBox::AnsOK, u("削除確認メッセージ"));
        expectWarning(deleteNeedsPickWarning());
        p.deleteSwimmer();
        VERIFY_BOXES();
        QCOMPARE(countRows(u("競技者情報")), 1);
        // Nobody shown: nothing asked.
        state().ShownSwimmerSeqNo = -1;
        p.deleteSwimmer();
        VERIFY_BOXES();
        QCOMPARE(countRows(u("競技者情報")), 1);
    }

    void recountAfterAdds()
    {
        TestFolder folder;
        prepare();
        SwimmerPage& p = openSwimmerPage();
        fillValid(p);
        focusNeutral(p);
        kit::expectMessage(u("I010"));
        kit::click(screen().登録);
        kit::click(screen().btnSDispSyoki);
        fillValid(p);
        p.氏名漢字1->setText(u("佐藤"));
        p.Option1[1]->setChecked(true);
        p.Option3[1]->setChecked(true);
        p.FM1TRNO->clear();
        focusNeutral(p);
        kit::expectMessage(u("I010"));
        kit::click(screen().登録);
        VERIFY_BOXES();
        QCOMPARE(countRows(u("競技者情報")), 2);
        QCOMPARE(kit::teamField(u("男登録数")) + kit::teamField(u("女登録数")) + kit::teamField(u("男副登録")) +
                     kit::teamField(u("女副登録")),
                 u("1001"));
        QCOMPARE(screen().Label17->text(), u("2"));
        // The ID-card request only goes with a main registration.
        QCOMPARE(fieldOf(u("競技者情報"), u("発行依頼"), u("男女性別 = '2'")).toString(), u(" "));
    }

    // ---- times ------------------------------------------------------------------------
    // A refused time blocks the save with the box's own message, shown once.
    void refusedTimeBlocksTheSave_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::newRow("no point") << 2 << "105" << kit::noPeriodText() << int(MsgBox::Exclamation);
        QTest::newRow("seconds over 59") << 2 << "65.00" << kit::badTimeText() << int(MsgBox::Exclamation);
        QTest::newRow("below the limit") << 8 << "10.00" << kit::limitText(u("   11.09"))
                                         << int(MsgBox::Information);
    }
    void refusedTimeBlocksTheSave()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(int, icon);
        TestFolder folder;
        prepare();
        SwimmerPage& p = openSwimmerPage();
        fillValid(p);
        p.setCurrentIndex(2);
        QLineEdit* b = p.timeBoxes[box]->box();
        b->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClicks(b, typed);
        // Straight from the time box to the register button.
        MsgBox::expect(message, MsgBox::Icon(icon), MsgBox::AnsOK, kWarnTitle);
        kit::click(screen().登録);
        QCoreApplication::processEvents();
        VERIFY_BOXES();
        QCOMPARE(countRows(u("競技者情報")), 0);
        QCOMPARE(kit::focused(), static_cast<QWidget*>(b));

        // Left on another tab, the refused box is pointed out by the register button.
        p.setCurrentIndex(0);
        QCoreApplication::processEvents();
        focusNeutral(p);
        MsgBox::expect(message, MsgBox::Icon(icon), MsgBox::AnsOK, kWarnTitle);
        kit::click(screen().登録);
        QCoreApplication::processEvents();
        VERIFY_BOXES();
        QCOMPARE(countRows(u("競技者情報")), 0);
        QCOMPARE(p.currentIndex(), 2);
        QCOMPARE(kit::focused(), static_cast<QWidget*>(b));
    }

    void strokesShowTheirRows_data()
    {
        QTest::addColumn<int>("stroke");
        QTest::addColumn<QString>("rows"); // "1" for a row shown
        QTest::newRow("自由形") << 0 << "1111111";
        QTest::newRow("背泳ぎ") << 1 << "1111000";
        QTest::newRow("平泳ぎ") << 2 << "1111000";
        QTest::newRow("バタフライ") << 3 << "1111000";
        QTest::newRow("個人メドレー") << 4 << "0011100";
    }
    void strokesShowTheirRows()
    {
        QFETCH(int, stroke);
        QFETCH(QString, rows);
        TestFolder folder;
        prepare();
        SwimmerPage& p = openSwimmerPage();
        p.setCurrentIndex(2);
        kit::click(p.btnKyogi[stroke]);
        for (int r = 0; r < 7; ++r) {
            const bool shown = rows[r] == '1';
            QCOMPARE(findControl<QLabel>(screen(), QStringLiteral("xLabel%1").arg(22 + r))->isEnabled(), shown);
            for (int c = 0; c < 3; ++c)
                QCOMPARE(findControl<UCTIMEORG1>(screen(), QStringLiteral("UCTIMEORG1(%1)").arg(c * 7 + r))->isVisible(), shown);
        }
    }

    // Switching strokes without typing keeps the times; an empty cell becomes blanks.
    void storeAndShowStrokeTimes()
    {
        TestFolder folder;
        prepare();
        SwimmerPage& p = openSwimmerPage();
        p.setCurrentIndex(2);
        kit::click(p.btnKyogi[4]);
        typeTime(p, 10, u("2:05.5")); // long course 200 m of 個人メドレー
        kit::click(p.btnKyogi[0]);
        QCOMPARE(p.ScreenTimeTable[4][1], Text::spaces(24) + u(" 2:05.50") + Text::spaces(24));
        QCOMPARE(p.ScreenTimeTable[4][0], Text::spaces(56));
        QCOMPARE(p.ScreenTimeTable[2][0], QString());
        kit::click(p.btnKyogi[4]);
        QCOMPARE(p.timeBoxes[10]->tm1(), u(" 2:05.50"));
        VERIFY_BOXES();
    }

    // A number whose check digit fails that came with the athlete (the number
    // import writes it as the federation's file has it) is kept: the page opens
    // the athlete, leaving the number box asks nothing, and a save after an edit
    // of another box keeps it. The same number typed into a new entry is refused.
    // A two-digit year is shown, and saved, with its century.
    void aStoredNumberIsKeptATypedOneChecked()
    {
        TestFolder folder;
        prepare();
        QVariantMap row = yamada();
        row[u("登録番号")] = badRegNo();
        row[u("生年月日")] = u("12/09/09");
        const long long seq = insertSwimmer(row);
        SwimmerPage& p = openSwimmerPage();
        FormMAIN1& f = screen();
        pick(0);
        QCOMPARE(p.FM1TRNO->text(), badRegNo());
        QCOMPARE(p.FM1YYYY->text() + p.FM1MMMM->text() + p.FM1DDDD->text(), u("20120909"));
        p.setCurrentIndex(0);
        p.FM1TRNO->setFocus(Qt::OtherFocusReason);
        kit::leaveTo(p.Text6);
        QCoreApplication::processEvents();
        VERIFY_BOXES();
        p.Text6->setText(u("02002"));
        focusNeutral(p);
        // The stored two-digit year is the date shown: the athlete is the same person.
        MsgBox::expect(kit::samePersonQuestion("山田", "太郎"), MsgBox::Exclamation, MsgBox::AnsYes, kWarnTitle);
        kit::expectMessage(u("I010"));
        kit::click(f.登録);
        VERIFY_BOXES();
        QCOMPARE(countRows(u("競技者情報")), 1);
        QCOMPARE(swimmerField(seq, u("登録番号")), badRegNo());
        QCOMPARE(swimmerField(seq, u("副団番号")), u("02002"));
        QCOMPARE(swimmerField(seq, u("生年月日")), u("2012/09/09"));

        // Typed by hand into a new entry, the number is checked.
        kit::click(f.btnSDispSyoki);
        p.setCurrentIndex(0);
        kit::type(p.FM1TRNO, badRegNo());
        MsgBox::expect(kit::checkDigitWarning, MsgBox::NoIcon, MsgBox::AnsOK, QStringLiteral("KAIRON"));
        kit::leaveTo(p.Text6);
        QCoreApplication::processEvents();
        VERIFY_BOXES();
    }

    // A stored value the page shows as valid is saved as shown: a registration
    // number in full-width digits or with a blank after it (whatever its check
    // digit: it came with the athlete) is shown and saved in half-width digits, the
    // form every holder check reads it in; a kanji name an import kept longer than
    // its box is shown whole and finished on the page without losing a character.
    void storedValuesSavedAsShown_data()
    {
        QTest::addColumn<QString>("storedNo");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("boundary");
        QTest::addColumn<QString>("shownNo");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("typedGiven");
        QTest::addColumn<QString>("savedName");
        QTest::addColumn<QString>("savedBoundary");
        const QString yamada = u("山田　太郎　　　");
        QTest::newRow("number in full-width digits") << SwimmerValues::fullWidthTwin(goodRegNo()) << yamada << u("2")
                                                     << goodRegNo() << u("山田") << u("太郎") << QString() << yamada
                                                     << u("2");
        QTest::newRow("full-width number whose check digit fails")
            << SwimmerValues::fullWidthTwin(badRegNo()) << yamada << u("2") << badRegNo() << u("山田") << u("太郎")
            << QString() << yamada << u("2");
        QTest::newRow("number with a full-width blank after it") << goodRegNo() + u("　") << yamada << u("2")
                                                                 << goodRegNo() << u("山田") << u("太郎") << QString()
                                                                 << yamada << u("2");
        QTest::newRow("number half full-width") << u("１２３") + goodRegNo().mid(3) << yamada << u("2") << goodRegNo()
                                                << u("山田") << u("太郎") << QString() << yamada << u("2");
        QTest::newRow("family name of nine with its given name")
            << QString() << u("長谷川五郎左衛門之助") << u("9") << QString() << u("長谷川五郎左衛門之") << u("助")
            << QString() << u("長谷川五郎左衛門之助") << u("9");
        QTest::newRow("name of ten in one part, given name typed")
            << QString() << u("寿限無寿限無五劫之擦") << u("10") << QString() << u("寿限無寿限無五劫之擦") << QString()
            << u("太郎") << u("寿限無寿限無五劫之擦太郎") << u("10");
    }
    void storedValuesSavedAsShown()
    {
        QFETCH(QString, storedNo);
        QFETCH(QString, storedName);
        QFETCH(QString, boundary);
        QFETCH(QString, shownNo);
        QFETCH(QString, family);
        QFETCH(QString, given);
        QFETCH(QString, typedGiven);
        QFETCH(QString, savedName);
        QFETCH(QString, savedBoundary);
        TestFolder folder;
        prepare();
        QVariantMap row = yamada();
        row[u("登録番号")] = storedNo;
        row[u("氏名漢字")] = storedName;
        row[u("氏名境界")] = boundary;
        const long long seq = insertSwimmer(row);
        SwimmerPage& p = openSwimmerPage();
        pick(0);
        QCOMPARE(p.FM1TRNO->text(), shownNo);
        QCOMPARE(p.氏名漢字1->text(), family);
        QCOMPARE(p.氏名漢字2->text(), given);
        p.setCurrentIndex(0);
        if (family.size() > 8)
            grabScreen(screen(), u("swimmer_page_long_kanji_name"));
        // The athlete shown is the one stored; a name finished on the page is a
        // change of the picked athlete.
        if (typedGiven.isEmpty()) {
            MsgBox::expect(kit::samePersonQuestion(family.toUtf8().constData(), given.toUtf8().constData()),
                           MsgBox::Exclamation, MsgBox::AnsYes, kWarnTitle);
        } else {
            kit::type(p.氏名漢字2, typedGiven);
            MsgBox::expect(kit::overwriteText(), MsgBox::Question, MsgBox::AnsYes, kWarnTitle);
        }
        focusNeutral(p);
        kit::expectMessage(u("I010"));
        kit::click(screen().登録);
        VERIFY_BOXES();
        QCOMPARE(countRows(u("競技者情報")), 1);
        QCOMPARE(swimmerField(seq, u("登録番号")), shownNo);
        QCOMPARE(swimmerField(seq, u("氏名漢字")), savedName);
        QCOMPARE(swimmerField(seq, u("氏名境界")), savedBoundary);
        // Cleared for the next athlete, the name boxes take their own sizes again.
        kit::click(screen().btnSDispSyoki);
        kit::type(p.氏名漢字1, u("一二三四五六七八九"));
        QCOMPARE(p.氏名漢字1->text(), u("一二三四五六七八"));
    }

    // A stored kana name longer than the page's boxes (an import keeps it whole) is
    // shown whole in its two boxes; one the page's rules refuse is refused on save,
    // the box named, and saved once the user finishes it, no character lost before.
    // typed: "box=text" typed after the refusal.
    void storedKanaShownWholeAndFinished_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("fits its boxes") << u("ﾔﾏﾀﾞ ﾀﾛｳ") << u("ﾔﾏﾀﾞ") << u("ﾀﾛｳ") << QString() << QString()
                                        << QStringList() << u("ﾔﾏﾀﾞ ﾀﾛｳ");
        QTest::newRow("family of ten: saved whole")
            << u("ｱｲｳｴｵｶｷｸｹｺ ｻｼｽ") << u("ｱｲｳｴｵｶｷｸｹｺ") << u("ｻｼｽ") << QString() << QString() << QStringList()
            << u("ｱｲｳｴｵｶｷｸｹｺ ｻｼｽ");
        QTest::newRow("given of ten: saved whole")
            << u("ｻｼｽ ｱｲｳｴｵｶｷｸｹｺ") << u("ｻｼｽ") << u("ｱｲｳｴｵｶｷｸｹｺ") << QString() << QString() << QStringList()
            << u("ｻｼｽ ｱｲｳｴｵｶｷｸｹｺ");
        QTest::newRow("whole of seventeen: shortened")
            << u("ｱｲｳｴｵｶｷｸ ｹｺｻｼｽｾｿﾀ") << u("ｱｲｳｴｵｶｷｸ") << u("ｹｺｻｼｽｾｿﾀ") << kit::kanaLengthWarning << u("氏名カナ2")
            << QStringList{u("氏名カナ2=ｹｺｻｼｽｾｿ")} << u("ｱｲｳｴｵｶｷｸ ｹｺｻｼｽｾｿ");
        QTest::newRow("family of twelve past the whole: shortened")
            << u("ｱｲｳｴｵｶｷｸｹｺｻｼ ｽｾｿﾀ") << u("ｱｲｳｴｵｶｷｸｹｺｻｼ") << u("ｽｾｿﾀ") << kit::kanaLengthWarning << u("氏名カナ2")
            << QStringList{u("氏名カナ1=ｱｲｳｴｵｶｷｸ")} << u("ｱｲｳｴｵｶｷｸ ｽｾｿﾀ");
        QTest::newRow("one part of ten: split")
            << u("ｱｲｳｴｵｶｷｸｹｺ") << QString() << u("ｱｲｳｴｵｶｷｸｹｺ") << u("E102") << u("氏名カナ1")
            << QStringList{u("氏名カナ1=ｱｲｳｴｵ"), u("氏名カナ2=ｶｷｸｹｺ")} << u("ｱｲｳｴｵ ｶｷｸｹｺ");
    }
    void storedKanaShownWholeAndFinished()
    {
        QFETCH(QString, stored);
        QFETCH(QString, family);
        QFETCH(QString, given);
        QFETCH(QString, refusal);
        QFETCH(QString, focus);
        QFETCH(QStringList, typed);
        QFETCH(QString, saved);
        TestFolder folder;
        prepare();
        QVariantMap row = yamada();
        row[u("氏名カナ")] = stored;
        const long long seq = insertSwimmer(row);
        SwimmerPage& p = openSwimmerPage();
        pick(0);
        QCOMPARE(p.氏名カナ1->text(), family);
        QCOMPARE(p.氏名カナ2->text(), given);
        p.setCurrentIndex(0);
        if (stored.size() > 16)
            grabScreen(screen(), u("swimmer_page_long_kana_name"));
        if (!refusal.isEmpty()) {
            focusNeutral(p);
            if (refusal.size() == 4 && refusal[0] == 'E')
                kit::expectMessage(refusal);
            else
                expectWarning(refusal);
            kit::click(screen().登録);
            QCoreApplication::processEvents();
            VERIFY_BOXES();
            QCOMPARE(focusName(), focus);
            QCOMPARE(swimmerField(seq, u("氏名カナ")), stored);
            for (const QString& t : typed)
                kit::type(t.startsWith(u("氏名カナ1")) ? p.氏名カナ1 : p.氏名カナ2, t.section('=', 1));
        }
        // The athlete shown is the one stored, whatever its kana name.
        MsgBox::expect(kit::samePersonQuestion("山田", "太郎"), MsgBox::Exclamation, MsgBox::AnsYes, kWarnTitle);
        focusNeutral(p);
        kit::expectMessage(u("I010"));
        kit::click(screen().登録);
        VERIFY_BOXES();
        QCOMPARE(countRows(u("競技者情報")), 1);
        QCOMPARE(swimmerField(seq, u("氏名カナ")), saved);
        // Cleared for the next athlete, the kana boxes take their own sizes again.
        kit::click(screen().btnSDispSyoki);
        for (QLineEdit* kana : {p.氏名カナ1, p.氏名カナ2}) {
            kit::type(kana, u("ｱｲｳｴｵｶｷｸｹ"));
            QCOMPARE(kana->text(), u("ｱｲｳｴｵｶｷｸ"));
        }
    }

    // A stored value longer than its box (a database mended by hand, an older
    // edition) is shown whole, kept by passing through its box, and saved as stored
    // when the page is saved without an edit.
    void storedLongValueShownAndKept_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("stored");
        QTest::newRow("old number of 13") << u("旧登番号") << u("Text11") << 0 << u("1234567890123");
        QTest::newRow("other organisation of 6") << u("副団番号") << u("Text6") << 0 << u("130011");
        QTest::newRow("home address of 28 bytes") << u("自宅住前") << u("Text9") << 1 << u("東京都港区芝公園四丁目二番八");
        QTest::newRow("work address, second line of 30 bytes") << u("勤務住後") << u("Text8") << 1
                                                               << u("ナギサビル東館北棟十二階受付");
        QTest::newRow("home phone of 18") << u("自宅電話") << u("xTel3") << 1 << u("03-1234-5678-9012");
        QTest::newRow("e-mail of 40") << u("選手EMID") << u("Text2") << 3 << u("yamada.taro.swimming.club@example.co.jp");
        QTest::newRow("mobile of 16") << u("選手携帯") << u("Text4") << 3 << u("090-1234-5678-90");
    }
    void storedLongValueShownAndKept()
    {
        QFETCH(QString, field);
        QFETCH(QString, box);
        QFETCH(int, tab);
        QFETCH(QString, stored);
        TestFolder folder;
        prepare();
        QVariantMap row = yamada();
        row[field] = stored;
        const long long seq = insertSwimmer(row);
        SwimmerPage& p = openSwimmerPage();
        pick(0);
        auto* b = p.findChild<QLineEdit*>(box);
        QVERIFY(b);
        QCOMPARE(b->text(), stored);
        p.setCurrentIndex(tab);
        grabScreen(screen(), u("swimmer_page_stored_") + box);
        b->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        focusNeutral(p);
        QCOMPARE(b->text(), stored);
        MsgBox::expect(kit::samePersonQuestion("山田", "太郎"), MsgBox::Exclamation, MsgBox::AnsYes, kWarnTitle);
        kit::expectMessage(u("I010"));
        kit::click(screen().登録);
        VERIFY_BOXES();
        QCOMPARE(swimmerField(seq, field), stored);
    }

    // Ctrl+A, Delete, Ctrl+Z in a box holding a stored value longer than the box
    // gives back the whole value, which the save keeps; typed afresh, the box takes
    // no more than its field.
    void undoGivesBackAStoredLongValue_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("taken");
        QTest::newRow("old number, characters") << u("旧登番号") << u("Text11") << 0 << u("1234567890123")
                                                << u("ABCDEFGHIJKLMN") << u("ABCDEFGHIJKL");
        QTest::newRow("address, display bytes") << u("自宅住前") << u("Text9") << 1 << u("東京都港区芝公園四丁目二番八")
                                                << u("大阪府大阪市北区梅田三丁目一番") << u("大阪府大阪市北区梅田三丁目");
    }
    void undoGivesBackAStoredLongValue()
    {
        QFETCH(QString, field);
        QFETCH(QString, box);
        QFETCH(int, tab);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, taken);
        TestFolder folder;
        prepare();
        QVariantMap row = yamada();
        row[field] = stored;
        const long long seq = insertSwimmer(row);
        SwimmerPage& p = openSwimmerPage();
        pick(0);
        p.setCurrentIndex(tab);
        auto* b = p.findChild<QLineEdit*>(box);
        b->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(b, Qt::Key_Delete);
        QCOMPARE(b->text(), QString());
        QTest::keyClick(b, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(b->text(), stored);
        focusNeutral(p);
        QCOMPARE(b->text(), stored);
        MsgBox::expect(kit::samePersonQuestion("山田", "太郎"), MsgBox::Exclamation, MsgBox::AnsYes, kWarnTitle);
        kit::expectMessage(u("I010"));
        kit::click(screen().登録);
        VERIFY_BOXES();
        QCOMPARE(swimmerField(seq, field), stored);
        // Typed afresh over it: only what the field keeps is taken.
        p.setCurrentIndex(tab);
        kit::type(b, typed);
        QCOMPARE(b->text(), taken);
    }

    // A stored password that does not begin with four digits is shown whole, never
    // cut: the save refuses it (as every export does) until the user gives four
    // digits. (One that begins with four digits is read as those four everywhere.)
    void storedLongPasswordShownAndRefused()
    {
        TestFolder folder;
        prepare();
        QVariantMap row = yamada();
        row[u("機密保護")] = u("12a456");
        const long long seq = insertSwimmer(row);
        SwimmerPage& p = openSwimmerPage();
        pick(0);
        QCOMPARE(p.Text3->text(), u("12a456"));
        kit::expectMessage(u("E173"));
        focusNeutral(p);
        kit::click(screen().登録);
        VERIFY_BOXES();
        QCOMPARE(swimmerField(seq, u("機密保護")), u("12a456"));
    }

    // A stored value longer than any field of the files holds is refused by the
    // save, named, its box focused, and nothing written.
    void valueLongerThanAFieldRefused()
    {
        TestFolder folder;
        prepare();
        QVariantMap row = yamada();
        const QString stored = QString(256, QLatin1Char('a'));
        row[u("自宅住後")] = stored;
        const long long seq = insertSwimmer(row);
        SwimmerPage& p = openSwimmerPage();
        pick(0);
        QCOMPARE(p.Text10->text(), stored);
        MsgBox::expect(u("   「自宅住後」の値が長すぎます。(256 文字、最大 255 文字)\r短くしてから登録してください。"),
                       MsgBox::Exclamation, MsgBox::AnsOK, kWarnTitle);
        focusNeutral(p);
        kit::click(screen().登録);
        VERIFY_BOXES();
        QCOMPARE(focusName(), u("Text10"));
        QCOMPARE(swimmerField(seq, u("自宅住後")), stored);
        QCOMPARE(swimmerField(seq, u("登録日付")), row.value(u("登録日付")).toString());
    }

    // ---- field checks -------------------------------------------------------------------
    // typed: "control=text" typed in order; the last control is left for Text6.
    void fieldChecks_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("after"); // "control=text" checked afterwards
        const int none = MsgBox::NoIcon;
        const QString app = QStringLiteral("KAIRON");
        QTest::newRow("registration number wrong") << QStringList{"FM1TRNO=" + badRegNo()} << kit::checkDigitWarning
                                                   << none << app << "FM1TRNO" << "";
        QTest::newRow("registration number short") << QStringList{"FM1TRNO=12345"}
                                                    << "   登録番号に誤り（桁が不足：７桁の数字）があります。" << none << app
                                                    << "FM1TRNO" << "";
        QTest::newRow("registration number right") << QStringList{"FM1TRNO=" + goodRegNo()} << "" << 0 << "" << "Text6"
                                                   << "";
        QTest::newRow("this year") << QStringList{"FM1YYYY=2026"}
                                   << "   生年月日　年数入力値に誤りがあります、確認して下さい。" << none << app << "FM1YYYY"
                                   << "";
        QTest::newRow("year of three") << QStringList{"FM1YYYY=201"}
                                       << "   生年月日　年数入力値に誤りがあります、確認して下さい。" << none << app
                                       << "FM1YYYY" << "";
        QTest::newRow("last year") << QStringList{"FM1YYYY=2025"} << "" << 0 << "" << "Text6" << "";
        QTest::newRow("month and day padded") << QStringList{"FM1YYYY=2010", "FM1MMMM=2", "FM1DDDD=9"} << "" << 0 << ""
                                              << "Text6" << "FM1MMMM=02";
        QTest::newRow("30 February") << QStringList{"FM1YYYY=2010", "FM1MMMM=02", "FM1DDDD=30"} << birthDateWarning()
                                     << none << app << "FM1YYYY" << "FM1DDDD=";
        QTest::newRow("full-width kana") << QStringList{"氏名カナ1=ヤマダ"} << "全角文字が含まれています。確認してください。"
                                         << int(MsgBox::Information) << kWarnTitle << "氏名カナ1" << "";
        QTest::newRow("half-width kana") << QStringList{"氏名カナ2=ﾀﾛｳ"} << "" << 0 << "" << "Text6" << "";
        QTest::newRow("address cut to 26 bytes") << QStringList{"Text9=　東京都千代田区千代田一丁目一番地"} << "" << 0 << ""
                                                 << "Text6" << "Text9=東京都千代田区千代田一丁目";
        QTest::newRow("elementary grade 7") << QStringList{"Combo4=1", "Label12=7"} << "学年の入力に誤りがあります。"
                                            << int(MsgBox::Exclamation) << app << "Label12" << "";
        QTest::newRow("university grade 9") << QStringList{"Combo4=4", "Label12=9"} << "" << 0 << "" << "Text6" << "";
        QTest::newRow("blank grade") << QStringList{"Combo4=1", "Label12= "} << "" << 0 << "" << "Text6" << "";
    }
    void fieldChecks()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(QString, title);
        QFETCH(QString, focus);
        QFETCH(QString, after);
        TestFolder folder;
        prepare();
        SwimmerPage& p = openSwimmerPage();
        QLineEdit* last = nullptr;
        for (const QString& t : typed) {
            const QString name = t.section('=', 0, 0);
            const QString text = t.section('=', 1);
            if (name == u("Combo4")) {
                p.Combo4->setCurrentIndex(text.toInt());
                continue;
            }
            last = findControl<QLineEdit>(screen(), name);
            QVERIFY(last);
            for (int k = 0; k < p.count(); ++k)
                if (p.tabPages[k]->isAncestorOf(last))
                    p.setCurrentIndex(k);
            kit::type(last, text);
            if (&t != &typed.last())
                kit::leaveTo(p.Text6);
        }
        if (!message.isEmpty())
            MsgBox::expect(message, MsgBox::Icon(icon), MsgBox::AnsOK, title);
        p.setCurrentIndex(0);
        kit::leaveTo(p.Text6);
        QCoreApplication::processEvents();
        VERIFY_BOXES();
        QCOMPARE(focusName(), focus);
        if (!after.isEmpty())
            QCOMPARE(findControl<QLineEdit>(screen(), after.section('=', 0, 0))->text(), after.section('=', 1));
        // A refused kana name or grade comes back selected, so that typing replaces it.
        if (focus == u("氏名カナ1"))
            QCOMPARE(p.氏名カナ1->selectedText(), u("ヤマダ"));
        if (focus == u("Label12"))
            QCOMPARE(p.Label12->selectedText(), p.Label12->text());
    }

    // A field refused as it is left by a click on the register button: its own box
    // only, and nothing is registered.
    void leaveCheckBeforeRegister()
    {
        TestFolder folder;
        prepare();
        SwimmerPage& p = openSwimmerPage();
        fillValid(p);
        kit::type(p.FM1TRNO, u("12345"));
        MsgBox::expect(u("   登録番号に誤り（桁が不足：７桁の数字）があります。"), MsgBox::NoIcon, MsgBox::AnsOK,
                       QStringLiteral("KAIRON"));
        kit::click(screen().登録);
        QCoreApplication::processEvents();
        VERIFY_BOXES();
        QCOMPARE(countRows(u("競技者情報")), 0);
        QCOMPARE(focusName(), u("FM1TRNO"));
    }

    // 登録 pressed as a screen reader presses it leaves the focus in the box typed
    // into: the box is checked as leaving it checks it, refused with its own box and
    // the focus kept, and nothing is registered; a box that passes is registered.
    void screenReaderRegisterChecksTheBoxInUse_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("saved");
        QTest::newRow("full-width kana") << "氏名カナ1" << u("ヤマダ") << u("全角文字が含まれています。確認してください。")
                                         << int(MsgBox::Information) << kWarnTitle << false;
        QTest::newRow("born this year") << "FM1YYYY" << u("2026")
                                        << u("   生年月日　年数入力値に誤りがあります、確認して下さい。")
                                        << int(MsgBox::NoIcon) << QStringLiteral("KAIRON") << false;
        QTest::newRow("double quote in the address")
            << "Text9" << u("港区\"1")
            << u("   「\"」は、提出用のファイルに書き出せない文字です。別の文字に直して下さい。")
            << int(MsgBox::Exclamation) << kWarnTitle << false;
        QTest::newRow("half-width kana") << "氏名カナ2" << u("ﾀﾛｳ") << u("I010 : 正常に登録されました.                ")
                                         << int(MsgBox::Information) << u("KAIRON/WIN") << true;
    }
    void screenReaderRegisterChecksTheBoxInUse()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(QString, title);
        QFETCH(bool, saved);
        TestFolder folder;
        prepare();
        SwimmerPage& p = openSwimmerPage();
        fillValid(p);
        auto* typedInto = findControl<QLineEdit>(screen(), box);
        for (int k = 0; k < p.count(); ++k)
            if (p.tabPages[k]->isAncestorOf(typedInto))
                p.setCurrentIndex(k);
        kit::type(typedInto, typed);
        MsgBox::expect(message, MsgBox::Icon(icon), MsgBox::AnsOK, title);
        pressAsScreenReader(screen().登録);
        QCoreApplication::processEvents();
        VERIFY_BOXES();
        QCOMPARE(countRows(u("競技者情報")), saved ? 1 : 0);
        if (!saved) {
            QCOMPARE(focusName(), box);
            QCOMPARE(typedInto->text(), typed);
        }
    }

    void schoolCategoryProposalAndGradeBox()
    {
        TestFolder folder;
        prepare();
        SwimmerPage& p = openSwimmerPage();
        p.FM1YYYY->setText(u("2010"));
        p.FM1MMMM->setText(u("05"));
        p.FM1DDDD->setText(u("06"));
        p.Combo4->setCurrentIndex(5);
        p.Label12->setText(u("2"));
        // Entering the list proposes from the birth date over the choice made.
        kit::leaveTo(p.Combo4);
        QCOMPARE(p.Combo4->currentIndex(), 3);
        QCOMPARE(p.Label12->text(), u("1"));
        // Leaving it on 一般 empties and disables the grade.
        p.Combo4->setCurrentIndex(5);
        kit::leaveTo(p.Text6);
        QCOMPARE(p.Label12->text(), QString());
        QVERIFY(!p.Label12->isEnabled() && !p.Label13->isEnabled());
        p.FM1YYYY->clear();
        kit::leaveTo(p.Combo4); // no date: no proposal
        p.Combo4->setCurrentIndex(1);
        kit::leaveTo(p.Text6);
        QVERIFY(p.Label12->isEnabled() && p.Label13->isEnabled());
        VERIFY_BOXES();
    }

    void registrationKindAndIdCard()
    {
        TestFolder folder;
        prepare();
        SwimmerPage& p = openSwimmerPage();
        kit::click(p.Option3[0]);
        kit::click(p.Check6);
        QVERIFY(p.Check6->isChecked());
        kit::click(p.Option3[1]);
        QVERIFY(!p.Check6->isEnabled() && !p.Check6->isChecked());
        kit::click(p.Option3[0]);
        QVERIFY(p.Check6->isEnabled() && !p.Check6->isChecked());
        VERIFY_BOXES();
    }

    // Entering the page through the menu empties the whole page as a new entry does:
    // an athlete shown before is not kept with ten of its boxes emptied (a save of
    // the same person would overwrite its stored addresses, phones and e-mail).
    void pageEnteredEmptiesThePage()
    {
        TestFolder folder;
        prepare();
        insertSwimmer(yamadaInFull());
        SwimmerPage& p = openSwimmerPage();
        const QString empty = pageText(p.values());
        pick(0);
        QCOMPARE(p.Text9->text(), u("港区1-2"));
        QVERIFY(state().SwimmerPicked);
        kit::click(screen().競技者登録);
        QCOMPARE(pageText(p.values()), empty);
        for (UCTIMEORG1* t : p.timeBoxes)
            QCOMPARE(t->tm1(), QString());
        for (const auto& stroke : p.ScreenTimeTable)
            for (const QString& cell : stroke)
                QCOMPARE(cell, QString());
        QVERIFY(!state().SwimmerPicked);
        QCOMPARE(state().ShownSwimmerSeqNo, -1L);
        QCOMPARE(focusName(), u("氏名漢字1"));
        QCOMPARE(p.currentIndex(), 0);
        QCOMPARE(screen().選手検索->count(), 1);
        VERIFY_BOXES();
    }

    // A next, previous or picked athlete that cannot be read (another program holds
    // the database): the error is shown, and the picker goes back to the athlete
    // the page still shows.
    void failedPickLeavesThePickerOnTheSwimmerShown_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("next") << "next";
        QTest::newRow("previous") << "previous";
        QTest::newRow("picked from the list") << "list";
    }
    void failedPickLeavesThePickerOnTheSwimmerShown()
    {
        QFETCH(QString, how);
        TestFolder folder;
        prepare();
        insertOneTwoThree();
        SwimmerPage& p = openSwimmerPage();
        FormMAIN1& f = screen();
        pick(1);
        QCOMPARE(p.氏名漢字2->text(), u("二"));
        {
            OtherProgramHoldsTheDatabase other(folder);
            MsgBox::expect(MsgBox::Expected{QString(), MsgBox::Critical, QString(), MsgBox::AnsOK, true, false});
            if (how == u("next"))
                kit::click(f.btnNext);
            else if (how == u("previous"))
                kit::click(f.btnRe);
            else
                pick(2);
            VERIFY_BOXES();
            QCOMPARE(f.選手検索->currentIndex(), 1);
            QVERIFY(f.選手検索->currentText().startsWith(u("二 ")));
            QCOMPARE(p.氏名漢字2->text(), u("二"));
            QCOMPARE(p.pickerPosition, 1);
        }
        // Once the database is free the step goes where it was asked to.
        kit::click(f.btnNext);
        QCOMPARE(p.氏名漢字2->text(), u("三"));
        QCOMPARE(f.選手検索->currentIndex(), 2);
        VERIFY_BOXES();
    }

    // ---- text as the user types and pastes it ---------------------------------------------
    // A kanji name pasted with its line breaks: the boxes keep one line, the athlete is
    // stored, listed and asked about on one line.
    void pastedNameKeepsOneLine()
    {
        TestFolder folder;
        prepare();
        SwimmerPage& p = openSwimmerPage();
        fillValid(p);
        pasteInto(p.氏名漢字1, u("山田\r\n"));
        pasteInto(p.氏名漢字2, u("\n太郎\r\n"));
        QCOMPARE(p.氏名漢字1->text(), u("山田"));
        QCOMPARE(p.氏名漢字2->text(), u("太郎"));
        focusNeutral(p);
        kit::expectMessage(u("I010"));
        kit::click(screen().登録);
        VERIFY_BOXES();
        const QString stored = fieldOf(u("競技者情報"), u("氏名漢字")).toString();
        QCOMPARE(Text::trim(stored), u("山田　太郎"));
        QVERIFY(!pickerItems().first().contains(QLatin1Char('\n')));
        QVERIFY(pickerItems().first().startsWith(u("山田　太郎 2010/05/06")));
        pick(0);
        MsgBox::expect(deleteQuestion(u("山田 太郎")), MsgBox::Question, MsgBox::AnsCancel, u("削除確認メッセージ"));
        kit::click(screen().Command12);
        VERIFY_BOXES();
    }

    // An address pasted with a tab and a line break, and one typed with the wave dash
    // a Linux input method gives: stored on one line, with the "～" the files carry.
    void addressesAsTypedAndPasted()
    {
        TestFolder folder;
        prepare();
        SwimmerPage& p = openSwimmerPage();
        fillValid(p);
        p.setCurrentIndex(1);
        pasteInto(p.Text9, u("港区\t1\r\n2-3"));
        kit::type(p.Text10, u("港区1\u301C2"));
        kit::type(p.Text7, u("1\u22122\u2014"));
        QCOMPARE(p.Text9->text(), u("港区12-3"));
        QCOMPARE(p.Text10->text(), u("港区1～2"));
        QCOMPARE(p.Text7->text(), u("1－2―"));
        kit::leaveTo(p.xTel3);
        focusNeutral(p);
        kit::expectMessage(u("I010"));
        kit::click(screen().登録);
        VERIFY_BOXES();
        QCOMPARE(fieldOf(u("競技者情報"), u("自宅住前")).toString(), u("港区12-3"));
        const QString second = fieldOf(u("競技者情報"), u("自宅住後")).toString();
        QCOMPARE(second, u("港区1～2"));
        // What the submission writes: the wave dash as code page 932's 81 60.
        QCOMPARE(UnwritableFileChar(second), QString());
        QVERIFY(Sjis::encode(second)->contains("\x81\x60"));
        QCOMPARE(fieldOf(u("競技者情報"), u("勤務住前")).toString(), u("1－2―"));
    }

    // A box whose value goes into the submission files refuses, when it is left, a
    // character the files cannot carry: the warning names it, the focus goes back
    // with the text selected, and nothing is saved by the click that left it.
    void unwritableCharacterRefusedWhenLeft_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("double quote in the address") << "Text9" << u("港区\"1\"") << u("「\"」");
        QTest::newRow("emoji in the given name") << "氏名漢字2" << u("太郎😀") << u("「😀」");
        QTest::newRow("yen sign in the e-mail") << "Text2" << u("a¥b") << u("「¥」");
        QTest::newRow("hangul in the old number") << "Text11" << u("한") << u("「한」");
        QTest::newRow("unseen character in the phone") << "xTel3" << u("03\u200B1") << u("文字コード U+200B の文字");
    }
    void unwritableCharacterRefusedWhenLeft()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, named);
        TestFolder folder;
        prepare();
        SwimmerPage& p = openSwimmerPage();
        fillValid(p);
        QLineEdit* b = p.findChild<QLineEdit*>(box);
        p.focusControl(box);
        kit::type(b, text);
        expectWarning(u("   %1は、提出用のファイルに書き出せない文字です。別の文字に直して下さい。").arg(named));
        kit::click(screen().登録);
        QCoreApplication::processEvents();
        VERIFY_BOXES();
        QCOMPARE(countRows(u("競技者情報")), 0);
        QCOMPARE(focusName(), box);
        QCOMPARE(b->selectedText(), b->text());
        // Corrected, the box lets the focus go.
        kit::type(b, u("1"));
        focusNeutral(p);
        VERIFY_BOXES();
    }

    // ---- information windows --------------------------------------------------------------
    void informationWindows()
    {
        TestFolder folder;
        prepare();
        SwimmerPage& p = openSwimmerPage();
        QTest::mouseClick(p.xLabel80, Qt::LeftButton);
        FormHELP1* help1 = Forms::find<FormHELP1>();
        QVERIFY(help1 && help1->isVisible());
        QCOMPARE(help1->windowTitle(), u("登録番号情報"));
        QCOMPARE(help1->lines.first()->text(), u("登 録 番 号"));
        QTest::mouseClick(p.xLabel80, Qt::LeftButton);
        QCOMPARE(Forms::find<FormHELP1>(), help1);
        QTest::mouseClick(p.xLabel81, Qt::LeftButton);
        QTest::mouseClick(p.xLabel11, Qt::LeftButton);
        QTest::mouseClick(p.xLabel77, Qt::LeftButton);
        QVERIFY(Forms::find<FormHELP4>() && Forms::find<FormHELP5>() && Forms::find<FormIHELP>());
        QCOMPARE(Forms::find<FormHELP5>()->lines.at(2)->text(), u("入力例　：　1988　10  28"));
        kit::click(help1->Command1);
        QCoreApplication::processEvents();
        QVERIFY(!Forms::isLoaded<FormHELP1>());

        kit::click(p.Command5);
        FormSYUFK* syufk = Forms::find<FormSYUFK>();
        QVERIFY(syufk && syufk->isVisible());
        QCOMPARE(syufk->Command1->text(), u("CLOSE"));
        p.Text6->setFocus();
        kit::click(syufk->Command1);
        QCoreApplication::processEvents();
        QVERIFY(!Forms::isLoaded<FormSYUFK>());
        QCOMPARE(focusName(), u("氏名漢字1"));
        VERIFY_BOXES();
    }

    // A text of two lines: the run of blanks ends the first line, the second keeps
    // the two full-width blanks that indent it, and each line fits the window.
    void twoLineTexts_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("団体コード") << "FormHELP3" << 3 << u("★　先頭２桁：加盟団体番号")
                                    << u("　　下３桁：加盟団体別に県内で採番される番号");
        QTest::newRow("略称") << "FormHELP3" << 7 << u("★　漢字６文字内で、チーム（登録団体）の略名称を入力")
                              << u("　　本項目で入力の名称は、大会プログラムで使用される");
        QTest::newRow("広報者") << "FormHELP3" << 13 << u("★　チームの広報者を入力、本登録者には「月刊ハヤセ」が")
                                << u("　　郵送される");
        QTest::newRow("登録費") << "FormSYUFK" << 5 << u("＊ 基本的には、主登録を行った団体側で登録費を支払うこととな")
                                << u("　　ります。");
        QTest::newRow("他の団体番号") << "FormSYUFK" << 7 << u("＊ この入力欄には、他のﾁｰﾑに所属する場合の他の団体番号を")
                                      << u("　　入力して下さい。");
    }
    void twoLineTexts()
    {
        QFETCH(QString, dialog);
        QFETCH(int, line);
        QFETCH(QString, first);
        QFETCH(QString, second);
        InfoDialog* d = dialog == u("FormHELP3") ? static_cast<InfoDialog*>(&Forms::load<FormHELP3>())
                                                 : static_cast<InfoDialog*>(&Forms::load<FormSYUFK>());
        QLabel* label = d->lines.at(line - 1);
        QCOMPARE(label->text(), first + u("\n") + second);
        const QFontMetrics m(label->font());
        QVERIFY(m.horizontalAdvance(first) <= label->width());
        QVERIFY(m.horizontalAdvance(second) <= label->width());
        QVERIFY(label->heightForWidth(label->width()) <= label->height());
        Forms::unloadAll();
    }
};

QTEST_MAIN(TestSwimmerPage)
#include "tst_swimmer_page.moc"
