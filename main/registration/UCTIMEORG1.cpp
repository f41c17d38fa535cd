#include "UCTIMEORG1.h"

#include "AppError.h"
#include "FieldRules.h"
#include "Fonts.h"
#include "LimitTimes.h"
#include "State.h"
#include "Text.h"
#include "TimeTable.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>

// The control's box: a line edit that hands its arrival to the control after its
// own handling (which sets or clears the selection).
class TimeBox : public QLineEdit {
public:
    TimeBox(UCTIMEORG1* owner) : QLineEdit(owner), owner_(owner) {}

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        owner_->txtTime1_GotFocus(e->reason());
    }

private:
    UCTIMEORG1* owner_;
};

namespace {

const QString kBlankTime = QStringLiteral("  :  .  ");

} // namespace

UCTIMEORG1::UCTIMEORG1(QWidget* parent, FieldRules* rules) : QWidget(parent)
{
    txtTime1 = new TimeBox(this);
    txtTime1->setObjectName(QStringLiteral("txtTime1"));
    txtTime1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtTime1->setMaxLength(8);
    QFont f(Fonts::Gothic);
    f.setPointSizeF(9.75);
    f.setBold(true);
    txtTime1->setFont(f);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(txtTime1);
    setFocusProxy(txtTime1);
    if (!rules)
        rules = new FieldRules(this);
    rules->onLeave(txtTime1, [this] { return txtTime1_LostFocus(); });
}

QLineEdit* UCTIMEORG1::box() const { return txtTime1; }

bool UCTIMEORG1::holdsUncheckedText() const { return refused_ || txtTime1->text() != tm1_; }

QString UCTIMEORG1::limitMessage(const QString& limit)
{
    return QStringLiteral("入力したタイムは、タイムの妥当性チェックにより、認められません。") + QLatin1Char('\r') +
           QStringLiteral("妥当性チェック基準タイムは　") + limit + QStringLiteral("  です。 ");
}

QString UCTIMEORG1::layoutOnSet(const QString& time1Str) { return LayOutTime(Text::trim(time1Str)); }

void UCTIMEORG1::setTm1(const QString& time1Str)
{
    refused_ = false;
    tm1_ = time1Str;
    if (state().FormatTimeOnSet == 1)
        tm1_ = layoutOnSet(time1Str);
    txtTime1->setText(tm1_);
}

TypedTime UCTIMEORG1::normalizeTyped(const QString& boxText)
{
    TypedTime r;
    QString t = Text::trim(boxText);
    if (boxText == kBlankTime || t.isEmpty())
        return r;
    if (!t.contains(QLatin1Char('.'))) {
        r.kind = TypedTime::NoPeriod;
        r.tm1 = t;
        r.box = boxText;
        return r;
    }
    // Keep the half-width digits and the first point, in their order.
    QString k;
    bool point = false;
    for (QChar c : t) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            k += c;
        else if (c == QLatin1Char('.') && !point) {
            k += c;
            point = true;
        }
    }
    if (k == QLatin1String("."))
        return r;
    // At most four digits before the point: drop leading digits (up to three).
    for (int i = 0; i < 3 && k.indexOf(QLatin1Char('.')) > 4; ++i)
        k.remove(0, 1);
    for (int i = 0; i < 4 && k.startsWith(QLatin1Char('0')); ++i)
        k.remove(0, 1);
    // Exactly two digits of hundredths: fill or cut (no rounding).
    const qsizetype p = k.indexOf(QLatin1Char('.'));
    const qsizetype after = k.size() - p - 1;
    if (after == 0)
        k += QStringLiteral("00");
    else if (after == 1)
        k += QLatin1Char('0');
    else if (after > 2)
        k.truncate(p + 3);
    if (k.startsWith(QLatin1Char('.')))
        k.prepend(QLatin1Char('0'));
    r.tm1 = r.box = LayOutTime(k);
    r.kind = Text::val(Text::mid(r.tm1, 4, 2)) > 59 ? TypedTime::BadSeconds : TypedTime::Laid;
    return r;
}

void UCTIMEORG1::selectFromStart()
{
    const int n = std::min<int>(8, static_cast<int>(txtTime1->text().size()));
    if (n > 0)
        txtTime1->setSelection(n, -n);
    else
        txtTime1->setCursorPosition(0);
}

void UCTIMEORG1::txtTime1_GotFocus(Qt::FocusReason reason)
{
    // The window coming back to the front (after a box, after another program)
    // is no new arrival: the selection stays as it was.
    if (reason == Qt::MouseFocusReason) {
        // A click places the caret after the focus has arrived: select once it has.
        QTimer::singleShot(0, this, [this] {
            if (txtTime1->hasFocus())
                selectFromStart();
        });
    } else if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        selectFromStart();
    }
    emit gotFocus();
}

UCTIMEORG1::LimitArgs UCTIMEORG1::limitArgs() const
{
    const ProgramState& s = state();
    const QWidget* host = window();
    auto isSet = [host](const QString& name) {
        auto* b = host->findChild<QAbstractButton*>(name);
        return b && b->isChecked();
    };
    auto strokeOf = [&isSet](const QString& prefix) {
        for (int i = 0; i < 5; ++i)
            if (isSet(QStringLiteral("%1(%2)").arg(prefix).arg(i)))
                return QString::number(i);
        return QString();
    };
    LimitArgs a;
    const int f = s.FocusedTimeBox;
    if (s.TimeControlHost == TimeHost::Registration) {
        a.stroke = strokeOf(QStringLiteral("btnKyogi"));
        if (f >= 0 && f <= 20) {
            // Columns: 0-6 entry time and 14-20 short course are short-course times.
            a.course = f >= 7 && f <= 13 ? QStringLiteral("1") : QStringLiteral("2");
            a.distance = SlotDistance(f % 7);
        }
        a.sex = isSet(QStringLiteral("Option1(0)")) ? QStringLiteral("1") : QStringLiteral("2");
    } else {
        a.stroke = strokeOf(QStringLiteral("optEnt"));
        a.course = s.CompetitionCourse == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("2");
        if (f >= 0 && f <= 6)
            a.distance = SlotDistance(f);
        a.sex = s.EntryAthleteSex;
    }
    return a;
}

Outcome UCTIMEORG1::txtTime1_LostFocus()
{
    refused_ = false;
    tm1_ = Text::trim(txtTime1->text());
    try {
        const TypedTime n = normalizeTyped(txtTime1->text());
        switch (n.kind) {
        case TypedTime::Empty:
            tm1_.clear();
            txtTime1->clear();
            return std::nullopt;
        case TypedTime::NoPeriod:
            tm1_ = n.tm1;
            return refuse(noPeriodMessage(), MsgBox::Exclamation);
        case TypedTime::BadSeconds:
            tm1_ = n.tm1;
            txtTime1->setText(n.box);
            return refuse(badTimeMessage(), MsgBox::Exclamation);
        case TypedTime::Laid:
            break;
        }
        tm1_ = n.tm1;
        txtTime1->setText(n.box);
        const LimitArgs a = limitArgs();
        const TimeLimitResult check = CheckTimeLimit(tm1_, a.course, a.stroke, a.distance, a.sex);
        if (check.refused)
            return refuse(limitMessage(check.limit), MsgBox::Information);
        txtTime1->setText(tm1_);
    } catch (const AppError&) {
        return refuse(badTimeMessage(), MsgBox::Exclamation);
    }
    return std::nullopt;
}

// The box keeps the refused text; the focus comes back into it with the caret at
// its start (its arrival selects from the start). A box that is being hidden (its
// tab page left, its row hidden) keeps the refused text without a box: the host
// points it out when it would store it.
Outcome UCTIMEORG1::refuse(const QString& text, MsgBox::Icon icon)
{
    refused_ = true;
    if (!txtTime1->isVisible())
        return std::nullopt;
    Refusal r{text, icon, boxTitle()};
    r.selectAll = false;
    return r;
}
