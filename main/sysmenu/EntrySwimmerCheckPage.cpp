/*
 * Lists the athletes of a folder's entry file and, for the athlete picked, shows a chart of the
 * events entered with their entry times. The constructor lays out five stroke blocks in two rows
 * of distance lines, 22 event cells numbered in block order, and a relay cell. Run reads the file,
 * keeps the records with the folder and the file's stamp, and fills the list. A pick clears the
 * chart and gets the records through shownRecords, which reads the file again only when the folder
 * or the stamp has changed. It then charts the first record whose list text equals the picked
 * text. Print asks first, then prints the entry time list of the same folder.
 */
#include "EntrySwimmerCheckPage.h"

#include "FloppyCells.h"
#include "FloppyLists.h"
#include "FolderChooser.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "FormTMENU.h"
#include "Guard.h"
#include "Keyboard.h"
#include "MsgBox.h"
#include "MaintenancePage.h"
#include "PrintSelect.h"
#include "ReportOutput.h"

namespace {

const QString kWin = QStringLiteral("KAIRON/Win");
const QString kBusy = QStringLiteral("  実行ボタンが押されました・・・処理中です。　");
const QString kShown = QStringLiteral("　競技者の表示が終了しました。");

// The chart: the distance headings of each row of blocks, and each block's
// stroke, first event and the lines (0 = 25 m) its events stand on.
struct Block {
    // One block of the chart: its events are numbered from firstEvent and drawn on consecutive
    // distance lines from firstLine.
    const char* stroke;
    int row, col, firstEvent, firstLine, events;
};
constexpr Block kBlocks[] = {
    {"自由形", 0, 0, 1, 0, 7},       {"背泳ぎ", 0, 1, 8, 0, 4},       {"平泳ぎ", 0, 2, 12, 0, 4},
    {"バタフライ", 1, 0, 16, 0, 4}, {"個人メドレー", 1, 1, 20, 2, 3},
};
constexpr int kChartX = 4380, kHeadW = 660, kBlockW = 2040, kMarkW = 330, kTimeW = 1110, kLineH = 300;
constexpr int kRowY[] = {1020, 3420};

// Column 0 starts at 4380 + 660 = 5040 and column 2 at 9120.
int blockX(int col) { return kChartX + kHeadW + col * kBlockW; }
int lineY(int row, int line) { return kRowY[row] + 300 + line * kLineH; }

} // namespace

EntrySwimmerCheckPage::EntrySwimmerCheckPage(FormTMENU& m, const QString& objectName) : MenuPage(m, objectName)
{
    addPageHeading(this, QStringLiteral("SwimmerCheckHeading"), QStringLiteral("競 技 会 エントリーデータ 内 容 確 認"));
    FormBuilder f(this);
    f.defaultFont(Fonts::PGothic, 9);
    f.label(QStringLiteral("Drive7Caption"), QStringLiteral("ＦＤドライブ"), {150, 645, 1200, 255});
    Drive7 = f.folder(QStringLiteral("Drive7"), {1350, 600, 2880, 345});

    f.label(QStringLiteral("List1Heading"), QStringLiteral("競技者氏名"), {150, 1020, 2400, 270}).centred().colour(0xC0E0FF);
    f.label(QStringLiteral("List1Hint"), QStringLiteral("Pleas Click"), {2550, 1020, 1680, 270}).centred().colour(0xC0E0FF);
    List1 = f.longList(QStringLiteral("List1"), {150, 1290, 4080, 3660}).font(Fonts::Gothic, 9);
    f.label(QStringLiteral("Label79Caption"), QStringLiteral("競技者登録数"), {150, 5070, 1260, 255});
    Label79 = f.display(QStringLiteral("Label79"), {1410, 5025, 900, 345}).alignRight().style(kFieldStyle);
    f.label(QStringLiteral("Label79Unit"), QStringLiteral("名"), {2370, 5070, 300, 255});

    f.label(QStringLiteral("Label81Caption"), QStringLiteral("選択された競技者"), {kChartX, 645, 1560, 255});
    Label81 = f.display(QStringLiteral("Label81"), {kChartX + 1560, 600, 3000, 345}).style(kFieldStyle);

    // The distance headings on the left of each row of blocks.
    static const char* const distances[] = {"25m", "50m", "100m", "200m", "400m", "800m", "1500m"};
    // There are 12 headings: 25 m to 1500 m for the first row (i 0–6), then 25 m to 400 m for the
    // second (i 7–11). For example, i = 9 labels the second row's 100 m line.
    for (int i = 0; i < 12; ++i) {
        const int row = i < 7 ? 0 : 1;
        const int line = i < 7 ? i : i - 7;
        f.label(QStringLiteral("Label77(%1)").arg(i), QString::fromUtf8(distances[line]), {kChartX, lineY(row, line), kHeadW - 60, 255})
            .alignRight();
    }
    // Numbers the stroke headings 0–4; the relay heading takes 5 below.
    int heading = 0;
    for (const Block& b : kBlocks) {
        const int x = blockX(b.col);
        f.label(QStringLiteral("ChartStroke(%1)").arg(heading++), QString::fromUtf8(b.stroke),
                {x, kRowY[b.row], kMarkW + 60 + kTimeW, 270})
            .centred()
            .colour(0xC0E0FF);
        for (int e = 0; e < b.events; ++e) {
            const int k = b.firstEvent + e;
            const int y = lineY(b.row, b.firstLine + e);
            Label36[std::size_t(k - 1)] =
                f.label(QStringLiteral("Label36(%1)").arg(k - 1), QString(), {x, y, kMarkW, 255});
            const QString event = QString::fromUtf8(b.stroke) + QLatin1Char(' ') + QString::fromUtf8(distances[b.firstLine + e]);
            FloppyCells::setEvent(Label36[std::size_t(k - 1)], event);
            // The time box sits right of the mark, past a 60 gap, and 15 higher, because it is 30
            // taller than the mark.
            Label39[std::size_t(k - 1)] =
                f.display(QStringLiteral("Label39(%1)").arg(k - 1), {x + kMarkW + 60, y - 15, kTimeW, 285})
                    .centred()
                    .style(kFieldStyle)
                    .font(Fonts::Gothic, 9)
                    .accessibleName(event + QStringLiteral(" タイム"));
        }
    }
    // The relay takes the third column of the second row, where no block stands; its mark is the
    // 23rd cell, Label36[22].
    const int relayX = blockX(2);
    f.label(QStringLiteral("ChartStroke(5)"), QStringLiteral("ﾘﾚｰ参加"), {relayX, kRowY[1], kMarkW + 60 + kTimeW, 270})
        .centred()
        .colour(0xC0E0FF);
    Label36[22] = f.label(QStringLiteral("Label36(22)"), QString(), {relayX, lineY(1, 0), kMarkW, 255});
    FloppyCells::setEvent(Label36[22], QStringLiteral("リレー"));
    Label76_6 = f.display(QStringLiteral("Label76(6)"), {relayX + kMarkW + 60, lineY(1, 0) - 15, kTimeW, 285})
                    .centred()
                    .style(kFieldStyle)
                    .font(Fonts::Gothic, 9)
                    .accessibleName(QStringLiteral("リレー タイム"));
    // Marks start white, which is also the state that clearChart restores before each athlete is
    // drawn.
    for (QLabel* cell : Label36)
        FloppyCells::setColour(cell, FloppyCells::White);

    Label69_2 = f.display(QStringLiteral("Label69(2)"), {150, 5640, 7200, 345}).style(kFieldStyle).statusLine();
    申込一覧01 = f.button(QStringLiteral("申込一覧01"), QStringLiteral("実 行"), {7560, 5520, 1560, 540}).bold(10);
    cmdTimePrint = f.button(QStringLiteral("cmdTimePrint"), QStringLiteral("印 刷"), {9240, 5520, 1560, 540}).bold(10);

    Guard::onClick(申込一覧01, this, &EntrySwimmerCheckPage::申込一覧01_Click);
    Guard::onClick(cmdTimePrint, this, &EntrySwimmerCheckPage::cmdTimePrint_Click);
    // An athlete is shown when picked by a click, a drag or the keyboard; after a
    // pick by the keyboard the focus stays in the list for the next key.
    Keyboard::onPick(List1, [this](int row, Keyboard::Pick how) {
        // The row's text is passed on rather than its index, so the athlete is found by that text
        // in the records read.
        Guard::run([&] { List1_Click(List1->text(row), how == Keyboard::Pick::Mouse); });
    });
    // Another folder: its file is read at the next click or 実 行.
    connect(Drive7, &FolderChooser::changed, this, [this] { recordsKept_ = false; });
}

// Takes the records by value and moves them in; the folder and stamp record what they were read
// from.
void EntrySwimmerCheckPage::keep(const QString& folder, const QString& stamp, std::vector<FdCheck::EntryRecord> records)
{
    records_ = std::move(records);
    recordsFolder_ = folder;
    recordsStamp_ = stamp;
    recordsKept_ = true;
}

const std::vector<FdCheck::EntryRecord>& EntrySwimmerCheckPage::shownRecords()
{
    const QString folder = Drive7->folder();
    const QString stamp = FdCheck::entryFileStamp(folder);
    // The flag is dropped before the read, so a read that throws leaves nothing kept and the next
    // call reads again.
    if (!recordsKept_ || folder != recordsFolder_ || stamp != recordsStamp_) {
        recordsKept_ = false;
        // A read that finds no records is kept as an empty list, so later picks find nobody until
        // the file changes.
        keep(folder, stamp, FdCheck::ReadEntries(folder).value_or(std::vector<FdCheck::EntryRecord>{}));
    }
    return records_;
}

void EntrySwimmerCheckPage::申込一覧01_Click()
{
    Label69_2->setText(kBusy);
    Label69_2->repaint();
    // The page's own refresh: what a click shows from now on is what this reads
    // (a file that fails to read is read again at the next click).
    recordsKept_ = false;
    const QString folder = Drive7->folder();
    // The stamp is taken before the read (a file changed in between is read again
    // at the next click), both inside the guard: a folder without its entry file
    // gives the read's own box.
    QString stamp;
    std::optional<std::vector<FdCheck::EntryRecord>> records;
    if (Guard::run(
            [&] {
                stamp = FdCheck::entryFileStamp(folder);
                records = FdCheck::ReadEntries(folder);
            },
            fileErrorBox(), [this] { Label69_2->clear(); }))
        return;
    // Kept even when empty, so that a later pick finds no athlete instead of the records of an
    // earlier read.
    keep(folder, stamp, records.value_or(std::vector<FdCheck::EntryRecord>{}));
    if (!records) {
        MsgBox::show(QStringLiteral("  競技者エントリーの対象となるデータがありません。"), MsgBox::OK, MsgBox::Information, kWin);
        Label69_2->clear();
        return;
    }
    QStringList texts;
    // Built from the records just kept, so the list's texts are exactly the keys that List1_Click
    // searches for.
    for (const FdCheck::EntryRecord& r : records_)
        texts << FdCheck::listText(r);
    List1->setTexts(texts);
    // The count shown is the number of list rows, which is one per record.
    Label79->setText(QString::number(List1->count()));
    MsgBox::show(kShown, MsgBox::OK, MsgBox::Information, kWin);
    Label69_2->setText(kShown);
}

void EntrySwimmerCheckPage::clearChart()
{
    // The status line is cleared together with the chart, so the run's closing message goes once
    // an athlete is picked.
    Label69_2->clear();
    for (QLabel* cell : Label39)
        cell->clear();
    Label76_6->clear();
    for (QLabel* cell : Label36)
        FloppyCells::setColour(cell, FloppyCells::White);
}

// Only marked cells are recoloured, so this relies on clearChart having whitened all 23 first. The
// 22 times are set whether empty or not.
void EntrySwimmerCheckPage::showChart(const FdCheck::SwimmerChart& chart)
{
    for (std::size_t k = 0; k < 23; ++k)
        if (chart.marked[k])
            FloppyCells::setColour(Label36[k], FloppyCells::Marked);
    for (std::size_t k = 0; k < 22; ++k)
        Label39[k]->setText(chart.times[k]);
    Label76_6->setText(chart.relayTime);
}

void EntrySwimmerCheckPage::List1_Click(const QString& key, bool focusToEnd)
{
    // The chart is cleared before the read, so a failed read leaves an empty chart and the
    // previous athlete's name.
    clearChart();
    const std::vector<FdCheck::EntryRecord>* records = nullptr;
    if (Guard::run([&] { records = &shownRecords(); }, fileErrorBox()))
        return;
    // The first record of this athlete in file order; a file that no longer holds
    // the athlete shows nobody rather than another athlete.
    const FdCheck::EntryRecord* found = nullptr;
    for (const FdCheck::EntryRecord& r : *records)
        if (FdCheck::listText(r) == key) {
            found = &r;
            break;
        }
    if (!found) {
        Label81->clear();
        MsgBox::show(QStringLiteral("  選択された競技者は、このエントリーデータにありません。"), MsgBox::OK, MsgBox::Information, kWin);
        return;
    }
    showChart(FdCheck::chartOf(*found));
    Label81->setText(found->氏名漢字.toText());
    // The focus moves only when the menu has that button.
    if (focusToEnd && menu.Command2)
        menu.Command2->setFocus();
}

void EntrySwimmerCheckPage::cmdTimePrint_Click()
{
    // Both lines of the question go into one box, split by a carriage return.
    const QString question = QStringLiteral("印刷ボタンが押されました。") + QLatin1Char('\r') +
                             QStringLiteral("競技会エントリーデータを印刷しますか？");
    if (MsgBox::show(question, MsgBox::YesNo, MsgBox::Information, kWin) != MsgBox::AnsYes)
        return;
    Notice box;
    // Both the report's opening and the printing run inside the guard, so a file failure from
    // either gives the error box and no notice.
    if (Guard::run(
            [&] {
                const auto canvas = ReportOutput::open(QStringLiteral("競技会申し込み(ｴﾝﾄﾘｰTIME)一覧表"));
                // The report is for the team taken from the program state. Notices raised while
                // printing are shown as they arrive, and the final notice comes back as box.
                box = FdLists::PrintEntryTimeList(Drive7->folder(), PrintSelect::ReportTeamFromState(), *canvas,
                                                  [](const Notice& r) { MsgBox::show(r); });
            },
            fileErrorBox()))
        return;
    MsgBox::show(box);
}
