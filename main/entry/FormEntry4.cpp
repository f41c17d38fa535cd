#include "FormEntry4.h"

#include "RelayCodes.h"

#include "Fonts.h"
#include "FormBuilder.h"
#include "Grid.h"
#include "Guard.h"
#include "Keyboard.h"
#include "Messages.h"
#include "MsgBox.h"
#include "Navigation.h"
#include "RelayEntries.h"
#include "RelayTimes.h"
#include "ScreenIds.h"
#include "State.h"
#include "Text.h"

#include <QHeaderView>

namespace {

QString title() { return warningBoxTitle(); }

QString hintText()
{
    return QStringLiteral("※ 種目～TIMEを入力後、実行を押して下さい。　　　　　　　　  種目が選択されていない場合、登録対象にはなりません。");
}

QString busyText() { return QStringLiteral("処理中です。しばらくお待ちください。"); }

} // namespace

FormEntry4::FormEntry4()
{
    FormBuilder f(this, caption(), {11700, 8340});
    f.fixedSingle(/*controlBox*/ false).centred().background(0xE0E0E0);
    f.defaultFont(Fonts::PGothic, 9);

    Label2 = f.label(QStringLiteral("Label2"), QStringLiteral("競 技 会 エ ン ト リ ー（リレー） 処 理"), {120, 120, 11460, 480})
                 .bold(14).centred().colour(0x000080).fore(0xFFFFFF);
    Label8 = f.label(QStringLiteral("Label8"), QStringLiteral("大 会 番 号   ："), {240, 780, 1500, 300});
    Label7 = f.display(QStringLiteral("Label7"), {1800, 750, 1500, 330}).colour(0xFFFFFF);
    Label10 = f.label(QStringLiteral("Label10"), QStringLiteral("ｴﾝﾄﾘｰ数："), {3600, 780, 1000, 300}).alignRight();
    Label9 = f.display(QStringLiteral("Label9"), {4680, 750, 720, 330}).alignRight().colour(0xFFFFFF);
    Label4 = f.label(QStringLiteral("Label4"), QStringLiteral("参加団体名　："), {240, 1200, 1500, 300});
    Label11 = f.display(QStringLiteral("Label11"), {1800, 1170, 5400, 330}).colour(0xFFFFFF);

    // The relay teams, not the organisation's caption above them.
    vaSpread1 = f.grid(QStringLiteral("vaSpread1"), {240, 1620, 9180, 5640}, 7, MaxRows)
                    .font(Fonts::Gothic, 9)
                    .accessibleName(QStringLiteral("リレーエントリー"));
    const QStringList headers = {QStringLiteral("種目"),     QStringLiteral("性別"),   QStringLiteral("クラス"),
                                 QStringLiteral("距離"),     QStringLiteral("チーム名"), QStringLiteral("電光用"),
                                 QStringLiteral("タイム")};
    const double widths[] = {9.5, 7, 6.75, 8.25, 13.5, 11.5, 9.5};
    for (int c = 1; c <= 7; ++c) {
        vaSpread1->setHeader(c, headers[c - 1]);
        vaSpread1->setColumnWidthChars(c, widths[c - 1]);
    }
    vaSpread1->setEditable(true);
    // The words of the codes a relay team is stored with, after the blank choice.
    const auto words = [](RelayCodes::Column column, QString blank, std::initializer_list<const char*> codes) {
        QStringList out{blank};
        for (const char* c : codes)
            out << RelayCodes::word(column, QString::fromLatin1(c));
        return out;
    };
    vaSpread1->setListColumn(ColKind, words(RelayCodes::Column::Kind, QStringLiteral("   "), {"6", "7"}));
    vaSpread1->setListColumn(ColSex, words(RelayCodes::Column::Sex, QStringLiteral("　"), {"1", "2", "3"}));
    vaSpread1->setListColumn(ColDistance, words(RelayCodes::Column::Distance, QStringLiteral("   "), {"4", "5", "6"}));
    vaSpread1->setByteLimit(ColClass, 4);
    vaSpread1->setByteLimit(ColTeamName, 12);
    vaSpread1->setByteLimit(ColBoardName, 12);
    vaSpread1->setByteLimit(ColTime, 16);
    vaSpread1->verticalHeader()->setDefaultSectionSize(20);

    Command5 = f.button(QStringLiteral("Command5"), QStringLiteral("Time 一括削除"), {9660, 1620, 1800, 600}).bold();
    Command4 = f.button(QStringLiteral("Command4"), QStringLiteral("ALL - CLEAR"), {9660, 2400, 1800, 600}).bold();
    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("実 行"), {9660, 5760, 1800, 660}).bold(11).colour(0xC0FFC0);
    Command2 = f.button(QStringLiteral("Command2"), QStringLiteral("終 了"), {9660, 6600, 1800, 660}).bold(11).colour(0xFFC0C0);

    Label1 = f.display(QStringLiteral("Label1"), {240, 7500, 11220, 600}).wrap().fore(0x0000C0).statusLine();

    // The change event is handled once the cell's edit has ended, so that a box it
    // shows does not interrupt the grid's own editing. "実 行" handles the changes
    // still waiting before it reads the grid.
    connect(vaSpread1, &Grid::edited, this, [this](int c, int r) {
        pendingChanges_.push_back({c, r});
        QMetaObject::invokeMethod(this, [this] { Guard::run([this] { runPendingChanges(); }); }, Qt::QueuedConnection);
    });
    // Every button ends the edit under way and handles the changes still waiting
    // before it acts; a refused time keeps it from acting, and the grid holds what
    // is not saved.
    vaSpread1->setEditEndHandler([this] {
        if (runPendingChanges()) {
            UnsavedFlag = -1;
            vaSpread1->refuseEdit();
        }
    });
    connect(vaSpread1, &Grid::clicked, this, [this](int c, int r) { Guard::run([&] { vaSpread1_Click(c, r); }); });
    Guard::onClick(Command1, this, &FormEntry4::Command1_Click);
    Guard::onClick(Command2, this, &FormEntry4::Command2_Click);
    Guard::onClick(Command4, this, &FormEntry4::Command4_Click);
    Guard::onClick(Command5, this, &FormEntry4::Command5_Click);
    Keyboard::tabOrderByLayout(this);
}

void FormEntry4::Form_Load()
{
    const ProgramState& s = state();
    // A load that fails says so in a box of its own; the screen opens all the same.
    Guard::run([&] {
        const std::vector<RelayGridRow> rows = RelayEntries::RelayLoad(s.CurrentTeamNo);
        int r = 0;
        for (const RelayGridRow& row : rows) {
            if (++r > MaxRows)
                break;
            vaSpread1->setText(ColKind, r, row.kind);
            vaSpread1->setText(ColSex, r, row.sex);
            vaSpread1->setText(ColClass, r, row.classCode);
            vaSpread1->setText(ColDistance, r, row.distance);
            vaSpread1->setText(ColTeamName, r, row.teamName);
            vaSpread1->setText(ColBoardName, r, row.boardName);
            vaSpread1->setText(ColTime, r, row.time);
        }
        vaSpread1->setActiveCell(ColKind, 1);
        Label11->setText(s.TeamName);
        Label7->setText(s.CompetitionNo);
        Label9->setText(QString::number(std::min<int>(int(rows.size()), MaxRows)));
        Label1->setText(hintText());
        UnsavedFlag = 0;
    }, Guard::Box{MsgBox::NoIcon, {}, QStringLiteral("FormLoadに失敗しました")});
}

std::vector<RelayGridRow> FormEntry4::usedRows() const
{
    std::vector<RelayGridRow> rows;
    const int used = vaSpread1->dataRowCount();
    for (int r = 1; r <= used; ++r)
        rows.push_back({vaSpread1->text(ColKind, r), vaSpread1->text(ColSex, r), vaSpread1->text(ColClass, r),
                        vaSpread1->text(ColDistance, r), vaSpread1->text(ColTeamName, r),
                        vaSpread1->text(ColBoardName, r), vaSpread1->text(ColTime, r)});
    return rows;
}

void FormEntry4::vaSpread1_Change(int col, int row)
{
    const ProgramState& s = state();
    switch (col) {
    case ColKind:
        // A team that gets its kind takes the organisation's names where it has none.
        if (!Text::trimHalf(vaSpread1->text(ColKind, row)).isEmpty()) {
            if (Text::trimHalf(vaSpread1->text(ColTeamName, row)).isEmpty())
                vaSpread1->setText(ColTeamName, row, s.TeamShortName);
            if (Text::trimHalf(vaSpread1->text(ColBoardName, row)).isEmpty())
                vaSpread1->setText(ColBoardName, row, s.TeamBoardName);
        }
        break;
    case ColClass:
        vaSpread1->setText(ColClass, row, RelayEntries::paddedClass(vaSpread1->text(ColClass, row)));
        break;
    case ColTeamName: {
        const QString name = RelayEntries::compactTeamName(vaSpread1->text(ColTeamName, row));
        if (name.size() <= 6)
            vaSpread1->setText(ColTeamName, row, name);
        else
            MsgBox::show(QStringLiteral("チーム名は 6文字以内で入力してください。"), MsgBox::OK, MsgBox::Information);
        break;
    }
    case ColTime:
        timeChanged(row);
        break;
    default:
        break;
    }
}

bool FormEntry4::runPendingChanges()
{
    bool timeRefused = false;
    while (!pendingChanges_.empty()) {
        const CellRef cell = pendingChanges_.front();
        pendingChanges_.erase(pendingChanges_.begin());
        if (cell.col == ColTime)
            timeRefused = timeChanged(cell.row) || timeRefused;
        else
            vaSpread1_Change(cell.col, cell.row);
    }
    return timeRefused;
}

bool FormEntry4::timeChanged(int row)
{
    QString time = vaSpread1->text(ColTime, row);
    if (NormalizeRelayTime(time)) {
        MsgBox::show(RelayEntries::malformedTime());
        vaSpread1->setText(ColTime, row, QString());
        vaSpread1->setActiveCell(ColTime, row);
        return true;
    }
    if (Text::trimHalf(time).isEmpty())
        return false;
    const RelayLimitCheck check =
        CheckRelayLimitTime(time, vaSpread1->text(ColKind, row), vaSpread1->text(ColSex, row), state().CompetitionCourse,
                            vaSpread1->text(ColDistance, row));
    if (check.refused) {
        MsgBox::show(RelayEntries::timeUnderLimit(check.limit));
        vaSpread1->setText(ColTime, row, QString());
        return true;
    }
    vaSpread1->setText(ColTime, row, time);
    return false;
}

void FormEntry4::vaSpread1_Click(int col, int row)
{
    if (row != 0)
        return;
    vaSpread1->sortRows(1, vaSpread1->dataRowCount(), col);
}

void FormEntry4::Command1_Click()
{
    // The cell being typed in is left first, and every cell left is handled as its
    // change event handles it, whatever order the events came in: a refused time
    // stops the save with its cell emptied. (The guard of the button has ended the
    // edit already; a time refused there has kept the save from starting.)
    if (!vaSpread1->commitEdit()) {
        UnsavedFlag = -1;
        Label1->clear();
        return;
    }
    const ProgramState& s = state();
    if (s.CompetitionNo.isEmpty()) {
        MsgBox::show(QStringLiteral("大会番号が設定されていません。\r基本環境設定で大会コードを設定してください。"), MsgBox::OK,
                     MsgBox::Exclamation, title());
        return;
    }
    const std::vector<RelayGridRow> rows = usedRows();
    const RelayEntries::SaveScope scope = RelayEntries::scopeOf(rows);
    if (!scope.anyKind) {
        MsgBox::show(QStringLiteral("登録するデータがありません。"), MsgBox::OK, MsgBox::Exclamation, title());
        Label1->clear();
        return;
    }
    if (!scope.firstHasKind) {
        MsgBox::show(QStringLiteral("1件目の種目を選んでください。"), MsgBox::OK, MsgBox::Exclamation, title());
        UnsavedFlag = -1;
        Label1->clear();
        return;
    }
    const int n = scope.count;
    if (scope.kindsBelow) {
        const int answer = MsgBox::show(QString::number(n) + QStringLiteral(" 件目より下のデータは登録対象になりません。\r よろしいですか？"),
                                        MsgBox::YesNo, MsgBox::Exclamation, title());
        // No: nothing is written, the stored teams stay and the grid is left as it
        // is for the user to mend.
        if (answer != MsgBox::AnsYes) {
            UnsavedFlag = -1;
            Label1->clear();
            return;
        }
    }

    Label1->setText(busyText());
    Outcome refusal;
    // A failure replaces nothing: the stored teams are as they were before the save.
    if (Guard::run([&] { refusal = RelayEntries::RelaySave(s.CurrentTeamNo, s.CompetitionNo, s.CompetitionCourse, rows, n); },
                   Guard::Box{}, [this] { Label1->clear(); }))
        return;
    if (refusal) {
        MsgBox::show(*refusal);
        UnsavedFlag = -1;
        Label1->clear();
        return;
    }
    MsgBox::show(QStringLiteral(" リレーを登録しました。\r 有効なリレーエントリーデータ： ") + QString::number(n) +
                     QStringLiteral(" 件 "),
                 MsgBox::OK, MsgBox::Information, title());
    Label1->clear();
    UnsavedFlag = 0;
    Label9->setText(QString::number(n));
}

void FormEntry4::Command2_Click()
{
    if (UnsavedFlag == -1) {
        const int answer = MsgBox::show(QStringLiteral("未登録データが存在します。\r終了してもよろしいですか？"), MsgBox::YesNo,
                                        MsgBox::Exclamation, title());
        if (answer == MsgBox::AnsNo)
            return;
    }
    // The individual entry screen loads afresh; should it not come up, this screen stays.
    if (Navigation::open(ScreenId::Entry))
        Forms::unload(*this);
}

void FormEntry4::Command4_Click()
{
    const int answer = MsgBox::show(
        QStringLiteral("    エントリーオールクリアーが押されました、クリアーします。よろしいですか？　　　"), MsgBox::YesNo,
        MsgBox::Question, title());
    if (answer != MsgBox::AnsYes)
        return;
    const ProgramState& s = state();
    // A failure leaves the grid as it is (the guard shows the standard box).
    RelayEntries::RelayClear(s.CurrentTeamNo, s.CompetitionNo);
    vaSpread1->clearRows(1, vaSpread1->dataRowCount());
}

void FormEntry4::Command5_Click()
{
    const int answer = MsgBox::show(QStringLiteral("エントリータイムを一括でクリアーします。よろしいですか？"), MsgBox::YesNo,
                                    MsgBox::Question, title());
    if (answer != MsgBox::AnsYes)
        return;
    const int used = vaSpread1->dataRowCount();
    for (int r = 1; r <= used; ++r)
        vaSpread1->setText(ColTime, r, QString());
}
