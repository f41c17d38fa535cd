/*
 * Builds the tab that rewrites the kanji names of the current organisation's athletes, or of every
 * organisation's. Each click hands a stack-held MaintenanceRunDisplay's view to
 * NAMEDATR::ReformatAllKanjiNames. Its step callback shows the name being worked on in the four
 * frames. The every-organisation check box decides the team number passed to the routine, and
 * Label69 names that target whenever the box changes or the menu loads.
 */
#include "NamePage.h"

#include "Fonts.h"
#include "FormBuilder.h"
#include "Guard.h"
#include "Maintenance.h"
#include "MaintenancePage.h"
#include "MsgBox.h"
#include "State.h"

#include <QCheckBox>

NamePage::NamePage(FormTMENU& m, const QString& objectName) : MenuPage(m, objectName)
{
    addPageHeading(this, QStringLiteral("Label24(6)"), QStringLiteral("競 技 者 氏　名 一 括 編 集 処 理"));
    FormBuilder f(this);
    f.defaultFont(Fonts::PGothic, 9);
    const char16_t* captions[4] = {u"氏名（漢字）　登録時内容", u"氏名（漢字）　処理後内容", u"氏名（カナ）　登録時内容",
                                   u"氏名（カナ）　処理後内容"};
    for (int i = 0; i < 4; ++i) {
        // Two columns by two rows: for example, i = 3 gives x = 360 + 5220 = 5580 and y = 780 +
        // 1080 = 1860, so the kana-after frame sits bottom right.
        const QRect at(360 + (i % 2) * 5220, 780 + (i / 2) * 1080, 5100, 900);
        auto box = f.frame(QStringLiteral("Frame9(%1)").arg(i), QString::fromUtf16(captions[i]), at);
        Label63[i] = FormBuilder(box)
                         .display(QStringLiteral("Label63(%1)").arg(i), {180, 330, 4740, 420})
                         .font(Fonts::Gothic, 12)
                         .style(kFieldStyle)
                         .accessibleName(box->title());
    }
    f.label(QStringLiteral("Label65"), QStringLiteral("処理件数"), {360, 3045, 1800, 255});
    Label64 = f.display(QStringLiteral("Label64"), {2220, 3000, 1800, 345}).alignRight().style(kFieldStyle);
    chkAllTeams = f.check(QStringLiteral("chkAllTeams"), QStringLiteral("全ての団体の競技者を更新する"), {4320, 3000, 3600, 300}).get();
    Label69 = f.label(QStringLiteral("Label69"), QString(), {4320, 3420, 6360, 300}).get();
    ProgressBar7 = f.progress(QStringLiteral("ProgressBar7"), {360, 3840, 10320, 300}).accessibleName(QStringLiteral("氏名一括編集の進行状況"));
    Label68 = f.display(QStringLiteral("Label68"), {360, 4320, 7800, 375}).style(kFieldStyle).statusLine();
    氏名一括編集 = f.button(QStringLiteral("氏名一括編集"), QStringLiteral("実  行"), {8520, 4680, 2160, 600}).bold(10);
    Guard::onClick(氏名一括編集, this, &NamePage::氏名一括編集_Click);
    connect(chkAllTeams, &QCheckBox::toggled, this,
            [this] { Guard::run([this] { Label69->setText(GAKUNENC::targetText(targetTeamNo())); }); });
}

void NamePage::menuLoaded()
{
    // As on the grade page: the empty number is every organisation already, and
    // only the installation's own organisation's log-in may choose it.
    offerEveryTeam(chkAllTeams, true);
    Label69->setText(GAKUNENC::targetText(targetTeamNo()));
}

void NamePage::showEvent(QShowEvent* event)
{
    // Each showing re-applies the log-in rules without `fresh`, so an owner's tick survives a tab
    // change while another log-in's tick is cleared.
    Guard::run([this] { offerEveryTeam(chkAllTeams, false); });
    MenuPage::showEvent(event);
}

QString NamePage::targetTeamNo() const { return chkAllTeams->isChecked() ? QString() : state().CurrentTeamNo; }

void NamePage::氏名一括編集_Click()
{
    if (MaintenanceRunDisplay::busy())
        return;
    // The display stays on the stack for the whole synchronous call below, because the view's
    // callbacks point back into it.
    MaintenanceRunDisplay run(Label68, ProgressBar7);
    run.doneLabel = Label64;
    run.onStep = [this](const MaintenanceStep& s) {
        Label63[0]->setText(s.kanjiBefore);
        Label63[1]->setText(s.kanjiAfter);
        Label63[2]->setText(s.kana);
        Label63[3]->setText(s.kana);
    };
    Label69->setText(GAKUNENC::targetText(targetTeamNo()));
    // The target number is read again here, so the run uses the box's state at the moment of the
    // click.
    NAMEDATR::ReformatAllKanjiNames(targetTeamNo(), state().ProvedTeamRow, MsgBox::ask, run.view());
}
