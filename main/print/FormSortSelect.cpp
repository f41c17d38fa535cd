/*
 * Builds the sort-order dialog and turns its three frames of seven options into a
 * PrintSelect::SortOrder. Form_Load clears every option and shows the caption of the report kind
 * the print menu stored in the state. 印刷 asks the kind's question, prints in the chosen order and
 * reopens the menu. キャンセル clears the menu's report label and reopens the menu. The dialog closes
 * in both cases, whether or not the menu opened.
 */
#include "FormSortSelect.h"

#include "Fonts.h"
#include "FormBuilder.h"
#include "Guard.h"
#include "MsgBox.h"
#include "Navigation.h"
#include "PrintSelect.h"
#include "ScreenIds.h"
#include "State.h"

namespace {

// The question of each report kind before it prints.
QString questionOf(int kind)
{
    // Kind 4 and any unknown kind get the empty text as the question.
    switch (kind) {
    case 1: return QStringLiteral("競技者登録情報明細表を印刷しますか?");
    case 2: return QStringLiteral("競技者登録情報一覧表を印刷しますか?");
    case 3: return QStringLiteral("会員登録申請書を印刷しますか?");
    case 5: return QStringLiteral("競技会ｴﾝﾄﾘｰ(TIME)一覧表を印刷しますか?");
    case 6: return QStringLiteral("競技会ｴﾝﾄﾘ-ﾃﾞｰﾀ一覧表を印刷しますか?");
    default: return QString();
    }
}

} // namespace

FormSortSelect::FormSortSelect()
{
    FormBuilder f(this, QStringLiteral("印刷 並び順選択 ( KRN 2100 )"), {7920, 5220});
    f.fixedSingle(/*controlBox*/ false).centred().background(0xE0E0E0);
    f.defaultFont(Fonts::PGothic, 9);

    f.label(QStringLiteral("Label1"), QStringLiteral("指定した項目に並べ替えて印刷が出来ます。"), {360, 180, 7200, 270});
    f.label(QStringLiteral("Label2"), QStringLiteral("並び順 1,2,3 を指定して印刷ボタンを押してください。"), {360, 450, 7200, 270});
    Label3 = f.label(QStringLiteral("Label3"), QString(), {360, 840, 4560, 360}).colour(0xFFFFFF).border().bold(10);
    f.label(QStringLiteral("Label4"), QStringLiteral("の印刷処理をします。"), {5010, 885, 2400, 270});

    for (int frame = 0; frame < 3; ++frame) {
        // Frames are 2460 apart, so frame 2 starts at x 5280.
        Frame1[frame] = f.frame(QStringLiteral("Frame1(%1)").arg(frame), QStringLiteral("並び順 %1").arg(frame + 1),
                                {360 + frame * 2460, 1380, 2280, 2820});
        FormBuilder g(Frame1[frame]);
        g.defaultFont(Fonts::PGothic, 9);
        // Every frame takes its captions from PrintSelect::SortKeys in the same order, so the
        // option index is the key index that chosenOrder stores.
        for (int key = 0; key < 7; ++key)
            Option[frame][key] = g.option(QStringLiteral("Option%1(%2)").arg(frame + 1).arg(key),
                                          PrintSelect::SortKeys()[key].caption, {240, 330 + key * 345, 1920, 300});
    }
    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("印刷"), {2160, 4440, 1440, 525}).bold(10);
    Command2 = f.button(QStringLiteral("Command2"), QStringLiteral("キャンセル"), {4320, 4440, 1440, 525}).bold(10);

    Guard::onClick(Command1, this, &FormSortSelect::Command1_Click);
    Guard::onClick(Command2, this, &FormSortSelect::Command2_Click);
}

void FormSortSelect::Form_Load()
{
    // No frame has a choice at first.
    for (auto& frame : Option)
        for (QRadioButton* o : frame) {
            // Qt does not uncheck a checked auto-exclusive radio button through setChecked(false),
            // so exclusivity is switched off around the reset.
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(true);
        }
    Label3->setText(PrintSelect::ReportCaption(state().PrintReportKind));
}

PrintSelect::SortOrder FormSortSelect::chosenOrder() const
{
    PrintSelect::SortOrder order;
    // A frame with no checked option keeps the key that a default SortOrder holds.
    for (int frame = 0; frame < 3; ++frame)
        for (int key = 0; key < 7; ++key)
            if (Option[frame][key]->isChecked())
                order.keys[frame] = key;
    return order;
}

void FormSortSelect::Command1_Click()
{
    const int kind = state().PrintReportKind;
    if (MsgBox::show(questionOf(kind), MsgBox::YesNo, MsgBox::Information, QStringLiteral("KAIRON/Win")) != MsgBox::AnsYes)
        return;
    PrintSelect::PrintSelectedReport(chosenOrder());
    // Only kind 3 writes the menu's report label here.
    if (kind == 3)
        state().PrintMenuLabel = PrintSelect::ReportCaption(3);
    backToMenu();
}

void FormSortSelect::Command2_Click()
{
    state().PrintMenuLabel.clear();
    backToMenu();
}

void FormSortSelect::backToMenu()
{
    // The dialog is unloaded even when the menu fails to open.
    Navigation::open(ScreenId::PrintMenu);
    Forms::unload(*this);
}
