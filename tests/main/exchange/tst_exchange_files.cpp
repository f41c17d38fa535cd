// The six exchange files written from the database and read back, byte for byte
// against golden files written by hand from the format's rules.
#include "AppError.h"
#include "Clock.h"
#include "Database.h"
#include "ExchangeErrors.h"
#include "ExchangeFile.h"
#include "ExchangeFixture.h"
#include "ExchangeLayouts.h"
#include "ExchangeLoaders.h"
#include "MFileManager.h"
#include "ReadOnlyPath.h"
#include "RegistrationNumberFile.h"
#include "Sjis.h"
#include "TestSupport.h"
#include "Text.h"

#include <QDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using Fixture::fileBytes;
using Fixture::golden;
using Fixture::itemsText;
using Fixture::writeBytes;

namespace {

// Equal bytes, or a message naming the first line that differs (decoded).
bool sameBytes(const QByteArray& actual, const QByteArray& expected, QString* why)
{
    // Equal arrays pass at once. Otherwise both are split on LF alone, so each CR stays at the end
    // of its line, and a CR LF against a bare LF shows as a differing line.
    if (actual == expected)
        return true;
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    // The loop runs to the longer line count. QList::value gives an empty array past the end, so a
    // line missing on one side compares as empty. For example, with 3 actual lines and 4 expected,
    // index 3 compares an empty line against the fourth expected line.
    for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
        const QByteArray al = a.value(i), el = e.value(i);
        // A line that Sjis::decode cannot turn into text is shown as hex, so the message stays
        // readable for bytes outside the encoding.
        if (al != el) {
            *why = QStringLiteral("line %1 differs\n actual:   %2\n expected: %3")
                       .arg(i + 1)
                       .arg(Sjis::decode(al).value_or(QString::fromLatin1(al.toHex())),
                            Sjis::decode(el).value_or(QString::fromLatin1(el.toHex())));
            // Only the first differing line is reported; later differences are not looked at.
            return false;
        }
    }
    *why = QStringLiteral("sizes differ");
    // This is reached when every line matched and one array has one more trailing LF. "a" against
    // "a\n" splits into one piece and two pieces, and the missing piece reads as empty, equal to
    // the empty last piece.
    return false;
}

// The do/while(0) makes the macro a single statement, and why__ lives in its own block, so the
// macro can be used several times in one test function. QVERIFY2 ends the test with the message
// when the bytes differ.
#define COMPARE_BYTES(actual, expected)                                  \
    do {                                                                 \
        QString why__;                                                   \
        QVERIFY2(sameBytes((actual), (expected), &why__), qPrintable(why__)); \
    } while (0)

// QDir::Hidden also lists names starting with a dot, so a leftover file with such a name shows up
// in the checks below. Only files are listed, sorted by name.
QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Loads teams with default-built criteria. In the tests below this yields exactly the teams the
// fixtures inserted, in the order the later index-by-index checks rely on.
QList<TeamRecord> loadAllTeams()
{
    QList<TeamRecord> teams;
    MDBManager::DBMLoadTeams(teams, TeamCriteria{});
    return teams;
}

// Builds swimmer criteria for organisation 01123 with one (organisation, SeqNo) key per number
// given. keyed({1, 2}, 1) asks for athletes 1 and 2 under transfer mode 1.
SwimmerCriteria keyed(std::initializer_list<int> seqNos, qint16 transferMode)
{
    SwimmerCriteria c;
    c.団体番号 = QStringLiteral("01123");
    for (int s : seqNos)
        c.Keys.append({QStringLiteral("01123"), s});
    c.TransferMode = transferMode;
    return c;
}

} // namespace

// Each private slot is one test case. A slot ending in _data supplies rows, and the slot of the
// same name without the suffix runs once for each row, taking the row's values with QFETCH.
class TestExchangeFiles : public QObject {
    Q_OBJECT
private slots:
    // The golden files hold what the rules say about bytes, independent of the code.
    void goldenFilesCarryTheRulesBytes()
    {
        const QByteArray team = golden("teamdt_registration.csv");
        QVERIFY(team.contains("\"\xc5\xb7\xde\xbb\xcb\xde\xd9\x5c" "3F\"")); // ﾅｷﾞｻﾋﾞﾙ\3F
        QVERIFY(team.contains("5678\x81\x60" "9"));                          // ～ as 81 60
        QVERIFY(team.contains("\xfb\xfc"));                                   // 髙
        // The last record must end with its line end, too.
        QVERIFY(team.endsWith("\r\n"));
        // Three CR LF pairs and three LF bytes in all mean every LF belongs to a CR LF: the file
        // has no bare LF. That is one header line and two records.
        QCOMPARE(team.count("\r\n"), 3);
        QCOMPARE(team.count('\n'), 3);
    }

    void teamFileOfTheRegistrationSubmission()
    {
        TestFolder folder;
        Fixture::team01123();
        Fixture::teamUnnumbered();
        const QList<TeamRecord> teams = loadAllTeams();
        // Both fixtures' teams must load, so the count written and the golden file's two records
        // are checked against a known input.
        QCOMPARE(teams.size(), 2);
        const QString path = folder.file(QStringLiteral("Teamdt.csv"));
        // The writer returns the number of records it wrote; the header line is not counted.
        QCOMPARE(MFileManager::FMWriteCSV_Team(teams, path), 2);
        COMPARE_BYTES(fileBytes(path), golden("teamdt_registration.csv"));
    }

    // The competition-entry floppy writes every field by its value and leaves the
    // stored password code out (column 74 an empty text, in its place).
    void teamFileOfTheCompetitionEntryFloppy()
    {
        // The file is built here step by step from a raw query row, not through FMWriteCSV_Team:
        // the column list, a header line from those columns, one record from the row, then commit.
        TestFolder folder;
        Fixture::team01123();
        Fixture::teamUnnumbered();
        const QString path = folder.file(QStringLiteral("Teamdt.csv"));
        {
            Db db(DbFile::Main);
            Query q(db, QStringLiteral("SELECT * FROM 登録団体情報 WHERE 団体番号 = :no"));
            q.bind(QStringLiteral(":no"), QStringLiteral("01123")).exec();
            // The 01123 row must exist; if it does not, the test stops here instead of writing an
            // empty record.
            QVERIFY(q.next());
            ExchangeWriter w(path);
            w.setColumns(ExchangeLayout::TeamColumns());
            WriteExchangeLine(w, ExchangeLayout::HeaderItems(ExchangeLayout::TeamColumns()));
            WriteExchangeLine(w, ExchangeLayout::EntryFloppyTeamItems(q));
            w.commit();
        }
        COMPARE_BYTES(fileBytes(path), golden("teamdt_entry.csv"));
    }

    void swimmerFiles_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("transferMode");
        QTest::addColumn<bool>("withPrivate");
        QTest::addColumn<QString>("midYear");
        QTest::addColumn<QString>("goldenName");
        // Registration: transferred-out (3) and Null-marked (5) athletes stay out.
        QTest::newRow("registration, private data") << QList<int>{1, 2, 3, 5} << 1 << true << QString()
                                                    << QStringLiteral("krnmerdt_registration.csv");
        // The second row loads only athletes 1 and 2 under transfer mode 0, without private data,
        // and marks each of them as a mid-year transfer with "1".
        QTest::newRow("mid-year transfer without private data")
            << QList<int>{1, 2} << 0 << false << QStringLiteral("1") << QStringLiteral("krnmerdt_transfer.csv");
    }

    void swimmerFiles()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, transferMode);
        QFETCH(bool, withPrivate);
        QFETCH(QString, midYear);
        QFETCH(QString, goldenName);
        TestFolder folder;
        Fixture::swimmers();
        SwimmerCriteria c;
        c.団体番号 = QStringLiteral("01123");
        for (int k : keys)
            c.Keys.append({QStringLiteral("01123"), k});
        c.TransferMode = qint16(transferMode);
        QList<SwimmerRecord> list;
        // Both rows must load exactly two athletes. In the first row, keys 3 and 5 are asked for
        // and dropped by the load.
        QCOMPARE(MDBManager::DBMLoadSwimmers(list, c, withPrivate), 2);
        // A null midYear (the first row's QString()) leaves the records as loaded. A set value
        // replaces 期中異動 on every record before the write.
        if (!midYear.isNull())
            for (SwimmerRecord& r : list)
                r.期中異動 = FieldValue::text(midYear);
        const QString path = folder.file(QStringLiteral("Krnmerdt.csv"));
        QCOMPARE(MFileManager::FMWriteCSV_Swimmer(list, path), 2);
        // golden takes a C string, so the row's name is converted to UTF-8 first.
        COMPARE_BYTES(fileBytes(path), golden(goldenName.toUtf8().constData()));
    }

    // The entry file and the relay file straight from the rows, each field by its
    // column's kind: athletes of the organisation not transferred out with a "1" in
    // their entries; the organisation's relay teams.
    void entryAndRelayFiles()
    {
        TestFolder folder;
        Fixture::swimmers();
        Fixture::relays();
        Db db(DbFile::Main);
        const QString entryPath = folder.file(ExchangeLayout::EntryFile());
        {
            // ORDER BY rowid writes the athletes in the order they were inserted, which is the
            // order the golden file holds.
            Query q(db, QStringLiteral("SELECT * FROM 競技者情報 WHERE 団体番号 = :no ORDER BY rowid"));
            q.bind(QStringLiteral(":no"), QStringLiteral("01123")).exec();
            ExchangeWriter w(entryPath);
            WriteExchangeLine(w, ExchangeLayout::HeaderItems(ExchangeLayout::EntryColumns()));
            while (q.next()) {
                // A Null 異動済み excludes the row as well as "1" does. Only the first 23 characters
                // of 大会申込 are searched for a '1'. For example, "1   1" followed by 18 blanks is 23
                // characters holding a '1', so that row is written.
                if (q.isNull(QStringLiteral("異動済み")) || q.text(QStringLiteral("異動済み")) == QLatin1String("1") ||
                    !q.text(QStringLiteral("大会申込")).left(23).contains(QLatin1Char('1')))
                    continue;
                WriteExchangeLine(w, ExchangeLayout::RowItems(q, QStringLiteral("競技者情報"), ExchangeLayout::EntryColumns()));
            }
            w.commit();
        }
        // The relay file is written with the same database handle after the entry writer's block
        // has closed.
        COMPARE_BYTES(fileBytes(entryPath), golden("rizaruto.csv"));

        const QString relayPath = folder.file(ExchangeLayout::RelayFile());
        {
            // Relay teams are selected by organisation only; no row is skipped.
            Query q(db, QStringLiteral("SELECT * FROM リレーエントリー WHERE 団体番号 = :no ORDER BY rowid"));
            q.bind(QStringLiteral(":no"), QStringLiteral("01123")).exec();
            ExchangeWriter w(relayPath);
            WriteExchangeLine(w, ExchangeLayout::HeaderItems(ExchangeLayout::RelayColumns()));
            while (q.next())
                WriteExchangeLine(w, ExchangeLayout::RowItems(q, QStringLiteral("リレーエントリー"), ExchangeLayout::RelayColumns()));
            w.commit();
        }
        COMPARE_BYTES(fileBytes(relayPath), golden("relayent.csv"));

        // Read back by count: SeqNo and チーム番号 are numbers, Nulls come back as Null.
        ExchangeReader entries(entryPath);
        // The reader works by item count, not by line. This first call takes the header line's
        // fourteen items and drops them.
        entries.readItems(14);
        const QList<FieldValue> first = entries.readItems(14);
        QCOMPARE(first[2], FieldValue::integer(1));
        // The entries text comes back whole at 23 characters, its trailing blanks kept, not
        // trimmed.
        QCOMPARE(first[11], FieldValue::text(QStringLiteral("1   1") + QString(18, QLatin1Char(' '))));
        const QList<FieldValue> second = entries.readItems(14);
        QVERIFY(second[0].isNull());
        // After two records the reader is at the end, so the filter above let exactly two athletes
        // through.
        QVERIFY(entries.atEnd());
        ExchangeReader relaysBack(relayPath);
        // Relay records are sixteen items long; the header's sixteen are read and dropped first.
        relaysBack.readItems(16);
        const QList<FieldValue> team = relaysBack.readItems(16);
        QCOMPARE(team[2], FieldValue::integer(1));
        QVERIFY(team[3].isNull());
    }

    void versionFile_data()
    {
        QTest::addColumn<bool>("withTeamArg");
        QTest::addColumn<QString>("goldenName");
        // The two rows differ only in the flag passed to WriteKrnVerDat, each against its own
        // golden file.
        QTest::newRow("normal") << false << QStringLiteral("krnverdat.txt");
        QTest::newRow("started with an organisation number") << true << QStringLiteral("krnverdat_prf.txt");
    }

    void versionFile()
    {
        QFETCH(bool, withTeamArg);
        QFETCH(QString, goldenName);
        TestFolder folder;
        // The clock is fixed so that any time the writer takes from Clock is the same on every run
        // and matches the golden file.
        Clock::setFixed(QDateTime(QDate(2002, 5, 10), QTime(14, 30)));
        // An older file in another case is replaced.
        writeBytes(folder.file(QStringLiteral("KRNVERDAT.TXT")), QByteArray(300, 'x'));
        // The folder is passed with a trailing '/', and the writer puts its own file name after
        // it.
        MFileManager::WriteKrnVerDat(folder.path() + QLatin1Char('/'), withTeamArg);
        COMPARE_BYTES(fileBytes(folder.file(QStringLiteral("KrnVerDat.txt"))), golden(goldenName.toUtf8().constData()));
        QVERIFY(!filesIn(folder.path()).contains(QStringLiteral("KRNVERDAT.TXT")));
    }

    void teamFileReadsBack()
    {
        TestFolder folder;
        Fixture::team01123();
        Fixture::teamUnnumbered();
        const QList<TeamRecord> loaded = loadAllTeams();
        const QString path = folder.file(QStringLiteral("Teamdt.csv"));
        // The golden bytes are read, not the writer's own output, so the reading is tested apart
        // from the writing.
        writeBytes(path, golden("teamdt_registration.csv"));
        // The list is filled from index 0: what it held before is not kept after it.
        QList<TeamRecord> read(3);
        // The read returns 2, and the three default records held before are cut to the two read.
        QCOMPARE(MFileManager::FMReadCSV_Team(read, path), 2);
        QCOMPARE(read.size(), 2);
        // Every record read must give the same item texts as the team loaded from the database at
        // the same index, so file order and load order must agree.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(itemsText(MFileManager::TeamItems(read[i])), itemsText(MFileManager::TeamItems(loaded[i])));
        const TeamRecord& t = read[1];
        // The unnumbered team comes first, and its number comes back as five blanks, not trimmed.
        QCOMPARE(read[0].団体番号, QStringLiteral("     "));
        QCOMPARE(t.種別, (std::array<QString, 6>{QStringLiteral("1"), QStringLiteral(" "), QStringLiteral("1"),
                                                   QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")}));
        // The first team's second 種別 slot comes back empty, not as the single blank the second
        // team carries there.
        QCOMPARE(read[0].種別[1], QString());
        QCOMPARE(t.登録費[3], FieldValue::text(QStringLiteral("400"))); // 大 in slot 4
        QCOMPARE(t.登録費[4], FieldValue::text(QStringLiteral("500"))); // 専 in slot 5
        // A comma inside a quoted field stays part of the text and does not split the field.
        QCOMPARE(t.競連絡[2], FieldValue::text(QStringLiteral("東京都港区1-2, 3F")));
        // Leading and trailing blanks inside a field are kept.
        QCOMPARE(t.競連絡[3], FieldValue::text(QStringLiteral("  前後に空白  ")));
        // The backslash comes back as a plain character, not as an escape.
        QCOMPARE(t.代表[3], FieldValue::text(QStringLiteral("ﾅｷﾞｻﾋﾞﾙ\\3F")));
        QCOMPARE(t.代表[4], FieldValue::text(QStringLiteral("03-1234-5678～9")));
        // FieldValue tells unset from Null from text. The sixth 代表 slot is unset, while 水連絡[0] is
        // Null.
        QVERIFY(t.代表[5].isUnset());
        QVERIFY(t.水連絡[0].isNull());
        QCOMPARE(t.申請ステータス, qint16(0));
        // In the registration file the dates come back as texts in "yyyy/MM/dd hh:mm:ss" form; the
        // export date is empty.
        QCOMPARE(t.登録日付, QStringLiteral("2002/04/23 10:05:00"));
        QCOMPARE(t.エクスポート日付, QString());

        // The entry floppy's file carries dates as dates; the reader makes texts of them.
        writeBytes(path, golden("teamdt_entry.csv"));
        QList<TeamRecord> entry;
        // The entry-floppy file holds the one 01123 team written in
        // teamFileOfTheCompetitionEntryFloppy.
        QCOMPARE(MFileManager::FMReadCSV_Team(entry, path), 1);
        QCOMPARE(entry[0].登録日付, QStringLiteral("2002/04/23 10:05:00"));
        QCOMPARE(entry[0].エクスポート日付, QStringLiteral("2002/04/20 09:00:00"));
        // Column 74, written as an empty text, comes back as an empty text, not as Null or unset.
        QCOMPARE(entry[0].機密保護, FieldValue::text(QString()));
    }

    void swimmerFileReadsBack()
    {
        TestFolder folder;
        Fixture::swimmers();
        QList<SwimmerRecord> loaded;
        // The same athletes, 1 and 2, as the registration golden file, loaded with private data
        // for the item-by-item comparison.
        MDBManager::DBMLoadSwimmers(loaded, keyed({1, 2}, 1), true);
        const QString path = folder.file(QStringLiteral("Krnmerdt.csv"));
        writeBytes(path, golden("krnmerdt_registration.csv"));
        // One default record is held before the read; it is replaced, not kept in front of the two
        // read.
        QList<SwimmerRecord> read{SwimmerRecord{}};
        QCOMPARE(MFileManager::FMReadCSV_Swimmer(read, path), 2);
        QCOMPARE(read.size(), 2);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(itemsText(MFileManager::SwimmerItems(read[i])), itemsText(MFileManager::SwimmerItems(loaded[i])));
        const SwimmerRecord& s1 = read[0];
        QCOMPARE(s1.SeqNo, 1);
        QCOMPARE(s1.団体番号, QStringLiteral("01123"));
        // Long-course times come back as 8-character texts, right-aligned with blanks: "   28.50"
        // and " 1:02.10". A slot with no time, such as index 21, is eight blanks.
        QCOMPARE(s1.長水TIME[0], FieldValue::text(QStringLiteral("   28.50")));
        QCOMPARE(s1.長水TIME[1], FieldValue::text(QStringLiteral(" 1:02.10")));
        QCOMPARE(s1.長水TIME[21], FieldValue::text(QStringLiteral("        ")));
        // Every short-course time in this file is Null.
        for (const FieldValue& v : s1.短水TIME)
            QVERIFY(v.isNull());
        QCOMPARE(s1.選手種目[2], FieldValue::text(QStringLiteral("1")));
        QCOMPARE(s1.状管理Ｗ, FieldValue::text(QStringLiteral("W1")));
        // Unlike the team reader, the swimmer reader gives dates as date-time values, not texts.
        QCOMPARE(s1.登録日付, FieldValue::dateTime(QDate(2002, 4, 23), QTime(10, 5)));
        QCOMPARE(s1.大会申込, FieldValue::text(QString())); // entries never travel
        QCOMPARE(s1.申請ステータス, qint16(2));
        // Columns the file does not carry come back unset.
        QVERIFY(s1.エクスポート日付.isUnset());
        QVERIFY(s1.異動済み.isUnset());
        QCOMPARE(s1.予備２０, FieldValue::text(QStringLiteral("予備")));
        const SwimmerRecord& s2 = read[1];
        // The second athlete has no registration number: Null, not an empty text.
        QVERIFY(s2.登録番号.isNull());
        QCOMPARE(s2.選手種目[1], FieldValue::text(QString()));
        QCOMPARE(s2.長水TIME[5], FieldValue::text(QString()));
        // A date written without a time comes back with the date only.
        QCOMPARE(s2.登録日付, FieldValue::dateTime(QDate(2002, 5, 1)));

        // Without private data those columns come back unset, the times empty texts.
        writeBytes(path, golden("krnmerdt_transfer.csv"));
        QList<SwimmerRecord> transfer;
        QCOMPARE(MFileManager::FMReadCSV_Swimmer(transfer, path), 2);
        QVERIFY(transfer[0].選手EMID.isUnset());
        QVERIFY(transfer[0].自宅[1].isUnset());
        QVERIFY(transfer[0].機密保護.isUnset());
        // Without private data a time comes back as an empty text, not as the blanks of the
        // registration file.
        QCOMPARE(transfer[0].長水TIME[0], FieldValue::text(QString()));
        QCOMPARE(transfer[0].期中異動, FieldValue::text(QStringLiteral("1")));
    }

    // A record cut short ends the file inside a record: input past end, under the
    // reader's source, the records before it kept.
    void truncatedRecord_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray full = golden("krnmerdt_registration.csv");
        // The search starts at size − 3, so it passes over the final CR LF and finds the line end
        // before the last line; + 2 is where the last line starts. For example, in a 1000-byte
        // file whose last CR LF sits at 998, the search from 997 might find 500, giving 502. Forty
        // bytes of the last line are then kept.
        const qsizetype lastLine = full.lastIndexOf("\r\n", full.size() - 3) + 2;
        QTest::newRow("file cut inside the last line") << full.left(lastLine + 40);
        // The first record line loses its last item: it takes one from the next line,
        // and the file ends one item short.
        QByteArray shortLine = full;
        // The first CR LF ends the header, and the search after it finds the line end of the first
        // record.
        const qsizetype firstEnd = shortLine.indexOf("\r\n", shortLine.indexOf("\r\n") + 2);
        const qsizetype lastComma = shortLine.lastIndexOf(',', firstEnd);
        // The bytes from the last comma up to the CR LF are removed, so "…,A,B\r\n" becomes
        // "…,A\r\n": the item and its comma go, and the line end stays.
        shortLine.remove(lastComma, firstEnd - lastComma);
        QTest::newRow("a line one item short") << shortLine;
    }

    void truncatedRecord()
    {
        QFETCH(QByteArray, bytes);
        TestFolder folder;
        const QString path = folder.file(QStringLiteral("Krnmerdt.csv"));
        writeBytes(path, bytes);
        // Three default records are held before the read. After the error only the first record,
        // SeqNo 1, remains in both rows.
        QList<SwimmerRecord> read(3); // held before: not kept past the records read
        // errorOf runs the lambda and gives back the AppError raised inside it.
        const AppError e = errorOf([&] { MFileManager::FMReadCSV_Swimmer(read, path); });
        QCOMPARE(e.number(), ExchangeError::InputPastEnd);
        QCOMPARE(e.source(), QStringLiteral("MFileManager::FMReadCSV_Swimmer"));
        QCOMPARE(read.size(), 1);
        QCOMPARE(read[0].SeqNo, 1);
    }

    void headerOnlyEmptyAndMissingFiles()
    {
        TestFolder folder;
        const QString team = folder.file(QStringLiteral("Teamdt.csv"));
        const QString swimmer = folder.file(QStringLiteral("Krnmerdt.csv"));
        writeBytes(team, golden("teamdt_header_only.csv"));
        writeBytes(swimmer, golden("krnmerdt_header_only.csv"));
        QList<TeamRecord> teams{TeamRecord{}};
        QList<SwimmerRecord> swimmers{SwimmerRecord{}};
        QCOMPARE(MFileManager::FMReadCSV_Team(teams, team), 0);
        QCOMPARE(MFileManager::FMReadCSV_Swimmer(swimmers, swimmer), 0);
        // With no records read, each list keeps the one default entry it held, unlike the reads
        // above, where entries past the records read are dropped.
        QCOMPARE(teams.size(), 1);
        QCOMPARE(swimmers.size(), 1);

        // A file with no bytes at all, not even a header, is not read as zero records; it raises
        // input past end.
        writeBytes(team, QByteArray());
        const AppError empty = errorOf([&] { MFileManager::FMReadCSV_Team(teams, team); });
        QCOMPARE(empty.number(), ExchangeError::InputPastEnd);
        QCOMPARE(empty.source(), QStringLiteral("MFileManager::FMReadCSV_Team"));
        QFile::remove(team);
        const AppError missing = errorOf([&] { MFileManager::FMReadCSV_Team(teams, team); });
        QCOMPARE(missing.number(), ExchangeError::FileNotFound);
        QCOMPARE(missing.source(), QStringLiteral("MFileManager::FMReadCSV_Team"));
        // The failed read must not create the file it looked for.
        QVERIFY(!QFileInfo::exists(team));
    }

    void caseVariantFileNameIsFound()
    {
        TestFolder folder;
        // Upper-case and mixed-case names on disk, to be found when asked for under the usual
        // names.
        writeBytes(folder.file(QStringLiteral("TEAMDT.CSV")), golden("teamdt_registration.csv"));
        writeBytes(folder.file(QStringLiteral("KrnmerDT.CSV")), golden("krnmerdt_registration.csv"));
        QList<TeamRecord> teams;
        QList<SwimmerRecord> swimmers;
        QCOMPARE(MFileManager::FMReadCSV_Team(teams, folder.file(QStringLiteral("Teamdt.csv"))), 2);
        QCOMPARE(MFileManager::FMReadCSV_Swimmer(swimmers, folder.file(QStringLiteral("Krnmerdt.csv"))), 2);
    }

    // Writing over an older file in another case leaves only the new file, whole.
    void writingReplacesTheOldFileWhole()
    {
        TestFolder folder;
        Fixture::team01123();
        Fixture::teamUnnumbered();
        // The old file holds the golden bytes twice, so any old bytes left after the new
        // one-record content would show in the line count.
        const QByteArray old = golden("teamdt_registration.csv") + golden("teamdt_registration.csv");
        writeBytes(folder.file(QStringLiteral("TEAMDT.CSV")), old);
        QList<TeamRecord> teams = loadAllTeams();
        teams.removeFirst();
        QCOMPARE(MFileManager::FMWriteCSV_Team(teams, folder.file(QStringLiteral("Teamdt.csv"))), 1);
        QVERIFY(!filesIn(folder.path()).contains(QStringLiteral("TEAMDT.CSV")));
        const QByteArray written = fileBytes(folder.file(QStringLiteral("Teamdt.csv")));
        // Two CR LF pairs are the header and the one team left after removeFirst; nothing of the
        // doubled old file remains.
        QCOMPARE(written.count("\r\n"), 2);
        QVERIFY(written.startsWith(golden("teamdt_header_only.csv")));
    }

    void emptyListWritesNoFile()
    {
        TestFolder folder;
        const QString team = folder.file(QStringLiteral("Teamdt.csv"));
        // The old bytes must survive: an empty list returns 0 without touching the existing file
        // or creating a new one.
        writeBytes(team, "old");
        QCOMPARE(MFileManager::FMWriteCSV_Team({}, team), 0);
        QCOMPARE(MFileManager::FMWriteCSV_Swimmer({}, folder.file(QStringLiteral("Krnmerdt.csv"))), 0);
        QCOMPARE(fileBytes(team), QByteArray("old"));
        QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("Krnmerdt.csv"))));
    }

    // A text the file cannot carry stops the write before the file is touched; the
    // message names the record and the column.
    void unwritableTextLeavesTheOldFile()
    {
        TestFolder folder;
        Fixture::swimmers();
        QList<SwimmerRecord> list;
        MDBManager::DBMLoadSwimmers(list, keyed({1, 2}, 1), true);
        // Double quotes inside the katakana name make a text the file cannot carry.
        list[1].氏名カナ = FieldValue::text(QStringLiteral("ｽｽﾞｷ \"ﾊﾅｺ\""));
        const QString path = folder.file(QStringLiteral("Krnmerdt.csv"));
        writeBytes(path, "old");
        const AppError e = errorOf([&] { MFileManager::FMWriteCSV_Swimmer(list, path); });
        QCOMPARE(e.number(), ExchangeError::InvalidCall);
        QCOMPARE(e.source(), QStringLiteral("MFileManager::FMWriteCSV_Swimmer"));
        // The athlete by organisation, name and SeqNo, the column by its name.
        QCOMPARE(e.description(), QStringLiteral("団体番号 %1 の競技者「%2」(SeqNo 2) の「氏名カナ」に、"
                                                 "ファイルに書き出せない文字 \" (ダブルクォーテーション)があります。")
                                      .arg(list[1].団体番号, Text::trim(list[1].氏名漢字.toText())));
        // The name must not be blank, so that the expected message above really names an athlete.
        QVERIFY(!Text::trim(list[1].氏名漢字.toText()).isEmpty());
        QCOMPARE(fileBytes(path), QByteArray("old"));
        // No name containing ".Krnmerdt" may be left in the folder after the refused write.
        QVERIFY(!filesIn(folder.path()).join(QLatin1Char(' ')).contains(QStringLiteral(".Krnmerdt")));
    }

    // The organisation file names the organisation by number and name.
    void unwritableTextOfTheTeam()
    {
        TestFolder folder;
        Fixture::team01123();
        QList<TeamRecord> teams = loadAllTeams();
        // The team message, unlike the athlete message, quotes the refused character itself inside
        // 「」.
        teams[0].略称 = FieldValue::text(QStringLiteral("ナギサ\u301C"));
        const AppError e = errorOf([&] { MFileManager::FMWriteCSV_Team(teams, folder.file(QStringLiteral("Teamdt.csv"))); });
        QCOMPARE(e.number(), ExchangeError::InvalidCall);
        QCOMPARE(e.description(), QStringLiteral("団体番号 01123「%1」 の「略称」に、ファイルに書き出せない文字「\u301C」があります。")
                                      .arg(Text::trim(teams[0].団体名.toText())));
        QVERIFY(!Text::trim(teams[0].団体名.toText()).isEmpty());
        // The refused write must create no file when none existed before.
        QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("Teamdt.csv"))));
    }

    // A text longer than a field holds (255 characters: no reader of the files takes
    // a longer item, and the page's save refuses it alike) stops the write before
    // the file is touched, the record and the column named; 255 characters of any
    // width are written.
    void textLongerThanAFieldRefused_data()
    {
        QTest::addColumn<QString>("shortName");
        QTest::addColumn<QString>("refusal");
        // Length is counted in characters, whatever their width: 255 full-width or mixed
        // characters pass, while 256 half-width or 300 full-width characters are refused with
        // their count.
        QTest::newRow("255 full-width") << QString(255, QChar(0x30A2)) << QString();
        QTest::newRow("255 half- and full-width") << QString(200, QLatin1Char('x')) + QString(55, QChar(0x5C71)) << QString();
        QTest::newRow("256 half-width") << QString(256, QLatin1Char('x'))
                                        << QStringLiteral("の値が長すぎます。(256 文字、最大 255 文字)");
        QTest::newRow("300 full-width") << QString(300, QChar(0x30A2))
                                        << QStringLiteral("の値が長すぎます。(300 文字、最大 255 文字)");
    }
    void textLongerThanAFieldRefused()
    {
        QFETCH(QString, shortName);
        QFETCH(QString, refusal);
        TestFolder folder;
        Fixture::team01123();
        QList<TeamRecord> teams = loadAllTeams();
        teams[0].略称 = FieldValue::text(shortName);
        const QString path = folder.file(QStringLiteral("Teamdt.csv"));
        // An empty refusal marks a row that must write one record and read the short name back
        // unchanged.
        if (refusal.isEmpty()) {
            QCOMPARE(MFileManager::FMWriteCSV_Team(teams, path), 1);
            QList<TeamRecord> read;
            MFileManager::FMReadCSV_Team(read, path);
            QCOMPARE(read[0].略称.textValue(), shortName);
            return;
        }
        writeBytes(path, "old");
        const AppError e = errorOf([&] { MFileManager::FMWriteCSV_Team(teams, path); });
        QCOMPARE(e.number(), ExchangeError::InvalidCall);
        // The length message adds a CR LF and a second sentence after the reason.
        QCOMPARE(e.description(), QStringLiteral("団体番号 01123「%1」 の「略称」%2\r\n短くしてから書き出してください。")
                                      .arg(Text::trim(teams[0].団体名.toText()), refusal));
        QCOMPARE(fileBytes(path), QByteArray("old"));
    }

    // A write that fails part-way (the disk full) leaves no partial file under the
    // final name and no temporary file; the older file stays as it was.
    void failedWriteLeavesNoPartialFile()
    {
        TestFolder folder;
        Fixture::team01123();
        const QList<TeamRecord> teams = loadAllTeams();
        const QString target = folder.file(QStringLiteral("out"));
        // The write goes into a subfolder of its own, so the listing below sees only this test's
        // files.
        QVERIFY(QDir().mkpath(target));
        const QString path = target + QStringLiteral("/Teamdt.csv");
        writeBytes(path, "old");

        // SIGXFSZ is ignored, so writing past the file-size limit fails the write call instead of
        // ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        // The soft limit is lowered to 600 bytes; the saved limits are put back right after the
        // call, before any check can stop the test.
        small.rlim_cur = 600; // less than the header line
        setrlimit(RLIMIT_FSIZE, &small);
        const AppError full = errorOf([&] { MFileManager::FMWriteCSV_Team(teams, path); });
        setrlimit(RLIMIT_FSIZE, &saved);
        QCOMPARE(full.number(), ExchangeError::DiskFull);
        QCOMPARE(full.source(), QStringLiteral("MFileManager::FMWriteCSV_Team"));
        // The listing shows the old file as the only one: no temporary file is left beside it.
        QCOMPARE(filesIn(target), QStringList{QStringLiteral("Teamdt.csv")});
        QCOMPARE(fileBytes(path), QByteArray("old"));

        // A folder that does not exist.
        const AppError nowhere =
            errorOf([&] { MFileManager::FMWriteCSV_Team(teams, folder.file(QStringLiteral("nowhere/Teamdt.csv"))); });
        QCOMPARE(nowhere.number(), ExchangeError::PathNotFound);
    }

    void readOnlyFolderIsRefused()
    {
        TestFolder folder;
        const QString target = folder.file(QStringLiteral("ro"));
        QVERIFY(QDir().mkpath(target));
        const ReadOnlyPath readOnly(target);
        // If the folder cannot be made read-only, the check below would prove nothing, so the test
        // stops here.
        QVERIFY2(readOnly.made(), "the folder could not be made read-only");
        const AppError e = errorOf([&] { MFileManager::WriteKrnVerDat(target, false); });
        QCOMPARE(e.number(), ExchangeError::PermissionDenied);
        QCOMPARE(e.source(), QStringLiteral("MFileManager::WriteKrnVerDat"));
        // The refused write leaves the folder empty.
        QVERIFY(filesIn(target).isEmpty());
    }

    void registrationNumberFile()
    {
        TestFolder folder;
        // The file is stored under an upper-case name and read under mixed case below.
        const QString path = folder.file(QStringLiteral("KAIRONNO.TXT"));
        writeBytes(path, golden("kaironno.txt"));
        const auto records = RegistrationNumberFile::Read(folder.file(QStringLiteral("Kaironno.txt")));
        QCOMPARE(records.size(), 3);
        QCOMPARE(records[0].key, QStringLiteral("ﾔﾏﾀﾞﾀﾛｳ 1990/01/15       "));
        QCOMPARE(records[0].number, QStringLiteral("1234567"));
        QVERIFY(records[0].complete);
        // The full-width blank between the two names is kept inside the key.
        QCOMPARE(records[1].key, QStringLiteral("ｽｽﾞｷ　ﾊﾅｺ19921201        "));
        // The number without its half-width blanks: blank, the record carries none.
        QCOMPARE(records[1].number, QString());
        // The last record lacks only its line end: its fields are all there.
        QCOMPARE(records[2].number, QStringLiteral("7654321"));
        QVERIFY(records[2].complete);
    }

    void registrationNumberRecordCount_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("lastComplete");
        QTest::newRow("empty") << 0 << 0 << true;
        // Each record is 45 bytes (36 blanks, 7 digits, CR LF), so ten records are 450 bytes. At
        // 448 only the last CR LF is missing and the record is still complete. At 447 the number's
        // last digit is gone as well.
        QTest::newRow("ten records") << 450 << 10 << true;
        QTest::newRow("last without line end") << 448 << 10 << true;
        QTest::newRow("last cut inside its number") << 447 << 10 << false;
        QTest::newRow("one byte after the last line end") << 451 << 10 << true;
        QTest::newRow("half a record more") << 495 << 11 << true;
        // 473 is ten records plus 23 bytes, and those 23 bytes count as an eleventh, incomplete
        // record. The row with 451 shows that a single byte past the last line end makes no
        // record.
        QTest::newRow("a short last record") << 473 << 11 << false;
    }

    void registrationNumberRecordCount()
    {
        QFETCH(int, bytes);
        QFETCH(int, records);
        QFETCH(bool, lastComplete);
        TestFolder folder;
        QByteArray one = QByteArray(36, ' ') + "1234567\r\n";
        QByteArray data;
        // Whole 45-byte records are appended until the size is reached or passed, and left(bytes)
        // then cuts the data to the exact size.
        while (data.size() < bytes)
            data += one;
        const QString path = folder.file(QStringLiteral("Kaironno.txt"));
        writeBytes(path, data.left(bytes));
        const auto read = RegistrationNumberFile::Read(path);
        QCOMPARE(read.size(), records);
        if (records > 0)
            QCOMPARE(read.last().complete, lastComplete);
    }

    // The number as the layout gives it: without its leading and trailing half-width
    // blanks (a full-width blank is data).
    void registrationNumberIsTrimmed_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("number");
        QTest::newRow("whole") << QByteArray("1234567") << QStringLiteral("1234567");
        QTest::newRow("trailing blanks") << QByteArray("12345  ") << QStringLiteral("12345");
        QTest::newRow("leading blanks") << QByteArray("  34567") << QStringLiteral("34567");
        QTest::newRow("blank") << QByteArray("       ") << QString();
        QTest::newRow("full-width blank stays") << QByteArray("\x81\x40" "12345") << QStringLiteral("\u300012345");
    }
    void registrationNumberIsTrimmed()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, number);
        TestFolder folder;
        const QString path = folder.file(QStringLiteral("Kaironno.txt"));
        // A second, ordinary record follows, to show that the trimmed field does not shift the
        // next record.
        writeBytes(path, QByteArray(36, ' ') + field + "\r\n" + QByteArray(36, ' ') + "7654321\r\n");
        const auto read = RegistrationNumberFile::Read(path);
        QCOMPARE(read.size(), 2);
        QCOMPARE(read[0].number, number);
        QCOMPARE(read[1].number, QStringLiteral("7654321"));
    }

    // Records before the last must end in CR LF: a file whose lines end in LF alone
    // (44-byte records) or one with a record of another length is refused whole,
    // with the file and the first record out of place named.
    void registrationNumberRecordsOutOfPlace_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("record");
        // One record is 45 bytes: 5 zeros, a 25-byte key, 6 blanks, 7 digits and CR LF.
        const QByteArray good = QByteArray(5, '0') + QByteArray("YAMADATAROU19900115").leftJustified(25, ' ') +
                                QByteArray(6, ' ') + "1234567\r\n";
        QByteArray lfOnly = good;
        // With bare LF the records are 44 bytes, so the first record is already out of place.
        lfOnly.replace("\r\n", "\n");
        QTest::newRow("line ends of LF alone") << lfOnly + lfOnly + lfOnly << 1;
        QByteArray longer = good;
        // One inserted byte makes the second record 46 bytes long; it is the one named.
        longer.insert(10, 'x');
        QTest::newRow("second record a byte longer") << good + longer + good + good << 2;
        QByteArray crOnly = good;
        // chop drops the LF, leaving the third record 44 bytes long and ending in CR alone.
        crOnly.chop(1);
        QTest::newRow("third record ends in CR alone") << good + good + crOnly + good << 3;
    }
    void registrationNumberRecordsOutOfPlace()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, record);
        TestFolder folder;
        const QString path = folder.file(QStringLiteral("Kaironno.txt"));
        writeBytes(path, data);
        const AppError e = errorOf([&] { RegistrationNumberFile::Read(path); });
        QCOMPARE(e.number(), ExchangeError::BadRecordLength);
        // The path is named in the platform's native separators, and the record by its 1-based
        // number.
        QCOMPARE(e.description(), QStringLiteral("%1 の %2 行目が改行（CR LF）で終わっていません。"
                                                 "登録番号ファイルの 1 行は、改行を含めて 45 バイトです。")
                                      .arg(QDir::toNativeSeparators(path))
                                      .arg(record));
        QCOMPARE(e.source(), QStringLiteral("RegistrationNumberFile::Read"));
    }

    void missingRegistrationNumberFileIsAnError()
    {
        TestFolder folder;
        const QString path = folder.file(QStringLiteral("Kaironno.txt"));
        const AppError e = errorOf([&] { RegistrationNumberFile::Read(path); });
        QCOMPARE(e.number(), ExchangeError::FileNotFound);
        QCOMPARE(e.source(), QStringLiteral("RegistrationNumberFile::Read"));
        // A missing file is reported as not found, and the read does not create it.
        QVERIFY(!QFileInfo::exists(path));
    }
};

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestExchangeFiles)
#include "tst_exchange_files.moc"
