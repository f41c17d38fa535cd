/*
 * Builds the organisation-type dialog of the old-data import and passes its choice through the
 * shared program state. chooseTeamType stores the organisation's number and name there and clears
 * the choice to -1. The modal dialog's load shows the number and name with no option checked, and
 * "決 定" writes the checked option's index (0-9) back before unloading the dialog. With no option
 * checked, "決 定" only shows a message and the dialog stays open.
 */
#include "FormDSelect.h"

#include "Fonts.h"
#include "FormBuilder.h"
#include "MsgBox.h"
#include "State.h"

namespace {
constexpr unsigned kLightYellow = 0xFFFFC0;
} // namespace

FormDSelect::FormDSelect()
{
    setObjectName(QStringLiteral("FormDSelect"));
    FormBuilder f(this, QStringLiteral("団体種別選択"), {3750, 5295});
    f.background(kLightYellow).fixedSingle(/*controlBox*/ false).centred();

    Label1 = f.label(QStringLiteral("Label1"), QStringLiteral("団体の種別を選んで"), {240, 150, 3270, 300})
                 .font(Fonts::Gothic, 11.25, true).colour(kLightYellow);
    Label2 = f.label(QStringLiteral("Label2"), QStringLiteral("決定ボタンを押してください。"), {240, 450, 3270, 300})
                 .font(Fonts::Gothic, 11.25, true).colour(kLightYellow);
    Label3[0] = f.display(QStringLiteral("Label3(0)"), {1140, 870, 1470, 330})
                    .font(Fonts::Gothic, 9.75).centred().style(QStringLiteral("background-color: palette(base);"))
                    .accessibleName(QStringLiteral("団体番号"));
    Label3[1] = f.display(QStringLiteral("Label3(1)"), {240, 1290, 3270, 330})
                    .font(Fonts::Gothic, 9.75).style(QStringLiteral("background-color: palette(base);"))
                    .accessibleName(QStringLiteral("団体名称"));

    Frame1 = f.frame(QStringLiteral("Frame1"), QStringLiteral("団体種別"), {240, 1740, 3270, 2760}).colour(kLightYellow);
    FormBuilder c(Frame1);
    static const char16_t* const captions[] = {u"： 幼児", u"： 小学校", u"： 中学校", u"： 高等学校", u"： 大学",
                                               u"： 実業団", u"： 高専", u"： スイミング", u"： クラブチーム", u"： その他"};
    // Option k's index is the code stored, and each option sits 240 units below the one before;
    // for example "： 高等学校" is k=3, so its code is 3 and its top is 300 + 3*240 = 1020.
    for (int k = 0; k < 10; ++k)
        Option1[static_cast<size_t>(k)] = c.option(QStringLiteral("Option1(%1)").arg(k), QString::fromUtf16(captions[k]),
                                                   {360, 300 + k * 240, 2640, 240})
                                              .colour(kLightYellow);

    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("決 定"), {1020, 4650, 1710, 450});
    connect(Command1, &QPushButton::clicked, this, &FormDSelect::Command1_Click);
}

void FormDSelect::Form_Load()
{
    // No option chosen: the group's exclusivity would keep one checked.
    for (QRadioButton* o : Option1) {
        // While auto-exclusive, a checked button in the group ignores setChecked(false), so a
        // choice from an earlier showing would stay checked; exclusivity is switched off just for
        // the unchecking.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    Label3[0]->setText(state().SelectTeamNo);
    Label3[1]->setText(state().SelectTeamName);
}

void FormDSelect::Command1_Click()
{
    ProgramState& s = state();
    // Cleared first so that pressing with nothing checked leaves no earlier code behind.
    s.SelectedTeamType = -1;
    for (int k = 0; k < 10; ++k)
        if (Option1[static_cast<size_t>(k)]->isChecked()) {
            s.SelectedTeamType = k;
            Forms::unload(*this);
            return;
        }
    MsgBox::information(QStringLiteral("団体種別を選択してください。"));
}

namespace OLDATAR {

int chooseTeamType(const QString& teamNo, const QString& teamName)
{
    ProgramState& s = state();
    s.SelectTeamNo = teamNo;
    s.SelectTeamName = teamName;
    // Cleared before showing, so the returned code is -1 unless "決 定" set one during this showing.
    s.SelectedTeamType = -1;
    Forms::showModal(Forms::load<FormDSelect>());
    return s.SelectedTeamType;
}

} // namespace OLDATAR
