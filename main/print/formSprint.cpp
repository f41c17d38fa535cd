/*
 * Builds the transfer application screen and drives it. Form_Load reads the transferred athletes
 * of the current organisation into the nine-column grid, paints sub registrations yellow, and
 * enables printing only when there is a row. A double click in a column sorts every data row by
 * that column. Printing asks first, then passes the active row's name (column 2) and SeqNo (column
 * 9), with the organisation taken from the program state, to the form printer, and shows the box
 * it hands back.
 */
#include "formSprint.h"

#include "Fonts.h"
#include "FormBuilder.h"
#include "ListGrid.h"
#include "Guard.h"
#include "MsgBox.h"
#include "Navigation.h"
#include "PrintSelect.h"
#include "Progress.h"
#include "ReportOutput.h"
#include "ScreenIds.h"
#include "State.h"
#include "TransferApplication.h"

namespace {

// The columns: headings and widths in the grid's own unit.
const QStringList kHeadings = {QStringLiteral("登録番号"), QStringLiteral("氏名"), QStringLiteral("性別"),
                               QStringLiteral("生年月日"), QStringLiteral("学種"), QStringLiteral("学年"),
                               QStringLiteral("主副"),     QStringLiteral("種目"), QStringLiteral("SeqNo")};
// One width per heading, in the same order.
const std::vector<double> kWidths = {7.25, 9.5, 5, 8.75, 5.25, 4.5, 4.75, 8, 5.25};

} // namespace

formSprint::formSprint()
{
    FormBuilder f(this, QStringLiteral("期中・年度異動願作成 ( KRN 2200 )"), {6720, 6255});
    f.fixedSingle(/*controlBox*/ false).background(0xFFFFC0);

    Label1 = f.label(QStringLiteral("Label1"), QStringLiteral("選手を選択して印刷ボタンを押してください"), {1110, 330, 4365, 255})
                 .font(Fonts::PGothic, 11.25, true)
                 .fore(0xFF0000)
                 .colour(0xC0FFC0)
                 .centred();
    vaSpread1 = f.listGrid(QStringLiteral("vaSpread1"), {780, 750, 5115, 4545}, 9, 0).font(Fonts::Gothic, 9);
    vaSpread1->setColumns(kHeadings, kWidths);
    f.defaultFont(Fonts::PGothic, 9);
    btnPrint = f.button(QStringLiteral("btnPrint"), QStringLiteral("印 刷"), {2820, 5520, 1005, 525});
    btnEnd = f.button(QStringLiteral("btnEnd"), QStringLiteral("終 了"), {5250, 5520, 1005, 525});

    QObject::connect(vaSpread1, &ListGrid::doubleClicked, this,
                     [this](int col, int row) { Guard::run([&] { vaSpread1_DblClick(col, row); }); });
    Guard::onClick(btnPrint, this, &formSprint::btnPrint_Click);
    Guard::onClick(btnEnd, this, &formSprint::btnEnd_Click);
}

void formSprint::Form_Load()
{
    std::vector<TransferApplication::SwimmerRow> swimmers;
    {
        // Every athlete is read to find the transferred ones: with many, the panel
        // counts them.
        Progress progress(nullptr, 1);
        swimmers = TransferApplication::TransferredSwimmers(state().CurrentTeamNo);
    }
    std::vector<QStringList> rows;
    rows.reserve(swimmers.size());
    QList<int> subs;   // painted yellow
    for (const auto& a : swimmers) {
        rows.push_back({a.registrationNo, a.name, a.sex, a.birthDate, a.category, a.grade, a.mainSub, a.disciplines, a.seqNo});
        // Grid rows are numbered from 1, so the row just pushed is rows.size(): the first athlete,
        // at index 0, is row 1.
        if (a.sub)
            subs.append(int(rows.size()));
    }
    vaSpread1->setMaxRows(int(rows.size()));
    vaSpread1->setRowTexts(1, rows);
    vaSpread1->setRowsBackground(subs, QColor(255, 255, 0));
    // With no rows there is no athlete to print, so the button stays off and no cell is made
    // active.
    btnPrint->setEnabled(!rows.empty());
    if (!rows.empty())
        vaSpread1->setActiveCell(1, 1);
}

void formSprint::vaSpread1_DblClick(int col, int /*row*/)
{
    // The column number 0 (row numbers, corner cell) names no column to sort by.
    if (col >= 1 && col <= 9)
        vaSpread1->sortRows(1, vaSpread1->dataRowCount(), col);
}

void formSprint::btnPrint_Click()
{
    const QString question = QStringLiteral("異動願印刷ボタンが押されました。") + QLatin1Char('\r') + QStringLiteral("印刷しますか？");
    if (MsgBox::show(question, MsgBox::YesNo, MsgBox::Information, QStringLiteral("KAIRON/Win")) != MsgBox::AnsYes)
        return;
    const int row = vaSpread1->activeRow();
    ReportLayout::ReportResult result;
    {
        const auto canvas = ReportOutput::open(QStringLiteral("期中・年度異動願"));
        // The canvas lives only in this block, so it is released before the result box is shown.
        result = TransferApplication::PrintTransferApplication(vaSpread1->text(2, row), vaSpread1->text(9, row),
                                                               PrintSelect::ReportTeamFromState(), *canvas);
    }
    PrintSelect::ShowBox(result.box);
}

void formSprint::btnEnd_Click()
{
    // The print menu is opened before this screen is unloaded.
    Navigation::open(ScreenId::PrintMenu);
    Forms::unload(*this);
}
