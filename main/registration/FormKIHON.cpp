#include "FormKIHON.h"

#include "AppError.h"
#include "Calculator.h"
#include "FeeSettings.h"
#include "FieldRules.h"
#include "FileTextRules.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "Guard.h"
#include "MessageBoxes.h"
#include "Messages.h"
#include "MsgBox.h"
#include "Navigation.h"
#include "ScreenIds.h"
#include "State.h"
#include "TeamLoaders.h"
#include "Text.h"

#include <QGroupBox>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace {


QString noTeamText()
{
    return QStringLiteral("登録団体情報がありません。団体情報を登録してから設定してください。");
}

} // namespace

FormKIHON::FormKIHON()
{
    FormBuilder f(this, QStringLiteral("登録費等・設定 ( KRN 3000 )"), {7800, 6180});
    f.fixedSingle(/*controlBox*/ false).centred().background(0xE0E0E0);
    f.defaultFont(Fonts::PGothic, 9);

    Label1 = f.label(QStringLiteral("Label1"), QStringLiteral("ＫＡＩＲＯＮ／Ｗｉｎ　登録費等・設定"), {120, 120, 7560, 450})
                 .bold(12).centred().colour(0x000080).fore(0xFFFFFF);

    // Athlete registration.
    auto frame3 = f.frame(QStringLiteral("Frame3"), QStringLiteral("競技者登録関連"), {120, 720, 3600, 4560});
    FormBuilder g(frame3);
    g.defaultFont(Fonts::PGothic, 9);
    g.label(QStringLiteral("Label2"), QStringLiteral("団体登録費　："), {120, 420, 1500, 300}).alignRight();
    Text2 = g.text(QStringLiteral("Text2"), {1680, 390, 1080, 330}).alignRight().maxLength(FeeSettings::TeamFeeLength);
    g.label(QStringLiteral("Label3"), QStringLiteral("円"), {2820, 420, 300, 300});
    const struct {
        int index;
        const char* caption;
    } fees[] = {{0, "幼小　："}, {1, "中学　："}, {2, "高校　："}, {3, "大学　："}, {4, "一般　："}, {6, "高専　："}};
    int y = 1020;
    for (const auto& fee : fees) {
        g.label(QStringLiteral("Label4(%1)").arg(fee.index), QString::fromUtf8(fee.caption), {120, y, 1500, 300})
            .alignRight();
        Text3[fee.index] = g.text(QStringLiteral("Text3(%1)").arg(fee.index), {1680, y - 30, 900, 330})
                               .alignRight()
                               .maxLength(FeeSettings::FeeLength);
        y += 540;
    }

    // Competitions.
    auto frame4 = f.frame(QStringLiteral("Frame4"), QStringLiteral("競技会（大会）関連"), {3840, 720, 3840, 4560});
    FormBuilder h(frame4);
    h.defaultFont(Fonts::PGothic, 9);
    h.label(QStringLiteral("Label5"), QStringLiteral("大会 コード　："), {120, 420, 1500, 300}).alignRight();
    Text1 = h.text(QStringLiteral("Text1"), {1680, 390, 1080, 330}).alignRight().maxLength(7);
    h.label(QStringLiteral("Label6"), QStringLiteral(" ７桁の数字"), {2800, 420, 1000, 300});

    h.label(QStringLiteral("Label7"), QStringLiteral("プール種別　："), {120, 1020, 1500, 300}).alignRight();
    auto frame1 = h.frame(QStringLiteral("Frame1"), QStringLiteral("選択"), {1680, 780, 2040, 600});
    FormBuilder o1(frame1);
    o1.defaultFont(Fonts::PGothic, 9);
    Option1[0] = o1.option(QStringLiteral("Option1(0)"), QStringLiteral("長水路"), {120, 270, 900, 270});
    Option1[1] = o1.option(QStringLiteral("Option1(1)"), QStringLiteral("短水路"), {1020, 270, 900, 270});

    h.label(QStringLiteral("Label8"), QStringLiteral("エントリー制限　："), {120, 1560, 1500, 300}).alignRight();
    エントリ制限 = h.combo(QStringLiteral("エントリ制限"), {1680, 1515, 720, 360});
    for (const char* n : {"１", "２", "３", "４", "５", "６", "７", "８", "９"})
        エントリ制限->addItem(QString::fromUtf8(n));
    h.label(QStringLiteral("Label9"), QStringLiteral("(Max 9)"), {2460, 1560, 900, 300});

    h.label(QStringLiteral("Label10"), QStringLiteral("エントリー金額　："), {120, 2100, 1500, 300}).alignRight();
    const char* feeCaptions[] = {"円 (団体参加費)", "円 （個人参加費)", "円 （ﾘﾚｰ 参加費)"};
    // One caption for the three amounts: each named by the fee written after it.
    const char* feeNames[] = {"エントリー金額 団体参加費", "エントリー金額 個人参加費", "エントリー金額 リレー参加費"};
    for (int i = 0; i < 3; ++i) {
        const int ty = 2070 + i * 450;
        Text4[i] = h.text(QStringLiteral("Text4(%1)").arg(i), {1680, ty, 780, 330})
                       .alignRight()
                       .maxLength(FeeSettings::FeeLength)
                       .accessibleName(QString::fromUtf8(feeNames[i]));
        h.label(QStringLiteral("Label11(%1)").arg(i), QString::fromUtf8(feeCaptions[i]), {2500, ty + 30, 1300, 300});
    }

    auto frame2 = h.frame(QStringLiteral("Frame2"), QStringLiteral("使用 ｴﾝﾄﾘｰTIME選択"), {120, 3480, 3600, 780});
    FormBuilder o2(frame2);
    o2.defaultFont(Fonts::PGothic, 9);
    const char* sources[] = {"ｴﾝﾄﾘｰﾀｲﾑ", "長水路ﾀｲﾑ", "短水路ﾀｲﾑ"};
    for (int i = 0; i < 3; ++i)
        Option2[i] = o2.option(QStringLiteral("Option2(%1)").arg(i), QString::fromUtf8(sources[i]),
                               {120 + i * 1160, 330, 1150, 300});

    Command2 = f.button(QStringLiteral("Command2"), QStringLiteral("電 卓"), {120, 5460, 1200, 540});
    登録実行 = f.button(QStringLiteral("登録実行"), QStringLiteral("登録設定"), {4680, 5460, 1440, 540}).bold();
    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("終 了"), {6240, 5460, 1440, 540}).bold();

    // Entering a box selects its whole text, so that typing replaces it (after a
    // click once the click has placed the caret); leaving an amount box makes its
    // text a plain amount, before a click that took the focus away is handled, so
    // that a save reads the plain amount. A text that is no amount as a whole
    // ("12abc", "0x10", "abc": never read in part) and a number that the box
    // cannot show whole as a plain amount (beyond any number, "1e400"; longer than
    // the box, "1e300" as "1E+300") are refused: the box would show another number.
    // A box showing no value for a stored fee it could not show is left as it is
    // until it is typed in: its field is then no longer kept as stored.
    auto* rules = rules_ = new FieldRules(this);
    for (QLineEdit* box : {Text1, Text2, Text3[0], Text3[1], Text3[2], Text3[3], Text3[4], Text3[6], Text4[0],
                           Text4[1], Text4[2]}) {
        rules->onEnterDo(box, [this, box] {
            QTimer::singleShot(0, box, [this, box] {
                if (box->hasFocus())
                    selectWhole(box);
            });
        });
        if (box == Text1)
            continue;
        const bool entryFee = std::find(Text4.begin(), Text4.end(), box) != Text4.end();
        connect(box, &QLineEdit::textEdited, this, [this, box] { keptAsStored_.removeAll(feeFieldOf(box)); });
        rules->onLeave(box, [this, box, entryFee]() -> Outcome {
            if (keptAsStored_.contains(feeFieldOf(box)))
                return std::nullopt;
            const std::optional<QString> amount = KANECHG1::WholeAmount(Text::trim(box->text()));
            if (!amount || amount->size() > maxLengthOf(box))
                return messageRefusal(entryFee ? QStringLiteral("E206") : QStringLiteral("E204"));
            box->setText(*amount);
            return std::nullopt;
        });
    }

    // A limit chosen replaces a stored one that could not be read.
    connect(エントリ制限, &QComboBox::activated, this, [this] { keptAsStored_.removeAll(QStringLiteral("エ制限数")); });

    // The settings go into the organisation file of the submissions.
    RefuseUnwritableText(*rules, this);

    Guard::onClick(登録実行, this, &FormKIHON::登録実行_Click);
    Guard::onClick(Command1, this, &FormKIHON::Command1_Click);
    Guard::onClick(Command2, this, &FormKIHON::Command2_Click);
}

void FormKIHON::Form_Load()
{
    // Until the row is read (or when there is none): empty boxes, "２", 長水路, ｴﾝﾄﾘｰﾀｲﾑ.
    showValues(FeeScreenValues{});
    QString unshown;
    Guard::run([this, &unshown] {
        const FeeSettings::Loaded loaded = FeeSettings::Load(state().CurrentTeamNo);
        if (loaded.found)
            showValues(loaded.values);
        unshown = FeeSettings::UnshownNotice(loaded.unshown, loaded.unreadLimit);
    });
    // The stored fees the boxes could not show, and a limit that could not be
    // read, are named once the row is read.
    if (!unshown.isEmpty())
        MsgBox::exclamation(unshown, warningBoxTitle());
    // The organisation fee is the box the screen opens in; its text is selected so
    // that typing replaces it (the window taking the focus selects nothing itself).
    selectWhole(Text2);
}

void FormKIHON::showValues(const FeeScreenValues& v)
{
    Text2->setText(v.teamFee);
    Text3[0]->setText(v.feeElementary);
    Text3[1]->setText(v.feeJuniorHigh);
    Text3[2]->setText(v.feeHighSchool);
    Text3[3]->setText(v.feeUniversity);
    Text3[4]->setText(v.feeGeneral);
    Text3[6]->setText(v.feeTechCollege);
    Text1->setText(v.competitionNo);
    エントリ制限->setCurrentIndex(v.entryLimitIndex);
    Option1[v.shortCourse ? 1 : 0]->setChecked(true);
    Option2[v.timeSourceIndex]->setChecked(true);
    Text4[0]->setText(v.entryFeeTeam);
    Text4[1]->setText(v.entryFeeIndividual);
    Text4[2]->setText(v.entryFeeRelay);
    keptAsStored_ = v.keptAsStored;
}

QString FormKIHON::feeFieldOf(const QLineEdit* box) const
{
    const std::pair<const QLineEdit*, const char16_t*> fields[] = {
        {Text2, u"団体費用"},    {Text3[0], u"学登録費"}, {Text3[1], u"中登録費"}, {Text3[2], u"高登録費"},
        {Text3[3], u"大登録費"}, {Text3[4], u"般登録費"}, {Text3[6], u"専登録費"}, {Text4[0], u"大参加費"},
        {Text4[1], u"個参加費"}, {Text4[2], u"Ｒ参加費"}};
    for (const auto& [b, field] : fields)
        if (b == box)
            return QString::fromUtf16(field);
    return {};
}

FeeScreenValues FormKIHON::shownValues() const
{
    FeeScreenValues v;
    v.teamFee = Text2->text();
    v.feeElementary = Text3[0]->text();
    v.feeJuniorHigh = Text3[1]->text();
    v.feeHighSchool = Text3[2]->text();
    v.feeUniversity = Text3[3]->text();
    v.feeGeneral = Text3[4]->text();
    v.feeTechCollege = Text3[6]->text();
    v.competitionNo = Text1->text();
    v.entryLimitIndex = std::max(0, エントリ制限->currentIndex());
    v.shortCourse = Option1[1]->isChecked();
    v.timeSourceIndex = Option2[1]->isChecked() ? 1 : Option2[2]->isChecked() ? 2 : 0;
    v.entryFeeTeam = Text4[0]->text();
    v.entryFeeIndividual = Text4[1]->text();
    v.entryFeeRelay = Text4[2]->text();
    v.keptAsStored = keptAsStored_;
    return v;
}

int FormKIHON::maxLengthOf(QObject* o) const
{
    if (o == Text1)
        return 7;
    if (o == Text2)
        return FeeSettings::TeamFeeLength;
    return FeeSettings::FeeLength;
}

void FormKIHON::selectWhole(QLineEdit* box) const
{
    box->setSelection(0, std::min<int>(maxLengthOf(box), static_cast<int>(box->text().size())));
}

void FormKIHON::登録実行_Click()
{
    // The box still in use is checked as leaving it checks it (a screen reader
    // presses the button without moving the focus): a refused value is never saved.
    if (!rules_->checkFocused())
        return;
    const std::optional<QString> timeSource = FeeSettings::Save(state().CurrentTeamNo, shownValues());
    if (!timeSource) {
        MsgBox::exclamation(noTeamText(), warningBoxTitle());
        return;
    }
    state().EntryTimeSource = *timeSource;
    LoadTeamSettings();
    ShowMessage(QStringLiteral("I010"));
    // The focus goes to the organisation fee with its amount selected. The window
    // becomes active again only after the box has gone, and its focus event then
    // selects nothing: the selection is made here.
    Text2->setFocus(Qt::OtherFocusReason);
    selectWhole(Text2);
}

void FormKIHON::Command1_Click()
{
    ProgramState& s = state();
    // A failure on the way back is shown; the screen goes all the same.
    Guard::run([&s] {
        if (s.ReturnToEntry) {
            Navigation::open(ScreenId::Entry);
        } else if (s.ReturnScreen == ReturnTo::OpeningScreen) {
            Navigation::open(ScreenId::Opening);
        } else if (s.ReturnScreen == ReturnTo::Registration) {
            Navigation::open(ScreenId::BackToRegistration);
        } else {
            Navigation::open(ScreenId::Extended);
        }
    });
    s.ReturnToEntry = false;
    Forms::unload(*this);
}

void FormKIHON::Command2_Click()
{
    if (const Outcome none = StartCalculator())
        MsgBox::show(*none);
}
