#pragma once
#include "Database.h"
#include "ReportCanvas.h"
#include "Refusal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// What the reports share: the report font, positioned fields, page headers as
// tables of flowing lines, table rows as tables of columns, the paging of the
// list reports, the texts of numbers and dates, and the boxes a report hands
// back to the screen that started it.
namespace ReportLayout {

using B = ReportCanvas::Blanks;
using Items = QList<ReportCanvas::Item>;

// The report font ("ＭＳ 明朝") at this size.
void setUp(ReportCanvas& c, double points);

// A positioned field: a line of its own at this row and column.
void printAt(ReportCanvas& c, double row, double column, const Items& items);

// Flowing lines from the current position; an empty line is a blank line (one blank).
void printLines(ReportCanvas& c, const std::vector<Items>& lines);

// n times the character c (the rules of the headers).
QString repeated(QChar c, int n);

// A rule of the character c after `lead` blanks of the current font, as long as
// the page's printable width (the target's own: ReportCanvas::pageColumns) allows.
QString pageRule(const ReportCanvas& c, QChar ch, int lead);
// A positioned field kept inside its column, from `column` to `end` (where the
// next field of its line begins; -1: the page's edge): it ends at least a half-width
// blank of the current font before `end`, so that it never touches the next field;
// a text too wide for that is printed smaller, on the row's foot, down to 6 points,
// then cut (ReportCanvas::printFitted).
void printFitted(ReportCanvas& c, double row, double column, const QString& text, double end = -1);
// The same for a value after its caption: the caption keeps its size, the value
// is kept in what remains up to `end`.
void printField(ReportCanvas& c, double row, double column, const QString& caption, const QString& value,
                double end = -1);
constexpr double SmallestFittedSize = ReportCanvas::SmallestFittedSize;

// Today's date as the headers print it (the short date form, yyyy/MM/dd).
QString dateText();
// A number as a signed decimal prints it: a blank for the sign, then the digits.
QString signedNumber(qint64 n);
// The digits right-aligned in a field of `width` characters; a longer number
// prints all its digits.
QString rightAligned(qint64 n, int width);

// A column of a table row: where it stands, the field it prints and what a field
// without a value prints (that many blanks; -1: nothing).
struct Column {
    double x;
    QString field;
    int nullBlanks = -1;
    QString (*show)(const QString& stored) = nullptr;   // how a stored value prints; null: as stored
};
// The field's text as stored; a Null gives nullBlanks blanks (nothing for -1).
QString cellText(const DbRow& row, const QString& field, int nullBlanks = -1);
bool isNull(const DbRow& row, const QString& field);
// Prints the columns of one record at this row, each kept inside its column
// (printFitted): up to the next of these columns to its right, the last up to
// `end` (where the line's next field begins; -1: the page's edge).
void printRow(ReportCanvas& c, double row, const DbRow& record, const std::vector<Column>& columns, double end = -1);

// The organisation a report is for, as the screen that starts it takes it from
// the program state: the current organisation's number that selects the rows
// (empty: every organisation), and the loaded organisation's number, name and
// short name that the headers print.
struct ReportTeam {
    QString currentNo;
    QString no, name, shortName;
};

// The rows of the organisation `teamNo` (every row when it is empty) of a table,
// with these fields, in this order (fixed SQL text). While they are read (and
// sorted), the rows read so far are told to WorkProgress a few times a second, so
// that a report's progress window can come up before its drawing.
std::vector<DbRow> readTeamRows(const QString& teamNo, const QString& table, const QStringList& fields,
                                const QString& orderBy);
// The same rows one at a time, for a report that draws each as it comes and keeps
// none: `start` is told how many there are before the first is read (it may throw
// to stop), then `each` gets every row in the order.
void forEachTeamRow(const QString& teamNo, const QString& table, const QStringList& fields, const QString& orderBy,
                    const std::function<void(int count)>& start, const std::function<void(const DbRow&)>& each);

// The paging of a list report: the records of a page stand on the rows `first`
// to `last`, `lines` rows each. The page header runs before the first record and
// whenever the next record would not fit; it raises the page number, and from
// page 2 on a new page comes first. A page is never started without a record, so
// a list that exactly fills its pages ends without an empty one.
class ListPaging {
public:
    ListPaging(ReportCanvas& c, int first, int last, int lines, std::function<void(int page)> header);
    // The row of the next record's first line (its page header drawn when due).
    int nextRecord();
    int page() const { return page_; }

private:
    ReportCanvas& c_;
    int first_, last_, lines_;
    std::function<void(int)> header_;
    int row_;
    int page_ = 0;
};

// What a report hands back to the screen that started it: whether a document was
// ended (and so handed to the printer), the box to show, and the report's name
// for the print menu's label ("the last report run"; empty: the label is cleared).
// Only the print menu's lists give a caption; the screen puts it on the label.
struct ReportResult {
    bool printed = false;
    Notice box;
    QString caption = QString();
};
// The boxes: a completion box (no icon) under the title "終了確認"; a plain box
// with the program's title; the print-menu reports' failure box.
Notice doneBox(const QString& text);
Notice plainBox(const QString& text, MsgBox::Icon icon = MsgBox::NoIcon);
Notice printErrBox(const QString& text = QStringLiteral("プリンターに接続されていないか、何らかの問題があります。"));

// Runs a report: any failure from `body` aborts the document (nothing half drawn
// is printed, a partial PDF is removed) and gives `failure`.
ReportResult guarded(ReportCanvas& c, const Notice& failure, const std::function<ReportResult()>& body);
// The same with the whole result a failure gives (a list's failure keeps its caption).
ReportResult guarded(ReportCanvas& c, const ReportResult& failure, const std::function<ReportResult()>& body);

} // namespace ReportLayout
