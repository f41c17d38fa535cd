#pragma once
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// Lays out one help page from top to bottom as a short printed help
// sheet is laid out: a title in square brackets, paragraphs, entries that begin with
// "＊" and a term, drawings and tables. Everything is drawn at once on the
// painter; y() tells how far down the page has been filled. What a page says is
// kept as its reading text too (reading()), one line a block, so that a screen
// reader can give the page whole although it is painted.
class PageWriter {
public:
    // The type of the running text: a short page is set larger so that it does
    // not leave most of its area empty.
    struct Style {
        int bodyPx;   // size of the body text
        int lineStep; // line pitch
        int paraGap;  // extra space after a paragraph or entry
    };
    // From the largest to the smallest.
    static const std::array<Style, 3> styles;

    // `page` is the area the text runs in (the page without its margins). With
    // `paint` false the writer only measures: y() tells how far the page would
    // reach, and nothing is drawn.
    PageWriter(QPainter& p, const QRect& page, const Style& style = styles.back(), bool paint = true);

    // "[ title ]" at the top left.
    void title(const QString& text);
    // A paragraph.
    void para(const QString& text);
    // "＊term：text": the term in bold Gothic, continuation lines under the term.
    void entry(const QString& term, const QString& text);
    // An indented line or paragraph that belongs to the entry above it; its
    // continuation lines start under its character `hang` (after a label).
    void sub(const QString& text, int hang = 0);
    // A paragraph inside a frame (a note set apart from the text).
    void boxedNote(const QString& text, const QColor& fill = QColor(255, 255, 230));
    void gap(int px);
    // A drawing of the given height across the page width.
    void drawing(int height, const std::function<void(QPainter&, const QRect&)>& draw);

    int y() const { return y_; }
    const QRect& page() const { return page_; }
    // The page's text as written so far: the title, each paragraph, entry, line and
    // note, and the words of each drawing, one a line, without the layout's marks.
    const QStringList& reading() const { return reading_; }

    // The page's fonts, by pixel size so that pages look the same on any device.
    static QFont body(int px);
    static QFont gothic(int px = 13, bool bold = false);

private:
    // Lays `text` out in lines of `width` (the first line `firstIndent` in, the
    // others `hanging` in) with the given bold prefix length; draws it when
    // `paint` is set and returns its height.
    int textBlock(const QString& text, int boldPrefix, int x, int width, int firstIndent, int hanging, bool paint);
    int starWidth() const;

    QPainter& p_;
    QRect page_;
    Style style_;
    bool paint_;
    int y_;
    QStringList reading_;
};

// Small drawing helpers shared by the pages' drawings.
namespace Draw {
// A rectangle (rounded when radius > 0) with centred text, possibly on several lines.
void box(QPainter& p, const QRectF& r, const QString& text, const QColor& fill, const QFont& font, qreal radius = 0);
// A line from a to b ending in a filled arrow head at b.
void arrow(QPainter& p, QPointF a, QPointF b, qreal head = 7);
// A database symbol (a cylinder) with its label inside.
void cylinder(QPainter& p, const QRectF& r, const QString& text, const QColor& fill, const QFont& font);
// A 3.5-inch floppy disk seen from the front or from the back, with an
// optional label in its label area.
// The disk is square, as wide as r is high or wide, whichever is less.
void floppy(QPainter& p, const QRectF& r, bool front, const QString& label = {}, bool protectOpen = false);
// Where the write-protect window of a disk drawn in the square `disk` lies.
QRectF protectWindow(const QRectF& disk, bool front);
// Text centred in r. Inside a page's drawing the text is also one line of the
// page's reading text (its line breaks left out).
void text(QPainter& p, const QRectF& r, const QString& text, const QFont& font, int flags = Qt::AlignCenter,
          const QColor& colour = Qt::black);
// A line of the reading text that is not drawn as such: what a table or a row of
// marks says in words.
void say(const QString& words);
// While one lives, the texts drawn are not read (the drawing says them with say()).
class Quiet {
public:
    Quiet();
    ~Quiet();
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;
};
} // namespace Draw
