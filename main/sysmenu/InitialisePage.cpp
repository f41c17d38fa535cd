#include "FormMAIN1.h"
#include "InitialisePage.h"

#include "Fonts.h"
#include "FormBuilder.h"
#include "FormMAIN1.h"
#include "FormTMENU.h"
#include "Guard.h"
#include "InstallationOwner.h"
#include "Maintenance.h"
#include "Messages.h"
#include "MsgBox.h"
#include "MaintenancePage.h"
#include "State.h"

InitialisePage::InitialisePage(FormTMENU& m, const QString& objectName) : MenuPage(m, objectName)
{
    addPageHeading(this, QStringLiteral("Label24(3)"), QStringLiteral("シ ス テ ム フ ァ イ ル 初 期 化"));
    FormBuilder f(this);
    f.defaultFont(Fonts::PGothic, 9);
    f.label(QStringLiteral("Label44"), QStringLiteral("     ・登録（入力）された情報は、全て削除されますので、ご注意下さい。"),
            {360, 840, 9000, 300})
        .bold()
        .fore(0xC00000);

    auto box = f.frame(QStringLiteral("Frame7"), QString(), {360, 1380, 6600, 720});
    FormBuilder b(box);
    b.defaultFont(Fonts::PGothic, 9);
    b.label(QStringLiteral("Label45"), QStringLiteral("　登録データは、"), {120, 240, 1800, 255});
    Label43_0 = b.display(QStringLiteral("Label43(0)"), {1980, 195, 1200, 345}).alignRight().style(kFieldStyle);
    b.label(QStringLiteral("Label46"), QStringLiteral("　件　ありました。"), {3240, 240, 1800, 255});

    auto status = f.frame(QStringLiteral("Frame8"),
                          QStringLiteral("※　処理状況　：　システムの初期化が終わるとインストールされた状態に戻ります。"),
                          {360, 2340, 10320, 900});
    ProgressBar4_0 = FormBuilder(status).progress(QStringLiteral("ProgressBar4(0)"), {240, 420, 9840, 300}).accessibleName(QStringLiteral("システム初期化の進行状況"));
    Label42 = f.display(QStringLiteral("Label42"), {360, 3600, 10320, 375}).style(kFieldStyle).statusLine();
    システム初期化 = f.button(QStringLiteral("システム初期化"), QStringLiteral("実 行"), {8520, 4680, 2160, 600}).bold(10);
    Guard::onClick(システム初期化, this, &InitialisePage::システム初期化_Click);
}

void InitialisePage::システム初期化_Click()
{
    if (MaintenanceRunDisplay::busy())
        return;
    ProgramState& st = state();
    // Every organisation's record and athletes go: asked only of the
    // installation's own organisation's log-in (the run asks again at its work).
    if (const auto refused = notInstallationOwner(st.ProvedTeamRow, SYSTMINIT::workName())) {
        st.LastMsgBoxResult = MsgBox::show(refused->text, MsgBox::OK, refused->icon, refused->title);
        return;
    }
    st.LastMsgBoxResult =
        MsgBox::show(SYSTMINIT::question(), MsgBox::YesNo, MsgBox::Question, warningBoxTitle());
    if (st.LastMsgBoxResult != MsgBox::AnsYes)
        return;
    Label42->setText(QStringLiteral("　処理中です。　　しばらくお待ち下さい。"));
    RunEnd end;
    {
        MaintenanceRunDisplay run(Label42, ProgressBar4_0);
        run.totalLabel = Label43_0;
        // An error is rolled back and reaches the standard error box with the status emptied.
        const RunOutcome outcome = SYSTMINIT::InitializeDatabase(st.ProvedTeamRow, MsgBox::ask, run.view());
        if (outcome.answer)
            st.LastMsgBoxResult = *outcome.answer;
        end = outcome.end;
    }
    if (end == RunEnd::Refused)
        return;
    // No organisation is numbered any more: the buttons that need one are disabled
    // here and on the other screens, and the lists of the submission pages emptied.
    EnableTeamButtons(0);
    menu.setDataButtonsEnabled(false);
    menu.LoadSubmissionLists();
    if (end == RunEnd::Done && menu.Command2)
        menu.Command2->setFocus();
}
