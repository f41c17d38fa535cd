#include "ReportCanvas.h"

#include "AppError.h"
#include "Sjis.h"
#include "Text.h"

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
        printFitted(y_, x_, pageColumns() - x_, text);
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

void ReportCanvas::printFitted(double row, double column, double width, const QString& text, const QString& lead,
                               double gap)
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
    // Half points down to the smallest size; a text too long even then is cut.
    double fitted = std::floor(size * room / textWidth(value) * 2) / 2;
    QString shown = value;
    if (fitted < SmallestFittedSize) {
        fitted = SmallestFittedSize;
        shown = Sjis::cutBytes(value, static_cast<int>(room / (fitted / 12.0)));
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
