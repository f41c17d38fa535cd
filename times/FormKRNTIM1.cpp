#include "FormKRNTIM1.h"

#include "FieldRules.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "Guard.h"
#include "Keyboard.h"
#include "Navigation.h"
#include "TimeLookup.h"
#include "TimesScreens.h"

#include <QEvent>

namespace {
// The event list of this screen: the last item carries a trailing full-width blank.
QStringList lookupEventItems()
{
    QStringList items = TimesDb::eventItems();
    items.last() += QChar(0x3000);
    return items;
}
} // namespace

FormKRNTIM1::FormKRNTIM1()
{
    FormBuilder f(this, TimesDb::title(), {8295, 6735});
    nameWindow(QStringLiteral("記録管理確認・追加機能"));
    f.background(0xFFFFE0).fixedSingle().centred().defaultFont(Fonts::Gothic, 9);
    Label1 = f.label(QStringLiteral("Label1"), QStringLiteral("記録確認・追加機能"), {120, 120, 3600, 420})
                 .font(Fonts::PGothic, 12, true).fore(0x0000FF).colour(0xC0FFC0).centred();
    const QStringList events = lookupEventItems();

    // The look-up: registration number, event, course.
    f.label(QStringLiteral("Label2(0)"), QStringLiteral("登録番号"), {120, 630, 1200, 240});
    f.label(QStringLiteral("Label2(1)"), QStringLiteral("抽出種目"), {2760, 630, 1200, 240});
    Text1 = f.text(QStringLiteral("Text1"), {120, 870, 1200, 315}).maxLength(7).centred();
    f.label(QStringLiteral("Label2(2)"), QStringLiteral("（数字７桁）"), {1380, 900, 1260, 240});
    Combo1[4] = f.combo(QStringLiteral("Combo1(4)"), {2760, 870, 2640, 315}).accessibleName(QStringLiteral("抽出種目"));
    f.label(QStringLiteral("Label2(3)"), QStringLiteral("（ 追加時 ）"), {120, 1200, 1260, 240});
    f.label(QStringLiteral("Label2(4)"), QStringLiteral("長・短水路"), {120, 1530, 960, 240});
    Combo2 = f.combo(QStringLiteral("Combo2"), {1080, 1500, 1560, 315});
    Combo2->addItems({QStringLiteral("１：長水路"), QStringLiteral("２：短水路")});
    f.label(QStringLiteral("Label2(5)"), QStringLiteral("入力　⇒　対象記録抽出ボタンを押す"), {2760, 1440, 2640, 480}).wrap();
    f.line(QStringLiteral("Line1"), 120, 1950, 5400, 1950);

    // The add: competition, four events with their times, height and weight.
    f.label(QStringLiteral("Label2(6)"), QStringLiteral("大会番号"), {120, 2100, 960, 240});
    Text2 = f.text(QStringLiteral("Text2"), {1080, 2070, 1200, 315}).maxLength(7).centred();
    f.label(QStringLiteral("Label2(7)"), QStringLiteral("記録追加の際は、登録番号は必須"), {2400, 2100, 3000, 240});
    for (int i = 0; i < 4; ++i) {
        const int y = 2460 + i * 360;
        const QString n = QString(QChar(0xFF11 + i));
        f.label(QStringLiteral("Label7(%1)").arg(i), QStringLiteral("種目-") + n, {120, y + 30, 720, 240});
        Combo1[i] = f.combo(QStringLiteral("Combo1(%1)").arg(i), {840, y, 2400, 315});
        f.label(QStringLiteral("Label8(%1)").arg(i), QStringLiteral("記録-") + n, {3330, y + 30, 630, 240});
        MaskEdBox1[i] = f.masked(QStringLiteral("MaskEdBox1(%1)").arg(i), {3960, y, 1440, 315}, QStringLiteral(" 00：00．00;_"));
    }
    f.label(QStringLiteral("Label2(8)"), QStringLiteral("身    長"), {120, 3990, 720, 240});
    Text3 = f.text(QStringLiteral("Text3"), {840, 3960, 840, 315}).maxLength(5);
    f.label(QStringLiteral("Label2(9)"), QStringLiteral("体    重"), {1800, 3990, 720, 240});
    Text4 = f.text(QStringLiteral("Text4"), {2520, 3960, 840, 315}).maxLength(5);
    Command3 = f.button(QStringLiteral("Command3"), QStringLiteral("追加実行"), {3960, 3900, 1440, 435});
    for (QComboBox* c : Combo1) {
        c->addItems(events);
        c->setCurrentIndex(-1);
    }
    Combo2->setCurrentIndex(-1);

    // The competition of a listed time.
    Frame1 = f.frame(QStringLiteral("Frame1"), QStringLiteral("  内容表示"), {120, 4440, 5280, 1740});
    FormBuilder fr(Frame1);
    fr.defaultFont(Fonts::Gothic, 9);
    struct Place { int index; const char* caption; QRect captionRect; QRect valueRect; };
    const Place places[] = {
        {0, "大会番号", {120, 300, 840, 240}, {960, 270, 1140, 300}},
        {1, "開催日", {2220, 300, 660, 240}, {2880, 270, 1200, 300}},
        {5, "日数", {4200, 300, 480, 240}, {4680, 270, 480, 300}},
        {2, "大会略称", {120, 660, 840, 240}, {960, 630, 4200, 300}},
        {3, "大会名称", {120, 1020, 840, 240}, {960, 990, 4200, 300}},
        {4, "プール種", {120, 1380, 840, 240}, {960, 1350, 1200, 300}},
    };
    for (const Place& p : places) {
        fr.label(QStringLiteral("Label4(%1)").arg(p.index), QString::fromUtf8(p.caption), p.captionRect);
        // Said with the frame: the competition of the chosen time, not the one typed for an add.
        Label5[p.index] = fr.display(QStringLiteral("Label5(%1)").arg(p.index), p.valueRect)
                              .accessibleName(QStringLiteral("内容表示 ") + QString::fromUtf8(p.caption));
    }
    // The status line: a line all round it, as a sunken edge's light sides vanish
    // on the pale background and the box looked cut off at the window's edge.
    Label3 = f.display(QStringLiteral("Label3"), {120, 6300, 8040, 330}).border().statusLine();

    // The right column.
    Command4 = f.button(QStringLiteral("Command4"), QStringLiteral("記録抽出処理画面"), {5640, 120, 2520, 450});
    Command2 = f.button(QStringLiteral("Command2"), QStringLiteral("対象記録抽出"), {5640, 720, 2520, 495}).bold();
    f.label(QStringLiteral("Label6(0)"), QStringLiteral("（ 追加時は不要 ）"), {5640, 1230, 2520, 240}).centred();
    List1 = f.longList(QStringLiteral("List1"), {5640, 1500, 2520, 3840});
    List1->setFont(QFont(Fonts::Gothic, 9));
    // The records the button above it extracts, not the hint over it.
    List1->setAccessibleName(QStringLiteral("対象記録"));
    f.label(QStringLiteral("Label6(1)"), QStringLiteral("クリックで内容表示"), {5640, 5370, 2520, 240}).centred();
    Command5 = f.button(QStringLiteral("Command5"), QStringLiteral("ＨＥＬＰ"), {5640, 5760, 1200, 435});
    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("終 了"), {6960, 5760, 1200, 435});

    Guard::onClick(Command2, this, &FormKRNTIM1::Command2_Click);
    // The competition of a line shows when the line is chosen, by the mouse or by the
    // arrow keys, and again when the line already chosen is clicked.
    Keyboard::onPick(List1, [this](int row, Keyboard::Pick) { Guard::run([&] { List1_Click(row); }); });
    Guard::onClick(Command3, this, &FormKRNTIM1::Command3_Click);
    Guard::onClick(Command4, this, &FormKRNTIM1::Command4_Click);
    Guard::onClick(Command5, this, &FormKRNTIM1::Command5_Click);
    Guard::onClick(Command1, this, &FormKRNTIM1::Command1_Click);
    // Leaving the add button by Shift+Tab or the mouse goes back to the number.
    (new FieldRules(this))->leaveTo(Command3, Text1);
}

bool FormKRNTIM1::finished(TimeLookup::After after, const QString& message, const QString& before)
{
    if (after == TimeLookup::After::Done)
        return true;
    // An athlete not found: the status line is emptied and the number is typed again.
    // Any other refusal: nothing ran, so the status line says again what it said.
    // The status line says so before the box shows, never "running" under it.
    Label3->setText(after == TimeLookup::After::NoSwimmer ? QString() : before);
    notice(message);
    if (after == TimeLookup::After::NoSwimmer)
        Text1->setFocus();
    return false;
}

void FormKRNTIM1::Command2_Click()
{
    const QString before = Label3->text();
    Label3->setText(QStringLiteral(" 競技者記録管理・抽出処理の実行処理中です。"));
    const auto r = Guard::cleaningUp([&] { return TimeLookup::lookUp(Text1->text(), Combo1[4]->currentIndex(), Combo2->currentIndex()); },
                                     [&] { Label3->setText(before); });
    if (!finished(r.after, r.message, before))
        return;
    List1->setTexts(r.lines);
    // No line chosen, none current, also once the list has the focus: the first
    // arrow key chooses the first line.
    List1->setCurrentIndex(QModelIndex());
    Label3->setText(QStringLiteral("  競技者記録管理・抽出処理の実行処理を終了しました。"));
}

void FormKRNTIM1::List1_Click(int row)
{
    Label3->setText(QStringLiteral("抽出されたデータの内容表示処理中です。"));
    raisingAs(QStringLiteral("FormKRNTIM1::List1_Click"), [&] {
        const auto c = TimesDb::findContest(TimeLookup::lineCompetition(List1->text(row)));
        if (!c) {
            notice(QStringLiteral("登録管理（達成）された記録の対象となる大会情報が大会ＤＢ内に存在しません。"));
            Label3->clear();
            return;
        }
        Label5[0]->setText(c->code);
        Label5[1]->setText(c->date);
        Label5[5]->setText(c->days);
        Label5[2]->setText(c->shortName);
        Label5[3]->setText(c->name);
        if (const auto pool = TimesDb::poolName(c->pool))
            Label5[4]->setText(*pool);
        Label3->setText(QStringLiteral("抽出対象のデータの内容が表示されました。"));
    });
}

void FormKRNTIM1::Command3_Click()
{
    const QString before = Label3->text();
    Label3->setText(QStringLiteral(" 競技者記録確認・追加処理の実行処理中です。"));
    TimeLookup::AddInput in;
    in.regNo = Text1->text();
    in.competitionNo = Text2->text();
    in.course = Combo2->currentIndex();
    for (int i = 0; i < 4; ++i) {
        in.eventIndex[i] = Combo1[i]->currentIndex();
        in.timeBox[i] = MaskEdBox1[i]->displayText();
    }
    in.height = Text3->text();
    in.weight = Text4->text();
    const auto r = Guard::cleaningUp([&] { return TimeLookup::addTimes(in); }, [&] { Label3->setText(before); });
    if (!finished(r.after, r.message, before))
        return;
    // Saved, but not confirmed by the disk: told as saved, so that it is not added twice.
    if (!r.unconfirmed.isEmpty())
        notice(r.unconfirmed);
    Label3->setText(QStringLiteral(" 競技者記録確認・追加処理は終了しました。"));
    Text1->setFocus();
}

void FormKRNTIM1::Command4_Click() { Navigation::open(TimesScreenId::Accumulation); }
void FormKRNTIM1::Command5_Click() { Navigation::open(TimesScreenId::LookupHelp); }
void FormKRNTIM1::Command1_Click() { close(); }
