// The competition-entry floppy written from the database: the organisation file,
// the entry file and the relay file byte for byte against golden files written by
// hand, the counts of the entries, and the exports that must leave the folder as
// it was.
#include "EntryFilesFixture.h"

#include "ExchangeErrors.h"
#include "FdEntrySub.h"
#include "TeamFilter.h"
#include "StagedFiles.h"

#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace EntryFiles;
using Fixture::fileBytes;
using Fixture::golden;
using Fixture::writeBytes;

namespace {

QString floppy(const TestFolder& f)
{
    const QString dir = f.file(QStringLiteral("floppy"));
    QDir().mkpath(dir);
    return dir;
}

QString in(const QString& dir, const char* name) { return QDir(dir).filePath(QString::fromUtf8(name)); }

// Old files that an export must replace whole or leave as they are.
void oldFiles(const QString& dir)
{
    writeBytes(in(dir, "Teamdt.csv"), "old team");
    writeBytes(in(dir, "RIZARUTO.csv"), "old entries");
    writeBytes(in(dir, "RELAYENT.csv"), "old relays");
}

void verifyOldFiles(const QString& dir)
{
    QCOMPARE(filesIn(dir), (QStringList{QStringLiteral("RELAYENT.csv"), QStringLiteral("RIZARUTO.csv"), QStringLiteral("Teamdt.csv")}));
    QCOMPARE(fileBytes(in(dir, "Teamdt.csv")), QByteArray("old team"));
    QCOMPARE(fileBytes(in(dir, "RIZARUTO.csv")), QByteArray("old entries"));
    QCOMPARE(fileBytes(in(dir, "RELAYENT.csv")), QByteArray("old relays"));
}

void execute(const QString& sql, const QVariantMap& values = {})
{
    Db db(DbFile::Main);
    db.execute(sql, values);
}

} // namespace

class TestEntryFiles : public QObject {
    Q_OBJECT
private slots:
    void entryExport_data()
    {
        QTest::addColumn<QString>("teamNo");
        QTest::addColumn<QString>("teamGolden");
        QTest::addColumn<QString>("entryGolden");
        QTest::addColumn<int>("swimmers");
        QTest::addColumn<QString>("counts");
        QTest::newRow("one organisation") << QStringLiteral("01123") << QStringLiteral("teamdt_01123.csv")
                                          << QStringLiteral("rizaruto_01123.csv") << 8
                                          << QStringLiteral("M1=1 A1=2 M5=1 A5=1 A22=1 RW=1 RA=2 T=6");
    }

    // The two files in place of older ones (one of them in another letter case);
    // the relay file beside them is left alone. The counts rise athlete by athlete.
    void entryExport()
    {
        QFETCH(QString, teamNo);
        QFETCH(QString, teamGolden);
        QFETCH(QString, entryGolden);
        QFETCH(int, swimmers);
        QFETCH(QString, counts);
        TestFolder folder;
        all();
        const QString dir = floppy(folder);
        writeBytes(in(dir, "TEAMDT.CSV"), QByteArray(4000, 'x'));
        writeBytes(in(dir, "RELAYENT.csv"), "relays of an earlier export");

        // The fixture's athletes 2 and 8 lack a school category (8 a kana name and a
        // sex too): the button's checked export stops there; the writers write every
        // row they are given.
        {
            const QString checked = folder.file(QStringLiteral("checked"));
            QDir().mkpath(checked);
            const FdEntrySub::CheckedExport check = FdEntrySub::ExportCheckedEntries(checked, teamNo, {});
            QVERIFY(!check.written);
            QVERIFY(check.notice.text.endsWith(s("性別　不明 (性別なし, 1991/02/02): 氏名カナ、性別、学種")));
        }
        int read = -1;
        QStringList steps;
        FdEntrySub::EntryView view;
        view.swimmers = [&](int n) { read = n; };
        view.counts = [&](const FdEntrySub::EntryCounts& c) { steps.append(countsText(c)); };
        const Notice done = FdEntrySub::ExportEntries(dir, teamNo, view);
        QCOMPARE(done.text, s("競技会（大会）参加個人データのFDへの書き出しを終了しました。"));
        QCOMPARE(done.icon, MsgBox::Information);
        QCOMPARE(done.title, s("KAIRON/Win"));

        COMPARE_FILE(fileBytes(in(dir, "Teamdt.csv")), golden(teamGolden.toUtf8().constData()));
        COMPARE_FILE(fileBytes(in(dir, "RIZARUTO.csv")), golden(entryGolden.toUtf8().constData()));
        QCOMPARE(fileBytes(in(dir, "RELAYENT.csv")), QByteArray("relays of an earlier export"));
        QCOMPARE(filesIn(dir), (QStringList{QStringLiteral("RELAYENT.csv"), QStringLiteral("RIZARUTO.csv"), QStringLiteral("Teamdt.csv")}));
        QCOMPARE(read, swimmers);
        // Shown once at the start (all 0), then after each athlete written.
        QCOMPARE(steps.first(), QStringLiteral("T=0"));
        QCOMPARE(steps.size(), fileBytes(in(dir, "RIZARUTO.csv")).count("\r\n"));
        QCOMPARE(steps.last(), counts);
    }

    // Values stored in another form than the screens store them: whether the
    // athlete is written, its line and its counts follow the values' texts, and the
    // flags count by character, not by byte.
    void storedFormsReadAsTheirTexts_data()
    {
        QTest::addColumn<QString>("update");
        QTest::addColumn<int>("item");      // the item of athlete 1's line that changes (from 0); -1 none
        QTest::addColumn<QString>("value"); // its text in the file; empty: athlete 1 not written
        QTest::addColumn<QString>("counts");
        // Bytes (a blob) read as their UTF-8 text.
        QTest::newRow("flags stored as bytes") << s("大会申込 = x'3120312020'") << 11 << s("\"1 1  \"")
                                               << s("M1=1 A1=2 M3=1 A3=1 A22=1 RW=1 RA=2 T=6");
        QTest::newRow("transfer mark stored as the bytes of 1: transferred out")
            << s("異動済み = x'31'") << -1 << QString() << s("A1=1 A22=1 RW=1 RA=2 T=4");
        QTest::newRow("transfer mark stored as the bytes of 0") << s("異動済み = x'30'") << -1 << s("-")
                                                                << s("M1=1 A1=2 M5=1 A5=1 A22=1 RW=1 RA=2 T=6");
        QTest::newRow("sex code stored as the bytes of 2") << s("男女性別 = x'32'") << 7 << s("\"2\"")
                                                           << s("W1=1 A1=2 W5=1 A5=1 A22=1 RW=1 RA=2 T=6");
        // "1.0" is no "1": the number a text column was given is stored as its text.
        QTest::newRow("sex code given as the number 1.0") << s("男女性別 = 1.0") << 7 << s("\"1.0\"")
                                                          << s("A1=2 A5=1 A22=1 RW=1 RA=2 T=6");
        QTest::newRow("a full-width character among the flags") << s("大会申込 = '１1'") << 11 << s("\"１1\"")
                                                                << s("A1=1 M2=1 A2=1 A22=1 RW=1 RA=2 T=5");
    }

    void storedFormsReadAsTheirTexts()
    {
        QFETCH(QString, update);
        QFETCH(int, item);
        QFETCH(QString, value);
        QFETCH(QString, counts);
        TestFolder folder;
        all();
        execute(QStringLiteral("UPDATE 競技者情報 SET %1 WHERE SeqNo = 1").arg(update));
        const QString dir = floppy(folder);
        FdEntrySub::EntryCounts last;
        FdEntrySub::EntryView view;
        view.counts = [&](const FdEntrySub::EntryCounts& c) { last = c; };
        FdEntrySub::ExportEntries(dir, QStringLiteral("01123"), view);
        QList<QByteArray> expected = golden("rizaruto_01123.csv").split('\n');
        if (value.isEmpty()) {
            expected.removeAt(1);
        } else if (item >= 0) {
            QStringList items = Sjis::decode(expected[1]).value().split(QLatin1Char(','));
            items[item] = value;
            expected[1] = Sjis::encode(items.join(QLatin1Char(','))).value();
        }
        COMPARE_FILE(fileBytes(in(dir, "RIZARUTO.csv")), expected.join('\n'));
        QCOMPARE(countsText(last), counts);
    }

    void relayExport()
    {
        TestFolder folder;
        all();
        const QString dir = floppy(folder);
        writeBytes(in(dir, "RIZARUTO.csv"), "entries of an earlier export");
        const Notice done = FdEntrySub::ExportRelays(dir, QStringLiteral("01123"));
        QCOMPARE(done.text, s("競技会（大会）参加リレーデータ作成を終了しました。"));
        QCOMPARE(done.title, s("KAIRON/Win"));
        COMPARE_FILE(fileBytes(in(dir, "Teamdt.csv")), golden("teamdt_01123.csv"));
        COMPARE_FILE(fileBytes(in(dir, "RELAYENT.csv")), golden("relayent_01123.csv"));
        QCOMPARE(fileBytes(in(dir, "RIZARUTO.csv")), QByteArray("entries of an earlier export"));
    }

    void entryCounts_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("counts");
        QTest::newRow("short flags: the events they reach") << QStringLiteral("1 1") << QStringLiteral("1")
                                                            << QStringLiteral("M1=1 A1=1 M3=1 A3=1 T=2");
        QTest::newRow("event 22 and the relay") << blanks(21) + QStringLiteral("11") << QStringLiteral("2")
                                                << QStringLiteral("W22=1 A22=1 RW=1 RA=1 T=2");
        QTest::newRow("22 characters: no relay position") << blanks(21) + QStringLiteral("1") << QStringLiteral("1")
                                                          << QStringLiteral("M22=1 A22=1 T=1");
        QTest::newRow("past the relay counts nothing") << blanks(23) + QStringLiteral("1") << QStringLiteral("1")
                                                       << QStringLiteral("T=0");
        QTest::newRow("another sex code: all-entries counts only") << QStringLiteral("1") + blanks(21) + QStringLiteral("1")
                                                                   << QStringLiteral("3")
                                                                   << QStringLiteral("A1=1 RA=1 T=2");
        QTest::newRow("characters other than 1 count nothing") << QStringLiteral("2 0*") + blanks(19) << QStringLiteral("1")
                                                               << QStringLiteral("T=0");
        QTest::newRow("empty") << QString() << QStringLiteral("2") << QStringLiteral("T=0");
    }

    void entryCounts()
    {
        QFETCH(QString, flags);
        QFETCH(QString, sex);
        QFETCH(QString, counts);
        FdEntrySub::EntryCounts c;
        FdEntrySub::AddEntries(c, flags, sex);
        QCOMPARE(countsText(c), counts);
    }

    void nothingToWrite_data()
    {
        QTest::addColumn<QString>("teamNo");
        QTest::addColumn<bool>("complete");  // athletes 2 and 8 given the kana name, sex, school category and grade they lack
        QTest::addColumn<QString>("notice");
        QTest::newRow("no athlete") << QStringLiteral("09999") << false << s("競技者データはありません。");
        QTest::newRow("none entered and not transferred out") << QStringLiteral("03003") << false
                                                              << s("エントリーされている選手データはありません。");
        // An athlete to be written that lacks a required value is named, with what it lacks.
        QTest::newRow("entries of athletes lacking values")
            << QStringLiteral("01123") << false
            << s("漢字氏名、性別、生年月日、学種、学年のいずれかが入力されていないか、競技者登録で受け付けない値の競技者がエントリーされています (2 名)。\r\n"
                 "競技者登録で入力してから、もう一度実行してください。\r\n"
                 "鈴木　花子 (女, 1992/12/01): 学種\r\n性別　不明 (性別なし, 1991/02/02): 氏名カナ、性別、学種");
        QTest::newRow("entries") << QStringLiteral("01123") << true << QString();
    }

    void nothingToWrite()
    {
        QFETCH(QString, teamNo);
        QFETCH(bool, complete);
        QFETCH(QString, notice);
        TestFolder folder;
        all();
        // 03003: transferred out, no entry, Null flags, a "1" past the relay.
        execute(s("UPDATE 競技者情報 SET 団体番号 = '03003' WHERE SeqNo IN (3, 6, 7, 9)"));
        if (complete)
        {
            execute(s("UPDATE 競技者情報 SET 男女性別 = '2', 選手学種 = '4', 選手学年 = '1' WHERE SeqNo IN (2, 8)"));
            execute(s("UPDATE 競技者情報 SET 氏名カナ = 'ﾌﾒｲ ｾｲﾍﾞﾂ' WHERE SeqNo = 8"));
        }
        if (countRows(s("登録団体情報"), QStringLiteral("団体番号 = '%1'").arg(teamNo)) == 0)
            insert(s("登録団体情報"), {{s("団体番号"), teamNo}, {s("申請ステータス"), 0}});
        // The button's way: nothing to write told first; the required values are
        // checked as the entry file is composed, and a refused export leaves the
        // folder as it was.
        const bool lacking = notice.contains(s("入力されていない"));
        const std::optional<Notice> nothing = FdEntrySub::NothingToWrite(teamNo);
        QCOMPARE(nothing.has_value(), !notice.isEmpty() && !lacking);
        if (nothing) {
            QCOMPARE(nothing->text, notice);
            QCOMPARE(nothing->icon, MsgBox::Information);
            QCOMPARE(nothing->title, s("KAIRON/Win"));
            return;
        }
        const QString dir = floppy(folder);
        writeBytes(in(dir, "Teamdt.csv"), "an earlier export");
        const FdEntrySub::CheckedExport done = FdEntrySub::ExportCheckedEntries(dir, teamNo, {});
        QCOMPARE(done.written, !lacking);
        QCOMPARE(done.notice.text, lacking ? notice : s("競技会（大会）参加個人データのFDへの書き出しを終了しました。"));
        QCOMPARE(done.notice.icon, lacking ? MsgBox::Exclamation : MsgBox::Information);
        QCOMPARE(done.notice.title, s("KAIRON/Win"));
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 lacking ? QStringList{QStringLiteral("Teamdt.csv")}
                         : (QStringList{QStringLiteral("RIZARUTO.csv"), QStringLiteral("Teamdt.csv")}));
        QCOMPARE(fileBytes(in(dir, "Teamdt.csv")) == "an earlier export", lacking);
    }

    // Without a current organisation record (no number: formerly the table's first
    // record with every organisation's entries; a number no record carries) the
    // entry and relay exports refuse before anything is read or written, saying
    // what to do: the older files stay as they were.
    void noOrganisationRecordWritesNothing_data()
    {
        QTest::addColumn<bool>("relay");
        QTest::addColumn<QString>("teamNo");
        QTest::newRow("entries, no organisation number") << false << QString();
        QTest::newRow("entries, no organisation record") << false << QStringLiteral("04004");
        QTest::newRow("relays, no organisation number") << true << QString();
        QTest::newRow("relays, no organisation record") << true << QStringLiteral("04004");
    }
    void noOrganisationRecordWritesNothing()
    {
        QFETCH(bool, relay);
        QFETCH(QString, teamNo);
        TestFolder folder;
        all();
        const QString dir = floppy(folder);
        oldFiles(dir);
        const QString refusal = noCurrentTeamText(teamNo);
        if (relay) {
            QCOMPARE(FdEntrySub::ExportRelays(dir, teamNo).text, refusal);
        } else {
            const std::optional<Notice> check = FdEntrySub::NothingToWrite(teamNo);
            QVERIFY(check);
            QCOMPARE(check->text, refusal);
            QCOMPARE(check->icon, MsgBox::Exclamation);
            QCOMPARE(FdEntrySub::ExportEntries(dir, teamNo, {}).text, refusal);
            const FdEntrySub::CheckedExport done = FdEntrySub::ExportCheckedEntries(dir, teamNo, {});
            QVERIFY(!done.written);
            QCOMPARE(done.notice.text, refusal);
        }
        verifyOldFiles(dir);
    }

    void refusals_data()
    {
        QTest::addColumn<bool>("relay");
        QTest::addColumn<QString>("teamNo");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("named");
        const QString entry = QStringLiteral("FdEntrySub::FDEntry");
        const QString team = QStringLiteral("FdEntrySub::FDWriteDantai");
        const QString relayWriter = QStringLiteral("FDEntrySub::FDRelay");
        const int invalid = ExchangeError::InvalidCall;
        QTest::newRow("a double quote in an athlete's name")
            << false << QStringLiteral("01123") << s("競技者情報") << s("氏名カナ") << s("ｽｽﾞｷ \"ﾊﾅｺ\"") << invalid << entry
            << s("SeqNo 2 の競技者 の「氏名カナ」");
        QTest::newRow("a character beyond the code page's plane in an athlete's name")
            << false << QStringLiteral("01123") << s("競技者情報") << s("氏名漢字") << s("𠮷田　花子") << invalid << entry
            << s("SeqNo 2 の競技者 の「氏名漢字」");
        QTest::newRow("a character outside the code page in the organisation's name")
            << false << QStringLiteral("01123") << s("登録団体情報") << s("団体名") << s("Café みなと") << invalid << team
            << s("団体番号 01123 の「団体名」");
        QTest::newRow("a line break in a relay team's name")
            << true << QStringLiteral("01123") << s("リレーエントリー") << s("チーム名") << s("ﾐﾅﾄ\nB") << invalid << relayWriter
            << s("チーム番号 2 のリレーチーム の「チーム名」");
        // No organisation file is left behind beside a relay file that could not be
        // written.
        QTest::newRow("no relay team") << true << QStringLiteral("02002") << QString() << QString() << QString()
                                       << int(DbError::NoCurrentRecord) << relayWriter << QString();
    }

    // A value a file cannot carry, or a record that is not there, stops the export
    // before any file is written: the older files stay as they were and no
    // temporary file is left.
    void refusals()
    {
        QFETCH(bool, relay);
        QFETCH(QString, teamNo);
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, number);
        QFETCH(QString, source);
        QFETCH(QString, named);
        TestFolder folder;
        all();
        insert(s("登録団体情報"), {{s("団体番号"), s("02002")}, {s("申請ステータス"), 0}});
        if (!table.isEmpty()) {
            const QString where = table == s("競技者情報") ? QStringLiteral("SeqNo = 2")
                                  : table == s("リレーエントリー") ? s("チーム番号 = 2")
                                                                   : s("団体番号 = '01123'");
            execute(QStringLiteral("UPDATE %1 SET %2 = :v WHERE %3").arg(table, field, where), {{QStringLiteral(":v"), value}});
        }
        const QString dir = floppy(folder);
        oldFiles(dir);
        const AppError e = errorOf([&] {
            if (relay)
                FdEntrySub::ExportRelays(dir, teamNo);
            else
                FdEntrySub::ExportEntries(dir, teamNo, {});
        });
        QCOMPARE(e.number(), number);
        QCOMPARE(e.source(), source);
        QVERIFY2(e.description().contains(named), qPrintable(e.description()));
        verifyOldFiles(dir);
    }

    // A disk that fills while the files are written: the organisation file is
    // complete under its temporary name, the entry file is not; neither old file
    // is replaced and nothing temporary is left.
    void diskFullChangesNothing()
    {
        TestFolder folder;
        all();
        for (int k = 0; k < 40; ++k)
            insert(s("競技者情報"), {{s("団体番号"), s("01123")}, {s("氏名漢字"), QStringLiteral("追加　選手%1").arg(k)},
                                     {s("男女性別"), s("1")}, {s("生年月日"), s("2000/01/01")}, {s("大会申込"), s("1")}});
        const QString dir = floppy(folder);
        oldFiles(dir);
        // The database is opened (and its log set up) before the limit: only the
        // exchange files meet it.
        Db db(DbFile::Main);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = 2000; // more than the organisation file, less than the entry file
        setrlimit(RLIMIT_FSIZE, &small);
        const AppError e = errorOf([&] { FdEntrySub::ExportEntries(dir, QStringLiteral("01123"), {}); });
        setrlimit(RLIMIT_FSIZE, &saved);
        QCOMPARE(golden("teamdt_01123.csv").size() < 2000, true);
        QCOMPARE(e.number(), ExchangeError::DiskFull);
        QCOMPARE(e.source(), QStringLiteral("FdEntrySub::FDEntry"));
        verifyOldFiles(dir);
    }

    // A later file that cannot be put in place (a folder holds its name): the
    // organisation file put in place before it is taken back, so the folder keeps
    // what it held, no temporary file is left, and the message says so.
    void laterFileThatCannotBePutInPlace()
    {
        TestFolder folder;
        all();
        const QString dir = floppy(folder);
        QVERIFY(QDir(dir).mkdir(QStringLiteral("RIZARUTO.csv")));
        QVERIFY(QDir(dir).mkdir(QStringLiteral("RIZARUTO.csv/in the way")));
        writeBytes(in(dir, "Teamdt.csv"), "old team");
        const AppError e = errorOf([&] { FdEntrySub::ExportEntries(dir, QStringLiteral("01123"), {}); });
        QVERIFY(e.number() != 0);
        QCOMPARE(e.source(), QStringLiteral("FdEntrySub::FDEntry"));
        QVERIFY(e.description().contains(StagedFiles::folderUnchanged()));
        QCOMPARE(filesIn(dir), (QStringList{QStringLiteral("RIZARUTO.csv"), QStringLiteral("Teamdt.csv")}));
        QVERIFY(QFileInfo(in(dir, "RIZARUTO.csv")).isDir());
        QCOMPARE(fileBytes(in(dir, "Teamdt.csv")), QByteArray("old team"));
    }

    // A failing write, fsync or rename at each step of both exports: the folder
    // keeps its old files whole, with nothing temporary, and the message names
    // the writer and says the folder is unchanged; past the last step both new
    // files stand in place.
    void failureAtEachStepKeepsTheOldSet_data()
    {
        QTest::addColumn<bool>("relay");
        QTest::newRow("entries") << false;
        QTest::newRow("relays") << true;
    }
    void failureAtEachStepKeepsTheOldSet()
    {
        QFETCH(bool, relay);
        TestFolder folder;
        all();
        const QString dir = floppy(folder);
        oldFiles(dir);
        int step = 0;
        for (;; ++step) {
            int calls = 0;
            bool failed = false;
            WholeFile::faultForTest() = [&](WholeFile::Step c, const QString&) {
                if (c == WholeFile::Step::Remove || failed || calls++ != step)
                    return 0;
                failed = true;
                return EIO;
            };
            AppError e(0, QString());
            try {
                if (relay)
                    FdEntrySub::ExportRelays(dir, QStringLiteral("01123"));
                else
                    FdEntrySub::ExportEntries(dir, QStringLiteral("01123"), {});
            } catch (const AppError& error) {
                e = error;
            }
            WholeFile::faultForTest() = nullptr;
            if (!failed)
                break;
            QVERIFY2(e.number() != 0, qPrintable(QStringLiteral("step %1 failed unseen").arg(step)));
            const QStringList sources{QStringLiteral("FdEntrySub::FDWriteDantai"),
                                      relay ? QStringLiteral("FDEntrySub::FDRelay") : QStringLiteral("FdEntrySub::FDEntry")};
            QVERIFY2(sources.contains(e.source()), qPrintable(e.source()));
            QVERIFY(e.description().contains(StagedFiles::folderUnchanged()));
            verifyOldFiles(dir);
        }
        // Two new files made, written and flushed, the two old files set aside (one
        // rename each), two new ones put in place and the folder flushed.
        QVERIFY2(step >= 11, qPrintable(QString::number(step)));
        COMPARE_FILE(fileBytes(in(dir, "Teamdt.csv")), golden("teamdt_01123.csv"));
        QVERIFY(fileBytes(in(dir, relay ? "RIZARUTO.csv" : "RELAYENT.csv")).startsWith("old "));
        QVERIFY(!fileBytes(in(dir, relay ? "RELAYENT.csv" : "RIZARUTO.csv")).startsWith("old "));
        QCOMPARE(filesIn(dir).size(), 3);
    }
};

QTEST_MAIN(TestEntryFiles)
#include "tst_entry_files.moc"
