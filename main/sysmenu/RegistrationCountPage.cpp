/*
 * Builds the registration-count tab and runs its two actions. The run button reads the
 * organisation heading of the folder in Drive10 into fields 0 to 2, then counts its athletes by
 * sex and by main, sub and total into fields 3 to 11. The print button prints the folder's
 * athletes after a yes-or-no question. Layout and counting share one index rule for Label99, so
 * the table's cell order and the counts' order must stay the same.
 */
#include "RegistrationCountPage.h"

#include "FloppyCheck.h"
#include "FloppyLists.h"
#include "FolderChooser.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "Guard.h"
#include "MsgBox.h"
#include "MaintenancePage.h"
#include "PrintSelect.h"
#include "Progress.h"
#include "ReportOutput.h"

namespace {
// Title of the message boxes below that name one.
const QString kWin = QStringLiteral("KAIRON/Win");
}

RegistrationCountPage::RegistrationCountPage(FormTMENU& m, const QString& objectName) : MenuPage(m, objectName)
{
    addPageHeading(this, QStringLiteral("Label24(12)"), QStringLiteral("競 技 者 登 録 デ ー タ 内 容 確 認"));
    FormBuilder f(this);
    f.defaultFont(Fonts::PGothic, 9);
    f.label(QStringLiteral("Label103"), QStringLiteral("競技者登録ＦＤ内容表示"), {150, 600, 3000, 300}).font(Fonts::PGothic, 10, true);
    f.label(QStringLiteral("Label102"), QStringLiteral("※　セットしたＦＤの内容を読み込み登録件数を画面に　　　　 表示します。"),
            {3300, 570, 4500, 510})
        .wrap();
    f.label(QStringLiteral("Label70(3)"), QStringLiteral("ＦＤドライブ"), {150, 1245, 1200, 255});
    Drive10 = f.folder(QStringLiteral("Drive10"), {1350, 1200, 3900, 345});

    // The factories name each widget Label99(k) or Label100(k), so the object name always matches
    // the array index k.
    auto field = [&f](int k, const QRect& r) { return f.display(QStringLiteral("Label99(%1)").arg(k), r).style(kFieldStyle); };
    auto caption = [&f](int k, const QString& text, const QRect& r) {
        return f.label(QStringLiteral("Label100(%1)").arg(k), text, r).centred().colour(0xC0E0FF);
    };
    caption(6, QStringLiteral("登録団体番号"), {150, 1800, 1560, 345});
    Label99[0] = field(0, {1740, 1800, 1200, 345});
    caption(7, QStringLiteral("登録団体名"), {150, 2205, 1560, 345});
    Label99[1] = field(1, {1740, 2205, 4200, 345});
    Label99[2] = field(2, {6000, 2205, 2100, 345}).accessibleName(QStringLiteral("登録団体名 略称"));

    // The count table: three columns of main, sub, total; rows male, female, both.
    constexpr int x0 = 1740, y0 = 2760, w = 1200, h = 345;
    caption(0, QStringLiteral("主登録"), {x0, y0, w - 30, h});
    caption(1, QStringLiteral("副登録"), {x0 + w, y0, w - 30, h});
    caption(2, QStringLiteral("登録合計"), {x0 + 2 * w, y0, w - 30, h});
    caption(3, QStringLiteral("男 子"), {150, y0 + 405, 1560, h});
    caption(4, QStringLiteral("女 子"), {150, y0 + 810, 1560, h});
    caption(5, QStringLiteral("男女合計"), {150, y0 + 1215, 1560, h});
    // Each count is said by its row and its column.
    const char* const rows[] = {"男子", "女子", "男女合計"};
    const char* const cols[] = {"主登録", "副登録", "登録合計"};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Counts take Label99 from index 3, row by row: female (row 1) total (col 2) gives k =
            // 3 + 3 + 2 = 8, at x = 1740 + 2400 = 4140 and y = 2760 + 810 = 3570, level with the 女
            // 子 caption.
            const int k = 3 + 3 * row + col;
            Label99[std::size_t(k)] = field(k, {x0 + col * w, y0 + 405 * (row + 1), w - 30, h})
                                          .alignRight()
                                          .accessibleName(QString::fromUtf8(rows[row]) + QLatin1Char(' ') +
                                                          QString::fromUtf8(cols[col]));
        }
    Label101 = f.display(QStringLiteral("Label101"), {150, 5640, 7980, 345}).style(kFieldStyle).statusLine();
    Command8 = f.button(QStringLiteral("Command8"), QStringLiteral("実 行"), {8400, 3840, 2160, 600}).bold(10);
    cmdKyougisyaPrint = f.button(QStringLiteral("cmdKyougisyaPrint"), QStringLiteral("印刷"), {8400, 4500, 2160, 600}).bold(10);

    Guard::onClick(Command8, this, &RegistrationCountPage::Command8_Click);
    Guard::onClick(cmdKyougisyaPrint, this, &RegistrationCountPage::cmdKyougisyaPrint_Click);
}

void RegistrationCountPage::Command8_Click()
{
    Label101->setText(QStringLiteral("  作成された競技者登録情報の件数集計中です。"));
    // Only the counts are reset to dashes. Fields 0 to 2 keep the last heading until a new one is
    // read, so an early return below leaves dashes rather than old counts.
    for (std::size_t k = 3; k < 12; ++k)
        Label99[k]->setText(QStringLiteral("--"));
    const QString folder = Drive10->folder();
    // The read runs under Guard::run with fileErrorBox(). Its last callback writes six spaces to
    // the status line instead of clearing it.
    Guard::run([&] {
        const std::optional<FdCheck::TeamHeading> team = FdCheck::ReadTeamHeading(folder);
        if (!team) {
            MsgBox::show(QStringLiteral("登録団体データはありません。"), MsgBox::OK, MsgBox::Information, kWin);
            Label101->clear();
            return;
        }
        Label99[0]->setText(team->number);
        Label99[1]->setText(team->name);
        Label99[2]->setText(team->shortName);

        // The inner braces end the Progress before the result is checked and before any message
        // box opens.
        std::optional<FdCheck::Counts> counts;
        {
            // A file of many athletes takes a while: the panel counts its lines.
            Progress progress(nullptr, 1);
            counts = FdCheck::CountRegistrations(folder);
        }
        if (!counts) {
            MsgBox::show(QStringLiteral("競技者データはありません。"), MsgBox::OK, MsgBox::Information, kWin);
            Label101->clear();
            return;
        }
        // The [row][col] order of the counts follows the labels' order, so each count lands in the
        // cell named for its sex and column.
        for (std::size_t row = 0; row < 3; ++row)
            for (std::size_t col = 0; col < 3; ++col)
                Label99[3 + 3 * row + col]->setText(QString::number((*counts)[row][col]));
        Label101->setText(QStringLiteral("  競技者登録情報の件数集計が終了しました。"));
    }, fileErrorBox(), [this] { Label101->setText(QString(6, QLatin1Char(' '))); });
}

void RegistrationCountPage::cmdKyougisyaPrint_Click()
{
    const QString question =
        QStringLiteral("印刷ボタンが押されました。") + QLatin1Char('\r') + QStringLiteral("競技者登録データを印刷しますか？");
    if (MsgBox::show(question, MsgBox::YesNo, MsgBox::Information, kWin) != MsgBox::AnsYes)
        return;
    Notice box;
    // A true result from Guard::run ends the handler, so the notice filled by the print is shown
    // only after the print completes.
    if (Guard::run(
            [&] {
                const auto canvas = ReportOutput::open(QStringLiteral("競技者登録情報一覧表"));
                box = FdLists::PrintSwimmerList(Drive10->folder(), PrintSelect::ReportTeamFromState(), *canvas);
            },
            fileErrorBox()))
        return;
    MsgBox::show(box);
}
