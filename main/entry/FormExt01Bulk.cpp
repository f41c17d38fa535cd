// The second page of the extended-functions screen: many athletes into one event.
#include "BulkEntry.h"
#include "FormBuilder.h"
#include "FormExt01.h"
#include "Fonts.h"
#include "Guard.h"
#include "Messages.h"
#include "MsgBox.h"
#include "NameFit.h"
#include "Progress.h"
#include "State.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStyle>
#include <QStyledItemDelegate>
#include <optional>

namespace {

// Turns the stored BulkStatusSex code into a sex: "1" gives men, "2" gives women, and anything
// else gives any sex, including the empty text that "男女無関係" leaves.
BulkEntry::Sex sexOfCode(const QString& code)
{
    if (code == QLatin1String("1"))
        return BulkEntry::Sex::Men;
    if (code == QLatin1String("2"))
        return BulkEntry::Sex::Women;
    return BulkEntry::Sex::Any;
}

// Collects every item's whole text in row order, including the blanks and SeqNo that NameOnly
// hides, because the entry run finds each athlete by them.
QStringList itemsOf(const LongList* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->text(i);
    return items;
}

// The athlete lists show each item's name: the blanks and the SeqNo that follow it
// stay in the item's text, out of sight, for the entry run to find the athlete by.
// A name shown with its birth date (two athletes of the name) that is too long for
// the row is shortened in the name, the date kept whole.
class NameOnly : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        const QString text = QStyledItemDelegate::displayText(value, locale);
        const qsizetype end = text.indexOf(QStringLiteral("   "));
        return end < 0 ? text : text.left(end);
    }

protected:
    // Works on the text that displayText has already cut, and only when it ends in one blank and a
    // yyyy/mm/dd date or 生年月日なし and the row has a size. The focus-frame margin plus one pixel, or
    // 3 pixels without a view, is taken off both sides, and the leading blank stays with the date
    // in the tail that NameFit::fitted keeps whole.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        static const QRegularExpression dated(QStringLiteral("^(.*)( (?:\\d{4}/\\d{2}/\\d{2}|生年月日なし))$"));
        const QRegularExpressionMatch m = dated.match(option->text);
        if (!m.hasMatch() || option->rect.isEmpty())
            return;
        const QWidget* view = option->widget;
        const int margin = view ? view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1 : 3;
        option->text = NameFit::fitted(option->fontMetrics, option->rect.width() - 2 * margin, m.captured(1), m.captured(2));
    }
};

} // namespace

// The radio arrays are indexed as the controls are named: Option1 3 to 5, Option2 5 to 9 and 0,
// and Option3 7 to 13. chosenStroke and chosenDistance read the buttons back by these indices.
void FormExt01::buildBulkEntry(QWidget* page)
{
    FormBuilder t(page);
    t.defaultFont(Fonts::PGothic, 9);

    Label13 = t.label(QStringLiteral("Label13"), QStringLiteral("種目別競技者選択エントリー"), {120, 120, 8280, 420})
                  .bold(13).fore(0x000080);
    Label14 = t.label(QStringLiteral("Label14"),
                      QStringLiteral("※　性別、種目、距離を選択して現在のエントリー　　　　 状況を確認して下さい。"),
                      {120, 600, 4440, 540})
                  .wrap()
                  .fore(0xC00000);
    Command4 = t.button(QStringLiteral("Command4"), QStringLiteral("エントリー状況"), {120, 1200, 2040, 480}).bold();

    Frame4 = t.frame(QStringLiteral("Frame4"), QStringLiteral("性 別"), {120, 1800, 2040, 1560});
    FormBuilder sex(Frame4);
    sex.defaultFont(Fonts::PGothic, 9);
    const char* sexes[] = {"男 子", "女 子", "男女無関係"};
    // Sex i goes to Option1[i] with caption sexes[i - 3], one row of 390 per button, so i = 5 sits
    // at y 1080.
    for (int i = 3; i <= 5; ++i)
        Option1[size_t(i)] = sex.option(QStringLiteral("Option1(%1)").arg(i), QString::fromUtf8(sexes[i - 3]),
                                        {180, 300 + (i - 3) * 390, 1700, 330});

    Frame5 = t.frame(QStringLiteral("Frame5"), QStringLiteral("種 目"), {2280, 1200, 2280, 2160});
    FormBuilder stroke(Frame5);
    stroke.defaultFont(Fonts::PGothic, 9);
    // Option2 keeps 5 to 9 for the strokes and 0 for the relay, stacked from y 270 every 300, so
    // the relay lands at y 1770.
    const struct {
        int index;
        const char* caption;
    } strokes[] = {{5, "自由形"}, {6, "背泳ぎ"}, {7, "平泳ぎ"}, {8, "バタフライ"}, {9, "個人メドレー"}, {0, "リレー"}};
    int y = 270;
    for (const auto& s : strokes) {
        Option2[size_t(s.index)] = stroke.option(QStringLiteral("Option2(%1)").arg(s.index), QString::fromUtf8(s.caption),
                                                 {180, y, 1980, 300});
        y += 300;
    }

    Frame6 = t.frame(QStringLiteral("Frame6"), QStringLiteral("距 離"), {120, 3480, 4440, 1380});
    FormBuilder distance(Frame6);
    distance.defaultFont(Fonts::Gothic, 9);
    const char* distances[] = {"   25m", "   50m", "  100m", "  200m", "  400m", "  800m", " 1500m"};
    // Four distances fit in a row: 800m has k = 5, so x = 180 + 1 × 1060 = 1240 and y = 330 + 450
    // = 780.
    for (int i = 7; i <= 13; ++i) {
        const int k = i - 7;
        Option3[size_t(i)] = distance.option(QStringLiteral("Option3(%1)").arg(i), QString::fromUtf8(distances[k]),
                                             {180 + (k % 4) * 1060, 330 + (k / 4) * 450, 1020, 330});
    }

    Label7_2 = t.label(QStringLiteral("Label7(2)"), QStringLiteral("登録競技者"), {4560, 1200, 2640, 300}).centred().sunken();
    List3 = t.longList(QStringLiteral("List3"), {4560, 1500, 2640, 3960});
    // Picture buttons: named for what they do between the two lists.
    btnEnt = t.button(QStringLiteral("btnEnt"), QString(), {7380, 2280, 600, 480})
                 .accessibleName(QStringLiteral("選択競技者に移す"));
    btnRe = t.button(QStringLiteral("btnRe"), QString(), {7380, 2940, 600, 480})
                .accessibleName(QStringLiteral("登録競技者に戻す"));
    btnAllRe = t.button(QStringLiteral("btnAllRe"), QString(), {7380, 3600, 600, 480})
                   .accessibleName(QStringLiteral("全員を登録競技者に戻す"));
    btnEnt->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    btnRe->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    btnAllRe->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    Label7_3 = t.label(QStringLiteral("Label7(3)"), QStringLiteral("選択競技者"), {8160, 1200, 2640, 300}).centred().sunken();
    List4 = t.longList(QStringLiteral("List4"), {8160, 1500, 2640, 3960});
    // Each list owns its NameOnly delegate; with no horizontal scroll bar, a long dated row is
    // fitted to the width by the delegate instead of scrolled.
    for (LongList* list : {List3, List4}) {
        list->setItemDelegate(new NameOnly(list));
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    auto panel = t.panel(QStringLiteral("Picture2"), {8460, 300, 2340, 720});
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, QColor::fromRgb(0xFFC0C0));
    panel->setPalette(p);
    Command5 = FormBuilder(panel).button(QStringLiteral("Command5"), QStringLiteral("実 行"), {120, 90, 2100, 540}).bold(11);

    Label11 = t.display(QStringLiteral("Label11"), {120, 5700, 6600, 360}).fore(0x0000C0).statusLine();
    Label12 = t.label(QStringLiteral("Label12"), QStringLiteral("エントリー人数　："), {7260, 5730, 1800, 300}).alignRight();
    Label10 = t.display(QStringLiteral("Label10"), {9120, 5700, 1680, 360}).alignRight();

    Command4->setEnabled(false);
    for (int i = 3; i <= 5; ++i)
        connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] { Guard::run([&] { Option1_Click(i); }); });
    for (QRadioButton* o : Option2)
        if (o)
            connect(o, &QRadioButton::clicked, this, [this] { Command4->setEnabled(true); });
    for (QRadioButton* o : Option3)
        if (o)
            connect(o, &QRadioButton::clicked, this, [this] { Command4->setEnabled(true); });
    // A list click only remembers the row; the move buttons check that row against the list again
    // before using it.
    connect(List3, &QAbstractItemView::clicked, this, [this] { List3_Click(); });
    connect(List4, &QAbstractItemView::clicked, this, [this] { List4_Click(); });
    Guard::onClick(btnEnt, this, &FormExt01::btnEnt_Click);
    Guard::onClick(btnRe, this, &FormExt01::btnRe_Click);
    Guard::onClick(btnAllRe, this, &FormExt01::btnAllRe_Click);
    Guard::onClick(Command4, this, &FormExt01::Command4_Click);
    Guard::onClick(Command5, this, &FormExt01::Command5_Click);
}

// Called whenever the lists' contents are replaced, since remembered rows would then name other
// items: both go to -1 and the three move buttons stay off until a list is clicked.
void FormExt01::forgetPositions()
{
    list3Position = -1;
    list4Position = -1;
    btnEnt->setEnabled(false);
    btnRe->setEnabled(false);
    btnAllRe->setEnabled(false);
}

// Option2[5] to [9] give 0 to 4 (自由形 0, 個人メドレー 4); the relay button gives BulkEntry::Relay, and no
// choice gives BulkEntry::NoStroke.
int FormExt01::chosenStroke() const
{
    for (int i = 5; i <= 9; ++i)
        if (Option2[size_t(i)]->isChecked())
            return i - 5;
    return Option2[0]->isChecked() ? BulkEntry::Relay : BulkEntry::NoStroke;
}

// Option3[7] to [13] give 1 to 7, so 200m (Option3[10]) gives 4; no choice gives 0.
int FormExt01::chosenDistance() const
{
    for (int i = 7; i <= 13; ++i)
        if (Option3[size_t(i)]->isChecked())
            return i - 6;
    return 0;
}

// Index 3, 4 and 5 stand for men, women and any. When Candidates gives nothing, both lists stay as
// they were; otherwise the selection is emptied, the candidates are listed and the remembered rows
// are dropped.
void FormExt01::Option1_Click(int index)
{
    Command4->setEnabled(true);
    const BulkEntry::Sex sex = index == 3 ? BulkEntry::Sex::Men : index == 4 ? BulkEntry::Sex::Women : BulkEntry::Sex::Any;
    const std::optional<QStringList> candidates = BulkEntry::Candidates(state().CurrentTeamNo, sex);
    if (!candidates)
        return;
    List4->clear();
    List3->setTexts(*candidates);
    forgetPositions();
}

void FormExt01::List3_Click()
{
    list3Position = List3->currentRow();
    btnEnt->setEnabled(true);
}

void FormExt01::List4_Click()
{
    list4Position = List4->currentRow();
    btnRe->setEnabled(true);
    btnAllRe->setEnabled(true);
}

// The item goes to the end of the other list, not back to its former row.
void FormExt01::moveItem(LongList* from, int row, LongList* to) { to->addText(from->takeText(row)); }

void FormExt01::btnEnt_Click()
{
    // Only a position that names an item of the list moves anything.
    if (list3Position < 0 || list3Position >= List3->count())
        return;
    // The rows below the moved one shift up, so the remembered row is dropped and btnEnt waits for
    // another click; List4 now holds an item, so btnAllRe comes on.
    moveItem(List3, list3Position, List4);
    list3Position = -1;
    btnEnt->setEnabled(false);
    btnAllRe->setEnabled(true);
}

void FormExt01::btnRe_Click()
{
    if (list4Position < 0 || list4Position >= List4->count())
        return;
    moveItem(List4, list4Position, List3);
    // Rows shift after the move, so the remembered row is dropped; btnAllRe stays on while List4
    // still has items.
    list4Position = -1;
    btnRe->setEnabled(false);
    if (List4->count() == 0)
        btnAllRe->setEnabled(false);
}

void FormExt01::btnAllRe_Click()
{
    // Taking row 0 each time appends the items to List3 in List4's order.
    while (List4->count() > 0)
        moveItem(List4, 0, List3);
    list4Position = -1;
    btnAllRe->setEnabled(false);
    btnRe->setEnabled(false);
}

// List4 is emptied and the rows are forgotten before the choice is checked, so even a refused
// choice leaves the selection empty. Unlike Command5_Click, no count is passed to EventOf here.
void FormExt01::Command4_Click()
{
    ProgramState& s = state();
    List4->clear();
    forgetPositions();
    const BulkEntry::EventOutcome choice = BulkEntry::EventOf({chosenStroke(), chosenDistance()}, std::nullopt);
    if (choice.refusal) {
        MsgBox::show(*choice.refusal);
        return;
    }
    // The sex chosen now, else the one of the previous listing.
    if (Option1[3]->isChecked())
        s.BulkStatusSex = QStringLiteral("1");
    else if (Option1[4]->isChecked())
        s.BulkStatusSex = QStringLiteral("2");
    else if (Option1[5]->isChecked())
        s.BulkStatusSex = QString();
    const std::optional<QStringList> entered = BulkEntry::Entered(s.CurrentTeamNo, choice.event, sexOfCode(s.BulkStatusSex));
    // On failure List4 stays empty and List3 keeps its candidates.
    if (!entered) {
        MsgBox::show(warningRefusal(QStringLiteral("競技者データがありません。")));
        return;
    }
    List4->setTexts(*entered);
    List3->clear();
    // A checked auto-exclusive radio button cannot be unchecked directly, so exclusivity is
    // switched off around setChecked(false). With no sex checked, the next listing reuses
    // BulkStatusSex until a sex is clicked again.
    for (int i = 3; i <= 5; ++i) {
        QRadioButton* o = Option1[size_t(i)];
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    Label11->setText(QStringLiteral(" 現在エントリー設定された競技者を選択表示しました。"));
}

void FormExt01::Command5_Click()
{
    // A second click while a run is pumping events returns here instead of starting another run.
    if (Progress::running())
        return;
    const ProgramState& s = state();
    const BulkEntry::EventOutcome choice = BulkEntry::EventOf({chosenStroke(), chosenDistance()}, List4->count());
    if (choice.refusal) {
        MsgBox::show(*choice.refusal);
        return;
    }
    const QString shownBefore = Label10->text();
    // A failure writes nothing: the count of the last execution stands. The count
    // shows how far the work is; the windows are painted again a few times a
    // second and the user's input waits.
    std::optional<Progress> progress(std::in_place, nullptr, 1);
    QElapsedTimer painted;
    painted.start();
    // The progress sits in an optional so that both the cleanup on failure and the normal path
    // after the run can close it; resetting an empty optional does nothing.
    const BulkEntry::ExecuteResult result = Guard::cleaningUp(
        [&] {
            // Each count written is shown and repainted at once, but events are pumped only when
            // at least 50 ms have passed since the last pump.
            return BulkEntry::Execute(s.CurrentTeamNo, choice.event, itemsOf(List4), s.EntryLimit, [&](int written) {
                Label10->setText(QString::number(written));
                Label10->repaint();
                if (painted.elapsed() >= 50) {
                    progress->pump();
                    painted.restart();
                }
            });
        },
        [&] {
            progress.reset();
            // Runs on failure and brings back the count that was shown before the run.
            Label10->setText(shownBefore);
        });
    progress.reset();
    // The refusal is shown only after the progress has been closed.
    if (result.refusal) {
        MsgBox::show(*result.refusal);
        return;
    }
    Label11->setText(QStringLiteral(" エントリーの設定（申込み設定）処理を終了しました。"));
}
