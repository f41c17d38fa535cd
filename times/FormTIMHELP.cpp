/*
 * Builds the help pages of the times screens. HelpPage lays out a title band, one body label and
 * an end button inside a window whose size is given in twips, and each FormTIMHELPn only passes
 * its size, title and text. Pages 1 to 3 give plain text built by lines, one string per line; page
 * 4 gives HTML tables built by formatPage and asks for rich text. The body label wraps long lines
 * and keeps its text at the top left, and the end button only closes the page.
 */
#include "FormTIMHELP.h"

#include "Fonts.h"
#include "FormBuilder.h"

namespace {

// Lines of explanation, blanks kept as typed.
QString lines(const QStringList& l) { return l.join(QLatin1Char('\n')); }

} // namespace

// Everything is placed from sizeTwips, so one constructor serves pages of any size: the title and
// body get 240-twip margins on each side, and the button sits in the bottom-right corner.
HelpPage::HelpPage(QSize sizeTwips, const QString& title, const QString& body, Qt::TextFormat format)
{
    FormBuilder f(this, TimesDb::title(), sizeTwips);
    nameWindow(title);
    f.background(0xFFFFFF).centred().defaultFont(Fonts::Gothic, 9);
    // A fixed-size window that can be moved, without minimise and maximise boxes.
    setFixedSize(size());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    const int w = sizeTwips.width();
    const int h = sizeTwips.height();
    Label1 = f.label(QStringLiteral("Label1"), title, {240, 120, w - 480, 420})
                 .font(Fonts::PGothic, 12, true).fore(0x0000FF).colour(0xC0FFC0).centred();
    // For a 7515 by 6120 page the body is 7035 by 4740 twips and runs from 660 down to 5400, which
    // leaves 120 twips above the button at 5520.
    Label2 = f.label(QStringLiteral("Label2"), body, {240, 660, w - 480, h - 1380});
    // PlainText shows each newline from lines as a line break and each empty string as a blank
    // line; RichText lets formatPage's tags lay out its tables.
    Label2->setTextFormat(format);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setWordWrap(true);
    // With w 7515 and h 6120 the button spans 5775 to 7275 across, ending 240 twips in from the
    // right edge like the labels, and 5520 to 5955 down.
    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("終 了"), {w - 1740, h - 600, 1500, 435});
    connect(Command1, &QPushButton::clicked, this, &HelpPage::Command1_Click);
}

void HelpPage::Command1_Click() { close(); }

// The look-up and add help; lines joins its text into one string, and each empty entry gives a
// blank line.
FormTIMHELP1::FormTIMHELP1()
    : HelpPage({7515, 6120}, QStringLiteral("記録確認追加機能説明"),
               lines({
                   QStringLiteral("＊　競技者一人の記録を確認し、記録を追加する画面です。"),
                   QStringLiteral(""),
                   QStringLiteral("＊　記録の確認（抽出）"),
                   QStringLiteral("　１．登録番号（数字７桁）を入力します。"),
                   QStringLiteral("　２．抽出種目と長・短水路を選択します。"),
                   QStringLiteral("　３．「対象記録抽出」ボタンを押すと、蓄積されている記録が"),
                   QStringLiteral("　　　「大会番号=記録」の形で一覧に表示されます。"),
                   QStringLiteral("　４．一覧の行をクリックすると、その大会の内容（大会番号・開催日・"),
                   QStringLiteral("　　　日数・大会略称・大会名称・プール種）が「内容表示」に出ます。"),
                   QStringLiteral(""),
                   QStringLiteral("＊　記録の追加"),
                   QStringLiteral("　１．登録番号（必須）と大会番号を入力し、長・短水路を選択します。"),
                   QStringLiteral("　２．種目-１～種目-４ で種目を選び、同じ行の記録-１～記録-４ に"),
                   QStringLiteral("　　　記録を「分：秒．1/100秒」（例：01：12．38）で入力します。"),
                   QStringLiteral("　　　種目と記録は必ず組にして、６桁すべて数字で入力して下さい。"),
                   QStringLiteral("　３．身長・体重を入力し、「追加実行」ボタンを押します。"),
                   QStringLiteral(""),
                   QStringLiteral("＊　競技者の男女の別は、登録されている競技者情報から判断します。"),
                   QStringLiteral("＊　追加実行を押すたびに、記録が１件（１行）追加されます。"),
               }))
{
}

// Same size as the look-up page; only the title and text differ.
FormTIMHELP2::FormTIMHELP2()
    : HelpPage({7515, 6120}, QStringLiteral("記録抽出処理機能説明"),
               lines({
                   QStringLiteral("＊　記録抽出処理について"),
                   QStringLiteral("　現在、登録されている各競技者に入力されている記録を選択して、"),
                   QStringLiteral("　蓄積用のデータベースに反映（登録）します。"),
                   QStringLiteral("　男女別、長・短水路別にＤＢ（４ＤＢ種）に蓄積します。"),
                   QStringLiteral(""),
                   QStringLiteral("＊　大会番号"),
                   QStringLiteral("　表示されている大会番号は、システム（基本環境設定）で設定されて"),
                   QStringLiteral("　いる番号です。別の大会の記録として蓄積する場合は、大会番号を"),
                   QStringLiteral("　入力し直して下さい。"),
                   QStringLiteral(""),
                   QStringLiteral("＊　長・短水路"),
                   QStringLiteral("　選択した水路の記録（長水路の記録または短水路の記録）が"),
                   QStringLiteral("　蓄積の対象となります。"),
                   QStringLiteral(""),
                   QStringLiteral("＊　抽出条件"),
                   QStringLiteral("　性別・長短水路・種目を選択して、処理の対象を絞り込みます。"),
                   QStringLiteral("　種目を選択しない場合は、記録のある種目（１競技者につき最大"),
                   QStringLiteral("　４種目）が対象となります。"),
                   QStringLiteral(""),
                   QStringLiteral("尚、反映（登録）される記録は、速い記録（小さい数字）の方を反映します。"),
               }))
{
}

// The shared prefix on each event-kind entry after the first lines it up under the first entry's
// text.
FormTIMHELP3::FormTIMHELP3()
    : HelpPage({7515, 6120}, QStringLiteral("大会ﾃﾞｰﾀ（情報）管理操作説明"),
               lines({
                   QStringLiteral("＊　大会データを管理する画面です。"),
                   QStringLiteral("　大会（競技会）の情報を一覧で表示し、その内容を変更できます。"),
                   QStringLiteral("＊　大会データを追加する操作手順"),
                   QStringLiteral("　「大会データ（空白レコード）を追加」ボタンを押すと、雛型の"),
                   QStringLiteral("　レコードが１件追加され、一覧の最後の行に選ばれた状態で表示"),
                   QStringLiteral("　されます。件数（スケジュールデータ）にも数えられます。"),
                   QStringLiteral("＊　雛型データの内容変更手順。"),
                   QStringLiteral("　雛型データの各欄を正しい内容に上書きします。各欄の文字数"),
                   QStringLiteral("　（桁数）に注意して下さい。欄を書き換えて Enter キーを押すか"),
                   QStringLiteral("　別の欄に移ると、その内容がすぐに登録されます。"),
                   QStringLiteral("＊　データチェック。"),
                   QStringLiteral("　「データチェック」ボタンを押すと、誤りのある項目をポップアップで"),
                   QStringLiteral("　表示し、そのレコードを削除するかを確認します。不要なデータの"),
                   QStringLiteral("　場合は「YES」で答えて下さい。"),
                   QStringLiteral("＊　大会コード　：　（財）ナギサ連合が定める数字７桁の番号です。"),
                   QStringLiteral("＊　競技種別　：　１：自由形"),
                   QStringLiteral("　　　　　　　　") + QStringLiteral(" ２：背泳ぎ"),
                   QStringLiteral("　　　　　　　　") + QStringLiteral(" ３：平泳ぎ"),
                   QStringLiteral("　　　　　　　　") + QStringLiteral(" ４：バタフライ"),
                   QStringLiteral("　　　　　　　　") + QStringLiteral(" ５：個人メドレー"),
                   QStringLiteral("　　　　　　　　") + QStringLiteral(" ６：フリーリレー"),
                   QStringLiteral("　　　　　　　　") + QStringLiteral(" ７：メドレーリレー"),
               }))
{
}

namespace {

// Builds the body of the format page as HTML: a caption paragraph, a table of the row's items with
// their digit counts and an example, a table of event numbers by distance and stroke, and closing
// notes joined by br tags.
QString formatPage()
{
    const QString cell = QStringLiteral("<td style='padding: 1px 6px; border: 1px solid #808080;'>%1</td>");
    // Makes one table row with one bordered cell per string; each text is HTML-escaped before it
    // goes into the cell, so characters such as < or & show as typed.
    auto row = [&cell](const QStringList& cells) {
        QString r = QStringLiteral("<tr>");
        for (const QString& c : cells)
            r += cell.arg(c.toHtmlEscaped());
        return r + QStringLiteral("</tr>");
    };
    QString html;
    html += QStringLiteral("<p style='white-space: pre-wrap;'>＊　記録データ（１件）の項目と桁数</p>");
    html += QStringLiteral("<table cellspacing='0'>");
    html += row({QStringLiteral("項目"), QStringLiteral("登録ＮＯ"), QStringLiteral("大会ＮＯ"), QStringLiteral("種目ｎ（1～4）"),
                 QStringLiteral("記録ｎ（1～4）"), QStringLiteral("選手身長"), QStringLiteral("選手体重")});
    html += row({QStringLiteral("桁数"), QStringLiteral("7"), QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("8"),
                 QStringLiteral("5"), QStringLiteral("5")});
    html += row({QStringLiteral("例"), QStringLiteral("1234567"), QStringLiteral("1234567"), QStringLiteral("06"),
                 QStringLiteral("01:12.38"), QStringLiteral("173.6"), QStringLiteral("66.5")});
    html += QStringLiteral("</table>");
    html += QStringLiteral("<p style='white-space: pre-wrap;'>＊　種目の番号</p><table cellspacing='0'>");
    html += row({QStringLiteral("距離"), QStringLiteral("自由形"), QStringLiteral("背泳ぎ"), QStringLiteral("平泳ぎ"),
                 QStringLiteral("バタフライ"), QStringLiteral("個人ﾒﾄﾞﾚｰ")});
    // An empty QString still makes a cell, which keeps each stroke in its column where a distance
    // has no event number.
    html += row({QStringLiteral("25m"), QStringLiteral("01"), QStringLiteral("08"), QStringLiteral("12"), QStringLiteral("16"), QString()});
    html += row({QStringLiteral("50m"), QStringLiteral("02"), QStringLiteral("09"), QStringLiteral("13"), QStringLiteral("17"), QString()});
    html += row({QStringLiteral("100m"), QStringLiteral("03"), QStringLiteral("10"), QStringLiteral("14"), QStringLiteral("18"),
                 QStringLiteral("20")});
    html += row({QStringLiteral("200m"), QStringLiteral("04"), QStringLiteral("11"), QStringLiteral("15"), QStringLiteral("19"),
                 QStringLiteral("21")});
    html += row({QStringLiteral("400m"), QStringLiteral("05"), QString(), QString(), QString(), QStringLiteral("22")});
    html += row({QStringLiteral("800m"), QStringLiteral("06"), QString(), QString(), QString(), QString()});
    html += row({QStringLiteral("1500m"), QStringLiteral("07"), QString(), QString(), QString(), QString()});
    html += QStringLiteral("</table>");
    // The br tags break lines inside one paragraph, since newlines in rich text do not.
    html += QStringLiteral("<p style='white-space: pre-wrap;'>＊　記録入力形式　：　０１：１２．３８　（１分１２秒３８）<br>"
                           "＊　選手身長　：　センチメートルで小数１桁まで（例　173.6）<br>"
                           "＊　選手体重　：　キログラムで小数１桁まで（例　66.5）</p>");
    return html;
}

} // namespace

// The only page given rich text, with a larger window of 8295 by 6750 twips to hold the tables; by
// the margins above, its body label is 7815 twips wide.
FormTIMHELP4::FormTIMHELP4()
    : HelpPage({8295, 6750}, QStringLiteral("大会ﾃﾞｰﾀ（情報）ﾃﾞｰﾀ管理ﾌｫｰﾏｯﾄ"), formatPage(), Qt::RichText)
{
}
