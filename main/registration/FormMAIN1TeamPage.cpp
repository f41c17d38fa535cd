// The registration screen's organisation page: its fields and leave checks, the
// contact tab, the register and delete of the organisation, and the two dialogs.
#include "FormMAIN1.h"

#include "AppError.h"
#include "FieldBox.h"
#include "Disciplines.h"
#include "FieldChecks.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "Guard.h"
#include "InfoDialogs.h"
#include "MAINADD1.h"
#include "MDBManager.h"
#include "MessageBoxes.h"
#include "MsgBox.h"
#include "Navigation.h"
#include "Progress.h"
#include "ScreenIds.h"
#include "State.h"
#include "TeamLoaders.h"
#include "TeamRecord.h"
#include "Text.h"
#include "UCzip.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFocusEvent>
#include <QTabBar>
#include <algorithm>

namespace {

// The name and address boxes share these limits, built from the byte widths of their stored
// fields; the other boxes take plain character counts.
const BoxLimit kName = BoxLimit::displayBytes(ByteField::Name);
const BoxLimit kAddressLine = BoxLimit::displayBytes(ByteField::AddressLine);

// Every postcode box on both tabs is placed through this helper, so all of them get the same
// Gothic 9-point font.
UCzip* zip(QWidget* parent, const QString& name, const QRect& r)
{
    return UCzip::place(parent, name, r, QFont(Fonts::Gothic, 9));
}

} // namespace

// The `rules_` object and `SSTab1[0]` must exist before this runs. The contact tab is built before
// the caption filters and leave rules are attached, and the basic tab's fields are laid out in
// rows that step 375 down from 150.
void FormMAIN1::buildTeamPage()
{
    auto* basic = new QWidget;
    basic->setObjectName(QStringLiteral("SSTab1(0).Tab(0)"));
    auto* contact = new QWidget;
    contact->setObjectName(QStringLiteral("SSTab1(0).Tab(1)"));
    SSTab1[0]->addTab(basic, QStringLiteral("基本情報"));
    SSTab1[0]->addTab(contact, QStringLiteral("連絡者情報"));

    FormBuilder f(basic);
    f.defaultFont(Fonts::PGothic, 9);
    // `lx` and `lw` are the caption column's x and width, and `fx` is the x where most fields
    // start, so every row lines up.
    const int lx = 120, lw = 1380, fx = 1560;

    f.label(QStringLiteral("xLabel7"), QStringLiteral("団　体　番　号"), {lx, 150, lw, 300});
    // Five characters wide, which matches the five characters selected when the box is entered.
    団体番号 = PageBox(f, QStringLiteral("団体番号"), {fx, 150, 900, 300}, 5).centred();
    f.label(QStringLiteral("xLabel1"), QStringLiteral("団体種別"), {2640, 150, 900, 300});
    種別 = f.combo(QStringLiteral("種別"), {3570, 150, 1920, 300}).font(Fonts::Gothic, 9);
    種別->addItems({QStringLiteral("０：幼児"), QStringLiteral("１：小学校"), QStringLiteral("２：中学校"),
                  QStringLiteral("３：高等学校"), QStringLiteral("４：大学"), QStringLiteral("５：実業団"),
                  QStringLiteral("６：高専"), QStringLiteral("７：スイミング"), QStringLiteral("８：クラブチーム"),
                  QStringLiteral("９：その他")});
    // No kind is selected until a record fills one in. `ClearTeamFields` resets to index 0
    // instead, so a cleared page shows the first entry, not a blank one.
    種別->setCurrentIndex(-1);
    // `Command4_Click` opens the disciplines screen and hides this one.
    Command4 = f.button(QStringLiteral("Command4"), QStringLiteral("種別"), {5580, 150, 900, 300});

    f.label(QStringLiteral("xLabel2"), QStringLiteral("登録団体名称"), {lx, 525, lw, 300});
    団体名称 = PageBox(f, QStringLiteral("団体名称"), {fx, 525, 4200, 300}, 20);
    f.label(QStringLiteral("Label11(1)"), QStringLiteral("全角２０文字"), {5820, 525, 1500, 300});

    f.label(QStringLiteral("Label8"), QStringLiteral("登録団体 ｶﾅ"), {lx, 900, lw, 300});
    txtDKana = PageBox(f, QStringLiteral("txtDKana"), {fx, 900, 2700, 300}, 15);

    f.label(QStringLiteral("Label30"), QStringLiteral("略称"), {lx, 1275, lw, 300});
    団体名略 = PageBox(f, QStringLiteral("団体名略"), {fx, 1275, 1500, 300}, 6);
    f.label(QStringLiteral("Label11(0)"), QStringLiteral("全角６文字"), {3120, 1275, 1140, 300});
    f.label(QStringLiteral("xLabel3"), QStringLiteral("電光用略称"), {4320, 1275, 960, 300});
    カナ名称 = PageBox(f, QStringLiteral("カナ名称"), {5310, 1275, 1140, 300}, 8);
    f.label(QStringLiteral("Label19"), QStringLiteral("半角英数カナ８文字"), {6510, 1275, 1560, 300});

    f.label(QStringLiteral("xLabel4"), QStringLiteral("代　　表　　者"), {lx, 1650, lw, 300});
    代表者名 = PageBox(f, QStringLiteral("代表者名"), {fx, 1650, 2700, 300}, kName);
    f.label(QStringLiteral("Label23"), QStringLiteral("電話番号"), {4380, 1650, 900, 300});
    代表TEL = PageBox(f, QStringLiteral("代表TEL"), {5310, 1650, 2100, 300}, 17).accessibleName(QStringLiteral("代表者 電話番号"));

    f.label(QStringLiteral("xLabel5"), QStringLiteral("団体 所 在 地"), {lx, 2025, lw, 300});
    f.label(QStringLiteral("Label25"), QStringLiteral("〒"), {fx, 2025, 240, 300});
    代表郵便 = zip(basic, QStringLiteral("代表郵便"), {1830, 2025, 1200, 300});
    代表郵便->box()->setAccessibleName(QStringLiteral("団体所在地 〒"));
    所在地1 = PageBox(f, QStringLiteral("所在地1"), {3120, 2025, 4320, 300}, kAddressLine).accessibleName(QStringLiteral("団体所在地 1行目"));
    所在地2 = PageBox(f, QStringLiteral("所在地2"), {3120, 2400, 4320, 300}, kAddressLine).accessibleName(QStringLiteral("団体所在地 2行目"));

    f.label(QStringLiteral("xLabel9"), QStringLiteral("広 報 者 氏名"), {lx, 2775, lw, 300});
    広報者名 = PageBox(f, QStringLiteral("広報者名"), {fx, 2775, 2700, 300}, kName);
    f.label(QStringLiteral("Label24"), QStringLiteral("電話番号"), {4380, 2775, 900, 300});
    広報TEL = PageBox(f, QStringLiteral("広報TEL"), {5310, 2775, 2100, 300}, 17).accessibleName(QStringLiteral("広報者 電話番号"));

    f.label(QStringLiteral("Label31"), QStringLiteral("広 報 者 住所"), {lx, 3150, lw, 300});
    f.label(QStringLiteral("Label26"), QStringLiteral("〒"), {fx, 3150, 240, 300});
    広報郵便 = zip(basic, QStringLiteral("広報郵便"), {1830, 3150, 1200, 300});
    広報郵便->box()->setAccessibleName(QStringLiteral("広報者住所 〒"));
    広報住所1 = PageBox(f, QStringLiteral("広報住所1"), {3120, 3150, 4320, 300}, kAddressLine).accessibleName(QStringLiteral("広報者住所 1行目"));
    f.label(QStringLiteral("xLabel6"), QStringLiteral("(月刊ハヤセ送付先)"), {lx, 3525, 1800, 300});
    広報住所2 = PageBox(f, QStringLiteral("広報住所2"), {3120, 3525, 4320, 300}, kAddressLine).accessibleName(QStringLiteral("広報者住所 2行目"));

    f.label(QStringLiteral("Label21"), QStringLiteral("公認コーチ氏名"), {lx, 3900, lw, 300});
    公認コーチ氏名 = PageBox(f, QStringLiteral("公認コーチ氏名"), {fx, 3900, 2700, 300}, kName);
    f.label(QStringLiteral("Label22"), QStringLiteral("登録番号"), {4380, 3900, 900, 300});
    登録番号 = PageBox(f, QStringLiteral("登録番号"), {5310, 3900, 1800, 300}, 10);

    buildContactTab(contact);

    // These captions open the information window on the organisation's fields.
    for (const char* name : {"xLabel7", "xLabel2", "xLabel3", "xLabel4", "xLabel6"}) {
        // Each listed name must match a label created above, because the result is used without a
        // null check. `eventFilter` then recognises the caption through `infoCaptions_`.
        QLabel* caption = basic->findChild<QLabel*>(QString::fromUtf8(name));
        caption->installEventFilter(this);
        infoCaptions_.push_back(caption);
    }

    Guard::onClick(Command4, this, &FormMAIN1::Command4_Click);
    // On entering the number its first five characters are selected (after a click
    // once the click has placed the caret).
    rules_->onEnterDo(団体番号, [this] {
        // The box is the timer's context object, so the queued selection is dropped if the box is
        // destroyed first.
        QTimer::singleShot(0, 団体番号, [box = 団体番号] { box->setSelection(0, 5); });
    });
    // `fullWidthCheck` gives no result for an empty or all full-width text, and a `Refusal`
    // otherwise; `rules_` acts on that result when the box is left.
    for (QLineEdit* name : {団体名称, 団体名略})
        rules_->onLeave(name, [name] { return fullWidthCheck(name->text()); });
    // The kana box is checked the other way round: full-width characters are refused, half-width
    // ones pass.
    rules_->onLeave(txtDKana, [this] { return halfWidthCheck(txtDKana->text()); });
    // These boxes are not refused on leave. `CutBoxOnLeave` shortens them, which is why
    // `onLeaveDo` takes an action with no result.
    for (QLineEdit* b : {代表者名, 広報者名, 公認コーチ氏名, 所在地1, 所在地2, 広報住所1, 広報住所2})
        rules_->onLeaveDo(b, [b] { CutBoxOnLeave(b); });
}

// Six radio options pick which discipline the one shared set of contact boxes shows. The boxes are
// backed by per-discipline arrays in the program state, indexed 0 to 5 like `optSyubetu` and
// `Check7`.
void FormMAIN1::buildContactTab(QWidget* tab)
{
    FormBuilder f(tab);
    f.defaultFont(Fonts::PGothic, 9);
    frmSyubetu = f.frame(QStringLiteral("frmSyubetu"), QStringLiteral("種別"), {120, 90, 7860, 630});
    FormBuilder o(frmSyubetu);
    o.defaultFont(Fonts::PGothic, 9);
    static const char16_t* const captions[] = {u"：競泳", u"：飛込", u"：水球", u"：シンクロ", u"：日本泳法", u"：OWS"};
    for (int k = 0; k < 6; ++k) {
        optSyubetu[k] = o.option(QStringLiteral("optSyubetu(%1)").arg(k), QString::fromUtf16(captions[k]),
                                 {120 + k * 1260, 270, 1230, 300});
        // Checking one option emits `toggled` twice, false for the old one and true for the new
        // one. Only the true one for a user choice reaches `optSyubetu_Click`; checks made by the
        // code run with `settingDiscipline_` set and are skipped.
        connect(optSyubetu[k], &QRadioButton::toggled, this, [this, k](bool on) {
            if (on && !settingDiscipline_)
                optSyubetu_Click(k);
        });
    }
    // Without the guard, this first check would run `optSyubetu_Click` and store the still-empty
    // boxes into the arrays of `currentDiscipline`.
    settingDiscipline_ = true;
    optSyubetu[0]->setChecked(true);
    settingDiscipline_ = false;

    lblSyubetu = f.label(QStringLiteral("lblSyubetu"), QString(), {120, 840, 1800, 300}).bold(10.5).fore(0x000080);
    f.label(QStringLiteral("Label27"), QStringLiteral("連 絡 者 名"), {120, 1290, 1380, 300});
    txtSbtName = PageBox(f, QStringLiteral("txtSbtName"), {1560, 1290, 2700, 300}, kName);
    // Connected to `clicked`, which only user interaction emits. So `setChecked` in
    // `ShowDisciplineContact` does not write back into `Check7`.
    chkSbtSelect = f.check(QStringLiteral("chkSbtSelect"), QStringLiteral("：種別選択"), {4500, 1290, 1800, 300});
    f.label(QStringLiteral("Label28"), QStringLiteral("〒"), {1260, 1665, 240, 300});
    ucSbtZip = zip(tab, QStringLiteral("ucSbtZip"), {1560, 1665, 1200, 300});
    ucSbtZip->box()->setAccessibleName(QStringLiteral("住所 〒"));
    f.label(QStringLiteral("Label32"), QStringLiteral("住所"), {120, 2040, 1380, 300});
    txtSbtAdress1 = PageBox(f, QStringLiteral("txtSbtAdress1"), {1560, 2040, 4320, 300}, kAddressLine).accessibleName(QStringLiteral("住所 1行目"));
    txtSbtAdress2 = PageBox(f, QStringLiteral("txtSbtAdress2"), {1560, 2415, 4320, 300}, kAddressLine).accessibleName(QStringLiteral("住所 2行目"));
    f.label(QStringLiteral("Label29"), QStringLiteral("電話番号"), {120, 2790, 1380, 300});
    txtSbtTel = PageBox(f, QStringLiteral("txtSbtTel"), {1560, 2790, 2100, 300}, 17);
    f.label(QStringLiteral("lblEMID"), QStringLiteral("E-Mailアドレス"), {120, 3165, 1380, 300});
    txtEMID = PageBox(f, QStringLiteral("txtEMID"), {1560, 3165, 4800, 300}, 35);
    optSbtSekinin = f.check(QStringLiteral("optSbtSekinin"), QStringLiteral("：団体連絡責任者（連絡窓口）"),
                            {1560, 3600, 3600, 300});
    // `Command1_Click` opens the concurrent-contacts screen and hides this one if it opened.
    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("主兼複写"), {6360, 3540, 1440, 420});

    connect(chkSbtSelect, &QCheckBox::clicked, this, &FormMAIN1::chkSbtSelect_Click);
    Guard::onClick(Command1, this, &FormMAIN1::Command1_Click);
    // The name and address boxes are cut to their limits first, so the stored and copied text is
    // the cut text.
    for (QLineEdit* b : {txtSbtName, txtSbtAdress1, txtSbtAdress2})
        rules_->onLeaveDo(b, [this, b] { contactCut(b); });
    // The phone, e-mail and postcode are not cut; leaving them only stores the shown discipline
    // and runs the main-contact copy.
    rules_->onLeaveDo(txtSbtTel, [this] { leaveContactField(); });
    rules_->onLeaveDo(txtEMID, [this] { leaveContactField(); });
    rules_->onLeaveDo(ucSbtZip, [this] { leaveContactField(); });
}

// ---- leave checks ----------------------------------------------------------------------------

bool FormMAIN1::eventFilter(QObject* watched, QEvent* event)
{
    // Only a mouse release on one of the registered captions opens the window. The event is still
    // handed to the base class, so it is not consumed here.
    if (event->type() == QEvent::MouseButtonRelease &&
        std::find(infoCaptions_.begin(), infoCaptions_.end(), watched) != infoCaptions_.end())
        showTeamInfo();
    return QWidget::eventFilter(watched, event);
}

Outcome FormMAIN1::fullWidthCheck(const QString& text)
{
    // The text is trimmed first, so one of only blanks counts as empty and passes, and surrounding
    // blanks are never counted as half-width.
    const QString t = Text::trim(text);
    if (t.isEmpty() || !HasWrongWidthChars(t, 0))
        return std::nullopt;
    return Refusal{QStringLiteral("半角文字が含まれています。全角文字で入力してください。"), MsgBox::Information};
}

Outcome FormMAIN1::halfWidthCheck(const QString& text)
{
    const QString t = Text::trim(text);
    // The same test as `fullWidthCheck`, with mode 1 of `HasWrongWidthChars` and the opposite
    // message.
    if (t.isEmpty() || !HasWrongWidthChars(t, 1))
        return std::nullopt;
    return Refusal{QStringLiteral("全角文字が含まれています。半角文字で入力してください。"), MsgBox::Information};
}

void FormMAIN1::contactCut(QLineEdit* box)
{
    // The box is cut before the store, so the arrays receive the shortened text.
    CutBoxOnLeave(box);
    leaveContactField();
}

// The copy works on the contact arrays; the discipline on show goes there first, so
// that a main contact just typed is the one copied, not the one stored before it.
void FormMAIN1::leaveContactField()
{
    StoreDisciplineContact(currentDiscipline);
    // `MainContactFlags` is the six-character string written by the concurrent-contacts dialog,
    // holding '1' at the main discipline.
    TeamRows::CopyMainContact(state().MainContactFlags);
}

// ---- contact tab ----------------------------------------------------------------------------------

// The boxes show the contact trimmed: a record fresh from the constructor keeps its
// contacts as blanks of the boxes' full widths, and a box filled to its maximum
// length with blanks would take no typing at all.
void FormMAIN1::ShowDisciplineContact(int index)
{
    ProgramState& s = state();
    // Every text is trimmed on the way in, as the comment above says.
    txtSbtName->setText(Text::trim(s.ContactName[index]));
    // A blank postcode is replaced with the empty mask in the state itself, so showing a
    // discipline also normalises its array entry.
    if (Text::trim(s.ContactZip[index]).isEmpty())
        s.ContactZip[index] = UCzip::emptyMask();
    ucSbtZip->setzp(s.ContactZip[index]);
    txtSbtAdress1->setText(Text::trim(s.ContactAddress1[index]));
    txtSbtAdress2->setText(Text::trim(s.ContactAddress2[index]));
    txtSbtTel->setText(Text::trim(s.ContactPhone[index]));
    // Only an exact "1" checks the box; the " " that `StoreDisciplineContact` writes, or an empty
    // string, leaves it unchecked.
    chkSbtSelect->setChecked(s.DisciplineSelected[index] == QLatin1String("1"));
    txtEMID->setText(Text::trim(s.ContactEmail[index]));
    lblSyubetu->setText(Disciplines::shownName(index));
    // Checked when the responsibility digit names this discipline, for example "2" while
    // discipline 2 (水球) is shown.
    optSbtSekinin->setChecked(s.ResponsibleDisciplineText == QString::number(index));
}

void FormMAIN1::StoreDisciplineContact(int index)
{
    ProgramState& s = state();
    // Stored values are trimmed. The selection flag is "1" or " ", and the postcode is either the
    // box's value or the empty mask.
    s.ContactName[index] = Text::trim(txtSbtName->text());
    s.DisciplineSelected[index] = chkSbtSelect->isChecked() ? QStringLiteral("1") : QStringLiteral(" ");
    const QString zp = ucSbtZip->zp();
    s.ContactZip[index] = zp.isEmpty() || zp == UCzip::emptyMask() ? UCzip::emptyMask() : zp;
    s.ContactAddress1[index] = Text::trim(txtSbtAdress1->text());
    s.ContactAddress2[index] = Text::trim(txtSbtAdress2->text());
    s.ContactPhone[index] = Text::trim(txtSbtTel->text());
    const QString digit = QString::number(index);
    // Unchecking clears the responsibility only when it named this discipline. With "1" held and
    // discipline 3 shown unchecked, the text stays "1", so at most one discipline carries it.
    if (optSbtSekinin->isChecked())
        s.ResponsibleDisciplineText = digit;
    else if (s.ResponsibleDisciplineText == digit)
        s.ResponsibleDisciplineText.clear();
    s.ContactEmail[index] = Text::trim(txtEMID->text());
}

// Shows a discipline without first saving the boxes into the previous one, for when the boxes hold
// nothing worth keeping, such as right after a fill. The guard keeps the option check from running
// `optSyubetu_Click`.
void FormMAIN1::showDisciplineWithoutStore(int index)
{
    ShowDisciplineContact(index);
    currentDiscipline = index;
    settingDiscipline_ = true;
    optSyubetu[index]->setChecked(true);
    settingDiscipline_ = false;
}

void FormMAIN1::selectDiscipline(int index)
{
    // When the discipline is already checked, nothing happens: the boxes are neither stored nor
    // redrawn.
    if (!optSyubetu[index]->isChecked())
        optSyubetu[index]->setChecked(true); // runs the discipline switch
}

void FormMAIN1::optSyubetu_Click(int index)
{
    // The store must come before the show. In the other order, the boxes would already hold the
    // new discipline's data when they were saved into the old one.
    StoreDisciplineContact(currentDiscipline);
    ShowDisciplineContact(index);
    currentDiscipline = index;
}

// Keeps `Check7` for the shown discipline in step with the user's click on the contact tab.
void FormMAIN1::chkSbtSelect_Click() { Check7[currentDiscipline]->setChecked(chkSbtSelect->isChecked()); }

// Returns to 競泳 (discipline 0). When another discipline is shown, its boxes are stored first
// through the option's toggle.
void FormMAIN1::tabGotFocus() { selectDiscipline(0); }

// The information window "登録団体情報", modeless in front of this screen.
void FormMAIN1::showTeamInfo() { showInfoDialog<FormHELP3>(this); }

void FormMAIN1::Command4_Click()
{
    // The screen hides only when the other screen actually opened.
    if (Navigation::open(ScreenId::Disciplines))
        Forms::hide(*this);
}

void FormMAIN1::Command1_Click()
{
    if (Navigation::open(ScreenId::ConcurrentContacts))
        Forms::hide(*this);
}

// ---- filling, reading and emptying the page ----------------------------------------------------------

void FormMAIN1::showTeam(const std::optional<TeamRow>& team)
{
    // With no record, the fields keep what they held.
    if (team)
        fillTeamFields(*team);
    // 競泳 on the contact tab, normalised in the arrays, and the shown discipline.
    showDisciplineWithoutStore(0);
    // Reading the shown boxes straight back writes trimmed values and the postcode mask into
    // discipline 0's arrays.
    StoreDisciplineContact(0);

    if (isVisible()) {
        // When the organisation page is not the one on show, focus goes to the athlete name box
        // `氏名漢字1`, if one exists.
        if (teamPageShown())
            団体番号->setFocus();
        else if (auto* family = findChild<QWidget*>(QStringLiteral("氏名漢字1")))
            family->setFocus();
    }
}

bool FormMAIN1::reloadTeam()
{
    const std::optional<TeamRow> team = LoadCurrentTeam();
    showTeam(team);
    // True only when a current record was found and shown.
    return team.has_value();
}

void FormMAIN1::fillHeader(const TeamRow& row)
{
    // Only the number is trimmed, at its right end; the other three labels show the column as
    // read.
    Label14->setText(Text::rtrim(row.text(QStringLiteral("団体番号"))));
    Label15->setText(row.text(QStringLiteral("略称")));
    Label16->setText(row.text(QStringLiteral("団体名")));
    Label18->setText(row.text(QStringLiteral("代表者")));
}

void FormMAIN1::fillTeamFields(const TeamRow& row)
{
    auto f = [&](const char16_t* name) { return row.text(QString::fromUtf16(name)); };
    // Reads a postcode column, turning a blank into the empty mask the postcode boxes use.
    auto zipOf = [&](const char16_t* name) {
        const QString z = f(name);
        return Text::trim(z).isEmpty() || z == UCzip::emptyMask() ? UCzip::emptyMask() : z;
    };

    fillHeader(row);

    const QString category = Text::trim(f(u"所属区分"));
    if (!category.isEmpty()) {
        // A whole number that is one of the list's entries; a text that is no
        // number selects none.
        const std::optional<double> v = Text::number(category);
        // For example, "3" gives 3.0, which is whole and within 0..9, so index 3 (３：高等学校) is
        // selected. "3.5" or "12" never equals the whole value within range, so nothing is
        // selected and the list keeps what it showed.
        if (const std::optional<int> index = v ? Text::whole(*v, 0, 種別->count() - 1) : std::nullopt; index && *index == *v)
            種別->setCurrentIndex(*index);
    }
    const QString flags = f(u"種別");
    // Character k set to "1" checks `Check7[k]`; any other character leaves that box as it was. A
    // flag string of "1 1" checks 0 and 2.
    for (int k = 0; k < 6; ++k)
        if (flags.mid(k, 1) == QLatin1String("1"))
            Check7[k]->setChecked(true);

    団体番号->setText(Text::trim(f(u"団体番号")));
    団体名称->setText(Text::trim(f(u"団体名")));
    txtDKana->setText(Text::trim(f(u"団体名カナ")));
    カナ名称->setText(Text::trim(f(u"カナ名")));
    団体名略->setText(Text::trim(f(u"略称")));
    代表者名->setText(Text::trim(f(u"代表者")));
    代表TEL->setText(Text::trim(f(u"代表電話")));
    代表郵便->setzp(zipOf(u"代表郵便"));
    所在地1->setText(Text::trim(f(u"代表住所上")));
    所在地2->setText(Text::trim(f(u"代表住所下")));
    広報者名->setText(Text::trim(f(u"広報者")));
    広報TEL->setText(Text::trim(f(u"広報電話")));
    広報郵便->setzp(zipOf(u"広報郵便"));
    // Unlike the other fields, the two 広報 address lines are only right-trimmed, so leading blanks
    // in the stored text stay.
    広報住所1->setText(Text::rtrim(f(u"広報住所上")));
    広報住所2->setText(Text::rtrim(f(u"広報住所下")));
    公認コーチ氏名->setText(Text::trim(f(u"公認コーチ氏名")));
    登録番号->setText(Text::trim(f(u"登録番号")));
}

TeamPageValues FormMAIN1::teamPageValues() const
{
    // Texts are taken as typed, untrimmed; `所属区分` is -1 when no kind is selected.
    TeamPageValues v;
    v.団体番号 = 団体番号->text();
    v.所属区分 = 種別->currentIndex();
    v.種別Text = 種別->currentText();
    v.団体名称 = 団体名称->text();
    v.txtDKana = txtDKana->text();
    v.団体名略 = 団体名略->text();
    v.カナ名称 = カナ名称->text();
    v.代表者名 = 代表者名->text();
    v.代表TEL = 代表TEL->text();
    v.代表郵便 = 代表郵便->zp();
    v.所在地1 = 所在地1->text();
    v.所在地2 = 所在地2->text();
    v.広報者名 = 広報者名->text();
    v.広報TEL = 広報TEL->text();
    v.広報郵便 = 広報郵便->zp();
    v.広報住所1 = 広報住所1->text();
    v.広報住所2 = 広報住所2->text();
    v.公認コーチ氏名 = 公認コーチ氏名->text();
    v.登録番号 = 登録番号->text();
    return v;
}

// Empties every box on both tabs and the header, but not the per-discipline arrays in the state;
// `deleteTeam` clears those itself.
void FormMAIN1::ClearTeamFields()
{
    団体番号->clear();
    種別->setCurrentIndex(0);
    for (QLineEdit* b : {団体名称, txtDKana, 団体名略, カナ名称, 代表者名, 代表TEL})
        b->clear();
    // Postcode boxes are reset to the empty mask rather than cleared, matching what the fill and
    // store code expect for "no postcode".
    代表郵便->setzp(UCzip::emptyMask());
    for (QLineEdit* b : {所在地1, 所在地2, 広報者名, 広報TEL})
        b->clear();
    広報郵便->setzp(UCzip::emptyMask());
    for (QLineEdit* b : {広報住所1, 広報住所2, 公認コーチ氏名, 登録番号, txtSbtName})
        b->clear();
    ucSbtZip->setzp(UCzip::emptyMask());
    chkSbtSelect->setChecked(false);
    for (QLineEdit* b : {txtSbtAdress1, txtSbtAdress2, txtSbtTel, txtEMID})
        b->clear();
    optSbtSekinin->setChecked(false);
    選手検索->clear();
    Label14->clear();
    Label15->clear();
    Label16->clear();
    // The header's athlete count shows 0 rather than blank.
    Label17->setText(QStringLiteral("0"));
    Label18->clear();
    for (QCheckBox* c : Check7)
        c->setChecked(false);
}

void FormMAIN1::focusTeamControl(const QString& name, int discipline)
{
    // A discipline of 0 or more means a contact-tab field. Switching to it stores the boxes of the
    // discipline on show first.
    if (discipline >= 0) {
        SSTab1[0]->setCurrentIndex(1);
        selectDiscipline(discipline);
    } else {
        SSTab1[0]->setCurrentIndex(0);
    }
    // If no child has that name, only the tab changes.
    if (auto* w = SSTab1[0]->findChild<QWidget*>(name))
        w->setFocus(Qt::OtherFocusReason);
}

// ---- register and delete -------------------------------------------------------------------------------

void FormMAIN1::registerTeam()
{
    ProgramState& s = state();
    // The shown contact is stored, and the main contact copied, before the values are read, so the
    // save includes edits not yet left.
    StoreDisciplineContact(currentDiscipline);
    TeamRows::CopyMainContact(s.MainContactFlags);
    TeamPageValues values = teamPageValues();
    // A changed number offers to move the organisation's athletes with it; on Yes
    // the panel counts them while the record and the move are written together.
    const QString shown = 団体番号->text();
    MAINADD1::SwimmerMove move;
    // A move is offered only when the screen did not start with an organisation argument, a number
    // was loaded, and the box differs. For example, loaded "12345" and shown "12346" gives `from`
    // = "12345".
    if (!s.StartedWithTeamArg && !Text::trim(s.LoadedTeamNo).isEmpty() && shown != s.LoadedTeamNo)
        move.from = s.LoadedTeamNo;
    std::optional<Progress> progress;
    // The progress panel is made only after a Yes. `SaveTeamRecord` calls this to ask the
    // question.
    move.ask = [&progress](const Question& q) {
        const int answer = MsgBox::ask(q);
        if (answer == MsgBox::AnsYes) {
            progress.emplace(nullptr, 1);
            progress->pump();
        }
        return answer;
    };
    // The panel's reset is handed to `Guard::cleaningUp` as its cleanup.
    const MAINADD1::TeamSaveResult saved = Guard::cleaningUp([&] { return MAINADD1::SaveTeamRecord(values, move); },
                                                             [&progress] { progress.reset(); });
    if (progress)
        progress->pump(); // the clicks made while it ran are dropped
    progress.reset();
    // The save can shorten the short name inside `values`; the box is given that shortened text.
    if (saved.shortNameTrimmed)
        団体名略->setText(values.団体名略);
    if (saved.renumberDeclined) {
        // `ErrorCount` 1 marks a failed save; it is reset to 0 only below, once the record is
        // saved.
        s.ErrorCount = 1;
        MsgBox::information(TeamRows::renumberDeclinedText(s.LoadedTeamNo));
        団体番号->setFocus();
        return;
    }
    if (!saved.saved()) {
        s.ErrorCount = 1;
        rules_->refuse(*saved.refusal);
        // The field's tab (and, for a contact person, its discipline) in front.
        focusTeamControl(saved.refusal->field, saved.discipline);
        return;
    }
    s.ErrorCount = 0;
    if (saved.addedBeside) {
        // The page shows again the organisation the program works on.
        ShowMessage(QStringLiteral("I010"));
        MsgBox::information(TeamRows::addedBesideText(values.団体番号, s.CurrentTeamNo));
        reloadTeam();
        // `LoadedTeamNo` is taken from the box after the reload, so the next save compares against
        // the organisation now shown.
        s.LoadedTeamNo = 団体番号->text();
        return;
    }
    // The header shows the organisation as saved, the first save of a new one
    // included, and the number of its athletes.
    if (const std::optional<TeamRow> row = TeamRows::readCurrent())
        fillHeader(*row);
    Label17->setText(QString::number(TeamRows::countSwimmers(s.CurrentTeamNo)));
    ShowMessage(QStringLiteral("I010"));
    EnableTeamButtons(1);
    // A record made afresh (registered again after its deletion) opens with the
    // initial password: the user is told so.
    if (saved.added)
        MsgBox::information(TeamRows::addedText(values.団体番号));
    if (!saved.moved)
        return;
    MsgBox::information(*saved.moved > 0 ? QStringLiteral("競技者の団体番号を変更しました。")
                                         : QStringLiteral("競技者データはありませんでした。"));
    // Later saves compare against the new number, so the same change is not offered again.
    s.LoadedTeamNo = shown;
}

void FormMAIN1::deleteTeam()
{
    ProgramState& s = state();
    // The number is taken as typed. The comparison below trims both sides, so "123  " matches
    // "123".
    const QString no = 団体番号->text();
    // Only the record the program works on is deleted here: a number typed over
    // the page names another organisation, which opens with its own password only.
    if (Text::trim(no) != Text::trim(s.CurrentTeamNo) || !TeamRows::exists(no)) {
        ShowMessage(QStringLiteral("I122"));
    } else if (MsgBox::show(TeamRows::deleteQuestion(no, s.TeamName), MsgBox::OKCancel, MsgBox::Question,
                            QStringLiteral("削除確認メッセージ")) == MsgBox::AnsOK) {
        TeamRows::deleteFirst(no);
        s.TeamRegStatus = QStringLiteral("0");
        ShowMessage(QStringLiteral("I101"));
        ClearTeamFields();
        // The program keeps working on the deleted number, which no record carries
        // now: every work under an organisation's record refuses, and no other
        // organisation is taken in its place. The password is asked again.
        s.CurrentTeamNo = Text::trim(no).isEmpty() ? Text::spaces(5) : Text::trim(no);
        s.LoggedIn = QStringLiteral("0");
        // Its password proves nothing any more: the works of every organisation
        // are refused until a log-in proves the installation's own password.
        s.ProvedTeamRow.reset();
        // Nothing is loaded: a record numbered on the page is a new one, not this
        // one renumbered.
        s.LoadedTeamNo.clear();
        s.ResponsibleDisciplineNo = 0;
        EnableTeamButtons(0);
        // The arrays are emptied, not filled with the mask; `ShowDisciplineContact` puts the mask
        // back into a postcode entry when its discipline is shown.
        for (auto* array : {&s.ContactName, &s.ContactZip, &s.ContactAddress1, &s.ContactAddress2, &s.ContactPhone,
                            &s.ContactEmail, &s.DisciplineSelected})
            for (QString& e : *array)
                e.clear();
        // When another discipline is on show, the toggle first stores the boxes, already emptied
        // by `ClearTeamFields`, into that discipline's arrays.
        selectDiscipline(0);
        MsgBox::information(TeamRows::deletedNotice());
    }
    // Reached after a refusal, a cancel and a deletion alike.
    団体番号->setFocus();
}
