/*
 * Builds a three-tab table of count labels, one tab each for men, women and all, and keeps it
 * current. The constructor lays out distance captions across the top, stroke captions down the
 * side and one cell per event, indexing each cell as event minus one plus 22 per tab, with the
 * relay cells at 66 to 68. show() maps the counts onto those indices and passes each through
 * set(), which compares it with shown_ so that unchanged cells are not rewritten.
 */
#include "EntryCountPanel.h"

#include "EntryFlags.h"

#include "Fonts.h"
#include "FormBuilder.h"
#include "MaintenancePage.h"

namespace {

const QStringList kStrokes = {QStringLiteral("自由形"), QStringLiteral("背泳ぎ"), QStringLiteral("平泳ぎ"),
                              QStringLiteral("ﾊﾞﾀﾌﾗｲ"), QStringLiteral("個人ﾒﾄﾞﾚｰ"), QStringLiteral("ﾘﾚｰ")};
const QStringList kDistances = {QStringLiteral("25m"),  QStringLiteral("50m"),  QStringLiteral("100m"),
                                QStringLiteral("200m"), QStringLiteral("400m"), QStringLiteral("800m"),
                                QStringLiteral("1500m")};

// The grid of one tab, in twips inside the tab's page.
constexpr int kLeft = 90, kTop = 90, kHeadWidth = 1140, kCellWidth = 780, kRowHeight = 330;

QRect cellRect(int row, int col)
{
    // The row is offset by one because the top row holds the distance captions; cellRect(0, 0)
    // gives {1230, 420, 735, 285}, and the 45 twips taken off the width and height leave a gap
    // between cells.
    return {kLeft + kHeadWidth + col * kCellWidth, kTop + (row + 1) * kRowHeight, kCellWidth - 45, kRowHeight - 45};
}

} // namespace

EntryCountPanel::EntryCountPanel(QWidget* page, const QRect& twips)
{
    // -1 marks every cell as never shown, so the first show() writes any count other than -1.
    shown_.fill(-1);
    SSTab8 = FormBuilder(page)
                 .tabs(QStringLiteral("SSTab8"), {QStringLiteral("男子参加数"), QStringLiteral("女子参加数"), QStringLiteral("合計参加数")},
                       twips)
                 .font(Fonts::PGothic, 9);
    for (int t = 0; t < 3; ++t) {
        FormBuilder f(SSTab8->widget(t));
        f.defaultFont(Fonts::PGothic, 9);
        const QString tab = QString::number(t);
        for (int c = 0; c < 7; ++c)
            f.label(QStringLiteral("DistanceCaption%1_%2").arg(tab).arg(c), kDistances[c],
                    {kLeft + kHeadWidth + c * kCellWidth, kTop, kCellWidth - 45, kRowHeight - 45})
                .centred();
        for (int r = 0; r < 6; ++r)
            f.label(QStringLiteral("StrokeCaption%1_%2").arg(tab).arg(r), kStrokes[r],
                    {kLeft, kTop + (r + 1) * kRowHeight + 30, kHeadWidth - 90, kRowHeight - 45});
        // Each count is said by its tab and event ("男子参加数 自由形 50m", "男子参加数
        // リレー"), the number as its value.
        auto cell = [&](int index, int row, int col, int event) {
            Label90[std::size_t(index)] = f.display(QStringLiteral("Label90(%1)").arg(index), cellRect(row, col))
                                              .alignRight()
                                              .style(kFieldStyle)
                                              .accessibleName(SSTab8->tabText(t) + QLatin1Char(' ') + EntryEvents::name(event));
        };
        // A row per stroke, a column per distance: the cell of each event there is.
        for (int stroke = 0; stroke < EntryEvents::kStrokes; ++stroke)
            for (int row = 0; row < EntryEvents::kRows; ++row)
                if (const int k = EntryEvents::eventOf(stroke, row))
                    cell(k - 1 + 22 * t, stroke, row, k);
        // The relay cell sits in the first column of the row below the last stroke.
        cell(66 + t, EntryEvents::kStrokes, 0, EntryEvents::kRelay);
    }
}

void EntryCountPanel::set(int index, int count)
{
    if (shown_[std::size_t(index)] == count)
        return;
    shown_[std::size_t(index)] = count;
    Label90[std::size_t(index)]->setText(QString::number(count));
}

void EntryCountPanel::show(const FdEntrySub::EntryCounts& c)
{
    // With zero-based k, each event feeds indices k, k+22 and k+44, matching the layout the
    // constructor built.
    for (std::size_t k = 0; k < 22; ++k) {
        set(int(k), c.men[k]);
        set(int(k) + 22, c.women[k]);
        set(int(k) + 44, c.all[k]);
    }
    set(66, c.relayMen);
    set(67, c.relayWomen);
    set(68, c.relayAll);
}
