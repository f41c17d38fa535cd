/*
 * Builds the grade-update tab and wires its two buttons: one counts the target athletes by sex,
 * the other runs GAKUNENC::UpdateAllGrades with its progress shown on the page. The target comes
 * from targetTeamNo, which is the current organisation's number, or empty for every organisation
 * when chkAllTeams is ticked. Label62 names that target through GAKUNENC::targetText. menuLoaded
 * fills in the date, the tick's offer and the target, and each later showing of the tab calls
 * offerEveryTeam again.
 */
#include "GradePage.h"

#include "Clock.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "Guard.h"
#include "Maintenance.h"
#include "Messages.h"
#include "MsgBox.h"
#include "MaintenancePage.h"
#include "State.h"

GradePage::GradePage(FormTMENU& m, const QString& objectName) : MenuPage(m, objectName)
{
    addPageHeading(this, QStringLiteral("Label24(5)"), QStringLiteral("競 技 者 学 年 一 括 更 新 処 理"));
    FormBuilder f(this);
    f.defaultFont(Fonts::PGothic, 9);
    f.label(QStringLiteral("Label50"),
            QStringLiteral("※　学年は、競技者の生年月日とパソコンの日付から計算します。正しくない学年は、"
                           "競技者登録画面で競技者ごとに修正して下さい。"),
            {360, 660, 10320, 480})
        .wrap();

    // Each row places its caption 45 units below the display's top and returns only the display
    // label, so the caller keeps just the value field.
    const auto row = [&f](const QString& captionName, const QString& caption, const QString& name, int y) {
        f.label(captionName, caption, {360, y + 45, 1800, 255});
        return f.display(name, {2220, y, 1800, 345}).alignRight().style(kFieldStyle).get();
    };
    Label51 = row(QStringLiteral("Label52"), QStringLiteral("    今日の日付　："), QStringLiteral("Label51"), 1320);
    Label51->setAlignment(Qt::AlignCenter);
    Label49 = row(QStringLiteral("Label48"), QStringLiteral("性別　男　："), QStringLiteral("Label49"), 1860);
    Label54 = row(QStringLiteral("Label53"), QStringLiteral("性別　女　："), QStringLiteral("Label54"), 2280);
    Label57 = row(QStringLiteral("Label55"), QStringLiteral("全登録件数"), QStringLiteral("Label57"), 2820);
    Label56 = row(QStringLiteral("Label58"), QStringLiteral("処理件数"), QStringLiteral("Label56"), 3240);

    chkAllTeams = f.check(QStringLiteral("chkAllTeams"), QStringLiteral("全ての団体の競技者を更新する"), {4320, 2820, 3600, 300}).get();
    Label62 = f.label(QStringLiteral("Label62"), QString(), {4320, 3240, 6360, 300}).get();
    Command11 = f.button(QStringLiteral("Command11"), QStringLiteral("登録情報確認"), {4320, 1860, 2160, 600}).bold(10);
    ProgressBar6 = f.progress(QStringLiteral("ProgressBar6"), {360, 3840, 10320, 300}).accessibleName(QStringLiteral("学年一括更新の進行状況"));
    Label61 = f.display(QStringLiteral("Label61"), {360, 4320, 7800, 375}).style(kFieldStyle).statusLine();
    学年一括更新 = f.button(QStringLiteral("学年一括更新"), QStringLiteral("実  行"), {8520, 4680, 2160, 600}).bold(10);
    Guard::onClick(Command11, this, &GradePage::Command11_Click);
    Guard::onClick(学年一括更新, this, &GradePage::学年一括更新_Click);
    connect(chkAllTeams, &QCheckBox::toggled, this, [this] {
        Guard::run([this] { showTarget(); });
        // The counts shown were another choice's.
        for (QLabel* l : {Label49, Label54, Label57, Label56})
            l->clear();
    });
}

void GradePage::menuLoaded()
{
    Label51->setText(Clock::todayText());
    // The empty number reads as every organisation: the choice is made then and
    // cannot be undone here. A number takes that number's athletes unless ticked,
    // and only the installation's own organisation's log-in may tick it.
    offerEveryTeam(chkAllTeams, true);
    showTarget();
}

void GradePage::showEvent(QShowEvent* event)
{
    // The log-in may have lost its proof meanwhile (its record deleted).
    Guard::run([this] { offerEveryTeam(chkAllTeams, false); });
    MenuPage::showEvent(event);
}

QString GradePage::targetTeamNo() const { return chkAllTeams->isChecked() ? QString() : state().CurrentTeamNo; }

void GradePage::showTarget() { Label62->setText(GAKUNENC::targetText(targetTeamNo())); }

void GradePage::Command11_Click()
{
    ProgramState& st = state();
    Label51->setText(Clock::todayText());
    showTarget();
    // Every organisation's counts are the installation's own organisation's to read.
    if (const auto refused = everyTeamRefusal(targetTeamNo(), st.ProvedTeamRow, QStringLiteral("登録情報確認"))) {
        st.LastMsgBoxResult = MsgBox::show(refused->text, MsgBox::OK, refused->icon, refused->title);
        return;
    }
    const SwimmerCount c = CountSwimmersBySex(targetTeamNo());
    // When no athlete is read the labels are not touched, so counts from an earlier click stay
    // visible unless the tick was toggled since.
    if (c.rows == 0) {
        st.LastMsgBoxResult = MsgBox::show(noSwimmersText(), MsgBox::OK, MsgBox::Exclamation, warningBoxTitle());
        return;
    }
    Label49->setText(QString::number(c.men));
    Label54->setText(QString::number(c.women));
    // The total is men plus women, not c.rows, so athletes with any other sex code are left out:
    // three athletes coded "1", "2" and "0" show 1, 1 and 2.
    Label57->setText(QString::number(c.men + c.women));
}

void GradePage::学年一括更新_Click()
{
    // While a maintenance run is busy, the click returns at once without starting another run.
    if (MaintenanceRunDisplay::busy())
        return;
    // The run display lives until the update returns, and Label57 and Label56 receive the total
    // and done counts through it. UpdateAllGrades itself shows a refusal, asks the
    // every-organisation question, and raises any error after rolling back.
    MaintenanceRunDisplay run(Label61, ProgressBar6);
    run.totalLabel = Label57;
    run.doneLabel = Label56;
    showTarget();
    GAKUNENC::UpdateAllGrades(targetTeamNo(), state().ProvedTeamRow, MsgBox::ask, run.view());
}
