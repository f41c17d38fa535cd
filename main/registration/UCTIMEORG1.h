#pragma once
#include "Messages.h"
#include "Refusal.h"

#include <QString>
#include <QWidget>

class FieldRules;
class QLineEdit;
class TimeBox;

// What the focus-out normalisation makes of the text typed into a time box,
// before the limit check.
struct TypedTime {
    enum Kind {
        Empty,       // nothing typed (or only "  :  .  ", a point, blanks): the box empties
        NoPeriod,    // no half-width point: refused, the box keeps the text as typed
        Laid,        // laid out in the eight-character time text
        BadSeconds,  // laid out, but its seconds exceed 59: refused
    };
    Kind kind = Empty;
    QString tm1;   // the control's time text afterwards
    QString box;   // what the box shows afterwards
};

// The time-entry control: one right-aligned box of at most eight characters that
// takes a time typed in a loose form ("1:05.3", "105.3", ".5"), turns it into the
// system's eight-character time text (" 1:05.30", "    0.50") when the box is left,
// and refuses a text without a point, seconds over 59 and a time faster than the
// validity limit for the athlete's sex, the course, the stroke and the distance.
//
// The host screen sets the program-wide TimeControlHost (TimeHost::Registration
// or TimeHost::Entry), FocusedTimeBox (from gotFocus) and FormatTimeOnSet; the limit
// check reads the host's stroke and sex option buttons by their names
// ("btnKyogi(i)" and "Option1(0)" on the registration screen, "optEnt(i)" on the
// entry screen).
//
// The check on leaving the box is a rule of the host screen's field rules: a
// refusal shows one box and puts the focus back into the box once the focus change
// that caused it has ended, and while it is under way no field of the screen (no
// other time box either) checks itself again. A control given no rules keeps its
// own.
class UCTIMEORG1 : public QWidget {
    Q_OBJECT
public:
    explicit UCTIMEORG1(QWidget* parent = nullptr, FieldRules* rules = nullptr);

    // The control's current time text: empty or the eight-character time, except
    // while a refused text stands in the box (see hasRefusedText).
    QString tm1() const { return tm1_; }
    // Shows a time. With FormatTimeOnSet 1 a time handed over as MMSS.HH (with or
    // without blanks) is laid out in the eight-character form; with 0 the text is
    // taken unchanged.
    void setTm1(const QString& time1Str);

    // True while the box holds a text the control refused and the user has not yet
    // corrected: tm1 is then no time to be stored.
    bool hasRefusedText() const { return refused_; }
    // True while the box holds a text the check has not passed: one refused, or one
    // typed and not yet checked (the box not left since, as when a screen reader
    // presses a button, which moves no focus). A save runs the box's check first.
    bool holdsUncheckedText() const;

    // The box that makes up the control ("txtTime1").
    QLineEdit* box() const;

    // The normalisation of a typed box text (steps up to the seconds check).
    static TypedTime normalizeTyped(const QString& boxText);
    // The layout setTm1 gives a text while FormatTimeOnSet is 1.
    static QString layoutOnSet(const QString& time1Str);

    // The box messages and their title.
    static QString noPeriodMessage() { return QStringLiteral("ピリオドが入力されていません。"); }
    static QString badTimeMessage() { return QStringLiteral("入力したタイムに誤りがあります。"); }
    static QString limitMessage(const QString& limit);
    static QString boxTitle() { return warningBoxTitle(); }

signals:
    // The box got the focus: the host records the index of the box that last got it.
    void gotFocus();

private:
    friend class TimeBox;
    struct LimitArgs {
        QString course, stroke, distance, sex;
    };

    void txtTime1_GotFocus(Qt::FocusReason reason);
    Outcome txtTime1_LostFocus();
    LimitArgs limitArgs() const;
    Outcome refuse(const QString& text, MsgBox::Icon icon);
    void selectFromStart();

    TimeBox* txtTime1;
    QString tm1_;
    bool refused_ = false;
};
