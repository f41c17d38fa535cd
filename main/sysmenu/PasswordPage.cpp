/*
 * Builds the password-check tab. Command15 fills List4 once from PasswordLookup, and clicking an
 * athlete in the list fills the four detail fields and stores that athlete's 機密保護 value in
 * PickedPasswordCode. Command14 then checks the system password typed in Text3 and converts the
 * stored value, showing it only when exactly four characters come back. The execute button stays
 * off until an athlete is picked, and only on a normal start. Changing the inner tab clears the
 * password fields.
 */
#include "MsgBox.h"
#include "PasswordPage.h"
#include "InstallationOwner.h"

#include "FormTMENU.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "Guard.h"
#include "Keyboard.h"
#include "LongList.h"
#include "PASSWRD.h"
#include "MaintenancePage.h"
#include "PasswordLookup.h"
#include "Progress.h"
#include "State.h"
#include "SwimmerPassword.h"

PasswordPage::PasswordPage(FormTMENU& m, const QString& objectName) : MenuPage(m, objectName)
{
    addPageHeading(this, QStringLiteral("Label24(7)"), QStringLiteral("競 技 者 ＰＡＳＳＷＯＲＤ 確 認"));
    FormBuilder f(this);
    f.defaultFont(Fonts::PGothic, 9);

    f.label(QStringLiteral("Label112"), QStringLiteral("パスワード　："), {5400, 780, 1440, 255}).alignRight();
    Text3 = f.text(QStringLiteral("Text3"), {6900, 735, 900, 345}).password().maxLength(4).centred();
    // Turning off the input method keeps the four-character field to direct key entry, with no
    // kana conversion in the way.
    Text3->setAttribute(Qt::WA_InputMethodEnabled, false);
    f.label(QStringLiteral("Label113"), QStringLiteral("システムの初画面で入力するパスワードと同じ内容"), {6900, 1125, 3900, 255})
        .size(8);

    f.label(QStringLiteral("Label114"), QStringLiteral("登録競技者"), {360, 780, 2400, 255});
    List4 = f.longList(QStringLiteral("List4"), {360, 1080, 4800, 3420}).font(Fonts::Gothic, 9);
    Command15 = f.button(QStringLiteral("Command15"), QStringLiteral("内容表示"), {360, 4680, 2160, 600}).bold(10);

    const char16_t* captions[5] = {u"競技者氏名　：", u"登録番号　：", u"生年月日　：", u"性別　　：", u"選択された競技者のPASSWORD"};
    for (int i = 0; i < 4; ++i) {
        const int y = 1560 + i * 480;
        f.label(QStringLiteral("Label115(%1)").arg(i), QString::fromUtf16(captions[i]), {5400, y + 45, 1440, 255}).alignRight();
        Label110[i] = f.display(QStringLiteral("Label110(%1)").arg(i), {6900, y, i == 0 ? 3780 : 1800, 345})
                          .style(kFieldStyle);
    }
    f.label(QStringLiteral("Label116"), QStringLiteral("（　１：男　２：女　）"), {8820, 3045, 1860, 255});
    f.label(QStringLiteral("Label115(4)"), QString::fromUtf16(captions[4]), {5400, 3660, 3000, 255}).bold();
    Label110[4] = f.display(QStringLiteral("Label110(4)"), {8460, 3570, 1260, 435})
                      .font(Fonts::Gothic, 14, true)
                      .centred()
                      .style(kFieldStyle);
    Command14 = f.button(QStringLiteral("Command14"), QStringLiteral("実　行"), {8520, 4680, 2160, 600}).bold(10);

    const char16_t* notes[5] = {u"１ 競技者毎に入力して下さい", u"Ｃｌｉｃｋ　選択", u"実行ボタンで表示",
                                u"※　システムＰＡＳＳＷＯＲＤ入力後、競技者を選択した後に",
                                u"　　 実行ボタンで　ＰＡＳＳＷＯＲＤ　の内容が表示されます。"};
    f.label(QStringLiteral("Label117(0)"), QString::fromUtf16(notes[0]), {2700, 4620, 2460, 255}).size(8);
    f.label(QStringLiteral("Label117(1)"), QString::fromUtf16(notes[1]), {2700, 4860, 2460, 255}).size(8);
    f.label(QStringLiteral("Label117(2)"), QString::fromUtf16(notes[2]), {2700, 5100, 2460, 255}).size(8);
    f.label(QStringLiteral("Label117(3)"), QString::fromUtf16(notes[3]), {5400, 4140, 5400, 255}).size(8);
    f.label(QStringLiteral("Label117(4)"), QString::fromUtf16(notes[4]), {5400, 4380, 5400, 255}).size(8);
    Label111 = f.display(QStringLiteral("Label111"), {360, 5520, 10320, 375}).style(kFieldStyle).statusLine();

    // The button stays off until List4_Click runs, so there is always a picked athlete before it
    // can be pressed.
    Command14->setEnabled(false);
    Keyboard::setDefaultButton(this, Command14);
    Guard::onClick(Command15, this, &PasswordPage::Command15_Click);
    Guard::onClick(Command14, this, &PasswordPage::Command14_Click);
    // An athlete is picked by the user's click, drag or key in the list; the focus
    // arriving by the Tab key, which makes the first item current, picks no one.
    Keyboard::onPick(List4, [this](int, Keyboard::Pick) { Guard::run([this] { List4_Click(); }); });
}

void PasswordPage::menuLoaded()
{
    // Every change of the inner tab of "個別処理" empties the password fields.
    connect(menu.SSTab4, &QTabWidget::currentChanged, this, [this] { SSTab4_Click(); });
}

void PasswordPage::Command15_Click()
{
    if (Progress::running())
        return;
    // No organisation current lists every organisation's athletes, whose
    // passwords are the installation's own organisation's to look up.
    if (const auto refused =
            everyTeamRefusal(state().CurrentTeamNo, state().ProvedTeamRow, QStringLiteral("パスワード確認"))) {
        MsgBox::show(*refused);
        return;
    }
    // With many athletes the panel counts them as they are read.
    PasswordLookup::Listing l;
    {
        // The Progress lives only in this block, so the panel is gone before the list is filled
        // and the button is switched off.
        Progress progress(nullptr, 1);
        l = PasswordLookup::ListSwimmers(state().CurrentTeamNo);
    }
    // When nothing was read, the list stays as it was and Command15 stays enabled for another try.
    if (l.swimmers == 0)
        return;
    List4->setTexts(l.items);
    // The list is filled once for each opening of the menu.
    Command15->setEnabled(false);
}

void PasswordPage::List4_Click()
{
    // The lookup goes by the item's full text, SeqNo included, so two athletes with the same name
    // are still told apart.
    const QString item = List4->text(List4->currentRow());
    const auto a = PasswordLookup::FindSwimmer(state().CurrentTeamNo, item);
    // The old password and code are cleared first, so an item that finds no athlete leaves nothing
    // from the previous pick to show.
    Label110[4]->clear();
    PickedPasswordCode.clear();
    if (a) {
        Label110[0]->setText(a->name);
        Label110[1]->setText(a->number);
        Label110[2]->setText(a->birth);
        Label110[3]->setText(a->sex);
        PickedPasswordCode = a->passwordCode;
    }
    // The execute button is enabled only after a normal start.
    if (state().NormalStart)
        Command14->setEnabled(true);
    Label111->setText(QStringLiteral(" 検索処理が終わりました。 "));
    Text3->setFocus();
}

void PasswordPage::Command14_Click()
{
    QString input = Text3->text();
    // The check can show a box and still let the run continue. What decides the outcome is whether
    // `input` reads "OK" after the check.
    if (const Outcome refused = CheckSystemPassword(input))
        MsgBox::show(*refused);
    if (input != QLatin1String("OK")) {
        Label111->setText(QStringLiteral(" システム・パスワードに誤りがあります。内容を確認して下さい。"));
        return;
    }
    QString digits = PickedPasswordCode;
    // `digits` is converted in place from the stored form. A warning box is shown, but the length
    // test below still decides what appears.
    if (const Outcome warning = ConvertSwimmerPassword(QStringLiteral("2"), digits))
        MsgBox::show(*warning);
    // Only a four-character result is shown. Anything else, such as an empty code for an athlete
    // with none, clears the field and reports an invalid setting.
    if (digits.size() == 4) {
        Label110[4]->setText(digits);
        Label111->setText(QStringLiteral(" 該当の競技者にセットされているパスワードを表示しました。内容を確認して下さい。"));
        Text3->clear();
    } else {
        Label110[4]->clear();
        Label111->setText(QStringLiteral(" パスワードを確認することができません。規定以外の内容がセットされています。"));
    }
}

void PasswordPage::SSTab4_Click()
{
    // The typed password and the shown password are cleared, and focus returns to the entry field
    // for the next check.
    Text3->clear();
    Label110[4]->clear();
    Text3->setFocus();
}
