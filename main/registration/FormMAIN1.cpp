// The registration screen's frame: menu, header, processing buttons, the two pages,
// the load, the activation count, the page buttons and the ways to other screens.
#include "FormMAIN1.h"

#include "AccessibleNames.h"
#include "AppError.h"
#include "SwimmerPage.h"
#include "Clock.h"
#include "FileTextRules.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "Form初画面.h"
#include "Guard.h"
#include "MsgBox.h"
#include "Navigation.h"
#include "Process.h"
#include "ScreenIds.h"
#include "State.h"
#include "TeamLoaders.h"
#include "TeamRecord.h"
#include "UCzip.h"

#include <QEvent>
#include <QFocusEvent>
#include <QTabBar>

namespace {


void setBackColour(QWidget* w, unsigned rgb)
{
    w->setStyleSheet(QStringLiteral("background-color: #%1;").arg(rgb, 6, 16, QLatin1Char('0')));
    w->setProperty("BackColor", rgb);
}

// A read-only box of the header.
Ctl<QLabel> headerBox(FormBuilder& f, const QString& name, const QRect& r)
{
    auto l = f.display(name, r).font(Fonts::Gothic, 9).style(QStringLiteral("background-color: white;"));
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

} // namespace

FormMAIN1::FormMAIN1()
{
    FormBuilder f(this, QStringLiteral("団体情報・競技者登録 ( KRN 1000 )"), {9480, 7245});
    f.fixedSingle(/*controlBox*/ false).centred();
    setObjectName(QStringLiteral("FormMAIN1"));
    rules_ = new FieldRules(this);
    buildFrame();
    buildTeamPage();
    buildSwimmerPage();
    // What the two pages hold goes into the organisation and athlete files.
    RefuseUnwritableText(*rules_, SSTab1[0]);
    RefuseUnwritableText(*rules_, SSTab1[1]);
}

void FormMAIN1::buildFrame()
{
    FormBuilder f(this);
    f.defaultFont(Fonts::PGothic, 9);

    // Menu.
    Frame1 = f.frame(QStringLiteral("Frame1"), QStringLiteral("メニュー"), {60, 30, 2760, 1800});
    FormBuilder m(Frame1);
    m.defaultFont(Fonts::PGothic, 9, true);
    登録団体情報 = m.button(QStringLiteral("登録団体情報"), QStringLiteral("登録団体情報"), {90, 240, 1260, 390});
    競技者登録 = m.button(QStringLiteral("競技者登録"), QStringLiteral("競技者登録"), {90, 660, 1260, 390});
    基本機能2 = m.button(QStringLiteral("基本機能2"), QStringLiteral("システム処理"), {90, 1080, 1260, 390});
    印刷機能 = m.button(QStringLiteral("印刷機能"), QStringLiteral("印刷機能 "), {1410, 240, 1260, 390});
    競技会参加 = m.button(QStringLiteral("競技会参加"), QStringLiteral("競技会ｴﾝﾄﾘｰ"), {1410, 660, 1260, 390});
    基本環境設定 = m.button(QStringLiteral("基本環境設定"), QStringLiteral("基本環境設定"), {1410, 1080, 1260, 390});
    // The screen has two end buttons: each is said with its frame.
    メニュー終了 = m.button(QStringLiteral("メニュー終了"), QStringLiteral("終　了"), {90, 1500, 2580, 270})
                      .accessibleName(QStringLiteral("終了（メニュー）"));
    for (QPushButton* b : {登録団体情報, 競技者登録, 基本機能2, 印刷機能, 競技会参加, 基本環境設定}) {
        setBackColour(b, MenuColour);
        AccessibleNames::tellCurrentSection(b, false);
    }
    setBackColour(メニュー終了, MenuEndColour);

    // Header.
    Frame2 = f.frame(QStringLiteral("Frame2"), QStringLiteral("基本内容照会"), {2880, 30, 5400, 1800});
    FormBuilder h(Frame2);
    h.defaultFont(Fonts::PGothic, 9);
    h.label(QStringLiteral("HeaderCaption1"), QStringLiteral("団 体 番 号"), {90, 210, 1110, 255});
    // The organisation shown, apart from the organisation page's number box.
    Label14 = headerBox(h, QStringLiteral("Label14"), {1230, 210, 780, 255}).centred().accessibleName(QStringLiteral("基本内容照会 団体番号"));
    h.label(QStringLiteral("HeaderCaption6"), QStringLiteral("日/時"), {2130, 210, 480, 255});
    Label7 = headerBox(h, QStringLiteral("Label7"), {2640, 210, 2670, 255}).centred();
    h.label(QStringLiteral("HeaderCaption2"), QStringLiteral("団 体 名 称"), {90, 510, 1110, 255});
    // The short name, "(略称)" written after it; the full name on the line below.
    Label15 = headerBox(h, QStringLiteral("Label15"), {1230, 510, 1800, 255}).accessibleName(QStringLiteral("団体名称 (略称)"));
    h.label(QStringLiteral("HeaderCaption3"), QStringLiteral("(略称)"), {3060, 510, 600, 255});
    Label16 = headerBox(h, QStringLiteral("Label16"), {90, 810, 3570, 255}).accessibleName(QStringLiteral("団体名称"));
    h.label(QStringLiteral("HeaderCaption4"), QStringLiteral("代 表 者 名"), {90, 1110, 1110, 255});
    Label18 = headerBox(h, QStringLiteral("Label18"), {1230, 1110, 2430, 255});
    h.label(QStringLiteral("HeaderCaption5"), QStringLiteral("競技者登録数"), {90, 1410, 1110, 255});
    Label17 = headerBox(h, QStringLiteral("Label17"), {1230, 1410, 780, 255}).alignRight();
    Frame8 = h.frame(QStringLiteral("Frame8"), QStringLiteral("団体種目（種別）"), {3690, 420, 1680, 900});
    FormBuilder d(Frame8);
    QLabel* legend =
        d.label(QStringLiteral("HeaderCaption9"), QStringLiteral("競・飛・水・シ・日・O"), {90, 270, 1560, 240}).font(Fonts::PGothic, 8);
    const QFontMetrics metrics(legend->font());
    static const char16_t* const disciplines[] = {u"競泳", u"飛込", u"水球", u"シンクロ", u"日本泳法", u"OWS"};
    for (int k = 0; k < 6; ++k) {
        Check7[k] = d.check(QStringLiteral("Check7(%1)").arg(k), QString(), {90, 540, 210, 255})
                        .accessibleName(QStringLiteral("団体種目 ") + QString::fromUtf16(disciplines[k]));
        // Each tick under its discipline's character of the legend.
        const QString before = legend->text().left(2 * k);
        const int centre = legend->x() + metrics.horizontalAdvance(before) +
                           metrics.horizontalAdvance(legend->text().mid(2 * k, 1)) / 2;
        const int indicator = Check7[k]->sizeHint().width();
        Check7[k]->setGeometry(centre - indicator / 2, Check7[k]->y(), indicator, Check7[k]->height());
        // The header only shows the flags; the discipline dialog sets them.
        Check7[k]->setAttribute(Qt::WA_TransparentForMouseEvents);
        Check7[k]->setFocusPolicy(Qt::NoFocus);
    }
    選手検索 = h.combo(QStringLiteral("選手検索"), {2130, 1380, 2280, 300}).font(Fonts::Gothic, 9);
    // Its own name for assistive tools, not the caption of the frame around it.
    選手検索->setAccessibleName(QStringLiteral("選手検索"));
    // The arrows are named for what they do.
    btnRe = h.button(QStringLiteral("btnRe"), QStringLiteral("◀"), {4470, 1380, 390, 300})
                .accessibleName(QStringLiteral("前の競技者"));
    btnNext = h.button(QStringLiteral("btnNext"), QStringLiteral("▶"), {4890, 1380, 390, 300})
                  .accessibleName(QStringLiteral("次の競技者"));

    // Processing buttons.
    Frame3 = f.frame(QStringLiteral("Frame3"), QStringLiteral("処理操作"), {8340, 30, 1080, 7170});
    FormBuilder p(Frame3);
    p.defaultFont(Fonts::PGothic, 9, true);
    登録 = p.button(QStringLiteral("登録"), QStringLiteral("登録"), {90, 300, 900, 600});
    Command12 = p.button(QStringLiteral("Command12"), QStringLiteral("削除"), {90, 1020, 900, 600});
    btnSDispSyoki = p.button(QStringLiteral("btnSDispSyoki"), QStringLiteral("新規 入力"), {90, 1740, 900, 600});
    Command8 = p.button(QStringLiteral("Command8"), QStringLiteral("HELP"), {90, 5640, 900, 600});
    Command11 = p.button(QStringLiteral("Command11"), QStringLiteral("終 了"), {90, 6360, 900, 600})
                    .accessibleName(QStringLiteral("終了（処理操作）"));

    Timer1 = f.timer(QStringLiteral("Timer1"), 1000);

    Guard::onClick(登録団体情報, this, &FormMAIN1::登録団体情報_Click);
    Guard::onClick(競技者登録, this, &FormMAIN1::競技者登録_Click);
    Guard::onClick(基本機能2, this, &FormMAIN1::基本機能2_Click);
    Guard::onClick(印刷機能, this, &FormMAIN1::印刷機能_Click);
    Guard::onClick(競技会参加, this, &FormMAIN1::競技会参加_Click);
    Guard::onClick(基本環境設定, this, &FormMAIN1::基本環境設定_Click);
    Guard::onClick(メニュー終了, this, &FormMAIN1::endButton_Click);
    Guard::onClick(Command11, this, &FormMAIN1::endButton_Click);
    Guard::onClick(Command8, this, &FormMAIN1::Command8_Click);
    // The register button reports a failure with the standard text in an information box.
    Guard::onClick(登録, this, &FormMAIN1::登録_Click, Guard::Box{MsgBox::Information});
    Guard::onClick(Command12, this, &FormMAIN1::Command12_Click);
    connect(Timer1, &QTimer::timeout, this, &FormMAIN1::Timer1_Timer);

    // The pages: both in the same place, one of them visible.
    for (int k = 0; k < 2; ++k) {
        SSTab1[k] = k == 1 ? new SwimmerPage(rules_, this) : new QTabWidget(this);
        SSTab1[k]->setObjectName(QStringLiteral("SSTab1(%1)").arg(k));
        SSTab1[k]->setGeometry(twipsRect({60, 1890, 8220, 5310}));
        SSTab1[k]->setFont(QFont(Fonts::PGothic, 9));
        // A click on the tab strip gives the tab control the focus, so that its enter handler runs.
        SSTab1[k]->tabBar()->setFocusPolicy(Qt::StrongFocus);
        rules_->onEnterDo(SSTab1[k]->tabBar(), [this] { tabGotFocus(); });
    }
}

void FormMAIN1::buildSwimmerPage()
{
    swimmerPage = static_cast<SwimmerPage*>(SSTab1[1]);
    for (int k = 0; k < 4; ++k)
        swimmerTabs[k] = swimmerPage->tabPages[k];
    swimmerPage->bindFrame({選手検索, btnNext, btnRe, Command12, btnSDispSyoki, Label17});
}

// ---- load, activation, clock ------------------------------------------------------------------

void FormMAIN1::Form_Load()
{
    ProgramState& s = state();
    Timer1->setInterval(1000);
    showPage(0);
    setBackColour(登録団体情報, MenuHighlight);
    AccessibleNames::tellCurrentSection(登録団体情報, true);
    for (QWidget* w : {static_cast<QWidget*>(選手検索), static_cast<QWidget*>(btnNext), static_cast<QWidget*>(btnRe),
                       static_cast<QWidget*>(btnSDispSyoki)})
        w->hide();
    currentDiscipline = 0;
    s.SwimmerPicked = false;
    s.FocusedTimeBox = 0;
    s.TimeControlHost = TimeHost::Registration;
    Timer1_Timer();
}

void FormMAIN1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void FormMAIN1::Form_Activate()
{
    Guard::run([this] { Label17->setText(QString::number(TeamRows::countSwimmers(state().CurrentTeamNo))); });
}

void FormMAIN1::Timer1_Timer()
{
    Label7->setText(Clock::now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
}

// ---- pages ------------------------------------------------------------------------------------

bool FormMAIN1::teamPageShown() const { return SSTab1[0]->isVisibleTo(this); }
bool FormMAIN1::swimmerPageShown() const { return SSTab1[1]->isVisibleTo(this); }

void FormMAIN1::showPage(int page)
{
    SSTab1[page == 0 ? 1 : 0]->setVisible(false);
    SSTab1[page == 0 ? 0 : 1]->setVisible(true);
}

void FormMAIN1::highlightMenu(const QString& code)
{
    const QString highlighted = MENYPENT::HighlightMainMenu(code);
    for (QPushButton* b : {登録団体情報, 競技者登録, 基本機能2, 印刷機能, 競技会参加, 基本環境設定}) {
        setBackColour(b, b->objectName() == highlighted ? MenuHighlight : MenuColour);
        AccessibleNames::tellCurrentSection(b, b->objectName() == highlighted);
    }
}

void FormMAIN1::登録団体情報_Click()
{
    showPage(0);
    Command12->setEnabled(true);
    for (QWidget* w : {static_cast<QWidget*>(選手検索), static_cast<QWidget*>(btnSDispSyoki), static_cast<QWidget*>(btnRe),
                       static_cast<QWidget*>(btnNext)})
        w->hide();
    highlightMenu(QStringLiteral("1"));
    Guard::run([this] {
        reloadTeam();
        state().LoadedTeamNo = 団体番号->text();
    });
}

void FormMAIN1::競技者登録_Click()
{
    ProgramState& s = state();
    s.ShownSwimmerSeqNo = -1;
    showPage(1);
    SSTab1[1]->setCurrentIndex(0);
    for (QWidget* w : {static_cast<QWidget*>(選手検索), static_cast<QWidget*>(btnNext), static_cast<QWidget*>(btnRe),
                       static_cast<QWidget*>(btnSDispSyoki)})
        w->show();
    Command12->setEnabled(false);
    highlightMenu(QStringLiteral("2"));
    swimmerPageEntered();
    Guard::run([this, &s] {
        const QStringList items = swimmerPage->readPickerItems();
        選手検索->clear();
        if (items.isEmpty())
            btnNext->setEnabled(false);
        else
            swimmerPage->fillPickerItems(items);
        選手検索->setCurrentIndex(-1);
    });
    btnRe->setEnabled(false);
}

// The athlete page's own part of the page button: its ten boxes emptied and the
// focus on the family-name box.
void FormMAIN1::swimmerPageEntered() { swimmerPage->pageEntered(); }

// ---- ways to other screens ----------------------------------------------------------------------

// Each of the four menu buttons opens its screen with the return code of this screen
// and unloads this screen; a screen that does not come up leaves everything as it was.
void FormMAIN1::leaveFor(const QString& screen)
{
    const int before = state().ReturnScreen;
    state().ReturnScreen = ReturnTo::Registration;
    if (Navigation::open(screen))
        Forms::unload(*this);
    else
        state().ReturnScreen = before;
}

void FormMAIN1::基本機能2_Click() { leaveFor(ScreenId::SystemMenu); }
void FormMAIN1::印刷機能_Click() { leaveFor(ScreenId::PrintMenu); }
void FormMAIN1::競技会参加_Click() { leaveFor(ScreenId::Entry); }
void FormMAIN1::基本環境設定_Click() { leaveFor(ScreenId::Fees); }

void FormMAIN1::endButton_Click()
{
    Navigation::open(state().ReturnScreen == ReturnTo::ExtendedFunctions ? ScreenId::Extended : ScreenId::Opening);
    Forms::unload(*this);
}

void FormMAIN1::Command8_Click() { Process::startFromProgramFolder(QStringLiteral("TEBIKI0")); }

// ---- processing buttons --------------------------------------------------------------------------

void FormMAIN1::登録_Click()
{
    // Pressed without the focus leaving a box (a screen reader's press), the box
    // is checked here as leaving it checks it.
    if (!rules_->checkFocused())
        return;
    if (teamPageShown())
        registerTeam();
    if (swimmerPageShown())
        swimmerPage->registerSwimmer();
}

void FormMAIN1::Command12_Click()
{
    if (teamPageShown())
        deleteTeam();
    if (swimmerPageShown())
        swimmerPage->deleteSwimmer();
}

// ---- modules ------------------------------------------------------------------------------------

namespace MENYPENT {
QString HighlightMainMenu(const QString& code)
{
    static const std::pair<const char*, const char16_t*> buttons[] = {
        {"1", u"登録団体情報"}, {"2", u"競技者登録"}, {"4", u"基本機能2"},
        {"5", u"印刷機能"},     {"6", u"競技会参加"}, {"7", u"基本環境設定"}};
    for (const auto& [c, name] : buttons)
        if (code == QLatin1String(c))
            return QString::fromUtf16(name);
    return QString();
}
} // namespace MENYPENT

void EnableTeamButtons(int flag)
{
    if (flag != 0 && flag != 1)
        return;
    const bool on = flag == 1;
    // The opening screen is loaded for the whole run; loading it here would run the
    // start-up sequence again.
    if (auto* opening = Forms::find<Form初画面>())
        opening->setTeamButtonsEnabled(on);
    FormMAIN1& main1 = Forms::load<FormMAIN1>();
    for (QPushButton* b : {main1.競技者登録, main1.印刷機能, main1.競技会参加, main1.基本環境設定, main1.Command12})
        b->setEnabled(on);
    if (on)
        main1.基本機能2->setEnabled(true);
}

// ---- picker refresh for other screens ----------------------------------------------------

void RefreshSwimmerPicker()
{
    FormMAIN1* f = Forms::find<FormMAIN1>();
    if (!f)
        return;
    for (QWidget* w : {static_cast<QWidget*>(f->選手検索), static_cast<QWidget*>(f->btnNext),
                       static_cast<QWidget*>(f->btnRe), static_cast<QWidget*>(f->btnSDispSyoki)})
        w->setVisible(true);
    f->btnRe->setEnabled(false);
    f->Command12->setEnabled(false);
    f->highlightMenu(f->teamPageShown() ? QStringLiteral("1") : QStringLiteral("2"));
    if (!f->swimmerPageShown())
        return;
    const QStringList items = f->swimmerPage->readPickerItems();
    if (items.isEmpty()) {
        f->btnNext->setEnabled(false);
    } else {
        f->選手検索->clear();
        f->swimmerPage->fillPickerItems(items);
    }
    f->swimmerPage->氏名漢字1->setFocus(Qt::OtherFocusReason);
}
