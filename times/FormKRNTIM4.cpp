/*
 * Shows the four times tables read-only, one per tab page, each page holding a grey caption line,
 * a grid and a navigation bar bound to that grid. The constructor builds the pages from kPages in
 * order. Form_Load then reads all four tables through loadGrids, fills each grid whose table could
 * be read and leaves the others empty, and selects the first page. Two buttons open other screens
 * through Navigation and the third closes the window.
 */
#include "FormKRNTIM4.h"

#include "Fonts.h"
#include "FormBuilder.h"
#include "GridFill.h"
#include "Guard.h"
#include "Navigation.h"
#include "TimesScreens.h"

#include <optional>
#include <QVBoxLayout>

namespace {

// Text of one tab page: its tab caption, which also names its grid and navigator, and the caption
// line shown above its grid.
struct Page {
    const char* tab;
    const char* gridCaption;
};
// Entry i becomes page i, grid i and navigator i, and grid i is filled from read.tables[i], so an
// entry's place decides which table its page shows.
const Page kPages[4] = {
    {"長水路：男子", "Ｔｉｍｍｅｒ　Ｎagisa Union  System  ： KAIRON / Win"},
    {"長水路：女子", "Ｔｉｍｍｅｒ　Ｎagisa Elder Union  System  ： KAIRON / Win"},
    {"短水路：男子", "Ｔｉｍｍｅｒ　Ｎagisa Elder Union  System  ： KAIRON / Win"},
    {"短水路：女子", "Ｔｉｍｍｅｒ　Ｎagisa Elder Union  System  ： KAIRON / Win"},
};

} // namespace

FormKRNTIM4::FormKRNTIM4()
{
    FormBuilder f(this, TimesDb::title(), {8265, 6720});
    nameWindow(QStringLiteral("抽出内容一覧照会"));
    f.background(0xFFFFE0).fixedSingle().centred().defaultFont(Fonts::Gothic, 9);
    Label2 = f.label(QStringLiteral("Label2"), QStringLiteral("大会データ（情報）管理"), {120, 120, 4200, 420})
                 .font(Fonts::PGothic, 12, true).fore(0x0000FF).colour(0xC0FFC0).centred();
    Label3 = f.label(QStringLiteral("Label3"), QStringLiteral("＊　この画面に表示された内容は変更できません。"),
                     {120, 660, 5040, 270}).fore(0xC00000);
    f.shape(QStringLiteral("Shape1"), {5400, 60, 2745, 1065}, 0xC0E0FF, 4);
    Command2 = f.button(QStringLiteral("Command2"), QStringLiteral("記録抽出処理画面"), {5520, 120, 2505, 435});
    Command3 = f.button(QStringLiteral("Command3"), QStringLiteral("記録管理追加・確認画面"), {5520, 630, 2505, 435});

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(twipsRect({105, 1200, 8055, 4935}));
    // Grids are numbered from 1 and navigators from 0, so page 2 gets DBGrid3, DBGrid3.Caption and
    // Data1(2).
    for (int i = 0; i < 4; ++i) {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(4, 4, 4, 4);
        v->setSpacing(2);
        auto* caption = new QLabel(QString::fromUtf8(kPages[i].gridCaption), page);
        caption->setObjectName(QStringLiteral("DBGrid%1.Caption").arg(i + 1));
        caption->setStyleSheet(QStringLiteral("background-color: #C0C0C0; padding: 2px;"));
        v->addWidget(caption);
        // Nothing can be changed here: no editing, adding or deleting.
        DBGrid[i] = new ListGrid(page, 0, 0);
        DBGrid[i]->setObjectName(QStringLiteral("DBGrid%1").arg(i + 1));
        v->addWidget(DBGrid[i], 1);
        const QString tab = QString::fromUtf8(kPages[i].tab);
        // Each grid is named by what it holds with its page's tab, apart from the
        // tab itself (a reader says both as it enters).
        DBGrid[i]->setAccessibleName(QStringLiteral("抽出内容一覧（%1）").arg(tab));
        Data1[i] = new DataNavigator(QStringLiteral("Data1(%1)").arg(i), QStringLiteral("<<") + tab + QStringLiteral(">>"), page);
        Data1[i]->setView(DBGrid[i]);
        v->addWidget(Data1[i]);
        SSTab1->addTab(page, tab);
    }
    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("終 了"), {6600, 6210, 1500, 435});

    Guard::onClick(Command2, this, &FormKRNTIM4::Command2_Click);
    Guard::onClick(Command3, this, &FormKRNTIM4::Command3_Click);
    Guard::onClick(Command1, this, &FormKRNTIM4::Command1_Click);
}

void FormKRNTIM4::Form_Load()
{
    Guard::run([this] { loadGrids(); });
    SSTab1->setCurrentIndex(0);
}

void FormKRNTIM4::loadGrids()
{
    // The four tables are read in one go; the database is let go before the grids
    // show them and before a table that cannot be read is reported.
    TimesTables read = raisingAs(QStringLiteral("FormKRNTIM4::Form_Load"), [] { return readTimesTables(); });
    for (const AppError& e : read.failed)
        Guard::showError(e.withSource(QStringLiteral("FormKRNTIM4::Form_Load")));
    for (int i = 0; i < 4; ++i) {
        const std::optional<GridRows>& rows = read.tables[size_t(i)];
        // A table that could not be read leaves its grid empty and its navigator unmoved; its
        // error was already shown above.
        if (!rows)
            continue;
        showRows(*DBGrid[i], *rows);
        // Each navigator starts on its own table's first row.
        Data1[i]->moveFirst();
    }
}

void FormKRNTIM4::Command2_Click() { Navigation::open(TimesScreenId::Accumulation); }
void FormKRNTIM4::Command3_Click() { Navigation::open(TimesScreenId::Lookup); }
void FormKRNTIM4::Command1_Click() { close(); }
