/*
 * Shows, for the chosen stroke, the athletes of a folder's entry file who are entered for it, ten
 * rows to a page. Each row has a name cell, seven distance cells (Label96 at 7 × row + column) and
 * a relay cell. The run button reads the file, counts the matching records and draws the first
 * page. Next and previous read the file again and redraw a page chosen by match ordinals
 * (EventPageFirst to EventPageLast). fillPage walks the records and hands each match on through
 * EventLine to AddEventGridRow, which fills the next free row and counts its marked cells. A new
 * stroke or folder resets the paging and enables the run button again.
 */
#include "EntryEventCheckPage.h"

#include "FloppyCells.h"
#include "FolderChooser.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "FormTMENU.h"
#include "Guard.h"
#include "MsgBox.h"
#include "MaintenancePage.h"
#include "PrintScreens.h"

#include <algorithm>

namespace {

const QString kWin = QStringLiteral("KAIRON/Win");
const QString kBusy = QStringLiteral("  実行ボタンが押されました・・・処理中です。　");
const QString kShown = QStringLiteral("　競技者の表示が終了しました。");
// Rows on one page; it matches the ten-element Label73 and Label5 arrays and sets the paging step.
constexpr int kPageRows = 10;

// The relay column is placed one cell past the seventh distance, plus a gap: 5400 + 7 × 660 + 60 =
// 10080.
constexpr int kNameX = 2820, kNameW = 2520, kCellX = 5400, kCellW = 660, kRelayX = kCellX + 7 * kCellW + 60;
// Data rows start 330 below the headings at kGridY and are kRowH apart.
constexpr int kGridY = 1080, kRowH = 330;

} // namespace

EntryEventCheckPage::EntryEventCheckPage(FormTMENU& m, const QString& objectName) : MenuPage(m, objectName)
{
    addPageHeading(this, QStringLiteral("EventCheckHeading"), QStringLiteral("競 技 会 エントリーデータ 内 容 確 認"));
    FormBuilder f(this);
    f.defaultFont(Fonts::PGothic, 9);
    f.label(QStringLiteral("Drive8Caption"), QStringLiteral("ＦＤドライブ"), {150, 645, 1200, 255});
    Drive8 = f.folder(QStringLiteral("Drive8"), {1350, 600, 3900, 345});

    Frame2 = f.frame(QStringLiteral("Frame2"), QStringLiteral("種目選択"), {150, 1080, 2400, 2460});
    FormBuilder b(Frame2);
    b.defaultFont(Fonts::PGothic, 9);
    for (int i = 0; i < FdCheck::StrokeCount; ++i)
        Option2[std::size_t(i)] = b.option(QStringLiteral("Option2(%1)").arg(i), FdCheck::strokeCaption(i), {240, 330 + i * 345, 2000, 300});
    申込一覧02 = f.button(QStringLiteral("申込一覧02"), QStringLiteral("実 行"), {150, 3660, 2400, 480}).bold(10);
    Command3 = f.button(QStringLiteral("Command3"), QStringLiteral("後データ（DOWN Next）"), {150, 4200, 2400, 420});
    Command4 = f.button(QStringLiteral("Command4"), QStringLiteral("前データ（UP Next）"), {150, 4680, 2400, 420});
    btnEntPrint = f.button(QStringLiteral("btnEntPrint"), QStringLiteral("印 刷"), {150, 5520, 2400, 540}).bold(10);

    f.label(QStringLiteral("Label94Caption"), QStringLiteral("選択種目"), {5400, 645, 900, 255});
    Label94 = f.display(QStringLiteral("Label94"), {6300, 600, 1500, 345}).style(kFieldStyle);
    f.label(QStringLiteral("Label97Caption"), QStringLiteral("ｴﾝﾄﾘｰ件数"), {8160, 645, 1000, 255});
    Label97 = f.display(QStringLiteral("Label97"), {9180, 600, 900, 345}).alignRight().style(kFieldStyle);

    // The grid: the name column, seven distances, the relay.
    f.label(QStringLiteral("Label73Heading"), QStringLiteral("競技者氏名"), {kNameX, kGridY, kNameW, 285}).centred().colour(0xC0E0FF);
    // The shorter distances are padded with a space for the headings; the cells' accessible names
    // use the trimmed text.
    static const char* const distances[] = {" 25m", " 50m", "100m", "200m", "400m", "800m", "1500m"};
    for (int c = 0; c < 7; ++c)
        f.label(QStringLiteral("Label96Heading(%1)").arg(c), QString::fromUtf8(distances[c]),
                {kCellX + c * kCellW, kGridY, kCellW - 30, 285})
            .centred()
            .colour(0xC0E0FF);
    f.label(QStringLiteral("Label5Heading"), QStringLiteral("ﾘﾚｰ"), {kRelayX, kGridY, kCellW - 30, 285}).centred().colour(0xC0E0FF);
    for (int r = 0; r < kPageRows; ++r) {
        // For example, row 0 is at 1080 + 330 = 1410 and row 9 at 1410 + 9 × 330 = 4380.
        const int y = kGridY + 330 + r * kRowH;
        Label73[std::size_t(r)] =
            f.display(QStringLiteral("Label73(%1)").arg(r), {kNameX, y, kNameW, 285})
                .style(kFieldStyle)
                .accessibleName(QStringLiteral("競技者氏名 %1行目").arg(r + 1));
        // Each cell is named for its distance; the row's name stands before it.
        for (int c = 0; c < 7; ++c) {
            // Cells are stored row by row, seven to a row: row 2, column 3 is Label96[17].
            Label96[std::size_t(7 * r + c)] =
                f.label(QStringLiteral("Label96(%1)").arg(7 * r + c), QString(), {kCellX + c * kCellW, y, kCellW - 30, 285});
            FloppyCells::setEvent(Label96[std::size_t(7 * r + c)], QString::fromUtf8(distances[c]).trimmed());
        }
        Label5[std::size_t(r)] = f.label(QStringLiteral("Label5(%1)").arg(r), QString(), {kRelayX, y, kCellW - 30, 285});
        FloppyCells::setEvent(Label5[std::size_t(r)], QStringLiteral("リレー"));
    }
    // Just under the last row: 1080 + 330 + 10 × 330 + 90 = 4800.
    const int belowGrid = kGridY + 330 + kPageRows * kRowH + 90;
    // The rows shown, from one entry's place to another's.
    Label74 = f.display(QStringLiteral("Label74"), {kNameX, belowGrid, 900, 345})
                  .alignRight()
                  .style(kFieldStyle)
                  .accessibleName(QStringLiteral("表示している競技者 最初"));
    f.label(QStringLiteral("Label74To75"), QStringLiteral("－"), {kNameX + 960, belowGrid + 45, 300, 255})
        .accessibleName(QStringLiteral("から"));
    Label75 = f.display(QStringLiteral("Label75"), {kNameX + 1320, belowGrid, 900, 345})
                  .alignRight()
                  .style(kFieldStyle)
                  .accessibleName(QStringLiteral("表示している競技者 最後"));
    f.label(QStringLiteral("GridNote"), QStringLiteral("※　上記の表示は、エントリーのある（含むその他）競技者を表示しています。"),
            {kNameX, belowGrid + 420, 7980, 255});
    Label69_1 = f.display(QStringLiteral("Label69(1)"), {kNameX, 5640, 7980, 345}).style(kFieldStyle).statusLine();

    // Called only after every label it touches exists, so the cells start grey before the first
    // run.
    ClearEventGrid();
    // Paging stays off until a run finds more matches than one page holds.
    Command3->setEnabled(false);
    Command4->setEnabled(false);

    Guard::onClick(申込一覧02, this, &EntryEventCheckPage::申込一覧02_Click);
    Guard::onClick(Command3, this, &EntryEventCheckPage::Command3_Click);
    Guard::onClick(Command4, this, &EntryEventCheckPage::Command4_Click);
    Guard::onClick(btnEntPrint, this, &EntryEventCheckPage::btnEntPrint_Click);
    for (QRadioButton* o : Option2)
        Guard::onClick(o, this, &EntryEventCheckPage::Option2_Click);
    // The folder change is wrapped in Guard::run directly, because it is not a button click.
    QObject::connect(Drive8, &FolderChooser::changed, this, [this] { Guard::run([this] { Drive8_Change(); }); });
}

// Turns the paging off and forgets the match count; the page ordinals and the grid are left as
// they are.
void EntryEventCheckPage::menuLoaded()
{
    Command3->setEnabled(false);
    Command4->setEnabled(false);
    EventMatchCount = 0;
}

// Gives the index of the first checked option, or −1 before any stroke is picked.
int EntryEventCheckPage::chosenStroke() const
{
    for (int i = 0; i < FdCheck::StrokeCount; ++i)
        if (Option2[std::size_t(i)]->isChecked())
            return i;
    return -1;
}

// eventRow yields a row only when EventLine is entered for the chosen stroke; otherwise, or once
// all ten rows are used, nothing is drawn. Each distance column in the row marks Label96[7 × r +
// c] and adds one to EventPageEntries, and so does the relay. For example, a row with columns 1
// and 3 plus the relay adds three entries.
void EntryEventCheckPage::AddEventGridRow()
{
    const std::optional<FdCheck::EventRow> row = FdCheck::eventRow(EventLine, chosenStroke());
    if (!row || EventPageRows >= kPageRows)
        return;
    const int r = EventPageRows++;
    Label73[std::size_t(r)]->setText(row->name);
    for (int c : row->columns) {
        ++EventPageEntries;
        FloppyCells::setColour(Label96[std::size_t(7 * r + c)], FloppyCells::Marked);
    }
    if (row->relay) {
        ++EventPageEntries;
        FloppyCells::setColour(Label5[std::size_t(r)], FloppyCells::Marked);
    }
}

// The counters are not touched here; each caller sets EventPageRows and EventPageEntries to zero
// itself.
void EntryEventCheckPage::ClearEventGrid()
{
    Label74->clear();
    Label75->clear();
    Label97->clear();
    for (QLabel* name : Label73)
        name->clear();
    for (QLabel* cell : Label96)
        FloppyCells::setColour(cell, FloppyCells::Cleared);
    for (QLabel* cell : Label5)
        FloppyCells::setColour(cell, FloppyCells::Cleared);
}

// Returns nullopt in two cases: when the guarded read fails, after the status line is cleared, and
// when the read finds no records, after an information box.
std::optional<std::vector<FdCheck::EntryRecord>> EntryEventCheckPage::readEntries()
{
    std::optional<std::vector<FdCheck::EntryRecord>> records;
    if (Guard::run([&] { records = FdCheck::ReadEntries(Drive8->folder()); }, fileErrorBox(),
                   [this] { Label69_1->clear(); }))
        return std::nullopt;
    if (!records) {
        MsgBox::show(QStringLiteral("  競技者エントリーの対象となるデータがありません。"), MsgBox::OK, MsgBox::Information, kWin);
        Label69_1->clear();
    }
    return records;
}

// The counter counts only the records that match the stroke, in file order. Drawing starts when it
// reaches EventPageFirst, and the loop stops at the first record after it reaches EventPageLast.
// For example, First 11 and Last 20 skip matches 1 to 10 and draw 11 to 20. With Last at 0 nothing
// is drawn.
void EntryEventCheckPage::fillPage(const std::vector<FdCheck::EntryRecord>& records)
{
    const int stroke = chosenStroke();
    int counter = 0;
    for (const FdCheck::EntryRecord& r : records) {
        if (counter >= EventPageLast)
            break;
        // Every record read becomes EventLine, because AddEventGridRow reads the record it draws
        // from there.
        EventLine = r;
        if (!FdCheck::eventRow(r, stroke))
            continue;
        if (++counter >= EventPageFirst)
            AddEventGridRow();
    }
}

void EntryEventCheckPage::showPageFigures()
{
    Label97->setText(QString::number(EventPageEntries));
    Label74->setText(QString::number(EventPageFirst));
    // The last ordinal comes from the rows actually drawn: First 21 with 3 rows shows 23.
    Label75->setText(QString::number(EventPageFirst + EventPageRows - 1));
    Label69_1->setText(kShown);
}

void EntryEventCheckPage::申込一覧02_Click()
{
    // The busy text is painted at once, because the read below runs before the event loop can draw
    // it.
    Label69_1->setText(kBusy);
    Label69_1->repaint();
    const int stroke = chosenStroke();
    if (stroke < 0) {
        MsgBox::show(QStringLiteral("   画面に表示される対象とする種目が選択されていません。"), MsgBox::OK, MsgBox::NoIcon);
        Label69_1->clear();
        return;
    }
    Label94->setText(FdCheck::strokeText(stroke));
    // The counters and the grid are reset before the read, so a read that fails leaves an empty
    // page.
    EventMatchCount = 0;
    EventPageRows = 0;
    EventPageEntries = 0;
    ClearEventGrid();
    const auto records = readEntries();
    if (!records)
        return;
    // The whole file is counted once here; next and previous keep this count and do not count
    // again.
    EventMatchCount = int(std::count_if(records->begin(), records->end(),
                                        [stroke](const FdCheck::EntryRecord& r) { return FdCheck::eventRow(r, stroke).has_value(); }));
    EventPageFirst = 1;
    // For example, 23 matches give a first page of 1 to 10, and the next button is enabled.
    EventPageLast = std::min(EventMatchCount, kPageRows);
    if (EventMatchCount > kPageRows)
        Command3->setEnabled(true);
    fillPage(*records);
    showPageFigures();
    // Stays off until a stroke option or a folder change turns it on again; the paging buttons
    // carry on from here.
    申込一覧02->setEnabled(false);
}

// Shows the athletes `first` to `last` of the matches; false when the file could
// not be read (the grid stays as it was).
bool EntryEventCheckPage::showMatches(int first, int last)
{
    Label69_1->setText(kBusy);
    Label69_1->repaint();
    const auto records = readEntries();
    if (!records)
        return false;
    EventPageRows = 0;
    EventPageEntries = 0;
    ClearEventGrid();
    EventPageFirst = first;
    EventPageLast = last;
    fillPage(*records);
    showPageFigures();
    return true;
}

void EntryEventCheckPage::Command3_Click()
{
    // Continues after the last ordinal of the page. With 23 matches, the page after 1–10 is 11–20
    // and then 21–23. At 21–23 the next button turns off, because EventPageLast equals the match
    // count.
    const int first = EventPageLast + 1;
    if (!showMatches(first, std::min(first + kPageRows - 1, EventMatchCount)))
        return;
    Command3->setEnabled(EventPageLast < EventMatchCount);
    Command4->setEnabled(true);
}

void EntryEventCheckPage::Command4_Click()
{
    // The page before starts ten before this one's first athlete, as the page
    // figures remember it (not as a label shows it).
    const int first = std::max(1, EventPageFirst - kPageRows);
    if (!showMatches(first, first + kPageRows - 1))
        return;
    // The previous button turns off only once the first page is showing again.
    Command4->setEnabled(EventPageFirst != 1);
    Command3->setEnabled(true);
}

// Paging and the count are reset but the grid is not cleared; the old page stays on screen until
// the run button is pressed.
void EntryEventCheckPage::Option2_Click()
{
    EventPageFirst = 0;
    EventPageLast = 0;
    EventMatchCount = 0;
    申込一覧02->setEnabled(true);
    Command3->setEnabled(false);
    Command4->setEnabled(false);
}

// Like a new stroke, but EventMatchCount is kept until the next run counts again.
void EntryEventCheckPage::Drive8_Change()
{
    申込一覧02->setEnabled(true);
    Command3->setEnabled(false);
    Command4->setEnabled(false);
    EventPageFirst = 0;
    EventPageLast = 0;
}

// Prints from the folder chosen now, whatever the grid shows.
void EntryEventCheckPage::btnEntPrint_Click() { PrintScreens::printEntryFileList(Drive8->folder()); }
