/*
 * Builds the system-password change screen: three masked boxes for the current, new and repeated
 * password, a change button, a forgotten-password button and an end button. The change button
 * passes the three texts to ChangeSystemPassword and maps each result to its own message. On
 * success, the new password is carried into the opening screen's password box and this screen is
 * unloaded. The forgotten-password button first asks ForgottenPasswordSheetRefusal whether the
 * sheet may be shown, using the proved row from program state and the current-password box; it
 * then opens the forgotten-password screen, hides this one and refills that screen's labels. Each
 * show and each activation puts the focus back in the current-password box.
 */
#include "FormJOB02.h"

#include "Fonts.h"
#include "FormBuilder.h"
#include "ForgottenPasswordSheet.h"
#include "FormPSLST.h"
#include "Form初画面.h"
#include "Guard.h"
#include "MessageBoxes.h"
#include "MsgBox.h"
#include "Navigation.h"
#include "PASSWRD.h"
#include "PasswordChange.h"
#include "ScreenIds.h"
#include "Settings.h"
#include "State.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr unsigned kPaleYellow = 0xFFFFC0;
constexpr unsigned kPaleGreen = 0xC0FFC0;

} // namespace

FormJOB02::FormJOB02(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FormJOB02"));
    FormBuilder f(this, QStringLiteral("Password 変更処理 "), {7170, 5610});
    f.background(kPaleYellow).fixedSingle(false).centred().defaultFont(Fonts::PGothic, 9);
    f.shape(QStringLiteral("Shape1"), {0, 0, 7170, 5610}, kPaleYellow);

    // The default password appears in two captions in full-width form, inside full-width text,
    // while those captions tell the user to type it in half-width capitals.
    const QString defaultPassword = toFullWidth(Settings::defaultSystemPassword());
    auto label = [&](const char* name, const QString& caption, QRect place) {
        return f.label(QString::fromUtf8(name), caption, place).colour(kPaleYellow).get();
    };
    auto box = [&](const char* name, QRect place) {
        // Each of the three boxes is masked and takes at most four characters. Switching off the
        // input method keeps typed keys from being composed into wide characters before they reach
        // the box.
        QLineEdit* t = f.text(QString::fromUtf8(name), place).password().centred().maxLength(4).font(Fonts::PGothic, 12).get();
        t->setAttribute(Qt::WA_InputMethodEnabled, false);
        return t;
    };

    f.shape(QStringLiteral("Shape2"), {1320, 180, 4560, 540}, kPaleGreen, 10);
    Label4 = f.label(QStringLiteral("Label4"), QStringLiteral("KAIRON/Win  パスワード 変更処理"), {1440, 300, 4320, 300})
                 .colour(kPaleGreen).fore(0xFF0000).centred().bold(11.25);
    Label7 = label("Label7", QStringLiteral("現在使用中のパスワードを入力して下さい。"), {720, 840, 4200, 255});
    Text1 = box("Text1", {900, 1200, 615, 360});
    Label6_0 = label("Label6(0)",
                     QStringLiteral("： 数字　４　桁です。  ( ｼｽﾃﾑｲﾝｽﾄｰﾙ 時は、半角大文字で”") + defaultPassword +
                         QStringLiteral("”）"),
                     {1620, 1320, 5400, 255});
    Label6_3 = label("Label6(3)",
                     QStringLiteral(" 初めてﾊﾟｽﾜｰﾄﾞを変更する場合は半角大文字で、”") + defaultPassword +
                         QStringLiteral("”と入力する。"),
                     {1710, 1560, 5310, 255});
    Label6_4 = label("Label6(4)", QStringLiteral("パスワードを忘れた時の対応　⇒"), {2760, 1920, 2550, 255});
    Command3 = f.button(QStringLiteral("Command3"), QStringLiteral("パスワード失念"), {5400, 1800, 1455, 450});
    Label1_0 = label("Label1(0)", QStringLiteral("新 パスワード を入力して下さい。"), {720, 2280, 4200, 255});
    Text2 = box("Text2", {900, 2640, 615, 360});
    Label6_1 = label("Label6(1)", QStringLiteral("： 数字　４　桁です。"), {1620, 2760, 3000, 255});
    Label1_1 = label("Label1(1)", QStringLiteral("新 パスワード の入力に誤りが無いか確認します。"), {720, 3240, 4800, 255});
    Label1_2 = label("Label1(2)", QStringLiteral("再度新 パスワード を入力して下さい。"), {690, 3480, 4200, 255});
    Text3 = box("Text3", {900, 3840, 615, 360});
    Label6_2 = label("Label6(2)", QStringLiteral("： 数字　４　桁で、上段と同一の内容を入力して下さい。"), {1620, 3960, 5400, 255});
    Command2 = f.button(QStringLiteral("Command2"), QStringLiteral("変更処理"), {2760, 4320, 1455, 495});
    Label2_0 = label("Label2(0)", QStringLiteral("ボタンを押して下さい。"), {4320, 4560, 2400, 255});
    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("終 了"), {6000, 4920, 975, 450});
    Label3 = label("Label3", QStringLiteral("＊　処理開始ボタンが押されると処理を実行します。"), {720, 5160, 5100, 255});

    // The tab order runs current, new, repeat, change, end, and only then the forgotten-password
    // button, although that button sits higher on the screen.
    QWidget::setTabOrder(Text1, Text2);
    QWidget::setTabOrder(Text2, Text3);
    QWidget::setTabOrder(Text3, Command2);
    QWidget::setTabOrder(Command2, Command1);
    QWidget::setTabOrder(Command1, Command3);

    Guard::onClick(Command1, this, &FormJOB02::Command1_Click);
    Guard::onClick(Command2, this, &FormJOB02::Command2_Click);
    Guard::onClick(Command3, this, &FormJOB02::Command3_Click);
}

// A first show and a later return from another window both end in Form_Activate, so the
// current-password box always gets the focus.
void FormJOB02::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Form_Activate();
}

void FormJOB02::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only the change that makes this window active calls Form_Activate; losing activation does
    // nothing.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void FormJOB02::Form_Activate() { Text1->setFocus(); }

void FormJOB02::Command1_Click()
{
    Form初画面& opening = Forms::load<Form初画面>();
    Forms::unload(*this);
    Forms::show(opening);
    // The focus moves to the opening screen's password box only when it is empty, so any text
    // already there is left as it is.
    if (opening.passwordBox()->text().isEmpty())
        opening.passwordBox()->setFocus();
}

void FormJOB02::Command2_Click()
{
    // Every result except Changed shows its message and returns, leaving the three boxes as typed
    // so the user can correct them. NoTeam is the only result reported through MsgBox::exclamation
    // instead of ShowWarning.
    switch (ChangeSystemPassword(Text1->text(), Text2->text(), Text3->text())) {
    case PasswordChangeResult::CurrentNotFourCharacters:
        ShowWarning(QStringLiteral("  パスワードの設定で新パスワードに誤りがあります。(現パスワード空白）  "));
        return;
    case PasswordChangeResult::NewNotFourDigits:
        ShowWarning(QStringLiteral("  パスワードの設定で新パスワードに誤りがあります。(新パスワード空白）  "));
        return;
    case PasswordChangeResult::RepeatDiffers:
        ShowWarning(QStringLiteral("  パスワードの設定で新パスワードに誤りがあります。（同一の内容を入力して下さい）  "));
        return;
    case PasswordChangeResult::NoTeam:
        MsgBox::exclamation(QStringLiteral("団体が登録されていません。"));
        return;
    case PasswordChangeResult::CurrentWrong:
        ShowWarning(QStringLiteral("  現在使用中のパスワードに誤りがあります。(旧パスワード確認）  "));
        return;
    case PasswordChangeResult::Changed:
        break;
    }
    ShowWarning(QStringLiteral("  新パスワードに変更（更新受付）されました。(新パスワード）  "));
    // The new password goes into the opening screen's password box.
    Form初画面& opening = Forms::load<Form初画面>();
    // The repeated box is used here, which matches the new box because RepeatDiffers has already
    // been ruled out. Unlike the end button, this path shows the opening screen before unloading
    // this one.
    opening.passwordBox()->setText(Text3->text());
    Forms::show(opening);
    Forms::unload(*this);
}

void FormJOB02::Command3_Click()
{
    // Another organisation's sheet is the installation's own organisation's to
    // show: its password typed in the current-password box proves it.
    if (const auto refused = ForgottenPasswordSheetRefusal(state().ProvedTeamRow, Text1->text())) {
        MsgBox::show(*refused);
        // After a refusal the current-password box is cleared and focused, so the installation's
        // own password can be typed and the button pressed again.
        Text1->clear();
        Text1->setFocus();
        return;
    }
    // If the screen cannot be opened, this screen stays visible. On success it is hidden rather
    // than unloaded, and the sheet's labels are filled only when that form is found.
    if (!Navigation::open(ScreenId::ForgottenPassword))
        return;
    Forms::hide(*this);
    if (FormPSLST* sheet = Forms::find<FormPSLST>())
        sheet->fillFromRecord();
}
