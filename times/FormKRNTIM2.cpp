/*
 * Builds the accumulation screen, which sends the recorded times of athletes into the management
 * database by sex, course and event. Form_Load fills the competition number and course from the
 * settings, or reports that no team is registered. Command2_Click builds a
 * TimeAccumulation::Request and lets checkRequest refuse it. It then runs the request with a
 * progress bar and shows the swimmer rows and the men, women and total counts. Label3 is the
 * status line that each step writes. A refusal also empties the bar, so the bar never still shows
 * an earlier run's end. The other buttons open the help screen or the look-up screen, or close the
 * window.
 */
#include "FormKRNTIM2.h"

#include "FieldRules.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "Guard.h"
#include "Navigation.h"
#include "Progress.h"
#include "TimeAccumulation.h"
#include "TimesScreens.h"

namespace {
// Only index 0 gives the long course. Every other index, such as 1, gives the short one.
QString courseText(int course) { return course == 0 ? QStringLiteral("１：長水路") : QStringLiteral("２：短水路"); }
}

FormKRNTIM2::FormKRNTIM2()
{
    FormBuilder f(this, TimesDb::title(), {8295, 6675});
    nameWindow(QStringLiteral("記録抽出処理"));
    f.background(0xFFFFE0).fixedSingle().centred().defaultFont(Fonts::Gothic, 9);
    Label1 = f.label(QStringLiteral("Label1"), QStringLiteral("記 録 抽 出 処 理"), {240, 120, 3600, 420})
                 .font(Fonts::PGothic, 12, true).fore(0x0000FF).colour(0xC0FFC0).centred();
    Label2 = f.label(QStringLiteral("Label2"),
                     QStringLiteral("この処理は、現在各競技者に入力されている\n"
                                    "記録を条件にしたがって抽出して、管理用 ＤＢ\n"
                                    "(データベース）に蓄積する処理です。\n"
                                    "＊条件\n"
                                    "⇒基本環境設定の大会情報の設定\n"
                                    "⇒競技者に登録番号が設定されている\n"
                                    "ことが条件となります。"),
                     {240, 660, 4260, 1740});
    // Top-left alignment, so the seven-line explanation reads from the top of its box.
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Frame3 = f.frame(QStringLiteral("Frame3"), QStringLiteral("システム設定条件"), {240, 2460, 4260, 1260});
    FormBuilder f3(Frame3);
    f3.defaultFont(Fonts::Gothic, 9);
    Label9 = f3.label(QStringLiteral("Label9"), QStringLiteral("＊現在基本環境設定画面で設定の内容"), {120, 270, 3960, 240});
    f3.label(QStringLiteral("Label7"), QStringLiteral("大会番号"), {120, 600, 1080, 270});
    Text2 = f3.text(QStringLiteral("Text2"), {1260, 570, 1200, 300}).maxLength(7).centred();
    f3.label(QStringLiteral("Label8"), QStringLiteral("長・短水路"), {120, 930, 1080, 270});
    // The course set in the settings, apart from the course chosen for the run.
    Label6 = f3.display(QStringLiteral("Label6"), {1260, 900, 1500, 300}).accessibleName(QStringLiteral("システム設定条件 長・短水路"));

    Frame2 = f.frame(QStringLiteral("Frame2"), QStringLiteral("抽出＆登録条件"), {240, 3780, 4260, 1980});
    FormBuilder f2(Frame2);
    f2.defaultFont(Fonts::Gothic, 9);
    Option1_0 = f2.option(QStringLiteral("Option1(0)"), QStringLiteral("全記録対象に抽出　＆　記録累積"), {120, 270, 3960, 270});
    f2.label(QStringLiteral("Label4"), QStringLiteral("性別"), {120, 630, 900, 270});
    Combo1 = f2.combo(QStringLiteral("Combo1"), {1080, 600, 1500, 300});
    Combo1->addItems({QStringLiteral("１：男"), QStringLiteral("２：女")});
    f2.label(QStringLiteral("Label5"), QStringLiteral("長・短水路"), {120, 990, 960, 270});
    Combo2 = f2.combo(QStringLiteral("Combo2"), {1080, 960, 1500, 300});
    Combo2->addItems({QStringLiteral("１：長水路"), QStringLiteral("２：短水路")});
    f2.label(QStringLiteral("Label11"), QStringLiteral("種目"), {120, 1350, 900, 270});
    Combo3 = f2.combo(QStringLiteral("Combo3"), {1080, 1320, 2760, 300});
    Combo3->addItems(TimesDb::eventItems());
    // Label10 sits under the three condition boxes, which all start with no choice (index -1).
    Label10 = f2.label(QStringLiteral("Label10"), QStringLiteral("選択の無い場合は無条件"), {1080, 1650, 2760, 240});
    for (QComboBox* c : {Combo1, Combo2, Combo3})
        c->setCurrentIndex(-1);

    FrameStatus = f.frame(QStringLiteral("Frame1"), QStringLiteral("実行処理状況表示"), {4680, 120, 3375, 2280});
    FormBuilder fs(FrameStatus);
    fs.defaultFont(Fonts::Gothic, 9);
    fs.label(QStringLiteral("Label12"), QStringLiteral("登録ﾃﾞｰﾀ件数"), {120, 330, 1560, 270});
    RowCount = fs.display(QStringLiteral("RowCount"), {1800, 300, 1320, 300}).alignRight();
    fs.label(QStringLiteral("Label13"), QStringLiteral("抽出登録件数"), {120, 750, 1560, 270});
    fs.label(QStringLiteral("Label14"), QStringLiteral("男   ："), {480, 1110, 1200, 270});
    MenCount = fs.display(QStringLiteral("MenCount"), {1800, 1080, 1320, 300})
                   .alignRight()
                   .accessibleName(QStringLiteral("抽出登録件数 男"));
    fs.label(QStringLiteral("Label15"), QStringLiteral("女   ："), {480, 1470, 1200, 270});
    WomenCount = fs.display(QStringLiteral("WomenCount"), {1800, 1440, 1320, 300})
                   .alignRight()
                   .accessibleName(QStringLiteral("抽出登録件数 女"));
    fs.label(QStringLiteral("Label16"), QStringLiteral("合計 ："), {480, 1830, 1200, 270});
    TotalCount = fs.display(QStringLiteral("TotalCount"), {1800, 1800, 1320, 300})
                   .alignRight()
                   .accessibleName(QStringLiteral("抽出登録件数 合計"));

    Command2 = f.button(QStringLiteral("Command2"), QStringLiteral("実 行"), {4680, 2640, 3375, 600}).bold(11);
    Command3 = f.button(QStringLiteral("Command3"), QStringLiteral("HELP：操作方法"), {4680, 3420, 3375, 495});
    Command4 = f.button(QStringLiteral("Command4"), QStringLiteral("記録管理追加・確認画面"), {4680, 4020, 3375, 495});
    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("終 了"), {4680, 5160, 3375, 495});

    ProgressBar1 = f.progress(QStringLiteral("ProgressBar1"), {240, 5880, 7815, 255})
                       .accessibleName(QStringLiteral("記録累積処理の進行状況"));
    // The status line: a line all round it, as a sunken edge's light sides vanish
    // on the pale background and the box looked cut off at the window's edge.
    Label3 = f.display(QStringLiteral("Label3"), {240, 6240, 7815, 330}).border().statusLine();

    // activated fires only on a user's choice, not on setCurrentIndex. That is why Form_Load calls
    // showCourse itself after setting the course.
    connect(Combo2, &QComboBox::activated, this, &FormKRNTIM2::Combo2_Click);
    Guard::onClick(Command2, this, &FormKRNTIM2::Command2_Click);
    Guard::onClick(Command3, this, &FormKRNTIM2::Command3_Click);
    Guard::onClick(Command4, this, &FormKRNTIM2::Command4_Click);
    Guard::onClick(Command1, this, &FormKRNTIM2::Command1_Click);
    // Leaving the run button by Shift+Tab or the mouse goes back to the number.
    (new FieldRules(this))->leaveTo(Command2, Text2);
}

void FormKRNTIM2::Form_Load()
{
    Guard::run([this] {
        const TimeAccumulation::Settings s = TimeAccumulation::loadSettings();
        // Without a team, the competition number and course are left empty. The status line says
        // why.
        if (!s.hasTeam) {
            Label3->setText(QStringLiteral("登録団体情報が登録(入力）されていません｡ "));
        } else {
            Text2->setText(s.competitionNo);
            // A negative course counts as not set: the combo and Label6 stay empty.
            if (s.course >= 0) {
                Combo2->setCurrentIndex(s.course);
                showCourse(s.course);
            }
        }
    });
    // Runs after the settings block, so the single option in Frame2 is checked on every load.
    Option1_0->setChecked(true);
}

// Each activation puts the cursor in the competition number, the first thing a run needs.
void FormKRNTIM2::Form_Activate() { Text2->setFocus(); }

void FormKRNTIM2::showCourse(int course) { Label6->setText(courseText(course)); }

void FormKRNTIM2::Combo2_Click() { showCourse(Combo2->currentIndex()); }

void FormKRNTIM2::Command2_Click()
{
    // A run refused or with nothing to do has not run: the status line tells why
    // and the bar is empty again, so that neither still tells an earlier run's end.
    // A failed one has its box; the status line is then emptied.
    const auto refused = [this](const QString& why) {
        Label3->setText(why);
        ProgressBar1->setValue(0);
    };
    Label3->setText(QStringLiteral(" 競技者記録累積処理の実行処理中です。"));
    // Paints the status text at once, as the check and the run that follow keep the event loop
    // busy until they end.
    Label3->repaint();
    TimeAccumulation::Request r;
    r.competitionNo = Text2->text();
    r.sex = Combo1->currentIndex();
    r.course = Combo2->currentIndex();
    // Event index shifted by one: no choice (-1) becomes 0, and the first item becomes 1.
    r.event = Combo3->currentIndex() + 1;
    // The status line tells the refusal before its box shows, never "running" under it.
    if (const QString m = TimeAccumulation::checkRequest(r); !m.isEmpty()) {
        refused(m);
        notice(m);
        return;
    }
    // The bar runs from 0 to 100, and run reports its percentages to it through showPercent.
    Progress progress(ProgressBar1, 100);
    const auto result = Guard::cleaningUp(
        [&] { return TimeAccumulation::run(r, [&progress](int percent) { progress.showPercent(percent); }); },
        [&] { refused(QString()); });
    // An empty athlete register is handled like a refusal: the status line, a reset bar and a box.
    // The counts keep their earlier values.
    if (result.noSwimmers) {
        const QString m = QStringLiteral(" 競技者登録情報のデータ件数が　０　件です。　　");
        refused(m);
        notice(m);
        return;
    }
    // The counts are written only after a run that found athletes. The total is summed here, so 12
    // men and 9 women show 21.
    RowCount->setText(QString::number(result.swimmerRows));
    MenCount->setText(QString::number(result.men));
    WomenCount->setText(QString::number(result.women));
    TotalCount->setText(QString::number(result.men + result.women));
    Label3->setText(QStringLiteral(" 競技者記録累積の処理を終了しました。"));
    // Focus goes back to the number, ready for the next run.
    Text2->setFocus();
}

// Help, the look-up screen, or closing: each button opens one screen through Navigation or ends
// this one.
void FormKRNTIM2::Command3_Click() { Navigation::open(TimesScreenId::AccumulationHelp); }
void FormKRNTIM2::Command4_Click() { Navigation::open(TimesScreenId::Lookup); }
void FormKRNTIM2::Command1_Click() { close(); }
