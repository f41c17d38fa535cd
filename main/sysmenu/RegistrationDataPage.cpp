// The submission page: the two athlete lists, the moves between them, the
// condition box and the three submission buttons.
#include "RegistrationDataPage.h"

#include "FolderChooser.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "FormTMENU.h"
#include "ListGrid.h"
#include "MsgBox.h"
#include "Guard.h"
#include "Navigation.h"
#include "Progress.h"
#include "ScreenIds.h"
#include "Sjis.h"
#include "State.h"
#include "TeamFilter.h"
#include "Text.h"

#include <QHeaderView>
#include <algorithm>

using namespace SubmissionSelection;

namespace {

const QColor White(255, 255, 255);
const QColor Yellow(255, 255, 0);

const QStringList kHeadings = {QStringLiteral("登録番号"), QStringLiteral("漢字氏名"), QStringLiteral("性別"),
                                QStringLiteral("生年月日"), QStringLiteral("主副"),     QStringLiteral("学種"),
                                QStringLiteral("学年"),     QStringLiteral("種別"),     QStringLiteral("エクスポート日付"),
                                QStringLiteral("No"),       QStringLiteral("異動済")};

// Beyond the eleven columns shown, each row keeps its athlete's organisation
// number in a hidden column, so that a list of several organisations' athletes
// keys each athlete with its own.
constexpr int ListCols = SwimmerRowCells;

// An athlete list placed on the page (twips), in the lists' font.
ListGrid* swimmerList(QWidget* page, const QString& name, const QRect& twips)
{
    auto* list = new ListGrid(page, ListCols, 0);
    list->setObjectName(name);
    list->setGeometry(twipsRect(twips));
    QFont font(Fonts::Gothic);
    font.setPointSizeF(9);
    list->setFont(font);
    return list;
}

// The headings and column widths (in the grids' unit, as the menu's other lists
// have them), the organisation number's column hidden.
void setUpSwimmerList(ListGrid* list, const std::vector<double>& widths)
{
    list->setColumns(kHeadings, widths);
    list->setColumnHidden(ColTeamNo - 1, true);
    // Names sort in the code page's order, which reads as the common kanji are
    // read (伊藤, 井上, 加藤); the dates and numbers sort alike in either order.
    list->setTextOrder(Sjis::compare);
}

} // namespace

RegistrationDataPage::RegistrationDataPage(FormTMENU& m, const QString& objectName) : MenuPage(m, objectName)
{
    FormBuilder f(this);
    f.defaultFont(Fonts::PGothic, 9);
    TitleLabel = f.label(QStringLiteral("TitleLabel"), QStringLiteral("競 技 者 登 録 デ ー タ 作 成 処 理"), {150, 90, 5400, 360})
                 .font(Fonts::Mincho, 12, true);
    NoteLabel = f.label(QStringLiteral("NoteLabel"), QStringLiteral("★　対象ﾃﾞｰﾀを抽出してＦＤに\n     書き出（出力）します。"),
                     {6600, 60, 4200, 480});
    LeftListHeading = f.label(QStringLiteral("LeftListHeading"), QStringLiteral("選手一覧"), {150, 570, 4860, 270}).centred().colour(0xC0E0FF);
    vaSpread1 = swimmerList(this, QStringLiteral("vaSpread1"), {150, 840, 4860, 3720});
    RightListHeading = f.label(QStringLiteral("RightListHeading"), QStringLiteral("提出する選手"), {5850, 570, 4950, 270}).centred().colour(0xFFE0C0);
    vaSpread2 = swimmerList(this, QStringLiteral("vaSpread2"), {5850, 840, 4950, 3720});
    setUpSwimmerList(vaSpread1, {6.75, 8.75, 4.25, 7.75, 4.75, 5.5, 4.0, 9.0, 11.25, 3.0, 5.5});
    setUpSwimmerList(vaSpread2, {6.75, 9.0, 4.5, 7.5, 4.0, 5.5, 3.5, 8.5, 11.75, 3.0, 5.0});

    // The arrows are named for what they do between the two lists.
    cmdAdd = f.button(QStringLiteral("cmdAdd"), QStringLiteral("▶"), {5160, 1320, 570, 420})
                 .tip(QStringLiteral("選択した選手を提出する"))
                 .accessibleName(QStringLiteral("選んだ選手を提出へ"));
    btnAll = f.button(QStringLiteral("btnAll"), QStringLiteral("▶▶"), {5160, 1860, 570, 420})
                 .tip(QStringLiteral("全員を提出する"))
                 .accessibleName(QStringLiteral("全員を提出へ"));
    cmdRe = f.button(QStringLiteral("cmdRe"), QStringLiteral("◀"), {5160, 2640, 570, 420})
                .tip(QStringLiteral("選択した選手を戻す"))
                .accessibleName(QStringLiteral("選んだ選手を一覧へ"));
    btnReAll = f.button(QStringLiteral("btnReAll"), QStringLiteral("◀◀"), {5160, 3180, 570, 420})
                   .tip(QStringLiteral("全員を戻す"))
                   .accessibleName(QStringLiteral("全員を一覧へ"));

    fraZyoken = f.frame(QStringLiteral("fraZyoken"), QStringLiteral("条件"), {150, 4650, 3960, 870});
    FormBuilder z(fraZyoken);
    cmbTouroku = z.combo(QStringLiteral("cmbTouroku"), {150, 330, 2100, 345}).accessibleName(QStringLiteral("条件"));
    cmbTouroku->setEditable(true);
    cmbTouroku->addItems({QStringLiteral("未提出"), QStringLiteral("前回"), QStringLiteral("未提出＋前回")});
    cmdZyoken = z.button(QStringLiteral("cmdZyoken"), QStringLiteral("上記の条件"), {2370, 300, 1440, 405});
    optOff = f.option(QStringLiteral("optOff"), QStringLiteral("異動者表示 OFF"), {300, 5700, 2700, 300});

    DriveCaption = f.label(QStringLiteral("Drive1Caption"), QStringLiteral("ＦＤドライブ"), {4290, 4680, 1500, 255});
    Drive1 = f.folder(QStringLiteral("Drive1"), {4290, 4950, 3210, 345});
    chkIdo = f.check(QStringLiteral("chkIdo"), QStringLiteral("プライベートなデータは書出さない"), {4290, 5430, 3510, 300});

    登録データ作成 = f.button(QStringLiteral("登録データ作成"), QStringLiteral("実　行"), {7740, 4680, 990, 615}).bold(10);
    btnKityu = f.button(QStringLiteral("btnKityu"), QStringLiteral("期中異動"), {8790, 4680, 990, 615}).bold(10);
    btnNendo = f.button(QStringLiteral("btnNendo"), QStringLiteral("年度異動"), {9840, 4680, 990, 615}).bold(10);
    btnIdoPrint = f.button(QStringLiteral("btnIdoPrint"), QStringLiteral("異動願 印刷"), {8790, 5430, 2040, 420});

    Guard::onClick(cmdAdd, this, &RegistrationDataPage::cmdAdd_Click);
    Guard::onClick(cmdRe, this, &RegistrationDataPage::cmdRe_Click);
    Guard::onClick(btnAll, this, &RegistrationDataPage::btnAll_Click);
    Guard::onClick(btnReAll, this, &RegistrationDataPage::btnReAll_Click);
    Guard::onClick(cmdZyoken, this, &RegistrationDataPage::cmdZyoken_Click);
    Guard::onClick(optOff, this, &RegistrationDataPage::optOff_Click);
    Guard::onClick(登録データ作成, this, &RegistrationDataPage::登録データ作成_Click);
    Guard::onClick(btnKityu, this, &RegistrationDataPage::btnKityu_Click);
    Guard::onClick(btnNendo, this, &RegistrationDataPage::btnNendo_Click);
    Guard::onClick(btnIdoPrint, this, &RegistrationDataPage::btnIdoPrint_Click);
    for (ListGrid* list : {vaSpread1, vaSpread2})
        connect(list, &ListGrid::clicked, this, [this, list](int col, int row) { Guard::run([&] { heading_Click(list, col, row); }); });
}

void RegistrationDataPage::emptyLists()
{
    vaSpread2->setMaxRows(0);
    vaSpread1->setMaxRows(0);
}

void RegistrationDataPage::showNumbers(const QHash<qint64, QString>& numbers)
{
    if (numbers.isEmpty())
        return;
    for (ListGrid* list : {vaSpread1, vaSpread2}) {
        const int rows = list->dataRowCount();
        const QStringList seqNos = list->columnTexts(ColSeqNo, 1, rows);
        for (int r = 0; r < seqNos.size(); ++r) {
            bool ok = false;
            const qint64 seqNo = seqNos[r].toLongLong(&ok);
            if (!ok)
                continue;
            if (const auto it = numbers.constFind(seqNo); it != numbers.constEnd())
                list->setText(ColNumber, r + 1, *it);
        }
    }
}

void RegistrationDataPage::showSwimmers(QList<Row> swimmers)
{
    emptyLists();
    if (swimmers.isEmpty())
        return;
    // Every athlete listed, written and sorted takes a while: each step tells the
    // count of the read again, so that a panel showing it keeps the windows painted.
    vaSpread1->setMaxRows(int(swimmers.size()));
    vaSpread2->setMaxRows(int(swimmers.size()));
    WorkProgress::again();
    // Athletes registered neither main nor sub are not offered.
    std::vector<PackedTexts> rows;
    rows.reserve(size_t(swimmers.size()));
    for (Row& row : swimmers)
        if (isOffered(row))
            rows.push_back(std::move(row)); // packed as the list keeps them: taken as they are
    WorkProgress::again();
    // Every row written is white, sub registrations yellow.
    vaSpread1->setBlockBackground(1, 1, ListCols, int(rows.size()), White);
    append(vaSpread1, std::move(rows));
    WorkProgress::again();
    SortAthleteListByName();
}

void RegistrationDataPage::menuLoaded()
{
    cmbTouroku->setCurrentIndex(0);
    // Both lists keep room for every athlete read, those not offered included.
    vaSpread2->setMaxRows(vaSpread1->maxRows());
}

void RegistrationDataPage::paintRow(ListGrid* list, int row, const QColor& c) { list->setBlockBackground(1, row, ListCols, row, c); }

void RegistrationDataPage::append(ListGrid* to, std::vector<PackedTexts> rows)
{
    // A row without text writes nothing: the next one takes its place.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const PackedTexts& r) { return r.isEmpty(); }), rows.end());
    const int t = to->dataRowCount() + 1;
    // The sub registrations among them painted together.
    QList<int> subs;
    for (int i = 0; i < int(rows.size()); ++i)
        if (rows[size_t(i)].at(ColMainSub - 1) == QStringView(u"副"))
            subs.append(t + i);
    to->takeRowTexts(t, std::move(rows));
    to->setRowsBackground(subs, Yellow);
}

void RegistrationDataPage::moveOne(ListGrid* from, ListGrid* to)
{
    const int r = from->activeRow();
    if (r < 1 || Text::trimHalf(from->text(ColSeqNo, r)).isEmpty())
        return;
    append(to, from->moveRowsOut(r, r));
    from->deleteRows(r, 1);
}

void RegistrationDataPage::moveAll(ListGrid* from, ListGrid* to)
{
    const int m = from->dataRowCount();
    if (m == 0)
        return;
    append(to, from->moveRowsOut(1, m));
    from->deleteRows(1, m);
}

void RegistrationDataPage::cmdAdd_Click() { moveOne(vaSpread1, vaSpread2); }
void RegistrationDataPage::cmdRe_Click() { moveOne(vaSpread2, vaSpread1); }
void RegistrationDataPage::btnAll_Click() { moveAll(vaSpread1, vaSpread2); }
void RegistrationDataPage::btnReAll_Click() { moveAll(vaSpread2, vaSpread1); }

void RegistrationDataPage::SortAthleteListByName()
{
    const int last = vaSpread1->dataRowCount();
    if (last > 1)
        vaSpread1->sortRows(1, last, 2);
}

void RegistrationDataPage::cmdZyoken_Click()
{
    if (Progress::running())
        return;
    ConditionMove move;
    {
        // The newest export date is looked up over every athlete (a lookup that
        // takes a while shows the panel), then the rows move: the windows are
        // painted between the steps.
        Progress progress(nullptr, 1);
        const QString lastExport = GetLastExportDate();
        progress.pump();
        // The tests read two columns; the rows that meet them move by their numbers.
        const int last = vaSpread1->dataRowCount();
        move = RowsForCondition(cmbTouroku->currentText(), vaSpread1->columnTexts(ColExportDate, 1, last),
                                vaSpread1->columnTexts(ColTransferred, 1, last), lastExport);
        if (move.named && !move.all && !move.notice) {
            progress.pump();
            append(vaSpread2, vaSpread1->moveRowsOut(move.rows));
            progress.pump();
            vaSpread1->clearRows(move.rows, White);
            progress.pump();
            SortAthleteListByName();
            progress.pump(); // the clicks made while it ran are dropped
        }
    }
    if (move.notice)
        showNotice(*move.notice);
    else if (move.all)
        btnAll_Click();
}

void RegistrationDataPage::optOff_Click()
{
    const int m = vaSpread1->dataRowCount();
    for (int r = 1; r <= m; ++r) {
        if (vaSpread1->text(ColTransferred, r) == QStringLiteral("済")) {
            vaSpread1->clearRows(r, r);
            paintRow(vaSpread1, r, White);
        }
    }
    SortAthleteListByName();
}

void RegistrationDataPage::heading_Click(ListGrid* list, int col, int row)
{
    if (row != 0 || col < 1 || col > 11)
        return;
    const int last = list->dataRowCount();
    if (last > 1)
        list->sortRows(1, last, col);
}

void RegistrationDataPage::runExport(SubmissionExport::Kind kind)
{
    if (Progress::running())
        return;
    // The keys stop at the first row without a number, which at the latest is the
    // row below the last filled one.
    const int last = vaSpread2->dataRowCount();
    const ExportKeys keys = BuildExportKeys(
        last, [&](int r) { return vaSpread2->text(ColSeqNo, r); }, [&](int r) { return vaSpread2->text(ColTeamNo, r); });
    // Without a current organisation record the export says so before anything
    // else (it would write nothing under it anyway).
    if (const auto none = noCurrentTeam(state().CurrentTeamNo)) {
        MsgBox::show(*none);
        return;
    }
    if (keys.isEmpty()) {
        showNotice(SubmissionExport::noSwimmerChosen());
        return;
    }
    const QString folder = Drive1->ensureFolder();
    Notice notice;
    {
        // The panel is painted at once, before the athletes are read; the check of
        // their required values tells this count again while it runs.
        Progress progress(nullptr, 1);
        WorkProgress::report(0, int(keys.size()));
        notice = SubmissionExport::Run(kind, folder, keys, state().CurrentTeamNo, !chkIdo->isChecked(),
                                       state().StartedWithTeamArg);
        progress.pump(); // the clicks made while it ran are dropped
    }
    showNotice(notice);
}

void RegistrationDataPage::登録データ作成_Click() { runExport(SubmissionExport::Kind::Registration); }
void RegistrationDataPage::btnKityu_Click() { runExport(SubmissionExport::Kind::MidYearTransfer); }
void RegistrationDataPage::btnNendo_Click() { runExport(SubmissionExport::Kind::AnnualTransfer); }

void RegistrationDataPage::btnIdoPrint_Click() { Navigation::open(ScreenId::BlankTransferApplication); }
