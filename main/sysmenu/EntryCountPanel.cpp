#include "EntryCountPanel.h"

#include "Fonts.h"
#include "FormBuilder.h"
#include "PageRun.h"

namespace {

// The 22 events as the panel lays them out: row of the stroke, column of the distance.
struct Cell {
    int row;   // 0 自由形, 1 背泳ぎ, 2 平泳ぎ, 3 ﾊﾞﾀﾌﾗｲ, 4 個人ﾒﾄﾞﾚｰ
    int col;   // 0 25m, 1 50m, 2 100m, 3 200m, 4 400m, 5 800m, 6 1500m
};
constexpr std::array<Cell, 22> kEvents = {{
    {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6},   // 自由形 25 to 1500m
    {1, 0}, {1, 1}, {1, 2}, {1, 3},                           // 背泳ぎ 25 to 200m
    {2, 0}, {2, 1}, {2, 2}, {2, 3},                           // 平泳ぎ 25 to 200m
    {3, 0}, {3, 1}, {3, 2}, {3, 3},                           // ﾊﾞﾀﾌﾗｲ 25 to 200m
    {4, 2}, {4, 3}, {4, 4},                                   // 個人ﾒﾄﾞﾚｰ 100 to 400m
}};

const QStringList kStrokes = {QStringLiteral("自由形"), QStringLiteral("背泳ぎ"), QStringLiteral("平泳ぎ"),
                              QStringLiteral("ﾊﾞﾀﾌﾗｲ"), QStringLiteral("個人ﾒﾄﾞﾚｰ"), QStringLiteral("ﾘﾚｰ")};
const QStringList kDistances = {QStringLiteral("25m"),  QStringLiteral("50m"),  QStringLiteral("100m"),
                                QStringLiteral("200m"), QStringLiteral("400m"), QStringLiteral("800m"),
                                QStringLiteral("1500m")};

// The grid of one tab, in twips inside the tab's page.
constexpr int kLeft = 90, kTop = 90, kHeadWidth = 1140, kCellWidth = 780, kRowHeight = 330;

QRect cellRect(int row, int col)
{
    return {kLeft + kHeadWidth + col * kCellWidth, kTop + (row + 1) * kRowHeight, kCellWidth - 45, kRowHeight - 45};
}

} // namespace

EntryCountPanel::EntryCountPanel(QWidget* page, const QRect& twips)
{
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
        auto cell = [&](int index, int row, int col) {
            Label90[std::size_t(index)] = f.label(QStringLiteral("Label90(%1)").arg(index), QString(), cellRect(row, col))
                                              .sunken()
                                              .alignRight()
                                              .style(kFieldStyle);
        };
        for (int k = 1; k <= 22; ++k)
            cell(k - 1 + 22 * t, kEvents[std::size_t(k - 1)].row, kEvents[std::size_t(k - 1)].col);
        cell(66 + t, 5, 0);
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
    for (std::size_t k = 0; k < 22; ++k) {
        set(int(k), c.men[k]);
        set(int(k) + 22, c.women[k]);
        set(int(k) + 44, c.all[k]);
    }
    set(66, c.relayMen);
    set(67, c.relayWomen);
    set(68, c.relayAll);
}
