/*
 * Builds the print menu window and routes its buttons. Five report buttons store their report kind
 * in the program state and open the sort-order dialog. The transfer button opens its screen, the
 * relay button prints at once, and the end button returns to the screen chosen by ReturnScreen.
 * Every successful navigation closes the menu through leave, which clears the stored report label.
 * Form_Load shows that label each time the menu appears.
 */
#include "FormPRINT.h"

#include "Fonts.h"
#include "FormBuilder.h"
#include "Guard.h"
#include "MsgBox.h"
#include "Navigation.h"
#include "PrintSelect.h"
#include "ScreenIds.h"
#include "State.h"

FormPRINT::FormPRINT()
{
    FormBuilder f(this, QStringLiteral("印刷処理メニュー ( KRN 2000 )"), {8400, 5760});
    f.fixedSingle(/*controlBox*/ false).centred().background(0xE0E0E0);
    f.defaultFont(Fonts::PGothic, 9);

    Label1 = f.label(QStringLiteral("Label1"), QStringLiteral("KAIRON/Win PRINT 処理メニュー"), {120, 120, 8160, 450})
                 .bold(12).centred().colour(0x000080).fore(0xFFFFFF);
    f.label(QStringLiteral("Label2"), QStringLiteral("PRINTER の電源が投入されていることを確認して、処理メニューボタンを"),
            {360, 720, 7680, 270});
    f.label(QStringLiteral("Label3"), QStringLiteral("押して下さい。"), {360, 990, 7680, 270});

    // Two columns of four buttons.
    auto button = [&f](const char* name, const char* caption, int column, int place) {
        // Columns sit 3960 apart and places 690 apart: column 1, place 2 gives x 4320, y 2820.
        return f.button(QString::fromUtf8(name), QString::fromUtf8(caption), {360 + column * 3960, 1440 + place * 690, 3720, 555})
            .bold(10)
            .get();
    };
    Command3 = button("Command3", "競技者登録情報明細表", 0, 0);
    Command4 = button("Command4", "競技者登録情報一覧表", 0, 1);
    Command7 = button("Command7", "競技者登録申請書　・　作成", 0, 2);
    Command10 = button("Command10", "期中・年度異動申請書", 0, 3);
    Command5 = button("Command5", "競技会申込み(ｴﾝﾄﾘｰTIME)一覧表", 1, 0);
    Command6 = button("Command6", "競技会申込み（ｴﾝﾄﾘｰ）データ一覧表", 1, 1);
    Command8 = button("Command8", "競技会申込み(ﾘﾚｰ)ﾃﾞｰﾀ一覧表", 1, 2);
    Command9 = button("Command9", "予備　１", 1, 3);

    f.label(QStringLiteral("Label4"), QStringLiteral("印刷処理は、"), {360, 4350, 1140, 270}).alignRight();
    Label5 = f.display(QStringLiteral("Label5"), {1560, 4320, 4260, 330}).colour(0xFFFFFF).centred();
    f.label(QStringLiteral("Label6"), QStringLiteral("処理を行いました。"), {5880, 4350, 1800, 270});
    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("終 了"), {6840, 4980, 1320, 555}).bold(10);

    // Kinds 1, 2, 3, 5 and 6 are the values FormSortSelect and PrintSelect read from
    // PrintReportKind. Command8 is not in this table and prints without the sort dialog.
    const std::pair<QPushButton*, int> reports[] = {{Command3, 1}, {Command4, 2}, {Command7, 3}, {Command5, 5}, {Command6, 6}};
    for (const auto& [b, kind] : reports)
        Guard::onClick(b, this, [this, kind = kind] { openSortDialog(kind); });
    Guard::onClick(Command10, this, &FormPRINT::Command10_Click);
    Guard::onClick(Command8, this, &FormPRINT::Command8_Click);
    Guard::onClick(Command9, this, &FormPRINT::Command9_Click);
    Guard::onClick(Command1, this, &FormPRINT::Command1_Click);
}

void FormPRINT::Form_Load() { Label5->setText(state().PrintMenuLabel); }

void FormPRINT::leave()
{
    state().PrintMenuLabel.clear();
    Forms::unload(*this);
}

void FormPRINT::openSortDialog(int kind)
{
    // Stored before opening, because the dialog's Form_Load reads PrintReportKind for its caption.
    state().PrintReportKind = kind;
    // The menu stays open when the dialog refuses to open, as it does without a current
    // organisation.
    if (Navigation::open(ScreenId::SortSelect))
        leave();
}

void FormPRINT::Command10_Click()
{
    if (Navigation::open(ScreenId::TransferApplication))
        leave();
}

void FormPRINT::Command8_Click()
{
    if (MsgBox::show(QStringLiteral("競技会申込み(ﾘﾚｰ)ﾃﾞｰﾀ 一覧表を印刷しますか？"), MsgBox::YesNo, MsgBox::Information) != MsgBox::AnsYes)
        return;
    PrintSelect::PrintRelayList();
    // The label is read again from the state after the print, since the menu stays open.
    Label5->setText(state().PrintMenuLabel);
}

void FormPRINT::Command9_Click()
{
    MsgBox::show(QStringLiteral("<<<<< 現在、本機能は提供されていません　>>>>>"), MsgBox::OK, MsgBox::NoIcon);
}

void FormPRINT::Command1_Click()
{
    const int back = state().ReturnScreen;
    // ReturnTo::OpeningScreen leads to the opening screen and ReturnTo::Registration back to
    // registration. Any other value leads to the extended-functions screen.
    const QString home = back == ReturnTo::OpeningScreen ? ScreenId::Opening
                         : back == ReturnTo::Registration ? ScreenId::BackToRegistration
                                                          : ScreenId::Extended;
    if (Navigation::open(home))
        leave();
}
