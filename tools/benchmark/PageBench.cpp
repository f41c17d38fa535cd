/*
 * Drives the athlete page of the loaded FormMAIN1 offscreen and times each step. Controls are
 * looked up by object name on every call. Each click is followed by one pass through the events
 * and a check of MsgBox's script problems, so an unexpected message box aborts the run instead of
 * being timed. saveSwimmer skips the screen and calls the validation and the save the page uses.
 * It fills them with values that mirror what registerNewSwimmer types in.
 */
#include "PageBench.h"

#include "BenchData.h"
#include "FormMAIN1.h"
#include "Forms.h"
#include "Messages.h"
#include "MsgBox.h"
#include "PaintWatch.h"
#include "State.h"
#include "SwimmerRecord.h"
#include "MDBManager.h"
#include "TeamLoaders.h"
#include "TeamRecord.h"

#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <stdexcept>

namespace PageBench {
namespace {

FormMAIN1& screen() { return Forms::load<FormMAIN1>(); }

template <class T>
T& control(const char* name)
{
    // findChild searches the whole tree. A renamed control fails here with its name rather than as
    // a null dereference.
    T* w = screen().findChild<T*>(QString::fromUtf8(name));
    if (!w)
        throw std::runtime_error(std::string("no control ") + name);
    return *w;
}

double clickTimed(QAbstractButton& button)
{
    QElapsedTimer t;
    t.start();
    button.click();
    // The events the click posted, such as paints and queued slots, are handled inside the timed
    // span.
    QCoreApplication::processEvents();
    const double ms = t.nsecsElapsed() / 1e6;
    // Checked after the time is taken, so the check itself is never counted.
    const QStringList problems = MsgBox::scriptProblems();
    if (!problems.isEmpty())
        throw std::runtime_error(problems.join(QLatin1Char('\n')).toStdString());
    return ms;
}

SwimmerPageValues pageValues(const BenchData::PageSwimmer& a)
{
    SwimmerPageValues v;
    v.kanjiFamily = a.kanjiFamily;
    v.kanjiGiven = a.kanjiGiven;
    v.kanaFamily = a.kanaFamily;
    v.kanaGiven = a.kanaGiven;
    v.sex = a.sex;
    v.year = a.year;
    v.month = a.month;
    v.day = a.day;
    // Category 5, regKind 0 and discipline 0 match Combo4 index 5, Option3(0) and Check1(0) as
    // registerNewSwimmer sets them.
    v.category = 5;
    v.regKind = 0;
    v.disciplines[0] = true;
    v.workZip = v.homeZip = QStringLiteral("___-____");
    return v;
}

} // namespace

void startUp()
{
    // Cleared first, so a number left from an earlier run does not carry into the start-up.
    state().CurrentTeamNo.clear();
    MDBManager::RunFiscalYearRollOver();
    if (const auto row = TeamRows::readCurrent())
        TeamRows::applyToState(*row);
    LoadTeamSettings();
}

void open(const QString& team)
{
    state().CurrentTeamNo = team;
    FormMAIN1& f = screen();
    // The number is set again after LoadCurrentTeam, because the load works from it and may leave
    // another number there.
    LoadCurrentTeam();
    // For the empty number the screen shows the last organisation but lists every
    // athlete, as it does while no organisation is current.
    state().CurrentTeamNo = team;
    // Taken from what the screen shows, which for the empty number is the last organisation.
    state().LoadedTeamNo = f.団体番号->text();
    Forms::show(f);
    // Handles the first show and paint here, so they do not land in the first timed click.
    QCoreApplication::processEvents();
}

void close()
{
    Forms::unloadAll();
    QCoreApplication::processEvents();
}

double showSwimmerPage() { return clickTimed(control<QPushButton>("競技者登録")); }

ReaderWait showSwimmerPageToReader()
{
    // From the organisation page, so that the click fills the picker again.
    clickTimed(control<QPushButton>("登録団体情報"));
    // Created after the untimed first click, so only the athlete-page click is watched. The
    // predicate accepts every widget, so any paint counts.
    ReaderAtWork reader;
    PaintWatch watch([](QWidget*) { return true; });
    clickTimed(control<QPushButton>("競技者登録"));
    // The reader meets the page shown: its questions answered before the page is ready.
    QElapsedTimer settle;
    settle.start();
    // 250 ms in slices of at most 20 ms lets the reader's 100 ms timer fire about twice after the
    // click.
    while (settle.elapsed() < 250)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    watch.end();
    return {watch.longestUnansweredMs(), reader.longestWalkMs()};
}

double registerNewSwimmer(int i)
{
    const BenchData::PageSwimmer a = BenchData::pageSwimmer(i);
    control<QLineEdit>("FM1TRNO").setText(QString());
    control<QLineEdit>("氏名漢字1").setText(a.kanjiFamily);
    control<QLineEdit>("氏名漢字2").setText(a.kanjiGiven);
    control<QLineEdit>("氏名カナ1").setText(a.kanaFamily);
    control<QLineEdit>("氏名カナ2").setText(a.kanaGiven);
    control<QRadioButton>(a.sex == 0 ? "Option1(0)" : "Option1(1)").setChecked(true);
    control<QLineEdit>("FM1YYYY").setText(a.year);
    control<QLineEdit>("FM1MMMM").setText(a.month);
    control<QLineEdit>("FM1DDDD").setText(a.day);
    control<QComboBox>("Combo4").setCurrentIndex(5);
    control<QRadioButton>("Option3(0)").setChecked(true);
    control<QCheckBox>("Check1(0)").setChecked(true);
    // Clears the picked athlete, so 登録 adds a new one. saveSwimmer's request does the same with
    // false and -1.
    state().SwimmerPicked = false;
    state().ShownSwimmerSeqNo = -1;
    // The I010 box is answered OK. Any other box shows in scriptProblems, and clickTimed throws.
    MsgBox::expect(MessageLine(QStringLiteral("I010")), MsgBox::Information, MsgBox::AnsOK, messageBoxTitle());
    return clickTimed(control<QPushButton>("登録"));
}

int pickerCount() { return control<QComboBox>("選手検索").count(); }

double openPicker()
{
    QComboBox& picker = control<QComboBox>("選手検索");
    QElapsedTimer t;
    t.start();
    picker.showPopup();
    // Painting is forced synchronously, so the time includes the painted list and not only the
    // scheduled show.
    picker.view()->parentWidget()->repaint();
    QCoreApplication::processEvents();
    const double ms = t.nsecsElapsed() / 1e6;
    if (!picker.view()->isVisible())
        throw std::runtime_error("the picker's list did not open");
    picker.hidePopup();
    QCoreApplication::processEvents();
    return ms;
}

double stepSwimmer(bool next, int fromIndex)
{
    QComboBox& picker = control<QComboBox>("選手検索");
    picker.setCurrentIndex(fromIndex);
    // setCurrentIndex does not emit activated. It is emitted by hand so the page's handler runs as
    // it would for a user's pick.
    emit picker.activated(fromIndex);
    QCoreApplication::processEvents();
    const double ms = clickTimed(control<QPushButton>(next ? "btnNext" : "btnRe"));
    // For example, from index 3 with next, the picker must stand at 4 and an athlete must be
    // shown.
    if (picker.currentIndex() != fromIndex + (next ? 1 : -1) || state().ShownSwimmerSeqNo < 0)
        throw std::runtime_error("the next athlete was not shown");
    return ms;
}

SaveTimes saveSwimmer(int i)
{
    // A new athlete: no question is expected; any would be answered No.
    const Prompter noQuestions = [](const Question&) { return int(MsgBox::AnsNo); };
    const SwimmerPageValues v = pageValues(BenchData::pageSwimmer(i));
    SwimmerTimeCells cells{};
    state().SwimmerPicked = false;
    SaveTimes times;
    QElapsedTimer t;
    t.start();
    // The timer is restarted between the two calls, so validation and write are timed apart. The
    // write reuses the validation's samePersonSeqNo.
    const SwimmerValidation check = ValidateSwimmerInput(state().CurrentTeamNo, v, noQuestions);
    times.check = t.nsecsElapsed() / 1e6;
    if (!check.ok())
        throw std::runtime_error("the new athlete was refused");
    t.start();
    SwimmerSaveRequest request{state().CurrentTeamNo, state().TeamNo, false, -1, check.samePersonSeqNo};
    const SwimmerSaveResult saved = SaveSwimmerRecord(v, cells, request, noQuestions);
    times.write = t.nsecsElapsed() / 1e6;
    if (saved.kind != SwimmerSaveResult::Added)
        throw std::runtime_error("the new athlete was not added");
    return times;
}

} // namespace PageBench
