// The relay entry list and the entry file read back, on the recording canvas.
#include "AppError.h"
#include "EntryFileList.h"
#include "EntryLists.h"
#include "MFileManager.h"
#include "PrintFixture.h"
#include "PrintSelect.h"
#include "RelayList.h"
#include "Sjis.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <map>

using namespace PrintFixture;
using namespace FdEntrySub;

namespace {

// The organisation number whose relay rows and entry lines these cases print.
const QString kTeam = QStringLiteral("13001");

void addRelay(const QString& team, int n, const QVariantMap& fields = {})
{
    // A default relay row: competition code 0000123, kind 6, sex 1, distance 5, class 5, time "
    // 4:01.23" and team name ﾁｰﾑn. `fields` adds or replaces values, and the row's SeqNo is not
    // returned.
    QVariantMap row{{QStringLiteral("大会コード"), QStringLiteral("0000123")}, {QStringLiteral("団体番号"), team},
                    {QStringLiteral("チーム番号"), n},                         {QStringLiteral("種目区分"), QStringLiteral("6")},
                    {QStringLiteral("団体性別"), QStringLiteral("1")},          {QStringLiteral("記録1"), QStringLiteral(" 4:01.23")},
                    {QStringLiteral("クラスCD"), QStringLiteral("5")},          {QStringLiteral("距離"), QStringLiteral("5")},
                    {QStringLiteral("チーム名"), QStringLiteral("ﾁｰﾑ%1").arg(n)}};
    for (auto it = fields.begin(); it != fields.end(); ++it)
        row[it.key()] = it.value();
    addRow(QStringLiteral("リレーエントリー"), row);
}

std::vector<RelayEntryRecord> loadRelays()
{
    // A fresh vector is needed because DBRelayLoad appends, as relayLoad shows, so the result
    // holds only this call's rows.
    std::vector<RelayEntryRecord> r;
    DBRelayLoad(state().CurrentTeamNo, r);
    return r;
}

// An entry file: the header line and these lines (the 14 items as written).
void writeEntryFile(const QString& path, const QStringList& lines)
{
    // The header names the 14 items, each in quotes, and every line ends with CR LF. The whole
    // text is encoded to Shift-JIS before it is written.
    QString text = QStringLiteral(
        "\"登録番号\",\"団体番号\",\"SeqNo\",\"旧登番号\",\"氏名漢字\",\"氏名カナ\",\"電光カナ\",\"男女性別\",\"生年月日\",\"選手学年\","
        "\"選手学種\",\"大会申込\",\"大会時間\",\"反映キー\"\r\n");
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Sjis::encode(text).value());
}

// One line of the entry file for an athlete with these flags.
QString entryLine(int n, const QString& flags, const QString& registration = QStringLiteral("\"1234567\""))
{
    // The placeholders are filled in order: %1 is the registration number, already quoted; %2 is
    // the SeqNo, unquoted; %3 is n as five digits; and %4 is the flags, which the caller quotes or
    // passes as #NULL#. entryLine(1, …) names the athlete 選手00001.
    return QStringLiteral("%1,\"13001\",%2,\"\",\"選手%3\",\"ｾﾝｼｭ\",\"ｾﾝｼｭ\",\"1\",\"2010/05/06\",\"6\",\"1\",%4,\"\",\"\"")
        .arg(registration)
        .arg(n)
        .arg(n, 5, 10, QLatin1Char('0'))
        .arg(flags);
}

QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// The 23-character flags with a '1' at each 1-based event number.
QString flagsFor(std::initializer_list<int> events)
{
    QString f(23, QLatin1Char(' '));
    for (int k : events)
        f[k - 1] = QLatin1Char('1');
    return f;
}

} // namespace

class TestFdEntryLists : public QObject {
    Q_OBJECT

private slots:
    // The organisation's relay rows in stored order, values as stored; every
    // organisation's when no number is current.
    void relayLoad()
    {
        PrintFolder folder;
        // Stored order is kept: team 2 comes before team 1. The other organisation's row is left
        // out while 13001 is current.
        addRelay(kTeam, 2);
        addRelay(QStringLiteral("13002"), 9);
        addRelay(kTeam, 1, {{QStringLiteral("クラスCD"), null()}});
        state().CurrentTeamNo = kTeam;
        std::vector<RelayEntryRecord> r;
        // The return value counts only this call's rows: it is 2 both times, while the vector
        // grows to 4.
        QCOMPARE(DBRelayLoad(state().CurrentTeamNo, r), 2);
        QCOMPARE(r[0].チーム番号.toInt(), 2);
        QCOMPARE(r[1].チーム番号.toInt(), 1);
        QVERIFY(r[1].クラスCD.isNull());
        QCOMPARE(DBRelayLoad(state().CurrentTeamNo, r), 2);   // appended after those already there
        QCOMPARE(r.size(), size_t(4));
        state().CurrentTeamNo.clear();
        // An empty current number loads every organisation's rows, 3 in all; an unknown number
        // loads none.
        QCOMPARE(loadRelays().size(), size_t(3));
        state().CurrentTeamNo = QStringLiteral("99999");
        QCOMPARE(loadRelays().size(), size_t(0));
    }

    // The coded columns printed in their words; a code the words do not know is
    // printed as it is stored, never as a word it is not.
    void relayTexts_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("printed");
        // Sex codes 1 to 3, kind codes 6 and 7 and distance codes 3 to 7 print as words or metres.
        // Any other code prints exactly as stored, and an empty value prints as empty.
        QTest::newRow("sex 1") << "団体性別" << QVariant("1") << "男子";
        QTest::newRow("sex 2") << "団体性別" << QVariant("2") << "女子";
        QTest::newRow("sex 3") << "団体性別" << QVariant("3") << "混合";
        QTest::newRow("sex empty") << "団体性別" << QVariant() << "";
        QTest::newRow("sex 9") << "団体性別" << QVariant("9") << "9";
        QTest::newRow("kind 6") << "種目区分" << QVariant("6") << "フリー";
        QTest::newRow("kind 7") << "種目区分" << QVariant("7") << "メドレー";
        QTest::newRow("kind empty") << "種目区分" << QVariant("") << "";
        QTest::newRow("kind 8") << "種目区分" << QVariant("8") << "8";
        QTest::newRow("distance 3") << "距離" << QVariant("3") << "100";
        QTest::newRow("distance 4") << "距離" << QVariant("4") << "200";
        QTest::newRow("distance 5") << "距離" << QVariant("5") << "400";
        QTest::newRow("distance 6") << "距離" << QVariant("6") << "800";
        QTest::newRow("distance 7") << "距離" << QVariant("7") << "1500";
        QTest::newRow("distance empty") << "距離" << QVariant("") << "";
        QTest::newRow("distance 9") << "距離" << QVariant("9") << "9";
        // The class is padded to two digits, so 5 prints as "05", while 10 and 100 print as
        // stored; "0" and a blank are printed unchanged.
        QTest::newRow("class 5") << "クラスCD" << QVariant("5") << "05";
        QTest::newRow("class 10") << "クラスCD" << QVariant("10") << "10";
        QTest::newRow("class 100") << "クラスCD" << QVariant("100") << "100";
        QTest::newRow("class blank") << "クラスCD" << QVariant(" ") << " ";
        QTest::newRow("class 0") << "クラスCD" << QVariant("0") << "0";
    }
    void relayTexts()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QString, printed);
        PrintFolder folder;
        addRelay(kTeam, 1, {{column, stored}});
        makeCurrent(kTeam);
        RecordingCanvas c;
        PrintRelay(loadRelays(), PrintSelect::ReportTeamFromState(), c);
        // The columns where the four coded values print on the first team's line, row 11.
        const std::map<QString, double> at = {{QStringLiteral("団体性別"), 38}, {QStringLiteral("種目区分"), 45},
                                              {QStringLiteral("距離"), 57}, {QStringLiteral("クラスCD"), 66}};
        QCOMPARE(c.textAt(11, at.at(column)), printed);
    }

    // The header at 11 points and a team's line at its columns.
    void relayLayout()
    {
        PrintFolder folder;
        addRelay(kTeam, 1, {{QStringLiteral("団体性別"), QStringLiteral("2")}, {QStringLiteral("種目区分"), QStringLiteral("7")}});
        makeCurrent(kTeam);
        RecordingCanvas c;
        PrintRelay(loadRelays(), PrintSelect::ReportTeamFromState(), c);
        QVERIFY(ended(c));
        // Header rows are multiples of one 11-point line, 11/12; the first team line at row 11 is
        // the twelfth such line.
        const double line = 11.0 / 12.0;
        QCOMPARE(c.textAt(2 * line, 0), sp(30) + QStringLiteral("* * *  競 技 会 申 し 込 み (リレー) 一 覧 表  * * *"));
        QCOMPARE(c.textAt(3 * line, 0), sp(75) + QStringLiteral("PAGE = 1"));
        QCOMPARE(c.textAt(4 * line, 0), sp(75) + QStringLiteral("日付 : 2024/06/15"));
        QCOMPARE(c.textAt(6 * line, 0), sp(5) + QStringLiteral("登録団体名(NO) : ナギサＳＣ  (13001)"));
        QCOMPARE(c.textAt(8 * line, 0), sp(5) + QStringLiteral("大会ｺｰﾄﾞ= 0000123"));
        // The column header mixes half-width blanks with ideographic spaces (U+3000), each of
        // which takes two half-width columns.
        QCOMPARE(c.textAt(10 * line, 0),
                 sp(3) + sp(3) + QStringLiteral("N0") + sp(4) + QStringLiteral("ﾁｰﾑ名") + sp(6) + QString(8, QChar(0x3000)) +
                     QStringLiteral("ﾁｰﾑ性別") + QString(2, QChar(0x3000)) + QStringLiteral("種目") + QString(4, QChar(0x3000)) +
                     QStringLiteral("距離") + sp(3) + QChar(0x3000) + QStringLiteral("Class") + sp(2) + QChar(0x3000) +
                     QStringLiteral("TIME") + sp(3) + QStringLiteral(":") + sp(3));
        // Every line, headers and team lines alike, is drawn at 11 points.
        for (const auto& l : c.lines())
            QCOMPARE(l.fontSize, 11.0);
        const std::pair<double, QString> cells[] = {
            {6, QStringLiteral("1")},     {13, QStringLiteral("ﾁｰﾑ1")}, {38, QStringLiteral("女子")},   {45, QStringLiteral("メドレー")},
            {57, QStringLiteral("400")}, {66, QStringLiteral("05")},  {74, QStringLiteral(" 4:01.23")},
        };
        for (const auto& [x, text] : cells)
            QCOMPARE(c.textAt(11, x), text);
    }

    // 50 teams fill a page; the 51st opens page 2 with its number and "PAGE = 2";
    // the first record's competition code heads every page.
    void relayPaging_data()
    {
        QTest::addColumn<int>("teams");
        QTest::addColumn<int>("pages");
        QTest::newRow("50") << 50 << 1;
        QTest::newRow("51") << 51 << 2;
    }
    void relayPaging()
    {
        QFETCH(int, teams);
        QFETCH(int, pages);
        PrintFolder folder;
        for (int i = 1; i <= teams; ++i)
            addRelay(kTeam, i, {{QStringLiteral("大会コード"), i == 1 ? QStringLiteral("0000123") : QStringLiteral("0000999")}});
        makeCurrent(kTeam);
        RecordingCanvas c;
        PrintRelay(loadRelays(), PrintSelect::ReportTeamFromState(), c);
        QCOMPARE(newPages(c), pages - 1);
        // Team lines advance one row at a time from row 11, so the 50th team lands on row 60 and
        // the 51st opens page 2 at row 11.
        QCOMPARE(c.lines().back().row, pages == 1 ? 60.0 : 11.0);
        if (pages == 2) {
            // textOn also makes sure only one line sits at that spot on page 2.
            QCOMPARE(textOn(c, 2, 11, 6), QStringLiteral("51"));
            QCOMPARE(textOn(c, 2, 3 * 11.0 / 12, 0), sp(75) + QStringLiteral("PAGE = 2"));
            QCOMPARE(textOn(c, 2, 8 * 11.0 / 12, 0), sp(5) + QStringLiteral("大会ｺｰﾄﾞ= 0000123"));
        }
    }

    // A printer fault: the document is discarded and the failure raised under the
    // list's own source.
    void relayFault()
    {
        PrintFolder folder;
        addRelay(kTeam, 1);
        makeCurrent(kTeam);
        RecordingCanvas c;
        // With the canvas set to fail, PrintRelay must throw an AppError naming its own source,
        // and the canvas must end in the aborted state.
        c.failAtLine(14);
        try {
            PrintRelay(loadRelays(), PrintSelect::ReportTeamFromState(), c);
            QFAIL("no failure");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), QStringLiteral("FdEntrySub::PrintRelay"));
        }
        QVERIFY(c.aborted());
    }

    // Reading the entry file: records appended, header-only gives 0, a bad
    // SeqNo or a missing file fails under the reader's source.
    void readEntryFile()
    {
        PrintFolder folder;
        // The file is written as RIZARUTO.CSV and read back as Rizaruto.csv; the reader is
        // expected to find it despite the different case.
        const QString path = folder.file(QStringLiteral("RIZARUTO.CSV"));
        // The second line has #NULL# flags, which read back as null, and an empty registration
        // placeholder, which reads back as unset rather than null.
        writeEntryFile(path, {entryLine(1, quoted(flagsFor({1}))), entryLine(2, QStringLiteral("#NULL#"), QString())});
        std::vector<EntryRecord> r;
        QCOMPARE(Read_Rizaruto(r, folder.file(QStringLiteral("Rizaruto.csv"))), 2);
        QCOMPARE(r[0].SeqNo.integerValue(), 1);
        QCOMPARE(r[0].団体番号.textValue(), QStringLiteral("13001"));
        QVERIFY(r[1].大会申込.isNull());
        QVERIFY(r[1].登録番号.isUnset());

        writeEntryFile(path, {});
        std::vector<EntryRecord> none;
        // A file holding only its header line yields 0 records.
        QCOMPARE(Read_Rizaruto(none, path), 0);

        // The only unquoted ",1," in the line is the SeqNo, so this turns it into "x".
        writeEntryFile(path, {entryLine(1, quoted(flagsFor({1}))).replace(QStringLiteral(",1,"), QStringLiteral(",\"x\","))});
        try {
            Read_Rizaruto(none, path);
            QFAIL("no failure");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), QStringLiteral("FdEntrySub::Read_Rizaruto"));
        }
        try {
            Read_Rizaruto(none, folder.file(QStringLiteral("missing.csv")));
            QFAIL("no failure");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), QStringLiteral("FdEntrySub::Read_Rizaruto"));
        }
    }

    // The printed lines: running number padded on the right, the registration
    // number (seven blanks when there is none), the name and the marks; records
    // without a "1" take no line and no number.
    void entryFileLines()
    {
        PrintFolder folder;
        const QString path = folder.file(QStringLiteral("Rizaruto.csv"));
        // Five records: the relay only, which is listed; 24 blanks, not listed; a '1' at position
        // 24 only, listed with an empty matrix; events 1 and 7 with an empty registration number,
        // listed; and #NULL# flags, not listed. That gives 3.
        writeEntryFile(path, {entryLine(1, quoted(flagsFor({23}))), entryLine(2, quoted(QString(24, QLatin1Char(' ')))),
                              entryLine(3, quoted(QString(23, QLatin1Char(' ')) + QLatin1Char('1'))),
                              entryLine(4, quoted(flagsFor({1, 7})), QStringLiteral("\"\"")), entryLine(5, QStringLiteral("#NULL#"))});
        std::vector<EntryRecord> r;
        Read_Rizaruto(r, path);
        RecordingCanvas c;
        QCOMPARE(FdEntryPrint(QStringLiteral("渚水泳"), kTeam, r, c), 3);
        QVERIFY(ended(c));
        QCOMPARE(c.textAt(3, 0), sp(5) + QStringLiteral("チーム名称  : 渚水泳  (13001)"));
        // Running numbers are left-justified in four characters, and the records that are skipped
        // take no number.
        QCOMPARE(c.textAt(10, 2), QStringLiteral("1   "));
        QCOMPARE(c.textAt(10, 7), QStringLiteral("1234567"));
        QCOMPARE(c.textAt(10, 15), QStringLiteral("選手00001"));
        QCOMPARE(c.textAt(10, 32), EntryText::flagMatrix(flagsFor({23})));
        QCOMPARE(c.textAt(11, 2), QStringLiteral("2   "));
        QCOMPARE(c.textAt(11, 15), QStringLiteral("選手00003"));   // a "1" at 24 only: listed, no mark
        QCOMPARE(c.textAt(11, 32), QString(70, QLatin1Char(' ')));
        QCOMPARE(c.textAt(12, 7), sp(7));
    }

    void entryFileNumbersAndPages()
    {
        // Records are built directly. Only the registration number, the name and the flags for
        // event 3 are set; the other fields stay default, and the organisation name and number are
        // empty.
        std::vector<EntryRecord> r;
        for (int i = 1; i <= 1000; ++i)
            r.push_back({FieldValue::text(QStringLiteral("1234567")), {}, {}, {}, FieldValue::text(QStringLiteral("選手")), {}, {}, {},
                         {}, {}, {}, FieldValue::text(flagsFor({3})), {}, {}});
        PrintFolder folder;
        RecordingCanvas c;
        QCOMPARE(FdEntryPrint(QString(), QString(), r, c), 1000);
        // Rows start at 10, so number 9 falls on row 18 and number 10 on row 19. Page 1 holds 53
        // records, and the 54th opens page 2 at row 10 with "PAGE =  2" on row 0.75.
        QCOMPARE(textOn(c, 1, 18, 2), QStringLiteral("9   "));
        QCOMPARE(textOn(c, 1, 19, 2), QStringLiteral("10  "));
        QCOMPARE(textOn(c, 2, 10, 2), QStringLiteral("54  "));   // the 54th opens page 2
        QVERIFY(textOn(c, 2, 1.5 - 0.75, 0).endsWith(QStringLiteral("PAGE =  2")));
        // The last line drawn is the final record's matrix. Scanning column 2 forward leaves the
        // last number, "1000".
        QCOMPARE(c.lines().back().text, EntryText::flagMatrix(flagsFor({3})));
        QString last;
        for (const auto& l : c.lines())
            if (qAbs(l.column - 2) < 1e-6)
                last = l.text;
        QCOMPARE(last, QStringLiteral("1000"));
    }

    // The print button's work: nothing entered gives its notice and no document;
    // entries print under the organisation file's first name and number.
    void entryFileButton_data()
    {
        // Each case sets up a folder with an organisation file and the entry file. The heading
        // takes the name and number of the organisation file's first record, and a file without
        // one prints blanks around "()". The notice always carries the Information icon.
        QTest::addColumn<bool>("teamFile");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("heading");
        const QString done = QStringLiteral("競技会申し込み(ｴﾝﾄﾘｰ)ﾃﾞｰﾀ 一覧表 を印刷しました。");
        const QString none = QStringLiteral("競技会に参加する競技者はいません。");
        QTest::newRow("printed") << true << QStringList{entryLine(1, quoted(flagsFor({2})))} << done
                                 << sp(5) + QStringLiteral("チーム名称  : 渚水泳クラブ  (13001)");
        QTest::newRow("no organisation in the file") << false << QStringList{entryLine(1, quoted(flagsFor({2})))} << done
                                                      << sp(5) + QStringLiteral("チーム名称  :   ()");
        QTest::newRow("header only") << true << QStringList{} << none << QString();
        QTest::newRow("nobody entered") << true << QStringList{entryLine(1, quoted(QString(23, QLatin1Char(' '))))} << none << QString();
    }
    void entryFileButton()
    {
        QFETCH(bool, teamFile);
        QFETCH(QStringList, lines);
        QFETCH(QString, box);
        QFETCH(QString, heading);
        PrintFolder folder;
        const QString floppy = folder.file(QStringLiteral("floppy"));
        QDir().mkpath(floppy);
        QList<TeamRecord> teams;
        if (teamFile) {
            TeamRecord t;
            t.団体番号 = kTeam;
            t.団体名 = FieldValue::text(QStringLiteral("渚水泳クラブ"));
            teams << t;
        }
        if (teamFile) {
            MFileManager::FMWriteCSV_Team(teams, QDir(floppy).filePath(QStringLiteral("Teamdt.csv")));
        } else {
            // The header line alone.
            QFile f(QDir(floppy).filePath(QStringLiteral("TEAMDT.CSV")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QString header;
            // 85 quoted column names, "c0" to "c84", joined by commas; with no data line, the file
            // contains no organisation.
            for (int i = 0; i < 85; ++i)
                header += (i ? QStringLiteral(",") : QString()) + QStringLiteral("\"c%1\"").arg(i);
            f.write(header.toLatin1() + "\r\n");
        }
        writeEntryFile(QDir(floppy).filePath(QStringLiteral("RIZARUTO.csv")), lines);
        RecordingCanvas c;
        // The notice is returned rather than shown. When nothing is entered, no document is
        // started at all.
        const Notice r = PrintEntryFileList(floppy, c);
        QCOMPARE(r.text, box);
        QCOMPARE(r.icon, MsgBox::Information);
        if (heading.isEmpty()) {
            QVERIFY(!c.started());
        } else {
            QVERIFY(ended(c));
            QCOMPARE(c.textAt(3, 0), heading);
        }
    }
};

QTEST_MAIN(TestFdEntryLists)
#include "tst_fdentry_lists.moc"
