/*
 * Qt Test suite for the fee settings screen FormKIHON, driven against a temporary data folder.
 * Most tests insert organisation rows with kit::insertTeam inside a TestFolder, set the current
 * number in state(), open the screen and act on its boxes as a user would. They then check the box
 * texts, the fields saved in the table and the state variables. Every message box a step raises is
 * declared with MsgBox::expect before that step and checked with VERIFY_BOXES after it, so the
 * expectation must come first. KANECHG1::NormalizeAmount is also tested directly, from a table of
 * texts and the amounts they should give.
 */
#include "RegistrationKit.h"
#include "ScreenProbe.h"
#include "StandInScreens.h"

#include "FeeSettings.h"
#include "FormKIHON.h"
#include "FormMAIN1.h"
#include "Form初画面.h"
#include "Messages.h"
#include "MsgBox.h"
#include "Process.h"
#include "Settings.h"
#include "State.h"
#include "TestSupport.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QInputMethodEvent>
#include <QtTest>
#include <algorithm>

namespace {

// Table name shared by field() and by the row counts, so every check reads the same table the
// screen writes.
const QString kTable = QStringLiteral("登録団体情報");

// Reads one column of the row whose number equals teamNo. The number goes into the condition text
// exactly as given, so five blanks select the row that has no number yet.
QVariant field(const QString& teamNo, const QString& name)
{
    return fieldOf(kTable, name, QStringLiteral("団体番号 = '%1'").arg(teamNo));
}

// A row with a distinct value in every field the fee screen shows.
QVariantMap fullRow(const QString& teamNo, int base)
{
    // n(k) is base+k as text. With base 200 the fees run from 200 (the organisation fee) to 209
    // (the relay fee), so each box can be matched to the field it came from.
    auto n = [base](int k) { return QString::number(base + k); };
    // Some values carry padding: the organisation fee gets two leading blanks ("  200") and 専登録費 a
    // trailing one ("206 "). Loads must trim them. The three エ fields are fixed at 3, 2 and 3, so
    // the limit list shows ３ and option indexes 1 and 2 are set.
    return {{QStringLiteral("団体番号"), teamNo},
            {QStringLiteral("団体名"), QStringLiteral("テスト団体%1").arg(base)},
            {QStringLiteral("団体費用"), QStringLiteral("  ") + n(0)},
            {QStringLiteral("学登録費"), n(1)},
            {QStringLiteral("中登録費"), n(2)},
            {QStringLiteral("高登録費"), n(3)},
            {QStringLiteral("大登録費"), n(4)},
            {QStringLiteral("般登録費"), n(5)},
            {QStringLiteral("専登録費"), n(6) + QStringLiteral(" ")},
            {QStringLiteral("大参加費"), n(7)},
            {QStringLiteral("個参加費"), n(8)},
            {QStringLiteral("Ｒ参加費"), n(9)},
            {QStringLiteral("大会番号"), QStringLiteral("00%1").arg(base)},
            {QStringLiteral("エ制限数"), QStringLiteral("3")},
            {QStringLiteral("エ長短種"), QStringLiteral("2")},
            {QStringLiteral("エ使用種"), QStringLiteral("3")}};
}

// Loads and shows the screen, then waits until its window is active, because the focus and
// selection checks need it. A timeout only warns, and the later focus checks fail instead.
FormKIHON& openFeeScreen()
{
    FormKIHON& f = Forms::load<FormKIHON>();
    Forms::show(f);
    f.activateWindow();
    if (!QTest::qWaitForWindowActive(&f))
        qWarning("fee screen not active");
    return f;
}

// Types into a box reached by a click and leaves it with Tab.
void typeAndLeave(QLineEdit* box, const QString& typed)
{
    // MouseFocusReason makes the box get its focus as it would from a click. selectAll followed by
    // Delete then empties it, whatever the box selected on entry.
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    // Text made only of code points below 0x80 is typed key by key. An empty text also takes this
    // path and types nothing, which leaves the box empty before the Tab.
    if (std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        QTest::keyClicks(box, typed);
    } else {
        // Full-width text comes from the input method, as its commit.
        QInputMethodEvent commit;
        commit.setCommitString(typed);
        QApplication::sendEvent(box, &commit);
    }
    // Tab takes the focus out of the box so its leave check runs. processEvents lets any refusal
    // box or focus change happen before the caller looks.
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
}

} // namespace

// Qt Test runs each private slot as a test. A slot with a matching _data slot runs once for each
// row that slot adds.
class TestFormKIHON : public QObject {
    Q_OBJECT
private slots:
    // init runs before every test function, so the screens are registered again for each test.
    void init() { kit::registerScreens(); }

    // The expected amount is the normalized text. "none" marks a text for which NormalizeAmount
    // gives no value at all, as opposed to "0" for a text with no number in it.
    void normalizeAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("amount");
        QTest::newRow("plain") << "1500" << "1500";
        // Separators are dropped only between digits: "1,500" gives 1500, but ",500" gives 0 and
        // "12,円" stops at 12.
        QTest::newRow("thousands separator") << "1,500" << "1500";
        QTest::newRow("two separators") << "1,234,567" << "1234567";
        QTest::newRow("blanks around and inside") << "  1 500 " << "1500";
        QTest::newRow("stored right-aligned zero") << "    0" << "0";
        QTest::newRow("leading zeros") << "007" << "7";
        QTest::newRow("decimal") << "2.5" << "2.5";
        QTest::newRow("under one") << "0.5" << "0.5";
        QTest::newRow("negative") << "-300" << "-300";
        QTest::newRow("plus sign") << "+12" << "12";
        QTest::newRow("exponent") << "1.5E3" << "1500";
        QTest::newRow("stops at a letter") << "12円" << "12";
        QTest::newRow("comma not between digits") << "12,円" << "12";
        // Reading stops at the second point, so "1.2.3" gives 1.2. An exponent is applied, so
        // "1.5E3" gives 1500.
        QTest::newRow("second point") << "1.2.3" << "1.2";
        QTest::newRow("letters") << "abc" << "0";
        QTest::newRow("empty") << "" << "0";
        QTest::newRow("separator first") << ",500" << "0";
        QTest::newRow("no hexadecimal") << "&H10" << "0";
        // A value beyond the range of a number gives no result, not 0. This holds with a minus
        // sign and after a separator too.
        QTest::newRow("beyond any number") << "1E999" << "none";
        QTest::newRow("beyond any number, negative") << "-1e400" << "none";
        QTest::newRow("beyond any number after a separator") << "1,0e400" << "none";
        // Full-width digits, separators, blanks, signs and points read as their half-width forms,
        // also when mixed with half-width digits.
        QTest::newRow("full-width digits") << "２０００" << "2000";
        QTest::newRow("full-width separator and blank") << "１，５００　" << "1500";
        QTest::newRow("full-width sign and point") << "－２．５" << "-2.5";
        QTest::newRow("half- and full-width mixed") << "1５0" << "150";
    }
    void normalizeAmount()
    {
        QFETCH(QString, text);
        QFETCH(QString, amount);
        // value_or turns an empty result into "none", which no data row gives as a real amount.
        QCOMPARE(KANECHG1::NormalizeAmount(text).value_or(QStringLiteral("none")), amount);
    }

    // Three rows with the middle one current: the boxes must show 200 to 209, from row 02002
    // alone.
    void loadShowsTheLoadedTeamsSettings()
    {
        TestFolder folder;
        kit::insertTeam(fullRow(QStringLiteral("01001"), 100));
        kit::insertTeam(fullRow(QStringLiteral("02002"), 200));
        kit::insertTeam(fullRow(QStringLiteral("03003"), 300));
        state().CurrentTeamNo = QStringLiteral("02002");
        FormKIHON& f = openFeeScreen();
        QCOMPARE(f.Text2->text(), QStringLiteral("200"));
        QCOMPARE(f.Text3[0]->text(), QStringLiteral("201"));
        QCOMPARE(f.Text3[1]->text(), QStringLiteral("202"));
        QCOMPARE(f.Text3[2]->text(), QStringLiteral("203"));
        QCOMPARE(f.Text3[3]->text(), QStringLiteral("204"));
        QCOMPARE(f.Text3[4]->text(), QStringLiteral("205"));
        // 専登録費 (base+6, stored with a trailing blank) shows in Text3[6], and the trailing blank is
        // gone. Index 5 of Text3 is not checked here.
        QCOMPARE(f.Text3[6]->text(), QStringLiteral("206"));
        QCOMPARE(f.Text4[0]->text(), QStringLiteral("207"));
        QCOMPARE(f.Text4[1]->text(), QStringLiteral("208"));
        QCOMPARE(f.Text4[2]->text(), QStringLiteral("209"));
        QCOMPARE(f.Text1->text(), QStringLiteral("00200"));
        // The stored limit "3" shows as the full-width ３ in the list.
        QCOMPARE(f.エントリ制限->currentText(), QStringLiteral("３"));
        // The stored 2 and 3 select index 1 and index 2: the index is the stored digit minus one.
        QVERIFY(f.Option1[1]->isChecked());
        QVERIFY(f.Option2[2]->isChecked());
        // No box was expected in this test, so VERIFY_BOXES runs against an empty expectation.
        VERIFY_BOXES();
    }

    // With no number current the screen shows the organisation the registration
    // screen loads: the first numbered row, not a row not numbered yet after it.
    void noCurrentNumberShowsTheOwnRow()
    {
        TestFolder folder;
        kit::insertTeam(fullRow(QStringLiteral("01001"), 100));
        // The second row's number is five blanks, and no current number is set before the screen
        // opens.
        kit::insertTeam(fullRow(QStringLiteral("     "), 200));
        FormKIHON& f = openFeeScreen();
        QCOMPARE(f.Text2->text(), QStringLiteral("100"));
    }

    // The stored limit as every path reads it (full-width digits as their digits);
    // one that cannot be read shows ２, is named once the row is read, and stays as
    // stored at a save unless another is chosen.
    void entryLimitShownAndSaved_data()
    {
        // stored is a QVariant, so a Null value can be inserted as well as texts.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("named");
        QTest::addColumn<int>("chosen"); // the index chosen before the save; -1 none
        QTest::addColumn<QString>("saved");
        QTest::newRow("Null") << QVariant() << "２" << false << -1 << "2";
        QTest::newRow("empty") << QVariant(QString()) << "２" << false << -1 << "2";
        QTest::newRow("blanks") << QVariant(QStringLiteral(" ")) << "２" << false << -1 << "2";
        // Null, empty, blank and 0 all show ２ without a notice and are saved as 2.
        QTest::newRow("0") << QVariant(QStringLiteral("0")) << "２" << false << -1 << "2";
        QTest::newRow("1") << QVariant(QStringLiteral("1")) << "１" << false << -1 << "1";
        QTest::newRow("9") << QVariant(QStringLiteral("9")) << "９" << false << -1 << "9";
        // 3.7 shows ３ and is saved as "3".
        QTest::newRow("fraction rounds down") << QVariant(QStringLiteral("3.7")) << "３" << false << -1 << "3";
        QTest::newRow("full-width digit") << QVariant(QStringLiteral("３")) << "３" << false << -1 << "3";
        QTest::newRow("full-width digit between blanks") << QVariant(QStringLiteral("　１ ")) << "１" << false << -1 << "1";
        // Letters, 12 and -1 show ２ and raise the notice. They are saved unchanged when nothing
        // else is chosen.
        QTest::newRow("letters: kept") << QVariant(QStringLiteral("ab")) << "２" << true << -1 << "ab";
        QTest::newRow("above 9: kept") << QVariant(QStringLiteral("12")) << "２" << true << -1 << "12";
        QTest::newRow("negative: kept") << QVariant(QStringLiteral("-1")) << "２" << true << -1 << "-1";
        // A full-width ０ is read as 0, so it behaves like "0": shown as ２, no notice, saved as 2.
        QTest::newRow("full-width 0: kept") << QVariant(QStringLiteral("０")) << "２" << false << -1 << "2";
        // Index 4 saves "5". Index 1 saves "2" over "ab", although ２ was already shown, because a
        // choice was made.
        QTest::newRow("letters, another chosen") << QVariant(QStringLiteral("ab")) << "２" << true << 4 << "5";
        QTest::newRow("letters, ２ chosen again") << QVariant(QStringLiteral("ab")) << "２" << true << 1 << "2";
    }
    void entryLimitShownAndSaved()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        QFETCH(bool, named);
        QFETCH(int, chosen);
        QFETCH(QString, saved);
        TestFolder folder;
        // Only the number and the limit are inserted. The other fields are left to insertTeam.
        kit::insertTeam({{QStringLiteral("団体番号"), QStringLiteral("01001")}, {QStringLiteral("エ制限数"), stored}});
        state().CurrentTeamNo = QStringLiteral("01001");
        // The notice is raised while the row is read during loading, so it must be expected before
        // the screen opens.
        if (named)
            MsgBox::expect(QStringLiteral("登録団体情報に保存されているエントリー制限「%1」は 1 から 9 の数として読めないため、"
                                          "２として表示しています。\r\n"
                                          "選び直さない限り、登録設定を押しても保存されている値のまま残ります。")
                               .arg(stored.toString()),
                           MsgBox::Exclamation, MsgBox::AnsOK, QStringLiteral("KAIRON/Win"));
        FormKIHON& f = openFeeScreen();
        QCOMPARE(f.エントリ制限->currentText(), shown);
        if (chosen >= 0) {
            // Chosen as a user does: the list opened and an entry clicked.
            f.エントリ制限->setFocus();
            // setCurrentIndex does not emit activated. The explicit emit makes the screen see a
            // choice made by the user, not just a changed index.
            f.エントリ制限->setCurrentIndex(chosen);
            emit f.エントリ制限->activated(chosen);
        }
        // The I010 information box must appear when the save succeeds.
        MsgBox::expect(MessageLine(QStringLiteral("I010")), MsgBox::Information);
        QTest::mouseClick(f.登録実行, Qt::LeftButton);
        VERIFY_BOXES();
        // The field as stored after the save, compared as text.
        QCOMPARE(field(QStringLiteral("01001"), QStringLiteral("エ制限数")).toString(), saved);
    }

    void nullFeesShowEmptyAndSaveEmptyText()
    {
        TestFolder folder;
        // Every other field of this row is Null. 学登録費 is stored right-aligned as four blanks and
        // 0.
        kit::insertTeam({{QStringLiteral("団体番号"), QStringLiteral("01001")},
                 {QStringLiteral("学登録費"), QStringLiteral("    0")}});
        state().CurrentTeamNo = QStringLiteral("01001");
        FormKIHON& f = openFeeScreen();
        // A Null fee shows an empty box. The right-aligned "    0" shows as a plain 0.
        QCOMPARE(f.Text3[1]->text(), QString());
        QCOMPARE(f.Text3[0]->text(), QStringLiteral("0"));
        QCOMPARE(f.Text1->text(), QString());
        // Null option fields fall back to index 0. They are saved below as "1".
        QVERIFY(f.Option1[0]->isChecked());
        QVERIFY(f.Option2[0]->isChecked());
        MsgBox::expect(MessageLine(QStringLiteral("I010")), MsgBox::Information);
        QTest::mouseClick(f.登録実行, Qt::LeftButton);
        VERIFY_BOXES();
        // Text3(1) never had the focus: its Null is saved as the empty text.
        const QVariant fee = field(QStringLiteral("01001"), QStringLiteral("中登録費"));
        // The saved value is an empty text, not Null.
        QVERIFY(!fee.isNull());
        QCOMPARE(fee.toString(), QString());
        // Text2 had the focus when the screen opened; the click on the save button
        // left it, which made its empty text 0.
        QCOMPARE(field(QStringLiteral("01001"), QStringLiteral("団体費用")).toString(), QStringLiteral("0"));
        // The right-aligned zero is saved as a plain "0".
        QCOMPARE(field(QStringLiteral("01001"), QStringLiteral("学登録費")).toString(), QStringLiteral("0"));
        QCOMPARE(field(QStringLiteral("01001"), QStringLiteral("エ長短種")).toString(), QStringLiteral("1"));
        QCOMPARE(field(QStringLiteral("01001"), QStringLiteral("エ使用種")).toString(), QStringLiteral("1"));
    }

    void amountsBecomePlainWhenLeft_data()
    {
        // box is the object name findChild looks up: Text3(6), for example, is the widget
        // Text3[6].
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Text2 separators") << "Text2" << "1,500" << "1500";
        // A box left empty becomes 0.
        QTest::newRow("Text3(6) empty") << "Text3(6)" << "" << "0";
        QTest::newRow("Text3(4) blanks around") << "Text3(4)" << " 12 " << "12";
        QTest::newRow("Text4(1) decimal") << "Text4(1)" << "2.5" << "2.5";
        QTest::newRow("Text4(2) negative") << "Text4(2)" << "-300" << "-300";
        // Text1 is not normalized: "12,3" stays as typed.
        QTest::newRow("Text1 is no amount") << "Text1" << "12,3" << "12,3";
        QTest::newRow("Text2 full-width digits") << "Text2" << "２０００" << "2000";
        QTest::newRow("Text3(1) full-width digits") << "Text3(1)" << "１５００" << "1500";
    }
    void amountsBecomePlainWhenLeft()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TestFolder folder;
        kit::insertTeam(fullRow(QStringLiteral("01001"), 100));
        state().CurrentTeamNo = QStringLiteral("01001");
        FormKIHON& f = openFeeScreen();
        // findChild depends on each box carrying an object name of the form used in the data rows.
        auto* edit = f.findChild<QLineEdit*>(box);
        QVERIFY(edit);
        typeAndLeave(edit, typed);
        // The Tab has taken the focus out, so the leave handling has already run.
        QVERIFY(!edit->hasFocus());
        QCOMPARE(edit->text(), shown);
        VERIFY_BOXES();
    }

    // A number the box cannot show whole as a plain amount is refused as the box is
    // left, the typed text kept and the focus back; neither it nor another number
    // in its place is saved.
    void aNumberTheBoxCannotShowIsRefused_data()
    {
        // code is the expected refusal: E204 for the Text2 and Text3 boxes, E206 for the Text4
        // boxes. field is the column behind the box.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("field");
        QTest::newRow("Text2 beyond any number") << "Text2" << "1e400" << "E204" << "団体費用";
        QTest::newRow("Text3(2) beyond any number") << "Text3(2)" << "9e999" << "E204" << "高登録費";
        QTest::newRow("Text4(0) beyond any number") << "Text4(0)" << "1e400" << "E206" << "大参加費";
        // 1e300 is a valid number, but written out plainly it is longer than the box, so it is
        // refused like an overflow.
        QTest::newRow("Text3(0) 1E+300 longer than the box") << "Text3(0)" << "1e300" << "E204" << "学登録費";
        QTest::newRow("Text2 1.5E-09 longer than the box") << "Text2" << "1.5e-9" << "E204" << "団体費用";
        QTest::newRow("Text4(2) 0.1234 longer than the box") << "Text4(2)" << ".1234" << "E206" << "Ｒ参加費";
        // A typed text that is no amount as a whole is never read in part.
        QTest::newRow("Text3(0) letters") << "Text3(0)" << "abc" << "E204" << "学登録費";
        QTest::newRow("Text4(1) hexadecimal form") << "Text4(1)" << "0x10" << "E206" << "個参加費";
        QTest::newRow("Text3(3) digits then letters") << "Text3(3)" << "12abc" << "E204" << "大登録費";
        QTest::newRow("Text2 a separator after the point") << "Text2" << "1.5,00" << "E204" << "団体費用";
    }
    void aNumberTheBoxCannotShowIsRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(QString, field);
        TestFolder folder;
        kit::insertTeam(fullRow(QStringLiteral("01001"), 100));
        state().CurrentTeamNo = QStringLiteral("01001");
        FormKIHON& f = openFeeScreen();
        auto* edit = f.findChild<QLineEdit*>(box);
        QVERIFY(edit);
        // The stored value is read before typing, so it can be compared after the refused save.
        const QString stored = ::field(QStringLiteral("01001"), field).toString();
        // One notice is expected twice: once when the box is left and once when the save checks
        // the box again.
        const Notice refusal = messageNotice(code);
        MsgBox::expect(refusal.text, refusal.icon);
        typeAndLeave(edit, typed);
        VERIFY_BOXES();
        // QTRY_COMPARE polls, because the focus comes back to the box after the refusal box, not
        // necessarily within typeAndLeave's processEvents.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
        // The refused text stays in the box as typed. It is neither normalized nor cleared.
        QCOMPARE(edit->text(), typed);
        // A save pressed without moving the focus checks the box again.
        MsgBox::expect(refusal.text, refusal.icon);
        pressAsScreenReader(f.登録実行);
        // Lets the save run and its refusal box appear before the checks.
        processPendingEvents();
        VERIFY_BOXES();
        // The column still holds the value read before typing.
        QCOMPARE(::field(QStringLiteral("01001"), field).toString(), stored);
    }

    // A stored fee that is no amount as a whole, or whose amount its box cannot
    // hold, shows no value (never cut, never read in part) and is named when the
    // screen opens; a save that does not type in its box keeps it as stored, the
    // other boxes saved as ever; an amount typed in its box is saved.
    void storedFeesTheBoxesCannotShow_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("stored");
        // named is the box's label, as it appears in the notice before the stored value in 「」.
        QTest::addColumn<QString>("named");
        QTest::newRow("six digits") << "大登録費" << "Text3(3)" << "123456" << "大学 登録費";
        // 1e5 is 100000, as long as the six-digit row.
        QTest::newRow("an exponent of six digits") << "学登録費" << "Text3(0)" << "1e5" << "幼小 登録費";
        QTest::newRow("digits then letters") << "Ｒ参加費" << "Text4(2)" << "12abc" << "エントリー金額 リレー参加費";
        QTest::newRow("letters") << "般登録費" << "Text3(4)" << "abc" << "一般 登録費";
        QTest::newRow("a hexadecimal form") << "個参加費" << "Text4(1)" << "0x10" << "エントリー金額 個人参加費";
        // A leading blank followed by an exponent that overflows: the value is still named, with
        // its blank.
        QTest::newRow("beyond any number") << "個参加費" << "Text4(1)" << " 1e400" << "エントリー金額 個人参加費";
        QTest::newRow("organisation fee of seven digits") << "団体費用" << "Text2" << "1234567" << "団体登録費";
        QTest::newRow("full-width letters after digits") << "専登録費" << "Text3(6)" << "１２ａ" << "高専 登録費";
    }
    void storedFeesTheBoxesCannotShow()
    {
        QFETCH(QString, field);
        QFETCH(QString, box);
        QFETCH(QString, stored);
        QFETCH(QString, named);
        TestFolder folder;
        QVariantMap row = fullRow(QStringLiteral("01001"), 100);
        row.insert(field, stored);
        kit::insertTeam(row);
        state().CurrentTeamNo = QStringLiteral("01001");
        // The notice has two fixed lines, then the label and the stored value in 「」. Each line
        // ends in \r\n.
        const QString notice =
            QStringLiteral("登録団体情報に保存されている次の値は、この画面の欄に表示できないため、空欄にしています。\r\n"
                           "欄に入力しない限り、登録設定を押しても保存されている値のまま残ります。正しい金額を入力してください。\r\n") +
            named + QStringLiteral("「") + stored + QStringLiteral("」");
        // Expected before the screen opens, because the notice is raised during loading.
        MsgBox::expect(notice, MsgBox::Exclamation, MsgBox::AnsOK, QStringLiteral("KAIRON/Win"));
        FormKIHON& f = openFeeScreen();
        VERIFY_BOXES();
        auto* edit = f.findChild<QLineEdit*>(box);
        QVERIFY(edit);
        QCOMPARE(edit->text(), QString());
        // The other boxes still load: Text3[1] holds 中登録費 = base+2.
        QCOMPARE(f.Text3[1]->text(), QStringLiteral("102"));
        // Through the box and on without typing: still no value, no refusal.
        edit->setFocus(Qt::TabFocusReason);
        // Passing through the box without typing leaves it empty and raises no E204 or E206
        // refusal, although an empty box left after typing becomes 0.
        QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
        QCOMPARE(edit->text(), QString());
        MsgBox::expect(MessageLine(QStringLiteral("I010")), MsgBox::Information);
        QTest::mouseClick(f.登録実行, Qt::LeftButton);
        VERIFY_BOXES();
        // The save keeps the stored value of the box it could not show, and saves 中登録費 from its
        // box as usual.
        QCOMPARE(::field(QStringLiteral("01001"), field).toString(), stored);
        QCOMPARE(::field(QStringLiteral("01001"), QStringLiteral("中登録費")).toString(), QStringLiteral("102"));

        // An amount typed in the box is what the save stores.
        typeAndLeave(edit, QStringLiteral("1500"));
        MsgBox::expect(MessageLine(QStringLiteral("I010")), MsgBox::Information);
        QTest::mouseClick(f.登録実行, Qt::LeftButton);
        VERIFY_BOXES();
        QCOMPARE(::field(QStringLiteral("01001"), field).toString(), QStringLiteral("1500"));
    }

    // Several stored fees the boxes cannot show are named in one box.
    void unshownFeesNamedInOneBox()
    {
        TestFolder folder;
        QVariantMap row = fullRow(QStringLiteral("01001"), 100);
        row.insert(QStringLiteral("中登録費"), QStringLiteral("123456"));
        row.insert(QStringLiteral("大参加費"), QStringLiteral("abc"));
        kit::insertTeam(row);
        state().CurrentTeamNo = QStringLiteral("01001");
        // Both values are named in one notice, each on its own line after the fixed text.
        MsgBox::expect(QStringLiteral("登録団体情報に保存されている次の値は、この画面の欄に表示できないため、空欄にしています。\r\n"
                                      "欄に入力しない限り、登録設定を押しても保存されている値のまま残ります。正しい金額を入力してください。\r\n"
                                      "中学 登録費「123456」\r\nエントリー金額 団体参加費「abc」"),
                       MsgBox::Exclamation);
        openFeeScreen();
        VERIFY_BOXES();
    }

    void focusSelectsTheWholeText()
    {
        TestFolder folder;
        kit::insertTeam(fullRow(QStringLiteral("01001"), 100));
        state().CurrentTeamNo = QStringLiteral("01001");
        FormKIHON& f = openFeeScreen();
        // The screen opens in the organisation fee, its text selected.
        QVERIFY(f.Text2->hasFocus());
        // The screen opens with the focus in Text2 and the whole of "100" selected.
        QCOMPARE(f.Text2->selectedText(), QStringLiteral("100"));
        f.Text2->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.Text2, Qt::Key_Tab);   // on to Text3(0)
        QApplication::processEvents();
        QVERIFY(f.Text3[0]->hasFocus());
        // Tabbing on to Text3[0] selects the whole of "101".
        QCOMPARE(f.Text3[0]->selectedText(), QStringLiteral("101"));
        // Reached by a click: selected once the click has placed the caret.
        QTest::mouseClick(f.Text1, Qt::LeftButton, {}, QPoint(5, 5));
        QApplication::processEvents();
        QVERIFY(f.Text1->hasFocus());
        QCOMPARE(f.Text1->selectedText(), QStringLiteral("00100"));
    }

    // A typed amount that is still in its box when the save is clicked is saved as
    // the plain amount.
    void saveWritesTheLoadedTeamsRow()
    {
        TestFolder folder;
        kit::insertTeam(fullRow(QStringLiteral("01001"), 100));
        kit::insertTeam(fullRow(QStringLiteral("02002"), 200));
        state().CurrentTeamNo = QStringLiteral("02002");
        FormKIHON& f = openFeeScreen();
        // Left with Tab, so the box already shows 3000 before the save.
        typeAndLeave(f.Text3[2], QStringLiteral("3,000"));
        // setText skips the leave handling. Text1 is saved as "12".
        f.Text1->setText(QStringLiteral("12"));
        // Index 4 is saved as "5". Option1[0] and Option2[1] are saved as "1" and "2".
        f.エントリ制限->setCurrentIndex(4);
        f.Option1[0]->setChecked(true);
        f.Option2[1]->setChecked(true);
        f.Text4[2]->setFocus(Qt::MouseFocusReason);
        f.Text4[2]->selectAll();
        QTest::keyClicks(f.Text4[2], QStringLiteral("1,200"));
        MsgBox::expect(MessageLine(QStringLiteral("I010")), MsgBox::Information);
        f.登録実行->setFocus(Qt::MouseFocusReason);   // as the click on it does first
        QTest::mouseClick(f.登録実行, Qt::LeftButton);
        VERIFY_BOXES();

        const QString b = QStringLiteral("02002");
        QCOMPARE(field(b, QStringLiteral("高登録費")).toString(), QStringLiteral("3000"));
        QCOMPARE(field(b, QStringLiteral("Ｒ参加費")).toString(), QStringLiteral("1200"));
        // Fields not typed in are saved trimmed: "  200" becomes "200", and "206 " becomes "206".
        QCOMPARE(field(b, QStringLiteral("団体費用")).toString(), QStringLiteral("200"));
        QCOMPARE(field(b, QStringLiteral("専登録費")).toString(), QStringLiteral("206"));
        QCOMPARE(field(b, QStringLiteral("大会番号")).toString(), QStringLiteral("12"));
        QCOMPARE(field(b, QStringLiteral("エ制限数")).toString(), QStringLiteral("5"));
        QCOMPARE(field(b, QStringLiteral("エ長短種")).toString(), QStringLiteral("1"));
        QCOMPARE(field(b, QStringLiteral("エ使用種")).toString(), QStringLiteral("2"));
        // EntryTimeSource follows the saved 2 from Option2[1].
        QCOMPARE(state().EntryTimeSource, QStringLiteral("2"));
        // The settings variables are refreshed from the row.
        QCOMPARE(state().FeeHighSchool, QStringLiteral("3000"));
        QCOMPARE(state().CompetitionNo, QStringLiteral("12"));
        QCOMPARE(state().CompetitionCourse, QStringLiteral("1"));
        // The other organisation keeps its settings.
        const QVariantMap a = fullRow(QStringLiteral("01001"), 100);
        // Every inserted field of 01001, padding included, must be unchanged, so the save touched
        // only the loaded row.
        for (const QString& name : a.keys())
            QCOMPARE(field(QStringLiteral("01001"), name), a.value(name));
        // The screen stays, the focus on the organisation fee.
        QVERIFY(f.isVisible());
        QVERIFY(f.Text2->hasFocus());
        // The save updates the row in place, adding none.
        QCOMPARE(countRows(kTable), 2);
    }

    // Full-width digits still in their box when the save is clicked are stored as
    // the amount they show, never as 0.
    void fullWidthAmountSavedAsItsDigits()
    {
        TestFolder folder;
        kit::insertTeam(fullRow(QStringLiteral("01001"), 100));
        state().CurrentTeamNo = QStringLiteral("01001");
        FormKIHON& f = openFeeScreen();
        // setText skips the leave normalization, so the save has to read full-width digits and
        // blanks itself.
        f.Text4[0]->setText(QStringLiteral("３０００"));
        f.Text3[3]->setText(QStringLiteral("　２５００ "));
        MsgBox::expect(MessageLine(QStringLiteral("I010")), MsgBox::Information);
        QTest::mouseClick(f.登録実行, Qt::LeftButton);
        VERIFY_BOXES();
        QCOMPARE(field(QStringLiteral("01001"), QStringLiteral("大参加費")).toString(), QStringLiteral("3000"));
        QCOMPARE(field(QStringLiteral("01001"), QStringLiteral("大登録費")).toString(), QStringLiteral("2500"));
        // Only the trimmed text is checked, so padding in EntryFeeTeam is not fixed by this test.
        QCOMPARE(state().EntryFeeTeam.trimmed(), QStringLiteral("3000"));
    }

    // The save's box takes the activation from the screen, which gets it back only
    // after the save has put the focus on the organisation fee: the amount there is
    // selected all the same, so that typing replaces it.
    void saveLeavesTheTeamFeeSelected()
    {
        TestFolder folder;
        kit::insertTeam(fullRow(QStringLiteral("01001"), 100));
        state().CurrentTeamNo = QStringLiteral("01001");
        FormKIHON& f = openFeeScreen();
        typeAndLeave(f.Text3[0], QStringLiteral("150"));
        // A second window is made active, so the screen is inactive when the save moves the focus.
        QWidget box;   // in front while the save runs, as the box is
        box.show();
        QApplication::setActiveWindow(&box);
        QVERIFY(QTest::qWaitForWindowActive(&box));
        MsgBox::expect(MessageLine(QStringLiteral("I010")), MsgBox::Information);
        QTest::mouseClick(f.登録実行, Qt::LeftButton);
        VERIFY_BOXES();
        box.hide();
        // The screen is activated again after the save. The selection must survive regaining the
        // activation.
        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QApplication::processEvents();
        QVERIFY(f.Text2->hasFocus());
        QCOMPARE(f.Text2->selectedText(), QStringLiteral("100"));
        // The 150 typed before the save was stored.
        QCOMPARE(field(QStringLiteral("01001"), QStringLiteral("学登録費")).toString(), QStringLiteral("150"));
    }

    void saveWithoutCurrentNumberWritesTheOwnRow()
    {
        TestFolder folder;
        kit::insertTeam(fullRow(QStringLiteral("01001"), 100));
        // With no current number, the save must write 01001 and leave the blank-numbered row
        // alone, padding included ("  200").
        kit::insertTeam(fullRow(QStringLiteral("     "), 200));
        FormKIHON& f = openFeeScreen();
        f.Text2->setText(QStringLiteral("999"));
        MsgBox::expect(MessageLine(QStringLiteral("I010")), MsgBox::Information);
        QTest::mouseClick(f.登録実行, Qt::LeftButton);
        VERIFY_BOXES();
        QCOMPARE(field(QStringLiteral("01001"), QStringLiteral("団体費用")).toString(), QStringLiteral("999"));
        QCOMPARE(field(QStringLiteral("     "), QStringLiteral("団体費用")).toString(), QStringLiteral("  200"));
    }

    void saveRefusedWithoutTeamRow_data()
    {
        // "-" means no row is inserted. Otherwise one row with this number is inserted, built from
        // base 100.
        QTest::addColumn<QString>("existing");   // number of the one row, "-" for none
        QTest::addColumn<QString>("current");
        QTest::newRow("no row at all") << "-" << "";
        // The only row has no number yet, and the current number matches nothing.
        QTest::newRow("number not yet given") << "     " << "xxxxx";
        QTest::newRow("another organisation") << "01001" << "02002";
    }
    void saveRefusedWithoutTeamRow()
    {
        QFETCH(QString, existing);
        QFETCH(QString, current);
        TestFolder folder;
        if (existing != QLatin1String("-"))
            kit::insertTeam(fullRow(existing, 100));
        state().CurrentTeamNo = current;
        FormKIHON& f = openFeeScreen();
        // Nothing to show: the screen's defaults.
        QCOMPARE(f.Text2->text(), QString());
        QCOMPARE(f.エントリ制限->currentText(), QStringLiteral("２"));
        QVERIFY(f.Option1[0]->isChecked());
        QVERIFY(f.Option2[0]->isChecked());
        f.Text2->setText(QStringLiteral("500"));
        f.Option2[2]->setChecked(true);
        // Built as an Expected value, with the title given.
        MsgBox::expect(MsgBox::Expected{QStringLiteral("登録団体情報がありません。団体情報を登録してから設定してください。"),
                                        MsgBox::Exclamation, QStringLiteral("KAIRON/Win")});
        QTest::mouseClick(f.登録実行, Qt::LeftButton);
        VERIFY_BOXES();
        // No row is created: the count stays at what was inserted.
        QCOMPARE(countRows(kTable), existing == QLatin1String("-") ? 0 : 1);
        // The 500 typed into Text2 was written to no row.
        QCOMPARE(countRows(kTable, QStringLiteral("団体費用 = '500'")), 0);
        // The choice of Option2[2] did not reach EntryTimeSource, because the save was refused.
        QCOMPARE(state().EntryTimeSource, QString());
        QVERIFY(f.isVisible());
    }

    void endReturnsToTheOpener_data()
    {
        QTest::addColumn<bool>("returnToEntry");
        QTest::addColumn<int>("returnScreen");
        QTest::addColumn<QString>("shown");   // "opening", "registration", or the screen the test stands in for
        // ReturnScreen 1 returns to the opening screen and 2 to the registration screen. 3 and 0
        // both open the Extended screen.
        QTest::newRow("opening screen") << false << 1 << "opening";
        QTest::newRow("registration screen") << false << 2 << "registration";
        QTest::newRow("extended functions") << false << 3 << ScreenId::Extended;
        QTest::newRow("none recorded") << false << 0 << ScreenId::Extended;
        // With ReturnToEntry set, the Entry screen opens whatever ReturnScreen holds.
        QTest::newRow("entry screen first") << true << 1 << ScreenId::Entry;
        QTest::newRow("entry screen before registration") << true << 2 << ScreenId::Entry;
    }
    void endReturnsToTheOpener()
    {
        QFETCH(bool, returnToEntry);
        QFETCH(int, returnScreen);
        QFETCH(QString, shown);
        TestFolder folder;
        kit::insertTeam(fullRow(QStringLiteral("01001"), 100));
        // The opening screen is loaded for the whole run and hidden behind the others.
        Form初画面& opening = Forms::load<Form初画面>();
        // Hidden first, so its visibility after the end shows whether the end brought it back.
        Forms::hide(opening);
        state().CurrentTeamNo = QStringLiteral("01001");
        state().ReturnToEntry = returnToEntry;
        state().ReturnScreen = returnScreen;
        // Cleared, so a value after the end shows that the registration screen recorded the number
        // it loaded.
        state().LoadedTeamNo.clear();
        StandInScreens screens;
        // Only the Extended and Entry screens are added. screens.opened lists which of them the
        // end opened.
        screens.add(ScreenId::Extended);
        screens.add(ScreenId::Entry);
        FormKIHON& f = openFeeScreen();
        MsgBox::scriptBegin();
        // Command1 ends the screen.
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        VERIFY_BOXES();
        // The opening and registration screens are checked through their own visibility, the
        // others through screens.opened.
        const bool standIn = shown != QLatin1String("opening") && shown != QLatin1String("registration");
        QCOMPARE(screens.opened, standIn ? QStringList{shown} : QStringList());
        // Ending unloads the fee screen and clears ReturnToEntry, whichever screen it returned to.
        QVERIFY(!Forms::isLoaded<FormKIHON>());
        QVERIFY(!state().ReturnToEntry);
        QCOMPARE(opening.isVisible(), shown == QLatin1String("opening"));
        // find gives null when the registration screen was never loaded, and the test covers that
        // case.
        FormMAIN1* main1 = Forms::find<FormMAIN1>();
        QCOMPARE(main1 && main1->isVisible(), shown == QLatin1String("registration"));
        if (main1) {
            // Reloaded from the database, and the loaded number recorded.
            QCOMPARE(main1->団体番号->text(), QStringLiteral("01001"));
            QCOMPARE(main1->団体名称->text(), QStringLiteral("テスト団体100"));
            QCOMPARE(state().LoadedTeamNo, QStringLiteral("01001"));
        }
    }

    // The competition number goes into the organisation file: a character the file
    // cannot carry is refused as the box is left.
    void competitionNumberRefusesWhatTheFileCannotCarry()
    {
        TestFolder folder;
        kit::insertTeam(fullRow(QStringLiteral("01001"), 100));
        FormKIHON& f = openFeeScreen();
        // The double quote in "12\"4" is the character the notice names.
        kit::type(f.Text1, QStringLiteral("12\"4"));
        MsgBox::expect(QStringLiteral("   「\"」は、提出用のファイルに書き出せない文字です。別の文字に直して下さい。"),
                       MsgBox::Exclamation, MsgBox::AnsOK, QStringLiteral("KAIRON/Win"));
        // Moving the focus to Text2 runs Text1's leave check, which raises the notice.
        kit::leaveTo(f.Text2);
        VERIFY_BOXES();
        // The refusal puts the focus back in Text1. QTRY_COMPARE waits for it.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.Text1));
    }

    // 登録設定 pressed by a screen reader leaves the focus in the box: the box is
    // checked all the same, and the number the file cannot carry is not saved.
    void screenReaderSaveChecksTheBoxInUse()
    {
        TestFolder folder;
        kit::insertTeam(fullRow(QStringLiteral("01001"), 100));
        state().CurrentTeamNo = QStringLiteral("01001");
        FormKIHON& f = openFeeScreen();
        kit::type(f.Text1, QStringLiteral("12\"4"));
        MsgBox::expect(QStringLiteral("   「\"」は、提出用のファイルに書き出せない文字です。別の文字に直して下さい。"),
                       MsgBox::Exclamation, MsgBox::AnsOK, QStringLiteral("KAIRON/Win"));
        // The press leaves the focus in Text1, yet the expected notice still appears.
        pressAsScreenReader(f.登録実行);
        processPendingEvents();
        VERIFY_BOXES();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.Text1));
        // The stored "00100" is kept, because the save stopped at the refused box.
        QCOMPARE(field(QStringLiteral("01001"), QStringLiteral("大会番号")).toString(), QStringLiteral("00100"));
    }

    // Not set, the calculator is the first of the common desktop ones found on the
    // machine; with none, the button says so and how to set one.
    void calculatorOfTheMachine()
    {
        TestFolder folder;
        kit::insertTeam(fullRow(QStringLiteral("01001"), 100));
        // The empty temporary folder becomes the only PATH entry, so only the programs installed
        // below can be found.
        QTemporaryDir bin;
        const QByteArray path = qgetenv("PATH");
        // The guard restores PATH on every exit, including a failed check that returns early.
        auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });
        qputenv("PATH", QFile::encodeName(bin.path()));
        // Each installed program is a two-line shell script the owner can run. A QVERIFY inside
        // the lambda returns only from the lambda.
        auto install = [&](const char* name) {
            QFile f(bin.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        };
        QStringList started;
        // Process starts are routed to this lambda, which records the program and reports success
        // without running anything.
        Process::setStarter([&](const QString& p, const QStringList&) {
            started << p;
            return true;
        });
        FormKIHON& f = openFeeScreen();

        // None installed.
        QCOMPARE(Settings::calculatorCommand(), QString());
        // The message names the settings file inside the test folder.
        MsgBox::expect(QStringLiteral("  電卓のプログラムが、このコンピュータにはインストールされていません。\r"
                                      "  電卓をインストールするか、設定ファイル %1 の CalculatorCommand に、"
                                      "使う電卓のコマンドを設定して下さい。")
                           .arg(folder.file(QStringLiteral("Data/KAIRON.ini"))),
                       MsgBox::Exclamation, MsgBox::AnsOK, QStringLiteral("KAIRON/Win"));
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        VERIFY_BOXES();
        // No program was started for the missing calculator.
        QVERIFY(started.isEmpty());

        // The first of those installed, in the order of the common desktops.
        install("xcalc");
        install("kcalc");
        // With xcalc and kcalc both present, kcalc is chosen, and gnome-calculator is preferred
        // once installed. The search order is therefore gnome-calculator, then kcalc, then xcalc.
        QCOMPARE(Settings::calculatorCommand(), QStringLiteral("kcalc"));
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QCOMPARE(started, QStringList{QStringLiteral("kcalc")});
        install("gnome-calculator");
        QCOMPARE(Settings::calculatorCommand(), QStringLiteral("gnome-calculator"));
        VERIFY_BOXES();
    }

    void calculatorStartsTheConfiguredCommand()
    {
        TestFolder folder;
        kit::insertTeam(fullRow(QStringLiteral("01001"), 100));
        // The configured text is split at the blank: "my-calc" as the program and "--basic" as its
        // one argument.
        writeSetting(QStringLiteral("CalculatorCommand"), QStringLiteral("my-calc --basic"));
        QString program;
        QStringList args;
        Process::setStarter([&](const QString& p, const QStringList& a) {
            program = p;
            args = a;
            return true;
        });
        FormKIHON& f = openFeeScreen();
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QCOMPARE(program, QStringLiteral("my-calc"));
        QCOMPARE(args, QStringList{QStringLiteral("--basic")});
        VERIFY_BOXES();

        // A calculator that cannot be started is reported; the screen carries on.
        Process::setStarter([](const QString&, const QStringList&) { return false; });
        MsgBox::expect(MsgBox::Expected{QString(), MsgBox::Critical, QString(), MsgBox::AnsOK, true, false});
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        VERIFY_BOXES();
        // The last box shown names the configured command, and the screen stays open.
        QVERIFY(MsgBox::shownBoxes().back().text.contains(QStringLiteral("my-calc")));
        QVERIFY(f.isVisible());
    }
};

// QTEST_MAIN supplies main with a QApplication. The moc include is needed because the Q_OBJECT
// class is defined in this .cpp file.
QTEST_MAIN(TestFormKIHON)
#include "tst_formkihon.moc"
