/*
 * Builds and fills the entry confirmation sheet. The constructor lays out a grid with a distance
 * column, five stroke columns and a relay column. Each individual event gets a mark box and a time
 * label, placed by the stroke and row that EntryEvents::eventOf maps to it. showSwimmer reads the
 * athlete's stored row, marks the entered events, writes each event's time and counts the entries.
 * The end button unloads the sheet and shows the entry screen again if it still exists.
 */
#include "FormEntry3.h"

#include "EntryFlags.h"
#include "EntryMarks.h"
#include "EntryRecords.h"
#include "EntryTimes.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "FormEntry2.h"
#include "Guard.h"
#include "Keyboard.h"
#include "MessageBoxes.h"
#include "MsgBox.h"
#include "State.h"
#include "Text.h"

namespace {

// Layout units in the coordinates of FormBuilder's rectangles: columns step right by kColWidth
// after the distance head, and rows step down by kRowHeight from kTop.
constexpr int kLeft = 120;
constexpr int kHeadWidth = 960;
constexpr int kColWidth = 1560;
constexpr int kTop = 1860;
constexpr int kRowHeight = 420;

// The column (0 to 4) and row (0 to 6) of event k.
std::pair<int, int> placeOf(int k)
{
    // Searches the whole stroke-by-row grid for the cell that eventOf maps to event k.
    for (int s = 0; s < EntryEvents::kStrokes; ++s)
        for (int r = 0; r < EntryEvents::kRows; ++r)
            if (EntryEvents::eventOf(s, r) == k)
                return {s, r};
    // An event number absent from the grid lands on the first cell, column 0 and row 0.
    return {0, 0};
}

} // namespace

QColor FormEntry3::markColour(bool entered) { return entered ? QColor(0, 0, 255) : QColor(255, 255, 255); }

FormEntry3::FormEntry3()
{
    // The relay column starts after the head column and the five stroke columns: 120 + 960 + 5 ×
    // 1560 = 8880. The window is then 9900 wide and 1860 + 7 × 420 + 1080 = 5880 high.
    const int relayX = kLeft + kHeadWidth + 5 * kColWidth;
    FormBuilder f(this, caption(), {relayX + 900 + 120, kTop + 7 * kRowHeight + 1080});
    f.fixedSingle(/*controlBox*/ false).centred().background(0xE0E0E0);
    f.defaultFont(Fonts::PGothic, 9);

    f.label(QStringLiteral("Label7"), QStringLiteral("* * *   競技会（大会） エントリー内容確認　　* * *"),
            {120, 120, relayX + 780, 420})
        .bold(12).centred().colour(0x000080).fore(0xFFFFFF);
    f.label(QStringLiteral("Label3"), QStringLiteral("登録番号 ："), {120, 720, 1380, 300}).alignRight();
    Label18 = f.display(QStringLiteral("Label18"), {1560, 690, 1200, 330}).colour(0xFFFFFF);
    f.label(QStringLiteral("Label11"), QStringLiteral("全ｴﾝﾄﾘｰ数　："), {3000, 720, 1320, 300}).alignRight();
    Label9 = f.display(QStringLiteral("Label9"), {4380, 690, 600, 330}).colour(0xFFFFFF);
    f.label(QStringLiteral("Label14"), QStringLiteral("対象競技者  ："), {120, 1170, 1380, 300}).alignRight();
    Label15[0] = f.display(QStringLiteral("Label15(0)"), {1560, 1140, 2400, 330})
                     .colour(0xFFFFFF)
                     .bold()
                     .accessibleName(QStringLiteral("対象競技者 漢字氏名"));
    Label15[1] = f.display(QStringLiteral("Label15(1)"), {4080, 1140, 2640, 330})
                     .colour(0xFFFFFF)
                     .accessibleName(QStringLiteral("対象競技者 カナ氏名"));

    const char* const heads[] = {"自 由 形", "背 泳 ぎ", "平 泳 ぎ", "バタフライ", "個人ﾒﾄﾞﾚｰ", "ﾘﾚｰ"};
    for (int c = 0; c < 6; ++c) {
        const int x = kLeft + kHeadWidth + c * kColWidth;
        // The five stroke heads span 1500 each (kColWidth minus a 60 gap), while the relay head is
        // only 840 wide.
        f.label(QStringLiteral("Label6(%1)").arg(c), QString::fromUtf8(heads[c]), {x, kTop - kRowHeight, c < 5 ? kColWidth - 60 : 840, 360})
            .centred().border().colour(0xC0C0FF);
    }
    f.label(QStringLiteral("Label16"), QStringLiteral("距　離"), {kLeft, kTop - kRowHeight, kHeadWidth - 60, 360})
        .centred().border().colour(0xC0C0FF);
    const char* const distances[] = {"25m", "50m", "100m", "200m", "400m", "800m", "1500m"};
    for (int r = 0; r < 7; ++r)
        f.label(QStringLiteral("Label8(%1)").arg(r), QString::fromUtf8(distances[r]),
                {kLeft, kTop + r * kRowHeight, kHeadWidth - 60, 360})
            .alignRight().border();

    QFont timeFont(Fonts::Gothic);
    timeFont.setPointSizeF(9.75);
    // Events are numbered from 1, but the Label1 and Label5 slots from 0. The time label sits 360
    // to the right of its mark box in the same cell, and every box starts white.
    for (int k = 1; k <= EntryEvents::kEvents; ++k) {
        const auto [col, row] = placeOf(k);
        const int x = kLeft + kHeadWidth + col * kColWidth;
        const int y = kTop + row * kRowHeight;
        Label1[k - 1] = f.label(QStringLiteral("Label1(%1)").arg(k - 1), QString(), {x, y + 30, 300, 300});
        Label5[k - 1] = f.label(QStringLiteral("Label5(%1)").arg(k - 1), QString(), {x + 360, y, 1080, 360});
        Label5[k - 1]->setFont(timeFont);
        Label5[k - 1]->setAccessibleName(EntryMarks::timeName(k, QString()));
        EntryMarks::nameMark(Label1[k - 1], k);
        mark(Label1[k - 1], false);
    }
    // The relay has a mark box in the first row of the relay column and no time label.
    Label1[22] = f.label(QStringLiteral("Label1(22)"), QString(), {relayX + 270, kTop + 30, 300, 300});
    EntryMarks::nameMark(Label1[22], EntryEvents::kRelay);
    mark(Label1[22], false);

    Command2 = f.button(QStringLiteral("Command2"), QStringLiteral("終 了"),
                        {relayX + 900 - 1440, kTop + 7 * kRowHeight + 300, 1440, 540})
                   .bold(10);
    Guard::onClick(Command2, this, &FormEntry3::Command2_Click);
    Keyboard::tabOrderByLayout(this);
}

void FormEntry3::mark(QLabel* box, bool entered)
{
    box->setStyleSheet(QStringLiteral("border: 1px solid #404040; background-color: %1;")
                           .arg(markColour(entered).name()));
    EntryMarks::describeMark(box, entered);
}

void FormEntry3::showSwimmer(qint64 seqNo)
{
    const std::optional<EntryRecords::Swimmer> a = EntryRecords::ReadSwimmer(seqNo);
    if (!a)
        return;
    Label18->setText(a->registrationNo);
    Label15[0]->setText(a->kanjiName);
    Label15[1]->setText(a->kanaName);
    int count = 0;
    // A null flags or times column reads as all blanks, so each event shows as not entered with a
    // blank time.
    const QString flags = a->flagsNull ? Text::spaces(EntryEvents::kEvents) : a->flags;
    const QString times = a->timesNull ? EntryTimes::blankTimes() : a->times;
    for (int k = 1; k <= EntryEvents::kEvents; ++k) {
        const bool entered = EntryFlags::isEntered(flags, k);
        // Only entered events are recoloured; boxes of events not entered keep the white that the
        // constructor set.
        if (entered) {
            ++count;
            mark(Label1[k - 1], true);
        }
        Label5[k - 1]->setText(EntryTimes::displayFromSlot(EntryTimes::slot(times, k)));
        Label5[k - 1]->setAccessibleName(EntryMarks::timeName(k, Label5[k - 1]->text()));
    }
    // The relay flag is read only when the flags string reaches past the kEvents individual
    // positions. For example, three events plus the relay shows " 4".
    if (flags.size() > EntryEvents::kEvents && EntryFlags::isEntered(flags, EntryEvents::kRelay)) {
        mark(Label1[22], true);
        ++count;
    }
    // With no entries at all, a warning appears and the count shows "0" without the leading space.
    if (count != 0) {
        Label9->setText(QLatin1Char(' ') + QString::number(count));
    } else {
        MsgBox::exclamation(QStringLiteral(" 対象の競技者はエントリーが行われていません。"), warningBoxTitle());
        Label9->setText(QStringLiteral("0"));
    }
}

void FormEntry3::Command2_Click()
{
    // The sheet unloads before the hidden entry screen is shown; if no entry screen is found,
    // nothing else is shown.
    Forms::unload(*this);
    if (FormEntry2* entry = Forms::find<FormEntry2>())
        Forms::show(*entry);
}
