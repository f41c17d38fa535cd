// The athlete page of the registration screen: its four tabs built, and the
// frame bound to them. Its values and field checks, its times tab, and its
// picker with the register and delete actions are in the SwimmerPage*.cpp
// files beside it.
#include "SwimmerPage.h"

#include "AppError.h"
#include "FieldBox.h"
#include "Clock.h"
#include "FieldChecks.h"
#include "FieldRules.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "Forms.h"
#include "Guard.h"
#include "InfoDialogs.h"
#include "LimitTimes.h"
#include "MessageBoxes.h"
#include "MsgBox.h"
#include "State.h"
#include "LongDropDown.h"
#include "SwimmerFieldSizes.h"
#include "SwimmerPicker.h"
#include "Text.h"
#include "UCTIMEORG1.h"
#include "SwimmerValues.h"
#include "UCzip.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QStringListModel>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {


// Rows and columns of the times tab.
constexpr int kRows = 7;
constexpr int kColumns = 3;

} // namespace


// Builds the four tabs first, then clears the times table and shows 自由形; btnKyogi only exists once
// buildTimesTab has run, so these steps must come after the builds.
SwimmerPage::SwimmerPage(FieldRules* rules, QWidget* parent) : QTabWidget(parent), rules_(rules)
{
    setObjectName(QStringLiteral("SSTab1(1)"));
    setFont(QFont(Fonts::PGothic, 9));
    static const char16_t* const captions[] = {u"競技者基本情報", u"競技者付属情報", u"競技者・記録情報",
                                               u"その他（付属）情報"};
    // Each tab page's objectName is "SSTab1(1).Tab(k)", with k as its tab index, so the caption
    // order above is also the tab order.
    for (int k = 0; k < 4; ++k) {
        tabPages[k] = new QWidget;
        tabPages[k]->setObjectName(QStringLiteral("SSTab1(1).Tab(%1)").arg(k));
        addTab(tabPages[k], QString::fromUtf16(captions[k]));
    }
    buildBasicTab(tabPages[0]);
    buildAddressTab(tabPages[1]);
    buildTimesTab(tabPages[2]);
    buildOtherTab(tabPages[3]);

    // The screen's load: no time in the table, 自由形 on show.
    for (auto& stroke : ScreenTimeTable)
        for (QString& cell : stroke)
            cell.clear();
    // A programmatic setChecked does not emit clicked, so btnKyogi_Click does not run here;
    // currentStroke and the shown stroke are set by hand instead.
    btnKyogi[0]->setChecked(true);
    currentStroke = 0;
    ShowStrokeTimes(0);
}

// ---- building --------------------------------------------------------------------------

void SwimmerPage::buildBasicTab(QWidget* tab)
{
    FormBuilder f(tab);
    f.defaultFont(Fonts::PGothic, 9);

    xLabel80 = f.label(QStringLiteral("xLabel80"), QStringLiteral("登録番号"), {120, 165, 900, 270});
    FM1TRNO = PageBox(f, QStringLiteral("FM1TRNO"), {1080, 150, 1080, 300}, SwimmerFieldSizes::RegNo).centred();
    xLabel81 = f.label(QStringLiteral("xLabel81"), QStringLiteral("旧番号"), {2400, 165, 780, 270});
    Text11 = PageBox(f, QStringLiteral("Text11"), {3180, 150, 1680, 300}, SwimmerFieldSizes::OldRegNo).centred();

    f.label(QStringLiteral("xLabel12"), QStringLiteral("漢字氏名"), {120, 585, 900, 270});
    氏名漢字1 = PageBox(f, QStringLiteral("氏名漢字1"), {1080, 570, 1500, 300}, SwimmerFieldSizes::NamePart)
                 .accessibleName(QStringLiteral("漢字氏名 姓"));
    氏名漢字2 = PageBox(f, QStringLiteral("氏名漢字2"), {2640, 570, 1500, 300}, SwimmerFieldSizes::NamePart)
                 .accessibleName(QStringLiteral("漢字氏名 名"));
    f.label(QStringLiteral("xLabel10"), QStringLiteral("カナ氏名"), {120, 1005, 900, 270});
    氏名カナ1 = PageBox(f, QStringLiteral("氏名カナ1"), {1080, 990, 1500, 300}, SwimmerFieldSizes::NamePart)
                 .accessibleName(QStringLiteral("カナ氏名 姓"));
    氏名カナ2 = PageBox(f, QStringLiteral("氏名カナ2"), {2640, 990, 1500, 300}, SwimmerFieldSizes::NamePart)
                 .accessibleName(QStringLiteral("カナ氏名 名"));

    f.label(QStringLiteral("xLabel13"), QStringLiteral("性     別"), {120, 1530, 900, 270});
    Frame4 = f.frame(QStringLiteral("Frame4"), QStringLiteral("選　択"), {1080, 1350, 2280, 555});
    {
        FormBuilder o(Frame4);
        o.defaultFont(Fonts::PGothic, 9);
        Option1[0] = o.option(QStringLiteral("Option1(0)"), QStringLiteral("：男"), {180, 225, 900, 270});
        Option1[1] = o.option(QStringLiteral("Option1(1)"), QStringLiteral("：女"), {1200, 225, 900, 270});
    }

    xLabel11 = f.label(QStringLiteral("xLabel11"), QStringLiteral("生年月日"), {120, 2085, 900, 270});
    f.label(QStringLiteral("Label33"), QStringLiteral("西暦"), {1080, 2085, 450, 270});
    FM1YYYY = PageBox(f, QStringLiteral("FM1YYYY"), {1530, 2070, 660, 300}, SwimmerFieldSizes::YearDigits)
                  .centred()
                  .accessibleName(QStringLiteral("生年月日 年"));
    f.label(QStringLiteral("Label1"), QStringLiteral("年"), {2220, 2085, 270, 270});
    FM1MMMM = PageBox(f, QStringLiteral("FM1MMMM"), {2490, 2070, 420, 300}, SwimmerFieldSizes::MonthDigits)
                  .centred()
                  .accessibleName(QStringLiteral("生年月日 月"));
    f.label(QStringLiteral("Label2"), QStringLiteral("月"), {2940, 2085, 270, 270});
    FM1DDDD = PageBox(f, QStringLiteral("FM1DDDD"), {3210, 2070, 420, 300}, SwimmerFieldSizes::DayDigits)
                  .centred()
                  .accessibleName(QStringLiteral("生年月日 日"));
    f.label(QStringLiteral("Label3"), QStringLiteral("日"), {3660, 2085, 270, 270});

    f.label(QStringLiteral("xLabel14"), QStringLiteral("学     種"), {120, 2505, 900, 270});
    Combo4 = f.combo(QStringLiteral("Combo4"), {1080, 2490, 1500, 300}).font(Fonts::Gothic, 9);
    // Index -1 leaves no school category chosen until the user picks one; Combo3 on the other tab
    // starts on its first entry instead.
    Combo4->addItems(SchoolCategoryEntries());
    Combo4->setCurrentIndex(-1);
    Label12 = PageBox(f, QStringLiteral("Label12"), {2700, 2490, 330, 300}, SwimmerFieldSizes::Grade)
                  .centred()
                  .accessibleName(QStringLiteral("学年"));
    Label13 = f.label(QStringLiteral("Label13"), QStringLiteral("年"), {3060, 2505, 270, 270});

    // No caption beside it: said by what it chooses.
    Frame6 = f.frame(QStringLiteral("Frame6"), QStringLiteral("選  択"), {1080, 2880, 3780, 555})
                 .accessibleName(QStringLiteral("主登録・副登録 選択"));
    {
        FormBuilder o(Frame6);
        o.defaultFont(Fonts::PGothic, 9);
        Option3[0] = o.option(QStringLiteral("Option3(0)"), QStringLiteral("主登録"), {180, 225, 1050, 270});
        Option3[1] = o.option(QStringLiteral("Option3(1)"), QStringLiteral("副登録"), {1350, 225, 1050, 270});
        Option3[2] = o.option(QStringLiteral("Option3(2)"), QStringLiteral("登録対象外"), {2430, 225, 1320, 270});
    }

    // The caption is coloured blue; the event filter installed below makes it open an information
    // window.
    xLabel77 = f.label(QStringLiteral("xLabel77"), QStringLiteral("入力必須画面"), {120, 3720, 1260, 270});
    xLabel77->setStyleSheet(QStringLiteral("color: #0000C0;"));
    Command7 = f.button(QStringLiteral("Command7"), QStringLiteral("必"), {1380, 3660, 420, 390})
                   .accessibleDescription(QStringLiteral("入力必須項目の説明を表示します"));

    Frame5 = f.frame(QStringLiteral("Frame5"), QStringLiteral("種目選択（複数可）"), {5040, 90, 2880, 1320});
    {
        FormBuilder c(Frame5);
        c.defaultFont(Fonts::PGothic, 9);
        static const char16_t* const names[] = {u"競　泳      ", u"飛　込     ", u"水　球 　     ",
                                                u"シ ン ク ロ      ", u"日 本 泳 法    ", u"ＯＷＳ"};
        // Two columns of three: k / 3 picks the column and k % 3 the row, so k = 4 is placed at x
        // = 120 + 1380 = 1500, y = 270 + 330 = 600.
        for (int k = 0; k < 6; ++k)
            Check1[k] = c.check(QStringLiteral("Check1(%1)").arg(k), QString::fromUtf16(names[k]),
                                {120 + (k / 3) * 1380, 270 + (k % 3) * 330, 1350, 285});
    }

    f.label(QStringLiteral("xlabel"), QStringLiteral("他 団 体"), {5040, 1605, 900, 270});
    Text6 = PageBox(f, QStringLiteral("Text6"), {5970, 1590, 900, 300}, SwimmerFieldSizes::OtherTeam).centred();
    Command5 = f.button(QStringLiteral("Command5"), QStringLiteral("確"), {6930, 1545, 420, 390})
                   .accessibleDescription(QStringLiteral("主登録・副登録の説明を表示します"));
    Check6 = f.check(QStringLiteral("Check6"), QStringLiteral("IDカード発行指示"), {5040, 2070, 2700, 285});
    chkIdo = f.check(QStringLiteral("chkIdo"), QStringLiteral("期中異動"), {5040, 2460, 1200, 285});
    f.label(QStringLiteral("Label10"), QStringLiteral("(他チームから転入)"), {6240, 2475, 1680, 270});

    Frame7 = f.frame(QStringLiteral("Frame7"), QStringLiteral("Password入力"), {5040, 2880, 2880, 555});
    {
        FormBuilder p(Frame7);
        p.defaultFont(Fonts::PGothic, 9);
        p.label(QStringLiteral("Label4"), QStringLiteral("任意　："), {90, 240, 720, 270});
        Text3 = PageBox(p, QStringLiteral("Text3"), {810, 210, 600, 300}, SwimmerFieldSizes::Password)
                    .centred()
                    .password()
                    .accessibleName(QStringLiteral("Password入力"));
        p.label(QStringLiteral("Label9"), QStringLiteral("（ 4 桁の数字　）"), {1440, 240, 1400, 270});
    }
    // 他チーム異動済み starts hidden; nothing in this builder shows it.
    chkSumi = f.check(QStringLiteral("chkSumi"), QStringLiteral("他チーム異動済み"), {5040, 3660, 2400, 285}).visible(false);

    // Checks as the fields are left and entered.
    rules_->onLeave(FM1TRNO, [this] { return FM1TRNO_LostFocus(); });
    // onLeave takes a check that returns an Outcome, so the field can be refused. onEnterDo and
    // onLeaveDo take plain actions that cannot refuse.
    rules_->onLeave(FM1YYYY, [this] { return FM1YYYY_LostFocus(); });
    rules_->onLeave(FM1DDDD, [this] { return FM1DDDD_LostFocus(); });
    rules_->onEnterDo(Combo4, [this] { Combo4_GotFocus(); });
    rules_->onLeaveDo(Combo4, [this] { Combo4_LostFocus(); });
    rules_->onEnterDo(Label12, [this] { Label12_GotFocus(); });
    rules_->onLeave(Label12, [this] { return Label12_LostFocus(); });
    // Each lambda captures its own box by value. The static check then sees only that box's text,
    // not the page.
    for (QLineEdit* kana : {氏名カナ1, 氏名カナ2})
        rules_->onLeave(kana, [kana] { return kana_LostFocus(kana->text()); });
    // clicked fires only on the user's action (or click()), so setting Option3 programmatically
    // through setValues does not run Option3_Click.
    for (QRadioButton* o : Option3)
        connect(o, &QRadioButton::clicked, this, [this] { Option3_Click(); });

    // Information windows.
    for (QLabel* l : {xLabel80, xLabel81, xLabel11, xLabel77})
        l->installEventFilter(this);
    // Each help button opens its information dialog on the page's top-level window.
    connect(Command7, &QPushButton::clicked, this, [this] { showInfoDialog<FormIHELP>(window()); });
    connect(Command5, &QPushButton::clicked, this, [this] { showInfoDialog<FormSYUFK>(window()); });
}

void SwimmerPage::buildAddressTab(QWidget* tab)
{
    FormBuilder f(tab);
    f.defaultFont(Fonts::PGothic, 9);

    f.label(QStringLiteral("xLabel16"), QStringLiteral("勤務先住所"), {240, 255, 1200, 270});
    f.label(QStringLiteral("Label40"), QStringLiteral("〒"), {1560, 255, 240, 270});
    // The zip control is placed directly on the tab rather than through the builder, so its inner
    // box gets its accessible name in a separate step.
    xZip2 = UCzip::place(tab, QStringLiteral("xZip2"), {1830, 240, 1200, 300}, QFont(Fonts::Gothic, 9));
    xZip2->box()->setAccessibleName(QStringLiteral("勤務先住所 〒"));
    // The four address lines are sized from the byte width of the stored address field, not from a
    // SwimmerFieldSizes entry like the other boxes.
    Text7 = PageBox(f, QStringLiteral("Text7"), {1560, 660, 4200, 300}, BoxLimit::displayBytes(ByteField::AddressLine))
                .accessibleName(QStringLiteral("勤務先住所 1行目"));
    Text8 = PageBox(f, QStringLiteral("Text8"), {1560, 1020, 4200, 300}, BoxLimit::displayBytes(ByteField::AddressLine))
                .accessibleName(QStringLiteral("勤務先住所 2行目"));
    f.label(QStringLiteral("Label42"), QStringLiteral("電話番号"), {1560, 1395, 900, 270});
    xTel2 = PageBox(f, QStringLiteral("xTel2"), {2490, 1380, 2100, 300}, SwimmerFieldSizes::Phone)
                .accessibleName(QStringLiteral("勤務先 電話番号"));

    f.label(QStringLiteral("xLabel17"), QStringLiteral("自 宅 住 所"), {240, 2055, 1200, 270});
    f.label(QStringLiteral("Label41"), QStringLiteral("〒"), {1560, 2055, 240, 270});
    xZip3 = UCzip::place(tab, QStringLiteral("xZip3"), {1830, 2040, 1200, 300}, QFont(Fonts::Gothic, 9));
    xZip3->box()->setAccessibleName(QStringLiteral("自宅住所 〒"));
    Text9 = PageBox(f, QStringLiteral("Text9"), {1560, 2460, 4200, 300}, BoxLimit::displayBytes(ByteField::AddressLine))
                .accessibleName(QStringLiteral("自宅住所 1行目"));
    Text10 = PageBox(f, QStringLiteral("Text10"), {1560, 2820, 4200, 300}, BoxLimit::displayBytes(ByteField::AddressLine))
                 .accessibleName(QStringLiteral("自宅住所 2行目"));
    f.label(QStringLiteral("Label43"), QStringLiteral("電話番号"), {1560, 3195, 900, 270});
    xTel3 = PageBox(f, QStringLiteral("xTel3"), {2490, 3180, 2100, 300}, SwimmerFieldSizes::Phone)
                .accessibleName(QStringLiteral("自宅 電話番号"));

    // When any of the four address boxes is left, CutBoxOnLeave runs on that box; the lambda
    // captures the box by value.
    for (QLineEdit* a : {Text7, Text8, Text9, Text10})
        rules_->onLeaveDo(a, [a] { CutBoxOnLeave(a); });
}

void SwimmerPage::buildTimesTab(QWidget* tab)
{
    FormBuilder f(tab);
    f.defaultFont(Fonts::PGothic, 9);

    FrameKYOGI = f.frame(QStringLiteral("FrameKYOGI"), QStringLiteral("競技"), {120, 90, 1920, 2100});
    {
        FormBuilder k(FrameKYOGI);
        k.defaultFont(Fonts::PGothic, 9);
        static const char16_t* const strokes[] = {u"：自由形", u"：背泳ぎ", u"：平泳ぎ", u"：バタフライ", u"：個人メドレー"};
        for (int i = 0; i < 5; ++i) {
            btnKyogi[i] = k.option(QStringLiteral("btnKyogi(%1)").arg(i), QString::fromUtf16(strokes[i]),
                                   {150, 285 + i * 345, 1680, 285});
            // i is captured by value, so each option passes its own stroke index (0 = 自由形 … 4 =
            // 個人メドレー).
            connect(btnKyogi[i], &QRadioButton::clicked, this, [this, i] { btnKyogi_Click(i); });
        }
    }

    // The band of column captions and the row captions.
    f.shape(QStringLiteral("Shape1"), {2160, 90, 5760, 345}, 0xC0E0FF);
    f.label(QStringLiteral("xLabel21"), QStringLiteral("距  離"), {2220, 120, 1020, 285}).centred();
    f.label(QStringLiteral("xLabel18"), QStringLiteral("エントリータイム"), {3300, 120, 1500, 285}).centred();
    f.label(QStringLiteral("xLabel19"), QStringLiteral("長水路タイム"), {4860, 120, 1500, 285}).centred();
    f.label(QStringLiteral("xLabel20"), QStringLiteral("短水路タイム"), {6420, 120, 1440, 285}).centred();
    // These row captions also supply the distance in each time box's accessible name below.
    static const char16_t* const rows[] = {u"  25 m", u"  50 m", u" 100 m", u" 200 m", u" 400 m", u" 800 m", u"1500 m"};
    // Each box is named by its column's caption and its row's distance.
    static const char16_t* const columns[] = {u"エントリータイム", u"長水路タイム", u"短水路タイム"};
    for (int r = 0; r < kRows; ++r) {
        // The row captions are named xLabel22 to xLabel28 (22 + r).
        rowCaptions[r] = f.label(QStringLiteral("xLabel%1").arg(22 + r), QString::fromUtf16(rows[r]),
                                 {2220, 555 + r * 420, 1020, 300})
                             .font(Fonts::Gothic, 9.75, true)
                             .centred();
    }
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            // Boxes are numbered column by column: box i = c * 7 + r. For example, the 長水路 column
            // (c = 1) at 200 m (r = 3) is box 10, and the last box, 短水路 at 1500 m, is 2 * 7 + 6 =
            // 20, which matches the 21 entries of timeBoxes.
            const int i = c * kRows + r;
            // Each time box gets the screen's rules, so its own field checks take part in the same
            // entry and leave handling.
            auto* t = new UCTIMEORG1(tab, rules_);
            t->setObjectName(QStringLiteral("UCTIMEORG1(%1)").arg(i));
            // Columns are 1560 apart and rows 420 apart in twips. Box 20 (c = 2, r = 6) therefore
            // lands at x = 3450 + 3120 = 6570, y = 540 + 2520 = 3060.
            t->setGeometry(twipsRect({3450 + c * 1560, 540 + r * 420, 1200, 330}));
            // Spaces are removed from the row caption, so "1500 m" becomes "1500m" and box 20 is
            // named "短水路タイム 1500m".
            t->box()->setAccessibleName(QString::fromUtf16(columns[c]) + QLatin1Char(' ') +
                                        QString::fromUtf16(rows[r]).remove(QLatin1Char(' ')));
            // The index of the time box that last took focus is recorded in the shared program
            // state, where code outside this page can read it.
            connect(t, &UCTIMEORG1::gotFocus, this, [i] { state().FocusedTimeBox = i; });
            timeBoxes[i] = t;
        }
    }
}

void SwimmerPage::buildOtherTab(QWidget* tab)
{
    FormBuilder f(tab);
    f.defaultFont(Fonts::PGothic, 9);

    static const char16_t* const captions[] = {u"E-Mailアドレス", u"携帯電話番号", u"身長", u"体重",
                                               u"血液型",         u"足ｻｲｽﾞ",        u"国籍"};
    // The caption heights are not evenly spaced, because the blood-type and nationality rows are
    // frames taller than a single box.
    static const int ys[] = {240, 660, 1080, 1500, 2070, 2670, 3270};
    for (int k = 0; k < 7; ++k)
        f.label(QStringLiteral("xLabel78(%1)").arg(k), QString::fromUtf16(captions[k]), {240, ys[k], 1500, 270});

    Text2 = PageBox(f, QStringLiteral("Text2"), {1800, 225, 4500, 300}, SwimmerFieldSizes::Email);
    Text4 = PageBox(f, QStringLiteral("Text4"), {1800, 645, 2100, 300}, SwimmerFieldSizes::Mobile);
    Text5 = PageBox(f, QStringLiteral("Text5"), {1800, 1065, 780, 300}, SwimmerFieldSizes::Height).alignRight();
    Text13 = PageBox(f, QStringLiteral("Text13"), {1800, 1485, 780, 300}, SwimmerFieldSizes::Height).alignRight();

    Frame9 = f.frame(QStringLiteral("Frame9"), QStringLiteral("選 択"), {1800, 1860, 3840, 555});
    {
        FormBuilder o(Frame9);
        o.defaultFont(Fonts::PGothic, 9);
        static const char16_t* const blood[] = {u"： Ａ", u"： B", u"： ＡB", u"： O"};
        for (int k = 0; k < 4; ++k)
            Option2[k] = o.option(QStringLiteral("Option2(%1)").arg(k), QString::fromUtf16(blood[k]),
                                  {150 + k * 900, 225, 840, 270});
    }
    Combo3 = f.combo(QStringLiteral("Combo3"), {1800, 2655, 1080, 300}).font(Fonts::Gothic, 9).accessibleName(QStringLiteral("足ｻｲｽﾞ"));
    Combo3->addItems(FootSizeEntries());
    // The foot-size picker starts on its first entry, not on an empty selection.
    Combo3->setCurrentIndex(0);
    Frame10 = f.frame(QStringLiteral("Frame10"), QStringLiteral("国 籍"), {1800, 3060, 3840, 555});
    {
        FormBuilder o(Frame10);
        o.defaultFont(Fonts::PGothic, 9);
        Option4[0] = o.option(QStringLiteral("Option4(0)"), QStringLiteral("日 本(標準）"), {150, 225, 1800, 270});
        Option4[1] = o.option(QStringLiteral("Option4(1)"), QStringLiteral("国 外"), {2100, 225, 1200, 270});
    }
}

// The frame is kept by value; each of its controls may be null, and every step below is skipped
// for a null control.
void SwimmerPage::bindFrame(const SwimmerFrame& frame)
{
    frame_ = frame;
    // Handlers of the frame's controls run to their end; a database failure is
    // shown in the standard error box.
    if (frame_.picker) {
        // The items in a plain list of texts: the picker may hold every athlete of
        // the installation, one shared text each.
        frame_.picker->setModel(new QStringListModel(frame_.picker));
        // Items are read-only in the drop-down list, so the list model is only changed by code.
        frame_.picker->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // activated is emitted only for a user's choice, not for setCurrentIndex calls, so the
        // page's own index changes never start a pick.
        connect(frame_.picker, &QComboBox::activated, this, [this] { Guard::run([this] { 選手検索_Click(); }); });
        // Which item the picker showed before it last moved, for a pick that fails.
        connect(frame_.picker, &QComboBox::currentIndexChanged, this, [this](int i) {
            pickerBefore_ = pickerNow_;
            pickerNow_ = i;
            pickerMoved_ = true;
        });
        // Items put in or taken out by anything but the page's own fills: the picker
        // no longer holds the list last read.
        const auto foreign = [this] {
            // fillingPicker_ is raised by the page's own fills and moves, so only outside changes
            // mark the picker as no longer holding pickerList_.
            if (!fillingPicker_)
                pickerShowsList_ = false;
        };
        // These connections are made to the QStringListModel just installed; fillPickerItems
        // relies on that model type to replace the list in one call.
        QAbstractItemModel* items = frame_.picker->model();
        connect(items, &QAbstractItemModel::rowsInserted, this, foreign);
        connect(items, &QAbstractItemModel::rowsRemoved, this, foreign);
        connect(items, &QAbstractItemModel::modelReset, this, foreign);
        // An edited item text counts as a foreign change too, not just rows added or removed.
        connect(items, &QAbstractItemModel::dataChanged, this, foreign);
        connect(items, &QAbstractItemModel::layoutChanged, this, foreign);
        // Up to every athlete of the installation: the list lays out only the rows
        // in view. It opens wide enough for the names and birth dates and cuts the
        // items off there, so that the SeqNo behind the 30 blanks stays out of sight.
        LongDropDown::apply(frame_.picker);
        // Until a list is read, a sample of eight full-width spaces and a date pattern sets the
        // drop-down width; fitPicker later uses the widest item actually read.
        const QString usual = QString(8, QChar(0x3000)) + QStringLiteral(" 0000/00/00");
        LongDropDown::fitWidth(frame_.picker, usual, usual + Text::keyGap());
        // The drop-down view gets the picker's accessible name, so both are announced alike.
        frame_.picker->view()->setAccessibleName(frame_.picker->accessibleName());
    }
    // Only next, previous and new entry are connected here; remove and count are left to the
    // page's register and delete actions to enable and update. Guard::onClick connects each to its
    // handler.
    if (frame_.next)
        Guard::onClick(frame_.next, this, &SwimmerPage::btnNext_Click);
    if (frame_.previous)
        Guard::onClick(frame_.previous, this, &SwimmerPage::btnRe_Click);
    if (frame_.newEntry)
        Guard::onClick(frame_.newEntry, this, &SwimmerPage::btnSDispSyoki_Click);
}
