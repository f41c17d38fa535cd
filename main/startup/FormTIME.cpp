/*
 * Builds the large date and clock screen: a banner, a wave strip, the date digits with their
 * kanji, and three time boxes, all kept in Label2 by index. Form_Load writes the date once from
 * Clock::todayText and the time immediately. Timer1 then fires every 1000 ms and rewrites the
 * hours, minutes and seconds. The Close button unloads the screen.
 */
#include "FormTIME.h"

#include "Artwork.h"
#include "Clock.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "Text.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {
}

FormTIME::FormTIME(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FormTIME"));
    FormBuilder f(this, QStringLiteral("KAIRON/Win"), {9015, 5850});
    f.background(0xC0C0FF).fixedSingle(false).defaultFont(Fonts::PGothic, 48, true);

    Picture1 = f.label(QStringLiteral("Picture1"), QString(), {480, 210, 8055, 1095});
    Picture1->setPixmap(Artwork::banner(Picture1->size()));
    Picture2 = f.label(QStringLiteral("Picture2"), QString(), {480, 5160, 7455, 495});
    Picture2->setPixmap(Artwork::waveStrip(Picture2->size()));
    f.shape(QStringLiteral("Line1"), {480, 1305, 8040, 45}, 0xFFFF00);

    // Creates a label and overrides the builder's default point size for it, then stores it under
    // its name index. That index, not its screen position, is what Form_Load (7, 8, 9 for year,
    // month, day) and Timer1_Timer (5, 6, 10 for hours, minutes, seconds) address.
    auto digits = [&](int index, const QString& caption, QRect place, double pt) {
        QLabel* l = f.label(QStringLiteral("Label2(%1)").arg(index), caption, place).fore(0x0000FF).get();
        QFont font = l->font();
        font.setPointSizeF(pt);
        l->setFont(font);
        Label2[index] = l;
        return l;
    };
    // The date: year, month, day, each followed by its kanji.
    QLabel* year = digits(7, QStringLiteral("0000"), {360, 1680, 2175, 975}, 48);
    year->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Where the font's digits run wider than the label, the year label grows to
    // the left, where the screen has room, so four digits fit.
    if (year->sizeHint().width() > year->width()) {
        // The growth is capped at the label's x, so the left edge never goes past 0. For example,
        // with a hint 50 px wider than the label and x at 24, the label grows by 24, its left edge
        // moves to 0 and the width increases by 24.
        const int grow = std::min(year->sizeHint().width() - year->width(), year->x());
        year->setGeometry(year->x() - grow, year->y(), year->width() + grow, year->height());
    }
    year->clear();
    digits(0, QStringLiteral("年"), {2640, 1680, 975, 975}, 48);
    digits(8, QString(), {3720, 1680, 1455, 975}, 48)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    digits(2, QStringLiteral("月"), {5160, 1680, 975, 975}, 48);
    digits(9, QString(), {6240, 1680, 1335, 975}, 48)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Its stored caption is "日年": only the first character fits the label.
    digits(1, QStringLiteral("日年"), {7680, 1680, 960, 975}, 48);

    digits(4, QStringLiteral("Ｔｉｍｅ"), {240, 2760, 1455, 495}, 26.25)->setStyleSheet(QStringLiteral("color: #ffffc0;"));
    // The time: hours, minutes and seconds in light-green boxes.
    for (auto [index, x] : {std::pair{5, 840}, std::pair{6, 3720}, std::pair{10, 6360}}) {
        QLabel* l = digits(index, QString(), {x, 3480, 1935, 1455}, 72);
        l->setStyleSheet(QStringLiteral("color: #0000ff; background-color: #c0ffc0;"));
        l->setAlignment(Qt::AlignCenter);
    }
    digits(3, QStringLiteral("："), {2880, 3480, 840, 1455}, 72);
    digits(11, QStringLiteral("．"), {5760, 3480, 600, 1455}, 72);

    // The default font goes back to 9 points so the Close button is not given the 48-point digit
    // font.
    f.defaultFont(Fonts::PGothic, 9);
    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("Close"), {7980, 5250, 855, 375});
    Timer1 = f.timer(QStringLiteral("Timer1"), 1000);

    connect(Timer1, &QTimer::timeout, this, &FormTIME::Timer1_Timer);
    connect(Command1, &QPushButton::clicked, this, &FormTIME::Command1_Click);
}

void FormTIME::Form_Load()
{
    // The date is set once, from today's year-first date text.
    const QString today = Clock::todayText();
    // Text::mid positions are one-based. In a year-first text with separators, the year is taken
    // from position 1 for 4 characters, the month from position 6 and the day from position 9, 2
    // characters each.
    Label2[7]->setText(Text::mid(today, 1, 4));
    Label2[8]->setText(Text::mid(today, 6, 2));
    Label2[9]->setText(Text::mid(today, 9, 2));
    // Calling the tick handler directly shows the time at once instead of after the first 1000 ms
    // interval.
    Timer1_Timer();
}

void FormTIME::Timer1_Timer()
{
    const QString now = Clock::now().toString(QStringLiteral("hh:mm:ss"));
    // In "hh:mm:ss" the hours start at position 1, the minutes at 4 and the seconds at 7, using
    // the same one-based counting as the date.
    Label2[5]->setText(Text::mid(now, 1, 2));
    Label2[6]->setText(Text::mid(now, 4, 2));
    Label2[10]->setText(Text::mid(now, 7, 2));
}

void FormTIME::Command1_Click() { Forms::unload(*this); }
