// The athlete page of the registration screen: its four tabs, the checks made as
// its fields are entered and left, the times tab, the picker, the new entry, the
// register and delete actions, and the information windows it opens.
#include "SwimmerPage.h"

#include "AppError.h"
#include "BoxCut.h"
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

// An option group with none of its buttons chosen.
template <size_t N>
void clearOptions(const std::array<QRadioButton*, N>& group)
{
    for (QRadioButton* b : group) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

template <size_t N>
int chosen(const std::array<QRadioButton*, N>& group)
{
    for (size_t i = 0; i < N; ++i)
        if (group[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

template <size_t N>
void choose(const std::array<QRadioButton*, N>& group, int index)
{
    clearOptions(group);
    if (index >= 0 && index < static_cast<int>(N))
        group[index]->setChecked(true);
}

// A box of the page: the Gothic box font, a maximum length, centred or right-aligned.
Ctl<QLineEdit> box(FormBuilder& f, const QString& name, const QRect& r, int maxLength)
{
    return f.text(name, r).font(Fonts::Gothic, 9).maxLength(maxLength);
}

} // namespace

SwimmerPage::SwimmerPage(FieldRules* rules, QWidget* parent) : QTabWidget(parent), rules_(rules)
{
    setObjectName(QStringLiteral("SSTab1(1)"));
    setFont(QFont(Fonts::PGothic, 9));
    static const char16_t* const captions[] = {u"競技者基本情報", u"競技者付属情報", u"競技者・記録情報",
                                               u"その他（付属）情報"};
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
    FM1TRNO = box(f, QStringLiteral("FM1TRNO"), {1080, 150, 1080, 300}, SwimmerFieldSizes::RegNo).centred();
    xLabel81 = f.label(QStringLiteral("xLabel81"), QStringLiteral("旧番号"), {2400, 165, 780, 270});
    Text11 = box(f, QStringLiteral("Text11"), {3180, 150, 1680, 300}, SwimmerFieldSizes::OldRegNo).centred();

    f.label(QStringLiteral("xLabel12"), QStringLiteral("漢字氏名"), {120, 585, 900, 270});
    氏名漢字1 = box(f, QStringLiteral("氏名漢字1"), {1080, 570, 1500, 300}, SwimmerFieldSizes::NamePart)
                 .accessibleName(QStringLiteral("漢字氏名 姓"));
    氏名漢字2 = box(f, QStringLiteral("氏名漢字2"), {2640, 570, 1500, 300}, SwimmerFieldSizes::NamePart)
                 .accessibleName(QStringLiteral("漢字氏名 名"));
    f.label(QStringLiteral("xLabel10"), QStringLiteral("カナ氏名"), {120, 1005, 900, 270});
    氏名カナ1 = box(f, QStringLiteral("氏名カナ1"), {1080, 990, 1500, 300}, SwimmerFieldSizes::NamePart)
                 .accessibleName(QStringLiteral("カナ氏名 姓"));
    氏名カナ2 = box(f, QStringLiteral("氏名カナ2"), {2640, 990, 1500, 300}, SwimmerFieldSizes::NamePart)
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
    FM1YYYY = box(f, QStringLiteral("FM1YYYY"), {1530, 2070, 660, 300}, SwimmerFieldSizes::YearDigits)
                  .centred()
                  .accessibleName(QStringLiteral("生年月日 年"));
    f.label(QStringLiteral("Label1"), QStringLiteral("年"), {2220, 2085, 270, 270});
    FM1MMMM = box(f, QStringLiteral("FM1MMMM"), {2490, 2070, 420, 300}, SwimmerFieldSizes::MonthDigits)
                  .centred()
                  .accessibleName(QStringLiteral("生年月日 月"));
    f.label(QStringLiteral("Label2"), QStringLiteral("月"), {2940, 2085, 270, 270});
    FM1DDDD = box(f, QStringLiteral("FM1DDDD"), {3210, 2070, 420, 300}, SwimmerFieldSizes::DayDigits)
                  .centred()
                  .accessibleName(QStringLiteral("生年月日 日"));
    f.label(QStringLiteral("Label3"), QStringLiteral("日"), {3660, 2085, 270, 270});

    f.label(QStringLiteral("xLabel14"), QStringLiteral("学     種"), {120, 2505, 900, 270});
    Combo4 = f.combo(QStringLiteral("Combo4"), {1080, 2490, 1500, 300}).font(Fonts::Gothic, 9);
    Combo4->addItems(SchoolCategoryEntries());
    Combo4->setCurrentIndex(-1);
    Label12 = box(f, QStringLiteral("Label12"), {2700, 2490, 330, 300}, SwimmerFieldSizes::Grade)
                  .centred()
                  .accessibleName(QStringLiteral("学年"));
    Label13 = f.label(QStringLiteral("Label13"), QStringLiteral("年"), {3060, 2505, 270, 270});

    Frame6 = f.frame(QStringLiteral("Frame6"), QStringLiteral("選  択"), {1080, 2880, 3780, 555});
    {
        FormBuilder o(Frame6);
        o.defaultFont(Fonts::PGothic, 9);
        Option3[0] = o.option(QStringLiteral("Option3(0)"), QStringLiteral("主登録"), {180, 225, 1050, 270});
        Option3[1] = o.option(QStringLiteral("Option3(1)"), QStringLiteral("副登録"), {1350, 225, 1050, 270});
        Option3[2] = o.option(QStringLiteral("Option3(2)"), QStringLiteral("登録対象外"), {2430, 225, 1320, 270});
    }

    xLabel77 = f.label(QStringLiteral("xLabel77"), QStringLiteral("入力必須画面"), {120, 3720, 1260, 270});
    xLabel77->setStyleSheet(QStringLiteral("color: #0000C0;"));
    Command7 = f.button(QStringLiteral("Command7"), QStringLiteral("必"), {1380, 3660, 420, 390});

    Frame5 = f.frame(QStringLiteral("Frame5"), QStringLiteral("種目選択（複数可）"), {5040, 90, 2880, 1320});
    {
        FormBuilder c(Frame5);
        c.defaultFont(Fonts::PGothic, 9);
        static const char16_t* const names[] = {u"競　泳      ", u"飛　込     ", u"水　球 　     ",
                                                u"シ ン ク ロ      ", u"日 本 泳 法    ", u"ＯＷＳ"};
        for (int k = 0; k < 6; ++k)
            Check1[k] = c.check(QStringLiteral("Check1(%1)").arg(k), QString::fromUtf16(names[k]),
                                {120 + (k / 3) * 1380, 270 + (k % 3) * 330, 1350, 285});
    }

    f.label(QStringLiteral("xlabel"), QStringLiteral("他 団 体"), {5040, 1605, 900, 270});
    Text6 = box(f, QStringLiteral("Text6"), {5970, 1590, 900, 300}, SwimmerFieldSizes::OtherTeam).centred();
    Command5 = f.button(QStringLiteral("Command5"), QStringLiteral("確"), {6930, 1545, 420, 390});
    Check6 = f.check(QStringLiteral("Check6"), QStringLiteral("IDカード発行指示"), {5040, 2070, 2700, 285});
    chkIdo = f.check(QStringLiteral("chkIdo"), QStringLiteral("期中異動"), {5040, 2460, 1200, 285});
    f.label(QStringLiteral("Label10"), QStringLiteral("(他チームから転入)"), {6240, 2475, 1680, 270});

    Frame7 = f.frame(QStringLiteral("Frame7"), QStringLiteral("Password入力"), {5040, 2880, 2880, 555});
    {
        FormBuilder p(Frame7);
        p.defaultFont(Fonts::PGothic, 9);
        p.label(QStringLiteral("Label4"), QStringLiteral("任意　："), {90, 240, 720, 270});
        Text3 = box(p, QStringLiteral("Text3"), {810, 210, 600, 300}, SwimmerFieldSizes::Password)
                    .centred()
                    .password()
                    .accessibleName(QStringLiteral("Password入力"));
        p.label(QStringLiteral("Label9"), QStringLiteral("（ 4 桁の数字　）"), {1440, 240, 1400, 270});
    }
    chkSumi = f.check(QStringLiteral("chkSumi"), QStringLiteral("他チーム異動済み"), {5040, 3660, 2400, 285}).visible(false);

    // Checks as the fields are left and entered.
    rules_->onLeave(FM1TRNO, [this] { return FM1TRNO_LostFocus(); });
    rules_->onLeave(FM1YYYY, [this] { return FM1YYYY_LostFocus(); });
    rules_->onLeave(FM1DDDD, [this] { return FM1DDDD_LostFocus(); });
    rules_->onEnterDo(Combo4, [this] { Combo4_GotFocus(); });
    rules_->onLeaveDo(Combo4, [this] { Combo4_LostFocus(); });
    rules_->onEnterDo(Label12, [this] { Label12_GotFocus(); });
    rules_->onLeave(Label12, [this] { return Label12_LostFocus(); });
    for (QLineEdit* kana : {氏名カナ1, 氏名カナ2})
        rules_->onLeave(kana, [kana] { return kana_LostFocus(kana->text()); });
    for (QRadioButton* o : Option3)
        connect(o, &QRadioButton::clicked, this, [this] { Option3_Click(); });

    // Information windows.
    for (QLabel* l : {xLabel80, xLabel81, xLabel11, xLabel77})
        l->installEventFilter(this);
    connect(Command7, &QPushButton::clicked, this, [this] { showInfoDialog<FormIHELP>(window()); });
    connect(Command5, &QPushButton::clicked, this, [this] { showInfoDialog<FormSYUFK>(window()); });
}

void SwimmerPage::buildAddressTab(QWidget* tab)
{
    FormBuilder f(tab);
    f.defaultFont(Fonts::PGothic, 9);

    f.label(QStringLiteral("xLabel16"), QStringLiteral("勤務先住所"), {240, 255, 1200, 270});
    f.label(QStringLiteral("Label40"), QStringLiteral("〒"), {1560, 255, 240, 270});
    xZip2 = UCzip::place(tab, QStringLiteral("xZip2"), {1830, 240, 1200, 300}, QFont(Fonts::Gothic, 9));
    xZip2->box()->setAccessibleName(QStringLiteral("勤務先住所 〒"));
    Text7 = box(f, QStringLiteral("Text7"), {1560, 660, 4200, 300}, SwimmerFieldSizes::Address)
                .accessibleName(QStringLiteral("勤務先住所 1行目"));
    Text8 = box(f, QStringLiteral("Text8"), {1560, 1020, 4200, 300}, SwimmerFieldSizes::Address)
                .accessibleName(QStringLiteral("勤務先住所 2行目"));
    f.label(QStringLiteral("Label42"), QStringLiteral("電話番号"), {1560, 1395, 900, 270});
    xTel2 = box(f, QStringLiteral("xTel2"), {2490, 1380, 2100, 300}, SwimmerFieldSizes::Phone)
                .accessibleName(QStringLiteral("勤務先 電話番号"));

    f.label(QStringLiteral("xLabel17"), QStringLiteral("自 宅 住 所"), {240, 2055, 1200, 270});
    f.label(QStringLiteral("Label41"), QStringLiteral("〒"), {1560, 2055, 240, 270});
    xZip3 = UCzip::place(tab, QStringLiteral("xZip3"), {1830, 2040, 1200, 300}, QFont(Fonts::Gothic, 9));
    xZip3->box()->setAccessibleName(QStringLiteral("自宅住所 〒"));
    Text9 = box(f, QStringLiteral("Text9"), {1560, 2460, 4200, 300}, SwimmerFieldSizes::Address)
                .accessibleName(QStringLiteral("自宅住所 1行目"));
    Text10 = box(f, QStringLiteral("Text10"), {1560, 2820, 4200, 300}, SwimmerFieldSizes::Address)
                 .accessibleName(QStringLiteral("自宅住所 2行目"));
    f.label(QStringLiteral("Label43"), QStringLiteral("電話番号"), {1560, 3195, 900, 270});
    xTel3 = box(f, QStringLiteral("xTel3"), {2490, 3180, 2100, 300}, SwimmerFieldSizes::Phone)
                .accessibleName(QStringLiteral("自宅 電話番号"));

    for (QLineEdit* a : {Text7, Text8, Text9, Text10})
        rules_->onLeaveDo(a, [a] { CutBoxToFit(a, 2); });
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
            connect(btnKyogi[i], &QRadioButton::clicked, this, [this, i] { btnKyogi_Click(i); });
        }
    }

    // The band of column captions and the row captions.
    f.shape(QStringLiteral("Shape1"), {2160, 90, 5760, 345}, 0xC0E0FF);
    f.label(QStringLiteral("xLabel21"), QStringLiteral("距  離"), {2220, 120, 1020, 285}).centred();
    f.label(QStringLiteral("xLabel18"), QStringLiteral("エントリータイム"), {3300, 120, 1500, 285}).centred();
    f.label(QStringLiteral("xLabel19"), QStringLiteral("長水路タイム"), {4860, 120, 1500, 285}).centred();
    f.label(QStringLiteral("xLabel20"), QStringLiteral("短水路タイム"), {6420, 120, 1440, 285}).centred();
    static const char16_t* const rows[] = {u"  25 m", u"  50 m", u" 100 m", u" 200 m", u" 400 m", u" 800 m", u"1500 m"};
    // Each box is named by its column's caption and its row's distance.
    static const char16_t* const columns[] = {u"エントリータイム", u"長水路タイム", u"短水路タイム"};
    for (int r = 0; r < kRows; ++r) {
        rowCaptions[r] = f.label(QStringLiteral("xLabel%1").arg(22 + r), QString::fromUtf16(rows[r]),
                                 {2220, 555 + r * 420, 1020, 300})
                             .font(Fonts::Gothic, 9.75, true)
                             .centred();
    }
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            const int i = c * kRows + r;
            auto* t = new UCTIMEORG1(tab, rules_);
            t->setObjectName(QStringLiteral("UCTIMEORG1(%1)").arg(i));
            t->setGeometry(twipsRect({3450 + c * 1560, 540 + r * 420, 1200, 330}));
            t->box()->setAccessibleName(QString::fromUtf16(columns[c]) + QLatin1Char(' ') +
                                        QString::fromUtf16(rows[r]).remove(QLatin1Char(' ')));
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
    static const int ys[] = {240, 660, 1080, 1500, 2070, 2670, 3270};
    for (int k = 0; k < 7; ++k)
        f.label(QStringLiteral("xLabel78(%1)").arg(k), QString::fromUtf16(captions[k]), {240, ys[k], 1500, 270});

    Text2 = box(f, QStringLiteral("Text2"), {1800, 225, 4500, 300}, SwimmerFieldSizes::Email);
    Text4 = box(f, QStringLiteral("Text4"), {1800, 645, 2100, 300}, SwimmerFieldSizes::Mobile);
    Text5 = box(f, QStringLiteral("Text5"), {1800, 1065, 780, 300}, SwimmerFieldSizes::Height).alignRight();
    Text13 = box(f, QStringLiteral("Text13"), {1800, 1485, 780, 300}, SwimmerFieldSizes::Height).alignRight();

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
    Combo3->setCurrentIndex(0);
    Frame10 = f.frame(QStringLiteral("Frame10"), QStringLiteral("国 籍"), {1800, 3060, 3840, 555});
    {
        FormBuilder o(Frame10);
        o.defaultFont(Fonts::PGothic, 9);
        Option4[0] = o.option(QStringLiteral("Option4(0)"), QStringLiteral("日 本(標準）"), {150, 225, 1800, 270});
        Option4[1] = o.option(QStringLiteral("Option4(1)"), QStringLiteral("国 外"), {2100, 225, 1200, 270});
    }
}

void SwimmerPage::bindFrame(const SwimmerFrame& frame)
{
    frame_ = frame;
    // Handlers of the frame's controls run to their end; a database failure is
    // shown in the standard error box.
    if (frame_.picker) {
        // The items in a plain list of texts: the picker may hold every athlete of
        // the installation, one shared text each.
        frame_.picker->setModel(new QStringListModel(frame_.picker));
        frame_.picker->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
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
            if (!fillingPicker_)
                pickerShowsList_ = false;
        };
        QAbstractItemModel* items = frame_.picker->model();
        connect(items, &QAbstractItemModel::rowsInserted, this, foreign);
        connect(items, &QAbstractItemModel::rowsRemoved, this, foreign);
        connect(items, &QAbstractItemModel::modelReset, this, foreign);
        connect(items, &QAbstractItemModel::dataChanged, this, foreign);
        connect(items, &QAbstractItemModel::layoutChanged, this, foreign);
        // Up to every athlete of the installation: the list lays out only the rows
        // in view. It opens wide enough for the names and birth dates and cuts the
        // items off there, so that the SeqNo behind the 30 blanks stays out of sight.
        LongDropDown::apply(frame_.picker);
        const QString usual = QString(8, QChar(0x3000)) + QStringLiteral(" 0000/00/00");
        LongDropDown::fitWidth(frame_.picker, usual, usual + Text::spaces(30));
        frame_.picker->view()->setAccessibleName(frame_.picker->accessibleName());
    }
    if (frame_.next)
        Guard::onClick(frame_.next, this, &SwimmerPage::btnNext_Click);
    if (frame_.previous)
        Guard::onClick(frame_.previous, this, &SwimmerPage::btnRe_Click);
    if (frame_.newEntry)
        Guard::onClick(frame_.newEntry, this, &SwimmerPage::btnSDispSyoki_Click);
}

// ---- values --------------------------------------------------------------------------

SwimmerPageValues SwimmerPage::values() const
{
    SwimmerPageValues v;
    v.regNo = FM1TRNO->text();
    v.oldRegNo = Text11->text();
    v.kanjiFamily = 氏名漢字1->text();
    v.kanjiGiven = 氏名漢字2->text();
    v.kanaFamily = 氏名カナ1->text();
    v.kanaGiven = 氏名カナ2->text();
    v.sex = chosen(Option1);
    v.year = FM1YYYY->text();
    v.month = FM1MMMM->text();
    v.day = FM1DDDD->text();
    v.category = Combo4->currentIndex();
    v.grade = Label12->text();
    v.regKind = chosen(Option3);
    for (int k = 0; k < 6; ++k)
        v.disciplines[k] = Check1[k]->isChecked();
    v.otherTeam = Text6->text();
    v.idCard = Check6->isChecked();
    v.midYearTransfer = chkIdo->isChecked();
    v.password = Text3->text();
    v.transferredOut = chkSumi->isChecked();
    v.workZip = xZip2->zp();
    v.workAddress1 = Text7->text();
    v.workAddress2 = Text8->text();
    v.workPhone = xTel2->text();
    v.homeZip = xZip3->zp();
    v.homeAddress1 = Text9->text();
    v.homeAddress2 = Text10->text();
    v.homePhone = xTel3->text();
    v.email = Text2->text();
    v.mobile = Text4->text();
    v.height = Text5->text();
    v.weight = Text13->text();
    v.blood = chosen(Option2);
    v.footSize = std::max(0, Combo3->currentIndex());
    v.nationality = chosen(Option4);
    return v;
}

void SwimmerPage::setValues(const SwimmerPageValues& v)
{
    FM1TRNO->setText(v.regNo);
    Text11->setText(v.oldRegNo);
    氏名漢字1->setText(v.kanjiFamily);
    氏名漢字2->setText(v.kanjiGiven);
    氏名カナ1->setText(v.kanaFamily);
    氏名カナ2->setText(v.kanaGiven);
    choose(Option1, v.sex);
    FM1YYYY->setText(v.year);
    FM1MMMM->setText(v.month);
    FM1DDDD->setText(v.day);
    Combo4->setCurrentIndex(v.category >= 0 && v.category < Combo4->count() ? v.category : -1);
    Label12->setText(v.grade);
    choose(Option3, v.regKind);
    for (int k = 0; k < 6; ++k)
        Check1[k]->setChecked(v.disciplines[k]);
    Text6->setText(v.otherTeam);
    // Choosing a registration kind sets the ID-card box's state; the stored
    // request is shown after it.
    Check6->setEnabled(v.regKind <= 0);
    Check6->setChecked(v.idCard);
    chkIdo->setChecked(v.midYearTransfer);
    Text3->setText(v.password);
    chkSumi->setChecked(v.transferredOut);
    xZip2->setzp(v.workZip.isEmpty() ? UCzip::emptyMask() : v.workZip);
    Text7->setText(v.workAddress1);
    Text8->setText(v.workAddress2);
    xTel2->setText(v.workPhone);
    xZip3->setzp(v.homeZip.isEmpty() ? UCzip::emptyMask() : v.homeZip);
    Text9->setText(v.homeAddress1);
    Text10->setText(v.homeAddress2);
    xTel3->setText(v.homePhone);
    Text2->setText(v.email);
    Text4->setText(v.mobile);
    Text5->setText(v.height);
    Text13->setText(v.weight);
    choose(Option2, v.blood);
    Combo3->setCurrentIndex(v.footSize >= 0 && v.footSize < Combo3->count() ? v.footSize : 0);
    choose(Option4, v.nationality);
}

void SwimmerPage::clearFields()
{
    for (QLineEdit* b : {FM1TRNO, Text11, 氏名漢字1, 氏名漢字2, 氏名カナ1, 氏名カナ2, FM1YYYY, FM1MMMM, FM1DDDD, Label12, Text6,
                         Text3, Text7, Text8, Text9, Text10, xTel2, xTel3, Text2, Text4, Text5, Text13})
        b->clear();
    clearOptions(Option1);
    Combo4->clear();
    Combo4->addItems(SchoolCategoryEntries());
    Combo4->setCurrentIndex(-1);
    clearOptions(Option3);
    for (QCheckBox* c : Check1)
        c->setChecked(false);
    Check6->setEnabled(true);
    Check6->setChecked(false);
    chkIdo->setChecked(false);
    chkSumi->setChecked(false);
    xZip2->setzp(UCzip::emptyMask());
    xZip3->setzp(UCzip::emptyMask());
    for (UCTIMEORG1* t : timeBoxes)
        t->setTm1(QString());
    clearOptions(Option2);
    Combo3->setCurrentIndex(0);
    clearOptions(Option4);
    Label12->setEnabled(true);
    Label13->setEnabled(true);
}

void SwimmerPage::showRefusal(const Refusal& r)
{
    // After a No to the same-person question only the focus moves.
    if (r.text.isEmpty())
        focusControl(r.field);
    else
        rules_->refuse(r);
}

void SwimmerPage::focusControl(const QString& name)
{
    QWidget* w = findChild<QWidget*>(name);
    if (!w)
        return;
    for (int k = 0; k < count(); ++k)
        if (tabPages[k]->isAncestorOf(w))
            setCurrentIndex(k);
    w->setFocus(Qt::OtherFocusReason);
}

// ---- field checks ---------------------------------------------------------------------

bool SwimmerPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == xLabel80)
            showInfoDialog<FormHELP1>(window());
        else if (watched == xLabel81)
            showInfoDialog<FormHELP4>(window());
        else if (watched == xLabel11)
            showInfoDialog<FormHELP5>(window());
        else if (watched == xLabel77)
            showInfoDialog<FormIHELP>(window());
    }
    return QTabWidget::eventFilter(watched, event);
}

namespace {

// A plain box with an OK button, no icon and no title of its own; the focus comes
// back to the field as it is.
Refusal plainBox(const QString& text)
{
    Refusal r{text, MsgBox::NoIcon};
    r.selectAll = false;
    return r;
}

} // namespace

Outcome SwimmerPage::FM1TRNO_LostFocus() const
{
    // The number without blanks at either end, as it is stored; blanks only are none.
    const QString t = SwimmerValues::registrationNumber(FM1TRNO->text());
    if (t.isEmpty())
        return std::nullopt;
    if (t.size() == 7) {
        int bad = 0;
        CheckRegistrationNumber(t, bad);
        if (bad != 0)
            return plainBox(regNoCheckDigitWarning());
    }
    if (t.size() < 7)
        return plainBox(QStringLiteral("   登録番号に誤り（桁が不足：７桁の数字）があります。"));
    return std::nullopt;
}

Outcome SwimmerPage::FM1YYYY_LostFocus() const
{
    const QString y = FM1YYYY->text();
    if (y.isEmpty())
        return std::nullopt;
    const QString thisYear = QString::number(Clock::today().year()).rightJustified(4, QLatin1Char('0'));
    if ((y.size() == 4 && y >= thisYear) || y.size() < 4)
        return plainBox(QStringLiteral("   生年月日　年数入力値に誤りがあります、確認して下さい。"));
    return std::nullopt;
}

Outcome SwimmerPage::FM1DDDD_LostFocus()
{
    for (QLineEdit* b : {FM1MMMM, FM1DDDD}) {
        const QString t = Text::trim(b->text());
        if (t.size() == 1)
            b->setText(QLatin1Char('0') + t);
    }
    if (FM1DDDD->text().size() != 2 || FM1MMMM->text().size() != 2 || FM1YYYY->text().size() != 4)
        return std::nullopt;
    const QString date = FM1YYYY->text() + QLatin1Char('/') + FM1MMMM->text() + QLatin1Char('/') + FM1DDDD->text();
    Outcome refused = CheckBirthDate(date);
    if (refused) {
        // A wrong date empties the three boxes; the year box takes the focus.
        FM1YYYY->clear();
        FM1MMMM->clear();
        FM1DDDD->clear();
        refused->field = FM1YYYY->objectName();
        refused->selectAll = false;
    }
    return refused;
}

void SwimmerPage::Combo4_GotFocus()
{
    const QString date = FM1YYYY->text() + QLatin1Char('/') + FM1MMMM->text() + QLatin1Char('/') + FM1DDDD->text();
    QString category, grade;
    DeriveSchoolGrade(date, category, grade);
    if (category.isEmpty())
        return;
    if (const std::optional<int> index = Text::wholeVal(category, 0, Combo4->count() - 1))
        Combo4->setCurrentIndex(*index);
    Label12->setText(Text::trim(grade));
}

void SwimmerPage::Combo4_LostFocus()
{
    const int c = Combo4->currentIndex();
    const bool noGrade = c == 0 || c == 5;
    if (noGrade)
        Label12->clear();
    Label12->setEnabled(!noGrade);
    Label13->setEnabled(!noGrade);
}

void SwimmerPage::Label12_GotFocus()
{
    QTimer::singleShot(0, Label12, [box = Label12] { box->selectAll(); });
}

// The grade comes back selected, so that typing the right one replaces it.
Outcome SwimmerPage::Label12_LostFocus() const
{
    const QString g = Label12->text();
    if (Text::trim(g).isEmpty())
        return std::nullopt;
    // A category without grades leaves the box disabled: nothing to refuse.
    if (SwimmerValues::highestGrade(Combo4->currentIndex()).isEmpty() || SwimmerValues::isGrade(Combo4->currentIndex(), g))
        return std::nullopt;
    return Refusal{QStringLiteral("学年の入力に誤りがあります。"), MsgBox::Exclamation};
}

Outcome SwimmerPage::kana_LostFocus(const QString& text)
{
    if (!HasWrongWidthChars(text, 1))
        return std::nullopt;
    return Refusal{QStringLiteral("全角文字が含まれています。確認してください。"), MsgBox::Information, warningBoxTitle()};
}

void SwimmerPage::Option3_Click() { updateIdCardBox(); }

void SwimmerPage::updateIdCardBox()
{
    const bool main = Option3[0]->isChecked();
    Check6->setEnabled(main);
    if (!main)
        Check6->setChecked(false);
}

// ---- times tab --------------------------------------------------------------------------

namespace {

// The box of a refused time, as the time box itself shows it.
Refusal timeBox(const QString& text, MsgBox::Icon icon) { return Refusal{text, icon, UCTIMEORG1::boxTitle()}; }

} // namespace

Outcome SwimmerPage::timeRefusal(int i) const
{
    const UCTIMEORG1* t = timeBoxes[i];
    if (!t->hasRefusedText())
        return std::nullopt;
    const TypedTime n = UCTIMEORG1::normalizeTyped(t->box()->text());
    switch (n.kind) {
    case TypedTime::Empty:
        return std::nullopt;
    case TypedTime::NoPeriod:
        return timeBox(UCTIMEORG1::noPeriodMessage(), MsgBox::Exclamation);
    case TypedTime::BadSeconds:
        return timeBox(UCTIMEORG1::badTimeMessage(), MsgBox::Exclamation);
    case TypedTime::Laid:
        break;
    }
    const QString course = i / kRows == 1 ? QStringLiteral("1") : QStringLiteral("2");
    const QString sex = Option1[0]->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
    try {
        const TimeLimitResult r = CheckTimeLimit(n.tm1, course, QString::number(currentStroke),
                                                 SlotDistance(i % kRows), sex);
        if (r.refused)
            return timeBox(UCTIMEORG1::limitMessage(r.limit), MsgBox::Information);
    } catch (const AppError&) {
        return timeBox(UCTIMEORG1::badTimeMessage(), MsgBox::Exclamation);
    }
    // The time stands within its limit now (the sex or the stroke was changed).
    return std::nullopt;
}

bool SwimmerPage::refusedTimeBlocks()
{
    for (int i = 0; i < kColumns * kRows; ++i) {
        const auto refusal = timeRefusal(i);
        if (!refusal)
            continue;
        UCTIMEORG1* t = timeBoxes[i];
        // The box just left by this click shows its own refusal once the click is
        // over; any other refused box is pointed out here.
        const bool ownRefusalUnderWay = i == state().FocusedTimeBox && t->isVisible() && !t->box()->hasFocus();
        if (!ownRefusalUnderWay) {
            rules_->refuse(*refusal, t->box());
            setCurrentIndex(2);
            t->box()->setFocus(Qt::OtherFocusReason);
            t->box()->selectAll();
        }
        return true;
    }
    return false;
}

void SwimmerPage::StoreStrokeTimes(int stroke)
{
    if (stroke < 0 || stroke > 5)
        return;
    for (int k = 0; k < kColumns; ++k) {
        QString cell;
        for (int r = 0; r < kRows; ++r) {
            const int i = k * kRows + r;
            const QString tm = timeBoxes[i]->tm1();
            // Every slot keeps eight characters: a refused text is no time.
            if (tm.isEmpty() || timeRefusal(i))
                cell += Text::spaces(8);
            else
                cell += tm.size() >= 8 ? tm.left(8) : Text::rightAlign(tm, 8);
        }
        ScreenTimeTable[stroke][k] = cell;
    }
}

void SwimmerPage::ShowStrokeTimes(int stroke)
{
    if (stroke < 0 || stroke > 5)
        return;
    state().FormatTimeOnSet = 0;
    for (int k = 0; k < kColumns; ++k) {
        const QString& cell = ScreenTimeTable[stroke][k];
        for (int r = 0; r < kRows; ++r) {
            const QString slot = cell.mid(8 * r, 8);
            timeBoxes[k * kRows + r]->setTm1(slot.isEmpty() || slot == Text::spaces(8) ? QString() : slot);
        }
    }
    for (QLabel* l : rowCaptions)
        l->setEnabled(true);
    for (UCTIMEORG1* t : timeBoxes)
        t->setVisible(true);
    std::vector<int> hidden;
    if (stroke >= 1 && stroke <= 3)
        hidden = {4, 5, 6};
    else if (stroke == 4)
        hidden = {0, 1, 5, 6};
    for (int r : hidden) {
        rowCaptions[r]->setEnabled(false);
        for (int k = 0; k < kColumns; ++k)
            timeBoxes[k * kRows + r]->setVisible(false);
    }
}

void SwimmerPage::btnKyogi_Click(int stroke)
{
    // A refused time stays on show until it is put right.
    if (refusedTimeBlocks()) {
        btnKyogi[currentStroke]->setChecked(true);
        return;
    }
    StoreStrokeTimes(currentStroke);
    currentStroke = stroke;
    ShowStrokeTimes(stroke);
}

// ---- picker ---------------------------------------------------------------------------

QStringList SwimmerPage::readPickerItems()
{
    pickerList_ = SwimmerPicker::List::read(state().CurrentTeamNo);
    pickerShowsList_ = false;
    return pickerList_.items();
}

void SwimmerPage::fillPickerItems(const QStringList& items)
{
    if (!frame_.picker)
        return;
    const bool wasEmpty = frame_.picker->count() == 0;
    fillingPicker_ = true;
    // An empty picker takes the list whole.
    auto* list = qobject_cast<QStringListModel*>(frame_.picker->model());
    if (wasEmpty && list)
        list->setStringList(items);
    else
        frame_.picker->addItems(items);
    // A filled list keeps no selection until the user picks.
    frame_.picker->setCurrentIndex(-1);
    fillingPicker_ = false;
    pickerShowsList_ = wasEmpty && items.size() == pickerList_.size();
    fitPicker();
}

void SwimmerPage::fitPicker()
{
    if (frame_.picker && !pickerList_.widestShown().isEmpty())
        LongDropDown::fitWidth(frame_.picker, pickerList_.widestShown(), pickerList_.narrowestWithBlanks());
}

int SwimmerPage::listedCount() const
{
    if (!frame_.picker || !pickerShowsList_ || !pickerList_.isFor(state().CurrentTeamNo) ||
        frame_.picker->count() != pickerList_.size())
        return -1;
    return int(pickerList_.size());
}

qsizetype SwimmerPage::movePickerItem(long long seqNo, bool leaveWhenEmpty, qsizetype stored)
{
    if (listedCount() < 0)
        return -1;
    pickerShowsList_ = false;
    const SwimmerPicker::List::Change change = pickerList_.refresh(seqNo);
    // Athletes added or removed by others since the list was read: read it again.
    if (change.othersAdded || (stored >= 0 ? stored : CountSwimmers(state().CurrentTeamNo)) != pickerList_.size())
        return -1;
    if (pickerList_.size() == 0 && leaveWhenEmpty)
        return 0;
    fillingPicker_ = true;
    if (change.removed >= 0)
        frame_.picker->removeItem(int(change.removed));
    if (change.inserted >= 0)
        frame_.picker->insertItem(int(change.inserted), change.item);
    frame_.picker->setCurrentIndex(-1);
    fillingPicker_ = false;
    pickerShowsList_ = frame_.picker->count() == pickerList_.size();
    fitPicker();
    return pickerList_.size();
}

void SwimmerPage::setCount(int n)
{
    if (frame_.count)
        frame_.count->setText(QString::number(n));
}

void SwimmerPage::FillSwimmerPicker()
{
    const QStringList items = readPickerItems();
    if (items.isEmpty()) {
        if (frame_.previous)
            frame_.previous->setEnabled(false);
        if (frame_.next)
            frame_.next->setEnabled(false);
        return;
    }
    fillPickerItems(items);
    if (frame_.previous)
        frame_.previous->setEnabled(false);
    if (frame_.next)
        frame_.next->setEnabled(true);
}

void SwimmerPage::LoadSwimmerRecord()
{
    ProgramState& st = state();
    const QString item = frame_.picker ? frame_.picker->currentText() : QString();
    const std::optional<LoadedSwimmer> found = FindSwimmerRecord(st.CurrentTeamNo, item);
    // Nothing of the athlete shown before stays on the page.
    clearFields();
    if (!found) {
        // The item names no athlete (any more): the page shows none.
        for (int s = 0; s < TimeTable::kStrokes; ++s)
            for (int k = 0; k < TimeTable::kKinds; ++k)
                st.SwimmerTimeTable[s][k].clear();
        st.ShownSwimmerSeqNo = -1;
        st.SwimmerShownFlag = QStringLiteral("0");
        if (frame_.remove)
            frame_.remove->setEnabled(false);
        return;
    }
    setValues(found->values);
    SplitSwimmerTimes(st.SwimmerTimeTable, found->entryTimes, found->longCourseTimes, found->shortCourseTimes);
    st.SwimmerShownFlag = QStringLiteral("1");
    if (frame_.remove)
        frame_.remove->setEnabled(true);
    st.ShownSwimmerSeqNo = found->seqNo;
}

void SwimmerPage::afterPick(int index, int shownBefore)
{
    // Loading failed or was not started: the page still shows the athlete it showed,
    // and so does the picker.
    auto pickerBack = [this, shownBefore] {
        if (frame_.picker)
            frame_.picker->setCurrentIndex(shownBefore);
        pickerMoved_ = false;
    };
    if (rules_->busy()) {
        pickerBack();
        return;
    }
    Guard::cleaningUp([this] { LoadSwimmerRecord(); }, pickerBack);
    for (int s = 0; s < TimeTable::kStrokes; ++s)
        for (int k = 0; k < TimeTable::kKinds; ++k)
            ScreenTimeTable[s][k] = GetSwimmerTimeCell(state().SwimmerTimeTable, s, k);
    ShowStrokeTimes(currentStroke);
    pickerPosition = index;
    const int n = frame_.picker ? frame_.picker->count() : 0;
    if (frame_.next)
        frame_.next->setEnabled(index < n - 1);
    if (frame_.previous)
        frame_.previous->setEnabled(index > 0);
    // Only an athlete on show counts as picked: a save of an empty page adds.
    state().SwimmerPicked = state().ShownSwimmerSeqNo >= 0;
    Label12->setEnabled(true);
    pickerMoved_ = false;
}

void SwimmerPage::選手検索_Click()
{
    // The item the picker showed before the user's choice (the same one when the
    // user chose the item on show again).
    const int before = pickerMoved_ ? pickerBefore_ : pickerNow_;
    pickerMoved_ = false;
    if (frame_.picker && frame_.picker->currentIndex() >= 0)
        afterPick(frame_.picker->currentIndex(), before);
}

void SwimmerPage::btnNext_Click()
{
    if (!frame_.picker || frame_.picker->count() == 0 || rules_->busy())
        return;
    const int index = frame_.picker->currentText().isEmpty() ? 0 : pickerPosition + 1;
    if (index >= frame_.picker->count())
        return;
    const int before = frame_.picker->currentIndex();
    frame_.picker->setCurrentIndex(index);
    afterPick(index, before);
}

void SwimmerPage::btnRe_Click()
{
    if (!frame_.picker || rules_->busy())
        return;
    const int index = pickerPosition - 1;
    if (index < 0 || index >= frame_.picker->count())
        return;
    const int before = frame_.picker->currentIndex();
    frame_.picker->setCurrentIndex(index);
    afterPick(index, before);
}

void SwimmerPage::btnSDispSyoki_Click()
{
    if (rules_->busy())
        return;
    emptyPage();
    if (frame_.picker)
        frame_.picker->clear();
    FillSwimmerPicker();
}

void SwimmerPage::pageEntered()
{
    setCurrentIndex(0);
    // The whole page empty, as a new entry leaves it: an athlete shown before is
    // never saved again with some of its boxes emptied behind the user's back.
    emptyPage();
    氏名漢字1->setFocus(Qt::OtherFocusReason);
}

void SwimmerPage::emptyPage()
{
    for (auto& stroke : ScreenTimeTable)
        for (QString& cell : stroke)
            cell.clear();
    clearFields();
    Label12->setEnabled(true);
    Label13->setEnabled(true);
    pickerPosition = 0;
    state().SwimmerPicked = false;
}

// ---- register and delete ---------------------------------------------------------------

void SwimmerPage::registerSwimmer()
{
    ProgramState& st = state();
    // A field whose check refused it is on its way back to the user.
    if (rules_->busy())
        return;
    st.ErrorCount = 0;
    if (refusedTimeBlocks()) {
        st.ErrorCount = 1;
        return;
    }
    const SwimmerPageValues v = values();
    const SwimmerValidation check = ValidateSwimmerInput(st.CurrentTeamNo, v, MsgBox::ask);
    if (!check.ok()) {
        st.ErrorCount = 1;
        showRefusal(*check.refusal);
        return;
    }
    StoreStrokeTimes(currentStroke);
    // The page's times go into the store of the athlete's times, which the save joins.
    CopyInSwimmerTimes(st.SwimmerTimeTable, ScreenTimeTable);
    SwimmerSaveRequest request{st.CurrentTeamNo, st.TeamNo, st.SwimmerPicked, st.ShownSwimmerSeqNo,
                               check.samePersonSeqNo};
    // The athlete stays picked as the save leaves it, also when the save fails.
    const auto keepPicked = qScopeGuard([&] { st.SwimmerPicked = request.picked; });
    // The save also counts the organisation's registrations afresh, whatever it wrote.
    const SwimmerSaveResult saved = SaveSwimmerRecord(v, st.SwimmerTimeTable, request, MsgBox::ask);
    if (saved.kind == SwimmerSaveResult::Duplicate || saved.kind == SwimmerSaveResult::NoKeyLeft ||
        saved.kind == SwimmerSaveResult::NumberHeld) {
        st.ErrorCount = 1;
        showRefusal(*saved.refusal);
    } else if (saved.kind == SwimmerSaveResult::Added || saved.kind == SwimmerSaveResult::Overwritten) {
        // The screen brought up to date before the message: what is waiting to be
        // painted is painted now.
        QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
        if (saved.showCount)
            setCount(saved.count);
        if (saved.unconfirmed)
            MsgBox::show(*saved.unconfirmed);
        else
            ShowMessage(QStringLiteral("I010"));
        qsizetype count = movePickerItem(saved.seqNo, true, saved.count);
        if (count < 0) {
            const QStringList items = readPickerItems();
            count = items.size();
            if (count > 0 && frame_.picker) {
                frame_.picker->clear();
                fillPickerItems(items);
            }
            // The list read afresh counts the organisation's athletes as they are.
            if (saved.showCount)
                setCount(int(count));
        }
        if (count > 0 && frame_.picker) {
            if (frame_.next)
                frame_.next->setEnabled(true);
            if (frame_.previous)
                frame_.previous->setEnabled(false);
        }
        st.ErrorCount = 0;
    }
}

void SwimmerPage::deleteSwimmer()
{
    ProgramState& st = state();
    if (rules_->busy())
        return;
    const long long seq = st.ShownSwimmerSeqNo;
    const std::optional<QString> name = ShownSwimmerToDelete(st.CurrentTeamNo, seq, values());
    if (name) {
        const int answer = MsgBox::show(deleteQuestion(*name), MsgBox::OKCancel, MsgBox::Question,
                                        QStringLiteral("削除確認メッセージ"));
        if (answer == MsgBox::AnsOK) {
            if (st.SwimmerShownFlag != QLatin1String("1")) {
                MsgBox::exclamation(deleteNeedsPickWarning(), warningBoxTitle());
            } else {
                DeleteSwimmer(st.CurrentTeamNo, seq);
                qsizetype count = movePickerItem(seq, false);
                if (count < 0) {
                    const QStringList items = readPickerItems();
                    if (frame_.picker) {
                        frame_.picker->clear();
                        fillPickerItems(items);
                    }
                    count = items.size();
                }
                if (frame_.next)
                    frame_.next->setEnabled(count > 0);
                st.SwimmerShownFlag = QStringLiteral("0");
                setCount(static_cast<int>(count));
                if (frame_.remove)
                    frame_.remove->setEnabled(false);
                ShowMessage(QStringLiteral("I101"));
                st.ShownSwimmerSeqNo = -1;
                st.SwimmerPicked = false;
                if (frame_.previous)
                    frame_.previous->setEnabled(false);
                RecountRegistrations(st.CurrentTeamNo);
                return;
            }
        }
    }
    RecountRegistrations(st.CurrentTeamNo);
    氏名漢字1->setFocus(Qt::OtherFocusReason);
}

