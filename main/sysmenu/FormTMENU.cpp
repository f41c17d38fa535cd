// The system menu's frame: its tabs and the pages under them, the load step, the
// outer-page rule, the end button and the two buttons that belong to no page.
#include "FormTMENU.h"

#include "Calculator.h"

#include "BackupPage.h"
#include "EntrySwimmerCheckPage.h"
#include "EntryClearPage.h"
#include "EntryDataPage.h"
#include "EntryEventCheckPage.h"
#include "FolderChooser.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "GradePage.h"
#include "Guard.h"
#include "Keyboard.h"
#include "InitialisePage.h"
#include "MenuPage.h"
#include "MsgBox.h"
#include "NamePage.h"
#include "Navigation.h"
#include "NumberImportPage.h"
#include "OldDataImportPage.h"
#include "Progress.h"
#include "PasswordPage.h"
#include "RegistrationDataPage.h"
#include "RegistrationCountPage.h"
#include "RelayCheckPage.h"
#include "RelayDataPage.h"
#include "RestorePage.h"
#include "ScreenIds.h"
#include "State.h"
#include "SubmissionSelection.h"
#include "TransferImportPage.h"

#include <QApplication>

#include <functional>

namespace {

using MakePage = std::function<MenuPage*(FormTMENU&, const QString& name)>;

template <class P>
MakePage make()
{
    return [](FormTMENU& m, const QString& name) { return new P(m, name); };
}


struct InnerTab {
    QString caption;
    MakePage make;
};
struct OuterPage {
    QString caption;
    QString inner;                 // the inner tab control's name
    std::vector<InnerTab> tabs;
};

// The menu's tabs: every outer page with its inner tab control and, for each inner
// tab, the page class that fills it.
std::vector<OuterPage> menuTabs()
{
    return {
        {QStringLiteral("ｼｽﾃﾑ連携：提出"), QStringLiteral("SSTab2"),
         {{QStringLiteral("登録ﾃﾞｰﾀ作成"), make<RegistrationDataPage>()},
          {QStringLiteral("競技会ﾃﾞｰﾀ作成"), make<EntryDataPage>()},
          {QStringLiteral("リレーﾃﾞｰﾀ作成"), make<RelayDataPage>()}}},
        {QStringLiteral("ｼｽﾃﾑ処理"), QStringLiteral("SSTab3"),
         {{QStringLiteral("データ保存"), make<BackupPage>()},
          {QStringLiteral("保存データ復元"), make<RestorePage>()},
          {QStringLiteral("ｴﾝﾄﾘｰ初期化"), make<EntryClearPage>()},
          {QStringLiteral("ｼｽﾃﾑﾌｧｲﾙ初期化"), make<InitialisePage>()}}},
        {QStringLiteral("個別処理"), QStringLiteral("SSTab4"),
         {{QStringLiteral("学年一括更新"), make<GradePage>()},
          {QStringLiteral("氏名一括編集"), make<NamePage>()},
          {QStringLiteral("パスワード確認"), make<PasswordPage>()}}},
        {QStringLiteral("ｼｽﾃﾑ連携：取込"), QStringLiteral("SSTab5"),
         {{QStringLiteral("登録番号取込"), make<NumberImportPage>()},
          {QStringLiteral("旧ﾃﾞｰﾀ取込"), make<OldDataImportPage>()},
          {QStringLiteral("年度・期中異動者取込"), make<TransferImportPage>()}}},
        {QStringLiteral("ＦＤ内容確認"), QStringLiteral("SSTab6"),
         {{QStringLiteral("申込みＴＩＭＥ一覧"), make<EntrySwimmerCheckPage>()},
          {QStringLiteral("ｴﾝﾄﾘｰﾃﾞｰﾀ確認"), make<EntryEventCheckPage>()},
          {QStringLiteral("ﾘﾚｰ ｴﾝﾄﾘｰ"), make<RelayCheckPage>()},
          {QStringLiteral("競技者登録"), make<RegistrationCountPage>()}}},
    };
}

// The buttons of works on the listed athletes, off while the list is empty. The
// grade update and the name re-formatting are not among them: they can take every
// organisation's athletes (an association's own list is usually empty) and say
// themselves when they find none.
const QStringList& dataButtonNames()
{
    static const QStringList names = {
        QStringLiteral("登録データ作成"), QStringLiteral("大会データ作成"), QStringLiteral("Command1"),
        QStringLiteral("Command5"),     QStringLiteral("btnKityu"),     QStringLiteral("btnNendo"),
        QStringLiteral("btnExpRData")};
    return names;
}

} // namespace

FormTMENU::FormTMENU()
{
    FormBuilder f(this, caption(), {11520, 8400});
    f.background(0xE0E0E0).fixedSingle(/*controlBox*/ false).centred();
    setObjectName(QStringLiteral("FormTMENU"));
    f.defaultFont(Fonts::PGothic, 9);

    Label88 = f.label(QStringLiteral("Label88"), QStringLiteral("基 本 シ ス テ ム（ 処 理 ）メ ニ ュ ー"), {120, 120, 9000, 480})
                  .font(Fonts::Mincho, 14, true)
                  .centred()
                  .colour(0x000080)
                  .fore(0xFFFFFF);
    Command2 = f.button(QStringLiteral("Command2"), QStringLiteral("終　了"), {9360, 120, 2040, 480}).bold(11).colour(0xFFC0C0);

    const std::vector<OuterPage> table = menuTabs();
    QStringList outerCaptions;
    for (const OuterPage& p : table)
        outerCaptions.append(p.caption);
    SSTab1 = f.tabs(QStringLiteral("SSTab1"), outerCaptions, {120, 720, 11280, 7560}).bold(10);

    std::vector<QTabWidget*> inners;
    for (int k = 0; k < int(table.size()); ++k) {
        QWidget* outerPage = SSTab1->widget(k);
        QStringList captions;
        for (const InnerTab& t : table[k].tabs)
            captions.append(t.caption);
        FormBuilder op(outerPage);
        QTabWidget* inner = op.tabs(table[k].inner, captions, {90, 90, 11010, 6945}).font(Fonts::PGothic, 9);
        // Each tab's page is a class of its own, put in place of the plain page.
        for (int t = 0; t < int(table[k].tabs.size()); ++t) {
            QWidget* plain = inner->widget(t);
            MenuPage* page = table[k].tabs[t].make(*this, plain->objectName());
            inner->removeTab(t);
            inner->insertTab(t, page, captions[t]);
            delete plain;
            pages_.push_back(page);
        }
        inner->setCurrentIndex(0);
        inners.push_back(inner);
    }
    SSTab2 = inners[0];
    SSTab3 = inners[1];
    SSTab4 = inners[2];
    SSTab5 = inners[3];
    SSTab6 = inners[4];
    Tabs::linkInner(SSTab1, inners);

    // The two buttons of the frame that stand on pages.
    Command1 = FormBuilder(SSTab3->widget(2))
                   .button(QStringLiteral("Command1"), QStringLiteral("エントリー画面"), {8400, 5160, 2160, 600})
                   .bold(10);
    Command9 = FormBuilder(SSTab6->widget(3))
                   .button(QStringLiteral("Command9"), QStringLiteral("電 卓"), {8400, 5160, 2160, 600})
                   .bold(10);

    Guard::onClick(Command2, this, &FormTMENU::Command2_Click);
    Guard::onClick(Command1, this, &FormTMENU::Command1_Click);
    Guard::onClick(Command9, this, &FormTMENU::Command9_Click);
    Keyboard::tabOrderByLayout(this);
}

QTabWidget* FormTMENU::innerTabs(int page) const
{
    switch (page) {
    case 0: return SSTab2;
    case 1: return SSTab3;
    case 2: return SSTab4;
    case 3: return SSTab5;
    case 4: return SSTab6;
    }
    return nullptr;
}

void FormTMENU::showPage(int page, int tab)
{
    SSTab1->setCurrentIndex(page);
    if (QTabWidget* inner = innerTabs(page))
        inner->setCurrentIndex(tab);
}

void FormTMENU::Form_Load()
{
    // The lists are filled once the menu is on the screen (fillListsOnceShown).
    for (MenuPage* p : pages_)
        p->menuLoaded();
    showPage(0, 0);
    state().ReturnToMenu = false;
    // Every drive list starts at the floppy folder.
    for (int k = 1; k <= 13; ++k)
        if (auto* drive = findChild<FolderChooser*>(QStringLiteral("Drive%1").arg(k)))
            drive->setFolder(FolderChooser::defaultFolder());
}

void FormTMENU::fillListsOnceShown()
{
    // The menu painted before its lists are read; reading them, the panel over it
    // counts the athletes read.
    QApplication::setActiveWindow(this);
    Progress progress(nullptr, 1);
    repaint();
    progress.pump();
    LoadSubmissionLists();
}

void FormTMENU::LoadSubmissionLists()
{
    // The rows shown go before the new ones are read: a refill of every athlete
    // holds one set of rows at a time.
    if (auto* p = page<RegistrationDataPage>())
        p->emptyLists();
    SubmissionSelection::Lists lists = SubmissionSelection::LoadSubmissionLists(state().CurrentTeamNo);
    // The data buttons follow what the refill finds: on with athletes to work on
    // (after an import into an empty installation too), off without.
    const bool anySwimmer = !lists.swimmers.isEmpty();
    setDataButtonsEnabled(anySwimmer);
    if (auto* p = page<RegistrationDataPage>())
        p->showSwimmers(std::move(lists.swimmers)); // handed over: let go as they are listed
    if (auto* p = page<RelayDataPage>()) {
        // With no athlete the relay list is emptied too; otherwise a list without
        // relay teams keeps what it showed.
        if (!anySwimmer)
            p->showRelays({});
        else if (!lists.relays.isEmpty())
            p->showRelays(lists.relays);
    }
}

void FormTMENU::setDataButtonsEnabled(bool enabled)
{
    for (const QString& name : dataButtonNames())
        if (auto* b = findChild<QPushButton*>(name))
            b->setEnabled(enabled);
}

void FormTMENU::Command2_Click()
{
    ProgramState& s = state();
    bool shown = false;
    if (s.ReturnToEntry) {
        shown = Navigation::open(ScreenId::Entry);
    } else if (s.ReturnScreen == ReturnTo::Registration) {
        shown = Navigation::open(ScreenId::BackToRegistration);
    } else {
        shown = Navigation::open(ScreenId::Extended);
    }
    // A screen to go back to that did not come up leaves the menu in front.
    if (!shown)
        return;
    s.ReturnToEntry = false;
    Forms::unload(*this);
}

void FormTMENU::Command1_Click()
{
    state().ReturnToMenu = true;
    if (!Navigation::open(ScreenId::Entry)) {
        state().ReturnToMenu = false;
        return;
    }
    Forms::hide(*this);
}

void FormTMENU::Command9_Click()
{
    if (const Outcome none = StartCalculator())
        MsgBox::show(*none);
}
