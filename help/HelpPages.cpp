/*
 * Draws the built-in help pages, one per topic, and gives each page's words as plain text. Each
 * page function writes its title, paragraphs, entries and drawings through a PageWriter, whose y
 * tells how far down the page has gone; the drawing functions place their shapes with the Draw
 * helpers inside the rectangle they are given. paint runs a page once per writer style to find the
 * first that fits, then draws the watermark and the page. text runs the same page function on a
 * scratch picture and joins the lines the writer gathered for reading. areaTwips gives each
 * topic's place and size in the document window.
 */
#include "HelpPages.h"

#include "HelpTopics.h"
#include "PageWriter.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPicture>
#include <array>

using namespace Qt::StringLiterals;

namespace HelpPages {
namespace {

// The left and right margins narrow the text rectangle and marginTop sets where the text starts;
// marginBottom is only the space that the fit test in paint keeps clear below the last line.
constexpr int marginLeft = 24;
constexpr int marginRight = 24;
constexpr int marginTop = 12;
constexpr int marginBottom = 14;

// Fills shared by the drawings' boxes, cylinders and notes.
const QColor paleYellow(255, 250, 215);
const QColor paleBlue(224, 236, 255);
const QColor paleGreen(226, 244, 226);
const QColor palePink(255, 232, 232);

// The gothic label font, 12 px and regular unless told otherwise; the drawings use it for captions
// and box texts, and PageWriter::body for running text.
QFont label(int px = 12, bool bold = false) { return PageWriter::gothic(px, bold); }

// The faint diagonal name of the program behind the text of every page.
void watermark(QPainter& p, QSize size)
{
    // The painter state is saved and restored so that the rotation, translation and brushes do not
    // reach the page text drawn after the watermark.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f = PageWriter::gothic(86, true);
    f.setItalic(true);
    QPainterPath name;
    // The name becomes a path at the origin so that its bounding rectangle can be used to turn it
    // about its own centre.
    name.addText(0, 0, f, u"KAIRON/Win"_s);
    const QRectF b = name.boundingRect();
    // Moves the origin to the area's centre (10 px low), turns it 22 degrees anticlockwise, then
    // shifts the path so that its centre lands on that point.
    p.translate(size.width() / 2.0, size.height() / 2.0 + 10);
    p.rotate(-22);
    p.translate(-b.center());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(226, 226, 226));
    // A grey copy 4 px right and down is drawn first as a shadow, then the pale fill over it; with
    // no pen the letters have no outline.
    p.drawPath(name.translated(4, 4));
    p.setBrush(QColor(206, 248, 250));
    p.drawPath(name);
    p.restore();
}

// The opening that the pages on the organisation's data share.
const QString dataOpening =
    u"登録団体情報は、競技者登録データと一緒に作成します。入力した内容はそのままナギサ連合に登録されますので、"
    u"各加盟団体が指定する提出窓口（都道府県の事務局）に提出する前に、必ず内容を確認してください。"_s;
// The shorter opening of the team pages; page16 adds a sentence of its own to it.
const QString teamOpening =
    u"入力した内容はそのままナギサ連合に登録されますので、都道府県の事務局に提出する前に、必ず内容を確認してください。"_s;

// ---------------------------------------------------------------- drawings

// A program drawn as a rounded frame with its name at the top.
void programFrame(QPainter& p, const QRectF& r, const QString& name, const QColor& fill)
{
    // The frame is drawn in a saved state so that its pen and brush do not stay on the painter;
    // the name then goes in an 18 px band 3 px below the top edge, inside the frame.
    p.save();
    p.setPen(QPen(Qt::black, 1.4));
    p.setBrush(fill);
    p.drawRoundedRect(r, 6, 6);
    p.restore();
    Draw::text(p, QRectF(r.left(), r.top() + 3, r.width(), 18), name, label(12, true));
}

// Fills the 232 px that page0 gives it: floppies from 4 px down and 150 tall, then the note 34 px
// below them and 44 tall (4 + 150 + 34 + 44 = 232).
void drawFloppies(QPainter& p, const QRect& r)
{
    constexpr int s = 150;
    const QRectF front(r.left() + 70, r.top() + 4, s, s);
    const QRectF back(r.left() + 300, r.top() + 4, s, s);
    // Both floppies are 150 px square, 230 px apart (70 and 300 from the left), so each caption
    // below takes the same width s.
    Draw::floppy(p, front, true, u"２ＨＤ"_s, true);
    Draw::floppy(p, back, false, {}, true);
    Draw::text(p, QRectF(front.left(), front.bottom() + 4, s, 18), u"（表）"_s, label(13, true));
    Draw::text(p, QRectF(back.left(), back.bottom() + 4, s, 18), u"（裏）"_s, label(13, true));

    // The note on the write-protect hole, with arrows to the hole on both sides.
    const QRectF note(r.left() + 40, front.bottom() + 34, 470, 44);
    p.save();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(paleYellow);
    p.drawRoundedRect(note, 5, 5);
    p.restore();
    Draw::text(p, note.adjusted(10, 0, -10, 0),
               u"書き込み禁止の穴：この穴が開いているとき、ＦＤは書き込み禁止（ライトプロテクト）の状態です。"_s,
               PageWriter::body(13), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap);
    // Each arrow starts on the note's top edge straight above its hole's centre and runs up to the
    // hole; protectWindow gets true for the front floppy and false for the back one, as the
    // floppies were drawn.
    for (const QRectF hole : {Draw::protectWindow(front, true), Draw::protectWindow(back, false)})
        Draw::arrow(p, QPointF(hole.center().x(), note.top()), QPointF(hole.center().x(), hole.center().y()));
}

void drawEntrySteps(QPainter& p, const QRect& r)
{
    struct Step {
        QString name;
        QString text;
    };
    const std::array<Step, 6> steps{{
        {u"大会情報入力設定"_s, u"主催者の競技会要項に従って、大会番号・開催日・エントリー制限などを設定します。"_s},
        {u"個人エントリー"_s, u"競技者ごとに、出場する種目をチェックします。"_s},
        {u"大会エントリー確認"_s, u"エントリーの内容を印刷して確認します。"_s},
        {u"エントリーデータ作成"_s, u"主催者に提出するＦＤを作成します。"_s},
        {u"エントリーデータ内容確認"_s, u"作成したＦＤの内容を画面で確認します。"_s},
        {u"競技会主催元提出"_s, u"ＦＤを競技会の主催者に提出します（大会提出）。"_s},
    }};
    // Boxes start every 50 px and are 32 px tall, so each arrow spans the 18 px from one box's
    // bottom to the next one's top; six boxes end at 5 × 50 + 32 = 282 px, the height page1 gives
    // this drawing.
    constexpr int w = 200, h = 32, step = 50;
    const int x = r.left() + 10;
    for (int i = 0; i < int(steps.size()); ++i) {
        const QRectF b(x, r.top() + i * step, w, h);
        // The last step is pale blue and the others pale yellow; only the steps before the last
        // get an arrow below them.
        Draw::box(p, b, steps[i].name, i + 1 < int(steps.size()) ? paleYellow : paleBlue, label(13, true), 5);
        if (i + 1 < int(steps.size()))
            Draw::arrow(p, QPointF(b.center().x(), b.bottom()), QPointF(b.center().x(), b.bottom() + step - h));
        // The explanation runs from 24 px right of the box to the area's right edge and is 8 px
        // taller than the box, centred on it, so that a wrapped second line still fits.
        Draw::text(p, QRectF(b.right() + 24, b.top() - 4, r.right() - b.right() - 24, h + 8), steps[i].text,
                   PageWriter::body(13), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap);
    }
}

void drawDataFlow(QPainter& p, const QRect& r)
{
    const qreal cy = r.top() + 100; // the middle of the row of steps
    qreal x = r.left();

    // The program with its two kinds of records.
    const QRectF prog(x, cy - 60, 130, 120);
    programFrame(p, prog, u"KAIRON/Win"_s, QColor(245, 245, 245));
    Draw::cylinder(p, QRectF(prog.left() + 10, prog.top() + 24, 110, 42), u"登録団体情報"_s, paleYellow, label(11));
    Draw::cylinder(p, QRectF(prog.left() + 10, prog.top() + 72, 110, 42), u"競技者情報"_s, paleGreen, label(11));
    x = prog.right();

    // Draws an arrow across a gap from the current x, 2 px clear at both ends, then returns the
    // next shape's left edge and moves x past its width. After the program frame x is left + 130;
    // next(24, 70) draws the arrow from 132 to 152, returns 154 and leaves x at 224.
    auto next = [&](qreal gap, qreal width) {
        Draw::arrow(p, QPointF(x + 2, cy), QPointF(x + gap - 2, cy));
        const qreal left = x + gap;
        x = left + width;
        return left;
    };
    Draw::box(p, QRectF(next(24, 70), cy - 20, 70, 40), u"登録処理"_s, paleYellow, label(12, true), 4);
    Draw::box(p, QRectF(next(24, 70), cy - 20, 70, 40), u"ＦＤ作成"_s, paleYellow, label(12, true), 4);
    // The floppy is 56 px square and centred on cy; its caption is 40 px wider than the floppy so
    // that the label is not cut.
    const QRectF fd(next(24, 56), cy - 28, 56, 56);
    Draw::floppy(p, fd, true, u"提出"_s);
    Draw::text(p, QRectF(fd.left() - 20, fd.bottom() + 4, fd.width() + 40, 16), u"提出用ＦＤ"_s, label(11));
    const QRectF office(next(24, 96), cy - 24, 96, 48);
    Draw::box(p, office, u"加盟団体\n事務局"_s, paleGreen, label(12, true), 4);
    Draw::text(p, QRectF(office.left() - 10, office.bottom() + 4, office.width() + 20, 16), u"（集約システム）"_s,
               label(11));
    // Kept so that the label over the arrow to the federation box fills exactly that arrow's 60 px
    // gap.
    const qreal arrowStart = x;
    const QRectF fed(next(60, 84), cy - 20, 84, 40);
    Draw::box(p, fed, u"ナギサ連合"_s, paleBlue, label(12, true), 4);
    Draw::text(p, QRectF(arrowStart, cy - 18, 60, 14), u"一括登録"_s, label(11));

    // No direct way from the organisation to the federation.
    p.save();
    // The dashed curve runs from the submission floppy's top to the federation box's top, with
    // both control points 6 px below the area's top, so it arches over the boxes in between; the
    // red cross sits at the curve's halfway point.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(110, 110, 110), 1.3, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(fd.center().x(), fd.top() - 2);
    arc.cubicTo(fd.center().x(), r.top() + 6, fed.center().x(), r.top() + 6, fed.center().x(), fed.top() - 2);
    p.drawPath(arc);
    p.setPen(QPen(QColor(200, 0, 0), 3));
    const QPointF mid = arc.pointAtPercent(0.5);
    p.drawLine(mid + QPointF(-8, -8), mid + QPointF(8, 8));
    p.drawLine(mid + QPointF(-8, 8), mid + QPointF(8, -8));
    p.restore();
    // The note starts 14 px right of the cross and 22 px above its centre, so it clears the
    // cross's arms.
    Draw::text(p, QRectF(mid.x() + 14, mid.y() - 22, 150, 16), u"直接の郵送はしません"_s, label(11), Qt::AlignLeft);
}

void drawLevelUp(QPainter& p, const QRect& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = PageWriter::gothic(64, true);
    f.setItalic(true);
    QPainterPath name;
    name.addText(0, 0, f, u"KAIRON/Win"_s);
    // The name is a path so that its bounding rectangle can place it: the translation puts the
    // rectangle's horizontal centre on the area's centre and its top 8 px below the area's top.
    const QRectF b = name.boundingRect();
    // The name centred over the federation's box.
    p.translate(r.center().x() - b.center().x(), r.top() + 8 - b.top());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(140, 140, 140));
    // A darker copy 5 px right and down gives the shadow before the gradient-filled, outlined name
    // is drawn over it.
    p.drawPath(name.translated(5, 5));
    QLinearGradient rainbow(b.left(), 0, b.right(), 0);
    const std::array<QColor, 7> colours{QColor(230, 0, 0), QColor(255, 140, 0), QColor(240, 210, 0),
                                        QColor(0, 170, 60), QColor(0, 120, 230), QColor(60, 40, 180),
                                        QColor(160, 40, 190)};
    // Seven stops at i / 6 run from 0 to 1 evenly across the name's width; the fourth colour sits
    // at 0.5, the middle of the name.
    for (int i = 0; i < int(colours.size()); ++i)
        rainbow.setColorAt(i / 6.0, colours[i]);
    p.setBrush(rainbow);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.drawPath(name);
    p.restore();

    // The federation's name in a framed box.
    const QRectF frame(r.center().x() - 125, r.top() + b.height() + 30, 250, 46);
    p.save();
    p.setPen(QPen(QColor(0, 60, 140), 2.5));
    p.setBrush(QColor(240, 246, 255));
    p.drawRect(frame);
    p.setPen(QPen(QColor(0, 60, 140), 1));
    p.setBrush(Qt::NoBrush);
    // A thinner rectangle 4 px inside the first one makes the frame double.
    p.drawRect(frame.adjusted(4, 4, -4, -4));
    p.restore();
    Draw::text(p, frame, u"ナギサ連合"_s, label(22, true), Qt::AlignCenter, QColor(0, 50, 120));
}

void drawPrintForms(QPainter& p, const QRect& r)
{
    const std::array<QString, 5> forms{u"競技者登録情報明細表"_s, u"競技者登録情報一覧表"_s, u"会員登録申請書・作成"_s,
                                       u"競技会申込み（ｴﾝﾄﾘｰTIME）一覧表"_s,
                                       u"競技会申込み（ｴﾝﾄﾘｰ）データ一覧表"_s};
    for (int i = 0; i < int(forms.size()); ++i) {
        const QRectF b(r.left() + 40, r.top() + i * 32, 360, 26);
        // The first three forms are filled pale yellow and the last two pale green; rows start
        // every 32 px with 26 px boxes, so the list ends at 4 × 32 + 26 = 154 px, within the 156
        // that page6 gives it.
        Draw::box(p, b, {}, i < 3 ? paleYellow : paleGreen, label(13, true));
        Draw::text(p, b.adjusted(14, 0, 0, 0), u"■ "_s + forms[i], label(13, true), Qt::AlignVCenter | Qt::AlignLeft);
    }
    // A printer beside the list.
    const QRectF pr(r.left() + 470, r.top() + 40, 120, 70);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::white);
    // The paper is drawn before the printer body, which then covers the paper's lower 12 px (top -
    // 28 + 40 = top + 12), so the paper appears to come out of the printer.
    p.drawRect(QRectF(pr.left() + 22, pr.top() - 28, 76, 40)); // the paper
    p.setBrush(QColor(205, 210, 220));
    p.drawRoundedRect(pr, 6, 6);
    p.setBrush(QColor(90, 95, 110));
    p.drawRect(QRectF(pr.left() + 16, pr.top() + 16, 88, 8));
    p.setBrush(QColor(0, 180, 0));
    p.drawEllipse(QPointF(pr.right() - 16, pr.bottom() - 14), 4, 4);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(pr.left() + 32, pr.top() - 20 + i * 8), QPointF(pr.left() + 88, pr.top() - 20 + i * 8));
    p.restore();
    Draw::text(p, QRectF(pr.left() - 10, pr.bottom() + 4, pr.width() + 20, 16), u"プリンタ"_s, label(11));
}

void drawPrefectures(QPainter& p, const QRect& r)
{
    static const std::array<const char16_t*, 47> names{
        u"北海道", u"青森", u"岩手", u"宮城", u"秋田", u"山形", u"福島", u"茨城", u"栃木", u"群馬",
        u"埼玉", u"千葉", u"東京", u"神奈川", u"山梨", u"長野", u"新潟", u"富山", u"石川", u"福井",
        u"静岡", u"愛知", u"三重", u"岐阜", u"滋賀", u"京都", u"大阪", u"兵庫", u"奈良", u"和歌山",
        u"鳥取", u"島根", u"岡山", u"広島", u"山口", u"香川", u"徳島", u"愛媛", u"高知", u"福岡",
        u"佐賀", u"長崎", u"熊本", u"大分", u"宮崎", u"鹿児島", u"沖縄"};
    // Sixteen rows a column over three columns hold the 47 names as 16, 16 and 15; each column
    // takes 200 px with its gap (56 + 120 + 24).
    constexpr int rows = 16, rowH = 21, numW = 56, nameW = 120, gapW = 24;
    const QFont head = label(13, true);
    const QFont cell = PageWriter::body(14);
    // Read as one line a prefecture, its number first.
    for (int n = 0; n < int(names.size()); ++n)
        Draw::say(QStringLiteral("%1 %2").arg(n + 1, 2, 10, QLatin1Char('0')).arg(QString::fromUtf16(names[n])));
    // Lives to the end of the function, so the header and cell texts below are not read one by
    // one; the lines said above stand for the table.
    const Draw::Quiet cellsUnread;
    for (int c = 0; c < 3; ++c) {
        const qreal x = r.left() + 40 + c * (numW + nameW + gapW);
        const QRectF hn(x, r.top(), numW, rowH);
        const QRectF hp(x + numW, r.top(), nameW, rowH);
        p.save();
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(paleBlue);
        p.drawRect(hn);
        p.drawRect(hp);
        p.restore();
        Draw::text(p, hn, u"番号"_s, head);
        Draw::text(p, hp, u"県名"_s, head);
        for (int i = 0; i < rows; ++i) {
            const int n = c * rows + i; // numbers run down the columns
            // Only the last column stops early: n reaches 47 at i = 15 of column 2.
            if (n >= int(names.size()))
                break;
            // Data rows start one row below the header; page8 gives this drawing 17 rows of 21 px
            // plus 2, for the header and sixteen rows.
            const QRectF cn(x, r.top() + (i + 1) * rowH, numW, rowH);
            const QRectF cp(x + numW, cn.top(), nameW, rowH);
            p.save();
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(cn);
            p.drawRect(cp);
            p.restore();
            Draw::text(p, cn, QStringLiteral("%1").arg(n + 1, 2, 10, QLatin1Char('0')), cell);
            Draw::text(p, cp.adjusted(12, 0, 0, 0), QString::fromUtf16(names[n]), cell,
                       Qt::AlignVCenter | Qt::AlignLeft);
        }
    }
}

void drawEventGrid(QPainter& p, const QRect& r)
{
    const std::array<QString, 7> distances{u"25m"_s, u"50m"_s, u"100m"_s, u"200m"_s, u"400m"_s, u"800m"_s, u"1500m"_s};
    struct Stroke {
        QString name;
        unsigned mask; // bit d set: the stroke is swum over distance d
    };
    // Bits count up from 25 m: 0x7F sets all seven distances, 0x0F the four from 25 to 200 m, and
    // 0x1C bits 2 to 4, that is 100, 200 and 400 m; 7 + 4 + 4 + 4 + 3 gives the 22 events that
    // page11 speaks of.
    const std::array<Stroke, 5> strokes{{{u"自由形"_s, 0x7F},
                                         {u"背泳ぎ"_s, 0x0F},
                                         {u"平泳ぎ"_s, 0x0F},
                                         {u"ﾊﾞﾀﾌﾗｲ"_s, 0x0F},
                                         {u"個人ﾒﾄﾞﾚｰ"_s, 0x1C}}};
    constexpr int nameW = 110, colW = 66, rowH = 24;
    // Read as one line a stroke with the distances it is swum over.
    for (const Stroke& s : strokes) {
        QStringList swum;
        for (int d = 0; d < 7; ++d)
            if (s.mask & (1u << d))
                swum << distances[d];
        // Each stroke is read as its name, a colon and its distances joined with ideographic
        // commas; the medley gives 100m, 200m and 400m.
        Draw::say(s.name + u"："_s + swum.join(u"、"_s));
    }
    // From here on the grid's own texts are kept out of the reading; the lines said above stand
    // for them.
    const Draw::Quiet gridUnread;
    const qreal x0 = r.left() + 40;
    const qreal y0 = r.top();
    const QFont head = label(12, true);
    p.save();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(paleBlue);
    // The header row spans the name column and seven distance columns (110 + 7 × 66 = 572 px);
    // below it the name column is filled for the five stroke rows.
    p.drawRect(QRectF(x0, y0, nameW + 7 * colW, rowH));
    p.setBrush(paleYellow);
    p.drawRect(QRectF(x0, y0 + rowH, nameW, 5 * rowH));
    p.restore();
    Draw::text(p, QRectF(x0, y0, nameW, rowH), u"種目＼距離"_s, head);
    for (int d = 0; d < 7; ++d)
        Draw::text(p, QRectF(x0 + nameW + d * colW, y0, colW, rowH), distances[d], head);
    for (int s = 0; s < 5; ++s) {
        const qreal y = y0 + (s + 1) * rowH;
        Draw::text(p, QRectF(x0, y, nameW, rowH), strokes[s].name, head);
        for (int d = 0; d < 7; ++d)
            if (strokes[s].mask & (1u << d))
                Draw::text(p, QRectF(x0 + nameW + d * colW, y, colW, rowH), u"○"_s, label(15, true));
    }
    // The grid lines.
    p.save();
    p.setPen(QPen(Qt::black, 1));
    // Seven horizontal lines bound the header and the five stroke rows (6 × 24 = 144 px, page11's
    // height less 2); the verticals are the left edge and eight lines from the name column's right
    // edge to the grid's right.
    for (int i = 0; i <= 6; ++i)
        p.drawLine(QPointF(x0, y0 + i * rowH), QPointF(x0 + nameW + 7 * colW, y0 + i * rowH));
    p.drawLine(QPointF(x0, y0), QPointF(x0, y0 + 6 * rowH));
    for (int d = 0; d <= 7; ++d)
        p.drawLine(QPointF(x0 + nameW + d * colW, y0), QPointF(x0 + nameW + d * colW, y0 + 6 * rowH));
    p.restore();
}

void drawOldToNew(QPainter& p, const QRect& r)
{
    const qreal top = r.top();
    // The old edition with its database.
    const QRectF old(r.left() + 10, top, 170, 112);
    programFrame(p, old, u"旧KAIRON（MS-DOS版）"_s, QColor(240, 240, 240));
    Draw::cylinder(p, QRectF(old.left() + 35, old.top() + 30, 100, 70), u"旧データ"_s, palePink, label(12));

    // Its backup floppy.
    const QRectF fd(r.left() + 222, top + 22, 64, 64);
    // The arrows run at top + 54, the vertical centre of the 64 px floppy set 22 px down, so that
    // they meet it in the middle.
    Draw::arrow(p, QPointF(old.right() + 2, top + 54), QPointF(fd.left() - 4, top + 54));
    Draw::floppy(p, fd, true, u"BK"_s);
    Draw::text(p, QRectF(fd.left() - 30, fd.bottom() + 4, fd.width() + 60, 16), u"バックアップＦＤ"_s, label(11));

    // The new program: its import and its database.
    const QRectF neu(r.left() + 330, top, 320, 112);
    programFrame(p, neu, u"KAIRON/Win"_s, QColor(236, 246, 255));
    Draw::arrow(p, QPointF(fd.right() + 4, top + 54), QPointF(neu.left() + 18, top + 54));
    const QRectF imp(neu.left() + 20, top + 34, 140, 40);
    Draw::box(p, imp, u"旧DATA取り込み"_s, paleYellow, label(12, true), 4);
    const QRectF db(neu.left() + 196, top + 26, 106, 70);
    Draw::arrow(p, QPointF(imp.right() + 2, top + 54), QPointF(db.left() - 2, top + 54));
    Draw::cylinder(p, db, u"新データ"_s, paleGreen, label(12));

    // No way back: a crossed-out arrow from the new edition to the old one.
    const qreal yb = top + 140;
    // The way back runs dashed from the new database's centre down to yb, 28 px below the 112 px
    // frames, across to below the old frame, then as a solid arrow up into it, with the red cross
    // halfway along the crossing part.
    p.save();
    p.setPen(QPen(QColor(110, 110, 110), 1.4, Qt::DashLine));
    p.drawLine(QPointF(db.center().x(), neu.bottom()), QPointF(db.center().x(), yb));
    p.drawLine(QPointF(db.center().x(), yb), QPointF(old.center().x(), yb));
    p.restore();
    Draw::arrow(p, QPointF(old.center().x(), yb), QPointF(old.center().x(), old.bottom() + 2));
    const QPointF mid((db.center().x() + old.center().x()) / 2, yb);
    p.save();
    p.setPen(QPen(QColor(200, 0, 0), 3.5));
    p.drawLine(mid + QPointF(-10, -10), mid + QPointF(10, 10));
    p.drawLine(mid + QPointF(-10, 10), mid + QPointF(10, -10));
    p.restore();
    Draw::text(p, QRectF(mid.x() - 150, yb + 12, 300, 18), u"新しい版から旧版へは戻せません"_s, label(12, true),
               Qt::AlignCenter, QColor(180, 0, 0));
}

void drawBasicFlow(QPainter& p, const QRect& r)
{
    const qreal x = r.left();
    const qreal y = r.top();
    Draw::text(p, QRectF(x, y, 200, 18), u"[ 基本的な流れ ]"_s, label(13, true), Qt::AlignLeft | Qt::AlignVCenter);

    const QFont bf = label(12, true);
    const QRectF team(x + 10, y + 28, 150, 30);
    const QRectF pass(x + 200, y + 28, 120, 30);
    const QRectF swimmers(x + 10, y + 84, 150, 30);
    Draw::box(p, team, u"登録団体情報入力"_s, paleYellow, bf, 4);
    Draw::box(p, pass, u"パスワード設定"_s, paleBlue, bf, 4);
    p.save();
    p.setPen(QPen(Qt::black, 1.2, Qt::DashLine));
    p.drawLine(QPointF(team.right(), team.center().y()), QPointF(pass.left(), pass.center().y()));
    p.restore();
    Draw::box(p, swimmers, u"競技者情報登録"_s, paleYellow, bf, 4);
    Draw::arrow(p, QPointF(team.center().x(), team.bottom()), QPointF(swimmers.center().x(), swimmers.top()));

    // The two lines of work, each in a frame with its name on the frame.
    struct Lane {
        QString name;
        std::array<QString, 3> steps;
    };
    const std::array<Lane, 2> lanes{{
        {u"競技者登録"_s, {u"入力情報印刷確認"_s, u"登録種別確認"_s, u"競技者登録データ作成"_s}},
        {u"大会エントリー"_s, {u"大会情報入力設定"_s, u"個人種目エントリー"_s, u"大会参加データ作成"_s}},
    }};
    const std::array<int, 3> widths{112, 120, 132};
    // The trunk runs down 40 px inside the athletes box's left edge; both lane arrows leave from
    // it.
    const qreal trunkX = swimmers.left() + 40;
    const qreal frameLeft = x + 90;
    std::array<QRectF, 2> floppies;
    for (int l = 0; l < 2; ++l) {
        const qreal cy = y + 156 + l * 72; // the lane's middle
        // The frame holds the three boxes with 16 px between them and 8 px inside each end: 8 +
        // 112 + 16 + 120 + 16 + 132 + 8 = 412 px.
        const QRectF frame(frameLeft, cy - 26, 8 + widths[0] + 16 + widths[1] + 16 + widths[2] + 8, 44);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(80, 80, 80), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(frame, 6, 6);
        p.restore();
        const QRectF tag(frame.left() + 10, frame.top() - 9, 98, 16);
        // White behind the lane's name breaks the dashed frame line that it sits on, since the tag
        // starts 9 px above the frame's top.
        p.fillRect(tag, Qt::white);
        Draw::text(p, tag, lanes[l].name, label(12, true), Qt::AlignCenter, QColor(0, 60, 140));
        qreal bx = frame.left() + 8;
        for (int s = 0; s < 3; ++s) {
            const QRectF b(bx, cy - 12, widths[s], 28);
            Draw::box(p, b, lanes[l].steps[s], l == 0 ? paleGreen : palePink, label(12), 4);
            bx = b.right() + 16;
            if (s < 2)
                Draw::arrow(p, QPointF(b.right() + 1, cy + 2), QPointF(bx - 1, cy + 2));
        }
        // Each lane gets an arrow from the trunk into its frame; the trunk itself is drawn after
        // both lanes, from the athletes box down to the second lane's arrow height (y + 156 + 72 +
        // 2).
        Draw::arrow(p, QPointF(trunkX, cy + 2), QPointF(frameLeft + 7, cy + 2));
        floppies[l] = QRectF(frame.right() + 18, cy - 16, 36, 36);
        // Starts 1 px right of the third box, whose right edge is 8 px inside the frame.
        Draw::arrow(p, QPointF(frame.right() - 8 + 1, cy + 2), QPointF(floppies[l].left() - 1, cy + 2));
        Draw::floppy(p, floppies[l], true);
    }
    p.save();
    p.setPen(QPen(Qt::black, 1.4));
    p.drawLine(QPointF(trunkX, swimmers.bottom()), QPointF(trunkX, y + 156 + 72 + 2));
    p.restore();

    // Both floppies are looked at on screen.
    const QRectF check(floppies[0].right() + 26, y + 170, r.right() - floppies[0].right() - 26, 44);
    Draw::box(p, check, u"データ\n内容確認"_s, paleBlue, bf, 4);
    for (const QRectF& fd : floppies)
        Draw::arrow(p, QPointF(fd.right() + 2, fd.center().y()), QPointF(check.left() - 1, check.center().y()));
}

void drawCompetitionNumber(QPainter& p, const QRect& r)
{
    constexpr int cw = 34, ch = 34;
    const qreal x0 = r.left() + 30;
    const qreal y0 = r.top();
    // Seven digit boxes in four groups: 1-2, 3-4, 5, 6-7.
    const std::array<std::pair<int, int>, 4> groups{{{0, 2}, {2, 2}, {4, 1}, {5, 2}}};
    constexpr int groupGap = 10;
    std::array<qreal, 4> centres{};
    qreal x = x0;
    // Each meaning with its head and the table of categories are read as lines of
    // their own; the digit boxes only show the positions.
    const Draw::Quiet partsUnread;
    for (int g = 0; g < 4; ++g) {
        const qreal left = x;
        for (int d = 0; d < groups[g].second; ++d) {
            const int digit = groups[g].first + d + 1;
            // The box shows its position, 1 to 7, as a fullwidth digit (0xFF10 plus the position);
            // the groups' pairs are first index and count, so the positions run through once.
            Draw::box(p, QRectF(x, y0, cw, ch), QString(QChar(0xFF10 + digit)), paleYellow, label(16, true));
            x += cw;
        }
        // The group's centre is where its elbow line starts: the first group spans 68 px, so its
        // centre is x0 + 34; after the loop x = x0 + 7 × 34 + 4 × 10 = x0 + 278.
        centres[g] = (left + x) / 2;
        x += groupGap;
    }
    struct Meaning {
        QString head;
        QString text;
    };
    const std::array<Meaning, 4> meanings{{
        {u"１～２桁目"_s, u"県番号（加盟団体番号、２桁）"_s},
        {u"３～４桁目"_s, u"西暦年の下２桁"_s},
        {u"５桁目"_s, u"競技会区分（下の表）"_s},
        {u"６～７桁目"_s, u"その年のその区分の中での連番"_s},
    }};
    for (const Meaning& m : meanings)
        Draw::say(m.head + u"："_s + m.text);
    // Elbow arrows: the rightmost group's meaning on the first line.
    const qreal textX = x + 30;
    constexpr int lineH = 30;
    const QFont headFont = label(14, true);
    // Starting from the rightmost group, whose vertical line is shortest, each lower horizontal
    // arrow passes below the ends of the vertical lines to its right, so no lines cross; group 3
    // sits at y0 + 54 and group 0 at y0 + 144.
    for (int g = 3; g >= 0; --g) {
        const qreal ty = y0 + ch + 20 + (3 - g) * lineH;
        p.save();
        p.setPen(QPen(Qt::black, 1.3));
        p.drawLine(QPointF(centres[g], y0 + ch), QPointF(centres[g], ty));
        p.restore();
        Draw::arrow(p, QPointF(centres[g], ty), QPointF(textX - 4, ty));
        // The head is measured so that the colon and the text start right after it, whatever its
        // width.
        const qreal headW = QFontMetrics(headFont).horizontalAdvance(meanings[g].head);
        Draw::text(p, QRectF(textX, ty - 11, headW, 22), meanings[g].head, headFont, Qt::AlignLeft | Qt::AlignVCenter);
        Draw::text(p, QRectF(textX + headW, ty - 11, r.right() - textX - headW, 22), u"："_s + meanings[g].text,
                   PageWriter::body(14), Qt::AlignLeft | Qt::AlignVCenter);
    }

    // The competition categories of the fifth digit.
    const std::array<QString, 8> categories{u"学童"_s, u"中学"_s, u"高校"_s, u"大学"_s,
                                            u"実業団"_s, u"ｼﾞｭﾆｱ"_s, u"市民"_s, u"県民"_s};
    QStringList categoryWords;
    // Categories are numbered 1 to 8 with fullwidth digits from 0xFF11; the reading line joins
    // each digit with its name.
    for (int i = 0; i < int(categories.size()); ++i)
        categoryWords << QString(QChar(0xFF11 + i)) + u" "_s + categories[i];
    Draw::say(u"競技会区分："_s + categoryWords.join(u"、"_s));
    // The category table starts 26 px below the last meaning line and is two 22 px rows; page15
    // gives 34 + 20 + 3 × 30 + 26 + 44 = 214 px, which ends at its bottom.
    const qreal ky = y0 + ch + 20 + 3 * lineH + 26;
    Draw::text(p, QRectF(x0, ky, 110, 44), u"競技会区分"_s, headFont, Qt::AlignLeft | Qt::AlignVCenter);
    constexpr int kw = 62, kh = 22;
    for (int i = 0; i < int(categories.size()); ++i) {
        const QRectF digit(x0 + 110 + i * kw, ky, kw, kh);
        const QRectF name(digit.left(), ky + kh, kw, kh);
        Draw::box(p, digit, QString(QChar(0xFF11 + i)), paleYellow, label(13, true));
        Draw::box(p, name, categories[i], Qt::white, PageWriter::body(13));
    }
}

// ---------------------------------------------------------------- pages

void page0(PageWriter& w)
{
    w.title(u"ＦＤについて"_s);
    w.entry(u"使用するＦＤ"_s, u"KAIRON/WinはWindows上で動作するため、ＦＤ（フロッピーディスク）は２ＨＤ（１．４４ＭＢ）の"
                               u"ものを使用してください。"_s);
    w.entry(u"使えないＦＤ"_s, u"以前の９８フォーマットのＦＤや、その他の形式でフォーマットされたＦＤを使用すると、"
                               u"読み込みエラー・書き込みエラーになります。"_s);
    w.entry(u"推奨"_s, u"ＤＯＳ／Ｖ機用の２ＨＤディスク、またはＤＯＳ／Ｖ用にフォーマット済みのディスクをお勧めします。"_s);
    w.gap(6);
    w.drawing(232, drawFloppies);
}

void page1(PageWriter& w)
{
    w.title(u"エントリー"_s);
    w.para(u"競技者の登録が済んだら、次の順序で競技会のエントリーデータを作成します。"_s);
    w.gap(6);
    w.drawing(282, drawEntrySteps);
}

void page2(PageWriter& w)
{
    w.title(u"データの扱い"_s);
    // Shares its opening with page3, so the two pages start alike.
    w.para(dataOpening);
    w.gap(4);
    w.entry(u"登録団体情報"_s, u"登録データの作成（競技者登録の提出）のとき、競技者のデータと一緒にＦＤに書き出されます。"_s);
    w.entry(u"データ管理"_s, u"登録団体情報と競技者情報は、データベースの別々のテーブルに保存されます。Windows版とMS-DOS版とでは"
                             u"保持するデータが異なりますので、テーブルを直接操作する場合は十分に注意してください。"_s);
    w.entry(u"登録対象ﾃﾞｰﾀ"_s, u"登録の対象となるデータは、登録団体情報と競技者登録データです。"_s);
    w.entry(u"登録費"_s, u"登録費は、画面で設定した単価と、登録団体・競技者のデータから計算され、申請書に印刷されます。"_s);
}

void page3(PageWriter& w)
{
    w.title(u"データ連携"_s);
    w.para(dataOpening);
    w.gap(2);
    w.drawing(172, drawDataFlow);
    w.gap(4);
    w.entry(u"登録の流れ"_s, u"登録されたデータは、まず各加盟団体の集約システムで集められ、そのあとナギサ連合に一括して"
                             u"登録されます。"_s);
    w.entry(u"注意"_s, u"登録団体がナギサ連合に直接ＦＤを郵送することはありません。ＦＤは加盟団体の事務局に提出してください。"_s);
}

void page4(PageWriter& w)
{
    w.title(u"パスワード"_s);
    w.entry(u"パスワード"_s, u"KAIRON/Winのすべての機能はパスワードで保護されています。操作するにはパスワードが必要です。"_s);
    w.entry(u"初期パスワード"_s, u"インストール直後のパスワードは「QRTP」です。初画面で入力してください。"_s);
    w.entry(u"パスワード変更"_s, u"初画面のパスワード変更ボタンを押すと、パスワード変更画面が開きます。画面の指示に従って、"
                                 u"新しいパスワードを入力してください。"_s);
    w.entry(u"注意"_s, u"パスワードは競技者のデータを守るためのものです。パスワードを忘れるとプログラムを使用できなく"
                       u"なりますので、変更したパスワードは必ず控えておいてください。どうしても分からなくなったときは、"
                       u"ナギサ連合の事務局にお問い合わせください。"_s);
}

void page5(PageWriter& w)
{
    w.title(u"レベルアップ"_s);
    w.entry(u"提供"_s, u"KAIRON/Winはナギサ連合が提供するプログラムです。最初のレベルから、順次、機能の拡張と修正が"
                       u"行われます。"_s);
    w.entry(u"入れ替え"_s, u"そのため、お届けしたあとで、プログラムの一部または全部が入れ替わることがあります。"_s);
    w.entry(u"手順"_s, u"レベルアップや修正は、ナギサ連合が発行する「レベルアップ操作手順」に従って行ってください。"_s);
    w.gap(16);
    w.drawing(150, drawLevelUp);
}

void page6(PageWriter& w)
{
    w.title(u"印刷系"_s);
    w.para(u"印刷する帳票は、旧KAIRONの様式に合わせてあります（より多くの項目を載せるため、一部は小さな文字に"
           u"しています）。印刷できる帳票は次のとおりです。"_s);
    w.gap(4);
    w.drawing(156, drawPrintForms);
    w.gap(6);
    w.para(u"加盟団体・登録団体は、それぞれ必要な帳票をお使いください。"_s);
    w.gap(4);
    w.boxedNote(u"印刷は、パソコンに接続されているプリンタによって異なります。プリンタの設定を確認し、"
                u"試し印刷をしてからお使いください。"_s);
}

void page7(PageWriter& w)
{
    w.title(u"記録の取り扱い"_s);
    w.entry(u"３種類の記録"_s, u"KAIRON/Winは、競技者ごとに、登録データと一緒に次の３種類の記録を保持します。"_s);
    // The three record kinds stand on one line as a sub-entry of the entry before them.
    w.sub(u"長水路の記録　　短水路の記録　　エントリー記録"_s);
    w.entry(u"入力"_s, u"記録は競技者登録画面で入力します。"_s);
    w.entry(u"エントリー"_s, u"エントリーを作成するときに３種類のうち１つを選び、その記録をエントリーデータに取り込みます。"_s);
    w.entry(u"更新"_s, u"３種類の記録は同時に保持されます。競技者の記録が伸びたら、そのつど更新してください。"_s);
    w.entry(u"保存"_s, u"記録はシステム初期化を行うまで残ります。エントリー一括クリアーでは削除されません。"_s);
}

void page8(PageWriter& w)
{
    w.title(u"県番号"_s);
    w.para(u"県番号（加盟団体番号）は次のとおりです。"_s);
    w.gap(2);
    w.drawing(17 * 21 + 2, drawPrefectures);
}

void page9(PageWriter& w)
{
    w.title(u"氏名入力"_s);
    w.entry(u"入力する場所"_s, u"競技者の氏名は、競技者登録画面の一か所だけで入力します。姓と名は分けて入力してください。"_s);
    w.entry(u"漢字氏名"_s, u"姓・名それぞれ４文字以内です。"_s);
    w.entry(u"カナ氏名"_s, u"姓・名それぞれ８文字以内（半角１６文字）です。"_s);
    w.entry(u"カナの確認"_s, u"カナ氏名は、登録証を発行するときにローマ字で氏名を表すために使われます。入力したら、必ず"
                             u"読み返して確認してください。"_s);
    w.entry(u"使用する漢字"_s, u"漢字はJIS第１水準・第２水準の文字を使用してください。外字を使った氏名は管理が難しく"
                               u"なります。"_s);
}

void page10(PageWriter& w)
{
    w.title(u"主副の取り扱い"_s);
    w.entry(u"主登録・副登録"_s, u"主登録と副登録によって、競技者は２つの団体に所属することができます。"_s);
    w.entry(u"主登録"_s, u"通常は学校を通じて行います。主登録の競技者が競技者登録料を納めます。"_s);
    w.entry(u"副登録"_s, u"主登録をしていることが前提です。主登録と同じ都道府県でなくてもかまいません。"_s);
    w.entry(u"プログラムでの扱い"_s, u"KAIRON/Winはこの関係を管理します。登録費は主登録の競技者について計算され、"
                                     u"申請書に印刷されます。"_s);
    w.entry(u"登録対象外"_s, u"登録対象外とした競技者は、ナギサ連合へのデータには書き出されず、プログラムの中だけで"
                             u"保持されます。近いうちに登録する予定の競技者に便利です。"_s);
}

void page11(PageWriter& w)
{
    w.title(u"種目と記録"_s);
    w.para(u"エントリーできる種目は、次の２２種目（○印）です。"_s);
    w.gap(4);
    w.drawing(6 * 24 + 2, drawEventGrid);
    w.gap(6);
    w.entry(u"記録の入力"_s, u"記録は「MM:SS.ms」（分：秒．1/100秒）の形で入力します。秒と1/100秒は、１桁のときも前に"
                             u"０をつけて２桁で入力してください。"_s);
    w.sub(u"例）１分８秒０７のとき　「１：０８．０７」"_s);
}

void page12(PageWriter& w)
{
    w.title(u"新旧のデータ"_s);
    w.entry(u"データの引き継ぎ"_s, u"KAIRON/Winは、旧KAIRON（MS-DOS版）の登録データを取り込むことができます。"
                                   u"これまでのデータを引き続き使用できます。"_s);
    w.gap(6);
    w.drawing(168, drawOldToNew);
    w.gap(4);
    w.entry(u"引き継ぐデータ"_s, u"登録団体情報と競技者登録データです。"_s);
    w.entry(u"注意"_s, u"KAIRON/Winのデータを旧KAIRONに移すことはできません。"_s);
}

void page13(PageWriter& w)
{
    w.title(u"操作手順"_s);
    w.entry(u"操作"_s, u"主にマウスで操作します。競技者のデータや記録など、一部の項目はキーボードで入力します。"_s);
    w.entry(u"手順"_s, u"登録団体・競技者登録の手順は旧KAIRONと同じですが、旧KAIRONのようなメインメニューは"
                       u"ありません。"_s);
    w.gap(6);
    w.drawing(252, drawBasicFlow);
}

void page14(PageWriter& w)
{
    w.title(u"属性"_s);
    w.entry(u"属性"_s, u"性別・生年月日・学種は、すべての競技者について保存されます。３項目とも必ず入力してください。"_s);
    w.entry(u"性別"_s, u"男は１、女は２として保存されます。それ以外の値は受け付けません。"_s);
    w.entry(u"生年月日"_s, u"西暦（４桁）で入力します。旧KAIRONでは和暦の年でも入力できましたが、和暦の日付は引き継がれ"
                           u"ません。"_s);
    w.entry(u"学種"_s, u"競技者が活動している区分です。システムでは次の番号で保存します。"_s);
    w.sub(u"０：幼児　１：小学　２：中学　３：高校　４：大学　５：一般　６：高専"_s);
}

void page15(PageWriter& w)
{
    w.title(u"大会番号"_s);
    w.entry(u"大会番号"_s, u"ナギサ連合は、国内で行われるすべての競技会に番号をつけ（１９９９年から順次）、その番号で"
                           u"記録を管理・検索できるようにしています。"_s);
    w.entry(u"構成"_s, u"大会番号は７桁です。"_s);
    w.gap(8);
    w.drawing(34 + 20 + 3 * 30 + 26 + 44, drawCompetitionNumber);
}

void page16(PageWriter& w)
{
    w.title(u"団体情報"_s);
    // The shared team opening and this page's own sentence are joined into one paragraph.
    w.para(teamOpening + u"登録は１団体（チーム）ずつ行います。登録に必要な項目は次のとおりです。"_s);
    w.gap(4);
    w.entry(u"団体番号"_s, u"加盟団体から取得した登録団体番号です。"_s);
    w.entry(u"代表者"_s, u"氏名・住所・連絡先。"_s);
    w.entry(u"広報者"_s, u"氏名・住所・連絡先。ナギサ連合の月刊誌はこの方に郵送されます。"_s);
    w.entry(u"連絡者"_s, u"種目ごとに１名。氏名・住所・連絡先。競技会の案内はこの方に送られます。"_s);
    w.entry(u"団体種目"_s, u"団体が行う種目です。競泳とオープンウォーターのように、いくつでも設定できます。"_s);
    w.entry(u"注意"_s, u"このプログラムで保持できる団体情報は１件だけです。２件目を入力することはできません。"_s);
}

void page17(PageWriter& w)
{
    w.title(u"団体登録"_s);
    w.para(teamOpening);
    w.gap(4);
    w.entry(u"団体登録"_s, u"１団体（チーム）を登録します。ナギサ連合の手続きは、加盟団体が窓口になります。"_s);
    w.entry(u"保持件数"_s, u"このプログラムが保持する団体情報は１件だけです。"_s);
    w.entry(u"登録費"_s, u"登録には、団体登録費と競技者登録費が必要です。登録費の額は加盟団体ごとに決められていますので、"
                         u"ナギサ連合への提出データを作成する前に、プログラムの設定画面で入力してください。"_s);
}

void page18(PageWriter& w)
{
    w.title(u"団体番号"_s);
    w.entry(u"登録団体番号"_s, u"加盟団体（都道府県）が団体ごとに決める番号です。"_s);
    w.entry(u"構成"_s, u"５桁の番号で、上２桁が県番号、下３桁が団体の番号です。"_s);
    w.sub(u"例）０１１２３　　０１は北海道（１４なら神奈川）、１２３が団体の番号"_s);
    w.entry(u"取得"_s, u"下３桁の番号は、登録の前に加盟団体から取得してください。"_s);
    w.entry(u"団体の登録が先"_s, u"競技者は団体を通じてナギサ連合に登録しますので、先に団体を登録する必要があります"
                                 u"（詳しくはナギサ連合の競技者登録規程をご覧ください）。"_s);
    w.entry(u"プログラムでの扱い"_s, u"KAIRON/Winは、登録と競技会エントリーのために、競技者の所属団体をこの番号で"
                                     u"管理します。"_s);
}

void page19(PageWriter& w)
{
    w.title(u"登録"_s);
    w.para(u"ナギサ連合の登録規程の概要です（詳しくはナギサ連合の事務局にお問い合わせください）。"_s);
    w.gap(4);
    w.entry(u"登録の時期"_s, u"登録は年に１回行います。追加登録は月に１回受け付けます。"_s);
    w.entry(u"登録するデータ"_s, u"団体と競技者の２種類です。"_s);
    w.sub(u"団体　：代表者、代表者の住所・連絡先など"_s, 4);
    w.sub(u"競技者：氏名、性別、生年月日（このほか任意で、住所、連絡先、メールアドレス、身長、体重、血液型など）"_s, 4);
}

void page20(PageWriter& w)
{
    w.title(u"登録番号"_s);
    w.entry(u"登録番号"_s, u"競技者１人に１つの番号で、ナギサ連合のコンピュータシステムの基本になるものです。"_s);
    w.entry(u"構成"_s, u"７桁の番号で、ナギサ連合が発行します。入力の誤りを見つけるためのチェックデジットがついて"
                       u"いますので、たとえば「1111111」は登録番号になりません。"_s);
    w.entry(u"発行"_s, u"番号はナギサ連合の中央登録システムが発行します。番号を選ぶことはできません。"_s);
    w.entry(u"生涯同じ番号"_s, u"ほかの団体に移っても、競技者は一生同じ番号を使います。"_s);
}

void page21(PageWriter& w)
{
    w.title(u"登録費"_s);
    w.entry(u"登録費"_s, u"団体の登録にも、競技者の登録にも登録費がかかります。"_s);
    w.entry(u"設定"_s, u"KAIRON/Winでは、登録費を設定画面で設定します。団体費と、学種ごとの競技者１人あたりの年間"
                       u"登録費です。"_s);
    w.entry(u"確認"_s, u"登録費は加盟団体（都道府県）ごとに異なりますので、設定する前に確認してください。最初に使うとき"
                       u"に設定すれば、あとは登録費が変わったときだけ変更します。"_s);
    w.entry(u"計算"_s, u"登録費は、団体と主登録の競技者について計算されます。計算された額は、団体が加盟団体に納める額"
                       u"です。"_s);
}

void page22(PageWriter& w)
{
    w.title(u"入力必須項目"_s);
    w.entry(u"必須項目"_s, u"競技者漢字氏名、競技者氏名カナ、性別、生年月日、学種の５項目です。"_s);
    w.entry(u"エラー"_s, u"５項目がそろっていないときはエラーとなり、登録できません。５項目がそろえば、競技者の登録は"
                         u"完了です。"_s);
    w.entry(u"同一人物"_s, u"漢字氏名・生年月日・性別のすべてが登録済みの競技者と同じ場合は同一人物とみなされ、二重に"
                           u"登録することはできません。入力のときは注意してください。"_s);
}

void page23(PageWriter& w)
{
    w.title(u"必須入力"_s);
    w.entry(u"必須項目"_s, u"代表者、連絡者、広報者です。"_s);
    w.entry(u"チェック"_s, u"入力されていない項目があると、入力を求めるメッセージを表示します。すべて入力されていれば、"
                           u"データを保存します。"_s);
    w.entry(u"注意"_s, u"メッセージのあとで作業を中断すると（終了ボタン、取消ボタン、ほかの画面への移動）、画面で入力した"
                       u"内容が失われることがあります。"_s);
    w.entry(u"登録ボタン"_s, u"登録ボタンを押すとデータが保存され、すでにある団体情報は上書きされます（団体情報は１件だけ"
                             u"保持します）。"_s);
}

void page24(PageWriter& w)
{
    w.title(u"補助機能"_s);
    w.para(u"システムとデータの管理のために、次の補助機能があります。"_s);
    w.gap(4);
    w.entry(u"バックアップ"_s, u"登録団体情報と競技者登録データをＦＤに保存します。"_s);
    w.entry(u"リストアー"_s, u"バックアップしたデータをプログラムに戻します。"_s);
    w.entry(u"競技会エントリーデータ初期化"_s, u"エントリーの情報だけをクリアーします。競技者は削除されません。"_s);
    w.entry(u"システムファイル初期化"_s, u"プログラムをインストール直後の状態に戻します。競技者と団体のデータはすべて"
                                         u"削除されます。"_s);
}

using Page = void (*)(PageWriter&);
// Indexed by topic: page k is topic k, and HelpTopics::Count fixes the array at exactly as many
// entries; a topic out of range makes at() throw in paint and text.
constexpr std::array<Page, HelpTopics::Count> pages{
    page0,  page1,  page2,  page3,  page4,  page5,  page6,  page7,  page8,  page9,  page10, page11, page12,
    page13, page14, page15, page16, page17, page18, page19, page20, page21, page22, page23, page24};

// Each area is as tall as its document needs (twips).
constexpr std::array<int, HelpTopics::Count> areaHeights{
    6870, 5820, 5775, 6180, 5775, 5775, 5775, 5775, 6870, 5775, 5775, 5775, 5775,
    6030, 5775, 5775, 5775, 5775, 5775, 5775, 5775, 5775, 5775, 5775, 5775};

} // namespace

// The topic's area in the window, in twips. For topic 8: left 90, top 570, width 10680, and height
// 6870 from areaHeights. Topics 0 to 8 start at 90 and the rest at 120; topic 24 alone is 10695
// wide. A topic outside 0-24 makes at() throw std::out_of_range.
QRect areaTwips(int topic)
{
    const int left = topic <= 8 ? 90 : 120;
    const int top = topic == 4 ? 585 : topic == 8 ? 570 : 540;
    const int width = topic == 24 ? 10695 : 10680;
    return QRect(left, top, width, areaHeights.at(topic));
}

void paint(int topic, QPainter& p, QSize size)
{
    const Page page = pages.at(topic);
    // The text rectangle reaches the area's bottom edge; only the fit test below keeps
    // marginBottom clear.
    const QRect text(marginLeft, marginTop, size.width() - marginLeft - marginRight, size.height() - marginTop);
    // The page is set in the largest type with which the whole of it fits.
    PageWriter::Style style = PageWriter::styles.back();
    for (const PageWriter::Style& s : PageWriter::styles) {
        // Each probe runs the whole page with one style (its fourth argument false), and its y
        // afterwards shows where the page ended; the first style whose end leaves the bottom
        // margin clear is kept.
        PageWriter probe(p, text, s, false);
        page(probe);
        if (probe.y() <= size.height() - marginBottom) {
            style = s;
            break;
        }
    }
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    // The watermark is painted before the page so that the text lies over it.
    watermark(p, size);
    PageWriter w(p, text, style);
    page(w);
    p.restore();
}

} // namespace HelpPages

namespace HelpPages {

QString text(int topic)
{
    // The page written once on a scratch picture, for the words it writes.
    QPicture scratch;
    QPainter p(&scratch);
    // A fixed 700 × 1000 rectangle and no style argument, not the area's size, so the words come
    // out the same wherever and however large the page is shown.
    PageWriter w(p, QRect(marginLeft, marginTop, 700, 1000));
    pages.at(topic)(w);
    p.end();
    // Each line the writer gathered for reading, from said lines and unquieted texts, becomes one
    // line of the result.
    return w.reading().join(QLatin1Char('\n'));
}

} // namespace HelpPages
