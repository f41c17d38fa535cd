// The athlete page's picker (the athletes listed, one picked and loaded), the
// new entry, and the register and delete actions.
#include "SwimmerPage.h"

#include "AppError.h"
#include "Clock.h"
#include "FieldChecks.h"
#include "FieldRules.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "Forms.h"
#include "Guard.h"
#include "InfoDialogs.h"
#include "LimitTimes.h"
#include "MessageBoxes.h"
#include "MsgBox.h"
#include "State.h"
#include "LongDropDown.h"
#include "SwimmerFieldSizes.h"
#include "SwimmerPicker.h"
#include "Text.h"
#include "UCTIMEORG1.h"
#include "SwimmerValues.h"
#include "UCzip.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QStringListModel>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTimer>

// ---- picker ---------------------------------------------------------------------------

QStringList SwimmerPage::readPickerItems()
{
    pickerList_ = SwimmerPicker::List::read(state().CurrentTeamNo);
    pickerShowsList_ = false;
    return pickerList_.items();
}

void SwimmerPage::fillPickerItems(const QStringList& items)
{
    if (!frame_.picker)
        return;
    const bool wasEmpty = frame_.picker->count() == 0;
    fillingPicker_ = true;
    // An empty picker takes the list whole.
    auto* list = qobject_cast<QStringListModel*>(frame_.picker->model());
    if (wasEmpty && list)
        list->setStringList(items);
    else
        frame_.picker->addItems(items);
    // A filled list keeps no selection until the user picks.
    frame_.picker->setCurrentIndex(-1);
    fillingPicker_ = false;
    pickerShowsList_ = wasEmpty && items.size() == pickerList_.size();
    fitPicker();
}

void SwimmerPage::fitPicker()
{
    if (frame_.picker && !pickerList_.widestShown().isEmpty())
        LongDropDown::fitWidth(frame_.picker, pickerList_.widestShown(), pickerList_.narrowestWithBlanks());
}

int SwimmerPage::listedCount() const
{
    if (!frame_.picker || !pickerShowsList_ || !pickerList_.isFor(state().CurrentTeamNo) ||
        frame_.picker->count() != pickerList_.size())
        return -1;
    return int(pickerList_.size());
}

qsizetype SwimmerPage::movePickerItem(long long seqNo, bool leaveWhenEmpty, qsizetype stored)
{
    if (listedCount() < 0)
        return -1;
    pickerShowsList_ = false;
    const SwimmerPicker::List::Change change = pickerList_.refresh(seqNo);
    // Athletes added or removed by others since the list was read: read it again.
    if (change.othersAdded || (stored >= 0 ? stored : CountSwimmers(state().CurrentTeamNo)) != pickerList_.size())
        return -1;
    if (pickerList_.size() == 0 && leaveWhenEmpty)
        return 0;
    fillingPicker_ = true;
    if (change.removed >= 0)
        frame_.picker->removeItem(int(change.removed));
    if (change.inserted >= 0)
        frame_.picker->insertItem(int(change.inserted), change.item);
    frame_.picker->setCurrentIndex(-1);
    fillingPicker_ = false;
    pickerShowsList_ = frame_.picker->count() == pickerList_.size();
    fitPicker();
    return pickerList_.size();
}

void SwimmerPage::setCount(int n)
{
    if (frame_.count)
        frame_.count->setText(QString::number(n));
}

void SwimmerPage::FillSwimmerPicker()
{
    const QStringList items = readPickerItems();
    if (items.isEmpty()) {
        if (frame_.previous)
            frame_.previous->setEnabled(false);
        if (frame_.next)
            frame_.next->setEnabled(false);
        return;
    }
    fillPickerItems(items);
    if (frame_.previous)
        frame_.previous->setEnabled(false);
    if (frame_.next)
        frame_.next->setEnabled(true);
}

void SwimmerPage::LoadSwimmerRecord()
{
    ProgramState& st = state();
    const QString item = frame_.picker ? frame_.picker->currentText() : QString();
    const std::optional<LoadedSwimmer> found = FindSwimmerRecord(st.CurrentTeamNo, item);
    // Nothing of the athlete shown before stays on the page.
    clearFields();
    if (!found) {
        // The item names no athlete (any more): the page shows none.
        for (int s = 0; s < TimeTable::kStrokes; ++s)
            for (int k = 0; k < TimeTable::kKinds; ++k)
                st.SwimmerTimeTable[s][k].clear();
        st.ShownSwimmerSeqNo = -1;
        st.SwimmerShownFlag = QStringLiteral("0");
        if (frame_.remove)
            frame_.remove->setEnabled(false);
        return;
    }
    setValues(found->values);
    SplitSwimmerTimes(st.SwimmerTimeTable, found->entryTimes, found->longCourseTimes, found->shortCourseTimes);
    st.SwimmerShownFlag = QStringLiteral("1");
    if (frame_.remove)
        frame_.remove->setEnabled(true);
    st.ShownSwimmerSeqNo = found->seqNo;
}

void SwimmerPage::afterPick(int index, int shownBefore)
{
    // Loading failed or was not started: the page still shows the athlete it showed,
    // and so does the picker.
    auto pickerBack = [this, shownBefore] {
        if (frame_.picker)
            frame_.picker->setCurrentIndex(shownBefore);
        pickerMoved_ = false;
    };
    if (rules_->busy()) {
        pickerBack();
        return;
    }
    Guard::cleaningUp([this] { LoadSwimmerRecord(); }, pickerBack);
    for (int s = 0; s < TimeTable::kStrokes; ++s)
        for (int k = 0; k < TimeTable::kKinds; ++k)
            ScreenTimeTable[s][k] = GetSwimmerTimeCell(state().SwimmerTimeTable, s, k);
    ShowStrokeTimes(currentStroke);
    pickerPosition = index;
    const int n = frame_.picker ? frame_.picker->count() : 0;
    if (frame_.next)
        frame_.next->setEnabled(index < n - 1);
    if (frame_.previous)
        frame_.previous->setEnabled(index > 0);
    // Only an athlete on show counts as picked: a save of an empty page adds.
    state().SwimmerPicked = state().ShownSwimmerSeqNo >= 0;
    Label12->setEnabled(true);
    pickerMoved_ = false;
}

void SwimmerPage::選手検索_Click()
{
    // The item the picker showed before the user's choice (the same one when the
    // user chose the item on show again).
    const int before = pickerMoved_ ? pickerBefore_ : pickerNow_;
    pickerMoved_ = false;
    if (frame_.picker && frame_.picker->currentIndex() >= 0)
        afterPick(frame_.picker->currentIndex(), before);
}

void SwimmerPage::btnNext_Click()
{
    if (!frame_.picker || frame_.picker->count() == 0 || rules_->busy())
        return;
    const int index = frame_.picker->currentText().isEmpty() ? 0 : pickerPosition + 1;
    if (index >= frame_.picker->count())
        return;
    const int before = frame_.picker->currentIndex();
    frame_.picker->setCurrentIndex(index);
    afterPick(index, before);
}

void SwimmerPage::btnRe_Click()
{
    if (!frame_.picker || rules_->busy())
        return;
    const int index = pickerPosition - 1;
    if (index < 0 || index >= frame_.picker->count())
        return;
    const int before = frame_.picker->currentIndex();
    frame_.picker->setCurrentIndex(index);
    afterPick(index, before);
}

void SwimmerPage::btnSDispSyoki_Click()
{
    if (rules_->busy())
        return;
    emptyPage();
    if (frame_.picker)
        frame_.picker->clear();
    FillSwimmerPicker();
}

void SwimmerPage::pageEntered()
{
    setCurrentIndex(0);
    // The whole page empty, as a new entry leaves it: an athlete shown before is
    // never saved again with some of its boxes emptied behind the user's back.
    emptyPage();
    氏名漢字1->setFocus(Qt::OtherFocusReason);
}

void SwimmerPage::emptyPage()
{
    for (auto& stroke : ScreenTimeTable)
        for (QString& cell : stroke)
            cell.clear();
    clearFields();
    Label12->setEnabled(true);
    Label13->setEnabled(true);
    pickerPosition = 0;
    state().SwimmerPicked = false;
}

// ---- register and delete ---------------------------------------------------------------

void SwimmerPage::registerSwimmer()
{
    ProgramState& st = state();
    // A field whose check refused it is on its way back to the user.
    if (rules_->busy())
        return;
    // An athlete is stored under the current organisation: without its record
    // (deleted, or never registered) the athlete would belong to none.
    if (!currentTeamOrRefuse()) {
        st.ErrorCount = 1;
        return;
    }
    st.ErrorCount = 0;
    if (refusedTimeBlocks()) {
        st.ErrorCount = 1;
        return;
    }
    const SwimmerPageValues v = values();
    const SwimmerValidation check = ValidateSwimmerInput(st.CurrentTeamNo, v, MsgBox::ask);
    if (!check.ok()) {
        st.ErrorCount = 1;
        showRefusal(*check.refusal);
        return;
    }
    StoreStrokeTimes(currentStroke);
    // The page's times go into the store of the athlete's times, which the save joins.
    CopyInSwimmerTimes(st.SwimmerTimeTable, ScreenTimeTable);
    SwimmerSaveRequest request{st.CurrentTeamNo, st.TeamNo, st.SwimmerPicked, st.ShownSwimmerSeqNo,
                               check.samePersonSeqNo};
    // The athlete stays picked as the save leaves it, also when the save fails.
    const auto keepPicked = qScopeGuard([&] { st.SwimmerPicked = request.picked; });
    // The save also counts the organisation's registrations afresh, whatever it wrote.
    const SwimmerSaveResult saved = SaveSwimmerRecord(v, st.SwimmerTimeTable, request, MsgBox::ask);
    if (saved.kind == SwimmerSaveResult::Duplicate || saved.kind == SwimmerSaveResult::NoKeyLeft ||
        saved.kind == SwimmerSaveResult::NumberHeld || saved.kind == SwimmerSaveResult::NoTeam) {
        st.ErrorCount = 1;
        showRefusal(*saved.refusal);
    } else if (saved.kind == SwimmerSaveResult::Added || saved.kind == SwimmerSaveResult::Overwritten) {
        // The number now stored is the athlete's: kept as it is at the next save.
        storedRegNo_ = SwimmerValues::registrationNumber(v.regNo);
        // The screen brought up to date before the message: what is waiting to be
        // painted is painted now.
        QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
        if (saved.showCount)
            setCount(saved.count);
        if (saved.unconfirmed)
            MsgBox::show(*saved.unconfirmed);
        else
            ShowMessage(QStringLiteral("I010"));
        qsizetype count = movePickerItem(saved.seqNo, true, saved.count);
        if (count < 0) {
            const QStringList items = readPickerItems();
            count = items.size();
            if (count > 0 && frame_.picker) {
                frame_.picker->clear();
                fillPickerItems(items);
            }
            // The list read afresh counts the organisation's athletes as they are.
            if (saved.showCount)
                setCount(int(count));
        }
        if (count > 0 && frame_.picker) {
            if (frame_.next)
                frame_.next->setEnabled(true);
            if (frame_.previous)
                frame_.previous->setEnabled(false);
        }
        st.ErrorCount = 0;
    }
}

void SwimmerPage::deleteSwimmer()
{
    ProgramState& st = state();
    if (rules_->busy())
        return;
    const long long seq = st.ShownSwimmerSeqNo;
    const std::optional<QString> name = ShownSwimmerToDelete(st.CurrentTeamNo, seq, values());
    if (name) {
        const int answer = MsgBox::show(deleteQuestion(*name), MsgBox::OKCancel, MsgBox::Question,
                                        QStringLiteral("削除確認メッセージ"));
        if (answer == MsgBox::AnsOK) {
            if (st.SwimmerShownFlag != QLatin1String("1")) {
                MsgBox::exclamation(deleteNeedsPickWarning(), warningBoxTitle());
            } else {
                DeleteSwimmer(st.CurrentTeamNo, seq);
                qsizetype count = movePickerItem(seq, false);
                if (count < 0) {
                    const QStringList items = readPickerItems();
                    if (frame_.picker) {
                        frame_.picker->clear();
                        fillPickerItems(items);
                    }
                    count = items.size();
                }
                if (frame_.next)
                    frame_.next->setEnabled(count > 0);
                st.SwimmerShownFlag = QStringLiteral("0");
                setCount(static_cast<int>(count));
                if (frame_.remove)
                    frame_.remove->setEnabled(false);
                ShowMessage(QStringLiteral("I101"));
                st.ShownSwimmerSeqNo = -1;
                st.SwimmerPicked = false;
                if (frame_.previous)
                    frame_.previous->setEnabled(false);
                RecountRegistrations(st.CurrentTeamNo);
                return;
            }
        }
    }
    RecountRegistrations(st.CurrentTeamNo);
    氏名漢字1->setFocus(Qt::OtherFocusReason);
}
