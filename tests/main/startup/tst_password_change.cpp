/*
 * Tests changing the system password, both by calling ChangeSystemPassword directly and through
 * the change screen opened from the opening screen. Each test starts from a fresh TestFolder, and
 * from RecordedLinks where screens open, then adds organisation rows and drives the screens with
 * simulated clicks and typing. Each message box the code should raise is registered with
 * MsgBox::expect before the click that raises it, and VERIFY_BOXES afterwards checks that exactly
 * those boxes appeared. Stored codes are read back from the 登録団体情報 table to prove what was or was
 * not written.
 */
#include "FormJOB02.h"
#include "FormPSLST.h"
#include "MsgBox.h"
#include "PasswordChange.h"
#include "StartupFixture.h"
#include "TestSupport.h"

#include <QLabel>
#include <QtTest>

namespace {

const QString kTitle = QStringLiteral("KAIRON/Win");
// The messages keep their two leading and two trailing blanks and their mix of half- and
// full-width parentheses, because MsgBox::expect compares the text exactly.
const QString kCurrentMalformed = QStringLiteral("  パスワードの設定で新パスワードに誤りがあります。(現パスワード空白）  ");
const QString kNewMalformed = QStringLiteral("  パスワードの設定で新パスワードに誤りがあります。(新パスワード空白）  ");
const QString kRepeatDiffers = QStringLiteral("  パスワードの設定で新パスワードに誤りがあります。（同一の内容を入力して下さい）  ");
const QString kCurrentWrong = QStringLiteral("  現在使用中のパスワードに誤りがあります。(旧パスワード確認）  ");
const QString kChanged = QStringLiteral("  新パスワードに変更（更新受付）されました。(新パスワード）  ");

// Reads the 機密保護 column of the row with this organisation number. Before any change it holds the
// plain default "QRTP"; after a change it equals codeOf of the new password.
QString storedCode(const QString& number)
{
    return fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("機密保護"), QStringLiteral("団体番号 = '%1'").arg(number))
        .toString();
}

// Looks the line edit up by its object name, converted from UTF-8, so callers can pass plain
// literals such as "Text1".
QLineEdit* box(QWidget& f, const char* name) { return findControl<QLineEdit>(f, QString::fromUtf8(name)); }

// Types into a box; characters the keyboard simulation cannot make are inserted.
void type(QLineEdit* b, const QString& text)
{
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    // One character of 0x80 or above, such as the full-width digits of "１２３４", sends the whole
    // text through insert, so that box gets no key events at all.
    if (ascii)
        QTest::keyClicks(b, text);
    else
        b->insert(text);
}

// Opens the change screen from the opening screen's "P-変" and types the three boxes.
FormJOB02& openChangeScreen(const QString& current, const QString& newPassword, const QString& repeated)
{
    // Command1 of the opening screen opens the change screen, and Forms::find is dereferenced
    // without a check, so the click must have loaded FormJOB02.
    Form初画面& opening = startOpeningScreen();
    QTest::mouseClick(findControl<QPushButton>(opening, QStringLiteral("Command1")), Qt::LeftButton);
    FormJOB02& job = *Forms::find<FormJOB02>();
    type(box(job, "Text1"), current);
    type(box(job, "Text2"), newPassword);
    type(box(job, "Text3"), repeated);
    return job;
}

void clickChange(FormJOB02& job) { QTest::mouseClick(findControl<QPushButton>(job, QStringLiteral("Command2")), Qt::LeftButton); }

} // namespace

class TestPasswordChange : public QObject {
    Q_OBJECT
private slots:
    // Each refusal shows its box, leaves the boxes as typed and writes nothing.
    void refusalsInTheirOrder_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("result");
        using R = PasswordChangeResult;
        // The rows follow the order of the checks. "current three, new bad too" is refused for the
        // current password although the new one is also bad, and an empty repetition gives
        // NewNotFourDigits rather than RepeatDiffers.
        QTest::newRow("current empty") << QString() << "1234" << "1234" << kCurrentMalformed << int(R::CurrentNotFourCharacters);
        QTest::newRow("current three, new bad too") << "QRT" << "12" << "12" << kCurrentMalformed << int(R::CurrentNotFourCharacters);
        QTest::newRow("new has a letter") << "QRTP" << "12a4" << "12a4" << kNewMalformed << int(R::NewNotFourDigits);
        QTest::newRow("new three digits") << "QRTP" << "123" << "123" << kNewMalformed << int(R::NewNotFourDigits);
        QTest::newRow("repetition empty") << "QRTP" << "1234" << QString() << kNewMalformed << int(R::NewNotFourDigits);
        QTest::newRow("full-width digits") << "QRTP" << "１２３４" << "１２３４" << kNewMalformed << int(R::NewNotFourDigits);
        QTest::newRow("repetition differs") << "QRTP" << "1234" << "1243" << kRepeatDiffers << int(R::RepeatDiffers);
        // These rows pass every form check, so only the comparison with the stored password
        // refuses them; "qrtp" shows that the default is matched case by case.
        QTest::newRow("current neither default nor digits") << "ABCD" << "1234" << "1234" << kCurrentWrong << int(R::CurrentWrong);
        QTest::newRow("default in lower case") << "qrtp" << "1234" << "1234" << kCurrentWrong << int(R::CurrentWrong);
        QTest::newRow("wrong digits") << "9999" << "1234" << "1234" << kCurrentWrong << int(R::CurrentWrong);
    }
    void refusalsInTheirOrder()
    {
        QFETCH(QString, current);
        QFETCH(QString, newPassword);
        QFETCH(QString, repeated);
        QFETCH(QString, message);
        QFETCH(int, result);
        TestFolder folder;
        RecordedLinks links;
        addTeam(QStringLiteral("12345"));

        // The direct call comes first and is refused, so nothing is written, and the screen run
        // below starts from the same stored "QRTP".
        QCOMPARE(int(ChangeSystemPassword(current, newPassword, repeated)), result);

        FormJOB02& job = openChangeScreen(current, newPassword, repeated);
        MsgBox::expect(message, MsgBox::Exclamation, MsgBox::AnsOK, kTitle);
        clickChange(job);
        VERIFY_BOXES();
        // After a refusal the change screen stays open with its boxes untouched, so the user can
        // correct the input.
        QVERIFY(job.isVisible());
        QCOMPARE(box(job, "Text1")->text(), current);
        QCOMPARE(box(job, "Text2")->text(), newPassword);
        QCOMPARE(box(job, "Text3")->text(), repeated);
        QCOMPARE(storedCode(QStringLiteral("12345")), QStringLiteral("QRTP"));
    }

    // The first change: the default password proves, the code of the new one is
    // stored under the unchanged use date, the log-in ends and the opening screen
    // gets the new password. The log-in check then takes the new one only.
    void firstChangeStoresTheCodeAndEndsTheLogIn()
    {
        TestFolder folder;
        RecordedLinks links;
        // 使用回数 is set to "3" so the test can show that a change leaves it as it was.
        addTeam(QStringLiteral("12345"), {{QStringLiteral("使用回数"), QStringLiteral("3")}});
        FormJOB02& job = openChangeScreen(QStringLiteral("QRTP"), QStringLiteral("4821"), QStringLiteral("4821"));
        // LoggedIn is set only after the screen opens, so the later "0" can only come from the
        // change itself.
        state().LoggedIn = QStringLiteral("1");
        MsgBox::expect(kChanged, MsgBox::Exclamation, MsgBox::AnsOK, kTitle);
        clickChange(job);
        VERIFY_BOXES();

        // The row now stores codeOf("4821") rather than the digits, while 使用日付 and 使用回数 are left
        // as they were.
        QCOMPARE(storedCode(QStringLiteral("12345")), codeOf(QStringLiteral("4821")));
        QCOMPARE(fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("使用日付")).toString(), QStringLiteral("2019/04/09"));
        QCOMPARE(fieldOf(QStringLiteral("登録団体情報"), QStringLiteral("使用回数")).toString(), QStringLiteral("3"));
        QCOMPARE(state().LoggedIn, QStringLiteral("0"));
        QVERIFY(!Forms::isLoaded<FormJOB02>());
        Form初画面& opening = *Forms::find<Form初画面>();
        QVERIFY(opening.isVisible());
        // The new password is carried into the opening screen's box, still masked, ready for the
        // log-in.
        QCOMPARE(opening.passwordBox()->text(), QStringLiteral("4821"));
        QCOMPARE(opening.passwordBox()->echoMode(), QLineEdit::Password);

        // CheckSystemPassword reports through its argument, overwriting it with "OK" or "NG". It
        // returns an Outcome that is empty on success and, on refusal, carries the box's text,
        // icon and title for the caller to show.
        QString input = QStringLiteral("4821");
        QVERIFY(!CheckSystemPassword(input));
        QCOMPARE(input, QStringLiteral("OK"));
        input = QStringLiteral("QRTP");
        const Outcome refused = CheckSystemPassword(input);
        QCOMPARE(input, QStringLiteral("NG"));
        QVERIFY(refused);
        QCOMPARE(refused->text, QStringLiteral("  既に「ＰＡＳＳＷＯＲＤ」 は、変更されています。 確認して下さい。  "));
        QCOMPARE(refused->icon, MsgBox::Exclamation);
        QCOMPARE(refused->title, kTitle);
        VERIFY_BOXES();

        // A second change needs the organisation's own password; the default one is refused.
        QCOMPARE(ChangeSystemPassword(QStringLiteral("QRTP"), QStringLiteral("1111"), QStringLiteral("1111")),
                 PasswordChangeResult::CurrentWrong);
        // After the first change the organisation's own "4821" proves, and the stored code moves
        // on to codeOf("1111").
        QCOMPARE(ChangeSystemPassword(QStringLiteral("4821"), QStringLiteral("1111"), QStringLiteral("1111")),
                 PasswordChangeResult::Changed);
        QCOMPARE(storedCode(QStringLiteral("12345")), codeOf(QStringLiteral("1111")));
    }

    void noTeamRow()
    {
        TestFolder folder;
        RecordedLinks links;
        FormJOB02& job = openChangeScreen(QStringLiteral("QRTP"), QStringLiteral("1234"), QStringLiteral("1234"));
        // With no organisation row the refusal comes with the shorter title, and the screen stays
        // open.
        MsgBox::expect(QStringLiteral("団体が登録されていません。"), MsgBox::Exclamation, MsgBox::AnsOK, QStringLiteral("KAIRON"));
        clickChange(job);
        VERIFY_BOXES();
        QVERIFY(job.isVisible());
        // The refusal inserts no row; the table stays empty.
        QCOMPARE(countRows(QStringLiteral("登録団体情報")), 0);
    }

    // Only the current organisation's row changes; "xxxxx" is the row numbered
    // with five blanks, as in the log-in check.
    void changesTheCurrentTeamOnly_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("changedRow");
        QTest::addColumn<QString>("otherRow");
        // With "12345" chosen, that row changes. "xxxxx" selects the row numbered with five
        // blanks. An empty choice falls on the first row, which is "12345" because it is added
        // first.
        QTest::newRow("numbered") << QStringLiteral("12345") << QStringLiteral("12345") << Text::spaces(5);
        QTest::newRow("xxxxx") << QStringLiteral("xxxxx") << Text::spaces(5) << QStringLiteral("12345");
        QTest::newRow("none chosen: first row") << QString() << QStringLiteral("12345") << Text::spaces(5);
    }
    void changesTheCurrentTeamOnly()
    {
        QFETCH(QString, current);
        QFETCH(QString, changedRow);
        QFETCH(QString, otherRow);
        TestFolder folder;
        addTeam(QStringLiteral("12345"));
        addTeam(Text::spaces(5));
        // Screens are not used here, so no RecordedLinks is needed; only the current organisation
        // number steers the change.
        state().CurrentTeamNo = current;
        QCOMPARE(ChangeSystemPassword(QStringLiteral("QRTP"), QStringLiteral("2468"), QStringLiteral("2468")),
                 PasswordChangeResult::Changed);
        QCOMPARE(storedCode(changedRow), codeOf(QStringLiteral("2468")));
        QCOMPARE(storedCode(otherRow), QStringLiteral("QRTP"));
        // Neither "xxxxx" nor the empty choice is rewritten into a real number by the change.
        QCOMPARE(state().CurrentTeamNo, current);
    }

    void endButtonReturnsToTheOpeningScreen()
    {
        TestFolder folder;
        RecordedLinks links;
        FormJOB02& job = openChangeScreen(QStringLiteral("QRTP"), QString(), QString());
        Form初画面& opening = *Forms::find<Form初画面>();
        // Opening the change screen hides the opening screen and puts the focus into the
        // current-password box.
        QVERIFY(!opening.isVisible());
        QCOMPARE(job.focusWidget(), box(job, "Text1"));
        // Command1 of the change screen is its end button: it unloads the form and gives the focus
        // back to the opening screen's password box.
        QTest::mouseClick(findControl<QPushButton>(job, QStringLiteral("Command1")), Qt::LeftButton);
        QVERIFY(!Forms::isLoaded<FormJOB02>());
        QVERIFY(opening.isVisible());
        QCOMPARE(opening.focusWidget(), opening.passwordBox());
        VERIFY_BOXES();
    }

    // The forgotten-password screen replaces the change screen, which keeps its
    // boxes and takes the focus back into the current password when it returns.
    void forgottenPasswordScreenAndBack()
    {
        TestFolder folder;
        RecordedLinks links;
        addTeam(QStringLiteral("12345"), {{QStringLiteral("略称"), QStringLiteral("渚ＳＣ")}});
        // The boxes hold partial input, with Text3 empty, so the test can show they survive the
        // trip to the other screen.
        FormJOB02& job = openChangeScreen(QStringLiteral("12"), QStringLiteral("34"), QString());
        // The focus is moved away from Text1 so the return check proves it is put back there
        // rather than restored.
        box(job, "Text2")->setFocus();
        QTest::mouseClick(findControl<QPushButton>(job, QStringLiteral("Command3")), Qt::LeftButton);
        FormPSLST* sheet = Forms::find<FormPSLST>();
        QVERIFY(sheet && sheet->isVisible());
        QVERIFY(!job.isVisible());
        // Label3(0) shows the row's 略称 and Label3(4) the stored code, here still the default.
        QCOMPARE(findControl<QLabel>(*sheet, QStringLiteral("Label3(0)"))->text(), QStringLiteral("渚ＳＣ"));
        QCOMPARE(findControl<QLabel>(*sheet, QStringLiteral("Label3(4)"))->text(), QStringLiteral("QRTP"));

        QTest::mouseClick(findControl<QPushButton>(*sheet, QStringLiteral("Command1")), Qt::LeftButton);
        QVERIFY(!Forms::isLoaded<FormPSLST>());
        QVERIFY(job.isVisible());
        QCOMPARE(box(job, "Text1")->text(), QStringLiteral("12"));
        QCOMPARE(box(job, "Text2")->text(), QStringLiteral("34"));
        QCOMPARE(job.focusWidget(), box(job, "Text1"));
        VERIFY_BOXES();
    }

    // The two instruction labels name the installation's default password in full-width letters.
    void labelsNameTheDefaultPassword()
    {
        TestFolder folder;
        RecordedLinks links;
        // Only the static texts are read, so the empty boxes and the absence of any click are
        // enough.
        FormJOB02& job = openChangeScreen(QString(), QString(), QString());
        QCOMPARE(findControl<QLabel>(job, QStringLiteral("Label6(0)"))->text(),
                 QStringLiteral("： 数字　４　桁です。  ( ｼｽﾃﾑｲﾝｽﾄｰﾙ 時は、半角大文字で”ＱＲＴＰ”）"));
        QCOMPARE(findControl<QLabel>(job, QStringLiteral("Label6(3)"))->text(),
                 QStringLiteral(" 初めてﾊﾟｽﾜｰﾄﾞを変更する場合は半角大文字で、”ＱＲＴＰ”と入力する。"));
        QCOMPARE(job.windowTitle(), QStringLiteral("Password 変更処理 "));
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPasswordChange)
#include "tst_password_change.moc"
