/*
 * Draws the print menu's two athlete lists: a two-line detail list and a one-line numbered list.
 * Both follow one path. Each refreshes request.team with LoadTeamForPrint and builds a ListPaging
 * whose header draws the page head. It then streams the athletes through forEachSwimmer, which
 * throws when there are none and otherwise sets the font and places each kept athlete with
 * nextRecord and printRow. endDoc runs after the last row, and everything runs under guarded with
 * printErrBox and the list's caption. Tables at namespace scope give each field's column, its Null
 * filler and an optional show function; fullYear is the show function that widens birth dates.
 */
#include "SwimmerLists.h"

#include "AppError.h"
#include "Database.h"
#include "PostalCode.h"
#include "SwimmerValues.h"
#include "TeamForPrint.h"
#include "Text.h"

using namespace ReportLayout;

namespace SwimmerListText {
QString fullYear(const QString& stored)
{
    // A date as every path reads it (the two-digit year of older records with its
    // century); another text whose first "/" is its third character with the
    // century of its first two digits, any other as stored.
    if (const std::optional<QString> date = SwimmerValues::readBirthDate(stored))
        return *date;
    // The fallback only prefixes the first two digits of the century. If centuryOf(12) were 2000,
    // "12/3/4" would become "2012/3/4".
    if (stored.indexOf(QLatin1Char('/')) != 2 || !Text::isDigits(stored.left(2)))
        return stored;
    return QString::number(SwimmerValues::centuryOf(stored.left(2).toInt())).left(2) + stored;
}
} // namespace SwimmerListText

namespace {

using SwimmerListText::fullYear;

// The athletes of the current organisation in the chosen order, one at a time:
// `start` gets their count before the first; none fails as an empty selection does.
void forEachSwimmer(const QString& teamNo, const std::vector<Column>& columns, const PrintSelect::SortOrder& order,
                    const QString& source, const std::function<void(int count)>& start,
                    const std::function<void(const DbRow&)>& each)
{
    // Each field is selected once and in its first position, even when two columns print the same
    // field.
    QStringList fields;
    for (const Column& col : columns)
        if (!fields.contains(col.field))
            fields << col.field;
    forEachTeamRow(
        teamNo, QStringLiteral("競技者情報"), fields, order.orderBy(),
        [&](int count) {
            // Throwing here leaves before start, so no font is set, nothing is drawn and the
            // select never runs.
            if (count == 0)
                throw AppError(DbError::NoCurrentRecord, QStringLiteral("カレント レコードがありません。"), source);
            start(count);
        },
        each);
}

// ---- the detail list ----------------------------------------------------------------------------

// Its two lines: column, field, blanks for a Null.
const std::vector<Column> kDetailLine1 = {
    {3, QStringLiteral("旧登番号"), 12},
    {16, QStringLiteral("氏名カナ")},
    {30, QStringLiteral("自宅電話"), 12},
    {48, QStringLiteral("男女性別")},
    {50, QStringLiteral("自宅郵便"), 5, PostalCode::printed},
    {61, QStringLiteral("自宅住前"), 26},
};
// These print on the row after kDetailLine1, at the same y + 1 of each record.
const std::vector<Column> kDetailLine2 = {
    {8, QStringLiteral("登録番号"), 7},
    {16, QStringLiteral("氏名漢字")},
    {30, QStringLiteral("勤務電話"), 12},
    {48, QStringLiteral("生年月日"), 10, fullYear},
    {61, QStringLiteral("自宅住後"), 26},
};

void detailHeader(ReportCanvas& c, int page, const DANTSET::PrintTeam& s)
{
    printLines(c, {
        {},
        {B{35}, "* * *   競 技 者 登 録 情 報 明 細 表   * * *", B{25}, "PAGE = ", signedNumber(page)},
        {B{105}, "日付 : ", dateText()},
        {},
        {B{5}, "チーム名称　: ", s.TeamName},
        {B{5}, "チームコード: ", s.TeamNo},
        {},
        {B{5}, "旧登録番号      氏名(カナ)              自宅(TEL)         性　郵便　　　　　　住　所（上段）"},
        {B{5}, "  登録番号      氏名(漢字)              勤務(TEL)         生年月日　　　　　　住　所（下段）"},
    });
    // The rule goes on row 7 wherever the flowing lines ended, just above row 8, where paging puts
    // the first record.
    c.setY(7);
    // Two blanks plus a rule two cells short of the page width make the line end at the page edge.
    c.print({B{2}, pageRule(c, QLatin1Char('-'), 2)});
}

// ---- the list -----------------------------------------------------------------------------------

// Its line after the running number at column 3.
const std::vector<Column> kListLine = {
    {8, QStringLiteral("登録番号"), 7},
    {16, QStringLiteral("氏名漢字")},
    {31, QStringLiteral("男女性別"), 1},
    {36, QStringLiteral("生年月日"), 8, fullYear},
    {49, QStringLiteral("選手学種"), 1},
    {54, QStringLiteral("選手学年"), 1},
    {61, QStringLiteral("主副登録"), 1},
};

} // namespace

namespace PRINT010 {

ReportResult PrintSwimmerDetailList(const PrintSelect::SortOrder& order, DANTSET::PrintRequest& request, ReportCanvas& c,
                          const Notifier& notify)
{
    const QString caption = QStringLiteral("競技者登録情報明細表");
    // The failure result keeps the caption, so the report label is set even when printing fails.
    return guarded(c, ReportResult{false, printErrBox(), caption}, [&] {
        // A missing organisation row does not stop the list: the box goes to notify, and the
        // headers print whatever request.team already held.
        if (const auto e002 = DANTSET::LoadTeamForPrint(request.currentTeamNo, request.team))
            notify(*e002);
        // Both lines' columns are merged so that one select fetches every field the two lines
        // print.
        std::vector<Column> columns = kDetailLine1;
        columns.insert(columns.end(), kDetailLine2.begin(), kDetailLine2.end());
        // Rows 8 to 59 at two rows a record give 26 records a page. The header captures
        // request.team by reference, so it prints the values refreshed above.
        ListPaging paging(c, 8, 59, 2, [&](int page) { detailHeader(c, page, request.team); });
        int total = 0;
        int done = 0;
        forEachSwimmer(
            request.currentTeamNo, columns, order, QStringLiteral("PRINT010::PrintSwimmerDetailList"),
            [&](int count) {
                total = count;
                setUp(c, 9);
            },
            [&](const DbRow& row) {
                // Every row read counts, skipped ones too, so done reaches total.
                c.progress(++done, total);
                // A skipped athlete takes no rows, so the next record uses the same position.
                if (isNull(row, QStringLiteral("氏名カナ")))
                    return;
                const int y = paging.nextRecord();
                printRow(c, y, row, kDetailLine1);
                printRow(c, y + 1, row, kDetailLine2);
            });
        // endDoc is inside the body, so an exception raised before it aborts the document instead
        // of ending it.
        c.endDoc();
        return ReportResult{true, doneBox(QStringLiteral("競技者登録情報明細表印刷処理を完了しました。")), caption};
    });
}

} // namespace PRINT010

namespace PRINT020 {

ReportResult PrintSwimmerList(const PrintSelect::SortOrder& order, DANTSET::PrintRequest& request, ReportCanvas& c,
                          const Notifier& notify)
{
    const QString caption = QStringLiteral("競技者登録情報一覧表");
    return guarded(c, ReportResult{false, printErrBox(), caption}, [&] {
        if (const auto e002 = DANTSET::LoadTeamForPrint(request.currentTeamNo, request.team))
            notify(*e002);
        std::vector<Column> columns = kListLine;
        // The kana name is added only so that the select fetches it for the check below; printRow
        // uses kListLine, so it never prints.
        columns.push_back({0, QStringLiteral("氏名カナ")});
        // Rows 9 to 61 at one row a record give 53 records a page.
        ListPaging paging(c, 9, 61, 1, [&](int page) {
            SwimmerListText::printListHeader(c, page, request.team.TeamName, request.team.TeamNo);
        });
        int number = 0;
        int total = 0;
        int done = 0;
        forEachSwimmer(
            request.currentTeamNo, columns, order, QStringLiteral("PRINT020::PrintSwimmerList"),
            [&](int count) {
                total = count;
                setUp(c, 9);
            },
            [&](const DbRow& row) {
                c.progress(++done, total);
                if (isNull(row, QStringLiteral("氏名漢字")) && isNull(row, QStringLiteral("氏名カナ")))
                    return;
                // Only kept athletes are numbered, so the numbers have no gaps.
                ++number;
                const int y = paging.nextRecord();
                // The running number sits between columns 3 and 8. A number over 999, for example
                // 1000, prints four digits, which printFitted must keep inside that space.
                printFitted(c, y, 3, rightAligned(number, 3), 8);
                printRow(c, y, row, kListLine);
            });
        c.endDoc();
        return ReportResult{true, doneBox(QStringLiteral("競技者登録情報一覧表印刷処理を完了しました。")), caption};
    });
}

} // namespace PRINT020

namespace SwimmerListText {

// The rule is a fixed 120 dashes, not tied to the page width as pageRule is.
void printListHeader(ReportCanvas& c, int page, const QString& teamName, const QString& teamNo)
{
    printLines(c, {
        {},
        {},
        {},
        {B{36}, "* * *   競 技 者 登 録 情 報 一 覧 表   * * *", B{24}, "PAGE = ", signedNumber(page)},
        {B{105}, "日付 : ", dateText()},
        {},
        {B{7}, "登録団体名    : ", teamName},
        {B{7}, "登録団体ｺｰﾄﾞ  : ", teamNo},
        {},
        {},
        {B{7}, "SQ   登録番号      氏  名        性別     生年月日     学種   学年   主副区分  "},
        {B{3}, repeated(QLatin1Char('-'), 120)},
    });
}

} // namespace SwimmerListText
