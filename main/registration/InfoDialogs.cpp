/*
 * Builds each information window from a list of lines. The base constructor sizes the window from
 * the lines, lays one label per line down the window with an optional rule under it, and puts the
 * close button at the bottom right. The subclasses only pass the caption, the button text, the
 * width and the lines. The close button unloads the window; FormSYUFK's override also looks for
 * the athlete page's family-name box in other visible top-level windows and gives it the focus
 * after unloading.
 */
#include "InfoDialogs.h"

#include "Fonts.h"
#include "FormBuilder.h"
#include "Forms.h"
#include "Placement.h"
#include "Text.h"

#include <QApplication>
#include <QLineEdit>

namespace {
// Height in twips of one text line; a two-line entry takes twice this.
constexpr int kLineTwips = 300;
// Margin in twips around the text, and above and below the close button.
constexpr int kMargin = 240;
} // namespace

InfoDialog::InfoDialog(const QString& caption, const QString& closeCaption, int widthTwips, const QList<Line>& content)
{
    int y = kMargin;
    // The height is summed before anything is built because FormBuilder takes the window size
    // first. For FormHELP1's nine single lines: 240 + 9 × 300 + 240 + 420 + 240 = 3840 twips.
    int heightTwips = kMargin;
    for (const Line& l : content)
        heightTwips += (l.twoLines ? 2 * kLineTwips : kLineTwips) + (l.ruleBelow ? 120 : 0);
    // The margin above the button, the 420-twip button and the bottom margin; these match the
    // button placed at y + kMargin after the loop.
    heightTwips += kMargin + 420 + kMargin;

    FormBuilder f(this, caption, {widthTwips, heightTwips});
    f.fixedSingle(/*controlBox*/ false);
    f.defaultFont(Fonts::PGothic, 9.75);

    const int textWidth = widthTwips - 2 * kMargin;
    int n = 0;
    for (const Line& l : content) {
        const int h = l.twoLines ? 2 * kLineTwips : kLineTwips;
        // Labels are numbered Label1, Label2, ... in line order; a rule below line n takes the
        // name Line n.
        auto label = f.label(QStringLiteral("Label%1").arg(++n), QString::fromUtf16(l.text), {kMargin, y, textWidth, h});
        if (l.centred) {
            // A centred line is always set in 12-point bold, whatever its own bold flag says.
            label.centred().size(12).bold();
        }
        if (l.bold)
            label.bold();
        if (l.twoLines) {
            // The run of blanks fills the first line; the second line begins with
            // the last two full-width blanks, which indent it under the text.
            const QString t = label->text();
            // When no pair of full-width blanks is found (-1), or the pair starts the text (0),
            // the text stays whole and is only wrapped.
            const qsizetype at = t.lastIndexOf(QStringLiteral("　　"));
            if (at > 0)
                label->setText(Text::rtrim(t.left(at)) + QLatin1Char('\n') + t.mid(at));
            label.wrap();
        }
        if (l.background)
            label.colour(l.background);
        if (l.colour)
            label.fore(l.colour);
        lines << label.get();
        y += h;
        if (l.ruleBelow) {
            // The rule is drawn 45 twips below the label, inside the 120 twips that the line adds
            // to the height.
            f.line(QStringLiteral("Line%1").arg(n), kMargin, y + 45, kMargin + textWidth, y + 45);
            y += 120;
        }
    }
    // Its right edge sits kMargin from the window's right side, and its top kMargin below the last
    // line or rule.
    Command1 = f.button(QStringLiteral("Command1"), closeCaption, {widthTwips - kMargin - 1200, y + kMargin, 1200, 420});
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void InfoDialog::centreOver(const QWidget* owner) { centreOnOwner(*this, owner); }

// The window is unloaded rather than hidden, so showInfoDialog centres it afresh the next time it
// opens.
void InfoDialog::Command1_Click() { Forms::unload(*this); }

// Line fields are set in the order text, centred, bold, twoLines, background, colour, ruleBelow,
// so a fourth true marks a two-line entry.
FormHELP3::FormHELP3()
    : InfoDialog(QStringLiteral("登録団体情報"), QStringLiteral("終 了"), 6600,
                 {
                     {u"登 録 団 体 情 報", true},
                     {u"◆団体コード（団体番号）"},
                     {u"★　先頭２桁：加盟団体番号　　　　　　　　　　　　　　　　　　　   　　下３桁：加盟団体別に県内で採番される番号",
                      false, false, true},
                     {u"◆登録団体名"},
                     {u"★　（財）ナギサ連合に登録される登録団体の名称を入力"},
                     {u"◆登録団体名・略称"},
                     {u"★　漢字６文字内で、チーム（登録団体）の略名称を入力　    　　本項目で入力の名称は、大会プログラムで使用される",
                      false, false, true},
                     {u"◆カナ名称"},
                     {u"★　半角１５文字以内で入力"},
                     {u"◆代表者名、連絡者名"},
                     {u"★　登録団体の代表者と連絡者を漢字８文字以内で入力"},
                     {u"◆広報者名"},
                     {u"★　チームの広報者を入力、本登録者には「月刊ハヤセ」が　   　　郵送される", false, false, true},
                 })
{
    setObjectName(QStringLiteral("FormHELP3"));
}

FormHELP1::FormHELP1()
    : InfoDialog(QStringLiteral("登録番号情報"), QStringLiteral("終 了"), 4200,
                 {
                     {u"登 録 番 号", true},
                     {u"◆　登録番号　：　数字 ７ 桁", false, true},
                     {u"★　財団法人ナギサ連合より"},
                     {u"　　 発行される ７ 桁の数字で、"},
                     {u"     発行規定に従って採番され"},
                     {u"     ています。"},
                     {u"★  この番号は、競技者登録を"},
                     {u"     行うことで取得することがで"},
                     {u"     きます。"},
                 })
{
    setObjectName(QStringLiteral("FormHELP1"));
}

FormHELP4::FormHELP4()
    : InfoDialog(QStringLiteral("旧登録番号情報"), QStringLiteral("終 了"), 4200,
                 {
                     {u"旧 登 録 番 号", true},
                     {u"◆　旧登録番号　：　数字１２桁", false, true},
                     {u"★　５桁　：　登録団体番号"},
                     {u"★　６桁　：　生年月日（西暦）"},
                     {u"　　　　        形式：YYMMDD"},
                     {u"★　１桁  ：  性別"},
                     {u"            　　⇒  0　～　4 = 男"},
                     {u"                ⇒  5  ～  9 = 女　"},
                 })
{
    setObjectName(QStringLiteral("FormHELP4"));
}

FormHELP5::FormHELP5()
    : InfoDialog(QStringLiteral("生年月日入力情報"), QStringLiteral("終 了"), 4200,
                 {
                     {u"生 年 月 日", true},
                     {u"◆　生年月日　：　西暦入力", false, true},
                     {u"入力例　：　1988　10  28"},
                     {u"※　数字半角入力"},
                     {u"★　年　：　ＹＹＹＹ "},
                     {u"★　月　：　ＭＭ"},
                     {u"★　日　：　ＤＤ"},
                 })
{
    setObjectName(QStringLiteral("FormHELP5"));
}

FormIHELP::FormIHELP()
    : InfoDialog(QStringLiteral("入力必須項目"), QStringLiteral("終 了"), 4200,
                 {
                     {u"競技者情報登録", true},
                     {u"◆　入力必須項目", false, true},
                     {u"★　競技者氏名（漢字）"},
                     {u"★　競技者氏名（カナ）"},
                     {u"★　性別（　１：男　２：女　）"},
                     {u"★　生年月日"},
                     {u"★　学種（幼児～一般、高専）"},
                     {u"★　学年（小学～大学、高専）"},
                     {u"★　主副登録"},
                     {u"★　種目"},
                     {u"※　この項目の入力については、", false, false, false, 0xFFFFC0},
                     {u" 　　システムでチェックされます。", false, false, false, 0xFFFFC0},
                 })
{
    setObjectName(QStringLiteral("FormIHELP"));
}

// The first line is bold, takes a text colour and has a rule below it; the other lines are plain.
FormSYUFK::FormSYUFK()
    : InfoDialog(QStringLiteral("主副登録説明"), QStringLiteral("CLOSE"), 7200,
                 {
                     {u"＊ 主副登録の基準について説明してあります。", false, true, false, 0, 0x0000FF, true},
                     {u"＊ 主登録の基本は、学校関係を主登録とします。"},
                     {u"＊ 主副登録は、それぞれ　１　団体単位となっています。"},
                     {u"   ( 1 競技者　主、副の　２団体の所属となる）"},
                     {u"＊ 基本的には、主登録を行った団体側で登録費を支払うこととな　　ります。", false, false, true},
                     {u"＊ 主登録　＆　初回登録時は　IDｶｰﾄﾞ　発行対象となります。"},
                     {u"＊ この入力欄には、他のﾁｰﾑに所属する場合の他の団体番号を 　　入力して下さい。", false, false,
                      true},
                     {u"＊ この入力項目は、必須ではありません。"},
                 })
{
    setObjectName(QStringLiteral("FormSYUFK"));
}

void FormSYUFK::Command1_Click()
{
    // The family-name box of the athlete page, when it is on show and can take the
    // caret; otherwise the window just closes.
    QLineEdit* target = nullptr;
    // Every visible top-level window except this one is searched; when several hold a usable box,
    // the last one found wins.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == this || !top->isVisible())
            continue;
        if (auto* box = top->findChild<QLineEdit*>(QStringLiteral("氏名漢字1")); box && box->isVisible() && box->isEnabled())
            target = box;
    }
    // The window is unloaded before the focus moves, so the target's window is activated after
    // this one is gone.
    Forms::unload(*this);
    if (target) {
        target->window()->activateWindow();
        target->setFocus(Qt::OtherFocusReason);
    }
}
