#include "ReportCanvas.h"

#include "AppError.h"
#include "Sjis.h"
#include "Text.h"

#include <algorithm>
#include <cmath>

double ReportCanvas::textWidth(const QString& text) const
{
    double cells = 0;
    for (char32_t ch : text.toUcs4())
        cells += Sjis::charBytes(ch);
    return cells * cellWidth();
}

void ReportCanvas::checkOpen() const
{
    if (ended_ || aborted_)
        throw AppError(RunError::PrinterError, QStringLiteral("印刷ジョブは既に終了しています。"), QStringLiteral("ReportCanvas"));
}

void ReportCanvas::print(std::initializer_list<Item> items) { print(QList<Item>(items)); }

void ReportCanvas::print(const QList<Item>& items)
{
    QString text;
    for (const Item& item : items)
        text += item.text;
    if (x_ + textWidth(text) > pageColumns() + 1e-9)
        fitValue(y_, x_, pageColumns() - x_, text, QString(), 0, lineHeight());
    else
        drawText(text);
}

void ReportCanvas::drawText(const QString& text)
{
    checkOpen();
    Line line;
    line.page = page_;
    line.column = x_;
    line.row = y_;
    line.fontName = fontName_;
    line.fontSize = fontSize_;
    line.text = text;
    started_ = true;
    drawLine(line);
    x_ = 0;
    y_ += lineHeight();
}

namespace {

// A value broken into two lines, and the size both fit at.
struct TwoLines {
    QString first, second;
    double size = 0;
};

// The two lines that hold `value` within `room` columns at the largest size in half
// points up to `largest` (size 0 when none holds it). A break at a blank is taken
// where it costs no size, otherwise the one that makes the lines most even; the
// blanks at the break are left out.
TwoLines breakInTwo(const QString& value, double room, double largest)
{
    const QList<uint> chars = value.toUcs4();
    const auto text = [&chars](qsizetype from, qsizetype to) {
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData() + from), to - from);
    };
    TwoLines best;
    bool bestAtBlank = false;
    int bestBytes = 0;
    for (qsizetype i = 1; i < chars.size(); ++i) {
        const QString first = Text::rtrim(text(0, i));
        const QString second = Text::ltrim(text(i, chars.size()));
        if (first.isEmpty() || second.isEmpty())
            continue;
        const int bytes = std::max(Sjis::byteLength(first), Sjis::byteLength(second));
        // A half-width cell is size/12 columns: the lines fit up to this size.
        const double size = std::floor(std::min(largest, room * 12.0 / bytes) * 2) / 2;
        const bool atBlank = Text::isBlank(QChar(char16_t(chars[i - 1]))) || Text::isBlank(QChar(char16_t(chars[i])));
        const bool better = size > best.size ||
                            (size == best.size && (atBlank > bestAtBlank || (atBlank == bestAtBlank && bytes < bestBytes)));
        if (size > 0 && better) {
            best = {first, second, size};
            bestAtBlank = atBlank;
            bestBytes = bytes;
        }
    }
    return best;
}

} // namespace

void ReportCanvas::printFitted(double row, double column, double width, const QString& text, const QString& lead,
                               double gap, int rows)
{
    fitValue(row, column, width, text, lead, gap, std::max(lineHeight(), double(std::max(rows, 1))));
}

void ReportCanvas::fitValue(double row, double column, double width, const QString& text, const QString& lead,
                            double gap, double rowHeight)
{
    setY(row);
    setX(column);
    // The gap stays free after every value, one at its full size too.
    if (textWidth(lead + text) <= width - gap) {
        drawText(lead + text);
        return;
    }
    const QString value = Text::rtrim(text);
    if (textWidth(lead + value) <= width - gap || value.isEmpty()) {
        drawText(lead + value);
        return;
    }
    const double size = fontSize_;
    const double leadWidth = textWidth(lead);
    if (!lead.isEmpty()) {
        drawText(lead);
        setY(row);
        setX(column + leadWidth);
    }
    const double room = std::max(0.0, width - leadWidth - gap);
    // One line in half points, or two lines within the row's height where they are
    // larger; below the smallest size the value is cut.
    double fitted = std::floor(size * room / textWidth(value) * 2) / 2;
    const double tallest = std::floor(rowHeight * 12.0 / 2 * 2) / 2;
    const double largest = std::min(size, tallest);
    const TwoLines two = largest > fitted && largest >= SmallestFittedSize ? breakInTwo(value, room, largest) : TwoLines{};
    if (two.size >= SmallestFittedSize && two.size > fitted) {
        fontSize_ = two.size;
        setY(row + (size / 12.0 - 2 * lineHeight()) / 2);   // the pair's middle on the line's
        setX(column + leadWidth);
        drawText(two.first);
        setX(column + leadWidth);
        drawText(two.second);
        fontSize_ = size;
        x_ = 0;
        y_ = row + lineHeight();
        return;
    }
    QString shown = value;
    if (fitted < SmallestFittedSize) {
        // Cut at the smallest size, the mark in the last place.
        fitted = SmallestFittedSize;
        const int bytes = static_cast<int>(room / (fitted / 12.0));
        const int markBytes = Sjis::charBytes(CutMark);
        shown = bytes >= markBytes ? Sjis::cutBytes(value, bytes - markBytes) + QChar(CutMark) : Sjis::cutBytes(value, bytes);
    }
    fontSize_ = fitted;
    setY(row + (size - fitted) / 12.0);
    drawText(shown);
    fontSize_ = size;
}

void ReportCanvas::progress(int done, int total)
{
    if (!watcher_ || total <= 0)
        return;
    const int percent = static_cast<int>(qint64(done) * 100 / total);
    if (percent == shownPercent_)
        return;
    shownPercent_ = percent;
    watcher_(done, total);
}

void ReportCanvas::newPage()
{
    checkOpen();
    started_ = true;
    startPage();
    ++page_;
    x_ = 0;
    y_ = 0;
}

void ReportCanvas::endDoc()
{
    if (ended_ || aborted_)
        return;
    finishDocument();
    ended_ = true;
}

void ReportCanvas::abort()
{
    if (ended_ || aborted_)
        return;
    aborted_ = true;
    discardDocument();
}
