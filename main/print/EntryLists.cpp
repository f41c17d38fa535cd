/*
 * Builds and prints the print menu's two entry lists, the entry time list and the entry flag list,
 * from the athlete rows of the current organisation. Each print first loads the organisation for
 * the heading. It then reads the athletes in the chosen sort order and pages them through
 * ListPaging, whose callback prints each page's header. printEnteredSwimmers skips athletes whose
 * flags hold no '1' and hands each other row to the list's own line lambda, which places texts
 * built by EntryText. endEntryList ends the document only when at least one athlete was printed.
 */
#include "EntryLists.h"

#include "AppError.h"
#include "Clock.h"
#include "Database.h"
#include "SwimmerValues.h"
#include "TeamForPrint.h"
#include "Text.h"

#include <array>
#include <optional>

using namespace ReportLayout;

namespace Syumoku {

// Event numbers are 1-based: event 1 is names[0]. entriesLine reads characters 1 to 4 of a name as
// the distance and character 5 as the stroke's first letter, so every name keeps that shape.
QString GetEventName(int event)
{
    static const std::array<const char*, 24> names = {
        "  25自由形    ", "  50自由形    ", " 100自由形    ", " 200自由形    ", " 400自由形    ", " 800自由形    ",
        "1500自由形    ", "  25背泳ぎ    ", "  50背泳ぎ    ", " 100背泳ぎ    ", " 200背泳ぎ    ", "  25平泳ぎ    ",
        "  50平泳ぎ    ", " 100平泳ぎ    ", " 200平泳ぎ    ", "  25バタフライ", "  50バタフライ", " 100バタフライ",
        " 200バタフライ", " 100個人ﾒﾄﾞﾚｰ", " 200個人ﾒﾄﾞﾚｰ", " 400個人ﾒﾄﾞﾚｰ", " ---リレー　 ",   " ﾒﾄﾞﾚｰﾘﾚｰ   ",
    };
    return event >= 1 && event <= 24 ? QString::fromUtf8(names[event - 1]) : QString();
}

} // namespace Syumoku

namespace EntryText {
namespace {

// Writes `text` into `line` from character position `pos` (from 1), in place.
void put(QString& line, int pos, const QString& text)
{
    // Characters past the end of `line` are dropped, so `line` never grows. Position 1 writes at
    // index 0.
    for (int i = 0; i < text.size() && pos - 1 + i < line.size(); ++i)
        line[pos - 1 + i] = text[i];
}

// Where each slot of the entries line puts the distance, the stroke initial and the time.
struct Slot {
    // Character positions from 1 within the 120-character entries line.
    int distance, initial, time;
};
// The slots are 19 characters apart, and in each one the initial follows the distance by 6 and the
// time by 9. Slot 2 puts the distance at 20, the initial at 26 and the time at 29.
constexpr Slot kSlots[] = {{1, 7, 10}, {20, 26, 29}, {39, 45, 48}, {58, 64, 67}};

// The matrix position of each event's flag: two apart, one more between strokes.
constexpr std::array<int, 22> kFlagColumns = {1,  3,  5,  7,  9,  11, 13,  // 自由形 25 to 1500
                                              16, 18, 20, 22,              // 背泳ぎ
                                              25, 27, 29, 31,              // 平泳ぎ
                                              34, 36, 38, 40,              // バタフライ
                                              43, 45, 47};                 // 個人メドレー
// The relay's column comes after the medley's last column, 47. flagMatrix fills it from flag 23
// only.
constexpr int kRelayColumn = 54;

// A year and the number made of month and day, from yyyy/mm/dd or yy/mm/dd;
// nothing when either is no number of at most four digits (a date read from a
// file may hold "1e92" where the year belongs).
std::optional<std::pair<int, int>> yearAndDay(const QString& date)
{
    // The short form is recognised by a '/' at index 2, as in yy/mm/dd. Any other text is cut as
    // yyyy/mm/dd.
    const bool shortForm = date.indexOf(QLatin1Char('/')) == 2;
    const std::optional<int> year =
        Text::wholeVal(shortForm ? Text::mid(date, 1, 2) : Text::mid(date, 1, 4), 0, 9999);
    // Month and day are joined into one number, so 04 and 12 give 412. Comparing two such numbers
    // then orders days within a year.
    const std::optional<int> day = Text::wholeVal(
        shortForm ? Text::mid(date, 4, 2) + Text::mid(date, 7, 2) : Text::mid(date, 6, 2) + Text::mid(date, 9, 2), 0, 9999);
    if (!year || !day)
        return std::nullopt;
    // The two-digit year of older records with its century, as every path reads it.
    return std::pair<int, int>{shortForm ? SwimmerValues::centuryOf(*year) : *year, *day};
}

} // namespace

QString entryTime(const QVariant& entryTimes, int event)
{
    // A Null field gives the dashes for every event, the same text as an all-blank slot.
    if (entryTimes.isNull())
        return QStringLiteral("--:--.--");
    // Each event owns six characters: event 1 reads characters 1 to 6, event 3 characters 13 to
    // 18.
    const QString slot = Text::mid(entryTimes.toString(), 6 * event - 5, 6);
    auto part = [&slot](int start, int n) { return Text::mid(slot, start, n); };
    // The count of non-blank characters picks the layout. With 4, the slot "  5523" becomes "
    // 55.23". With 5, " 10523" becomes " 1:05.23". With 6 or any other count, "100523" becomes
    // "10:05.23".
    switch (Text::trim(slot).size()) {
    case 0: return QStringLiteral("--:--.--");
    case 4: return QStringLiteral("   ") + part(3, 2) + QLatin1Char('.') + part(5, 2);
    case 5: return QLatin1Char(' ') + part(2, 1) + QLatin1Char(':') + part(3, 2) + QLatin1Char('.') + part(5, 2);
    default: return part(1, 2) + QLatin1Char(':') + part(3, 2) + QLatin1Char('.') + part(5, 2);
    }
}

QString age(const QString& birthDate, const QDate& today)
{
    // A blank birth date and an unreadable date both give three blanks, so the column keeps its
    // width.
    if (Text::trim(birthDate).isEmpty())
        return Text::spaces(3);
    const auto birth = yearAndDay(birthDate);
    // Today is formatted as yyyy/mm/dd so that both dates go through the same parsing.
    const auto now = yearAndDay(today.toString(QStringLiteral("yyyy/MM/dd")));
    if (!birth || !now)
        return Text::spaces(3);
    const auto [birthYear, birthDay] = *birth;
    const auto [year, day] = *now;
    // One year is taken off while today's month-day number is below the birth one. Today's 411
    // against a birth 412 means the birthday has not come yet this year.
    return rightAligned(year - birthYear - (day < birthDay ? 1 : 0), 3);
}

QString entriesLine(const QString& flags, const QVariant& entryTimes, int* count)
{
    // Adapts the stored entry times to the per-event time callback of the other overload.
    return entriesLine(flags, [&entryTimes](int k) { return entryTime(entryTimes, k); }, count);
}

QString entriesLine(const QString& flags, const std::function<QString(int)>& timeOf, int* count)
{
    QString line = Text::spaces(120);
    QString work = flags;
    int entries = 0;
    // At most 24 rounds, one per flag. Each round takes the lowest remaining '1', so the events
    // come out in ascending order.
    for (int round = 0; round < 24; ++round) {
        const int k = int(work.indexOf(QLatin1Char('1'))) + 1;
        if (k == 0)
            break;
        // Blanking the found flag lets the next indexOf reach the following entry.
        work[k - 1] = QLatin1Char(' ');
        const QString name = Syumoku::GetEventName(k);
        // Entries beyond the fourth are still counted but get no slot, so the caller can detect
        // them through `count`.
        if (++entries <= 4) {
            const Slot& s = kSlots[entries - 1];
            // For " 100自由形    " the slot gets " 100" as the distance and "自" as the initial.
            put(line, s.distance, Text::left(name, 4));
            put(line, s.initial, Text::mid(name, 5, 1));
            put(line, s.time, timeOf(k));
        }
    }
    if (count)
        *count = entries;
    return line;
}

QString flagMatrix(const QString& flags)
{
    // Flag k goes to column kFlagColumns[k-1]: flag 8, the first 背泳ぎ, lands at column 16 (index
    // 15). A flags text shorter than 22 leaves the remaining columns blank.
    QString line = Text::spaces(70);
    for (int k = 1; k <= 22 && k <= flags.size(); ++k)
        line[kFlagColumns[k - 1] - 1] = flags[k - 1];
    // Only a '1' is written for the relay, and only from flag 23. Flag 24 has no column in this
    // line.
    if (flags.size() > 22 && flags[22] == QLatin1Char('1'))
        line[kRelayColumn - 1] = QLatin1Char('1');
    return line;
}

std::vector<Items> flagListHeader(int page, const QString& teamName, const QString& teamCode)
{
    // Thirteen lines; the three lines of digits, read downwards, give the distance above each flag
    // column that flagMatrix fills.
    return {
        {},
        {B{25}, "* * *  競 技 会 申 し 込 み (エントリー) データ一覧表  * * *", B{25}, "PAGE = ", signedNumber(page)},
        {B{104}, "日付 : ", dateText()},
        {},
        {B{5}, "チーム名称  : ", teamName, "  (", teamCode, ")"},
        {B{47}, "自由形     背泳ぎ   平泳ぎ   ﾊﾞﾀﾌﾗｲ  個人ﾒﾄﾞﾚｰ   ﾘﾚｰ"},
        {B{5}, "ﾁｰﾑｺｰﾄﾞ     : ", teamCode},
        {B{5}, B{49}, "1", B{36}},
        {B{5}, B{41}, "1 2 4 8 5      1 2      1 2      1 2  1 2 4      ﾘ"},
        {B{5}, B{37}, "2 5 0 0 0 0 0  2 5 0 0  2 5 0 0  2 5 0 0  0 0 0      ﾚ"},
        {B{5}, B{37}, "5 0 0 0 0 0 0  5 0 0 0  5 0 0 0  5 0 0 0  0 0 0      |"},
        {B{5}, "  登録番号      氏名(漢字)           m m m m m m m  m m m m  m m m m  m m m m  m m m   "},
        {B{2}, repeated(QLatin1Char('='), 120)},
    };
}

} // namespace EntryText

namespace {

// Shown instead of the done box when no athlete has any entry.
const QString kNoEntries = QStringLiteral(" 大会申込が登録されていません ");

// An athlete's entry flags: 24 blanks when the field holds no value.
QString flagsOf(const DbRow& row)
{
    // 24 blanks contain no '1', so an athlete without the field is skipped like one without
    // entries.
    return isNull(row, QStringLiteral("大会申込")) ? Text::spaces(24) : cellText(row, QStringLiteral("大会申込"));
}

// The entered athletes of the current organisation in the chosen order, with these
// fields; none at all fails as an empty selection does.
std::vector<DbRow> swimmers(const QString& teamNo, const QStringList& fields, const PrintSelect::SortOrder& order,
                            const QString& source)
{
    // An empty result is thrown as the no-current-record AppError, naming `source`, so the print
    // stops through the failure path of guarded.
    auto rows = readTeamRows(teamNo, QStringLiteral("競技者情報"), fields, order.orderBy());
    if (rows.empty())
        throw AppError(DbError::NoCurrentRecord, QStringLiteral("カレント レコードがありません。"), source);
    return rows;
}

// Prints one line for each athlete with at least one entry, in the rows' order:
// `line` gets the line's y, the athlete's running number, the row and its flags.
// The number of athletes printed.
template <class Line>
int printEnteredSwimmers(ReportCanvas& c, const std::vector<DbRow>& rows, ListPaging& paging, Line&& line)
{
    // `number` counts printed athletes only, while `done` counts every row for the progress
    // display.
    int number = 0;
    int done = 0;
    for (const DbRow& row : rows) {
        c.progress(++done, static_cast<int>(rows.size()));
        const QString flags = flagsOf(row);
        if (!flags.contains(QLatin1Char('1')))
            continue;
        ++number;
        // nextRecord is called only for printed athletes, so skipped rows take no line on the
        // page.
        const int y = paging.nextRecord();
        line(y, number, row, flags);
    }
    return number;
}

// The end of an entry list: without a single athlete printed, the notice that no
// entry is registered and no caption; otherwise the document ends and the done
// box follows.
ReportResult endEntryList(ReportCanvas& c, int printed, const QString& doneText, const QString& caption)
{
    // endDoc is not called when nothing was printed, and the caption is left empty.
    if (printed == 0)
        return ReportResult{false, plainBox(kNoEntries), QString()};
    c.endDoc();
    return ReportResult{true, doneBox(doneText), caption};
}

// ---- the entry time list ------------------------------------------------------------------------

// The athlete's fields after the running number at column 0.
const std::vector<Column> kTimeListColumns = {
    {5, QStringLiteral("氏名漢字")},
    {16, QStringLiteral("男女性別")},
    {21, QStringLiteral("選手学種")},
    {25, QStringLiteral("選手学年")},
};

// Twelve lines at the top of each page. The SEQ heading follows the time list's columns: number at
// 0, name at 5, age at 29, entries from 33.
void timeListHeader(ReportCanvas& c, int page, const DANTSET::PrintTeam& s)
{
    printLines(c, {
        {},
        {B{30}, "* * *  競 技 会 申 し 込 み (ｴﾝﾄﾘｰTIME) 一 覧 表  * * *"},
        {B{105}, "PAGE = ", signedNumber(page)},
        {B{105}, "日付 : ", dateText()},
        {},
        {B{5}, "登録団体名(NO) : ", s.TeamShortName, "  (", s.TeamNo, ")"},
        {B{81}, "種目　＝　自：自由形　　背：背泳ぎ"},
        {B{81}, "　　　　　平：平泳ぎ　　バ：バタフライ"},
        {B{81}, "　　　　　個：個人メドレー　リ:リレー"},
        {},
        {" SEQ    競 技 者    性別　学種　学年　年齢   距離 種  TIME   :   距離 種  TIME   :   距離 種  TIME   :   距離 種  TIME"},
        {B{1}, repeated(QLatin1Char('-'), 120)},
    });
}

} // namespace

namespace PRINT050 {

ReportResult PrintEntryTimeList(const PrintSelect::SortOrder& order, DANTSET::PrintRequest& request, ReportCanvas& c,
                          const Notifier& notify)
{
    const QString caption = QStringLiteral("競技会（ｴﾝﾄﾘｰTIME)一覧表");
    // The printer-failure box is the result handed to guarded for a failing body.
    return guarded(c, ReportResult{false, printErrBox(), caption}, [&] {
        // A failure to load the organisation is only shown, and the list is printed after the
        // notice.
        if (const auto e002 = DANTSET::LoadTeamForPrint(request.currentTeamNo, request.team))
            notify(*e002);
        const auto rows = swimmers(request.currentTeamNo, {QStringLiteral("大会申込"), QStringLiteral("大会時間"), QStringLiteral("氏名漢字"),
                                    QStringLiteral("男女性別"), QStringLiteral("選手学種"), QStringLiteral("選手学年"),
                                    QStringLiteral("生年月日")},
                                   order, QStringLiteral("PRINT050::PrintEntryTimeList"));
        setUp(c, 9);
        // Rows 9 to 62 give 54 athletes a page; the header callback receives the page number.
        ListPaging paging(c, 9, 62, 1, [&](int page) { timeListHeader(c, page, request.team); });
        // Today is read once, so every age on the list is taken on the same day.
        const QDate today = Clock::today();
        const int printed = printEnteredSwimmers(c, rows, paging, [&](int y, int number, const DbRow& row,
                                                                   const QString& flags) {
            printFitted(c, y, 0, rightAligned(number, 4), 5);
            // The athlete's fields stop at column 29, where the age begins.
            printRow(c, y, row, kTimeListColumns, 29);
            printFitted(c, y, 29, EntryText::age(cellText(row, QStringLiteral("生年月日")), today), 33);
            int entries = 0;
            const QString line = EntryText::entriesLine(flags, row.value(QStringLiteral("大会時間")), &entries);
            // An athlete with more than four entries keeps the running number, name and age
            // already printed on that row, but gets no entries text. The notice is shown once for
            // each such athlete.
            if (entries <= 4)
                printFitted(c, y, 33, line);
            else
                notify(plainBox(QStringLiteral("競技者エントリー数が　４　エントリー以上ある者がいます")));
        });
        return endEntryList(c, printed, QStringLiteral("競技会申込み(ｴﾝﾄﾘｰTIME)印刷処理を完了しました。"), caption);
    });
}

} // namespace PRINT050

namespace PRINT060 {

ReportResult PrintEntryFlagList(const PrintSelect::SortOrder& order, DANTSET::PrintRequest& request, ReportCanvas& c,
                          const Notifier& notify)
{
    const QString caption = QStringLiteral("競技会申込み（ ｴﾝﾄﾘｰ )一覧表");
    return guarded(c, ReportResult{false, printErrBox(), caption}, [&] {
        if (const auto e002 = DANTSET::LoadTeamForPrint(request.currentTeamNo, request.team))
            notify(*e002);
        const auto rows = swimmers(request.currentTeamNo, {QStringLiteral("大会申込"), QStringLiteral("登録番号"), QStringLiteral("氏名漢字")}, order,
                                   QStringLiteral("PRINT060::PrintEntryFlagList"));
        setUp(c, 9);
        // Rows 10 to 62 give 53 athletes a page.
        ListPaging paging(c, 10, 62, 1, [&](int page) {
            printLines(c, EntryText::flagListHeader(page, request.team.TeamShortName, request.team.TeamNo));
        });
        const int printed = printEnteredSwimmers(c, rows, paging, [&](int y, int number, const DbRow& row,
                                                                   const QString& flags) {
            const QString registration = cellText(row, QStringLiteral("登録番号"));
            printFitted(c, y, 2, rightAligned(number, 4), 7);
            // An empty registration number is printed as seven blanks.
            printFitted(c, y, 7, registration.isEmpty() ? Text::spaces(7) : registration, 15);
            printFitted(c, y, 15, cellText(row, QStringLiteral("氏名漢字")), 32);
            printFitted(c, y, 32, EntryText::flagMatrix(flags));
        });
        return endEntryList(c, printed, QStringLiteral("競技会申込み(ｴﾝﾄﾘｰ)印刷処理を完了しました。"), caption);
    });
}

} // namespace PRINT060
