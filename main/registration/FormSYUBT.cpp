/*
 * Lets the user pick the organisation's disciplines on six check boxes mirrored from the
 * registration screen's Check7 boxes. Form_Load copies those boxes in. OK first stores the contact
 * on show, then writes each choice both to ProgramState::DisciplineSelected and to Check7, and
 * turns the screen to the first discipline. Both buttons end in close, which shows the
 * registration screen again and unloads this window.
 */
#include "FormSYUBT.h"

#include "Fonts.h"
#include "FormBuilder.h"
#include "FormMAIN1.h"
#include "State.h"

FormSYUBT::FormSYUBT()
{
    FormBuilder f(this, QStringLiteral("団体種目選択"), {3600, 3330});
    f.fixedSingle(/*controlBox*/ false).centred();
    f.defaultFont(Fonts::PGothic, 9);
    setObjectName(QStringLiteral("FormSYUBT"));
    auto frame = f.frame(QStringLiteral("Frame1"), QStringLiteral("団体種目登録"), {240, 120, 3120, 2280});
    FormBuilder c(frame);
    c.defaultFont(Fonts::PGothic, 10);
    static const char16_t* const captions[] = {u"：　競泳      ", u"：　飛込      ", u"：　水球      ",
                                               u"：　シンクロ    ", u"：　日本泳法  ", u"：　OWS       "};
    for (int k = 0; k < 6; ++k)
        Check1[k] = c.check(QStringLiteral("Check1(%1)").arg(k), QString::fromUtf16(captions[k]),
                            {360, 300 + k * 315, 2520, 285});
    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("OK"), {360, 2610, 1260, 480});
    Command2 = f.button(QStringLiteral("Command2"), QStringLiteral("終了"), {1980, 2610, 1260, 480});
    connect(Command1, &QPushButton::clicked, this, &FormSYUBT::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FormSYUBT::Command2_Click);
}

void FormSYUBT::Form_Load()
{
    FormMAIN1& main1 = Forms::load<FormMAIN1>();
    for (int k = 0; k < 6; ++k)
        Check1[k]->setChecked(main1.Check7[k]->isChecked());
}

void FormSYUBT::Command1_Click()
{
    FormMAIN1& main1 = Forms::load<FormMAIN1>();
    ProgramState& s = state();
    // The contact on show keeps its edits: it is stored before the page changes to 競泳.
    main1.StoreDisciplineContact(main1.currentDiscipline);
    for (int k = 0; k < 6; ++k) {
        const bool on = Check1[k]->isChecked();
        // The selection is kept as text: "1" for a chosen discipline, a single blank otherwise.
        s.DisciplineSelected[k] = on ? QStringLiteral("1") : QStringLiteral(" ");
        main1.Check7[k]->setChecked(on);
    }
    // The contact was already stored above, so the page turns to discipline 0 without storing it a
    // second time.
    main1.showDisciplineWithoutStore(0);
    close();
}

void FormSYUBT::Command2_Click() { close(); }

void FormSYUBT::close()
{
    Forms::show(Forms::load<FormMAIN1>());
    Forms::unload(*this);
}
