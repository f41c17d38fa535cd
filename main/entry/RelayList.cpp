/*
 * Loads an organisation's relay entries from the main database in stored row order and prints them
 * as a paged list: one numbered line per team, with the coded sex, kind and distance shown as
 * words and the class through relayClassText. PrintRelay sets up the canvas before the paging
 * object starts, and that object calls relayHeader for each page. The competition code in every
 * header comes from the first record alone.
 */
#include "RelayList.h"

#include "AppError.h"
#include "Database.h"
#include "RelayCodes.h"
#include "ReportLayout.h"
#include "TeamFilter.h"

using namespace ReportLayout;

namespace FdEntrySub {

QString relayClassText(const QVariant& v)
{
    const QString s = v.toString();
    // Only a single digit from 1 to 9 is padded: "7" gives "07", while "0", "12", "A" and an empty
    // text come back unchanged.
    return s.size() == 1 && s[0] >= QLatin1Char('1') && s[0] <= QLatin1Char('9') ? QLatin1Char('0') + s : s;
}

qint32 DBRelayLoad(const QString& teamNo, std::vector<RelayEntryRecord>& records)
{
    try {
        Db db(DbFile::Main);
        // ORDER BY rowid keeps the rows in the order they were stored, so the printed numbering
        // follows entry order.
        Query q = teamQuery(db, QStringLiteral("SELECT * FROM リレーエントリー"), teamNo, QStringLiteral("ORDER BY rowid"));
        qint32 count = 0;
        while (q.next()) {
            // Values are fetched by column name, so the table's column order does not matter. The
            // brace list below must still follow RelayEntryRecord's member order.
            auto f = [&q](const char* name) { return q.value(QString::fromUtf8(name)); };
            records.push_back({f("大会コード"), f("団体番号"), f("チーム番号"), f("長短種目"), f("種目区分"), f("団体性別"),
                               f("記録1"), f("泳者記録1"), f("番号11"), f("クラスCD"), f("距離"), f("エントリー"),
                               f("チーム名"), f("ヨミガナ"), f("学校"), f("電光")});
            ++count;
        }
        return count;
    } catch (const AppError& e) {
        // Only AppError is caught and tagged with this function's name; any other exception passes
        // through untouched.
        throw e.withSource(QStringLiteral("FdEntrySub::DBRelayLoad"));
    }
}

namespace {

void relayHeader(ReportCanvas& c, int page, const QString& competitionCode, const ReportTeam& team)
{
    printLines(c, {
        {},
        {},
        {B{30}, "* * *  競 技 会 申 し 込 み (リレー) 一 覧 表  * * *"},
        {B{75}, "PAGE = ", QString::number(page)},
        {B{75}, "日付 : ", dateText()},
        {},
        {B{5}, "登録団体名(NO) : ", team.shortName, "  (", team.no, ")"},
        {},
        {B{5}, "大会ｺｰﾄﾞ= ", competitionCode},
        {},
        {B{3}, "   N0    ﾁｰﾑ名      　　　　　　　　ﾁｰﾑ性別　　種目　　　　距離   　Class  　TIME   :   "},
        {B{1}, pageRule(c, QLatin1Char('-'), 1)},
    });
}

} // namespace

void PrintRelay(const std::vector<RelayEntryRecord>& records, const ReportTeam& team, ReportCanvas& c)
{
    try {
        setUp(c, 11);
        // An empty list prints headers with an empty competition code instead of failing on
        // front().
        const QString competitionCode = records.empty() ? QString() : records.front().大会コード.toString();
        // The header lambda captures c, competitionCode and team by reference, so all three must
        // outlive paging.
        ListPaging paging(c, 11, 60, 1, [&](int page) { relayHeader(c, page, competitionCode, team); });
        int number = 0;
        for (const RelayEntryRecord& r : records) {
            const int y = paging.nextRecord();
            // Each field's right bound is the next field's left (6, 13, 38, 45, 57, 66, 74), so
            // the fields abut; the time at 74 is given no right bound.
            printFitted(c, y, 6, QString::number(++number), 13);
            printFitted(c, y, 13, r.チーム名.toString(), 38);
            printFitted(c, y, 38, RelayCodes::word(RelayCodes::Column::Sex, r.団体性別.toString()), 45);
            printFitted(c, y, 45, RelayCodes::word(RelayCodes::Column::Kind, r.種目区分.toString()), 57);
            printFitted(c, y, 57, RelayCodes::word(RelayCodes::Column::Distance, r.距離.toString()), 66);
            printFitted(c, y, 66, relayClassText(r.クラスCD), 74);
            printFitted(c, y, 74, r.記録1.toString());
        }
        c.endDoc();
    } catch (const AppError& e) {
        // The document is aborted before rethrowing, so a failed print leaves no half-finished
        // output.
        c.abort();
        throw e.withSource(QStringLiteral("FdEntrySub::PrintRelay"));
    }
}

} // namespace FdEntrySub
