#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>

// The printer surface the reports draw on. Positions are character cells from the
// top-left corner of the printable area: x in columns of 1/12 inch, y in rows of
// 1/6 inch. Every drawing is one line: items drawn from the current position to
// the right, after which the position is at the left edge, one text line of the
// current font further down. Text is placed cell by cell by its Shift-JIS width
// (a half-width character one cell of the current size, a full-width one two),
// so the columns do not depend on the font's own metrics.
//
// At p points a half-width cell is p/12 columns wide and a text line p/12 rows
// high: 0.75 at 9 points, exactly 1 at 12 points.
//
// A document begins with the first line drawn. endDoc() releases the pages;
// abort() discards a document not yet ended (after endDoc() it has no effect).
class ReportCanvas {
public:
    // The font size before a report sets one (the printer's default size).
    static constexpr double DefaultFontSize = 12.0;

    // n half-width blanks of the current font.
    struct Blanks {
        int n;
    };
    // One item of a line: a text or a number of blanks.
    struct Item {
        Item(const QString& t) : text(t) {}
        Item(const char* t) : text(QString::fromUtf8(t)) {}
        Item(Blanks b) : text(b.n > 0 ? QString(b.n, QLatin1Char(' ')) : QString()) {}
        QString text;
    };

    // What an implementation draws: one line as it ends up on the page.
    struct Line {
        int page = 1;
        double column = 0;   // where the line starts (its x before the first item)
        double row = 0;      // its top (y)
        QString fontName;
        double fontSize = DefaultFontSize;
        QString text;        // the items joined, blanks as half-width blanks
    };

    virtual ~ReportCanvas() = default;

    void setFontName(const QString& name) { fontName_ = name; }
    void setFontSize(double points) { fontSize_ = points; }
    const QString& fontName() const { return fontName_; }
    double fontSize() const { return fontSize_; }

    void setX(double column) { x_ = column; }
    void setY(double row) { y_ = row; }
    double x() const { return x_; }
    double y() const { return y_; }

    // Width of a half-width cell (columns) and height of a text line (rows) of the current font.
    double cellWidth() const { return fontSize_ / 12.0; }
    double lineHeight() const { return fontSize_ / 12.0; }
    // Width in columns of a text in the current font, by Shift-JIS display bytes.
    double textWidth(const QString& text) const;

    // The printable width of the target in columns: its paper less its margins.
    // Unless the target tells its own, A4 portrait less the quarter-inch margins of
    // an office printer (7.75 inches).
    static constexpr double A4Columns = 93;
    virtual double pageColumns() const { return A4Columns; }

    // Draws one line from the current position and ends it. A line that would run
    // past the printable width is kept inside it as printFitted keeps a value, its
    // row the font's own line (flowing lines stand a line apart).
    void print(std::initializer_list<Item> items);
    void print(const QList<Item>& items);

    // A value kept inside its place: `lead` (a caption, may be empty) and then
    // `text` as a line at this row and column, within `width` columns. When they do
    // not fit, the text's trailing blanks are left out; when it still does not fit,
    // the lead stays at the current size and the text is drawn after it in a font
    // made smaller in half points, as large as it fits: as a line of its own
    // standing on the foot of the row, or as two lines where these are larger (or
    // where one line would be below SmallestFittedSize). The two lines are broken
    // at a blank where that costs no size, else where they are most even; the pair
    // is no taller than the value's row and centred on its line. The row is `rows`
    // rows of the grid (text lines of a report stand at least a row apart), or the
    // font's line where that is taller: in a row of one grid row, two lines are
    // never larger than one line of SmallestFittedSize. Only a value that even two
    // lines of SmallestFittedSize cannot hold is cut: one line of that size ending
    // in CutMark, so that the cut shows. The text keeps `gap` columns free at the
    // end of its place, at its full size as well as made smaller, so that it never
    // runs into what follows there. The font size is put back after, and the next
    // line follows as after a line of the current font.
    void printFitted(double row, double column, double width, const QString& text, const QString& lead = QString(),
                     double gap = 0, int rows = 1);
    static constexpr double SmallestFittedSize = 6;
    static constexpr char16_t CutMark = u'\u2026';   // "…", a full-width character of code page 932
    // A blank line: a line holding one blank.
    void blankLine() { print({Blanks{1}}); }

    void newPage();
    void endDoc();
    void abort();

    // How far a long report is, for the screen that shows it: a report tells the
    // records done of its total as it goes, and the watcher hears of it whenever
    // the whole percentage changes. Without a watcher nothing happens.
    using ProgressWatcher = std::function<void(int done, int total)>;
    void setProgressWatcher(ProgressWatcher watcher) { watcher_ = std::move(watcher); }
    void progress(int done, int total);

    int page() const { return page_; }
    bool started() const { return started_; }
    bool ended() const { return ended_; }
    bool aborted() const { return aborted_; }

protected:
    virtual void drawLine(const Line& line) = 0;
    virtual void startPage() = 0;   // a new page after the first
    virtual void finishDocument() = 0;
    virtual void discardDocument() = 0;

private:
    void checkOpen() const;
    // Draws a line as it is, from the current position, and ends it.
    void drawText(const QString& text);
    // printFitted with the height a value's row offers for two lines, in rows.
    void fitValue(double row, double column, double width, const QString& text, const QString& lead, double gap,
                  double rowHeight);

    QString fontName_;
    double fontSize_ = DefaultFontSize;
    double x_ = 0;
    double y_ = 0;
    int page_ = 1;
    bool started_ = false;
    bool ended_ = false;
    bool aborted_ = false;
    ProgressWatcher watcher_;
    int shownPercent_ = -1;
};
