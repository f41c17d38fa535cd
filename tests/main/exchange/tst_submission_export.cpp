// The submission export: both files byte for byte against the golden files, the
// stamps, and a failure that leaves the folder and the stamps as they were.
#include "AppError.h"
#include "Clock.h"
#include "Database.h"
#include "ExchangeErrors.h"
#include "ExchangeFixture.h"
#include "ExportFolders.h"
#include "FailingDisk.h"
#include "MDataTransport.h"
#include "MFileManager.h"
#include "StagedFiles.h"
#include "Settings.h"
#include "State.h"
#include "SubmissionExport.h"
#include "SwimmerFileExport.h"
#include "SwimmerValues.h"
#include "MDBManagerExchange.h"
#include "OtherProcesses.h"
#include "Process.h"
#include "KilledRun.h"
#include "ReadOnlyPath.h"
#include "TestSupport.h"
#include "WorkProgress.h"

#include <QDir>
#include <QtTest>

#include <cstdio>
#include <optional>

#include <sys/fsuid.h>
#include <unistd.h>

using Fixture::fileBytes;
using Fixture::golden;
using Fixture::s;
using Fixture::writeBytes;

namespace {

// A fresh program folder with the clock at the export's moment.
struct ExportFolder : TestFolder {
    ExportFolder() { Clock::setFixed(QDateTime(QDate(2002, 5, 10), QTime(14, 30, 0))); }
};

const QString Team = QStringLiteral("01123");
const QString Stamp = QStringLiteral("2002-05-10 14:30:00"); // as the date columns store it

ExportKeys keysOf(const QList<int>& seqNos, const QString& team = Team)
{
    ExportKeys keys;
    for (int k : seqNos)
        keys.append({team, k});
    return keys;
}

QStringList filesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

// The folder's files as "name=content", in name order.
QStringList folderState(const QString& dir)
{
    QStringList out;
    for (const QString& n : filesIn(dir))
        out << n + QLatin1Char('=') + QString::fromUtf8(fileBytes(QDir(dir).filePath(n)));
    out.sort();
    return out;
}

// Files given as "name=content", the makers' marks of temporary names written as
// {ended} (a process of this machine that has ended), {self} (this one), {running}
// (another one still running), {other} (a process of another machine), {alike} (a
// process of another machine of the same name), {renamed} (a process of a machine
// of another name with this one's identity: a copied system image), {earlier} (the
// ended process's mark in its earliest form, without the machine's identity), {raw}
// (its mark as written before the identity was digested: the identity itself) and
// {reused} (a process number given to another process since).
struct FolderEntries {
    const KnownIdentity identity;
    QString ended = Marks::ended();
    RunningProcess running;

    QStringList named(QStringList entries) const
    {
        for (QString& e : entries)
            e.replace(QStringLiteral("{ended}"), ended)
                .replace(QStringLiteral("{self}"), Process::ownMark())
                .replace(QStringLiteral("{running}"), Process::markOf(running.id()))
                .replace(QStringLiteral("{other}"), Marks::otherMachine())
                .replace(QStringLiteral("{alike}"), Marks::sameNameOtherMachine())
                .replace(QStringLiteral("{renamed}"), Marks::withOtherName(ended))
                .replace(QStringLiteral("{earlier}"), Marks::withoutIdentity(ended))
                .replace(QStringLiteral("{raw}"), Marks::withIdentity(ended, QString::fromLatin1(KnownIdentity::kSystem)))
                .replace(QStringLiteral("{reused}"), Marks::reusedNumber());
        entries.sort();
        return entries;
    }
    void write(const QString& dir, const QStringList& entries) const
    {
        for (const QString& e : named(entries)) {
            const qsizetype eq = e.indexOf(QLatin1Char('='));
            writeBytes(QDir(dir).filePath(e.left(eq)), e.mid(eq + 1).toUtf8());
        }
    }
};

QVariant swimmerField(int seqNo, const char* field)
{
    return fieldOf(s("競技者情報"), s(field), QStringLiteral("SeqNo = %1").arg(seqNo));
}
QVariant teamField(const QString& no, const char* field)
{
    return fieldOf(s("登録団体情報"), s(field), QStringLiteral("団体番号 = '%1'").arg(no));
}

// An athlete whose kana name holds a character the file cannot carry: its line
// fails after the organisation file has been written.
void unwritableSwimmer()
{
    Fixture::insert(s("競技者情報"), {{s("SeqNo"), 9}, {s("団体番号"), Team}, {s("主副登録"), s("1")},
                                      {s("氏名漢字"), s("引用　符子")}, {s("氏名境界"), s("2")}, {s("氏名カナ"), s("ｲﾝﾖｳ \"ﾌｺ\"")},
                                      {s("男女性別"), s("2")}, {s("生年月日"), s("1993/03/09")}, {s("選手学種"), s("5")},
                                      {s("異動済み"), s("0")}});
}

// Runs `f` with file permissions binding on the superuser too: the file-system
// identity of an ordinary user, to whom the program folder is opened first.
template <class F>
void asOrdinaryUser(const QString& programFolder, F f)
{
    if (geteuid() != 0) {
        f();
        return;
    }
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
                     QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QFile::setPermissions(programFolder, all);
    QFile::setPermissions(programFolder + QStringLiteral("/Data"), all);
    for (const QString& n : QDir(programFolder + QStringLiteral("/Data")).entryList(QDir::Files))
        QFile::setPermissions(programFolder + QStringLiteral("/Data/") + n, all & ~(QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    setfsuid(65534);
    try {
        f();
    } catch (...) {
        setfsuid(0);
        throw;
    }
    setfsuid(0);
}

// Fails the file step numbered `failAt` (from 0) of the kinds a write can meet
// on the disk (make, write, flush, rename), or of the removals; counts the steps.
// Reset when it goes.
struct FailingFileCall {
    int failAt;
    WholeFile::Step kind;
    int calls = 0;
    bool failed = false;
    explicit FailingFileCall(int at, WholeFile::Step onlyKind = WholeFile::Step::Write) : failAt(at), kind(onlyKind)
    {
        WholeFile::faultForTest() = [this](WholeFile::Step c, const QString&) {
            const bool unlink = c == WholeFile::Step::Remove;
            if (kind == WholeFile::Step::Remove ? !unlink : unlink)
                return 0;
            if (failed || calls++ != failAt)
                return 0;
            failed = true;
            return EIO;
        };
    }
    ~FailingFileCall() { WholeFile::faultForTest() = nullptr; }
};

// What an athlete file's writing gave: its bytes and the athletes written, or the
// error it ended with.
struct FileOutcome {
    QByteArray bytes;
    QList<qint64> seqNos;   // ascending
    int error = 0;
    QString description;
    QString source;
};

const QString WriterSource = QStringLiteral("MFileManager::FMWriteCSV_Swimmer");

// The file as the loader's records through the file writer make it.
FileOutcome throughRecords(const SwimmerFileExport::Request& r)
{
    FileOutcome o;
    try {
        std::optional<MFileManager::SwimmerFileWriter> file;
        MDBManager::DBMLoadSwimmers(r.criteria, r.withPrivate, [&](SwimmerRecord& record) {
            if (r.transferMark)
                record.期中異動 = FieldValue::text(*r.transferMark);
            if (!file)
                file.emplace(r.path, [&](const QByteArray& b) { o.bytes += b; });
            file->add(record);
            o.seqNos.append(record.SeqNo);
        });
        if (file)
            file->finish();
    } catch (const AppError& e) {
        o = FileOutcome{{}, {}, e.number(), e.description(), e.source()};
    }
    std::sort(o.seqNos.begin(), o.seqNos.end());
    return o;
}

// The file as the export streams it from the rows.
FileOutcome streamed(const SwimmerFileExport::Request& r)
{
    FileOutcome o;
    try {
        SwimmerFileExport::Written written;
        int blocks = 0;
        SwimmerFileExport::Write(
            r,
            [&](const QByteArray& b) {
                ++blocks;
                o.bytes += b;
            },
            written);
        for (qint64 k : written.seqNos())
            o.seqNos.append(k);
        if (written.empty() && blocks > 0)
            o.description = QStringLiteral("a block handed on without an athlete");
    } catch (const AppError& e) {
        o = FileOutcome{{}, {}, e.number(), e.description(), e.source()};
    }
    return o;
}

SwimmerFileExport::Request exportRequest(const ExportKeys& keys, bool withPrivate, std::optional<QString> mark)
{
    SwimmerFileExport::Request r;
    r.criteria.Keys = keys;
    r.criteria.TransferMode = mark ? 0 : 1;
    r.withPrivate = withPrivate;
    r.transferMark = std::move(mark);
    r.path = QStringLiteral("/fd/Krnmerdt.csv");
    r.writeSource = WriterSource;
    return r;
}

// The same outcome, a value the loader refuses signed by the export's own step.
void compareOutcomes(const FileOutcome& got, const FileOutcome& want)
{
    QCOMPARE(got.description, want.description);
    QCOMPARE(got.error, want.error);
    QCOMPARE(got.source, want.source == QLatin1String("MDBManager::DBMLoadSwimmers") ? QStringLiteral("SwimmerFileExport::Write")
                                                                                      : want.source);
    QCOMPARE(got.seqNos, want.seqNos);
    QCOMPARE(got.bytes, want.bytes);
}

// A set of three files staged into `folder` by another process that is killed at its
// file step numbered `stopAt` (from 1: make, write, flush, rename, remove; killed
// before the step) or, with `cleanUp`, one that only clears the folder's leftovers
// and is killed so. Whether the process ran to its end.
bool runKilledAt(const QString& folder, int stopAt, bool cleanUp)
{
    const KilledRunEnd end = runUntilKilled([&](const std::function<void()>& kill) {
        int steps = 0;
        WholeFile::faultForTest() = [&](WholeFile::Step, const QString&) {
            if (++steps == stopAt)
                kill();
            return 0;
        };
        if (cleanUp) {
            StagedFiles::removeLeftovers(folder);
        } else {
            StagedFiles files;
            for (const char* name : {"KrnVerDat.txt", "Teamdt.csv", "Krnmerdt.csv"}) {
                const int f = files.stage(QDir(folder).filePath(QString::fromLatin1(name)), QString());
                files.write(f, QByteArray("new ") + name);
            }
            files.putInPlace();
            files.keep();
        }
    });
    if (end == KilledRunEnd::Failed)
        qWarning("the staged run in the child failed");
    return end == KilledRunEnd::Finished;
}

// The folder's files, name and content.
QMap<QString, QByteArray> folderFiles(const QString& dir)
{
    QMap<QString, QByteArray> files;
    for (const QString& n : filesIn(dir))
        files.insert(n, fileBytes(QDir(dir).filePath(n)));
    return files;
}

} // namespace

class TestSubmissionExport : public QObject {
    Q_OBJECT
private slots:
    // A registration writes the organisation and the keyed athletes not transferred
    // out (athlete 3 is, athlete 5 is marked Null), stamps exactly those, and
    // leaves the other organisation and athletes alone.
    void registrationSubmission()
    {
        ExportFolder folder;
        Fixture::team01123();
        Fixture::teamUnnumbered();
        Fixture::swimmers();
        const QString out = folder.file(QStringLiteral("fd"));
        QVERIFY(QDir().mkpath(out));
        QVERIFY(MDataTransport::DTRNExport(out, keysOf({1, 2, 3, 5, 2}), Team, 0, true));

        QCOMPARE(filesIn(out), (QStringList{QStringLiteral("Krnmerdt.csv"), QStringLiteral("Teamdt.csv")}));
        QCOMPARE(fileBytes(out + QStringLiteral("/Teamdt.csv")), golden("teamdt_01123.csv"));
        QCOMPARE(fileBytes(out + QStringLiteral("/Krnmerdt.csv")), golden("krnmerdt_registration.csv"));

        QCOMPARE(teamField(Team, "申請ステータス").toInt(), 1);
        QCOMPARE(teamField(Team, "エクスポート日付").toString(), Stamp);
        QCOMPARE(teamField(QStringLiteral("     "), "申請ステータス").toInt(), 1);
        QVERIFY(teamField(QStringLiteral("     "), "エクスポート日付").isNull());
        for (int k : {1, 2}) {
            QCOMPARE(swimmerField(k, "申請ステータス").toInt(), 1);
            QCOMPARE(swimmerField(k, "エクスポート日付").toString(), Stamp);
            QCOMPARE(swimmerField(k, "異動済み").toString(), QStringLiteral("0"));
        }
        QCOMPARE(swimmerField(1, "主副登録").toString(), QStringLiteral("1"));
        QVERIFY(swimmerField(3, "エクスポート日付").isNull());
        QVERIFY(swimmerField(5, "エクスポート日付").isNull());
        QVERIFY(swimmerField(4, "エクスポート日付").isNull());
    }

    // The lines made straight from the rows are the loader's records through the
    // file writer, byte for byte, whatever a row holds: values out of the ordinary
    // (another storage kind, a number out of range, a text cut at its slots, a
    // date in another form) give the same item, and a value that fits no item gives
    // the same error with the same source.
    void streamedLinesEqualTheRecordWriter_data()
    {
        QTest::addColumn<QString>("change");   // an UPDATE of athlete 1, or nothing
        QTest::addColumn<bool>("withPrivate");
        QTest::addColumn<int>("transfer");     // -1 a registration, else the mark's kind
        QTest::addColumn<bool>("keyed");       // keys 1, 2, 5 given, or every athlete
        const QString set = QStringLiteral("UPDATE 競技者情報 SET %1 WHERE SeqNo = 1");
        QTest::newRow("stored rows") << QString() << true << -1 << true;
        QTest::newRow("without the private data") << QString() << false << -1 << true;
        QTest::newRow("mid-year transfer mark") << QString() << true << 1 << true;
        QTest::newRow("annual transfer, no private data") << QString() << false << 2 << true;
        QTest::newRow("every athlete, no keys") << QString() << true << 2 << false;
        QTest::newRow("flags cut before a character without a code")
            << set.arg(QStringLiteral("選手種目 = '1 1   ' || char(0x1F600) || '\"'")) << true << -1 << true;
        QTest::newRow("flags with such a character inside the cut")
            << set.arg(QStringLiteral("選手種目 = '1 ' || char(0x1F600)")) << true << -1 << true;
        QTest::newRow("times with a quote past the cut")
            << set.arg(QStringLiteral("長水TIME = printf('%.176c', ' ') || '\"'")) << true << -1 << true;
        QTest::newRow("times with a quote, no private data")
            << set.arg(QStringLiteral("長水TIME = '\"'")) << false << -1 << true;
        QTest::newRow("a double quote in a name") << set.arg(QStringLiteral("氏名カナ = 'ﾔﾏ\"ﾀﾞ'")) << true << -1 << true;
        QTest::newRow("a line break in a name") << set.arg(QStringLiteral("氏名カナ = 'ﾔﾏ' || char(10)")) << true << -1 << true;
        QTest::newRow("a character without a code") << set.arg(QStringLiteral("電光カナ = 'caf' || char(0xE9)")) << true << -1
                                                      << true;
        QTest::newRow("half-width kana, backslash and wave dash")
            << set.arg(QStringLiteral("氏名カナ = 'ｱｲ\\ｳ～' || char(0xFF5E)")) << true << -1 << true;
        QTest::newRow("a text stored as bytes") << set.arg(QStringLiteral("氏名カナ = CAST('ﾔﾏﾀﾞ' AS BLOB)")) << true << -1
                                                << true;
        QTest::newRow("a private text stored as bytes, no private data")
            << set.arg(QStringLiteral("選手EMID = x'FF00'")) << false << -1 << true;
        QTest::newRow("a transfer mark over a stored quote")
            << set.arg(QStringLiteral("期中異動 = '\"'")) << true << 1 << true;
        QTest::newRow("status with a fraction") << set.arg(QStringLiteral("申請ステータス = 2.5")) << true << -1 << true;
        QTest::newRow("status out of range") << set.arg(QStringLiteral("申請ステータス = 40000")) << true << -1 << true;
        QTest::newRow("status of words") << set.arg(QStringLiteral("申請ステータス = 'abc'")) << true << -1 << true;
        QTest::newRow("status of digits as a text")
            << set.arg(QStringLiteral("申請ステータス = CAST(' 7' AS TEXT)")) << true << -1 << true;
        QTest::newRow("date with slashes, no time") << set.arg(QStringLiteral("登録日付 = '2002/04/23'")) << true << -1 << true;
        QTest::newRow("date at midnight") << set.arg(QStringLiteral("登録日付 = '2002-04-23 00:00:00'")) << true << -1 << true;
        QTest::newRow("time alone") << set.arg(QStringLiteral("登録日付 = '10:05'")) << true << -1 << true;
        QTest::newRow("the zero date with a time") << set.arg(QStringLiteral("登録日付 = '1899-12-30 10:05:00'")) << true << -1
                                                  << true;
        QTest::newRow("blank date") << set.arg(QStringLiteral("登録日付 = '  '")) << true << -1 << true;
        QTest::newRow("date of words") << set.arg(QStringLiteral("登録日付 = 'yesterday'")) << true << -1 << true;
        QTest::newRow("date as a number") << set.arg(QStringLiteral("登録日付 = 20020423")) << true << -1 << true;
        QTest::newRow("no organisation number, no keys")
            << set.arg(QStringLiteral("団体番号 = NULL")) << true << -1 << false;
        QTest::newRow("Null everywhere it may be")
            << set.arg(QStringLiteral("登録番号 = NULL, 氏名漢字 = NULL, 選手種目 = NULL, 長水TIME = NULL, 短水TIME = NULL, "
                                      "登録日付 = NULL, 予備２０ = NULL"))
            << true << -1 << true;
    }

    void streamedLinesEqualTheRecordWriter()
    {
        QFETCH(QString, change);
        QFETCH(bool, withPrivate);
        QFETCH(int, transfer);
        QFETCH(bool, keyed);
        ExportFolder folder;
        Fixture::swimmers();
        if (!change.isEmpty()) {
            Db db(DbFile::Main);
            db.execute(change);
        }
        std::optional<QString> mark;
        if (transfer >= 0)
            mark = transfer == 1 ? QStringLiteral("1") : QString();
        const SwimmerFileExport::Request r = exportRequest(keyed ? keysOf({1, 2, 5}) : ExportKeys(), withPrivate, mark);
        const FileOutcome want = throughRecords(r);
        compareOutcomes(streamed(r), want);
        if (change.isEmpty())
            QVERIFY(!want.seqNos.isEmpty());
    }

    // A long list of keys is matched while the rows are read: the same athletes as
    // the statement's own look-up of a few, each only by its own organisation's
    // number and its SeqNo (a number of another organisation, or another number,
    // finds nothing).
    void manyKeysSelectTheSameSwimmers_data()
    {
        QTest::addColumn<int>("padding");   // keys of no athlete added before the real ones
        QTest::addColumn<bool>("sorted");   // the keys put in SeqNo order, as the page hands them on
        QTest::newRow("a few keys") << 0 << false;
        QTest::newRow("a few keys in SeqNo order") << 0 << true;
        QTest::newRow("more keys than the statement looks up") << 1500 << false;
        QTest::newRow("more keys in SeqNo order") << 1500 << true;
    }

    void manyKeysSelectTheSameSwimmers()
    {
        QFETCH(int, padding);
        QFETCH(bool, sorted);
        ExportFolder folder;
        Fixture::swimmers();
        ExportKeys keys;
        for (int k = 0; k < padding; ++k)
            keys.append({Team, 1000 + k});
        for (const ExportKey& k : ExportKeys{{Team, 2}, {QStringLiteral("02001"), 1}, {QStringLiteral("01123 "), 5},
                                             {QStringLiteral("02001"), 4}, {Team, 1}, {Team, 2}})
            keys.append(k);
        if (sorted)
            keys.sort();
        QCOMPARE(keys.inSeqNoOrder(), sorted);
        SwimmerFileExport::Request r = exportRequest(keys, true, std::nullopt);
        r.criteria.TransferMode = 0;
        const FileOutcome got = streamed(r);
        QCOMPARE(got.seqNos, (QList<qint64>{1, 2, 4}));
        compareOutcomes(got, throughRecords(r));
    }

    // The registration's check names exactly the keyed athletes of the organisation,
    // not transferred out, that lack a kanji name, a sex, a birth date or a school category, in
    // the file's order, with the values as the loaded records give them; whether
    // the statement looks the keys up or they are matched while the rows are read.
    void incompleteSwimmersNamed_data()
    {
        QTest::addColumn<int>("padding"); // keys of no athlete added before the real ones
        QTest::newRow("a few keys") << 0;
        QTest::newRow("more keys than the statement looks up") << 1500;
    }

    void incompleteSwimmersNamed()
    {
        QFETCH(int, padding);
        ExportFolder folder;
        Fixture::swimmers();
        const auto swimmer = [](int seq, const QString& team, const char* name, const QVariant& sex, const QVariant& birth,
                                const QVariant& category, const char* moved) {
            Fixture::insert(s("競技者情報"), {{s("SeqNo"), seq}, {s("団体番号"), team}, {s("主副登録"), s("1")},
                                              {s("氏名漢字"), s(name)}, {s("氏名境界"), s("2")}, {s("男女性別"), sex},
                                              {s("生年月日"), birth},
                                              {s("選手学種"), category}, {s("異動済み"), s(moved)}});
        };
        const QVariant none;
        swimmer(14, Team, "全部無", s("3"), none, s(""), "0");
        swimmer(11, Team, " 性別無 ", s(""), s("1990/01/15"), s("5"), "0");
        swimmer(12, Team, "生年無", s("1"), none, s("0"), "0");
        swimmer(13, Team, "学種外", s("2"), s("1991/02/03"), s("7"), "0");
        swimmer(15, Team, "異動済", none, none, none, "1");
        swimmer(16, Team, "選ばず", none, none, none, "0");
        swimmer(17, QStringLiteral("02001"), "他団体", none, none, none, "0");
        // Without a kanji name: none, or the blanks of an earlier import's layout.
        Fixture::insert(s("競技者情報"), {{s("SeqNo"), 18}, {s("団体番号"), Team}, {s("主副登録"), s("1")},
                                          {s("氏名漢字"), none}, {s("男女性別"), s("1")}, {s("生年月日"), s("1992/03/04")},
                                          {s("選手学種"), s("5")}, {s("異動済み"), s("0")}});
        swimmer(19, Team, "　　　　　　　　", s("2"), s("1992/03/05"), s("5"), "0");
        ExportKeys keys;
        for (int k = 0; k < padding; ++k)
            keys.append({Team, 1000 + k});
        for (int seq : {14, 1, 11, 2, 12, 13, 15, 18, 19})
            keys.append({Team, seq});
        keys.append({QStringLiteral("02001"), 17});

        const QStringList lines = MDataTransport::IncompleteSwimmers(keys, Team);
        QCOMPARE(lines, (QStringList{s("性別無 (1990/01/15): 性別"), s("生年無 (): 生年月日"), s("学種外 (1991/02/03): 学種"),
                                     s("全部無 (): 性別、生年月日、学種"), s("(1992/03/04): 漢字氏名"),
                                     s("(1992/03/05): 漢字氏名")}));
        // The same lines as every keyed athlete loaded and checked whole.
        SwimmerCriteria c;
        c.Keys = keys;
        c.TransferMode = 1;
        c.団体番号 = Team;
        QStringList loaded;
        MDBManager::DBMLoadSwimmers(c, false, [&](SwimmerRecord& r) {
            const QString birth = r.生年月日.toText();
            const QStringList lacks = SwimmerValues::refusedByPage(
                {r.氏名漢字.toText(), r.氏名境界.toText(), r.男女性別.toText(), birth, r.選手学種.toText(), r.選手学年.toText()}, true);
            if (!lacks.isEmpty())
                loaded << SwimmerValues::missingLine(r.氏名漢字.toText(), birth, lacks);
        });
        QCOMPARE(lines, loaded);
    }

    // A failure of the check for athletes lacking a required value is signed by the
    // check itself, and nothing is written.
    void failedCheckNamesItsSource()
    {
        ExportFolder folder;
        Fixture::team01123();
        Fixture::swimmers();
        {
            Db db(DbFile::Main);
            db.execute(QStringLiteral("ALTER TABLE 競技者情報 RENAME COLUMN 選手学種 TO 学種旧"));
        }
        const QString out = folder.file(QStringLiteral("fd"));
        QVERIFY(QDir().mkpath(out));
        const AppError e = errorOf(
            [&] { SubmissionExport::Run(SubmissionExport::Kind::Registration, out, keysOf({1}), Team, true, false); });
        QCOMPARE(e.source(), QStringLiteral("SwimmerFileExport::Incomplete"));
        QVERIFY(filesIn(out).isEmpty());
    }

    // A file that cannot be put in place (its name taken by a folder) reaches the
    // box with a procedure's name.
    void failedRenameNamesItsSource()
    {
        ExportFolder folder;
        Fixture::team01123();
        Fixture::swimmers();
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("Krnmerdt.csv/inside"))));
        const AppError e = errorOf([&] { MDataTransport::DTRNExport(folder.path(), keysOf({1, 2}), Team, 0, true); });
        QVERIFY2(e.number() != 0, "the export succeeded");
        QVERIFY2(e.description().contains(QStringLiteral("Krnmerdt.csv")), qPrintable(e.description()));
        QVERIFY2(!e.source().isEmpty(), qPrintable(e.description()));
    }

    void transferSubmissions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("withPrivate");
        QTest::addColumn<QString>("midYearInFile");
        QTest::newRow("mid-year, no private data") << 1 << QList<int>{1, 2} << false << QStringLiteral("1");
        // Athlete 3 was transferred out before: a transfer writes and stamps it again.
        QTest::newRow("annual, private data") << 2 << QList<int>{1, 2, 3} << true << QString(QLatin1String(""));
    }

    // A transfer takes the keyed athletes transferred out too, writes its mark into
    // the lines only, and marks the athletes transferred out and not registered.
    void transferSubmissions()
    {
        QFETCH(int, kind);
        QFETCH(QList<int>, keys);
        QFETCH(bool, withPrivate);
        QFETCH(QString, midYearInFile);
        ExportFolder folder;
        Fixture::team01123();
        Fixture::swimmers();
        QVERIFY(MDataTransport::DTRNExport(folder.path(), keysOf(keys), Team, qint16(kind), withPrivate));

        if (kind == 1)
            QCOMPARE(fileBytes(folder.file(QStringLiteral("Krnmerdt.csv"))), golden("krnmerdt_transfer.csv"));
        QList<SwimmerRecord> lines;
        QCOMPARE(MFileManager::FMReadCSV_Swimmer(lines, folder.file(QStringLiteral("Krnmerdt.csv"))), keys.size());
        for (const SwimmerRecord& r : lines) {
            QCOMPARE(r.期中異動, FieldValue::text(midYearInFile));
            QCOMPARE(r.選手EMID.isUnset(), !withPrivate);
        }
        for (int k : keys) {
            QCOMPARE(swimmerField(k, "異動済み").toString(), QStringLiteral("1"));
            QCOMPARE(swimmerField(k, "主副登録").toString(), QStringLiteral("3"));
            QCOMPARE(swimmerField(k, "エクスポート日付").toString(), Stamp);
        }
        // The database keeps its own transfer marks.
        QVERIFY(swimmerField(1, "期中異動").isNull());
        QCOMPARE(swimmerField(2, "期中異動").toString(), QStringLiteral("1"));
    }

    // No athlete to write: false, yet the organisation file is written and stamped;
    // an athlete file of an earlier submission stays as it was.
    void noSwimmerLineWritten()
    {
        ExportFolder folder;
        Fixture::team01123();
        Fixture::swimmers();
        writeBytes(folder.file(QStringLiteral("KRNMERDT.CSV")), "earlier");
        QVERIFY(!MDataTransport::DTRNExport(folder.path(), keysOf({3, 5}), Team, 0, true));
        QCOMPARE(fileBytes(folder.file(QStringLiteral("Teamdt.csv"))), golden("teamdt_01123.csv"));
        QCOMPARE(fileBytes(folder.file(QStringLiteral("KRNMERDT.CSV"))), QByteArray("earlier"));
        QCOMPARE(teamField(Team, "エクスポート日付").toString(), Stamp);
    }

    // No organisation row of the number: no organisation file (an earlier one
    // stays), the athletes go out as usual.
    void noTeamRow()
    {
        ExportFolder folder;
        Fixture::team01123();
        Fixture::swimmers();
        writeBytes(folder.file(QStringLiteral("Teamdt.csv")), "earlier");
        QVERIFY(MDataTransport::DTRNExport(folder.path(), keysOf({4}, QStringLiteral("02001")),
                                           QStringLiteral("02001"), 0, true));
        QCOMPARE(fileBytes(folder.file(QStringLiteral("Teamdt.csv"))), QByteArray("earlier"));
        QCOMPARE(swimmerField(4, "エクスポート日付").toString(), Stamp);
        QVERIFY(teamField(Team, "エクスポート日付").toString() != Stamp);
    }

    // The work fails after some of its files have been written (an athlete line
    // the file cannot carry), or before (an organisation record the export cannot
    // read): the stamps are rolled back, and the folder holds what it held before,
    // the registration's version file included, without a temporary file; the
    // message says so.
    void failureLeavesFolderAndStampsAsTheyWere_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<bool>("registration"); // through the button, with its version file
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("source");
        const QString unwritable = QStringLiteral("athlete line unwritable");
        const QString unreadable = QStringLiteral("organisation record unreadable");
        QTest::newRow("athlete line the file cannot carry")
            << unwritable << false << ExchangeError::InvalidCall << QStringLiteral("MDataTransport::WriteFile_Swimmer");
        QTest::newRow("athlete line the file cannot carry, registration")
            << unwritable << true << ExchangeError::InvalidCall << QStringLiteral("MDataTransport::WriteFile_Swimmer");
        QTest::newRow("organisation record the export cannot read, registration")
            << unreadable << true << ExchangeError::InvalidUseOfNull << QStringLiteral("MDBManager::DBMLoadTeams");
    }
    void failureLeavesFolderAndStampsAsTheyWere()
    {
        QFETCH(QString, cause);
        QFETCH(bool, registration);
        QFETCH(int, number);
        QFETCH(QString, source);
        ExportFolder folder;
        Fixture::team01123();
        Fixture::swimmers();
        if (cause == QLatin1String("athlete line unwritable"))
            unwritableSwimmer();
        else
            Db(DbFile::Main).execute(QStringLiteral("UPDATE 登録団体情報 SET 種別 = NULL WHERE 団体番号 = '01123'"));
        writeBytes(folder.file(QStringLiteral("Teamdt.csv")), "earlier team");
        writeBytes(folder.file(QStringLiteral("Krnmerdt.csv")), "earlier athletes");
        writeBytes(folder.file(QStringLiteral("KrnVerDat.txt")), "earlier version");
        const QStringList before = filesIn(folder.path());

        const AppError e = errorOf([&] {
            if (registration)
                SubmissionExport::Run(SubmissionExport::Kind::Registration, folder.path(), keysOf({1, 9}), Team, true, false);
            else
                MDataTransport::DTRNExport(folder.path(), keysOf({1, 9}), Team, 0, true);
        });
        QCOMPARE(e.number(), number);
        QCOMPARE(e.source(), source);
        QVERIFY2(e.description().endsWith(StagedFiles::folderUnchanged() +
                                          QStringLiteral("提出の記録（申請ステータス、エクスポート日付）は変更していません。")),
                 qPrintable(e.description()));
        QCOMPARE(filesIn(folder.path()), before);
        QCOMPARE(fileBytes(folder.file(QStringLiteral("Teamdt.csv"))), QByteArray("earlier team"));
        QCOMPARE(fileBytes(folder.file(QStringLiteral("Krnmerdt.csv"))), QByteArray("earlier athletes"));
        QCOMPARE(fileBytes(folder.file(QStringLiteral("KrnVerDat.txt"))), QByteArray("earlier version"));
        QCOMPARE(teamField(Team, "エクスポート日付").toString(), QStringLiteral("2002-04-20 09:00:00"));
        QCOMPARE(teamField(Team, "申請ステータス").toInt(), 0);
        QCOMPARE(swimmerField(1, "エクスポート日付").toString(), QStringLiteral("2002-04-01 08:00:00"));
        QCOMPARE(swimmerField(1, "申請ステータス").toInt(), 2);
    }

    // A failing write, fsync or rename at each step of a submission that replaces
    // an earlier one: the folder holds the whole old set (the registration's
    // version file included) with the old stamps and no temporary file, and the
    // message says so; past the last step, the whole new set with the new stamps.
    void failureAtEachStepKeepsTheOldSet_data()
    {
        QTest::addColumn<bool>("registration"); // through the button, with its version file
        QTest::addColumn<bool>("earlier");      // an earlier set in the folder, or none
        QTest::addColumn<int>("steps");
        // Two new files made, written and flushed, the two old files set aside (one
        // rename each), two new ones put in place and the folder flushed; the
        // version file adds one of each but the last. Into an empty folder, a mark
        // made for each name instead of a file set aside, and the folder flushed
        // once more before the new files take their names.
        QTest::newRow("export") << false << true << 11;
        QTest::newRow("registration with its version file") << true << true << 16;
        QTest::newRow("registration into an empty folder") << true << false << 17;
    }
    void failureAtEachStepKeepsTheOldSet()
    {
        QFETCH(bool, registration);
        QFETCH(bool, earlier);
        QFETCH(int, steps);
        ExportFolder folder;
        Fixture::team01123();
        Fixture::swimmers();
        if (earlier) {
            writeBytes(folder.file(QStringLiteral("Teamdt.csv")), "earlier team");
            writeBytes(folder.file(QStringLiteral("KRNMERDT.CSV")), "earlier athletes");
            writeBytes(folder.file(QStringLiteral("KrnVerDat.txt")), "earlier version");
        }
        const QStringList before = filesIn(folder.path());
        const QString versionSource = QStringLiteral("MFileManager::WriteKrnVerDat");
        int step = 0;
        for (;; ++step) {
            FailingFileCall fault(step);
            AppError e(0, QString());
            bool written = false;
            try {
                if (registration)
                    written = SubmissionExport::Run(SubmissionExport::Kind::Registration, folder.path(), keysOf({1, 2}),
                                                    Team, true, false)
                                  .icon == MsgBox::Information;
                else
                    written = MDataTransport::DTRNExport(folder.path(), keysOf({1, 2}), Team, 0, true);
            } catch (const AppError& error) {
                e = error;
            }
            if (!fault.failed) {
                QVERIFY(written);
                break;
            }
            QVERIFY2(e.number() != 0, qPrintable(QStringLiteral("step %1 failed unseen").arg(step)));
            QVERIFY2(e.source().startsWith(QStringLiteral("MDataTransport::WriteFile_")) ||
                         (registration && e.source() == versionSource),
                     qPrintable(e.source()));
            QVERIFY2(e.description().contains(StagedFiles::folderUnchanged()), qPrintable(e.description()));
            // The version file fails before any stamp is touched.
            QVERIFY(e.source() == versionSource || e.description().contains(QStringLiteral("変更していません")));
            QCOMPARE(filesIn(folder.path()), before);
            if (earlier) {
                QCOMPARE(fileBytes(folder.file(QStringLiteral("Teamdt.csv"))), QByteArray("earlier team"));
                QCOMPARE(fileBytes(folder.file(QStringLiteral("KRNMERDT.CSV"))), QByteArray("earlier athletes"));
                QCOMPARE(fileBytes(folder.file(QStringLiteral("KrnVerDat.txt"))), QByteArray("earlier version"));
            }
            QCOMPARE(teamField(Team, "エクスポート日付").toString(), QStringLiteral("2002-04-20 09:00:00"));
            QCOMPARE(swimmerField(1, "エクスポート日付").toString(), QStringLiteral("2002-04-01 08:00:00"));
            QVERIFY(swimmerField(2, "エクスポート日付").isNull());
        }
        // Every one of the steps was made to fail once.
        QVERIFY2(step >= steps, qPrintable(QString::number(step)));
        QCOMPARE(filesIn(folder.path()), (QStringList{QStringLiteral("KrnVerDat.txt"), QStringLiteral("Krnmerdt.csv"),
                                                      QStringLiteral("Teamdt.csv")}));
        QCOMPARE(fileBytes(folder.file(QStringLiteral("Teamdt.csv"))), golden("teamdt_01123.csv"));
        QCOMPARE(fileBytes(folder.file(QStringLiteral("KrnVerDat.txt"))),
                 registration ? golden("krnverdat.txt") : QByteArray("earlier version"));
        QCOMPARE(fileBytes(folder.file(QStringLiteral("Krnmerdt.csv"))), golden("krnmerdt_registration.csv"));
        QCOMPARE(teamField(Team, "エクスポート日付").toString(), Stamp);
        QCOMPARE(swimmerField(2, "エクスポート日付").toString(), Stamp);
    }

    // A commit whose folder the disk does not flush after the journal has gone
    // stands: the new set stays with the new stamps (never the old set put back
    // beside stamps that say it was submitted), and the message says that the
    // disk did not confirm it.
    void aCommitTheDiskDidNotConfirmKeepsTheNewSet_data()
    {
        QTest::addColumn<bool>("registration"); // through the button, with its version file
        QTest::newRow("export") << false;
        QTest::newRow("registration with its version file") << true;
    }
    void aCommitTheDiskDidNotConfirmKeepsTheNewSet()
    {
        QFETCH(bool, registration);
        ExportFolder folder;
        Fixture::team01123();
        Fixture::swimmers();
        writeBytes(folder.file(QStringLiteral("Teamdt.csv")), "earlier team");
        writeBytes(folder.file(QStringLiteral("Krnmerdt.csv")), "earlier athletes");
        DbTesting::setDiskSyncs(true);
        FailingDisk::install();
        const auto restore = qScopeGuard([] {
            FailingDisk::remove();
            DbTesting::setDiskSyncs(false);
        });
        FailingDisk::failFolderSync(true);
        const AppError e = errorOf([&] {
            if (registration)
                SubmissionExport::Run(SubmissionExport::Kind::Registration, folder.path(), keysOf({1, 2}), Team, true, false);
            else
                MDataTransport::DTRNExport(folder.path(), keysOf({1, 2}), Team, 0, true);
        });
        QCOMPARE(e.number(), DbError::Unconfirmed);
        QCOMPARE(e.source(), QStringLiteral("MDataTransport::RunExport"));
        QCOMPARE(e.description(), QStringLiteral("変更は '%1' に保存しましたが、フォルダー '%2' をディスクに書き込めず、"
                                                 "ディスクが保存を確認できませんでした。\n"
                                                 "フォルダーには新しいファイルを書き出しました。"
                                                 "提出の記録（申請ステータス、エクスポート日付）は更新しました。")
                                      .arg(folder.file(QStringLiteral("Data/MINAMODB.mdb")), folder.file(QStringLiteral("Data"))));
        QCOMPARE(filesIn(folder.path()), registration ? (QStringList{QStringLiteral("KrnVerDat.txt"), QStringLiteral("Krnmerdt.csv"),
                                                                     QStringLiteral("Teamdt.csv")})
                                                      : (QStringList{QStringLiteral("Krnmerdt.csv"), QStringLiteral("Teamdt.csv")}));
        QCOMPARE(fileBytes(folder.file(QStringLiteral("Teamdt.csv"))), golden("teamdt_01123.csv"));
        QCOMPARE(teamField(Team, "エクスポート日付").toString(), Stamp);
        QCOMPARE(swimmerField(1, "エクスポート日付").toString(), Stamp);
        QCOMPARE(swimmerField(2, "エクスポート日付").toString(), Stamp);
    }

    // The export tells its count to the end of its work: after the last athlete
    // written, the count is told again at each stamp, as the files are put in
    // place, after the commit and once the old files are gone, so that the panel
    // showing it keeps the windows painted until the work ends.
    void theExportTellsItsCountToItsEnd()
    {
        ExportFolder folder;
        Fixture::team01123();
        Fixture::swimmers();
        writeBytes(folder.file(QStringLiteral("Krnmerdt.csv")), "earlier athletes");
        struct Told {
            int done;
            int total;
            bool placed;   // the new athlete file under its name
            bool settled;  // no hidden file left beside it
        };
        QList<Told> told;
        const WorkProgress::Listener previous = WorkProgress::listen([&](int done, int total) {
            const QStringList files = filesIn(folder.path());
            told.append({done, total, fileBytes(folder.file(QStringLiteral("Krnmerdt.csv"))) != "earlier athletes",
                         std::none_of(files.begin(), files.end(), [](const QString& f) { return f.startsWith(QLatin1Char('.')); })});
        });
        const auto restore = qScopeGuard([&] { WorkProgress::listen(previous); });
        WorkProgress::report(0, 2);
        SubmissionExport::Run(SubmissionExport::Kind::Registration, folder.path(), keysOf({1, 2}), Team, true, false);
        QVERIFY(told.size() > 1);
        int lastDone = 0;
        int doneBeforePlaced = 0; // the count 2 of 2 told before the files were in place
        for (const Told& t : told) {
            QCOMPARE(t.total, 2);
            QVERIFY(t.done >= lastDone);
            lastDone = t.done;
            if (t.done == 2 && !t.placed)
                ++doneBeforePlaced;
        }
        // The last athlete written, then the file flushed and both athletes stamped.
        QVERIFY2(doneBeforePlaced >= 4, qPrintable(QString::number(doneBeforePlaced)));
        QVERIFY(std::any_of(told.begin(), told.end(), [](const Told& t) { return t.placed && !t.settled; }));
        QVERIFY(told.back().placed && told.back().settled);
    }

    // The folder that cannot be flushed once the new set has taken its names is
    // named as what failed (not a file of the set, not a disk "not ready"); the old
    // set and the old stamps are back.
    void aFolderThatCannotBeFlushedIsNamed()
    {
        ExportFolder folder;
        Fixture::team01123();
        Fixture::swimmers();
        writeBytes(folder.file(QStringLiteral("Teamdt.csv")), "earlier team");
        const QString out = QDir::cleanPath(folder.path());
        WholeFile::faultForTest() = [failed = false, out](WholeFile::Step step, const QString& path) mutable {
            if (step != WholeFile::Step::SyncFolder || QDir::cleanPath(path) != out || failed)
                return 0;
            failed = true;
            return EIO;
        };
        const auto reset = qScopeGuard([] { WholeFile::faultForTest() = nullptr; });
        const AppError e = errorOf([&] { MDataTransport::DTRNExport(folder.path(), keysOf({1}), Team, 0, true); });
        QCOMPARE(e.number(), ExchangeError::DiskNotReady);
        QCOMPARE(e.description(), QStringLiteral("フォルダー %1 をディスクに書き込めませんでした。ディスクの読み書きに失敗しました。\n")
                                          .arg(folder.path()) +
                                      StagedFiles::folderUnchanged() +
                                      QStringLiteral("提出の記録（申請ステータス、エクスポート日付）は変更していません。"));
        QCOMPARE(filesIn(folder.path()), QStringList{QStringLiteral("Teamdt.csv")});
        QCOMPARE(fileBytes(folder.file(QStringLiteral("Teamdt.csv"))), QByteArray("earlier team"));
        QCOMPARE(teamField(Team, "エクスポート日付").toString(), QStringLiteral("2002-04-20 09:00:00"));
    }

    // The new set is in place and stamped, but an old file set aside cannot be
    // removed: the message says exactly that.
    void oldFileThatCannotBeRemoved()
    {
        ExportFolder folder;
        Fixture::team01123();
        Fixture::swimmers();
        writeBytes(folder.file(QStringLiteral("Teamdt.csv")), "earlier team");
        FailingFileCall fault(0, WholeFile::Step::Remove);
        const AppError e = errorOf(
            [&] { MDataTransport::DTRNExport(folder.path(), keysOf({1}), Team, 0, true); });
        QCOMPARE(e.source(), QStringLiteral("MDataTransport::WriteFile_Team"));
        QVERIFY2(e.description().contains(QStringLiteral("新しいファイルは書き出しました")), qPrintable(e.description()));
        QVERIFY(e.description().contains(QStringLiteral("更新しました")));
        QCOMPARE(fileBytes(folder.file(QStringLiteral("Teamdt.csv"))), golden("teamdt_01123.csv"));
        QCOMPARE(teamField(Team, "エクスポート日付").toString(), Stamp);
        QCOMPARE(swimmerField(1, "エクスポート日付").toString(), Stamp);
    }

    // What a run killed at each of its steps left of a set of two files that
    // replaces an earlier one: the next run's clearing leaves the whole old set
    // while the run had not put every new file in place, the whole new set once
    // it had, and an old file whose name is free back under it. The files of a
    // run still at work, and names that are not the program's, stay.
    void leftoversOfEndedRuns_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        const QStringList oldSet{QStringLiteral("Teamdt.csv=old T"), QStringLiteral("Krnmerdt.csv=old K")};
        const QStringList newSet{QStringLiteral("Teamdt.csv=new T"), QStringLiteral("Krnmerdt.csv=new K")};
        const QString newT = QStringLiteral(".Teamdt.csv.new-{ended}-a1B2c3=new T");
        const QString newK = QStringLiteral(".Krnmerdt.csv.new-{ended}-d4E5f6=new K");
        const QString oldT = QStringLiteral(".Teamdt.csv.old-{ended}-g7H8i9=old T");
        const QString oldK = QStringLiteral(".Krnmerdt.csv.old-{ended}-j0K1l2=old K");
        QTest::newRow("while the new files were written") << (oldSet + QStringList{newT, newK}) << oldSet;
        QTest::newRow("while the old files were set aside")
            << QStringList{oldT, QStringLiteral("Krnmerdt.csv=old K"), newT, newK} << oldSet;
        QTest::newRow("while the new files were put in place")
            << QStringList{QStringLiteral("Teamdt.csv=new T"), oldT, oldK, newK} << oldSet;
        QTest::newRow("while the new files were put in place, the old ones of another letter case")
            << QStringList{QStringLiteral("Teamdt.csv=new T"), QStringLiteral(".TEAMDT.CSV.old-{ended}-g7H8i9=old T"),
                           QStringLiteral(".KRNMERDT.CSV.old-{ended}-j0K1l2=old K"), newK}
            << QStringList{QStringLiteral("TEAMDT.CSV=old T"), QStringLiteral("KRNMERDT.CSV=old K")};
        QTest::newRow("new set in place, old files not yet removed") << (newSet + QStringList{oldT, oldK}) << newSet;
        QTest::newRow("old file of another letter case, new file in place")
            << QStringList{QStringLiteral("Teamdt.csv=new T"), QStringLiteral(".TEAMDT.CSV.old-{ended}-g7H8i9=old T")}
            << QStringList{QStringLiteral("Teamdt.csv=new T")};
        QTest::newRow("the only copy of an old file, its name free")
            << QStringList{QStringLiteral(".KrnVerDat.txt.old-{ended}-m3N4o5=old V")}
            << QStringList{QStringLiteral("KrnVerDat.txt=old V")};
        const QStringList atWork{QStringLiteral("Teamdt.csv=old T"), QStringLiteral(".Teamdt.csv.new-{self}-a1B2c3=new T"),
                                 QStringLiteral(".Teamdt.csv.old-{running}-g7H8i9=older T"),
                                 QStringLiteral(".Krnmerdt.csv.new-{running}-d4E5f6=new K")};
        QTest::newRow("files of runs still at work") << atWork << atWork;
        // Another machine's run may still be at work on the shared folder.
        const QStringList otherMachine{QStringLiteral("Teamdt.csv=new T"), QStringLiteral(".Teamdt.csv.old-{other}-g7H8i9=old T"),
                                       QStringLiteral(".Krnmerdt.csv.old-{other}-j0K1l2=old K"),
                                       QStringLiteral(".Krnmerdt.csv.new-{other}-d4E5f6=new K")};
        QTest::newRow("files of another machine") << otherMachine << otherMachine;
        // A machine of the same name (a clone) whose process has the same number and
        // start as this one's: only its identity tells it apart.
        const QStringList alike{QStringLiteral("Teamdt.csv=new T"), QStringLiteral(".Teamdt.csv.old-{alike}-g7H8i9=old T"),
                                QStringLiteral(".Krnmerdt.csv.new-{alike}-d4E5f6=new K"),
                                QStringLiteral(".KrnVerDat.txt.none-{alike}-m3N4o5=")};
        QTest::newRow("files of another machine of the same name") << alike << alike;
        // A copied system image keeps this machine's identity under its own name.
        const QStringList renamed{QStringLiteral("Teamdt.csv=new T"), QStringLiteral(".Teamdt.csv.old-{renamed}-g7H8i9=old T"),
                                  QStringLiteral(".Krnmerdt.csv.new-{renamed}-d4E5f6=new K"),
                                  QStringLiteral(".KrnVerDat.txt.none-{renamed}-m3N4o5=")};
        QTest::newRow("files of a machine of another name with this identity") << renamed << renamed;
        QTest::newRow("marks of the earliest form, this machine's name")
            << QStringList{QStringLiteral("Teamdt.csv=new T"), QStringLiteral(".Teamdt.csv.old-{earlier}-g7H8i9=old T"),
                           QStringLiteral(".Krnmerdt.csv.new-{earlier}-d4E5f6=new K")}
            << QStringList{QStringLiteral("Teamdt.csv=old T")};
        QTest::newRow("marks written with the identity itself, this machine's")
            << QStringList{QStringLiteral("Teamdt.csv=new T"), QStringLiteral(".Teamdt.csv.old-{raw}-g7H8i9=old T"),
                           QStringLiteral(".Krnmerdt.csv.new-{raw}-d4E5f6=new K")}
            << QStringList{QStringLiteral("Teamdt.csv=old T")};
        // Names under which nothing stood before the run: the run's own file under
        // such a name goes while the run had not put every new file in place.
        const QString noneV = QStringLiteral(".KrnVerDat.txt.none-{ended}-p6Q7r8=");
        const QString noneT = QStringLiteral(".Teamdt.csv.none-{ended}-s9T0u1=");
        const QString noneK = QStringLiteral(".Krnmerdt.csv.none-{ended}-v2W3x4=");
        const QString newV = QStringLiteral(".KrnVerDat.txt.new-{ended}-y5Z6a7=new V");
        QTest::newRow("into an empty folder, marks made")
            << QStringList{noneV, noneT, noneK, newV, newT, newK} << QStringList{};
        QTest::newRow("into an empty folder, the first new file in place")
            << QStringList{QStringLiteral("KrnVerDat.txt=new V"), noneV, noneT, noneK, newT, newK} << QStringList{};
        QTest::newRow("into an empty folder, two new files in place, another letter case")
            << QStringList{QStringLiteral("KRNVERDAT.TXT=new V"), QStringLiteral("Teamdt.csv=new T"), noneV, noneT, noneK, newK}
            << QStringList{};
        QTest::newRow("into an empty folder, every new file in place")
            << QStringList{QStringLiteral("KrnVerDat.txt=new V"), QStringLiteral("Teamdt.csv=new T"),
                           QStringLiteral("Krnmerdt.csv=new K"), noneV, noneT, noneK}
            << QStringList{QStringLiteral("KrnVerDat.txt=new V"), QStringLiteral("Teamdt.csv=new T"),
                           QStringLiteral("Krnmerdt.csv=new K")};
        QTest::newRow("over a transfer set, the version file in place")
            << QStringList{QStringLiteral("KrnVerDat.txt=new V"), noneV, oldT, oldK, newT, newK} << oldSet;
        QTest::newRow("over a transfer set, two new files in place")
            << QStringList{QStringLiteral("KrnVerDat.txt=new V"), QStringLiteral("Teamdt.csv=new T"), noneV, oldT, oldK, newK}
            << oldSet;
        // A mark whose new file had not taken the name: a file found under that
        // name is not the run's.
        QTest::newRow("a mark whose new file was not in place")
            << QStringList{QStringLiteral("Krnmerdt.csv=someone's"), noneT, noneK, newK, QStringLiteral("Teamdt.csv=new T")}
            << QStringList{QStringLiteral("Krnmerdt.csv=someone's")};
        const QStringList marksAtWork{QStringLiteral("KrnVerDat.txt=new V"),
                                      QStringLiteral(".KrnVerDat.txt.none-{running}-p6Q7r8="),
                                      QStringLiteral(".Teamdt.csv.new-{running}-a1B2c3=new T")};
        QTest::newRow("marks of a run still at work") << marksAtWork << marksAtWork;
        QTest::newRow("a process number given again since")
            << QStringList{QStringLiteral("Teamdt.csv=old T"), QStringLiteral(".Teamdt.csv.new-{reused}-a1B2c3=new T")}
            << QStringList{QStringLiteral("Teamdt.csv=old T")};
        const QStringList notOurs{QStringLiteral(".Teamdt.csv.new-a1-a1B2c3=x"),
                                  QStringLiteral(".Teamdt.csv.new-{ended}-a1B2c=x"),
                                  QStringLiteral("Teamdt.csv.new-{ended}-a1B2c3=x"),
                                  QStringLiteral(".Teamdt.csv.tmp-{ended}-a1B2c3=x"),
                                  QStringLiteral(".Teamdt.csv.old-{ended}-a1B2c3.bak=x"),
                                  QStringLiteral(".Teamdt.csv.new-0-a1B2c3=x"),
                                  QStringLiteral(".Teamdt.csv.old-999999-abcdef=x"),
                                  QStringLiteral("...old-{ended}-a1B2c3=x"),
                                  QStringLiteral(".Teamdt.csv.old-{ended}-a1_2c3=x")};
        // The record of the work a run waited for once its files were in place: a
        // record whose set is settled goes, as does one of a run that had not put
        // every new file in place.
        const QString waitT = QStringLiteral(".Teamdt.csv.wait-{ended}-b8C9d0=2002/05/10 14:30:00");
        QTest::newRow("a record whose set is settled") << (newSet + QStringList{waitT}) << newSet;
        QTest::newRow("a record, new files not yet in place") << (oldSet + QStringList{waitT, newT, newK}) << oldSet;
        QTest::newRow("names that are not the program's") << notOurs << notOurs;
        // The user's own files of the same shape beside the program's names.
        const QStringList users{QStringLiteral("notes.txt=mine"), QStringLiteral(".notes.txt.old-{ended}-abcdef=earlier"),
                                QStringLiteral("report.pdf=mine"), QStringLiteral(".report.pdf.new-{ended}-abcdef=draft")};
        QTest::newRow("the user's files of the same shape") << users << users;
    }
    void leftoversOfEndedRuns()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QTemporaryDir dir;
        const FolderEntries entries;
        QVERIFY(!entries.ended.isEmpty() && entries.running.id() > 0);
        entries.write(dir.path(), before);
        StagedFiles::removeLeftovers(dir.path());
        QCOMPARE(folderState(dir.path()), entries.named(after));
    }

    // Where the records cannot tell whether the work that a run with every new file
    // in place waited for committed (the database missing), that run's files stay
    // as they are and the folder is not clear; once they can, the old set is back.
    void aRunWhoseCommitCannotBeToldStays()
    {
        ExportFolder folder;
        const QString database = folder.file(QStringLiteral("Data/MINAMODB.mdb"));
        QVERIFY(QFile::rename(database, database + QStringLiteral(".away")));
        QTemporaryDir dir;
        const FolderEntries entries;
        const QStringList left{QStringLiteral("Teamdt.csv=new T"), QStringLiteral(".Teamdt.csv.old-{ended}-g7H8i9=old T"),
                               QStringLiteral(".Teamdt.csv.wait-{ended}-b8C9d0=2002/05/10 14:30:00")};
        entries.write(dir.path(), left);
        QVERIFY(!StagedFiles::removeLeftovers(dir.path()));
        QCOMPARE(folderState(dir.path()), entries.named(left));
        QVERIFY(QFile::rename(database + QStringLiteral(".away"), database));
        QVERIFY(StagedFiles::removeLeftovers(dir.path()));
        QCOMPARE(folderState(dir.path()), QStringList{QStringLiteral("Teamdt.csv=old T")});
    }

    // A run killed at any of its file steps (a crash, a power cut), and a clearing
    // of its leftovers killed at any of its own, leave after the next clearing the
    // whole earlier set or the whole new set, never an emptied or mixed one, also
    // where the folder held no earlier copy of a file of the set; the user's files
    // of a similar shape are never touched.
    void aKilledRunLeavesAWholeSet_data()
    {
        QTest::addColumn<QStringList>("earlier"); // the earlier set's files
        QTest::newRow("over a whole earlier set")
            << QStringList{QStringLiteral("KrnVerDat.txt"), QStringLiteral("Teamdt.csv"), QStringLiteral("Krnmerdt.csv")};
        QTest::newRow("into an empty folder") << QStringList{};
        QTest::newRow("over a transfer set (no version file)")
            << QStringList{QStringLiteral("Teamdt.csv"), QStringLiteral("Krnmerdt.csv")};
        QTest::newRow("over a lone version file") << QStringList{QStringLiteral("KrnVerDat.txt")};
        QTest::newRow("over an athlete file of another letter case") << QStringList{QStringLiteral("KRNMERDT.CSV")};
    }
    void aKilledRunLeavesAWholeSet()
    {
        QFETCH(QStringList, earlier);
        const ExportFolder program; // the program folder whose list remembers the folder
        const QMap<QString, QByteArray> users{{QStringLiteral("notes.txt"), "mine"},
                                               {QStringLiteral(".notes.txt.old-") + Marks::ended() + QStringLiteral("-abcdef"), "earlier"},
                                               {QStringLiteral(".report.pdf.new-") + Marks::ended() + QStringLiteral("-abcdef"), "draft"}};
        QMap<QString, QByteArray> oldSet;
        for (const QString& name : earlier)
            oldSet.insert(name, "old " + name.toLatin1());
        QMap<QString, QByteArray> newSet;
        for (const char* name : {"KrnVerDat.txt", "Teamdt.csv", "Krnmerdt.csv"})
            newSet.insert(QString::fromLatin1(name), QByteArray("new ") + name);
        const auto write = [](const QString& dir, const QMap<QString, QByteArray>& files) {
            for (auto f = files.begin(); f != files.end(); ++f)
                writeBytes(QDir(dir).filePath(f.key()), f.value());
        };
        const auto whole = [&](const QString& dir, const QString& when) {
            StagedFiles::removeLeftovers(dir);
            const QMap<QString, QByteArray> got = folderFiles(dir);
            QMap<QString, QByteArray> oldWanted = users, newWanted = users;
            oldWanted.insert(oldSet);
            newWanted.insert(newSet);
            QVERIFY2(got == oldWanted || got == newWanted,
                     qPrintable(when + QStringLiteral(": ") + QStringList(got.keys()).join(QLatin1Char(' ')) +
                                QStringLiteral(" / ") + QString::fromUtf8(got.value(QStringLiteral("Teamdt.csv")))));
        };
        bool finished = false;
        for (int stop = 1; !finished; ++stop) {
            QVERIFY(stop < 100);
            QTemporaryDir dir;
            write(dir.path(), users);
            write(dir.path(), oldSet);
            finished = runKilledAt(dir.path(), stop, false);
            const QMap<QString, QByteArray> left = folderFiles(dir.path());
            // The clearing killed at each of its steps, then cleared again.
            bool cleared = false;
            for (int clearStop = 1; !cleared; ++clearStop) {
                QVERIFY(clearStop < 100);
                QTemporaryDir again;
                write(again.path(), left);
                cleared = runKilledAt(again.path(), clearStop, true);
                whole(again.path(), QStringLiteral("run killed at step %1, clearing at step %2").arg(stop).arg(clearStop));
                if (QTest::currentTestFailed())
                    return;
            }
            whole(dir.path(), QStringLiteral("run killed at step %1").arg(stop));
            if (QTest::currentTestFailed())
                return;
        }
    }

    // An export into a folder picked with "…" is listed before anything is written
    // there, and KAIRON's start clears it as it clears the floppy folder: killed at
    // any of its steps (those of the list's own writing too), the run leaves after
    // the start the folder empty as it was or the whole new set, and the folder
    // then leaves the list.
    void startClearsAChosenFolder()
    {
        const ExportFolder program;
        QVERIFY(QDir().mkpath(Settings::floppyFolder()));
        const QStringList floppyOnly{QDir::cleanPath(QFileInfo(Settings::floppyFolder()).absoluteFilePath())};
        QCOMPARE(ExportFolders::toClear(), floppyOnly);
        bool finished = false;
        for (int stop = 1; !finished; ++stop) {
            QVERIFY(stop < 100);
            const QString chosen = program.file(QStringLiteral("chosen %1").arg(stop));
            QVERIFY(QDir().mkpath(chosen));
            finished = runKilledAt(chosen, stop, false);
            const bool listed = ExportFolders::toClear().contains(chosen);
            QVERIFY2(listed || filesIn(chosen).isEmpty(), qPrintable(QStringLiteral("killed at step %1").arg(stop)));
            QCOMPARE(ExportFolders::toClear(), floppyOnly + (listed ? QStringList{chosen} : QStringList{}));
            for (const QString& folder : ExportFolders::toClear())
                ExportFolders::clear(folder);
            const QStringList got = filesIn(chosen);
            QVERIFY2(got.isEmpty() || got == (QStringList{QStringLiteral("KrnVerDat.txt"), QStringLiteral("Krnmerdt.csv"),
                                                          QStringLiteral("Teamdt.csv")}),
                     qPrintable(QStringLiteral("killed at step %1: %2").arg(stop).arg(got.join(QLatin1Char(' ')))));
            QCOMPARE(ExportFolders::toClear(), floppyOnly);
        }
    }

    // A registration killed once its files are in place but before its stamps
    // commit (at the folder's flush, at the journal's removal), or once they have
    // (at the removal of a file set aside), leaves after the next start the folder
    // and the records agreeing: the earlier files and no stamp, or the new set and
    // the stamps; also where the database was opened before the start (the times
    // program reading it plays the journal back) and over an empty folder.
    void aRunKilledAroundTheCommitLeavesFolderAndRecordsAgreeing_data()
    {
        QTest::addColumn<QString>("killedAt");
        QTest::addColumn<bool>("earlier");      // the folder held an earlier set
        QTest::addColumn<bool>("openedBefore"); // the database opened before the start
        QTest::addColumn<bool>("committed");
        for (bool earlier : {true, false})
            for (bool opened : {false, true}) {
                const QString over = earlier ? QStringLiteral("over an earlier set") : QStringLiteral("into an empty folder");
                const QString then = opened ? QStringLiteral(", the database opened before the start") : QString();
                QTest::newRow(qPrintable(QStringLiteral("the folder's flush, %1%2").arg(over, then)))
                    << QStringLiteral("flush") << earlier << opened << false;
                QTest::newRow(qPrintable(QStringLiteral("the journal's removal, %1%2").arg(over, then)))
                    << QStringLiteral("journal") << earlier << opened << false;
                QTest::newRow(qPrintable(QStringLiteral("after the commit, %1%2").arg(over, then)))
                    << QStringLiteral("kept") << earlier << opened << true;
            }
    }
    void aRunKilledAroundTheCommitLeavesFolderAndRecordsAgreeing()
    {
        QFETCH(QString, killedAt);
        QFETCH(bool, earlier);
        QFETCH(bool, openedBefore);
        QFETCH(bool, committed);
        const ExportFolder program;
        Fixture::team01123();
        Fixture::swimmers();
        const QString fd = Settings::floppyFolder();
        QVERIFY(QDir().mkpath(fd));
        const QStringList earlierSet{QStringLiteral("KrnVerDat.txt=earlier version"), QStringLiteral("Krnmerdt.csv=earlier athletes"),
                                     QStringLiteral("Teamdt.csv=earlier team")};
        if (earlier)
            for (const QString& f : earlierSet)
                writeBytes(QDir(fd).filePath(f.section(QLatin1Char('='), 0, 0)), f.section(QLatin1Char('='), 1).toUtf8());
        const QVariantList stampsBefore{teamField(Team, "エクスポート日付"), swimmerField(1, "エクスポート日付"),
                                        swimmerField(2, "エクスポート日付")};
        QVERIFY(!stampsBefore.contains(QVariant(Stamp)));
        const KilledRunEnd end = runUntilKilled([&](const std::function<void()>& kill) {
            int placed = 0; // the new files that have taken their names
            WholeFile::faultForTest() = [&](WholeFile::Step step, const QString& path) {
                const QString name = QFileInfo(path).fileName();
                if (step == WholeFile::Step::Rename && !name.startsWith(QLatin1Char('.')))
                    ++placed;
                if (killedAt == QLatin1String("flush") && step == WholeFile::Step::SyncFolder && placed == 3)
                    kill();
                if (killedAt == QLatin1String("kept") && step == WholeFile::Step::Remove &&
                    (name.contains(QLatin1String(".old-")) || name.contains(QLatin1String(".none-"))) && placed == 3)
                    kill();
                return 0;
            };
            FailingDisk::install();
            FailingDisk::beforeJournalRemoval([&] {
                if (killedAt == QLatin1String("journal") && placed == 3)
                    kill();
            });
            SubmissionExport::Run(SubmissionExport::Kind::Registration, fd, keysOf({1, 2}), Team, true, false);
        });
        QCOMPARE(end, KilledRunEnd::Killed);
        if (openedBefore)
            Db(DbFile::Main).execute(QStringLiteral("UPDATE 年度処理 SET 年度処理 = 年度処理"));
        // KAIRON's start.
        for (const QString& folder : ExportFolders::toClear())
            ExportFolders::clear(folder);
        if (committed) {
            QCOMPARE(filesIn(fd), (QStringList{QStringLiteral("KrnVerDat.txt"), QStringLiteral("Krnmerdt.csv"), QStringLiteral("Teamdt.csv")}));
            QCOMPARE(fileBytes(QDir(fd).filePath(QStringLiteral("Teamdt.csv"))), golden("teamdt_01123.csv"));
        } else {
            QCOMPARE(folderState(fd), earlier ? earlierSet : QStringList());
        }
        QCOMPARE(teamField(Team, "エクスポート日付"), committed ? QVariant(Stamp) : stampsBefore[0]);
        for (int k : {1, 2})
            QCOMPARE(swimmerField(k, "エクスポート日付"), committed ? QVariant(Stamp) : stampsBefore[k]);
    }

    // A listed folder leaves the list only once the start has found it clear: one
    // that is not there (a medium taken out) or that holds the files of a run still
    // at work stays; the floppy folder is cleared without being listed.
    void aListedFolderStaysUntilFoundClear_data()
    {
        QTest::addColumn<QStringList>("files"); // in the chosen folder; none: no folder
        QTest::addColumn<bool>("listed");       // after the start's clearing
        QTest::addColumn<QStringList>("after");
        QTest::newRow("a folder that is not there") << QStringList{QStringLiteral("-")} << true << QStringList{};
        QTest::newRow("leftovers of an ended run")
            << QStringList{QStringLiteral("KrnVerDat.txt=new V"), QStringLiteral(".KrnVerDat.txt.none-{ended}-p6Q7r8="),
                           QStringLiteral(".Teamdt.csv.new-{ended}-a1B2c3=new T")}
            << false << QStringList{};
        const QStringList atWork{QStringLiteral(".Teamdt.csv.new-{running}-a1B2c3=new T")};
        QTest::newRow("a run still at work") << atWork << true << atWork;
        const QStringList otherMachine{QStringLiteral(".Teamdt.csv.new-{alike}-a1B2c3=new T")};
        QTest::newRow("another machine's run") << otherMachine << false << otherMachine;
    }
    void aListedFolderStaysUntilFoundClear()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, listed);
        QFETCH(QStringList, after);
        const ExportFolder program;
        const FolderEntries entries;
        const QString chosen = program.file(QStringLiteral("chosen"));
        ExportFolders::remember(chosen);
        ExportFolders::remember(Settings::floppyFolder());
        if (files != QStringList{QStringLiteral("-")}) {
            QVERIFY(QDir().mkpath(chosen));
            entries.write(chosen, files);
        }
        QVERIFY(ExportFolders::toClear().contains(chosen));
        for (const QString& folder : ExportFolders::toClear())
            ExportFolders::clear(folder);
        QCOMPARE(fileBytes(ExportFolders::listPath()), listed ? chosen.toUtf8() + '\n' : QByteArray());
        QCOMPARE(folderState(chosen), entries.named(after));
    }

    // A folder's path is listed as it is, whatever it holds: a line break, a
    // carriage return, a per cent sign and what looks like an escape, Japanese.
    void anyPathIsListedAsItIs()
    {
        const ExportFolder program;
        const QStringList names{QStringLiteral("two\nlines"), QStringLiteral("cr\rhere"), QStringLiteral("100%0A done"),
                                QStringLiteral("渚　クラブ")};
        QStringList folders;
        for (const QString& name : names) {
            folders << program.file(name);
            ExportFolders::remember(folders.last());
        }
        QCOMPARE(ExportFolders::toClear().mid(1), folders);
        const QByteArray root = program.path().toUtf8();
        QCOMPARE(fileBytes(ExportFolders::listPath()),
                 root + "/two%0Alines\n" + root + "/cr%0Dhere\n" + root + "/100%250A done\n" + root + "/" +
                     QStringLiteral("渚　クラブ").toUtf8() + "\n");
    }

    // A listed folder that cannot be read (its permissions changed, a medium that
    // will not answer) is not taken for a clear one: it stays listed with its
    // leftovers, and the first start that can read it clears them.
    void anUnreadableListedFolderStaysListed()
    {
        const ExportFolder program;
        const FolderEntries entries;
        const QString chosen = program.file(QStringLiteral("stick"));
        QVERIFY(QDir().mkpath(chosen));
        const QStringList leftovers{QStringLiteral("Teamdt.csv=new T"), QStringLiteral(".Teamdt.csv.old-{ended}-g7H8i9=old T"),
                                    QStringLiteral(".Krnmerdt.csv.new-{ended}-d4E5f6=new K")};
        entries.write(chosen, leftovers);
        ExportFolders::remember(chosen);
        const auto start = [] {
            for (const QString& folder : ExportFolders::toClear())
                ExportFolders::clear(folder);
        };
        QVERIFY(QFile::setPermissions(chosen, QFile::WriteOwner | QFile::ExeOwner));
        asOrdinaryUser(program.path(), start);
        QVERIFY(QFile::setPermissions(chosen, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(ExportFolders::toClear().contains(chosen));
        QCOMPARE(folderState(chosen), entries.named(leftovers));

        start();
        QVERIFY(!ExportFolders::toClear().contains(chosen));
        QCOMPARE(folderState(chosen), QStringList{QStringLiteral("Teamdt.csv=old T")});
    }

    // The settings file is the user's: an export into a folder picked with "…"
    // lists the folder in the program's own list and leaves the settings file byte
    // for byte as it was (its comments, its order, its line ends), even where it
    // may not be written, and makes none where there is none. Folders that an
    // earlier version listed there are still cleared at the start.
    void theSettingsFileIsOnlyRead_data()
    {
        QTest::addColumn<QByteArray>("ini"); // none: no settings file; {earlier}: a folder listed before
        QTest::addColumn<bool>("readOnly");
        const QByteArray byHand = "; the club's settings\r\n[General]\r\nReportsFolder=/srv/club reports\r\n"
                                  "\r\n# reports as PDF files\r\nPrintTarget=pdf\r\nDatabasePassword=tavo\r\n";
        QTest::newRow("none") << QByteArray() << false;
        QTest::newRow("written by hand") << byHand << false;
        QTest::newRow("written by hand, read-only") << byHand << true;
        QTest::newRow("a folder listed by an earlier version")
            << QByteArray("[General]\nPrintTarget=pdf\n\n[ExportFolders]\n0f1e2d3c4b5a6978={earlier}\n") << false;
    }
    void theSettingsFileIsOnlyRead()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, readOnly);
        const ExportFolder program;
        const FolderEntries entries;
        const QString iniPath = program.file(QStringLiteral("Data/KAIRON.ini"));
        const QString earlier = program.file(QStringLiteral("earlier stick"));
        QVERIFY(QDir().mkpath(earlier));
        const QStringList leftover{QStringLiteral(".Teamdt.csv.new-{ended}-a1B2c3=new T")};
        entries.write(earlier, leftover);
        ini.replace("{earlier}", earlier.toUtf8());
        if (!ini.isEmpty())
            writeBytes(iniPath, ini);
        std::optional<ReadOnlyPath> locked;
        if (readOnly) {
            locked.emplace(iniPath);
            QVERIFY(locked->made());
        }
        Fixture::team01123();
        Fixture::swimmers();
        const QString chosen = program.file(QStringLiteral("stick"));
        QVERIFY(QDir().mkpath(chosen));
        QVERIFY(MDataTransport::DTRNExport(chosen, keysOf({1}), Team, 0, true));
        QCOMPARE(filesIn(chosen), (QStringList{QStringLiteral("Krnmerdt.csv"), QStringLiteral("Teamdt.csv")}));
        QCOMPARE(fileBytes(ExportFolders::listPath()), chosen.toUtf8() + '\n');

        // A start clears the listed folders and the one listed before.
        const bool listedBefore = ini.contains(earlier.toUtf8());
        QCOMPARE(ExportFolders::toClear().contains(earlier), listedBefore);
        for (const QString& folder : ExportFolders::toClear())
            ExportFolders::clear(folder);
        QCOMPARE(folderState(earlier), listedBefore ? QStringList{} : entries.named(leftover));
        locked.reset();

        QCOMPARE(QFile::exists(iniPath), !ini.isEmpty());
        if (!ini.isEmpty())
            QCOMPARE(fileBytes(iniPath), ini);
        const QStringList data = QDir(program.file(QStringLiteral("Data"))).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(!data.join(QLatin1Char(' ')).contains(QStringLiteral("KAIRON.ini.")), qPrintable(data.join(QLatin1Char(' '))));
    }

    // The next registration into the folder clears what a submission killed while
    // it put its files in place had left, before it writes its own set; when an
    // old file cannot be put back, it stops before writing, and says so.
    void nextSubmissionClearsLeftovers_data()
    {
        QTest::addColumn<bool>("failingPutBack");
        QTest::addColumn<QStringList>("after");
        const QStringList stay{QStringLiteral(".Teamdt.csv.new-x-a1B2c3=not ours"),
                               QStringLiteral(".Krnmerdt.csv.new-{running}-d4E5f6=at work")};
        QTest::newRow("cleared, then written") << false
                                              << (stay + QStringList{QStringLiteral("KrnVerDat.txt=*"), QStringLiteral("Teamdt.csv=*"),
                                                                     QStringLiteral("Krnmerdt.csv=*")});
        // The files are cleared in name order: the athlete file's old copy first.
        QTest::newRow("an old file that cannot be put back")
            << true
            << (stay + QStringList{QStringLiteral("KrnVerDat.txt=earlier version"), QStringLiteral("Teamdt.csv=earlier team"),
                                   QStringLiteral(".Krnmerdt.csv.old-{ended}-j0K1l2=earlier athletes"),
                                   QStringLiteral(".Krnmerdt.csv.new-{ended}-d4E5f6=half")});
    }
    void nextSubmissionClearsLeftovers()
    {
        QFETCH(bool, failingPutBack);
        QFETCH(QStringList, after);
        ExportFolder folder;
        Fixture::team01123();
        Fixture::swimmers();
        const FolderEntries entries;
        entries.write(folder.path(), {QStringLiteral("KrnVerDat.txt=earlier version"), QStringLiteral("Teamdt.csv=crashed team"),
                                      QStringLiteral(".Teamdt.csv.old-{ended}-g7H8i9=earlier team"),
                                      QStringLiteral(".Krnmerdt.csv.old-{ended}-j0K1l2=earlier athletes"),
                                      QStringLiteral(".Krnmerdt.csv.new-{ended}-d4E5f6=half"),
                                      QStringLiteral(".Teamdt.csv.new-x-a1B2c3=not ours"),
                                      QStringLiteral(".Krnmerdt.csv.new-{running}-d4E5f6=at work")});
        std::optional<FailingFileCall> fault;
        if (failingPutBack)
            fault.emplace(0, WholeFile::Step::Rename);
        const AppError e = errorOf([&] {
            SubmissionExport::Run(SubmissionExport::Kind::Registration, folder.path(), keysOf({1, 2}), Team, true, false);
        });
        fault.reset();
        QStringList got = folderState(folder.path());
        if (!failingPutBack) {
            QCOMPARE(e.number(), 0);
            QCOMPARE(fileBytes(folder.file(QStringLiteral("KrnVerDat.txt"))), golden("krnverdat.txt"));
            QCOMPARE(fileBytes(folder.file(QStringLiteral("Teamdt.csv"))), golden("teamdt_01123.csv"));
            QCOMPARE(swimmerField(2, "エクスポート日付").toString(), Stamp);
            // The new files' contents are the golden files': here only their names.
            for (QString& g : got)
                if (!g.startsWith(QLatin1Char('.')))
                    g = g.left(g.indexOf(QLatin1Char('=')) + 1) + QLatin1Char('*');
            got.sort();
        } else {
            QCOMPARE(e.source(), QStringLiteral("MFileManager::WriteKrnVerDat"));
            QVERIFY2(e.description().contains(QStringLiteral("片付けられませんでした")), qPrintable(e.description()));
            QVERIFY2(e.description().contains(QStringLiteral("Krnmerdt.csv")), qPrintable(e.description()));
            QVERIFY2(e.description().endsWith(StagedFiles::folderUnchanged()), qPrintable(e.description()));
            QVERIFY(swimmerField(2, "エクスポート日付").isNull());
        }
        QCOMPARE(got, entries.named(after));
    }

    // No organisation current (an association's installation): every keyed athlete
    // goes out under its own organisation's keys, a key naming the wrong
    // organisation takes nobody, and exactly the keyed athletes are stamped.
    void noTeamCurrent_data()
    {
        QTest::addColumn<int>("transferKind");
        QTest::newRow("registration") << 0;
        QTest::newRow("mid-year transfer") << 1;
        QTest::newRow("annual transfer") << 2;
    }
    void noTeamCurrent()
    {
        QFETCH(int, transferKind);
        ExportFolder folder;
        Fixture::team01123();
        Fixture::swimmers();
        Fixture::insert(s("競技者情報"), {{s("SeqNo"), 6}, {s("団体番号"), s("02001")}, {s("主副登録"), s("1")},
                                          {s("氏名漢字"), s("同番　別人")}, {s("男女性別"), s("1")},
                                          {s("生年月日"), s("1999/09/09")}, {s("異動済み"), s("0")}});
        ExportKeys keys{{Team, 1}, {QStringLiteral("02001"), 4}, {Team, 2}, {Team, 6}};
        QVERIFY(MDataTransport::DTRNExport(folder.path(), keys, QString(), qint16(transferKind), true));
        QList<SwimmerRecord> lines;
        MFileManager::FMReadCSV_Swimmer(lines, folder.file(QStringLiteral("Krnmerdt.csv")));
        QStringList written;
        for (const SwimmerRecord& r : lines)
            written << QStringLiteral("%1/%2 %3").arg(r.団体番号).arg(r.SeqNo).arg(r.氏名漢字.toText());
        QCOMPARE(written, (QStringList{QStringLiteral("01123/1 山田　太郎"), QStringLiteral("01123/2 鈴木　花子"),
                                       QStringLiteral("02001/4 他団体　選手")}));
        const auto stampOf = [](const QString& team, int seqNo) {
            return fieldOf(s("競技者情報"), s("エクスポート日付"), QStringLiteral("団体番号 = '%1' AND SeqNo = %2").arg(team).arg(seqNo));
        };
        QCOMPARE(stampOf(Team, 1).toString(), Stamp);
        QCOMPARE(stampOf(Team, 2).toString(), Stamp);
        QCOMPARE(stampOf(QStringLiteral("02001"), 4).toString(), Stamp);
        QVERIFY(stampOf(QStringLiteral("02001"), 6).isNull());
        QVERIFY(stampOf(Team, 3).isNull());
        const QVariant moved = fieldOf(s("競技者情報"), s("異動済み"), QStringLiteral("団体番号 = '02001' AND SeqNo = 4"));
        QCOMPARE(moved.toString(), transferKind == 0 ? QStringLiteral("0") : QStringLiteral("1"));
    }

    // A folder the user may not write to: no file, no stamp.
    void readOnlyFolder()
    {
        ExportFolder folder;
        Fixture::team01123();
        Fixture::swimmers();
        const QString out = folder.file(QStringLiteral("ro"));
        QVERIFY(QDir().mkpath(out));
        QFile::setPermissions(out, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        AppError e(0, QString());
        asOrdinaryUser(folder.path(), [&] {
            e = errorOf([&] { MDataTransport::DTRNExport(out, keysOf({1, 2}), Team, 1, true); });
        });
        QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(e.number(), ExchangeError::PermissionDenied);
        QCOMPARE(e.source(), QStringLiteral("MDataTransport::WriteFile_Team"));
        QVERIFY(filesIn(out).isEmpty());
        QCOMPARE(teamField(Team, "申請ステータス").toInt(), 0);
        QCOMPARE(swimmerField(1, "異動済み").toString(), QStringLiteral("0"));
        QVERIFY(swimmerField(2, "エクスポート日付").isNull());
    }

    // The buttons' flow: an empty list writes nothing, not even the version file;
    // the registration writes the version file first, and a version file that
    // cannot be written stops before the export.
    void submissionButtons()
    {
        ExportFolder folder;
        Fixture::team01123();
        Fixture::swimmers();
        const Notice none = SubmissionExport::Run(SubmissionExport::Kind::Registration, folder.path(), {}, Team, true, false);
        QCOMPARE(none.text, QStringLiteral("競技者が選択されていません。"));
        QCOMPARE(none.icon, MsgBox::Exclamation);
        QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("KrnVerDat.txt"))));

        const AppError e = errorOf([&] {
            SubmissionExport::Run(SubmissionExport::Kind::Registration, folder.file(QStringLiteral("missing")),
                                  keysOf({1}), Team, true, false);
        });
        QCOMPARE(e.source(), QStringLiteral("MFileManager::WriteKrnVerDat"));
        QVERIFY(swimmerField(1, "エクスポート日付").toString() != Stamp);

        const Notice done =
            SubmissionExport::Run(SubmissionExport::Kind::Registration, folder.path(), keysOf({1}), Team, false, false);
        QCOMPARE(done.text, QStringLiteral("FDへの書き出しを正常に終了しました"));
        QCOMPARE(done.icon, MsgBox::Information);
        QCOMPARE(fileBytes(folder.file(QStringLiteral("KrnVerDat.txt"))), golden("krnverdat.txt"));
        QList<SwimmerRecord> lines;
        MFileManager::FMReadCSV_Swimmer(lines, folder.file(QStringLiteral("Krnmerdt.csv")));
        QVERIFY(!lines.value(0).選手EMID.isUnset()); // the registration always carries private data

        const Notice empty =
            SubmissionExport::Run(SubmissionExport::Kind::MidYearTransfer, folder.path(), keysOf({77}), Team, true, false);
        QCOMPARE(empty.text, QStringLiteral("FDへの書き出すデータがありません"));
        QCOMPARE(empty.icon, MsgBox::Exclamation);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestSubmissionExport t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_submission_export.moc"
