// The athlete page's times tab: each stroke's times shown, checked and kept.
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

namespace {


// Rows and columns of the times tab.
constexpr int kRows = 7;
constexpr int kColumns = 3;

} // namespace

// ---- times tab --------------------------------------------------------------------------

namespace {

// The box of a refused time, as the time box itself shows it.
Refusal timeBox(const QString& text, MsgBox::Icon icon) { return Refusal{text, icon, UCTIMEORG1::boxTitle()}; }

} // namespace

Outcome SwimmerPage::timeRefusal(int i) const
{
    const UCTIMEORG1* t = timeBoxes[i];
    if (!t->hasRefusedText())
        return std::nullopt;
    const TypedTime n = UCTIMEORG1::normalizeTyped(t->box()->text());
    switch (n.kind) {
    case TypedTime::Empty:
        return std::nullopt;
    case TypedTime::NoPeriod:
        return timeBox(UCTIMEORG1::noPeriodMessage(), MsgBox::Exclamation);
    case TypedTime::BadSeconds:
        return timeBox(UCTIMEORG1::badTimeMessage(), MsgBox::Exclamation);
    case TypedTime::Laid:
        break;
    }
    const QString course = i / kRows == 1 ? QStringLiteral("1") : QStringLiteral("2");
    const QString sex = Option1[0]->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
    try {
        const TimeLimitResult r = CheckTimeLimit(n.tm1, course, QString::number(currentStroke),
                                                 SlotDistance(i % kRows), sex);
        if (r.refused)
            return timeBox(UCTIMEORG1::limitMessage(r.limit), MsgBox::Information);
    } catch (const AppError&) {
        return timeBox(UCTIMEORG1::badTimeMessage(), MsgBox::Exclamation);
    }
    // The time stands within its limit now (the sex or the stroke was changed).
    return std::nullopt;
}

bool SwimmerPage::refusedTimeBlocks()
{
    for (int i = 0; i < kColumns * kRows; ++i) {
        const auto refusal = timeRefusal(i);
        if (!refusal)
            continue;
        UCTIMEORG1* t = timeBoxes[i];
        // The box just left by this click shows its own refusal once the click is
        // over; any other refused box is pointed out here.
        const bool ownRefusalUnderWay = i == state().FocusedTimeBox && t->isVisible() && !t->box()->hasFocus();
        if (!ownRefusalUnderWay) {
            rules_->refuse(*refusal, t->box());
            setCurrentIndex(2);
            t->box()->setFocus(Qt::OtherFocusReason);
            t->box()->selectAll();
        }
        return true;
    }
    return false;
}

void SwimmerPage::StoreStrokeTimes(int stroke)
{
    if (stroke < 0 || stroke > 5)
        return;
    for (int k = 0; k < kColumns; ++k) {
        QString cell;
        for (int r = 0; r < kRows; ++r) {
            const int i = k * kRows + r;
            const QString tm = timeBoxes[i]->tm1();
            // Every slot keeps eight characters: a refused text is no time.
            if (tm.isEmpty() || timeRefusal(i))
                cell += Text::spaces(8);
            else
                cell += tm.size() >= 8 ? tm.left(8) : Text::rightAlign(tm, 8);
        }
        ScreenTimeTable[stroke][k] = cell;
    }
}

void SwimmerPage::ShowStrokeTimes(int stroke)
{
    if (stroke < 0 || stroke > 5)
        return;
    state().FormatTimeOnSet = 0;
    for (int k = 0; k < kColumns; ++k) {
        const QString& cell = ScreenTimeTable[stroke][k];
        for (int r = 0; r < kRows; ++r) {
            const QString slot = cell.mid(8 * r, 8);
            timeBoxes[k * kRows + r]->setTm1(slot.isEmpty() || slot == Text::spaces(8) ? QString() : slot);
        }
    }
    for (QLabel* l : rowCaptions)
        l->setEnabled(true);
    for (UCTIMEORG1* t : timeBoxes)
        t->setVisible(true);
    std::vector<int> hidden;
    if (stroke >= 1 && stroke <= 3)
        hidden = {4, 5, 6};
    else if (stroke == 4)
        hidden = {0, 1, 5, 6};
    for (int r : hidden) {
        rowCaptions[r]->setEnabled(false);
        for (int k = 0; k < kColumns; ++k)
            timeBoxes[k * kRows + r]->setVisible(false);
    }
}

void SwimmerPage::btnKyogi_Click(int stroke)
{
    // A refused time stays on show until it is put right.
    if (refusedTimeBlocks()) {
        btnKyogi[currentStroke]->setChecked(true);
        return;
    }
    StoreStrokeTimes(currentStroke);
    currentStroke = stroke;
    ShowStrokeTimes(stroke);
}
