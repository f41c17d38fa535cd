#include "FormEntry2.h"
#include "InstallationOwner.h"

#include "Database.h"
#include "EntryTimes.h"
#include "FieldRules.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "FormEntry3.h"
#include "Guard.h"
#include "Keyboard.h"
#include "HelpWindows.h"
#include "MessageBoxes.h"
#include "MsgBox.h"
#include "NameFit.h"
#include "Namesakes.h"
#include "Navigation.h"
#include "Progress.h"
#include "ScreenIds.h"
#include "State.h"
#include "Text.h"
#include "UCTIMEORG1.h"
#include "WorkProgress.h"

#include <QApplication>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QStyle>

namespace {

// An athlete's name, with its birth date beside it where another listed athlete
// has the same name, within `room` pixels (NameFit).
QString fittedName(NameFit::Fitter& fit, const QString& kanjiName, const QString& birthDate, bool shared)
{
    if (!shared)
        return fit(kanjiName, QString());
    const QString name = Text::trim(kanjiName);
    return fit(name, Namesakes::withBirthDate(kanjiName, birthDate).mid(name.size()));
}

// The captions of the entry-time source: at load and after "設定".
QString sourceCaptionAtLoad(int i)
{
    static const char* const c[] = {"大 会 用", "長水路用", "短水路用"};
    return QString::fromUtf8(c[i]);
}
QString sourceName(int i)
{
    static const char* const c[] = {"ｴﾝﾄﾘｰﾀｲﾑ", "長水路ﾀｲﾑ", "短水路ﾀｲﾑ"};
    return QString::fromUtf8(c[i]);
}
int sourceIndex(const QString& code)
{
    if (code == QLatin1String("1"))
        return 0;
    if (code == QLatin1String("2"))
        return 1;
    if (code == QLatin1String("3"))
        return 2;
    return -1;
}

// A question of the bulk buttons: Yes and No, question icon, "KAIRON/Win".
bool askYes(const QString& text)
{
    return MsgBox::show(text, MsgBox::YesNo, MsgBox::Question, warningBoxTitle()) == MsgBox::AnsYes;
}

// A plain notice: OK, no icon, the application title.
void tell(const QString& text) { MsgBox::show(text, MsgBox::OK, MsgBox::NoIcon); }

// Runs a pass over the athletes with the progress bar.
class StepBar {
public:
    explicit StepBar(QProgressBar* bar) : bar_(bar) {}
    EntryRecords::Step step()
    {
        return [this](int done, int total) {
            if (!progress_)
                progress_.emplace(bar_, total);
            progress_->step(done);
        };
    }

private:
    QProgressBar* bar_;
    std::optional<Progress> progress_;
};

} // namespace

FormEntry2::FormEntry2()
{
    FormBuilder f(this, caption(), {11520, 8220});
    f.fixedSingle(/*controlBox*/ false).centred().background(0xE0E0E0);
    f.defaultFont(Fonts::PGothic, 9);
    rules_ = new FieldRules(this);

    Label2 = f.label(QStringLiteral("Label2"), QStringLiteral("競 技 会 エ ン ト リ ー（個人） 処 理"),
                     {120, 120, 11280, 450})
                 .bold(14).centred().colour(0x000080).fore(0xFFFFFF);

    f.label(QStringLiteral("Label8"), QStringLiteral("大 会 番 号   ："), {120, 780, 1440, 300}).alignRight();
    Label7 = f.display(QStringLiteral("Label7"), {1620, 750, 1200, 330}).colour(0xFFFFFF);
    f.label(QStringLiteral("Label6"), QStringLiteral("制限 ："), {2940, 780, 720, 300}).alignRight();
    Label5 = f.display(QStringLiteral("Label5"), {3720, 750, 480, 330}).colour(0xFFFFFF).centred();
    Label17 = f.label(QStringLiteral("Label17"), QString(), {4320, 750, 900, 330}).bold().centred();

    auto frame1 = f.frame(QStringLiteral("Frame1"), QStringLiteral("使用記録選択"), {5400, 630, 6000, 720});
    FormBuilder o(frame1);
    o.defaultFont(Fonts::PGothic, 9);
    for (int i = 0; i < 3; ++i)
        Option1[i] = o.option(QStringLiteral("Option1(%1)").arg(i), sourceName(i), {120 + i * 1200, 300, 1200, 300});
    Command6 = o.button(QStringLiteral("Command6"), QStringLiteral("設定"), {3780, 240, 840, 390});
    Label16 = o.display(QStringLiteral("Label16"), {4740, 270, 1140, 330})
                  .centred()
                  .fore(0x0000C0)
                  .accessibleName(QStringLiteral("使用記録選択 設定した記録"));

    Command7 = f.button(QStringLiteral("Command7"), QStringLiteral("登録記録反映"), {120, 1470, 1800, 420}).bold();
    f.label(QStringLiteral("Label14"), QStringLiteral("登録反映を行うとエントリー Ｔｉｍｅ が反映される（Time追加処理）"),
            {2040, 1530, 6600, 300});

    f.label(QStringLiteral("Label4"), QStringLiteral("対象競技者　："), {120, 2070, 1320, 300}).alignRight();
    // The name's box holds a name of the page's eight cells with a birth date beside it.
    Label11 = f.display(QStringLiteral("Label11"), {1500, 2040, 3120, 330})
                  .colour(0xFFFFFF)
                  .bold()
                  .accessibleName(QStringLiteral("対象競技者 漢字氏名"));
    Label12 = f.display(QStringLiteral("Label12"), {4680, 2040, 3000, 330}).colour(0xFFFFFF).accessibleName(QStringLiteral("対象競技者 カナ氏名"));
    f.label(QStringLiteral("Label10"), QStringLiteral("現ｴﾝﾄﾘｰ数："), {7800, 2070, 1080, 300}).alignRight();
    Label9 = f.display(QStringLiteral("Label9"), {8940, 2040, 480, 330}).colour(0xFFFFFF).centred();

    // The athletes to choose from, not the caption of the chosen one above it.
    List1 = f.longList(QStringLiteral("List1"), {120, 2520, 3000, 4440}).accessibleName(QStringLiteral("競技者一覧"));

    auto fraEnt = f.frame(QStringLiteral("fraEnt"), QStringLiteral("競技選択"), {3240, 2460, 1680, 2340});
    FormBuilder s(fraEnt);
    s.defaultFont(Fonts::PGothic, 9);
    for (int i = 0; i < 5; ++i)
        optEnt[i] = s.option(QStringLiteral("optEnt(%1)").arg(i), EntryEvents::strokeName(i),
                             {120, 300 + i * 390, 1440, 330});

    lblKyougi = f.label(QStringLiteral("lblKyougi"), QString(), {5040, 2520, 2880, 360}).bold(11).fore(0x000080);
    for (int i = 0; i < 7; ++i) {
        const int y = 2970 + i * 405;
        lblKyori[i] = f.label(QStringLiteral("lblKyori(%1)").arg(i), EntryEvents::distanceName(i), {5040, y, 900, 330})
                          .alignRight();
        // The tick enters the distance beside it, the box holds its entry time.
        const QString distance = EntryEvents::distanceName(i);
        chkEnt[i] = f.check(QStringLiteral("chkEnt(%1)").arg(i), QString(), {6060, y, 330, 330})
                        .accessibleName(distance + QStringLiteral(" エントリー"));
        ucTimeEnt[i] = new UCTIMEORG1(this, rules_);
        ucTimeEnt[i]->setObjectName(QStringLiteral("ucTimeEnt(%1)").arg(i));
        ucTimeEnt[i]->box()->setAccessibleName(distance + QStringLiteral(" タイム"));
        ucTimeEnt[i]->setGeometry(twipsRect({6480, y, 1320, 330}));
        connect(ucTimeEnt[i], &UCTIMEORG1::gotFocus, this, [i] { state().FocusedTimeBox = i; });
    }
    chkRelay = f.check(QStringLiteral("chkRelay"), QStringLiteral(" リレーにエントリー"), {5040, 5880, 2760, 330});

    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("実 行"), {8160, 2520, 1560, 540}).bold(10);
    Command2 = f.button(QStringLiteral("Command2"), QStringLiteral("終 了"), {9840, 2520, 1560, 540}).bold(10);
    Command9 = f.button(QStringLiteral("Command9"), QStringLiteral("ｴﾝﾄﾘｰ内容確認"), {8160, 3180, 3240, 420});
    Command4 = f.button(QStringLiteral("Command4"), QStringLiteral("ｴﾝﾄﾘｰ 削除"), {8160, 3720, 1380, 420});
    Command5 = f.button(QStringLiteral("Command5"), QStringLiteral("ｴﾝﾄﾘｰＴｉｍｅ 削除"), {9600, 3720, 1800, 420});
    Command10 = f.button(QStringLiteral("Command10"), QStringLiteral("    全エントリー 　　　一 括 削 除"),
                         {8160, 4260, 3240, 420});
    Command3 = f.button(QStringLiteral("Command3"), QStringLiteral("リレーエントリー"), {8160, 4920, 3240, 420}).bold();
    Command12 = f.button(QStringLiteral("Command12"), QStringLiteral("　　　大会参加　　　　ﾃﾞｰﾀ（ＦＤ）作成"),
                         {8160, 5460, 3240, 420});
    Command13 = f.button(QStringLiteral("Command13"), QStringLiteral("基本環境設定"), {8160, 6000, 3240, 420});
    Command8 = f.button(QStringLiteral("Command8"), QStringLiteral("HELP"), {8160, 6540, 1560, 420});
    Command11 = f.button(QStringLiteral("Command11"), QStringLiteral("Help：操作説明"), {9840, 6540, 1560, 420});
    for (QPushButton* b : {Command10, Command12})
        b->setFont(QFont(Fonts::PGothic, 8));

    ProgressBar1 = f.progress(QStringLiteral("ProgressBar1"), {120, 7140, 11280, 300}).accessibleName(QStringLiteral("登録記録反映・エントリー削除の進行状況"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    Label1 = f.display(QStringLiteral("Label1"), {120, 7560, 11280, 360}).fore(0xC00000).statusLine();

    // An athlete is selected by a click on its name, or from the keyboard: the
    // arrow keys, the space bar or Enter highlight it and select it. Nothing else
    // selects one: the focus coming into the list (Tab) leaves it without a
    // current item, so that the athlete worked on is always the one highlighted.
    QItemSelectionModel* picks = List1->selectionModel();
    connect(List1, &QAbstractItemView::clicked, this, [this] { Guard::run([this] { List1_Click(); }); });
    connect(picks, &QItemSelectionModel::selectionChanged, this, [this] {
        const int picked = List1->selectedRow();
        if (picked < 0) {
            // Nothing highlighted (a Ctrl+click took the highlight away): the
            // selected athlete is highlighted again.
            if (SelectedAthleteIndex != kNoSwimmer && SelectedAthleteIndex < List1->count())
                List1->selectRow(SelectedAthleteIndex);
            return;
        }
        if (picked != SelectedAthleteIndex && !(QApplication::mouseButtons() & Qt::LeftButton))
            Guard::run([this] { List1_Click(); });
    });
    connect(List1, &QAbstractItemView::activated, this, [this](const QModelIndex& item) {
        if (!List1->selectionModel()->isSelected(item))
            List1->selectRow(item.row());
    });
    connect(picks, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (current.isValid() && List1->selectedRow() < 0)
            List1->selectionModel()->clearCurrentIndex();
    });
    for (int i = 0; i < 5; ++i)
        // Followed by its state, not by clicks: a screen reader toggles an option
        // button without a click.
        connect(optEnt[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                strokeChosen(i);
        });
    Guard::onClick(Command1, this, &FormEntry2::Command1_Click);
    Guard::onClick(Command2, this, &FormEntry2::Command2_Click);
    Guard::onClick(Command3, this, &FormEntry2::Command3_Click);
    Guard::onClick(Command12, this, &FormEntry2::Command12_Click);
    Guard::onClick(Command13, this, &FormEntry2::Command13_Click);
    Guard::onClick(Command6, this, &FormEntry2::Command6_Click);
    Guard::onClick(Command7, this, &FormEntry2::Command7_Click);
    Guard::onClick(Command4, this, &FormEntry2::Command4_Click);
    Guard::onClick(Command5, this, &FormEntry2::Command5_Click);
    Guard::onClick(Command10, this, &FormEntry2::Command10_Click);
    Guard::onClick(Command9, this, &FormEntry2::Command9_Click);
    Guard::onClick(Command8, this, std::function<void()>([] { HelpWindows::showEntryInfo(); }));
    Guard::onClick(Command11, this, std::function<void()>([] { HelpWindows::showEntrySteps(); }));
    Keyboard::tabOrderByLayout(this);
}

// ---- load ------------------------------------------------------------------------------------

// The help windows tell of this screen: they close with it.
void FormEntry2::Form_Unload() { HelpWindows::closeAll(); }

void FormEntry2::Form_Load()
{
    ProgramState& st = state();
    SelectedAthleteIndex = kNoSwimmer;
    st.TimeControlHost = TimeHost::Entry;
    st.FocusedTimeBox = 0;
    // A database error is shown and the screen comes up with what it read so far.
    bool teamFound = false;
    Guard::run([this, &st, &teamFound] {
        const EntryRecords::Team team = EntryRecords::ReadTeam(st.CurrentTeamNo);
        if (!team.found)
            return;
        teamFound = true;
        Label7->setText(team.competitionNo);
        if (!team.competitionNoNull)
            st.CompetitionNo = team.competitionNo;
        // The limit held to, as the fee screen shows it (two when none is stored).
        Label5->setText(QString::number(EntryFlags::limitValue(team.entryLimit)));
        Label17->setText(team.course == QLatin1String("1")   ? QStringLiteral("長水路")
                         : team.course == QLatin1String("2") ? QStringLiteral("短水路")
                                                              : QString());
        st.TeamNo = team.teamNo;
        st.TeamShortName = team.shortName;
        st.CompetitionCourse = team.course;

        // Tens of thousands of athletes take a while to read and lay out: the count
        // shown over the window the user comes from, the windows kept painted.
        Progress progress(nullptr, 1);
        WorkProgress::report(0, 0);
        Athletes = EntryRecords::ListSwimmers(st.CurrentTeamNo);
        if (Athletes.empty()) {
            MsgBox::exclamation(noSwimmerRowsText(), warningBoxTitle());
            return;
        }
        // The kanji name shows, with the birth date where two athletes share it;
        // the row ties it to its athlete.
        std::vector<Namesakes::Person> people;
        people.reserve(Athletes.listed.size());
        for (const EntryRecords::ListedSwimmer& a : Athletes.listed)
            people.push_back({a.kanjiName, a.birthDate});
        SharedName = Namesakes::shared(people);
        // A row's room: the list's width inside its frame, beside a scroll bar,
        // without the margins of the row's text.
        const int room = List1->width() - 2 * List1->frameWidth() -
                         List1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, List1) -
                         2 * (List1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, List1) + 1);
        NameFit::Fitter fit(QFontMetrics(List1->font()), room);
        QStringList names;
        names.reserve(qsizetype(people.size()));
        for (size_t i = 0; i < people.size(); ++i) {
            if (i % 4096 == 0)
                WorkProgress::again();
            names << (SharedName[i] ? fittedName(fit, people[i].kanjiName, people[i].birthDate, true)
                                    : people[i].kanjiName);
        }
        List1->setTexts(names);
        Label1->setText(QStringLiteral("※　選手を選択後、記録入力エリアを クリック して下さい。"));
        const bool longCourse = st.CompetitionCourse == QLatin1String("1");
        lblKyori[0]->setEnabled(!longCourse);
        chkEnt[0]->setEnabled(!longCourse);
        showSourceInForce(/*atLoad*/ true);
    });
    // Without the organisation record the screen stays empty as it is: its
    // buttons find no athlete.
    if (!teamFound)
        return;
    ShownStroke = 0;
    optEnt[0]->setChecked(true);
    optEnt_Click(0);
    StrokeTimes[0].clear();
    StrokeFlags[0].clear();
    for (QPushButton* b : {Command1, Command4, Command5, Command9})
        b->setEnabled(false);
    chkRelay->hide();
    st.ReturnToEntry = false;
}

void FormEntry2::showSourceInForce(bool atLoad)
{
    const int i = sourceIndex(state().EntryTimeSource);
    if (i < 0) {
        if (atLoad) {
            for (QRadioButton* o : Option1) {
                o->setAutoExclusive(false);
                o->setChecked(false);
                o->setAutoExclusive(true);
            }
            Label16->clear();
        }
        return;
    }
    Option1[i]->setChecked(true);
    Label16->setText(atLoad ? sourceCaptionAtLoad(i) : sourceName(i));
}

// ---- the athlete and the stroke rows ----------------------------------------------------------

void FormEntry2::List1_Click()
{
    // The athlete highlighted; none when nothing is.
    const int picked = List1->selectedRow();
    if (picked < 0)
        return;
    SelectedAthleteIndex = picked;
    selectSwimmer();
}

void FormEntry2::showSelectedName(const EntryRecords::Swimmer& a)
{
    const bool shared = SharedName.at(size_t(SelectedAthleteIndex));
    const QString whole = shared ? Namesakes::withBirthDate(a.kanjiName, a.birthDate) : a.kanjiName;
    // A text too long for the box is shortened in the name, its birth date kept
    // whole; the whole text is then the box's tool tip and its description, said
    // after the caption and the text shown.
    const QFontMetrics fm(Label11->font());
    const int room = Label11->contentsRect().width() - 2 * Label11->margin() - fm.horizontalAdvance(QLatin1Char(' '));
    NameFit::Fitter fit(fm, room);
    const QString shown = fittedName(fit, a.kanjiName, a.birthDate, shared);
    Label11->setText(shown);
    Label11->setToolTip(shown == whole ? QString() : whole);
    Label11->setAccessibleDescription(shown == whole ? QString() : whole);
}

void FormEntry2::selectSwimmer()
{
    if (SelectedAthleteIndex < 0 || size_t(SelectedAthleteIndex) >= Athletes.listed.size())
        return;
    current_ = EntryRecords::ReadSwimmer(Athletes.listed[size_t(SelectedAthleteIndex)].seqNo);
    if (!current_)
        throw AppError(DbError::NoCurrentRecord, QStringLiteral("カレント レコードがありません。"),
                       QStringLiteral("FormEntry2::List1_Click"));
    const EntryRecords::Swimmer& a = *current_;
    showSelectedName(a);
    Label12->setText(a.kanaName);
    state().EntryAthleteSex = a.sex == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("2");

    clearRows();
    chkRelay->setChecked(false);
    chkRelay->show();

    for (int s = 0; s < EntryEvents::kStrokes; ++s) {
        StrokeTimes[s] = EntryTimes::strokeTimes(a.times, s);
        StrokeFlags[s].clear();
    }
    if (!a.flags.isEmpty()) {
        for (int s = 0; s < EntryEvents::kStrokes; ++s)
            StrokeFlags[s] = EntryFlags::strokeFlags(a.flags, s);
        chkRelay->setChecked(EntryFlags::isEntered(a.flags, EntryEvents::kRelay));
    }
    ShownStroke = 0;
    ShowStrokeRows();
    optEnt[0]->setChecked(true);
    Label9->setText(QString::number(EntryFlags::countMarked(a.flags, 1, EntryEvents::kEvents)));
    for (QPushButton* b : {Command1, Command4, Command5, Command9})
        b->setEnabled(true);
}

void FormEntry2::clearRows()
{
    state().FormatTimeOnSet = 1;
    for (int i = 0; i < EntryEvents::kRows; ++i) {
        chkEnt[i]->setChecked(false);
        ucTimeEnt[i]->setTm1(QString());
    }
}

// A stroke chosen by a click, the keyboard or a screen reader's toggle, which
// moves no focus: the times on show pass the time check first, as leaving a box
// checks them; while one is refused the stroke on show stays chosen.
void FormEntry2::strokeChosen(int index)
{
    if (index == ShownStroke)
        return;
    // The times on show are checked against their own stroke, whose button is the
    // one set while they are (a toggle has set the new one already).
    optEnt[ShownStroke]->setChecked(true);
    if (!timesChecked())
        return;
    {
        const QSignalBlocker quiet(optEnt[index]);
        optEnt[index]->setChecked(true);
    }
    optEnt_Click(index);
}

void FormEntry2::optEnt_Click(int index)
{
    StoreStrokeRows();
    ShownStroke = index;
    ShowStrokeRows();
}

// Every time on show has passed the time check before anything is stored: a box
// still holding a text the check has not passed (typed and not left, as when a
// screen reader presses 実 行, which moves no focus; or refused before) is checked
// now as leaving it checks it. False when one is refused: its box has been shown,
// the box has the focus and keeps the text.
bool FormEntry2::timesChecked()
{
    for (int i = 0; i < EntryEvents::kRows; ++i) {
        UCTIMEORG1* t = ucTimeEnt[i];
        if (t->isHidden() || !t->holdsUncheckedText())
            continue;
        state().FocusedTimeBox = i;
        if (!rules_->check(t->box()) || t->hasRefusedText())
            return false;
    }
    return true;
}

void FormEntry2::StoreStrokeRows()
{
    QString times, flags;
    for (int i = 0; i < EntryEvents::kRows; ++i) {
        // A text the time box refused is no time.
        const UCTIMEORG1* box = ucTimeEnt[i];
        times += box->hasRefusedText() ? Text::spaces(EntryTimes::kSlotChars) : EntryTimes::slotFromTime(box->tm1());
        flags += chkEnt[i]->checkState() != Qt::Unchecked ? QLatin1Char('1') : QLatin1Char(' ');
    }
    StrokeTimes[ShownStroke] = times;
    StrokeFlags[ShownStroke] = flags;
}

void FormEntry2::ShowStrokeRows()
{
    state().FormatTimeOnSet = 1;
    const QString& times = StrokeTimes[ShownStroke];
    const QString& flags = StrokeFlags[ShownStroke];
    for (int i = 0; i < EntryEvents::kRows; ++i) {
        ucTimeEnt[i]->setTm1(EntryTimes::boxTextFromSlot(times.mid(i * EntryTimes::kSlotChars, EntryTimes::kSlotChars)));
        chkEnt[i]->setChecked(i < flags.size() && flags[i] == QLatin1Char('1'));
        lblKyori[i]->setVisible(true);
        chkEnt[i]->setVisible(true);
        ucTimeEnt[i]->setVisible(true);
    }
    lblKyougi->setText(EntryEvents::strokeName(ShownStroke));
    for (int i = 0; i < EntryEvents::kRows; ++i)
        if (EntryEvents::eventOf(ShownStroke, i) == 0) {
            lblKyori[i]->setVisible(false);
            chkEnt[i]->setVisible(false);
            ucTimeEnt[i]->setVisible(false);
        }
    enable100mRow();
}

// The 個人メドレー 100 m can be ticked only in a short-course competition.
void FormEntry2::enable100mRow()
{
    const bool enabled = ShownStroke != 4 || state().CompetitionCourse != QLatin1String("1");
    lblKyori[2]->setEnabled(enabled);
    chkEnt[2]->setEnabled(enabled);
}

// ---- saving ----------------------------------------------------------------------------------

void FormEntry2::Command1_Click()
{
    if (SelectedAthleteIndex == kNoSwimmer || !current_) {
        tell(noSelectionText());
        return;
    }
    // A box left by this click has refused its time and takes the focus back.
    if (rules_->busy() || !timesChecked())
        return;
    StoreStrokeRows();
    const QString times = EntryTimes::joinStrokeTimes(StrokeTimes);
    const QString events = EntryFlags::joinStrokeFlags(StrokeFlags);
    if (EntryFlags::countEntered(events, 1, EntryEvents::kEvents) > 0) {
        const int count = EntryFlags::countMarked(events, 1, EntryEvents::kEvents);
        if (count > EntryFlags::limitValue(Label5->text())) {
            MsgBox::exclamation(overLimitText(), warningBoxTitle());
            return;
        }
    }
    const QString flags = EntryFlags::screenFlags(events, chkRelay->isChecked());
    EntryRecords::SaveEntries(current_->seqNo, flags, times);
    current_->flags = flags;
    current_->flagsNull = false;
    current_->times = times;
    current_->timesNull = false;
    tell(savedText());
    Label9->setText(QString::number(EntryFlags::countMarked(flags, 1, EntryEvents::kEvents)));
}

// ---- the entry-time source and the bulk buttons ------------------------------------------------

void FormEntry2::Command6_Click()
{
    int chosen = -1;
    for (int i = 0; i < 3; ++i)
        if (Option1[i]->isChecked())
            chosen = i;
    const QString code = chosen < 0 ? QString() : QString::number(chosen + 1);
    if (!EntryRecords::SetTimeSource(state().CurrentTeamNo, code)) {
        tell(QStringLiteral("  該当の団体は登録されていません。"));
        return;
    }
    if (chosen >= 0) {
        state().EntryTimeSource = code;
        Label1->setText(QStringLiteral("  エントリー用に使用される設定は、") + sourceName(chosen) +
                        QStringLiteral(" で設定されました。"));
        tell(QStringLiteral("  エントリー用に使用される設定は、<") + sourceName(chosen) +
             QStringLiteral(">で設定されました。"));
    }
    showSourceInForce(/*atLoad*/ false);
}

void FormEntry2::Command7_Click()
{
    if (List1->count() == 0)
        return;
    if (Athletes.empty()) {
        MsgBox::exclamation(QStringLiteral("競技者データはありません。"), warningBoxTitle());
        return;
    }
    if (Label16->text().isEmpty()) {
        MsgBox::exclamation(QStringLiteral("使用記録選択が、設定されていません。"), warningBoxTitle());
        return;
    }
    if (askYes(QStringLiteral("  登録記録反映ボタンが押されました。処理の実行を行いますか？　"))) {
        Label1->setText(QStringLiteral(" 登録記録反映処理中です。しばらくお待ち下さい。"));
        Guard::cleaningUp(
            [&] {
                StepBar bar(ProgressBar1);
                EntryRecords::ApplyEntryTimes(state().CurrentTeamNo, state().EntryTimeSource, bar.step());
            },
            [this] { Label1->clear(); });
        Label1->setText(QStringLiteral(" 登録記録反映処理が終了しました。内容を確認して下さい。"));
    }
    if (SelectedAthleteIndex != kNoSwimmer)
        selectSwimmer();
}

void FormEntry2::Command4_Click()
{
    if (SelectedAthleteIndex == kNoSwimmer)
        return;
    if (Athletes.empty()) {
        MsgBox::exclamation(QStringLiteral("対象となる競技者はいません。"), warningBoxTitle());
        return;
    }
    selectSwimmer();
    if (!askYes(QStringLiteral("  一括エントリークリアーのボタンが押されました。") + QLatin1Char('\r') +
                QStringLiteral("処理を実行しますか ？  ")))
        return;
    if (!EntryFlags::hasEntry(current_->flags) && !current_->flagsNull) {
        MsgBox::information(QStringLiteral("対象の競技者はエントリーされていません。"));
        Label1->clear();
        return;
    }
    for (QString& f : StrokeFlags)
        f.clear();
    for (QCheckBox* c : chkEnt)
        c->setChecked(false);
    EntryRecords::SaveFlags(current_->seqNo, EntryFlags::clearedOne());
    current_->flags = EntryFlags::clearedOne();
    current_->flagsNull = false;
    chkRelay->setChecked(false);
    Label1->setText(QStringLiteral(" 画面に表示の競技者のエントリーを削除しました。"));
}

void FormEntry2::Command5_Click()
{
    if (SelectedAthleteIndex == kNoSwimmer)
        return;
    if (!askYes(QStringLiteral("  一括　Time クリアーのボタンが押されました。") + QLatin1Char('\r') +
                QStringLiteral("処理を実行しますか ？  ")))
        return;
    for (QString& t : StrokeTimes)
        t.clear();
    state().FormatTimeOnSet = 1;
    for (UCTIMEORG1* box : ucTimeEnt)
        box->setTm1(QString());
    Label1->setText(QStringLiteral("画面に表示されている競技者のTimeを削除しました。"));
}

void FormEntry2::Command10_Click()
{
    if (List1->count() == 0)
        return;
    if (Athletes.empty()) {
        MsgBox::exclamation(QStringLiteral("対象となる競技者はいません。"), warningBoxTitle());
        return;
    }
    // No organisation current (the empty number) lists every organisation's
    // athletes: clearing all their entries is the installation's own organisation's.
    if (const auto refused = everyTeamRefusal(state().CurrentTeamNo, state().ProvedTeamRow,
                                              QStringLiteral("全エントリークリアー"))) {
        MsgBox::show(*refused);
        return;
    }
    if (!askYes(QStringLiteral(" 全エントリーデータのクリアー処理ボタンが押されました。 ") + QLatin1Char('\r') +
                QStringLiteral("処理を実行しますか ？  ")))
        return;
    Label1->setText(QStringLiteral(" 全エントリーデータ削除処理中です。しばらくお待ち下さい。"));
    const bool cleared = Guard::cleaningUp(
        [&] {
            StepBar bar(ProgressBar1);
            return EntryRecords::ClearAllEntries(state().CurrentTeamNo, bar.step());
        },
        [this] { Label1->clear(); });
    if (!cleared) {
        MsgBox::exclamation(QStringLiteral("対象となる競技者はいません。"), warningBoxTitle());
        Label1->clear();
        if (SelectedAthleteIndex != kNoSwimmer) {
            chkRelay->setChecked(false);
            selectSwimmer();
        }
        return;
    }
    clearRows();
    chkRelay->setChecked(false);
    Label9->setText(QStringLiteral("0"));
    Label1->setText(QStringLiteral(" 全エントリーのクリアー処理が終了しました。　"));
    if (SelectedAthleteIndex != kNoSwimmer)
        selectSwimmer();
}

// ---- the confirmation sheet -------------------------------------------------------------------

void FormEntry2::Command9_Click()
{
    if (SelectedAthleteIndex == kNoSwimmer || !current_)
        return;
    FormEntry3& sheet = Forms::load<FormEntry3>();
    Forms::show(sheet);
    Forms::hide(*this);
    if (!Athletes.empty())
        sheet.showSwimmer(current_->seqNo);
}

// ---- navigation ------------------------------------------------------------------------------

bool FormEntry2::leaveFor(const QString& screen)
{
    if (!Navigation::open(screen))
        return false;
    Forms::unload(*this);
    return true;
}

void FormEntry2::Command2_Click()
{
    ProgramState& st = state();
    bool left = false;
    if (st.ReturnToMenu)
        left = leaveFor(ScreenId::SystemMenu);
    else if (st.ReturnScreen == ReturnTo::Registration)
        left = leaveFor(ScreenId::BackToRegistration);
    else
        left = leaveFor(ScreenId::Extended);
    if (left)
        st.ReturnToMenu = false;
}

void FormEntry2::Command3_Click() { leaveFor(ScreenId::RelayEntry); }

void FormEntry2::Command12_Click()
{
    state().ReturnToEntry = true;
    if (!leaveFor(ScreenId::EntryFilePage))
        state().ReturnToEntry = false;
}

void FormEntry2::Command13_Click()
{
    state().ReturnToEntry = true;
    if (!leaveFor(ScreenId::Fees))
        state().ReturnToEntry = false;
}
