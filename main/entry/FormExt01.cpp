/*
 * Builds the extended-functions launcher, whose tiles sit in three coloured frames on the first
 * tab page. A tile does not act by itself: its click sets pressed_, programmatically clicks the
 * hidden "画面表示" button of its frame, and that button's handler runs only the action paired with
 * pressed_, after which the tile is marked as last used. Most actions set ReturnScreen to
 * ExtendedFunctions and hide this screen only when the target screen comes up, so this screen
 * stays loaded behind it. Form_Load clears the bulk-entry list positions, disables its move
 * buttons and returns to the launcher page; the end button opens the opening screen and unloads
 * this one.
 */
#include "FormExt01.h"

#include "SwimmerPage.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "FormMAIN1.h"
#include "Guard.h"
#include "Keyboard.h"
#include "Navigation.h"
#include "PrintScreens.h"
#include "RegistrationScreens.h"
#include "ScreenIds.h"
#include "State.h"
#include "TeamLoaders.h"

#include <QHash>

namespace {

// A tile: a button that opens its screen; the frame's hidden button acts on the
// tile being pressed.
QPushButton* tile(FormBuilder& f, const QString& name, const QString& caption, const QRect& r)
{
    // The caption set here is also what the duplicate-caption pass in buildLauncher counts, so two
    // tiles with equal text get their frame added to their spoken name.
    return f.button(name, caption, r).bold(10);
}

// The words a screen reader says after the name of the tile last used, which the
// screen shows by its colour.
const QString kLastUsed = QStringLiteral("前回使用した機能");

// A green triangle between steps of the Frame3 flow; it carries a spoken name so that it is read
// as a step rather than as a symbol.
QLabel* arrow(FormBuilder& f, const QString& name, const QRect& r)
{
    return f.label(name, QStringLiteral("▼"), r).centred().fore(0x008000).size(14).accessibleName(QStringLiteral("次へ"));
}

} // namespace

// Both tab pages and the end button are built before tabOrderByLayout runs, because that call
// orders only widgets that already exist.
FormExt01::FormExt01()
{
    FormBuilder f(this, caption(), {11520, 8520});
    f.fixedSingle(/*controlBox*/ false).centred().background(0xC0FFFF);
    f.defaultFont(Fonts::PGothic, 9);

    Label9 = f.label(QStringLiteral("Label9"), QStringLiteral("ＫＡＩＲＯＮ / Ｗｉｎ 拡張機能"), {120, 60, 11280, 540})
                 .bold(16).centred().fore(0x0000FF);
    SSTab1 = f.tabs(QStringLiteral("SSTab1"), {QStringLiteral("目的別処理メニュー"), QStringLiteral("種目別競技者選択ｴﾝﾄﾘｰ")},
                    {120, 660, 11280, 6960});
    buildLauncher(SSTab1->widget(0));
    buildBulkEntry(SSTab1->widget(1));

    // The end button sits on its own panel outside the tabs, so it can be reached from either
    // page.
    auto panel = f.panel(QStringLiteral("Picture1"), {9240, 7740, 2160, 660});
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, QColor::fromRgb(0xC0C0FF));
    panel->setPalette(p);
    // A builder on the panel places the button relative to the panel, not to the form.
    Command1 = FormBuilder(panel).button(QStringLiteral("Command1"), QStringLiteral("終 了"), {120, 60, 1920, 540}).bold(11);
    Guard::onClick(Command1, this, &FormExt01::Command1_Click);
    Keyboard::tabOrderByLayout(this);
}

void FormExt01::buildLauncher(QWidget* page)
{
    FormBuilder t(page);
    t.defaultFont(Fonts::PGothic, 9);

    // 競技者登録関連: on the left (0), (5), (6), (8), on the right (1) to (4).
    Frame1 = t.frame(QStringLiteral("Frame1"), QStringLiteral("競技者登録関連"), {120, 120, 5520, 3120});
    // Each frame has its own builder, so tile rectangles are relative to the frame and the
    // background colour applies only inside it.
    FormBuilder g1(Frame1);
    g1.background(0xFFE0C0);
    g1.defaultFont(Fonts::PGothic, 9);
    const struct {
        int index;
        const char* caption;
        int col, row;
    } tiles4[] = {{0, "競技者情報入力", 0, 0}, {5, "学年一括更新", 0, 1}, {6, "氏名一括編集", 0, 2}, {8, "登録費等・設定", 0, 3},
                  {1, "入力データ保存", 1, 0}, {2, "入力データ復元", 1, 1}, {3, "エントリー初期化", 1, 2},
                  {4, "システム初期化", 1, 3}};
    // Position from column and row, e.g. index 8 at column 0, row 3 gives x = 180 and y = 360 + 3
    // × 660 = 2340, and column 1 gives x = 2880; no entry has index 7, so Option4[7] stays null.
    for (const auto& d : tiles4)
        Option4[size_t(d.index)] = tile(g1, QStringLiteral("Option4(%1)").arg(d.index), QString::fromUtf8(d.caption),
                                        {180 + d.col * 2700, 360 + d.row * 660, 2520, 540});
    // Hidden but still clickable: tileClicked calls click() on it in code, which fires its
    // handler.
    Command2 = g1.button(QStringLiteral("Command2"), QStringLiteral("画面表示"), {180, 2700, 1200, 300}).visible(false);

    // データ作成／連携関連: on the left (0), (5), (1), on the right (2), (3), (4).
    Frame2 = t.frame(QStringLiteral("Frame2"), QStringLiteral("データ作成／連携関連"), {120, 3360, 5520, 2760});
    FormBuilder g2(Frame2);
    g2.background(0xFFFFC0);
    g2.defaultFont(Fonts::PGothic, 9);
    const struct {
        int index;
        const char* caption;
        int col, row;
    } tiles5[] = {{0, "競技者登録ＦＤ作成", 0, 0}, {5, "登録費等・設定", 0, 1}, {1, "エントリーＦＤ作成", 0, 2},
                  {2, "旧－＞ﾃﾞｰﾀ取込", 1, 0}, {3, "ｴﾝﾄﾘｰＦＤ確認１", 1, 1}, {4, "ｴﾝﾄﾘｰＦＤ確認２", 1, 2}};
    for (const auto& d : tiles5)
        Option5[size_t(d.index)] = tile(g2, QStringLiteral("Option5(%1)").arg(d.index), QString::fromUtf8(d.caption),
                                        {180 + d.col * 2700, 360 + d.row * 660, 2520, 540});
    Command3 = g2.button(QStringLiteral("Command3"), QStringLiteral("画面表示"), {180, 2340, 1200, 300}).visible(false);

    // 初期～競技者登録データ作成: a flow from top to bottom.
    Frame3 = t.frame(QStringLiteral("Frame3"), QStringLiteral("初期～競技者登録データ作成"), {5760, 120, 5280, 6000});
    FormBuilder g3(Frame3);
    g3.background(0xC0FFC0);
    g3.defaultFont(Fonts::PGothic, 9);
    // Frame3 tiles are placed one by one along the flow; no tile is made for index 6, so
    // Option6[6] stays null.
    Option6[0] = tile(g3, QStringLiteral("Option6(0)"), QStringLiteral("登録団体情報入力"), {180, 330, 2400, 540});
    g3.label(QStringLiteral("Label1"), QStringLiteral("登録団体情報の入力を行う。"), {2700, 390, 2460, 420}).wrap();
    arrow(g3, QStringLiteral("Image1"), {1080, 870, 600, 300});
    Option6[1] = tile(g3, QStringLiteral("Option6(1)"), QStringLiteral("競技者情報入力"), {180, 1170, 2400, 540});
    g3.label(QStringLiteral("Label2"), QStringLiteral("競技者（選手）登録情報の入力を行う。"), {2700, 1170, 2460, 540}).wrap();
    arrow(g3, QStringLiteral("Image2"), {1080, 1710, 600, 300});
    g3.label(QStringLiteral("Label3"), QStringLiteral("情報をﾌﾟﾘﾝﾀｰに出力して内容確認"), {1740, 1740, 3360, 270});
    Option6[3] = tile(g3, QStringLiteral("Option6(3)"), QStringLiteral("登録費等・設定"), {180, 2040, 4920, 540});
    arrow(g3, QStringLiteral("Image3"), {1080, 2580, 600, 300});
    arrow(g3, QStringLiteral("Image4"), {3720, 2580, 600, 300});
    g3.label(QStringLiteral("Label4"), QStringLiteral("ｴﾝﾄﾘｰ"), {180, 2610, 900, 270});
    g3.label(QStringLiteral("Label5"), QStringLiteral("競技者登録"), {2820, 2610, 900, 270});
    Option6[4] = tile(g3, QStringLiteral("Option6(4)"), QStringLiteral("競技会エントリー"), {180, 2880, 2340, 540});
    Option6[5] = tile(g3, QStringLiteral("Option6(5)"), QStringLiteral("ＦＤの作成処理"), {180, 3600, 2340, 540});
    Option6[7] = tile(g3, QStringLiteral("Option6(7)"), QStringLiteral("登録データ作成"), {2760, 3600, 2340, 540});
    g3.label(QStringLiteral("Image5"), QStringLiteral("ＦＤ"), {1020, 4200, 720, 420}).centred().bold().border().colour(0xFFFFFF);
    g3.label(QStringLiteral("Image6"), QStringLiteral("ＦＤ"), {3600, 4200, 720, 420}).centred().bold().border().colour(0xFFFFFF);
    arrow(g3, QStringLiteral("Image7"), {1080, 4620, 600, 300});
    arrow(g3, QStringLiteral("Image8"), {3660, 4620, 600, 300});
    Option6[2] = tile(g3, QStringLiteral("Option6(2)"), QStringLiteral("印刷：登録（入力）内容確認"), {180, 4980, 4920, 540});
    Command6 = g3.button(QStringLiteral("Command6"), QStringLiteral("画面表示"), {180, 5580, 1200, 300}).visible(false);

    // A work offered in more than one frame is said with its frame, so that a
    // listener tells its tiles apart.
    QHash<QString, int> offered;
    // Two passes over all three frames: the first counts each caption, and the second renames
    // every button counted more than once. For example, "登録費等・設定" occurs in all three frames, so
    // in Frame1 it is spoken as "登録費等・設定（競技者登録関連）"; the three hidden "画面表示" buttons are counted
    // too.
    for (QGroupBox* frame : {Frame1, Frame2, Frame3})
        for (const QPushButton* b : frame->findChildren<QPushButton*>())
            ++offered[b->text()];
    for (QGroupBox* frame : {Frame1, Frame2, Frame3})
        for (QPushButton* b : frame->findChildren<QPushButton*>())
            if (offered.value(b->text()) > 1)
                b->setAccessibleName(QStringLiteral("%1（%2）").arg(b->text(), frame->title()));

    // A generic lambda serves all three arrays of different sizes; it skips the null slots and
    // captures each button by value for its handler.
    auto connectTiles = [this](auto& tiles) {
        for (QPushButton* b : tiles)
            if (b)
                connect(b, &QPushButton::clicked, this, [this, b] { tileClicked(b); });
    };
    connectTiles(Option4);
    connectTiles(Option5);
    connectTiles(Option6);
    Guard::onClick(Command2, this, &FormExt01::Command2_Click);
    Guard::onClick(Command3, this, &FormExt01::Command3_Click);
    Guard::onClick(Command6, this, &FormExt01::Command6_Click);
}

void FormExt01::Form_Load()
{
    // After loading nothing is picked in either list, so the buttons that move athletes between
    // them start disabled.
    list3Position = -1;
    list4Position = -1;
    btnAllRe->setEnabled(false);
    btnEnt->setEnabled(false);
    btnRe->setEnabled(false);
    SSTab1->setCurrentIndex(0);
}

// ---- the launcher ------------------------------------------------------------------------------

void FormExt01::tileClicked(QPushButton* tile)
{
    // The frame's hidden button acts on the tile being pressed; the tile is then
    // marked as the one last used.
    QWidget* frame = tile->parentWidget();
    // The frame is found from the tile's parent; any tile whose parent is neither Frame1 nor
    // Frame2 goes to Command6.
    QPushButton* show = frame == Frame1 ? Command2 : frame == Frame2 ? Command3 : Command6;
    // pressed_ is set only for the length of the synchronous click(), so a click of a hidden
    // button from anywhere else matches no tile and does nothing.
    pressed_ = tile;
    show->click();
    pressed_ = nullptr;
    // The mark follows the action, whether or not the screen came up.
    mark(tile);
}

void FormExt01::mark(QPushButton* tile)
{
    // Every tile in the three arrays is reset first, so only one tile is marked at a time.
    auto reset = [](auto& tiles) {
        for (QPushButton* b : tiles)
            if (b) {
                b->setStyleSheet(QString());
                b->setAccessibleDescription(QString());
            }
    };
    reset(Option4);
    reset(Option5);
    reset(Option6);
    // Formats the colour as six zero-padded hex digits: 0xC0C0FF gives "background-color:
    // #c0c0ff;".
    tile->setStyleSheet(QStringLiteral("background-color: #%1;").arg(MarkColour, 6, 16, QLatin1Char('0')));
    tile->setAccessibleDescription(kLastUsed);
}

void FormExt01::showFrameTiles(const std::vector<std::pair<QPushButton*, std::function<void()>>>& tiles)
{
    // The listed tiles are distinct, so at most one action runs; the null check keeps an empty
    // slot from matching a null pressed_.
    for (const auto& [tile, action] : tiles)
        if (tile && tile == pressed_)
            action();
}

void FormExt01::Command2_Click()
{
    // Pairs by tile index, not by position on screen; the other pairs open a (page, tab) of the
    // system menu.
    showFrameTiles({{Option4[0], [this] { openRegistration(true); }},
                    {Option4[1], [this] { openSystemMenu(1, 0); }},
                    {Option4[2], [this] { openSystemMenu(1, 1); }},
                    {Option4[3], [this] { openSystemMenu(1, 2); }},
                    {Option4[4], [this] { openSystemMenu(1, 3); }},
                    {Option4[5], [this] { openSystemMenu(2, 0); }},
                    {Option4[6], [this] { openSystemMenu(2, 1); }},
                    {Option4[8], [this] { openScreen(ScreenId::Fees); }}});
}

void FormExt01::Command3_Click()
{
    showFrameTiles({{Option5[0], [this] { openSystemMenu(0, 0); }},
                    {Option5[1], [this] { openSystemMenu(0, 1); }},
                    {Option5[2], [this] { openSystemMenu(3, 1); }},
                    {Option5[3], [this] { openSystemMenu(4, 0); }},
                    {Option5[4], [this] { openSystemMenu(4, 1); }},
                    {Option5[5], [this] { openScreen(ScreenId::Fees); }}});
}

void FormExt01::Command6_Click()
{
    // The print menu is told to return here and is given its own return target, so this screen is
    // hidden only when it reports that it opened.
    showFrameTiles({{Option6[0], [this] { openRegistration(false); }},
                    {Option6[1], [this] { openRegistration(true); }},
                    {Option6[2], [this] {
                        if (PrintScreens::openPrintMenu(ReturnTo::ExtendedFunctions))
                            Forms::hide(*this);
                    }},
                    {Option6[3], [this] { openScreen(ScreenId::Fees); }},
                    {Option6[4], [this] { openScreen(ScreenId::Entry); }},
                    {Option6[5], [this] { openSystemMenu(0, 1); }},
                    {Option6[7], [this] { openSystemMenu(0, 0); }}});
}

// Loads the registration screen with the current team and reloads the team and fee settings before
// showing it, then selects the page. On page 0 the athlete search and paging controls are hidden,
// since that page holds only the organisation's details.
void FormExt01::openRegistration(bool swimmerPage)
{
    FormMAIN1& main1 = Forms::load<FormMAIN1>();
    RegistrationScreens::showCurrentTeam(main1);
    LoadTeamSettings();
    ReloadTeamFeeSettings();
    state().ReturnScreen = ReturnTo::ExtendedFunctions;
    Forms::show(main1);
    Forms::hide(*this);
    main1.showPage(swimmerPage ? 1 : 0);
    RefreshSwimmerPicker();
    if (!swimmerPage)
        for (QWidget* w : {static_cast<QWidget*>(main1.選手検索), static_cast<QWidget*>(main1.btnSDispSyoki),
                           static_cast<QWidget*>(main1.btnNext), static_cast<QWidget*>(main1.btnRe)})
            w->hide();
}

// The previous ReturnScreen is kept and put back when the screen fails to open, so a failed open
// does not leave the return target pointing here.
void FormExt01::openScreen(const QString& id)
{
    ProgramState& s = state();
    const int before = s.ReturnScreen;
    s.ReturnScreen = ReturnTo::ExtendedFunctions;
    // A screen that does not come up leaves this screen in front.
    if (Navigation::open(id))
        Forms::hide(*this);
    else
        s.ReturnScreen = before;
}

// For example, "エントリーＦＤ作成" (Option5[1]) and "ＦＤの作成処理" (Option6[5]) both open page 0, tab 1.
void FormExt01::openSystemMenu(int page, int tab) { openScreen(ScreenId::systemMenuTab(page, tab)); }

void FormExt01::Command1_Click()
{
    // Unlike openScreen, this screen is unloaded whatever open returns.
    Navigation::open(ScreenId::Opening);
    Forms::unload(*this);
}
