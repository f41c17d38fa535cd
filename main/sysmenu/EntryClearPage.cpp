#include "EntryClearPage.h"

#include "Fonts.h"
#include "FormBuilder.h"
#include "FormTMENU.h"
#include "Guard.h"
#include "Maintenance.h"
#include "MaintenancePage.h"
#include "MsgBox.h"
#include "State.h"

namespace {

QString resultCaption() { return QStringLiteral("　処理結果　："); }

} // namespace

EntryClearPage::EntryClearPage(FormTMENU& m, const QString& objectName) : MenuPage(m, objectName)
{
    addPageHeading(this, QStringLiteral("Label24(2)"), QStringLiteral("競 技 会 エ ン ト リ ー 情 報 初 期 化"));
    FormBuilder f(this);
    f.defaultFont(Fonts::PGothic, 9);
    f.label(QStringLiteral("Label37"), QStringLiteral("　登録選手数 　："), {360, 900, 1800, 255});
    Label38 = f.display(QStringLiteral("Label38"), {2220, 855, 1200, 345}).alignRight().style(kFieldStyle);

    auto box = f.frame(QStringLiteral("Frame6"), QString(), {360, 1440, 6600, 720});
    FormBuilder b(box);
    b.defaultFont(Fonts::PGothic, 9);
    b.label(QStringLiteral("Label39"), QStringLiteral("　エントリー数は、"), {120, 240, 1800, 255});
    Label43_1 = b.display(QStringLiteral("Label43(1)"), {1980, 195, 1200, 345}).alignRight().style(kFieldStyle);
    b.label(QStringLiteral("Label41"), QStringLiteral("　件　ありました。"), {3240, 240, 1800, 255});

    ProgressBar5 = f.progress(QStringLiteral("ProgressBar5"), {360, 2400, 6600, 300}).accessibleName(QStringLiteral("エントリー初期化の進行状況"));
    // The completion shows only once a clearing has run.
    Label31 = f.label(QStringLiteral("Label31"), resultCaption(), {360, 2940, 6600, 255});
    // The count stands in the gap of the caption, after "処理結果　：".
    Label32 = f.display(QStringLiteral("Label32"), {1680, 2895, 1000, 345})
                  .alignRight()
                  .style(kFieldStyle)
                  .accessibleName(QStringLiteral("処理結果 初期化したエントリー数"));
    Label40 = f.display(QStringLiteral("Label40"), {360, 3600, 10320, 375}).style(kFieldStyle).statusLine();
    ENTRINIT = f.button(QStringLiteral("ENTRINIT"), QStringLiteral("実 行"), {8400, 4440, 2160, 600}).bold(10);
    Guard::onClick(ENTRINIT, this, &EntryClearPage::ENTRINIT_Click);
}

void EntryClearPage::ENTRINIT_Click()
{
    if (MaintenanceRunDisplay::busy())
        return;
    // Every organisation's entries (no organisation current) are the installation's
    // own organisation's to clear: refused before the question (the run asks again
    // at its work).
    if (const auto refused =
            everyTeamRefusal(state().CurrentTeamNo, state().ProvedTeamRow, QStringLiteral("エントリー初期化"))) {
        state().LastMsgBoxResult = MsgBox::show(*refused);
        return;
    }
    MaintenanceRunDisplay run(Label40, ProgressBar5);
    run.totalLabel = Label38;
    run.onStep = [this](const MaintenanceStep& s) { Label43_1->setText(QString::number(s.entries)); };
    MaintenanceView view = run.view();
    view.finished = [this](int entries) { Label32->setText(QString::number(entries)); };
    const RunOutcome outcome = ENTRINIT::ClearAllEntries(state().CurrentTeamNo, state().ProvedTeamRow, MsgBox::ask, view);
    if (outcome.answer)
        state().LastMsgBoxResult = *outcome.answer;
    const RunEnd end = outcome.end;
    // The completion stands only after a clearing that ran to its end: no athlete
    // or a failure (which leaves every entry as it was) takes it away.
    if (end == RunEnd::Done)
        Label31->setText(resultCaption() + QStringLiteral("　　　　　　　エントリーが初期化されました。"));
    else if (end != RunEnd::Declined && end != RunEnd::Refused)
        Label31->setText(resultCaption());
    if (end != RunEnd::Declined && end != RunEnd::Refused && menu.Command2)
        menu.Command2->setFocus();
}
