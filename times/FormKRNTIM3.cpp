#include "FormKRNTIM3.h"

#include "ContestMaster.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "GridFill.h"
#include "Guard.h"
#include "Navigation.h"
#include "TimesScreens.h"

#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The engine's number for a change to a row deleted since it was read.
constexpr int kRecordDeleted = 3167;

QString statusChecking() { return QStringLiteral(" 大会データ(情報）内容確認（チェック）処理中です。"); }
QString noRowsMessage() { return QStringLiteral(" 大会（競技会）データは、登録されていません。（０件データ）"); }

} // namespace

FormKRNTIM3::FormKRNTIM3()
{
    FormBuilder f(this, TimesDb::title(), {9720, 7260});
    nameWindow(QStringLiteral("大会データ（情報）管理"));
    f.background(0xFFFFE0).fixedSingle().centred().defaultFont(Fonts::Gothic, 9);
    Label2 = f.label(QStringLiteral("Label2"), QStringLiteral("大会データ（情報）管理"), {120, 120, 4200, 420})
                 .font(Fonts::PGothic, 12, true).fore(0x0000FF).colour(0xC0FFC0).centred();
    f.label(QStringLiteral("Label3(0)"), QStringLiteral("スケジュールデータ ："), {5280, 180, 2160, 270});
    Label4 = f.display(QStringLiteral("Label4"), {7440, 150, 960, 300}).alignRight().accessibleName(QStringLiteral("スケジュールデータ件数"));
    f.label(QStringLiteral("Label3(1)"), QStringLiteral("件"), {8460, 180, 360, 270});

    Command6 = f.button(QStringLiteral("Command6"), QStringLiteral("大会データ（空白レコード）を追加"), {120, 660, 3480, 450});
    Command7 = f.button(QStringLiteral("Command7"), QStringLiteral("フォーマット"), {3720, 660, 1560, 450});
    Command5 = f.button(QStringLiteral("Command5"), QStringLiteral("データチェック"), {5400, 660, 1800, 450});
    Command4 = f.button(QStringLiteral("Command4"), QStringLiteral("大会ﾃﾞｰﾀ追加操作説明"), {7320, 660, 2280, 450});
    Command2 = f.button(QStringLiteral("Command2"), QStringLiteral("記録抽出処理画面"), {120, 1200, 2520, 450});
    Command3 = f.button(QStringLiteral("Command3"), QStringLiteral("記録管理追加・確認画面"), {2760, 1200, 2520, 450});
    f.label(QStringLiteral("Label3(2)"),
            QStringLiteral("＊　一覧の欄に入力した内容は、その場で登録されます。追加したレコードは一覧の最後に表示されます。"),
            {120, 1740, 9480, 270}).fore(0xC00000);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(twipsRect({120, 2070, 9480, 4110}));

    // Page 0: the grid over its navigation bar.
    auto* page0 = new QWidget;
    auto* v = new QVBoxLayout(page0);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(2);
    auto* caption = new QLabel(
        QStringLiteral("＊　欄を書き換えて Enter キーを押すか別の欄に移ると、その内容が登録されます。"), page0);
    caption->setObjectName(QStringLiteral("DBGrid1.Caption"));
    caption->setStyleSheet(QStringLiteral("background-color: #C0C0C0; padding: 2px;"));
    v->addWidget(caption);
    DBGrid1 = new Grid(page0, 0, 0);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditable(true);
    // Named by what it holds, apart from its page's tab (a reader says both as it
    // enters); the line over it says how an edit is stored.
    DBGrid1->setAccessibleName(QStringLiteral("大会データ一覧（内容変更可能）"));
    DBGrid1->setAccessibleDescription(caption->text());
    connect(DBGrid1, &Grid::edited, this, &FormKRNTIM3::DBGrid1_Edited);
    v->addWidget(DBGrid1, 1);
    Data1 = new DataNavigator(QStringLiteral("Data1"), QStringLiteral("        <<　大会データ　>>"), page0);
    Data1->setView(DBGrid1);
    Data1->setBeforeLast([this] { rereadGrid(); });
    v->addWidget(Data1);
    SSTab1->addTab(page0, QStringLiteral("競技会情報一覧（内容変更可能）"));

    // Page 1: the search.
    auto* page1 = new QWidget;
    FormBuilder p(page1);
    p.defaultFont(Fonts::Gothic, 9);
    p.label(QStringLiteral("Label1(8)"), QStringLiteral("大会番号"), {360, 420, 1080, 270});
    Text1 = p.text(QStringLiteral("Text1"), {1440, 390, 1320, 315}).maxLength(7).centred();
    p.label(QStringLiteral("Label1(1)"), QStringLiteral("（大会番号を入力後、検索実行を押す）"), {2880, 420, 3720, 270});
    Command8 = p.button(QStringLiteral("Command8"), QStringLiteral("検索実行"), {6840, 330, 1680, 435});
    struct Place { int index; int captionIndex; const char* caption; QRect valueRect; };
    const Place places[] = {
        {0, 2, "開 催 日", {1440, 1050, 1800, 315}},
        {1, 20, "日数", {4320, 1050, 720, 315}},
        {2, 9, "大会略称", {1440, 1530, 3600, 315}},
        {3, 10, "大会名称", {1440, 2010, 6000, 315}},
        {4, 11, "プール種", {1440, 2490, 1800, 315}},
    };
    for (const Place& pl : places) {
        const QRect c = pl.index == 1 ? QRect(3480, pl.valueRect.y() + 30, 780, 270)
                                      : QRect(360, pl.valueRect.y() + 30, 1080, 270);
        p.label(QStringLiteral("Label1(%1)").arg(pl.captionIndex), QString::fromUtf8(pl.caption), c);
        Label6[pl.index] = p.display(QStringLiteral("Label6(%1)").arg(pl.index), pl.valueRect);
    }
    Label6[1]->setAlignment(Qt::AlignCenter);
    SSTab1->addTab(page1, QStringLiteral("競技会情報検索"));

    Label1_0 = f.display(QStringLiteral("Label1(0)"), {120, 6300, 7920, 330}).statusLine();
    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("終 了"), {8160, 6240, 1440, 435});

    Guard::onClick(Command6, this, &FormKRNTIM3::Command6_Click);
    Guard::onClick(Command5, this, &FormKRNTIM3::Command5_Click);
    Guard::onClick(Command8, this, &FormKRNTIM3::Command8_Click);
    Guard::onClick(Command2, this, &FormKRNTIM3::Command2_Click);
    Guard::onClick(Command3, this, &FormKRNTIM3::Command3_Click);
    Guard::onClick(Command4, this, &FormKRNTIM3::Command4_Click);
    Guard::onClick(Command7, this, &FormKRNTIM3::Command7_Click);
    Guard::onClick(Command1, this, &FormKRNTIM3::Command1_Click);
    // The tab control takes the focus when a tab is clicked, as the search box
    // receives it from there.
    SSTab1->tabBar()->setFocusPolicy(Qt::StrongFocus);
    SSTab1->tabBar()->installEventFilter(this);
}

// Label4 shows the row count of CONTEST; an empty table is reported (false).
bool FormKRNTIM3::showRowCount()
{
    const int n = ContestMaster::rowCount();
    Label4->setText(QString::number(n));
    if (n == 0)
        notice(noRowsMessage());
    return n > 0;
}

void FormKRNTIM3::Form_Load()
{
    Guard::run([this] {
        if (!showRowCount())
            return;
        bindGrid();
        SSTab1->setCurrentIndex(0);
    });
}

void FormKRNTIM3::bindGrid()
{
    rows_ = raisingAs(QStringLiteral("FormKRNTIM3::Form_Load"), [] { return ContestMaster::gridRows(); });
    showRows(*DBGrid1, rows_);
    DBGrid1->setColumnHidden(int(rows_.fields.indexOf(QStringLiteral("KeyNo"))), true);
    Data1->moveFirst();
}

void FormKRNTIM3::rereadGrid()
{
    if (rows_.fields.isEmpty())
        return;
    Guard::run([this] {
        rows_ = raisingAs(QStringLiteral("FormKRNTIM3::Data1"), [] { return ContestMaster::gridRows(); });
        showRows(*DBGrid1, rows_);
    });
}

// A typed cell is stored at once. The data check deletes rows without refreshing
// the grid: a change to such a row is refused with a report, and the grid keeps
// showing the row as it was; a value the database refuses is reported too, the
// cell showing the stored value again.
void FormKRNTIM3::DBGrid1_Edited(int col, int row)
{
    QVariant& stored = rows_.rows[size_t(row - 1)][col - 1];
    const QVariant key = rows_.rows[size_t(row - 1)][rows_.fields.indexOf(QStringLiteral("KeyNo"))];
    const QString typed = DBGrid1->text(col, row);
    const auto refuse = [&](const AppError& e) {
        DBGrid1->setText(col, row, stored.isNull() ? QString() : stored.toString());
        // A button that ended the edit does not act on the refused value.
        DBGrid1->refuseEdit();
        Guard::showError(e.withSource(QStringLiteral("FormKRNTIM3::DBGrid1")));
    };
    if (!ContestMaster::isStored(key)) {
        refuse(AppError(kRecordDeleted, QStringLiteral("レコードは削除されています。")));
        return;
    }
    try {
        ContestMaster::setField(key, rows_.fields[col - 1], typed);
    } catch (const AppError& e) {
        refuse(e);
        return;
    }
    stored = typed;
}

bool FormKRNTIM3::eventFilter(QObject* watched, QEvent* e)
{
    // The tab control hands the focus on to the search box, whichever page is
    // showing: a code typed on the list's page goes into the search box, found there
    // on its page. A click on a tab focuses the tab control before it changes the
    // page, so the hand-over waits until the page has changed. Reached by Tab or
    // Shift+Tab, the tab control keeps the focus, so that the keys go on to the
    // list and its buttons.
    const auto byTab = [e] {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason;
    };
    if (watched == SSTab1->tabBar() && e->type() == QEvent::FocusIn && !byTab()) {
        QTimer::singleShot(0, Text1, [t = Text1, bar = SSTab1->tabBar()] {
            if (bar->hasFocus())
                t->setFocus(Qt::OtherFocusReason);
        });
    }
    return TimesScreen::eventFilter(watched, e);
}

void FormKRNTIM3::Command6_Click()
{
    const std::optional<QString> unconfirmed = ContestMaster::addTemplateRow();
    // The count and the grid show the row added, the grid as its current row for
    // the user to edit (bound now when the table was empty at load), also when the
    // disk did not confirm its saving: the row is there, and adding it again would
    // make two.
    Label4->setText(QString::number(ContestMaster::rowCount()));
    if (rows_.fields.isEmpty())
        bindGrid();
    Data1->moveLast();
    notice(unconfirmed ? *unconfirmed
                       : QStringLiteral(" 大会（競技会）ﾃﾞｰﾀの雛型ﾚｺｰﾄﾞを１件追加しました。内容を変更して下さい。"));
}

void FormKRNTIM3::Command5_Click()
{
    // The status line never says that the check runs once it has stopped: where it
    // stops at a finding, it says what the box said; a check ended by a deletion
    // leaves it empty.
    Label1_0->setText(statusChecking());
    if (!showRowCount()) {
        Label1_0->setText(noRowsMessage());
        return;
    }
    const auto r = ContestMaster::dataCheck([](const QString& fault) {
        notice(fault);
        return MsgBox::question(ContestMaster::deleteQuestion(), MsgBox::YesNo, TimesDb::title()) == MsgBox::AnsYes;
    });
    switch (r.outcome) {
    case ContestMaster::CheckResult::Empty:
        notice(noRowsMessage());
        Label1_0->setText(noRowsMessage());
        break;
    case ContestMaster::CheckResult::Deleted:
        Label1_0->clear();
        break;
    case ContestMaster::CheckResult::Duplicate:
        notice(ContestMaster::duplicateMessage(r.duplicateCode), QStringLiteral("KAIRON/Win-Tim"));
        Label1_0->setText(ContestMaster::duplicateMessage(r.duplicateCode));
        break;
    case ContestMaster::CheckResult::Kept:
        // The rows answered No remain as they are: the check says so instead of
        // finding no problem.
        notice(ContestMaster::keptMessage(r.keptRows));
        Label1_0->setText(ContestMaster::keptMessage(r.keptRows));
        break;
    case ContestMaster::CheckResult::Clean:
        notice(QStringLiteral(" 登録されている大会データには、特に問題はありません。　"));
        Label1_0->setText(QStringLiteral(" 大会データ(情報）内容確認（チェック）処理を終了しました。"));
        break;
    }
}

void FormKRNTIM3::Command8_Click()
{
    Label1_0->setText(QStringLiteral("大会番号より大会情報を検索処理中です。"));
    const auto r = ContestMaster::search(Text1->text());
    if (!r.row) {
        // A code refused is told on the status line too; nothing found empties it.
        notice(r.message);
        if (r.refused)
            Label1_0->setText(r.message);
        else
            Label1_0->clear();
        return;
    }
    Label6[0]->setText(r.row->date);
    Label6[1]->setText(r.row->days);
    Label6[2]->setText(r.row->shortName);
    Label6[3]->setText(r.row->name);
    if (const auto pool = TimesDb::poolName(r.row->pool))
        Label6[4]->setText(*pool);
    Label1_0->setText(QStringLiteral("　大会番号より大会情報を検索処理を終了しました。"));
}

void FormKRNTIM3::Command2_Click() { Navigation::open(TimesScreenId::Accumulation); }
void FormKRNTIM3::Command3_Click() { Navigation::open(TimesScreenId::Lookup); }
void FormKRNTIM3::Command4_Click() { Navigation::open(TimesScreenId::ContestsHelp); }
void FormKRNTIM3::Command7_Click() { Navigation::open(TimesScreenId::ContestFormat); }
void FormKRNTIM3::Command1_Click() { close(); }
