/*
 * Lays out a help page from top to bottom for PageWriter. Each call (title, para, entry, sub,
 * boxedNote, gap, drawing) places its block at the running y_ and moves y_ past it, so blocks
 * appear in call order. With paint off, the same calls only measure, and y_ ends where the page's
 * content would end. Each call also appends its words to reading_, the screen-reader text. Words
 * drawn by the Draw helpers reach reading_ through the file-level drawingWords list, which
 * drawing() sets only while its callback runs. A live Draw::Quiet keeps text drawn in its scope
 * out of that list.
 */
#include "PageWriter.h"

#include "Fonts.h"

#include <QPainterPath>
#include <QTextLayout>
#include <QtMath>

namespace {
// The bullet of entries; its width in the body font also sets the indents of entries and sub
// lines.
const QString star = QStringLiteral("＊");

// Where the words of the drawing being drawn go (none outside a drawing), and
// whether they are to be left out.
QStringList* drawingWords = nullptr;
// The number of live Draw::Quiet objects. Draw::text reports words only at zero, so Quiet scopes
// can nest.
int quietDepth = 0;

// Full-width letters and digits may be broken apart at the end of a line like
// kanji; a word joiner between two of them keeps words such as "ＦＤ" or
// "１．４４ＭＢ" on one line.
bool fullWidthAlnum(QChar c)
{
    // The three ranges are full-width digits, full-width capital letters and full-width small
    // letters.
    const char16_t u = c.unicode();
    return (u >= 0xFF10 && u <= 0xFF19) || (u >= 0xFF21 && u <= 0xFF3A) || (u >= 0xFF41 && u <= 0xFF5A);
}

QString glue(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        if (i + 1 < text.size()) {
            const QChar a = text[i], b = text[i + 1];
            const QChar point(0xFF0E); // "．" inside a number
            const bool joined = (fullWidthAlnum(a) || a == point) && (fullWidthAlnum(b) || b == point);
            if (joined && !(a == point && b == point))
                out += QChar(0x2060);
        }
    }
    return out;
}
} // namespace

QFont PageWriter::body(int px)
{
    QFont f(Fonts::Mincho);
    f.setPixelSize(px);
    return f;
}

QFont PageWriter::gothic(int px, bool bold)
{
    QFont f(Fonts::Gothic);
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// Three page styles. Below, their fields are read only by name: bodyPx, lineStep and paraGap.
const std::array<PageWriter::Style, 3> PageWriter::styles{{{16, 27, 8}, {15, 25, 6}, {14, 22, 5}}};

PageWriter::PageWriter(QPainter& p, const QRect& page, const Style& style, bool paint)
    : p_(p), page_(page), style_(style), paint_(paint), y_(page.top())
{
}

// The advance of "＊" in the style's body font; entries and sub lines indent by multiples of it.
int PageWriter::starWidth() const { return QFontMetrics(body(style_.bodyPx)).horizontalAdvance(star); }

void PageWriter::title(const QString& text)
{
    reading_ << QStringLiteral("[ ") + text + QStringLiteral(" ]");
    const QFont f = gothic(18, true);
    const QFontMetrics fm(f);
    if (paint_) {
        p_.save();
        p_.setFont(f);
        p_.setPen(Qt::black);
        p_.drawText(QPoint(page_.left(), y_ + fm.ascent()), QStringLiteral("[ ") + text + QStringLiteral(" ]"));
        // A thin rule under the title, as the printed sheets have.
        p_.setPen(QPen(QColor(90, 90, 90), 1));
        // The rule sits 2 px below the title's line height. y_ then moves past it plus an 8 px
        // gap.
        p_.drawLine(page_.left(), y_ + fm.height() + 2, page_.right(), y_ + fm.height() + 2);
        p_.restore();
    }
    y_ += fm.height() + 2 + 8;
}

// Lays out text at a fixed pitch: every line takes lineStep pixels, whatever its own height. The
// first line is indented by firstIndent and later lines by hanging. The first boldPrefix
// characters use bold Gothic. Returns lines × lineStep, so a three-line block with lineStep 25
// returns 75. It draws at (x, y_) only when both paint flags are set; otherwise it only measures.
int PageWriter::textBlock(const QString& text, int boldPrefix, int x, int width, int firstIndent, int hanging,
                          bool paint)
{
    QTextLayout layout(text, body(style_.bodyPx));
    if (boldPrefix > 0) {
        QTextLayout::FormatRange term;
        term.start = 0;
        term.length = boldPrefix;
        term.format.setFont(gothic(style_.bodyPx, true));
        layout.setFormats({term});
    }
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int h = 0;
    bool first = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        const int indent = first ? firstIndent : hanging;
        line.setLineWidth(width - indent);
        // Centre the line's own height in the fixed pitch.
        line.setPosition(QPointF(indent, h + (style_.lineStep - line.height()) / 2));
        h += style_.lineStep;
        first = false;
    }
    layout.endLayout();
    if (paint && paint_) {
        p_.save();
        p_.setPen(Qt::black);
        layout.draw(&p_, QPointF(x, y_));
        p_.restore();
    }
    return h;
}

void PageWriter::para(const QString& text)
{
    reading_ << text;
    y_ += textBlock(glue(text), 0, page_.left(), page_.width(), 0, 0, true) + style_.paraGap;
}

void PageWriter::entry(const QString& term, const QString& text)
{
    reading_ << star + term + QStringLiteral("：") + text;
    // boldPrefix counts the glued head, so the joiners inside the term are bolded along with it.
    // Wrapped lines hang one star width in, under the term.
    const QString head = glue(star + term + QStringLiteral("："));
    y_ += textBlock(head + glue(text), int(head.size()), page_.left(), page_.width(), 0, starWidth(), true) +
          style_.paraGap;
}

void PageWriter::sub(const QString& text, int hang)
{
    reading_ << text;
    // Sub lines sit two star widths in. Wrapped lines line up after the first `hang` characters.
    // Joiners have no width, so measuring the unglued text gives the same offset.
    const int indent = 2 * starWidth();
    const int hanging = QFontMetrics(body(style_.bodyPx)).horizontalAdvance(text.left(hang));
    y_ += textBlock(glue(text), 0, page_.left() + indent, page_.width() - indent, 0, hanging, true) +
          style_.paraGap;
}

void PageWriter::boxedNote(const QString& note, const QColor& fill)
{
    reading_ << note;
    const QString text = glue(note);
    constexpr int pad = 8;
    const int x = page_.left() + 12;
    const int w = page_.width() - 24;
    // A first, unpainted pass finds the text height, so the box can be filled before the text is
    // drawn over it.
    const int h = textBlock(text, 0, x + pad, w - 2 * pad, 0, 0, false);
    if (paint_) {
        p_.save();
        p_.setPen(QPen(Qt::black, 1.2));
        p_.setBrush(fill);
        // With pad 8, the box is h + 12 tall. The text starts 6 px below its top, and y_ ends
        // paraGap below its bottom.
        p_.drawRect(QRectF(x, y_, w, h + 2 * pad - 4));
        p_.restore();
    }
    y_ += pad - 2;
    textBlock(text, 0, x + pad, w - 2 * pad, 0, 0, true);
    y_ += h + pad - 2 + style_.paraGap;
}

void PageWriter::gap(int px) { y_ += px; }

void PageWriter::drawing(int height, const std::function<void(QPainter&, const QRect&)>& draw)
{
    // The callback runs only when painting, so a measuring pass adds no drawing words to reading_
    // and costs no drawing. drawingWords is cleared afterwards, so say() outside a drawing does
    // nothing.
    if (paint_) {
        QStringList words;
        drawingWords = &words;
        p_.save();
        draw(p_, QRect(page_.left(), y_, page_.width(), height));
        p_.restore();
        drawingWords = nullptr;
        reading_ << words;
    }
    y_ += height + style_.paraGap;
}

namespace Draw {

void say(const QString& words)
{
    if (drawingWords)
        *drawingWords << words;
}

Quiet::Quiet() { ++quietDepth; }
Quiet::~Quiet() { --quietDepth; }

void text(QPainter& p, const QRectF& r, const QString& t, const QFont& font, int flags, const QColor& colour)
{
    // Blank labels are not read. Line breaks are dropped, so a two-line label is read as one line.
    if (quietDepth == 0 && !t.trimmed().isEmpty())
        say(QString(t).remove(QLatin1Char('\n')));
    p.save();
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, flags, t);
    p.restore();
}

void box(QPainter& p, const QRectF& r, const QString& t, const QColor& fill, const QFont& font, qreal radius)
{
    p.save();
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(fill);
    if (radius > 0)
        p.drawRoundedRect(r, radius, radius);
    else
        p.drawRect(r);
    p.restore();
    text(p, r, t, font, Qt::AlignCenter);
}

void arrow(QPainter& p, QPointF a, QPointF b, qreal head)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.4));
    const QLineF line(a, b);
    const qreal len = line.length();
    // A zero-length arrow has no direction to point in, so nothing is drawn.
    if (len <= 0) {
        p.restore();
        return;
    }
    const QPointF unit = (b - a) / len;
    const QPointF normal(-unit.y(), unit.x());
    // The shaft stops at the base of the head, and the filled triangle is head long and head wide.
    const QPointF base = b - unit * head;
    p.drawLine(a, base);
    QPolygonF tip;
    tip << b << base + normal * head * 0.5 << base - normal * head * 0.5;
    p.setBrush(Qt::black);
    p.drawPolygon(tip);
    p.restore();
}

void cylinder(QPainter& p, const QRectF& r, const QString& t, const QColor& fill, const QFont& font)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    // The ends are a quarter of the height, but at most 14: a 40-high cylinder gets 10-high ends,
    // and its label area starts 10 below the top and is 25 high.
    const qreal e = std::min(r.height() * 0.25, 14.0); // height of the end ellipses
    QPainterPath body;
    body.moveTo(r.left(), r.top() + e / 2);
    body.lineTo(r.left(), r.bottom() - e / 2);
    body.arcTo(QRectF(r.left(), r.bottom() - e, r.width(), e), 180, 180);
    body.lineTo(r.right(), r.top() + e / 2);
    body.arcTo(QRectF(r.left(), r.top(), r.width(), e), 0, 180);
    p.setBrush(fill);
    p.drawPath(body);
    p.setBrush(fill.lighter(115));
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), e));
    p.restore();
    text(p, QRectF(r.left(), r.top() + e, r.width(), r.height() - e * 1.5), t, font);
}

QRectF protectWindow(const QRectF& disk, bool front)
{
    // Positions are in hundredths of the disk's width. For a 100-wide disk, the front window is
    // the 8×8 square starting 88 from the left and 80 from the top.
    const qreal u = disk.width() / 100.0;
    const qreal x = front ? disk.right() - 12 * u : disk.left() + 4 * u;
    return QRectF(x, disk.bottom() - 20 * u, 8 * u, 8 * u);
}

void floppy(QPainter& p, const QRectF& r, bool front, const QString& label, bool protectOpen)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The disk is drawn as a square of the smaller side, at r's top left corner.
    const qreal s = std::min(r.width(), r.height());
    const QRectF d(r.left(), r.top(), s, s);
    const qreal u = s / 100.0; // drawing unit: one hundredth of the disk's side

    // The case, with one corner cut off (top right seen from the front).
    QPolygonF shell;
    if (front)
        shell << d.topLeft() << QPointF(d.right() - 5 * u, d.top()) << QPointF(d.right(), d.top() + 5 * u)
              << d.bottomRight() << d.bottomLeft();
    else
        shell << QPointF(d.left() + 5 * u, d.top()) << d.topRight() << d.bottomRight() << d.bottomLeft()
              << QPointF(d.left(), d.top() + 5 * u);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(QColor(70, 80, 110));
    p.drawPolygon(shell);

    // The metal shutter at the top, with its window.
    const QRectF shutter(d.left() + 22 * u, d.top(), 50 * u, 34 * u);
    p.setBrush(QColor(200, 204, 210));
    p.drawRect(shutter);
    p.setBrush(QColor(40, 40, 50));
    p.drawRect(QRectF(shutter.left() + (front ? 28 : 10) * u, shutter.top() + 6 * u, 12 * u, 24 * u));

    if (front) {
        // The label area.
        const QRectF lab(d.left() + 12 * u, d.top() + 44 * u, 76 * u, 52 * u);
        p.setBrush(Qt::white);
        p.drawRect(lab);
        if (!label.isEmpty()) {
            // The label font scales with the disk but is never under 9 px.
            QFont f = PageWriter::gothic(std::max(9, int(9 * u)), true);
            text(p, lab, label, f);
        }
    } else {
        // The hub in the middle.
        p.setBrush(QColor(190, 190, 190));
        p.drawEllipse(QPointF(d.center().x(), d.center().y() + 8 * u), 14 * u, 14 * u);
        p.setBrush(QColor(120, 120, 120));
        p.drawRect(QRectF(d.center().x() - 4 * u, d.center().y() + 4 * u, 8 * u, 8 * u));
    }

    // The write-protect window in a bottom corner (bottom right seen from the
    // front, bottom left from the back), with its slide seen from the back, and
    // the density hole of a 2HD disk in the opposite corner.
    const QRectF window = protectWindow(d, front);
    if (!front) {
        // The slide runs in a dark track twice the window's height, starting at the window. The
        // slide covers the lower half when protectOpen is set, and the upper half otherwise.
        const QRectF track(window.left(), window.top(), window.width(), 2 * window.height());
        p.setBrush(QColor(30, 30, 30));
        p.drawRect(track);
        p.setBrush(QColor(175, 175, 175));
        p.drawRect(protectOpen ? track.adjusted(0, window.height(), 0, 0) : track.adjusted(0, 0, 0, -window.height()));
    }
    p.setBrush(protectOpen ? QColor(255, 255, 255) : QColor(175, 175, 175));
    p.drawRect(window);
    // The density hole takes the mirrored corner at the window's height, so it flips sides with
    // the view just as the window does.
    const qreal densityX = front ? d.left() + 4 * u : d.right() - 12 * u;
    p.setBrush(Qt::white);
    p.drawRect(QRectF(densityX, window.top(), 8 * u, 8 * u));
    p.restore();
}

} // namespace Draw
