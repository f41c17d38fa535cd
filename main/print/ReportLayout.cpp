/*
 * Shared report helpers built on ReportCanvas: the report font, positioned and fitted fields, rows
 * of columns, texts for numbers and nullable fields, reading an organisation's rows with progress,
 * list paging and result boxes. The list reports use them in one order: they call setUp, build a
 * ListPaging whose header callback draws the page head, take each record's row from nextRecord and
 * print it with printRow, all inside guarded. If the body throws a std::exception, guarded aborts
 * the canvas and returns the prepared failure result. forEachTeamRow and readTeamRows each open
 * their own Db for the length of one read.
 */
#include "ReportLayout.h"

#include "Clock.h"
#include "Database.h"
#include "EngineProgress.h"
#include "Fonts.h"
#include "TeamFilter.h"
#include "WorkProgress.h"

#include <QElapsedTimer>
#include <QVariant>

#include <algorithm>

namespace ReportLayout {

void setUp(ReportCanvas& c, double points)
{
    c.setFontName(Fonts::Mincho);
    c.setFontSize(points);
}

void printAt(ReportCanvas& c, double row, double column, const Items& items)
{
    c.setY(row);
    c.setX(column);
    c.print(items);
}

void printLines(ReportCanvas& c, const std::vector<Items>& lines)
{
    for (const Items& line : lines) {
        if (line.isEmpty())
            c.blankLine();
        else
            c.print(line);
    }
}

QString repeated(QChar c, int n) { return n > 0 ? QString(n, c) : QString(); }

QString pageRule(const ReportCanvas& c, QChar ch, int lead)
{
    // The page's width in whole cells of the current font, truncated. For example, a page width of
    // 120.0 with a cell width of 1.0 gives 120 cells, so lead 2 gives 118 characters; when cells
    // is at most lead, repeated returns an empty string.
    const int cells = static_cast<int>(c.pageColumns() / c.cellWidth());
    return repeated(ch, cells - lead);
}

void printFitted(ReportCanvas& c, double row, double column, const QString& text, double end)
{
    printField(c, row, column, QString(), text, end);
}

void printField(ReportCanvas& c, double row, double column, const QString& caption, const QString& value, double end)
{
    // A negative end means the page edge, and any end is clamped to it. The last argument is the
    // gap kept before end: one cell before a following field, none at the page edge. For example,
    // column 16 with end 30 gives a width of 14 and a one-cell gap.
    const double limit = end < 0 ? c.pageColumns() : std::min(end, c.pageColumns());
    c.printFitted(row, column, limit - column, value, caption, end < 0 ? 0 : c.cellWidth());
}

QString dateText() { return Clock::todayText(); }

// The blank takes the place of the minus sign, so 3 gives " 3" and -3 gives "-3", and both are the
// same width.
QString signedNumber(qint64 n) { return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n); }

// rightJustified is called without truncation, so rightAligned(7, 3) gives "  7" while
// rightAligned(1234, 3) keeps "1234".
QString rightAligned(qint64 n, int width) { return QString::number(n).rightJustified(width, QLatin1Char(' ')); }

bool isNull(const DbRow& row, const QString& field) { return row.value(field).isNull(); }

QString cellText(const DbRow& row, const QString& field, int nullBlanks)
{
    const QVariant v = row.value(field);
    // Only a database Null takes the filler; nullBlanks of 0 or -1 gives an empty string. A stored
    // empty text is not Null and prints as empty.
    if (v.isNull())
        return nullBlanks > 0 ? QString(nullBlanks, QLatin1Char(' ')) : QString();
    return v.toString();
}

void printRow(ReportCanvas& c, double row, const DbRow& record, const std::vector<Column>& columns, double end)
{
    for (const Column& col : columns) {
        // A column's right bound is the smallest x among the columns to its right, or end when
        // there is none. With kListLine, the column at 16 is bounded by 31, and the column at 61
        // runs to end.
        double next = end;
        for (const Column& other : columns)
            if (other.x > col.x && (next < 0 || other.x < next))
                next = other.x;
        // show is applied only to values that are not Null, so a show function never sees a Null;
        // a Null prints its nullBlanks filler instead.
        const bool shown = col.show && !isNull(record, col.field);
        printFitted(c, row, col.x, shown ? col.show(cellText(record, col.field)) : cellText(record, col.field, col.nullBlanks),
                    next);
    }
}

void forEachTeamRow(const QString& teamNo, const QString& table, const QStringList& fields, const QString& orderBy,
                    const std::function<void(int count)>& start, const std::function<void(const DbRow&)>& each)
{
    Db db(DbFile::Main);
    Query count = teamQuery(db, QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(table), teamNo);
    // The count comes from a separate query without the order, and its statement is finished
    // before the ordered select opens. If start throws, the function leaves before the select
    // runs.
    start(count.next() ? count.integer(QStringLiteral("n")) : 0);
    count.finish();
    // A sort of every athlete runs inside the engine before the first row.
    EngineProgress sorting(db, [](int) { WorkProgress::report(0, 0); });
    Query q = teamQuery(db, QStringLiteral("SELECT %1 FROM %2").arg(fields.join(QStringLiteral(", ")), table),
                        teamNo, orderBy);
    while (q.next())
        each(q.row());
}

std::vector<DbRow> readTeamRows(const QString& teamNo, const QString& table, const QStringList& fields,
                                const QString& orderBy)
{
    std::vector<DbRow> rows;
    QElapsedTimer told;
    told.start();
    // Progress is reported at most once every 50 ms, and never after the last row. For example,
    // 1000 rows read in 120 ms give about two reports.
    forEachTeamRow(
        teamNo, table, fields, orderBy, [&rows](int count) { rows.reserve(size_t(count)); },
        [&](const DbRow& row) {
            rows.push_back(row);
            if (told.elapsed() >= 50) {
                WorkProgress::report(int(rows.size()), 0);
                told.restart();
            }
        });
    return rows;
}

ListPaging::ListPaging(ReportCanvas& c, int first, int last, int lines, std::function<void(int)> header)
    : c_(c), first_(first), last_(last), lines_(lines), header_(std::move(header)), row_(last)
{
}

int ListPaging::nextRecord()
{
    if (page_ == 0 || row_ + lines_ > last_) {
        // There is no newPage before page 1's header; each later page gets newPage before its
        // header.
        if (++page_ > 1)
            c_.newPage();
        header_(page_);
        // Set to one row above first, so the record that follows gets row first.
        row_ = first_ - 1;
    }
    const int row = row_ + 1;
    row_ += lines_;
    return row;
}

Notice doneBox(const QString& text) { return Notice{text, MsgBox::NoIcon, QStringLiteral("終了確認")}; }

Notice plainBox(const QString& text, MsgBox::Icon icon) { return Notice{text, icon, QString()}; }

Notice printErrBox(const QString& text) { return Notice{text, MsgBox::Exclamation, QStringLiteral("PrintErr")}; }

// The failure result has printed false and an empty caption.
ReportResult guarded(ReportCanvas& c, const Notice& failure, const std::function<ReportResult()>& body)
{
    return guarded(c, ReportResult{false, failure, QString()}, body);
}

ReportResult guarded(ReportCanvas& c, const ReportResult& failure, const std::function<ReportResult()>& body)
{
    // Only std::exception is caught; exceptions of any other type leave without aborting the
    // canvas.
    try {
        return body();
    } catch (const std::exception&) {
        c.abort();
        return failure;
    }
}

} // namespace ReportLayout
