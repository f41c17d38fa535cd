// The entry time list and the entry flag list on the recording canvas, with the
// event names, entry times, ages and flag columns as tables of cases.
#include "EntryLists.h"
#include "Messages.h"
#include "MsgBox.h"
#include "PrintFixture.h"
#include "PrintSelect.h"
#include "Sjis.h"

#include <QtTest>

using namespace PrintFixture;

namespace {

// The organisation number shared by addTeam, addSwimmer and makeCurrent, so the reports find these
// rows as the current organisation and print it in headers as "(13001)".
const QString kTeam = QStringLiteral("13001");

// Entry flags with a "1" at each of these event positions (23 characters).
QString flagsFor(std::initializer_list<int> events, int length = 23)
{
    // Starts from `length` blanks and puts a '1' at index k - 1 for each 1-based event k, so each
    // k must lie from 1 to `length`; flagsFor({1, 3}) gives "1 1" followed by twenty blanks.
    QString f(length, QLatin1Char(' '));
    for (int k : events)
        f[k - 1] = QLatin1Char('1');
    return f;
}

// Entry times (144 characters) with these six-character slots set.
QString timesFor(std::initializer_list<std::pair<int, const char*>> given)
{
    // 144 characters are 24 slots of six; slot k starts at 6k - 6, so slot 2 covers indexes 6 to
    // 11. Each slot string must be exactly six characters, because replace() swaps six characters
    // for whatever it is given and a shorter string would shift every later slot.
    QString t(144, QLatin1Char(' '));
    for (const auto& [k, slot] : given)
        t.replace(6 * k - 6, 6, QString::fromLatin1(slot));
    return t;
}

// The request is built from the program state, so makeCurrent must run before this. Notices go to
// `n` when one is given; otherwise they go to a local collector that is dropped on return.
ReportLayout::ReportResult timeList(RecordingCanvas& c, Notices* n = nullptr)
{
    Notices local;
    auto request = PrintSelect::PrintRequestFromState();
    return PRINT050::PrintEntryTimeList({}, request, c, (n ? n : &local)->notifier());
}

// The same steps as timeList, for PRINT060's entry flag list.
ReportLayout::ReportResult flagList(RecordingCanvas& c, Notices* n = nullptr)
{
    Notices local;
    auto request = PrintSelect::PrintRequestFromState();
    return PRINT060::PrintEntryFlagList({}, request, c, (n ? n : &local)->notifier());
}

// Adds n entered athletes in one transaction.
void addEntered(int n, int from = 1)
{
    // All rows are committed together. Each athlete is entered only in event 3, so each one takes
    // exactly one list row. `from` continues the numbering so that names and birth dates stay
    // unique across calls.
    Db db;
    Transaction t(db);
    for (int i = from; i < from + n; ++i)
        addSwimmer(kTeam, i, {{QStringLiteral("大会申込"), flagsFor({3})}});
    t.commit();
}

} // namespace

class TestEntryLists : public QObject {
    Q_OBJECT

private slots:
    void eventNames_data()
    {
        QTest::addColumn<int>("event");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        // Names are padded to a fixed Shift-JIS byte width, where full-width characters count two:
        // "  25自由形    " is 4 + 6 + 4 = 14 bytes, and " 400個人ﾒﾄﾞﾚｰ" is 4 + 4 + 5 = 13 bytes.
        QTest::newRow("1") << 1 << "  25自由形    " << 14;
        QTest::newRow("7") << 7 << "1500自由形    " << 14;
        QTest::newRow("11") << 11 << " 200背泳ぎ    " << 14;
        QTest::newRow("12") << 12 << "  25平泳ぎ    " << 14;
        QTest::newRow("16") << 16 << "  25バタフライ" << 14;
        QTest::newRow("22") << 22 << " 400個人ﾒﾄﾞﾚｰ" << 13;
        QTest::newRow("23") << 23 << " ---リレー　 " << 13;
        QTest::newRow("24") << 24 << " ﾒﾄﾞﾚｰﾘﾚｰ   " << 12;
        // Event numbers outside 1 to 24, on either side, give an empty name.
        QTest::newRow("0") << 0 << "" << 0;
        QTest::newRow("25") << 25 << "" << 0;
    }
    void eventNames()
    {
        QFETCH(int, event);
        QFETCH(QString, name);
        QFETCH(int, width);
        QCOMPARE(Syumoku::GetEventName(event), name);
        // The width is measured in Shift-JIS bytes rather than characters, which is what keeps the
        // printed columns aligned.
        QCOMPARE(Sjis::byteLength(name), width);
    }

    void entryTimes_data()
    {
        QTest::addColumn<QVariant>("times");
        QTest::addColumn<int>("event");
        QTest::addColumn<QString>("printed");
        // A slot holds minutes, seconds and hundredths right-justified in six characters: "  5523"
        // prints as 55.23, " 10523" as 1:05.23 and "100523" as 10:05.23, always eight characters
        // wide.
        QTest::newRow("under a minute") << QVariant(timesFor({{2, "  5523"}})) << 2 << "   55.23";
        QTest::newRow("one to nine minutes") << QVariant(timesFor({{4, " 10523"}})) << 4 << " 1:05.23";
        QTest::newRow("ten minutes") << QVariant(timesFor({{7, "100523"}})) << 7 << "10:05.23";
        // A blank slot and a null value both print as dashes.
        QTest::newRow("blank slot") << QVariant(timesFor({})) << 3 << "--:--.--";
        QTest::newRow("no value") << QVariant() << 3 << "--:--.--";
        // Only slot 22 is filled, so event 23 reads its own blank slot and gets dashes; the
        // neighbouring time is not carried over.
        QTest::newRow("relay: the trailing blanks") << QVariant(timesFor({{22, "  5523"}})) << 23 << "--:--.--";
    }
    void entryTimes()
    {
        QFETCH(QVariant, times);
        QFETCH(int, event);
        QFETCH(QString, printed);
        QCOMPARE(EntryText::entryTime(times, event), printed);
    }

    void ages_data()
    {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("age");
        // Ages are counted against the date passed in ages(), 2024/06/15, and right-justified in
        // three characters. The age goes up on the birthday itself: 2009/06/15 gives 15, while a
        // birth one day later gives 14.
        QTest::newRow("birthday today: the new age") << "2009/06/15" << " 15";
        QTest::newRow("birthday tomorrow: a year younger") << "2009/06/16" << " 14";
        QTest::newRow("one digit") << "2019/01/01" << "  5";
        // With two-digit years, 85/04/02 is read as 1985, giving 39, and 12/06/15 is read as 2012,
        // giving 12.
        QTest::newRow("yy/mm/dd 85 is 1985") << "85/04/02" << " 39";
        QTest::newRow("yy/mm/dd 12 is 2012") << "12/06/15" << " 12";
        QTest::newRow("no birth date") << "" << "   ";
        // A year or month and day that is no number of four digits gives no age
        // (the year "1e92" once overflowed the arithmetic).
        QTest::newRow("a year of 1e92") << "1e92/12/01" << "   ";
        QTest::newRow("month and day of 1e99") << "2000/1e/99" << "   ";
        QTest::newRow("a negative year") << "-999/01/01" << "   ";
    }
    void ages()
    {
        QFETCH(QString, birth);
        QFETCH(QString, age);
        // The date is passed in explicitly, so these cases do not depend on the fixed Clock.
        QCOMPARE(EntryText::age(birth, QDate(2024, 6, 15)), age);
    }

    // The four slots of the entries line; a fifth entry is counted, not written.
    void entriesLine_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("line");
        // Slots at 1, 20, 39, 58: distance (4), 2 blanks, initial, 2 blanks, time (8), 2 blanks.
        const QString fourSlots = (QStringLiteral("  25  自     12.34  ") + QStringLiteral(" 100  自   1:05.23  ") +
                                   QStringLiteral("  50  背     34.56  ") + QStringLiteral(" 100  個  11:22.33"))
                                      .leftJustified(120, QLatin1Char(' '));
        // With the times below, event 1 prints 25 自 12.34, event 3 100 自 1:05.23, event 9 50 背
        // 34.56 and event 20 100 個 11:22.33; the count is 4.
        QTest::newRow("four") << flagsFor({1, 3, 9, 20}) << 4
                              << fourSlots;
        // The relay prints "---" in place of a distance, リ as its initial, and dashes because its
        // slot 23 is blank.
        QTest::newRow("relay only") << flagsFor({23}) << 1 << QStringLiteral(" ---  リ  --:--.--").leftJustified(120, QLatin1Char(' '));
        // The relay is the fifth entry: the count rises to 5 but the line keeps only the first
        // four slots.
        QTest::newRow("five") << flagsFor({1, 3, 9, 20, 23}) << 5
                              << fourSlots;
        // A 24-character string with no '1' gives a count of 0 and a line of 120 blanks.
        QTest::newRow("none") << QString(24, QLatin1Char(' ')) << 0 << QString(120, QLatin1Char(' '));
    }
    void entriesLine()
    {
        QFETCH(QString, flags);
        QFETCH(int, count);
        QFETCH(QString, line);
        const QString times = timesFor({{1, "  1234"}, {3, " 10523"}, {9, "  3456"}, {20, "112233"}});
        // n starts at -1 so the comparison proves that entriesLine wrote the count, even when that
        // count is 0.
        int n = -1;
        QCOMPARE(EntryText::entriesLine(flags, times, &n), line);
        QCOMPARE(n, count);
    }

    // The flag columns: 25 m and 1500 m 自由形, 200 m 背泳ぎ and the relay.
    void flagMatrix_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QList<int>>("ones");
        // Event positions map to matrix columns: event 1 to column 1, 7 to 13, 11 to 22 and the
        // relay, event 23, to 54.
        QTest::newRow("25, 1500, 200 back, relay") << flagsFor({1, 7, 11, 23}) << QList<int>{1, 13, 22, 54};
        QTest::newRow("every event") << QString(23, QLatin1Char('1'))
                                     << QList<int>{1, 3, 5, 7, 9, 11, 13, 16, 18, 20, 22, 25, 27, 29, 31, 34, 36, 38, 40, 43, 45, 47, 54};
        QTest::newRow("relay only") << flagsFor({23}) << QList<int>{54};
        // Flags of 22 characters stop before the relay, so only column 47 is marked. A shorter
        // string leaves the remaining events blank, and a '1' at position 24 marks nothing.
        QTest::newRow("22 characters: no relay") << flagsFor({22}, 22) << QList<int>{47};
        QTest::newRow("shorter: the rest blank") << QStringLiteral("1 1") << QList<int>{1, 5};
        QTest::newRow("a 1 at 24 only") << flagsFor({24}, 24) << QList<int>{};
    }
    void flagMatrix()
    {
        QFETCH(QString, flags);
        QFETCH(QList<int>, ones);
        const QString m = EntryText::flagMatrix(flags);
        // The matrix is always 70 characters long. Every position is checked, so stray marks where
        // there is no '1' fail the case too.
        QCOMPARE(m.size(), 70);
        for (int p = 1; p <= 70; ++p)
            QCOMPARE(m[p - 1], ones.contains(p) ? QLatin1Char('1') : QLatin1Char(' '));
    }

    // The header's distance columns stand over the matrix: header column c (after
    // the five leading blanks, counted in half-width characters) over matrix
    // position c - 37.
    void flagHeaderOverMatrix()
    {
        const auto header = EntryText::flagListHeader(1, QStringLiteral("渚"), kTeam);
        QCOMPARE(int(header.size()), 13);
        // The character starting at half-width column c (from 1) of header line i.
        auto at = [&header](int i, int c) {
            // The lambda joins the items of header line i, skips its five leading blanks, and
            // walks the rest, advancing by each character's Shift-JIS width; a full-width
            // character therefore covers two columns.
            QString t;
            for (const auto& item : header[i - 1])
                t += item.text;
            int col = 1;
            for (QChar ch : t.mid(5)) {
                if (col == c)
                    return QString(ch);
                col += Sjis::charBytes(ch.unicode());
            }
            return QString();
        };
        const QString every = EntryText::flagMatrix(QString(23, QLatin1Char('1')));
        for (int p = 1; p <= 47; ++p)
            QCOMPARE(at(12, p + 37), every[p - 1] == QLatin1Char('1') ? QStringLiteral("m") : QStringLiteral(" "));
        QCOMPARE(at(8, 13 + 37), QStringLiteral("1"));    // 1500: its thousands over position 13
        QCOMPARE(at(9, 13 + 37), QStringLiteral("5"));
        QCOMPARE(at(11, 1 + 37), QStringLiteral("5"));    // 25: its units over position 1
        QCOMPARE(at(10, 47 + 37), QStringLiteral("0"));   // 400 個人メドレー
        QCOMPARE(at(9, 47 + 37), QStringLiteral("4"));
        QCOMPARE(at(9, 54 + 37), QStringLiteral("ﾘ"));    // the relay over position 54
        QCOMPARE(at(10, 54 + 37), QStringLiteral("ﾚ"));
        QCOMPARE(at(11, 54 + 37), QStringLiteral("|"));
    }

    // The entry time list: header, one athlete's row and its entries line.
    void timeListLayout()
    {
        // PrintFolder fixes the date to 2024/06/15, so this athlete, born 2009/06/16, prints as
        // age 14. The athlete is entered in event 2 with 55.23 and in the relay. Athlete 2 has
        // null flags and athlete 3 has 24 blanks, so neither has a '1'.
        PrintFolder folder;
        addTeam(kTeam);
        addSwimmer(kTeam, 1, {{QStringLiteral("氏名漢字"), QStringLiteral("渚　一郎")},
                              {QStringLiteral("男女性別"), QStringLiteral("1")},
                              {QStringLiteral("選手学種"), QStringLiteral("2")},
                              {QStringLiteral("選手学年"), QStringLiteral("3")},
                              {QStringLiteral("生年月日"), QStringLiteral("2009/06/16")},
                              {QStringLiteral("大会申込"), flagsFor({2, 23})},
                              {QStringLiteral("大会時間"), timesFor({{2, "  5523"}})}});
        addSwimmer(kTeam, 2, {{QStringLiteral("大会申込"), null()}});
        addSwimmer(kTeam, 3, {{QStringLiteral("大会申込"), QString(24, QLatin1Char(' '))}});
        makeCurrent(kTeam);
        RecordingCanvas c;
        const auto result = timeList(c);
        QCOMPARE(result.box.text, QStringLiteral("競技会申込み(ｴﾝﾄﾘｰTIME)印刷処理を完了しました。"));
        QCOMPARE(result.box.title, QStringLiteral("終了確認"));
        QCOMPARE(result.caption, QStringLiteral("競技会（ｴﾝﾄﾘｰTIME)一覧表"));

        // Header lines are drawn at column 0 on rows that are multiples of 0.75, and athlete rows
        // start at row 9.
        QCOMPARE(c.textAt(0.75, 0), sp(30) + QStringLiteral("* * *  競 技 会 申 し 込 み (ｴﾝﾄﾘｰTIME) 一 覧 表  * * *"));
        QCOMPARE(c.textAt(1.5, 0), sp(105) + QStringLiteral("PAGE =  1"));
        QCOMPARE(c.textAt(2.25, 0), sp(105) + QStringLiteral("日付 : 2024/06/15"));
        QCOMPARE(c.textAt(3.75, 0), sp(5) + QStringLiteral("登録団体名(NO) : ナギサＳＣ  (13001)"));
        QCOMPARE(c.textAt(8.25, 0), sp(1) + QString(120, QLatin1Char('-')));

        // Row 9 holds the running number right-justified in four characters, the name at 5, sex at
        // 16, school kind at 21, grade at 25, age at 29 and the entries line at 33.
        const std::pair<double, QString> cells[] = {
            {0, QStringLiteral("   1")}, {5, QStringLiteral("渚　一郎")}, {16, QStringLiteral("1")}, {21, QStringLiteral("2")},
            {25, QStringLiteral("3")},    {29, QStringLiteral(" 14")},
            {33, QStringLiteral("  50  自     55.23   ---  リ  --:--.--")},   // trailing blanks past the page left out
        };
        for (const auto& [x, text] : cells)
            QCOMPARE(c.textAt(9, x), text);
        QVERIFY(c.linesAt(10).empty());   // the athletes without a "1" are passed over
    }

    // More than four entries: the row without its entries line and the notice,
    // once for that athlete; the list goes on.
    void moreThanFourEntries()
    {
        // Athlete 1 has five entries and athlete 2 exactly four. Only athlete 1 loses the entries
        // line and raises the notice, so exactly one notice is shown, and athlete 2's entries
        // still print on row 10.
        PrintFolder folder;
        addTeam(kTeam);
        addSwimmer(kTeam, 1, {{QStringLiteral("大会申込"), flagsFor({1, 2, 3, 4, 23})}});
        addSwimmer(kTeam, 2, {{QStringLiteral("大会申込"), flagsFor({1, 2, 3, 4})}});
        makeCurrent(kTeam);
        Notices n;
        RecordingCanvas c;
        const auto result = timeList(c, &n);
        QCOMPARE(n.shown.size(), size_t(1));
        QCOMPARE(n.shown[0].text, QStringLiteral("競技者エントリー数が　４　エントリー以上ある者がいます"));
        QCOMPARE(n.shown[0].icon, MsgBox::NoIcon);
        QVERIFY(c.textAt(9, 33).isNull());
        QCOMPARE(c.textAt(9, 5), QStringLiteral("選手00001"));
        QVERIFY(c.textAt(10, 33).startsWith(QStringLiteral("  25  自")));
        // The notice does not stop the report: the result still counts as printed.
        QVERIFY(result.printed);
    }

    // The entry flag list: header and one athlete's row.
    void flagListLayout()
    {
        PrintFolder folder;
        addTeam(kTeam);
        // An empty registration number and a null one both print as seven blanks at column 7. Rows
        // in this list start at 10, not 9.
        addSwimmer(kTeam, 1, {{QStringLiteral("登録番号"), QString()}, {QStringLiteral("大会申込"), flagsFor({1, 7, 11, 23})}});
        addSwimmer(kTeam, 2, {{QStringLiteral("登録番号"), null()}, {QStringLiteral("大会申込"), flagsFor({23})}});
        makeCurrent(kTeam);
        RecordingCanvas c;
        const auto result = flagList(c);
        QCOMPARE(result.box.text, QStringLiteral("競技会申込み(ｴﾝﾄﾘｰ)印刷処理を完了しました。"));
        QCOMPARE(result.caption, QStringLiteral("競技会申込み（ ｴﾝﾄﾘｰ )一覧表"));
        QCOMPARE(c.textAt(0.75, 0), sp(25) + QStringLiteral("* * *  競 技 会 申 し 込 み (エントリー) データ一覧表  * * *") + sp(25) +
                                         QStringLiteral("PAGE =  1"));
        QCOMPARE(c.textAt(3, 0), sp(5) + QStringLiteral("チーム名称  : ナギサＳＣ  (13001)"));
        QCOMPARE(c.textAt(4.5, 0), sp(5) + QStringLiteral("ﾁｰﾑｺｰﾄﾞ     : 13001"));
        QCOMPARE(c.textAt(9, 0), sp(2) + QString(120, QLatin1Char('=')));
        QCOMPARE(c.textAt(10, 2), QStringLiteral("   1"));
        QCOMPARE(c.textAt(10, 7), sp(7));
        QCOMPARE(c.textAt(10, 15), QStringLiteral("選手00001"));
        // The flag row carries the same 70-character matrix that flagMatrix builds.
        QCOMPARE(c.textAt(10, 32), EntryText::flagMatrix(flagsFor({1, 7, 11, 23})));
        QCOMPARE(c.textAt(11, 2), QStringLiteral("   2"));
        QCOMPARE(c.textAt(11, 7), sp(7));
    }

    // Page breaks at the last row; a list that exactly fills a page has no empty page.
    void pageBreaks_data()
    {
        QTest::addColumn<bool>("flags");
        QTest::addColumn<int>("swimmers");
        QTest::addColumn<int>("pages");
        QTest::addColumn<double>("lastRow");
        // The time list has 54 rows per page, from row 9 to row 62. The flag list has 53, from row
        // 10 to row 62. A list that fills a page exactly adds no NewPage event.
        QTest::newRow("time list: 54 fill one page") << false << 54 << 1 << 62.0;
        QTest::newRow("time list: the 55th on page 2") << false << 55 << 2 << 9.0;
        QTest::newRow("flag list: 53 fill one page") << true << 53 << 1 << 62.0;
        QTest::newRow("flag list: the 54th on page 2") << true << 54 << 2 << 10.0;
    }
    void pageBreaks()
    {
        QFETCH(bool, flags);
        QFETCH(int, swimmers);
        QFETCH(int, pages);
        QFETCH(double, lastRow);
        PrintFolder folder;
        addTeam(kTeam);
        addEntered(swimmers);
        makeCurrent(kTeam);
        RecordingCanvas c;
        flags ? flagList(c) : timeList(c);
        // newPages counts NewPage events, so one page means zero events. lines().back() is the
        // last line drawn.
        QCOMPARE(newPages(c), pages - 1);
        QCOMPARE(c.lines().back().page, pages);
        QCOMPARE(c.lines().back().row, lastRow);
        if (pages == 2) {
            // The page number is on row 1.5 in the time list but on the title line, row 0.75, in
            // the flag list.
            const QString pageLine = c.linesAt(flags ? 0.75 : 1.5, 0).back().text;
            QVERIFY(pageLine.endsWith(QStringLiteral("PAGE =  2")));
        }
    }

    // From the 1000th athlete on, the running number prints its digits (the
    // column stayed blank before).
    void runningNumbersPast999_data()
    {
        QTest::addColumn<bool>("flags");
        QTest::newRow("time list") << false;
        QTest::newRow("flag list") << true;
    }
    void runningNumbersPast999()
    {
        QFETCH(bool, flags);
        PrintFolder folder;
        addTeam(kTeam);
        addEntered(1000);
        makeCurrent(kTeam);
        RecordingCanvas c;
        flags ? flagList(c) : timeList(c);
        const auto& last = c.lines();
        QString number;
        // Scanning backward finds the last text at the number column, 0 for the time list and 2
        // for the flag list, which belongs to the 1000th athlete; "1000" fills the four-character
        // column.
        for (auto it = last.rbegin(); it != last.rend(); ++it)
            if (qAbs(it->column - (flags ? 2 : 0)) < 1e-6) {
                number = it->text;
                break;
            }
        QCOMPARE(number, QStringLiteral("1000"));
    }

    // Nothing to print: the notice, no document, the label cleared; no athlete at
    // all: the failure box.
    void nothingToPrint_data()
    {
        QTest::addColumn<bool>("flags");
        QTest::addColumn<bool>("anySwimmer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        const QString printErr = QStringLiteral("プリンターに接続されていないか、何らかの問題があります。");
        // An athlete with no '1' gives the "not entered" notice and an empty caption. With no
        // athlete at all, the printer error text is given instead and the report caption is kept.
        QTest::newRow("time list, none entered") << false << true << " 大会申込が登録されていません " << "";
        QTest::newRow("flag list, none entered") << true << true << " 大会申込が登録されていません " << "";
        QTest::newRow("time list, no athlete") << false << false << printErr << "競技会（ｴﾝﾄﾘｰTIME)一覧表";
        QTest::newRow("flag list, no athlete") << true << false << printErr << "競技会申込み（ ｴﾝﾄﾘｰ )一覧表";
    }
    void nothingToPrint()
    {
        QFETCH(bool, flags);
        QFETCH(bool, anySwimmer);
        QFETCH(QString, text);
        QFETCH(QString, label);
        PrintFolder folder;
        addTeam(kTeam);
        if (anySwimmer)
            addSwimmer(kTeam, 1, {{QStringLiteral("大会申込"), QString(24, QLatin1Char(' '))}});
        makeCurrent(kTeam);
        RecordingCanvas c;
        const auto result = flags ? flagList(c) : timeList(c);
        QCOMPARE(result.box.text, text);
        QVERIFY(!result.printed);
        QVERIFY(!c.started());
        // Either the canvas received no event at all, or the document it started was aborted.
        QVERIFY(c.events().empty() || c.aborted());
        QCOMPARE(result.caption, label);
    }
};

QTEST_MAIN(TestEntryLists)
#include "tst_entry_lists.moc"
