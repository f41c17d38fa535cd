// What the floppy-check page reads from a folder and what it prints, without the
// screen: small folders written by the exchange library, the prints on the
// recording canvas.
#include "Clock.h"
#include "FloppyCheck.h"
#include "FloppyFixture.h"
#include "FloppyLists.h"
#include "MsgBox.h"
#include "State.h"
#include "TestSupport.h"

#include <QtTest>

using namespace floppy;

// Registers the defect kind with Qt's meta-type system so that QTest::addColumn<Defect> and QFETCH
// can carry it through the data rows of the malformed-file cases.
Q_DECLARE_METATYPE(floppy::Defect)

namespace {

// Builds one entry record with only the name, sequence number, entry flags and entry times set;
// every other field keeps its default, so each case varies just the items it is about. With no
// times given, the times field is an empty FieldValue.
FdCheck::EntryRecord record(const FieldValue& flags, const FieldValue& times = {}, const QString& name = s("山田　太郎"),
                            int seqNo = 1)
{
    FdCheck::EntryRecord r;
    r.氏名漢字 = FieldValue::text(name);
    r.SeqNo = FieldValue::integer(seqNo);
    r.大会申込 = flags;
    r.大会時間 = times;
    return r;
}

// The chart in one line: "k:time" for each marked event, "R:time" for the relay.
QString chartText(const FdCheck::SwimmerChart& c)
{
    // Each of the 22 individual events adds at most one item. An event that is not marked but
    // still carries a time shows as "k:unmarked time", so a time leaking into an unmarked slot
    // changes the text instead of passing silently.
    QStringList out;
    for (int k = 1; k <= 22; ++k) {
        if (c.marked[std::size_t(k - 1)])
            out << QStringLiteral("%1:%2").arg(k).arg(c.times[std::size_t(k - 1)]);
        else if (!c.times[std::size_t(k - 1)].isEmpty())
            out << QStringLiteral("%1:unmarked time").arg(k);
    }
    // The 23rd flag, at index 22, is the relay. For example, flags {5, 23} with no relay time give
    // "5:--:--.--|R:--:--.--".
    if (c.marked[22])
        out << QStringLiteral("R:") + c.relayTime;
    return out.join(QLatin1Char('|'));
}

// Renders the row as its 0-based column indices joined by commas, with "|R" appended when the
// relay is set. An absent row is "none", and a relay row with no columns renders as "|R" alone.
QString rowText(const std::optional<FdCheck::EventRow>& row)
{
    if (!row)
        return QStringLiteral("none");
    QStringList cols;
    for (int c : row->columns)
        cols << QString::number(c);
    return cols.join(QLatin1Char(',')) + (row->relay ? QStringLiteral("|R") : QString());
}

// The shared settings of the organisation loaded on this computer.
void loadedTeam()
{
    // Sets the organisation that the list headers print, whatever Teamdt.csv the folder under test
    // holds.
    state().TeamName = s("渚水泳クラブ");
    state().TeamShortName = s("渚ＳＣ");
    state().TeamNo = s("13001");
}

// The loaded organisation as the floppy-check page hands it to the lists.
ReportLayout::ReportTeam loaded()
{
    // The order must match the ReportTeam aggregate: current team number, then registered number,
    // name and short name.
    const ProgramState& st = state();
    return {st.CurrentTeamNo, st.TeamNo, st.TeamName, st.TeamShortName};
}

// A canvas whose line rows are what the list prints at 9 points.
QString at(const RecordingCanvas& c, int row, double column, int page = 1)
{
    const double y = row;
    for (const auto& l : c.lines())
        if (l.page == page && qAbs(l.row - y) < 0.01 && qAbs(l.column - column) < 0.01)
            return l.text;
    return QStringLiteral("<none>");
}

// True only when at least one event was recorded and the last one is EndDoc. An untouched canvas
// counts as not ended.
bool ended(const RecordingCanvas& c)
{
    return !c.events().empty() && c.events().back() == RecordingCanvas::Event::EndDoc;
}

} // namespace

class TestFloppyCheck : public QObject {
    Q_OBJECT

private slots:
    // ---- the entry file, athlete by athlete

    void swimmerChart_data()
    {
        QTest::addColumn<FieldValue>("flags");
        QTest::addColumn<FieldValue>("times");
        QTest::addColumn<QString>("chart");
        // The times string holds six-character slots for events 1, 3 and 22. The chart shows "
        // 2850" as "  :28.50", " 10523" as " 1:05.23" and "123456" as "12:34.56". A marked event
        // whose slot is blank or absent shows "--:--.--".
        const FieldValue times = FieldValue::text(timesWith({{1, "  2850"}, {3, " 10523"}, {22, "123456"}}));
        QTest::newRow("marked with times") << FieldValue::text(flagsFor({1, 3, 22})) << times
                                           << "1:  :28.50|3: 1:05.23|22:12:34.56";
        QTest::newRow("marked, blank slot") << FieldValue::text(flagsFor({2})) << times << "2:--:--.--";
        QTest::newRow("times empty") << FieldValue::text(flagsFor({1, 3})) << FieldValue::text(QString())
                                     << "1:--:--.--|3:--:--.--";
        QTest::newRow("times null") << FieldValue::text(flagsFor({1})) << FieldValue::null() << "1:--:--.--";
        // "  2850  5999" is only twelve characters, two slots, so event 3's slot lies past its end
        // and is shown as no time.
        QTest::newRow("times shorter than the slot") << FieldValue::text(flagsFor({3})) << FieldValue::text(s("  2850  5999"))
                                                     << "3:--:--.--";
        QTest::newRow("relay") << FieldValue::text(flagsFor({5, 23})) << times << "5:--:--.--|R:--:--.--";
        // flagsFor with a length of 22 leaves out the relay flag, so the same times give event 1
        // alone and no "R:" item.
        QTest::newRow("22 flags: no relay") << FieldValue::text(flagsFor({1}, 22)) << times << "1:  :28.50";
        // Empty and Null flags both give an empty chart even though times are present: a time
        // never shows without its flag.
        QTest::newRow("flags empty") << FieldValue::text(QString()) << times << "";
        QTest::newRow("flags null") << FieldValue::null() << times << "";
    }
    void swimmerChart()
    {
        QFETCH(FieldValue, flags);
        QFETCH(FieldValue, times);
        QFETCH(QString, chart);
        QCOMPARE(chartText(FdCheck::chartOf(record(flags, times))), chart);
    }

    // The list text finds an athlete again: two athletes of the same name whose
    // numbers begin alike stay apart.
    void listText()
    {
        // The list text pads the name with 25 blanks before the sequence number. The second check
        // keeps same-named athletes 1 and 12 apart.
        QCOMPARE(FdCheck::listText(record({}, {}, s("山田　太郎"), 12)), s("山田　太郎") + sp(25) + s("12"));
        QVERIFY(FdCheck::listText(record({}, {}, s("山田"), 1)) != FdCheck::listText(record({}, {}, s("山田"), 12)));
    }

    // ---- the entry file, event by event

    void eventRow_data()
    {
        QTest::addColumn<int>("stroke");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("row");
        // Stroke 0 takes the freestyle events 1 to 7 as columns 0 to 6, so flag 3 gives column 2.
        // The relay flag 23 adds nothing to a freestyle row.
        QTest::newRow("free 100 and relay") << 0 << flagsFor({3, 23}) << "2";
        QTest::newRow("free all") << 0 << flagsFor({1, 2, 3, 4, 5, 6, 7}) << "0,1,2,3,4,5,6";
        // A freestyle row with only the relay marked has no columns and is absent, not an empty
        // row.
        QTest::newRow("free, relay only") << 0 << flagsFor({23}) << "none";
        // For backstroke, flags 9 and 11 land in columns 1 and 3. Breaststroke flag 12 is column
        // 0, butterfly 19 is column 3, and medley 20 and 22 are columns 2 and 4.
        QTest::newRow("back 50 and 200") << 1 << flagsFor({9, 11}) << "1,3";
        QTest::newRow("breast 25") << 2 << flagsFor({12}) << "0";
        QTest::newRow("fly 200") << 3 << flagsFor({19}) << "3";
        QTest::newRow("medley 100") << 4 << flagsFor({20}) << "2";
        QTest::newRow("medley 400") << 4 << flagsFor({22}) << "4";
        // Stroke 5 is the relay. Flag 23 gives a row with no columns and the relay set, while 22
        // flags without the relay flag give none.
        QTest::newRow("relay") << 5 << flagsFor({1, 23}) << "|R";
        QTest::newRow("relay, 22 flags") << 5 << flagsFor({1, 22}, 22) << "none";
        // A flags string too short to reach the stroke's events, and a stroke of -1, both give no
        // row rather than a failure.
        QTest::newRow("short flags") << 1 << s("1") << "none";
        QTest::newRow("no stroke") << -1 << flagsFor({1}) << "none";
    }
    void eventRow()
    {
        QFETCH(int, stroke);
        QFETCH(QString, flags);
        QFETCH(QString, row);
        QCOMPARE(rowText(FdCheck::eventRow(record(FieldValue::text(flags)), stroke)), row);
    }

    // The entry file as the export writes it: the records in file order, an empty
    // file told apart from a file holding only its header line.
    void readEntries()
    {
        // Three file states are told apart: records read in file order, a header-only file giving
        // an empty list, and a zero-byte file giving no result at all.
        TestFolder folder;
        const QString fd = folderAt(folder.file(s("fd")));
        writeEntries(fd, {{s("一"), 1, FieldValue::text(flagsFor({1}))}, {s("二"), 12, FieldValue::null()}});
        auto records = FdCheck::ReadEntries(fd);
        QVERIFY(records);
        QCOMPARE(int(records->size()), 2);
        QCOMPARE((*records)[1].SeqNo.integerValue(), 12);
        // A record written with Null flags reads back as Null, not as empty text. The entry time
        // list stops on a Null flag item but gives no row for empty flags.
        QVERIFY((*records)[1].大会申込.isNull());
        writeEntries(fd, {});
        QCOMPARE(int(FdCheck::ReadEntries(fd)->size()), 0);
        putBytes(in(fd, s("RIZARUTO.csv")), {});
        QVERIFY(!FdCheck::ReadEntries(fd));
    }

    // ---- the relay file

    void relays()
    {
        TestFolder folder;
        const QString fd = folderAt(folder.file(s("fd")));
        const auto t = [](const char* v) { return FieldValue::text(QString::fromUtf8(v)); };
        // These rows exercise the code columns. In the first column, 6 and 7 show as フリー and メドレー.
        // In the second, 1, 2 and 3 show as 男子, 女子 and 混合. In the fourth, 3 to 7 show as 100, 200,
        // 400, 800 and 1500. Other codes ("", 8, 9, 2) pass through as written, a Null shows
        // empty, and the remaining items, blanks included, are kept unchanged.
        writeRelays(fd, {{t("6"), t("1"), t("05"), t("3"), t("渚Ａ"), t("ﾅｷﾞｻA"), t(" 4:05.10")},
                         {t("7"), t("2"), t(" "), t("4"), t("渚Ｂ"), t("ﾅｷﾞｻB"), t(" ")},
                         {t("6"), t("3"), t("10"), t("5"), t("渚Ｃ"), t(""), t("")},
                         {t("7"), t("1"), t("1"), t("6"), t("渚Ｄ"), t(""), t("")},
                         {t(""), t("9"), t("1"), t("7"), t("渚Ｅ"), t(""), t("")},
                         {t("8"), FieldValue::null(), t("1"), t("2"), t("渚Ｆ"), t(""), t("")}});
        const auto rows = FdCheck::ReadRelays(fd);
        QVERIFY(rows);
        QStringList shown;
        for (const QStringList& r : *rows)
            shown << r.join(QLatin1Char('|'));
        QCOMPARE(shown, QStringList({s("フリー|男子|05|100|渚Ａ|ﾅｷﾞｻA| 4:05.10"), s("メドレー|女子| |200|渚Ｂ|ﾅｷﾞｻB| "),
                                     s("フリー|混合|10|400|渚Ｃ||"), s("メドレー|男子|1|800|渚Ｄ||"), s("|9|1|1500|渚Ｅ||"),
                                     s("8||1|2|渚Ｆ||")}));
        // As with entries, a header-only relay file reads as zero rows and a zero-byte one as no
        // result.
        writeRelays(fd, {});
        QCOMPARE(FdCheck::ReadRelays(fd)->size(), 0);
        putBytes(in(fd, s("RELAYENT.csv")), {});
        QVERIFY(!FdCheck::ReadRelays(fd));
    }

    // ---- the registration submission

    // Main and sub registrations by sex; a sex other than 1 and 2 counts in the
    // row of all athletes only; neither main nor sub is not counted.
    void registrationCounts_data()
    {
        QTest::addColumn<QStringList>("swimmers");   // main/sub code and sex code, "-" for a Null
        QTest::addColumn<QString>("table");          // male, female, all rows; main sub total
        // "3:1" is neither main nor sub and drops out of every row. Three main men and one sub
        // woman give 3 0 3, 0 1 1 and 3 1 4.
        QTest::newRow("three male main, one female sub, one not registered")
            << QStringList{"1:1", "1:1", "1:1", "2:2", "3:1"} << "3 0 3/0 1 1/3 1 4";
        // Empty, 9 and Null sexes count only in the all row. With "1:2" as the one woman, her row
        // is 1 0 1, and the all row is 3 1 4 from three mains and one sub.
        QTest::newRow("sex neither 1 nor 2") << QStringList{"1:", "2:9", "1:-", "1:2"} << "0 0 0/1 0 1/3 1 4";
        // Null, empty and "12" as main/sub all count nowhere, so "12" is not taken for 1.
        QTest::newRow("main/sub missing") << QStringList{"-:1", ":2", "12:1"} << "0 0 0/0 0 0/0 0 0";
        QTest::newRow("both sexes, both kinds") << QStringList{"1:1", "2:1", "1:2", "2:2", "2:2"} << "1 1 2/1 2 3/2 3 5";
        QTest::newRow("header only") << QStringList{} << "0 0 0/0 0 0/0 0 0";
    }
    void registrationCounts()
    {
        QFETCH(QStringList, swimmers);
        QFETCH(QString, table);
        TestFolder folder;
        const QString fd = folderAt(folder.file(s("fd")));
        const auto value = [](const QString& v) { return v == QLatin1String("-") ? FieldValue::null() : FieldValue::text(v); };
        QList<Swimmer> list;
        for (const QString& a : swimmers) {
            Swimmer at;
            // Splits "main:sex" at the colon. A string without a colon gives an empty sex.
            at.mainSub = value(a.section(QLatin1Char(':'), 0, 0));
            at.sex = value(a.section(QLatin1Char(':'), 1, 1));
            list << at;
        }
        writeSwimmers(fd, list);
        // Rows are male, female and all; columns are main, sub and total, read as row[0] to
        // row[2].
        const auto counts = FdCheck::CountRegistrations(fd);
        QVERIFY(counts);
        QStringList rows;
        for (const auto& row : *counts)
            rows << QStringLiteral("%1 %2 %3").arg(row[0]).arg(row[1]).arg(row[2]);
        QCOMPARE(rows.join(QLatin1Char('/')), table);
    }

    // Counts are not 16-bit: forty thousand athletes count as they are.
    void manyRegistrations()
    {
        TestFolder folder;
        const QString fd = folderAt(folder.file(s("fd")));
        writeSwimmers(fd, {Swimmer{}});
        QByteArray file = bytesOf(in(fd, s("Krnmerdt.csv")));
        // This is the start of the second line, just past the header's CRLF. The record taken from
        // there keeps its own CRLF, so the copies stay separate lines.
        const qsizetype line2 = file.indexOf("\r\n") + 2;
        const QByteArray line = file.mid(line2);
        file.truncate(line2);
        // 40000 exceeds 32767, so a count kept in a signed 16-bit integer would wrap and fail the
        // comparison.
        for (int i = 0; i < 40000; ++i)
            file += line;
        putBytes(in(fd, s("Krnmerdt.csv")), file);
        QCOMPARE((*FdCheck::CountRegistrations(fd))[FdCheck::All][FdCheck::Total], 40000);
    }

    // The first organisation of the file; a file holding only its header line fails.
    void teamHeading()
    {
        TestFolder folder;
        const QString fd = folderAt(folder.file(s("fd")));
        // The heading comes from the first organisation only. The fixture appends the number to
        // the name and short name, so "13001" yields "渚水泳クラブ13001".
        writeTeams(fd, {s("13001"), s("27002")});
        const auto t = FdCheck::ReadTeamHeading(fd);
        QVERIFY(t);
        QCOMPARE(t->number, s("13001"));
        QCOMPARE(t->name, s("渚水泳クラブ13001"));
        QCOMPARE(t->shortName, s("渚ＳＣ13001"));
        // Unlike the entry and relay files, a header-only team file is an error: number 62, naming
        // the file, with the reader as its source. A zero-byte file still yields no result.
        writeTeams(fd, {});
        const AppError e = errorOf([&] { FdCheck::ReadTeamHeading(fd); });
        QCOMPARE(e.number(), 62);
        QVERIFY2(e.description().contains(s("Teamdt.csv")), qPrintable(e.description()));
        QCOMPARE(e.source(), s("FdCheck::ReadTeamHeading"));
        putBytes(in(fd, s("Teamdt.csv")), {});
        QVERIFY(!FdCheck::ReadTeamHeading(fd));
    }

    // ---- malformed and missing files

    // Every reader of the page names the file (and the line where it has one)
    // when a file is malformed, instead of shifting items into later records.
    void malformedFile_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<Defect>("defect");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("says");
        // Each of the six readers meets four defects, 24 rows in all. Short lines and truncation
        // raise 62; long lines and bytes outside code page 932 raise 13.
        for (const char* reader : {"entries", "relays", "team", "athletes", "athlete list", "entry time list"}) {
            const QString r = QString::fromLatin1(reader);
            QTest::addRow("%s: short line", reader) << r << Defect::ShortLine << 62 << s("2 行目の項目が");
            QTest::addRow("%s: long line", reader) << r << Defect::LongLine << 13 << s("2 行目の項目が");
            QTest::addRow("%s: not code page 932", reader) << r << Defect::BadBytes << 13 << s("2 行目にシフトJISでない文字");
            // A truncated file names no line, so its expected text is empty and contains() on it
            // always holds. Only the file path is checked.
            QTest::addRow("%s: truncated", reader) << r << Defect::Truncated << 62 << QString();
        }
    }
    void malformedFile()
    {
        QFETCH(QString, reader);
        QFETCH(Defect, defect);
        QFETCH(int, number);
        QFETCH(QString, says);
        TestFolder folder;
        const QString fd = folderAt(folder.file(s("fd")));
        // All four files are written valid first, so the one spoiled below is the only cause of
        // the error.
        writeEntries(fd, {{s("一"), 1, FieldValue::text(flagsFor({1}))}, {s("二"), 2, FieldValue::text(flagsFor({2}))}});
        writeRelays(fd, {{FieldValue::text(s("6")), FieldValue::text(s("1")), FieldValue::text(s("1")), FieldValue::text(s("3")),
                          FieldValue::text(s("渚")), FieldValue::text(s("ﾅ")), FieldValue::text(s("1:00.00"))},
                         {FieldValue::text(s("7")), FieldValue::text(s("2")), FieldValue::text(s("1")), FieldValue::text(s("3")),
                          FieldValue::text(s("渚")), FieldValue::text(s("ﾅ")), FieldValue::text(s("1:00.00"))}});
        writeTeams(fd, {s("13001")});   // only its first organisation is read
        writeSwimmers(fd, {Swimmer{}, Swimmer{}});

        RecordingCanvas c;
        // Maps each reader name to the file it reads and a call that runs it. Both printing lists
        // draw on the shared canvas c, so its ended state can be checked afterwards.
        const QMap<QString, std::pair<QString, std::function<void()>>> readers = {
            {s("entries"), {s("RIZARUTO.csv"), [&] { FdCheck::ReadEntries(fd); }}},
            {s("relays"), {s("RELAYENT.csv"), [&] { FdCheck::ReadRelays(fd); }}},
            {s("team"), {s("Teamdt.csv"), [&] { FdCheck::ReadTeamHeading(fd); }}},
            {s("athletes"), {s("Krnmerdt.csv"), [&] { FdCheck::CountRegistrations(fd); }}},
            {s("athlete list"), {s("Krnmerdt.csv"), [&] { FdLists::PrintSwimmerList(fd, loaded(), c); }}},
            {s("entry time list"), {s("RIZARUTO.csv"), [&] { FdLists::PrintEntryTimeList(fd, loaded(), c, [](const Notice&) {}); }}},
        };
        const auto& [file, call] = readers.value(reader);
        spoil(in(fd, file), defect);
        // errorOf runs the call and returns the AppError it raised. The description must carry the
        // full path as in() builds it.
        const AppError e = errorOf(call);
        QCOMPARE(e.number(), number);
        QVERIFY2(e.description().contains(in(fd, file)), qPrintable(e.description()));
        QVERIFY2(e.description().contains(says), qPrintable(e.description()));
        QVERIFY(!e.source().isEmpty());
        // A list that fails while reading must not finish its print job. For the readers that
        // print nothing, the canvas stays untouched and this holds trivially.
        QVERIFY(!ended(c));
    }

    // The page only shows the folder's files: a tab inside a quoted item (a file
    // edited in a spreadsheet) is shown as a blank, and nothing is refused for it.
    void controlCharactersShownAsBlanks_data()
    {
        QTest::addColumn<QString>("reader");
        for (const char* reader : {"entries", "relays", "team", "athletes", "athlete list", "entry time list"})
            QTest::newRow(reader) << QString::fromLatin1(reader);
    }
    void controlCharactersShownAsBlanks()
    {
        QFETCH(QString, reader);
        TestFolder folder;
        const QString fd = folderAt(folder.file(s("fd")));
        writeEntries(fd, {{s("一"), 1, FieldValue::text(flagsFor({1}))}, {s("二"), 2, FieldValue::text(flagsFor({2}))}});
        writeRelays(fd, {{FieldValue::text(s("6")), FieldValue::text(s("1")), FieldValue::text(s("1")), FieldValue::text(s("3")),
                          FieldValue::text(s("渚")), FieldValue::text(s("ﾅ")), FieldValue::text(s("1:00.00"))}});
        writeTeams(fd, {s("13001")});
        writeSwimmers(fd, {Swimmer{}});
        // Every file gets a tab inside a quoted item, so whichever reader runs meets one.
        for (const QString& file : {s("RIZARUTO.csv"), s("RELAYENT.csv"), s("Teamdt.csv"), s("Krnmerdt.csv")})
            spoil(in(fd, file), Defect::TabInItem);
        RecordingCanvas c;
        if (reader == QLatin1String("entries")) {
            const auto entries = FdCheck::ReadEntries(fd);
            QVERIFY(entries && entries->size() == 2);
            // The tab comes back as a blank: the registration number starts with " ", and the team
            // number reads " 13001" rather than "13001".
            QCOMPARE(entries->at(0).登録番号.toText().left(1), s(" "));
        } else if (reader == QLatin1String("relays")) {
            const auto relays = FdCheck::ReadRelays(fd);
            QVERIFY(relays && relays->size() == 1);
        } else if (reader == QLatin1String("team")) {
            const auto team = FdCheck::ReadTeamHeading(fd);
            QVERIFY(team);
            QCOMPARE(team->number, s(" 13001"));
        } else if (reader == QLatin1String("athletes")) {
            QVERIFY(FdCheck::CountRegistrations(fd));
        } else if (reader == QLatin1String("athlete list")) {
            FdLists::PrintSwimmerList(fd, loaded(), c);
            QVERIFY(ended(c));
            // The athlete list prints the registration number with the same leading blank, "
            // 1234567", where the unspoiled file prints "1234567".
            QCOMPARE(at(c, 9, 8), s(" 1234567"));
        } else {
            FdLists::PrintEntryTimeList(fd, loaded(), c, [](const Notice&) {});
            QVERIFY(ended(c));
        }
    }

    // A missing file says which file in which folder; a missing folder says so.
    void missingFile_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("file");
        QTest::newRow("entries") << "entries" << "RIZARUTO.csv";
        QTest::newRow("relays") << "relays" << "RELAYENT.csv";
        QTest::newRow("team") << "team" << "Teamdt.csv";
        QTest::newRow("athletes") << "athletes" << "Krnmerdt.csv";
        QTest::newRow("athlete list") << "athlete list" << "Krnmerdt.csv";
        QTest::newRow("entry time list") << "entry time list" << "RIZARUTO.csv";
    }
    void missingFile()
    {
        QFETCH(QString, reader);
        QFETCH(QString, file);
        TestFolder folder;
        const QString fd = folderAt(folder.file(s("fd")));
        writeTeams(fd, {s("13001")});   // the athletes' count needs the organisation first
        RecordingCanvas c;
        // One lambda runs the chosen reader against any folder, so the same row checks a missing
        // file and then a missing folder.
        const auto run = [&](const QString& where) {
            if (reader == QLatin1String("entries"))
                FdCheck::ReadEntries(where);
            else if (reader == QLatin1String("relays"))
                FdCheck::ReadRelays(where);
            else if (reader == QLatin1String("team"))
                FdCheck::ReadTeamHeading(where);
            else if (reader == QLatin1String("athletes"))
                FdCheck::CountRegistrations(where);
            else if (reader == QLatin1String("athlete list"))
                FdLists::PrintSwimmerList(where, loaded(), c);
            else
                FdLists::PrintEntryTimeList(where, loaded(), c, [](const Notice&) {});
        };
        // Only Teamdt.csv was written, so it must be removed just for the team reader; every other
        // reader's file never existed.
        if (file == QLatin1String("Teamdt.csv"))
            QFile::remove(in(fd, file));
        // A missing file raises 53 with the file's full path in the description.
        AppError e = errorOf([&] { run(fd); });
        QCOMPARE(e.number(), 53);
        QVERIFY2(e.description().contains(in(fd, file)), qPrintable(e.description()));
        // The folder "nowhere" is never created, so every reader raises 76 naming that folder
        // rather than a file.
        e = errorOf([&] { run(folder.file(s("nowhere"))); });
        QCOMPARE(e.number(), 76);
        QVERIFY2(e.description().contains(folder.file(s("nowhere"))), qPrintable(e.description()));
    }

    // ---- the athlete list

    // One row: number, registration number, name, sex, birth date as written,
    // school category, grade, main/sub; the header of the loaded organisation.
    void swimmerListLayout()
    {
        TestFolder folder;
        // The fixed clock makes the date line read 2024/06/15.
        Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        loadedTeam();
        const QString fd = folderAt(folder.file(s("fd")));
        // Swimmer defaults fill the rest of the row: registration 1234567, sex 1, school 5, grade
        // 3 and main 1, as row 9 below shows.
        Swimmer a;
        a.name = s("山田　太郎");
        a.birth = FieldValue::text(s("90/05/12"));
        Swimmer sub;
        sub.mainSub = FieldValue::text(s("2"));
        // Null registration, school and grade print blanks of the column width: seven for the
        // number and one for each code.
        sub.registration = FieldValue::null();
        sub.school = FieldValue::null();
        sub.grade = FieldValue::null();
        Swimmer none;
        none.mainSub = FieldValue::text(s("3"));
        none.sex = FieldValue::null();     // blanks of the column, and the list goes on
        none.birth = FieldValue::null();
        Swimmer missing;
        // A Null main/sub still gets its row and its number, "  4".
        missing.mainSub = FieldValue::null();
        writeSwimmers(fd, {a, sub, none, missing});
        writeTeams(fd, {s("99999")});      // the folder's organisation is not the header's
        RecordingCanvas c;
        // The returned notice is the completion box: its text, the title 終了確認 and no icon.
        const Notice box = FdLists::PrintSwimmerList(fd, loaded(), c);
        QCOMPARE(box.text, s("競技者登録情報一覧表印刷処理を完了しました。"));
        QCOMPARE(box.title, s("終了確認"));
        QCOMPARE(box.icon, MsgBox::NoIcon);
        QVERIFY(ended(c));
        // Header lines are looked up through textAt at multiples of 0.75, while body rows go
        // through at() by row number.
        const double line = 0.75;
        QCOMPARE(c.textAt(3 * line, 0), sp(36) + s("* * *   競 技 者 登 録 情 報 一 覧 表   * * *") + sp(24) + s("PAGE =  1"));
        QCOMPARE(c.textAt(4 * line, 0), sp(105) + s("日付 : 2024/06/15"));
        // The header shows the loaded organisation, 渚水泳クラブ and 13001, not 99999 from the folder's
        // Teamdt.csv.
        QCOMPARE(c.textAt(6 * line, 0), sp(7) + s("登録団体名    : 渚水泳クラブ"));
        QCOMPARE(c.textAt(7 * line, 0), sp(7) + s("登録団体ｺｰﾄﾞ  : 13001"));
        // The columns of a row are number at 3, registration 8, name 16, sex 31, birth 36, school
        // 49, grade 54 and main/sub 61.
        const QStringList row9 = {at(c, 9, 3), at(c, 9, 8), at(c, 9, 16), at(c, 9, 31), at(c, 9, 36), at(c, 9, 49), at(c, 9, 54), at(c, 9, 61)};
        QCOMPARE(row9, QStringList({s("  1"), s("1234567"), s("山田　太郎"), s("1"), s("90/05/12"), s("5"), s("3"), s("1")}));
        const QStringList row10 = {at(c, 10, 3), at(c, 10, 8), at(c, 10, 49), at(c, 10, 54), at(c, 10, 61)};
        QCOMPARE(row10, QStringList({s("  2"), sp(7), sp(1), sp(1), s("2")}));
        // Main/sub "3" prints as a blank, like Null, while the row itself is kept. Null sex and
        // birth give one and eight blanks.
        QCOMPARE(QStringList({at(c, 11, 31), at(c, 11, 36), at(c, 11, 61)}), QStringList({sp(1), sp(8), sp(1)}));
        QCOMPARE(QStringList({at(c, 12, 3), at(c, 12, 61)}), QStringList({s("  4"), sp(1)}));
    }

    // A file of zero bytes says so and draws nothing; a file holding only its
    // header still completes without starting a print job.
    void swimmerListEmpty()
    {
        TestFolder folder;
        const QString fd = folderAt(folder.file(s("fd")));
        // For a header-only file, the completion box is returned, yet the canvas was never started
        // and recorded no event.
        writeSwimmers(fd, {});
        RecordingCanvas c;
        QCOMPARE(FdLists::PrintSwimmerList(fd, loaded(), c).text, s("競技者登録情報一覧表印刷処理を完了しました。"));
        QVERIFY(!c.started());
        QVERIFY(c.events().empty());
        // With zero bytes instead, the box is the no-athlete notice with the KAIRON/Win title and
        // the information icon, and no line is drawn.
        putBytes(in(fd, s("Krnmerdt.csv")), {});
        const Notice box = FdLists::PrintSwimmerList(fd, loaded(), c);
        QCOMPARE(box.text, s("競技者データはありません。"));
        QCOMPARE(box.title, s("KAIRON/Win"));
        QCOMPARE(box.icon, MsgBox::Information);
        QVERIFY(c.lines().empty());
    }

    // A printer fault discards the document and is raised with the list's source.
    void listPrinterFault()
    {
        TestFolder folder;
        const QString fd = folderAt(folder.file(s("fd")));
        writeSwimmers(fd, {Swimmer{}});
        writeEntries(fd, {{s("一"), 1, FieldValue::text(flagsFor({1}))}});
        RecordingCanvas a;
        // The canvas fails when its 14th line is drawn. The error carries the list's own source,
        // and the document is aborted rather than ended.
        a.failAtLine(14);
        QCOMPARE(errorOf([&] { FdLists::PrintSwimmerList(fd, loaded(), a); }).source(), s("FdLists::PrintSwimmerList"));
        QVERIFY(a.aborted());
        // The second list gets a fresh canvas, since the first one is already aborted.
        RecordingCanvas t;
        t.failAtLine(14);
        QCOMPARE(errorOf([&] { FdLists::PrintEntryTimeList(fd, loaded(), t, [](const Notice&) {}); }).source(),
                 s("FdLists::PrintEntryTimeList"));
        QVERIFY(t.aborted());
    }

    // ---- the entry time list

    void timeText_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("text");
        // A slot is six characters. Four or more digits become minutes, seconds and hundredths in
        // eight characters: "  2345" gives "   23.45" and " 12345" gives " 1:23.45". A blank slot
        // gives eight blanks, and fewer than four digits pass through unchanged.
        QTest::newRow("under a minute") << "  2345" << "   23.45";
        QTest::newRow("minutes") << " 12345" << " 1:23.45";
        QTest::newRow("ten minutes") << "123456" << "12:34.56";
        QTest::newRow("no time") << "      " << "        ";
        QTest::newRow("three characters") << "   123" << "   123";
        QTest::newRow("one character") << "     1" << "     1";
    }
    void timeText()
    {
        QFETCH(QString, slot);
        QFETCH(QString, text);
        // Slot k starts at character 6 × (k − 1). Event 1 takes the first six of 144 characters
        // and event 22 the six after 126 blanks, so both ends of the times string are checked.
        QCOMPARE(FdLists::timeText(slot + QString(138, QLatin1Char(' ')), 1), text);
        QCOMPARE(FdLists::timeText(QString(6 * 21, QLatin1Char(' ')) + slot, 22), text);
    }

    void age_data()
    {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("age");
        // Age is counted in whole years and grows on the birthday itself. Born 1990/05/12, an
        // athlete is 11 on 2002/05/11 and 12 on 2002/05/12, right-aligned in three characters.
        QTest::newRow("day before the birthday") << "1990/05/12" << QDate(2002, 5, 11) << " 11";
        QTest::newRow("birthday") << "1990/05/12" << QDate(2002, 5, 12) << " 12";
        // A two-digit year "90" is read as 1990, giving the same 12.
        QTest::newRow("old form") << "90/05/12" << QDate(2002, 5, 12) << " 12";
        QTest::newRow("child of nine") << "1992/06/01" << QDate(2002, 5, 12) << "  9";
        // Dashes, empty text or a slash in another place give three blanks rather than an error.
        QTest::newRow("unreadable") << "1990-05-12" << QDate(2002, 5, 12) << "   ";
        QTest::newRow("empty") << "" << QDate(2002, 5, 12) << "   ";
        QTest::newRow("slash elsewhere") << "1/1/1990" << QDate(2002, 5, 12) << "   ";
    }
    void age()
    {
        QFETCH(QString, birth);
        QFETCH(QDate, today);
        QFETCH(QString, age);
        QCOMPARE(FdLists::ageText(birth, today), age);
    }

    // One row: number, name, sex, school category, age, up to four entries with
    // their times; athletes without an entry take no row; an athlete whose birth
    // date cannot be read gets a blank age, not the athlete's before.
    void entryTimeListLayout()
    {
        TestFolder folder;
        // The fixed date 2002/05/12 is what the ages below are measured against.
        Clock::setFixed(QDateTime(QDate(2002, 5, 12), QTime(10, 0)));
        loadedTeam();
        const QString fd = folderAt(folder.file(s("fd")));
        writeEntries(fd, {
                             {s("一"), 1, FieldValue::text(flagsFor({3, 9, 23})), FieldValue::text(timesWith({{3, " 10523"}, {9, "  3412"}}))},
                             {s("空"), 2, FieldValue::text(sp(24))},
                             {s("二"), 3, FieldValue::text(flagsFor({1})), FieldValue::null(), FieldValue::text(s("1990-05-12"))},
                             {s("三"), 4, FieldValue::text(QString())},
                         });
        RecordingCanvas c;
        QList<Notice> told;
        const Notice box = FdLists::PrintEntryTimeList(fd, loaded(), c, [&told](const Notice& r) { told << r; });
        QCOMPARE(box.text, s("競技会申込み(ｴﾝﾄﾘｰTIME)印刷処理を完了しました。"));
        QCOMPARE(box.title, s("終了確認"));
        QVERIFY(told.isEmpty());
        QVERIFY(ended(c));
        const double line = 0.75;
        QCOMPARE(c.textAt(1 * line, 0), sp(30) + s("* * *  競 技 会 申 し 込 み (ｴﾝﾄﾘｰTIME) 一 覧 表  * * *"));
        QCOMPARE(c.textAt(2 * line, 0), sp(105) + s("PAGE = 1"));
        QCOMPARE(c.textAt(5 * line, 0), sp(5) + s("登録団体名(NO) : 渚ＳＣ  (13001)"));
        QCOMPARE(c.textAt(8 * line, 0), sp(81) + s("　　　　　個：個人メドレー"));
        // Row columns are number in four characters at 0, name 5, sex 18, school 23, age 28, and
        // entries from 32.
        QCOMPARE(QStringList({at(c, 9, 0), at(c, 9, 5), at(c, 9, 18), at(c, 9, 23), at(c, 9, 28)}),
                 QStringList({s("   1"), s("一"), s("1"), s("5"), s(" 12")}));
        QString entries = sp(120);
        // Each entry is 17 characters: distance in four, two blanks, the stroke, two blanks and
        // the eight-character time. Entries start 19 characters apart, at 0, 19 and 38.
        entries.replace(0, 17, s(" 100") + sp(2) + s("自") + sp(2) + s(" 1:05.23"));
        entries.replace(19, 17, s("  50") + sp(2) + s("背") + sp(2) + s("   34.12"));
        // The relay shows "---" for its distance and no time.
        entries.replace(38, 17, s(" ---") + sp(2) + s("リ") + sp(2) + sp(8));
        while (entries.endsWith(QLatin1Char(' ')))   // blanks past the page's edge are left out
            entries.chop(1);
        QCOMPARE(at(c, 9, 32), entries);
        // 二's unreadable birth date leaves the age blank instead of repeating 一's 12.
        QCOMPARE(QStringList({at(c, 10, 0), at(c, 10, 5), at(c, 10, 28)}), QStringList({s("   2"), s("二"), sp(3)}));
        // With Null times the event prints, but its blank time is cut, so nothing follows the
        // first nine characters.
        QCOMPARE(at(c, 10, 32).mid(9), QString());   // no entry times at all: nothing after the event
        QCOMPARE(at(c, 11, 0), s("<none>"));
    }

    // More than four entries: the row keeps its number and name without entries,
    // and the user is told; the list goes on.
    void moreThanFourEntries()
    {
        TestFolder folder;
        const QString fd = folderAt(folder.file(s("fd")));
        // 五 has four events plus the relay, five entries in all; 四 has exactly four, which is
        // still printed.
        writeEntries(fd, {{s("五"), 1, FieldValue::text(flagsFor({1, 2, 3, 4, 23}))}, {s("四"), 2, FieldValue::text(flagsFor({1, 2, 3, 4}))}});
        RecordingCanvas c;
        QList<Notice> told;
        FdLists::PrintEntryTimeList(fd, loaded(), c, [&told](const Notice& r) { told << r; });
        // One notice is given for the one athlete over the limit, with no icon.
        QCOMPARE(told.size(), 1);
        QCOMPARE(told[0].text, s(" 競技者エントリー数が　４　エントリー以上ある者がいます"));
        QCOMPARE(told[0].icon, MsgBox::NoIcon);
        QCOMPARE(at(c, 9, 5), s("五"));
        // 五 keeps its name on row 9 but has no entry column at all.
        QCOMPARE(at(c, 9, 32), s("<none>"));
        // 四's row starts with its first event's distance, "  25".
        QVERIFY(at(c, 10, 32).startsWith(s("  25")));
    }

    // The two floppy lists page by their own number of athletes: the athlete list
    // 53 a page on rows 9 to 61 (its number in column 3), the entry time list 54 a
    // page on rows 9 to 62 (in column 0). Full pages end without another; numbers
    // from 1000 print their four digits; the share of the file read goes to the
    // report's progress, to the end.
    void listPaging_data()
    {
        QTest::addColumn<bool>("entryTimes");
        QTest::addColumn<int>("swimmers");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<QString>("lastNumber");
        // 53 athletes fill rows 9 to 61 of one page; the 54th opens page 2 at row 9.
        QTest::newRow("athletes 53") << false << 53 << 1 << 61 << " 53";
        QTest::newRow("athletes 54") << false << 54 << 2 << 9 << " 54";
        QTest::newRow("athletes 106") << false << 106 << 2 << 61 << "106";
        // 1000 athletes take 19 pages, since 18 pages hold 954. The last one lands 999 % 53 = 45
        // rows below row 9, at row 54, and prints as "1000".
        QTest::newRow("athletes 1000") << false << 1000 << 19 << 9 + 999 % 53 << "1000";
        QTest::newRow("entry times 54") << true << 54 << 1 << 62 << "  54";
        QTest::newRow("entry times 55") << true << 55 << 2 << 9 << "  55";
        // For the entry time list, 18 pages hold 972, so the 1000th athlete sits at row 9 + 27 =
        // 36 on page 19.
        QTest::newRow("entry times 1000") << true << 1000 << 19 << 9 + 999 % 54 << "1000";
    }
    void listPaging()
    {
        QFETCH(bool, entryTimes);
        QFETCH(int, swimmers);
        QFETCH(int, pages);
        QFETCH(int, lastRow);
        QFETCH(QString, lastNumber);
        TestFolder folder;
        const QString fd = folderAt(folder.file(s("fd")));
        RecordingCanvas c;
        QList<QPair<int, int>> told;
        c.setProgressWatcher([&](int done, int total) { told.append({done, total}); });
        if (entryTimes) {
            QList<Entry> entries;
            for (int i = 1; i <= swimmers; ++i)
                entries.append({s("選手"), i, FieldValue::text(flagsFor({1}))});
            writeEntries(fd, entries);
            FdLists::PrintEntryTimeList(fd, loaded(), c, [](const Notice&) {});
        } else {
            writeSwimmers(fd, QList<Swimmer>(swimmers));
            FdLists::PrintSwimmerList(fd, loaded(), c);
        }
        // Progress is reported more than once. The last report has done equal to total and at
        // least the number of athletes.
        QVERIFY(told.size() > 1);
        QVERIFY(told.last().first >= swimmers);
        QCOMPARE(told.last().first, told.last().second);
        QCOMPARE(c.lines().back().page, pages);
        QCOMPARE(at(c, lastRow, entryTimes ? 0 : 3, pages), lastNumber);
        // There is one NewPage per page after the first, so a full last page does not open an
        // empty one.
        QCOMPARE(int(std::count(c.events().begin(), c.events().end(), RecordingCanvas::Event::NewPage)), pages - 1);
    }

    // An empty file says so and prints nothing; a header-only file completes
    // without a print job; an entry flag item without a value stops the list
    // naming the file and the line.
    void entryTimeListEmptyAndNull()
    {
        TestFolder folder;
        const QString fd = folderAt(folder.file(s("fd")));
        writeEntries(fd, {});
        RecordingCanvas c;
        QCOMPARE(FdLists::PrintEntryTimeList(fd, loaded(), c, [](const Notice&) {}).text, s("競技会申込み(ｴﾝﾄﾘｰTIME)印刷処理を完了しました。"));
        QVERIFY(!c.started());
        // With zero bytes, the box is the no-entry-data notice with the KAIRON/Win title.
        putBytes(in(fd, s("RIZARUTO.csv")), {});
        const Notice box = FdLists::PrintEntryTimeList(fd, loaded(), c, [](const Notice&) {});
        QCOMPARE(box.text, s("  競技者エントリーの対象となるデータがありません。"));
        QCOMPARE(box.title, s("KAIRON/Win"));
        writeEntries(fd, {{s("一"), 1, FieldValue::text(flagsFor({1}))}, {s("二"), 2, FieldValue::null()}});
        RecordingCanvas n;
        const AppError e = errorOf([&] { FdLists::PrintEntryTimeList(fd, loaded(), n, [](const Notice&) {}); });
        QCOMPARE(e.number(), 94);
        QVERIFY2(e.description().contains(in(fd, s("RIZARUTO.csv")) + s(" の 3 行目")), qPrintable(e.description()));
        QVERIFY(n.aborted());
    }
};

// No widgets are created, since the lists draw on RecordingCanvas, so an application object
// without a GUI is enough.
QTEST_GUILESS_MAIN(TestFloppyCheck)
#include "tst_floppy_check.moc"
