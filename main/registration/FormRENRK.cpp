/*
 * Lets the user choose one main contact discipline and any number of concurrent ones among the six
 * disciplines. `Form_Load` reads both choices from the program state into radio buttons and check
 * boxes. 設定 (`Command2_Click`) writes them back as two six-character strings and warns about what
 * is missing; 終了 shows the registration screen and unloads this one. `MainContactFlags`, holding
 * '1' at the main discipline, is what the registration screen's main-contact copy reads.
 */
#include "FormRENRK.h"

#include "Fonts.h"
#include "Messages.h"
#include "FormBuilder.h"
#include "FormMAIN1.h"
#include "MsgBox.h"
#include "Placement.h"
#include "State.h"

#include <QButtonGroup>

FormRENRK::FormRENRK()
{
    FormBuilder f(this, QStringLiteral("兼務連絡者選択"), {7800, 4440});
    f.fixedSingle(/*controlBox*/ false);
    f.defaultFont(Fonts::PGothic, 9);
    setObjectName(QStringLiteral("FormRENRK"));
    Label2 = f.label(QStringLiteral("Label2"), QStringLiteral("連絡者入力項目補助"), {240, 120, 3600, 330}).bold(11.25);
    Label1[0] = f.label(QStringLiteral("Label1(0)"),
                        QStringLiteral("　　この設定を行っておくと、主連絡項目に入力された内容が兼務連絡者の入力欄に"),
                        {240, 540, 7440, 270});
    Label1[1] = f.label(QStringLiteral("Label1(1)"), QStringLiteral("    自動的に（入力領域が空白時）複写入力されます。"),
                        {240, 840, 7440, 270});
    static const char16_t* const captions[] = {u"競 泳", u"飛 込", u"水 球", u"シンクロ", u"日本泳法", u"Ｏ Ｗ Ｓ"};
    auto frame1 = f.frame(QStringLiteral("Frame1"), QStringLiteral("主連絡者"), {240, 1260, 3540, 1620});
    auto frame2 = f.frame(QStringLiteral("Frame2"), QStringLiteral("兼務連絡者"), {4020, 1260, 3540, 1620});
    FormBuilder o(frame1), c(frame2);
    o.defaultFont(Fonts::PGothic, 9);
    c.defaultFont(Fonts::PGothic, 9);
    // The group keeps the six options exclusive, so at most one main discipline is chosen.
    auto* group = new QButtonGroup(this);
    for (int k = 0; k < 6; ++k) {
        // Two columns and three rows: k = 3 gives x 1920, y 720. Both frames use the same
        // rectangle, so each check sits opposite its option.
        const QRect r{240 + (k % 2) * 1680, 330 + (k / 2) * 390, 1560, 300};
        Option1[k] = o.option(QStringLiteral("Option1(%1)").arg(k), QString::fromUtf16(captions[k]), r);
        group->addButton(Option1[k]);
        Check1[k] = c.check(QStringLiteral("Check1(%1)").arg(k), QString::fromUtf16(captions[k]), r);
    }
    Label3 = f.label(QStringLiteral("Label3"), QString(), {240, 3240, 4800, 300}).fore(0x0000C0).bold();
    Command2 = f.button(QStringLiteral("Command2"), QStringLiteral("設 定"), {5160, 3630, 1140, 480});
    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("終 了"), {6420, 3630, 1140, 480});
    connect(Command2, &QPushButton::clicked, this, &FormRENRK::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &FormRENRK::Command1_Click);
}

void FormRENRK::Form_Load()
{
    // Centred on the registration screen.
    centreOnOwner(*this, Forms::find<FormMAIN1>());
    const ProgramState& s = state();
    Label3->clear();
    // Only the first '1' counts. Without one, the options are left as they were.
    const int main = s.MainContactFlags.indexOf(QLatin1Char('1'));
    if (main >= 0 && main < 6)
        Option1[main]->setChecked(true);
    for (int k = 0; k < 6; ++k)
        Check1[k]->setChecked(s.ConcurrentContactDigits.contains(QString::number(k)));
}

void FormRENRK::Command2_Click()
{
    ProgramState& s = state();
    Label3->clear();
    s.MainContactFlags.clear();
    s.ConcurrentContactDigits.clear();
    // For example, main 飛込 with concurrent 競泳 and 水球 gives `MainContactFlags` " 1    " and
    // `ConcurrentContactDigits` "0 2   ".
    for (int k = 0; k < 6; ++k) {
        s.MainContactFlags += Option1[k]->isChecked() ? QStringLiteral("1") : QStringLiteral(" ");
        s.ConcurrentContactDigits += Check1[k]->isChecked() ? QString::number(k) : QStringLiteral(" ");
    }
    const bool hasMain = s.MainContactFlags.contains(QLatin1Char('1'));
    const bool hasConcurrent = !s.ConcurrentContactDigits.trimmed().isEmpty();
    // The strings are already written, so an incomplete choice is still kept. The confirmation
    // shows whenever a main discipline is chosen, even with no concurrent one.
    if (hasMain) {
        if (!hasConcurrent)
            MsgBox::exclamation(QStringLiteral("兼務連絡者が選ばれていません。"), warningBoxTitle());
        Label3->setText(QStringLiteral(" 連絡者関連入力設定がされました。"));
    } else if (hasConcurrent) {
        MsgBox::exclamation(QStringLiteral("主連絡者を選んでください。"), warningBoxTitle());
    } else {
        MsgBox::exclamation(QStringLiteral("主連絡者、および兼務連絡者が選ばれていません。"), warningBoxTitle());
    }
}

void FormRENRK::Command1_Click()
{
    // The registration screen is shown before this dialog is unloaded.
    Forms::show(Forms::load<FormMAIN1>());
    Forms::unload(*this);
}
