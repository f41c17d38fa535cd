// What comes back from floppy: registration numbers (Kaironno.txt) and transferred
// athletes (Krnmerdt.csv), each with its duplicate, missing-file and malformed-file
// cases.
#include "Clock.h"
#include "AppError.h"
#include "ColumnKinds.h"
#include "Database.h"
#include "ExchangeErrors.h"
#include "ExchangeFile.h"
#include "ExchangeFixture.h"
#include "ExchangeLayouts.h"
#include "KilledRun.h"
#include "SwimmerAppender.h"
#include "MFileManager.h"
#include "OpenHandles.h"
#include "RegistrationNumberImport.h"
#include "TransferImport.h"
#include "SubmissionExport.h"
#include "Sjis.h"
#include "TestSupport.h"
#include "Text.h"
#include "TimedParts.h"
#include "WorkProgress.h"

#include <QDir>
#include <QtTest>

using Fixture::fileBytes;
using Fixture::golden;
using Fixture::s;
using Fixture::writeBytes;

namespace {

template <class... More>
RegistrationNumberImport::NumberResult applyNumbers(const RegistrationNumberImport::NumberFile& file, const QString& teamNo,
                                                    More&&... more)
{
    teamRecord(teamNo);
    return RegistrationNumberImport::ApplyRegistrationNumbers(file, teamNo, std::forward<More>(more)...);
}

TransferImport::Result importTransfer(const QString& folder, const QString& teamNo)
{
    teamRecord(teamNo);
    return TransferImport::ImportTransferredSwimmers(folder, teamNo);
}

// One 45-byte record: five bytes, the key (25), six bytes, the number (7), CR LF.
QByteArray record(const QString& key, const QString& number)
{
    return QByteArray("00001") + Sjis::encode(Sjis::padBytes(key, 25)).value() + QByteArray("XXXXXX") +
           Sjis::encode(Sjis::padBytes(number, 7)).value() + QByteArray("\r\n");
}

void swimmer(int seqNo, const char* team, const char* key, const QVariant& number)
{
    Fixture::insert(s("競技者情報"), {{s("SeqNo"), seqNo}, {s("団体番号"), s(team)}, {s("主副登録"), s("1")},
                                      {s("氏名漢字"), QStringLiteral(" 選手　%1 ").arg(seqNo)}, {s("男女性別"), s("1")},
                                      {s("生年月日"), QStringLiteral("1990/01/%1").arg(seqNo, 2, 10, QLatin1Char('0'))},
                                      {s("反映キー"), s(key)}, {s("登録番号"), number}, {s("異動済み"), s(seqNo == 9 ? "1" : "0")}});
}

QString numberOf(int seqNo) { return fieldOf(s("競技者情報"), s("登録番号"), QStringLiteral("SeqNo = %1").arg(seqNo)).toString(); }

// Athletes of every case and the file that names them.
void numberFixture(const QString& folder)
{
    swimmer(1, "01123", "ﾔﾏﾀﾞﾀﾛｳ19900115", QVariant());        // no number: written
    swimmer(2, "01123", "ｽｽﾞｷﾊﾅｺ19921201", s("2222222"));       // the same number: left alone
    swimmer(3, "01123", "ﾀｶﾀﾞｻﾌﾞﾛｳ19850303", s("3333333"));     // another number: asked
    swimmer(4, "01123", " ﾅｶﾑﾗｺﾞﾛｳ19880808 ", s("4444444  "));  // equal once trimmed: the same number, written unasked
    swimmer(5, "01123", "ｲﾝﾅｰ ｷｰ1990", QVariant());            // a key with an inner blank: written
    swimmer(6, "01123", "ﾌﾀﾂ19950505", s("   "));              // blank: written, by the records with its one number
    swimmer(7, "02001", "ﾀﾀﾞﾝﾀｲ20000101", QVariant());          // another organisation
    swimmer(9, "01123", "ｲﾄﾞｳｽﾞﾐ20010101", s(""));             // transferred out: still matched
    QByteArray file;
    file += record(s("ﾔﾏﾀﾞ ﾀﾛｳ 1990/01/15"), s("1111111"));
    file += record(s("ｽｽﾞｷ　ﾊﾅｺ19921201"), s("2222222"));
    file += record(s("ﾀｶﾀﾞ/ｻﾌﾞﾛｳ/1985/03/03"), s("3333334"));
    file += record(s("ﾅｶﾑﾗｺﾞﾛｳ19880808"), s("4444444"));
    file += record(s("ｲﾝﾅｰ ｷｰ1990"), s("5555555"));
    file += record(s("ﾌﾀﾂ19950505"), s("       "));
    file += record(s("ﾌﾀﾂ19950505"), s("6666666"));
    file += record(s("ﾌﾀﾂ19950505"), s("6666666"));            // the same number again: still one number
    file += record(s("ﾀﾀﾞﾝﾀｲ20000101"), s("7777777"));
    file += record(s("ｲﾄﾞｳｽﾞﾐ20010101"), s("9999999"));
    writeBytes(QDir(folder).filePath(QStringLiteral("KAIRONNO.TXT")), file);
}

// Athletes whose keys are alike but for their blanks, athletes whose stored keys
// are blank, and one athlete of a key of its own (rowids 1 to 8).
void alikeKeysFixture()
{
    const auto add = [](const char* name, const char* sex, const char* birth, const QVariant& key, const QVariant& number) {
        Fixture::insert(s("競技者情報"), {{s("団体番号"), s("01123")}, {s("主副登録"), s("1")}, {s("氏名漢字"), s(name)},
                                          {s("男女性別"), s(sex)}, {s("生年月日"), s(birth)}, {s("選手学種"), s("5")},
                                          {s("反映キー"), key}, {s("登録番号"), number}, {s("異動済み"), s("0")}});
    };
    add("田中　太郎　　　", "1", "2000/01/01", s("1000101田中 太郎"), QVariant());
    add("田中太　郎　　　", "1", "2000/01/01", s("1000101田中太 郎"), s("3333333")); // another number: never asked
    add("山田　花子　　　", "2", "2005/05/05", s("2050505山田 花子"), QVariant());
    add("渚　一郎　　　　", "1", "1999/01/01", s("1990101渚 一郎"), QVariant());
    add("空　一　　　　　", "1", "2001/01/01", QString(QLatin1String("")), QVariant());
    add("空　二　　　　　", "1", "2001/01/02", s("   "), QVariant());
    add("空　三　　　　　", "1", "2001/01/03", s("/"), QVariant());
    add("空　四　　　　　", "1", "2001/01/04", QVariant(), QVariant());
}

// Athletes for the holders of a number (rowids 1 to 4): one without a number, two
// of the organisation with one, one of another organisation with one. Every
// number here passes its check digit.
void holdersFixture()
{
    const auto add = [](const char* team, const char* name, const char* sex, const char* birth, const char* key,
                        const QVariant& number) {
        Fixture::insert(s("競技者情報"), {{s("団体番号"), s(team)}, {s("主副登録"), s("1")}, {s("氏名漢字"), s(name)},
                                          {s("男女性別"), s(sex)}, {s("生年月日"), s(birth)}, {s("選手学種"), s("5")},
                                          {s("反映キー"), s(key)}, {s("登録番号"), number}, {s("異動済み"), s("0")}});
    };
    add("01123", "渚　一郎　　　　", "1", "1999/01/01", "1990101渚 一郎", QVariant());
    add("01123", "山田　花子　　　", "2", "2005/05/05", "2050505山田 花子", s("4444446"));
    add("02001", "空　太郎　　　　", "1", "2001/01/03", "1010103空 太郎", s("5555550 "));
    add("01123", "田中　太郎　　　", "1", "2000/01/01", "1000101田中 太郎", s("1111114"));
}

// Every athlete's registration number in rowid order, Null as "NULL".
QStringList numbersByRowid()
{
    QStringList out;
    Db db(DbFile::Main);
    Query q(db, QStringLiteral("SELECT coalesce(登録番号, 'NULL') AS n FROM 競技者情報 ORDER BY rowid"));
    q.exec();
    while (q.next())
        out << q.text(QStringLiteral("n"));
    return out;
}

// A prompter that answers from a list and records each question, failing when a
// database handle is open while it asks.
struct ScriptedPrompter {
    QList<int> answers;
    QStringList asked;
    QStringList problems;
    Prompter prompter()
    {
        return [this](const Question& q) {
            if (!OpenHandles::current().isEmpty())
                problems.append(QStringLiteral("asked while the database is open: ") + q.text);
            if (q.icon != MsgBox::Information || q.buttons != MsgBox::YesNo || !q.title.isEmpty())
                problems.append(QStringLiteral("wrong box: ") + q.text);
            asked.append(q.text);
            return answers.isEmpty() ? int(MsgBox::AnsNo) : answers.takeFirst();
        };
    }
};

QString swimmerFile(const TestFolder& f) { return f.file(QStringLiteral("Krnmerdt.csv")); }

QByteArray transferFile() { return golden("krnmerdt_transfer.csv"); }
// The lines of the golden transfer file (header, athlete 1, athlete 2), each with its line end.
QList<QByteArray> transferLines()
{
    QList<QByteArray> lines = transferFile().split('\n');
    lines.removeLast();
    for (QByteArray& l : lines)
        l += '\n';
    return lines;
}

// The line with item `index` (from 0) replaced by the given bytes.
QByteArray withItem(QByteArray line, int index, const QByteArray& item)
{
    line.chop(2); // CR LF
    QList<QByteArray> items = line.split(',');
    items[index] = item;
    return items.join(',') + "\r\n";
}

QByteArray quotedItem(const char* utf8) { return '"' + Sjis::encode(s(utf8)).value() + '"'; }

// The birth date of athlete i of a long file: a day of its own.
QString birthOf(int i) { return QDate(1960, 1, 1).addDays(i).toString(QStringLiteral("yyyy/MM/dd")); }

// A long transfer file of `athletes` athletes alike but for their birth dates
// (the golden file's second athlete), several blocks of the reader's long; the
// last line without its line end when `lastLineEnd` is false.
QByteArray longTransferFile(int athletes, bool lastLineEnd = true)
{
    const QList<QByteArray> l = transferLines();
    QByteArray file = l[0];
    for (int i = 0; i < athletes; ++i)
        file += withItem(l[2], 10, '"' + birthOf(i).toLatin1() + '"');
    if (!lastLineEnd)
        file.chop(2);
    return file;
}

// Every stored athlete row of the organisation in rowid order, each field but
// SeqNo in SQL's quoted form, which shows the stored kind ('3' is a text, 3 a number).
QStringList storedRows(const QString& team)
{
    QStringList fields;
    for (const QString& c : ColumnKinds::columns(s("競技者情報")))
        if (c != QLatin1String("SeqNo"))
            fields << QStringLiteral("quote(\"%1\")").arg(c);
    Db db(DbFile::Main);
    Query q(db, QStringLiteral("SELECT %1 AS row FROM 競技者情報 WHERE 団体番号 = :no ORDER BY rowid")
                    .arg(fields.join(QStringLiteral(" || '|' || "))));
    q.bind(QStringLiteral(":no"), team).exec();
    QStringList rows;
    while (q.next())
        rows << q.text(QStringLiteral("row"));
    return rows;
}

} // namespace

class TestRegistrationImports : public QObject {
    Q_OBJECT
private slots:
    void registrationNumbers_data()
    {
        QTest::addColumn<QString>("team");
        QTest::addColumn<QList<int>>("answers");     // to the question on athlete 3
        QTest::addColumn<QStringList>("numbers");    // athletes 1, 2, 3, 4, 5, 6, 7, 9 afterwards
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("unmatched");          // numbers whose key no athlete of the run carries
        QTest::newRow("No") << "01123" << QList<int>{7}
                            << QStringList{"1111111", "2222222", "3333333", "4444444", "5555555", "6666666", "", "9999999"}
                            << 5 << 1;
        QTest::newRow("Yes") << "01123" << QList<int>{6}
                             << QStringList{"1111111", "2222222", "3333334", "4444444", "5555555", "6666666", "", "9999999"}
                             << 6 << 1;
    }

    void registrationNumbers()
    {
        QFETCH(QString, team);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, numbers);
        QFETCH(int, written);
        QFETCH(int, unmatched);
        TestFolder folder;
        numberFixture(folder.path());
        const auto file = RegistrationNumberImport::ReadRegistrationNumbers(folder.path());
        QCOMPARE(file.keys.size(), 10);
        QCOMPARE(file.keys[0], s("ﾔﾏﾀﾞ ﾀﾛｳ 1990/01/15      "));
        QCOMPARE(file.numbers[5], QString()); // a blank number reads as none

        ScriptedPrompter ask{answers, {}, {}};
        QList<int> counts;
        const auto n = applyNumbers(file, team, ask.prompter(), [&](int c) { counts.append(c); });
        QVERIFY2(ask.problems.isEmpty(), qPrintable(ask.problems.join('\n')));
        QCOMPARE(n.written, written);
        QCOMPARE(n.unmatched, unmatched);
        // The count after each committed part, the last one the whole count.
        QVERIFY(std::is_sorted(counts.begin(), counts.end()));
        QCOMPARE(counts.isEmpty() ? 0 : counts.last(), written);
        QCOMPARE(ask.asked, (QStringList{s("選手　3 1990/01/03 は二重登録をしています。\r登録番号を 3333333 から 3333334 に書き換えますか?")}));
        QStringList after;
        for (int k : {1, 2, 3, 4, 5, 6, 7, 9})
            after.append(numberOf(k));
        QCOMPARE(after, numbers);

        // A second run finds nothing left to write once every question was answered Yes.
        ScriptedPrompter again{{6}, {}, {}};
        applyNumbers(file, team, again.prompter());
        ScriptedPrompter third{{}, {}, {}};
        QCOMPARE(applyNumbers(file, team, third.prompter()).written, 0);
        QVERIFY(third.asked.isEmpty());
    }

    // A stored number that differs from the file's only in its digits' width or its
    // blanks is the same number, as every holder check reads it: written in the
    // file's form without the second-registration question; another number is
    // still asked about.
    void aNumberDifferingOnlyInWidthIsTheSameNumber_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("asked");
        QTest::newRow("full-width digits") << s("７６５４３２４") << false;
        QTest::newRow("half and full-width digits") << s("765４３２４") << false;
        QTest::newRow("a full-width blank after it") << s("7654324　") << false;
        QTest::newRow("full-width digits after a blank") << s(" ７６５４３２４") << false;
        QTest::newRow("half-width, as the file has it") << s("7654324") << false;
        QTest::newRow("another number in full-width digits") << s("７６５４３２５") << true;
    }
    void aNumberDifferingOnlyInWidthIsTheSameNumber()
    {
        QFETCH(QString, stored);
        QFETCH(bool, asked);
        TestFolder folder;
        swimmer(1, "01123", "ﾔﾏﾀﾞﾀﾛｳ19900101", stored);
        writeBytes(QDir(folder.path()).filePath(QStringLiteral("KAIRONNO.TXT")),
                   record(s("ﾔﾏﾀﾞﾀﾛｳ19900101"), s("7654324")));
        const auto file = RegistrationNumberImport::ReadRegistrationNumbers(folder.path());
        ScriptedPrompter ask{{6}, {}, {}};
        const auto n = applyNumbers(file, s("01123"), ask.prompter());
        QVERIFY2(ask.problems.isEmpty(), qPrintable(ask.problems.join('\n')));
        QCOMPARE(ask.asked.size(), asked ? 1 : 0);
        if (asked)
            QVERIFY2(ask.asked[0].contains(s("二重登録")), qPrintable(ask.asked[0]));
        QCOMPARE(numberOf(1), s("7654324"));
        QCOMPARE(n.written, stored == s("7654324") ? 0 : 1);
    }

    // Every athlete holding another number is asked about in stored order, whatever
    // the file's order, each question naming its own athlete: the name without its
    // half-width blanks, the birth date as the page shows it, the number as stored.
    // Each answer decides that athlete's number alone; an athlete without a number
    // among them is written unasked.
    void athletesHoldingOtherNumbersAreAskedInTurn_data()
    {
        QTest::addColumn<QList<int>>("answers");     // to athletes 1, 3 and 4, in turn
        QTest::addColumn<QStringList>("numbers");    // athletes 1 to 4 afterwards
        QTest::newRow("Yes, No, Yes") << QList<int>{6, 7, 6}
                                      << QStringList{s("2222222"), s("7777777"), s("３３３３３３３"), s("6666666")};
        QTest::newRow("No, Yes, No") << QList<int>{7, 6, 7}
                                     << QStringList{s("1111111"), s("7777777"), s("4444444"), s("5555555 ")};
    }
    void athletesHoldingOtherNumbersAreAskedInTurn()
    {
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, numbers);
        TestFolder folder;
        const auto add = [](const char* name, const char* birth, const char* key, const QVariant& number) {
            Fixture::insert(s("競技者情報"), {{s("団体番号"), s("01123")}, {s("主副登録"), s("1")}, {s("氏名漢字"), s(name)},
                                              {s("男女性別"), s("1")}, {s("生年月日"), s(birth)}, {s("反映キー"), s(key)},
                                              {s("登録番号"), number}, {s("異動済み"), s("0")}});
        };
        add(" 海野　一郎 ", "84/09/12", "ｳﾐﾉｲﾁﾛｳ19840912", s("1111111"));
        add("川上　花子", "1992/12/01", "ｶﾜｶﾐﾊﾅｺ19921201", QVariant());
        add("空　次郎　　", "1990/02/03", "ｿﾗｼﾞﾛｳ19900203", s("３３３３３３３"));
        add("森　三郎", "2001-12-31", "ﾓﾘｻﾌﾞﾛｳ20011231", s("5555555 "));
        writeBytes(folder.file(QStringLiteral("Kaironno.txt")),
                   record(s("ﾓﾘｻﾌﾞﾛｳ20011231"), s("6666666")) + record(s("ｳﾐﾉｲﾁﾛｳ19840912"), s("2222222")) +
                       record(s("ｶﾜｶﾐﾊﾅｺ19921201"), s("7777777")) + record(s("ｿﾗｼﾞﾛｳ19900203"), s("4444444")));
        ScriptedPrompter ask{answers, {}, {}};
        applyNumbers(RegistrationNumberImport::ReadRegistrationNumbers(folder.path()), s("01123"), ask.prompter());
        QVERIFY2(ask.problems.isEmpty(), qPrintable(ask.problems.join('\n')));
        QCOMPARE(ask.asked,
                 (QStringList{s("海野　一郎 1984/09/12 は二重登録をしています。\r登録番号を 1111111 から 2222222 に書き換えますか?"),
                              s("空　次郎　　 1990/02/03 は二重登録をしています。\r登録番号を ３３３３３３３ から 4444444 に書き換えますか?"),
                              s("森　三郎 2001/12/31 は二重登録をしています。\r登録番号を 5555555  から 6666666 に書き換えますか?")}));
        QCOMPARE(numbersByRowid(), numbers);
    }

    // An import killed after its first committed part keeps the numbers of that
    // part; run again (after the next start) it writes the rest, asking again only
    // about the athletes not written yet, and ends as an uninterrupted import.
    void killedImportIsFinishedByAnotherRun()
    {
        TestFolder folder;
        numberFixture(folder.path());
        const auto file = RegistrationNumberImport::ReadRegistrationNumbers(folder.path());
        const QString team = s("01123");
        const QString mainDb = folder.file(QStringLiteral("Data/MINAMODB.mdb"));
        const QString before = folder.file(QStringLiteral("before.mdb"));
        QVERIFY(QFile::copy(mainDb, before));

        TimedParts::setPartMsForTest(0); // every number a part of its own
        const bool killed = runKilled([&](const std::function<void()>& kill) {
            ScriptedPrompter yes{{6, 6}, {}, {}};
            applyNumbers(file, team, yes.prompter(), [&](int) { kill(); });
        });
        TimedParts::setPartMsForTest(-1);
        QVERIFY(killed);
        QCOMPARE(numberOf(1), s("1111111"));
        QCOMPARE(numberOf(3), s("3333333"));
        QCOMPARE(numberOf(6), s("   "));

        ScriptedPrompter again{{6}, {}, {}};
        QCOMPARE(applyNumbers(file, team, again.prompter()).written, 5);
        QCOMPARE(again.asked.size(), 1);
        const QStringList finished = storedRows(team);

        QVERIFY(QFile::remove(mainDb));
        QVERIFY(QFile::copy(before, mainDb));
        ScriptedPrompter whole{{6}, {}, {}};
        QCOMPARE(applyNumbers(file, team, whole.prompter()).written, 6);
        QCOMPARE(storedRows(team), finished);
    }

    // An organisation without athletes ends normally with nothing written, every
    // number of the file (the blank one aside) counted as finding no athlete.
    void teamWithoutSwimmers()
    {
        TestFolder folder;
        numberFixture(folder.path());
        const auto file = RegistrationNumberImport::ReadRegistrationNumbers(folder.path());
        ScriptedPrompter ask;
        const auto n = applyNumbers(file, QStringLiteral("55555"), ask.prompter());
        QCOMPARE(n.written, 0);
        QCOMPARE(n.unmatched, 9);
        QVERIFY(ask.asked.isEmpty());
    }

    // A number goes to one athlete only. A key that fits several athletes (keys
    // alike but for their blanks), or whose records give different numbers, writes
    // none, asks nothing, and names each athlete it fits; a blank key fits nobody.
    // Every number that reached no athlete is counted.
    void aKeyOfNoOneAthleteWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("numbers");   // athletes 1 to 8 afterwards
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("unmatched");
        QTest::addColumn<QString>("notice");        // empty: no box
        const QByteArray nagisa = record(s("1990101渚一郎"), s("4444446"));
        const QString none = s("NULL");
        const QString head = s("反映キーが同じ競技者が複数いるか、同じ反映キーの登録番号が複数あるか、"
                               "同じ登録番号が複数の競技者の反映キーにあるため、"
                               "登録番号を反映しなかった競技者がいます (%1 名)。\r\n"
                               "競技者登録で確かめて、登録番号を入力してください。");
        QTest::newRow("one key fits two athletes")
            << record(s("1000101田中太郎"), s("1111111")) + nagisa
            << QStringList{none, s("3333333"), none, s("4444446"), none, none, none, none} << 1 << 1
            << head.arg(2) + s("\r\n田中　太郎 (男, 2000/01/01): 1111111\r\n田中太　郎 (男, 2000/01/01): 1111111");
        QTest::newRow("a record for each of them")
            << record(s("1000101田中 太郎"), s("1111111")) + record(s("1000101田中太 郎"), s("2222222")) + nagisa
            << QStringList{none, s("3333333"), none, s("4444446"), none, none, none, none} << 1 << 2
            << head.arg(2) +
                   s("\r\n田中　太郎 (男, 2000/01/01): 1111111、2222222\r\n田中太　郎 (男, 2000/01/01): 1111111、2222222");
        QTest::newRow("two records of one key, one athlete")
            << record(s("2050505山田花子"), s("5555555")) + nagisa + record(s("2 050505/山田　花子"), s("5555556"))
            << QStringList{none, s("3333333"), none, s("4444446"), none, none, none, none} << 1 << 2
            << head.arg(1) + s("\r\n山田　花子 (女, 2005/05/05): 5555555、5555556");
        QTest::newRow("blank keys")
            << record(QString(), s("1111111")) + record(s("/"), s("2222222")) + record(s("　 / "), s("5555555")) + nagisa
            << QStringList{none, s("3333333"), none, s("4444446"), none, none, none, none} << 1 << 3
            << s("反映キーに当たる競技者がいないため、反映しなかった登録番号があります (3 件)。\r\n"
                 "反映キー「」 登録番号 1111111\r\n反映キー「/」 登録番号 2222222\r\n反映キー「/」 登録番号 5555555");
        QTest::newRow("one number for the keys of two athletes")
            << record(s("2050505山田花子"), s("4444446")) + nagisa
            << QStringList{none, s("3333333"), none, none, none, none, none, none} << 0 << 2
            << head.arg(2) + s("\r\n山田　花子 (女, 2005/05/05): 4444446\r\n渚　一郎 (男, 1999/01/01): 4444446");
        QTest::newRow("a record without a number beside one with")
            << record(s("2050505山田花子"), QString()) + record(s("2050505山田 花子"), s("5555550")) + nagisa
            << QStringList{none, s("3333333"), s("5555550"), s("4444446"), none, none, none, none} << 2 << 0 << QString();
    }

    void aKeyOfNoOneAthleteWritesNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, numbers);
        QFETCH(int, written);
        QFETCH(int, unmatched);
        QFETCH(QString, notice);
        TestFolder folder;
        alikeKeysFixture();
        writeBytes(folder.file(QStringLiteral("Kaironno.txt")), bytes);
        const auto file = RegistrationNumberImport::ReadRegistrationNumbers(folder.path());
        ScriptedPrompter ask{{6, 6}, {}, {}};
        const auto n = applyNumbers(file, s("01123"), ask.prompter());
        QVERIFY(ask.asked.isEmpty());
        QCOMPARE(numbersByRowid(), numbers);
        QCOMPARE(n.written, written);
        QCOMPARE(n.unmatched, unmatched);
        QCOMPARE(n.notice.has_value(), !notice.isEmpty());
        if (n.notice) {
            QCOMPARE(n.notice->text, notice);
            QCOMPARE(n.notice->icon, MsgBox::Exclamation);
            QCOMPARE(n.notice->title, QString());
        }
        // A second run writes nothing more and names the same athletes.
        const auto again = applyNumbers(file, s("01123"), ask.prompter());
        QCOMPARE(again.written, 0);
        QCOMPARE(again.unmatched, unmatched);
        QCOMPARE(again.notice ? again.notice->text : QString(), notice);
        QCOMPARE(numbersByRowid(), numbers);
    }

    // The two athletes whose keys differ only in their blanks, each with a record
    // of its own: neither gets a number, and the registration export then sends
    // them without one rather than one number twice.
    void alikeKeysNeverSendOneNumberTwice()
    {
        TestFolder folder;
        const QString team = s("01123");
        Fixture::insert(s("登録団体情報"),
                        {{s("団体番号"), team}, {s("所属区分"), s("3")}, {s("種別"), s("1     ")}, {s("申請ステータス"), 0},
                         {s("登録日付"), s("2002-04-23 10:05:00")}, {s("団体名"), s("ナギサ水泳クラブ")},
                         {s("代表者"), s("海野太郎")}, {s("代表電話"), s("03-1111-2222")}, {s("代表郵便"), s("100-0001")},
                         {s("連絡責任"), s("0")}, {s("競連絡者"), s("連絡太郎")}, {s("団体費用"), s("5000")}});
        const std::tuple<const char*, const char*, const char*> swimmers[] = {{"田中　太郎　　　", "2", "1000101田中 太郎"},
                                                                              {"田中太　郎　　　", "3", "1000101田中太 郎"}};
        for (const auto& [name, boundary, key] : swimmers)
            Fixture::insert(s("競技者情報"),
                            {{s("団体番号"), team}, {s("主副登録"), s("1")}, {s("氏名漢字"), s(name)}, {s("氏名境界"), s(boundary)},
                             {s("男女性別"), s("1")}, {s("氏名カナ"), s("ﾀﾅｶ ﾀﾛｳ")}, {s("選手種目"), s("1     ")},
                             {s("生年月日"), s("2000/01/01")}, {s("選手学種"), s("5")}, {s("選手学年"), s("1")},
                             {s("反映キー"), s(key)}, {s("異動済み"), s("0")}});
        writeBytes(folder.file(QStringLiteral("Kaironno.txt")),
                   record(s("1000101田中 太郎"), s("1111111")) + record(s("1000101田中太 郎"), s("2222222")));
        ScriptedPrompter ask;
        const auto n = applyNumbers(RegistrationNumberImport::ReadRegistrationNumbers(folder.path()),
                                                                     team, ask.prompter());
        QCOMPARE(n.written, 0);
        QCOMPARE(n.unmatched, 2);

        const QString fd = folder.file(QStringLiteral("fd"));
        QDir().mkpath(fd);
        ExportKeys keys;
        for (qint32 seqNo : {1, 2})
            keys.append({team, seqNo});
        const Notice sent = SubmissionExport::Run(SubmissionExport::Kind::Registration, fd, keys, team, true, false);
        QCOMPARE(sent.text, s("FDへの書き出しを正常に終了しました"));
        ExchangeReader exported(QDir(fd).filePath(QStringLiteral("Krnmerdt.csv")));
        exported.readLine(51); // the header line
        QStringList sentNumbers;
        while (!exported.atEnd())
            sentNumbers << ReadExchangeItems(exported, 51).at(0).toText();
        QCOMPARE(sentNumbers, (QStringList{QString(), QString()}));
    }

    // One number, one athlete, whatever the answers: a number another athlete
    // keeps after the run (one the file does not renumber, one of another
    // organisation, one the user chose to leave) is not written, and the closing
    // box names both; those whose number is kept whatever the answers are not asked
    // about. A number whose check digit fails is written and named; a record whose
    // key fits nobody is named with its number.
    void aNumberAnotherAthleteKeepsIsNotWritten_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QStringList>("numbers");   // athletes 1 to 4 afterwards
        QTest::addColumn<QString>("notice");        // empty: no box
        const QString none = s("NULL");
        const QString held = s("登録番号をほかの競技者が持っているため、登録番号を反映しなかった競技者がいます (%1 名)。\r\n"
                               "一つの登録番号を持てるのは一人の競技者だけです。競技者登録で確かめてください。");
        const QByteArray nagisa = record(s("1990101渚一郎"), s("4444446"));
        const QByteArray yamada = record(s("2050505山田花子"), s("7777778"));
        const QByteArray tanaka = record(s("1000101田中太郎"), s("4444446"));
        const QStringList before{none, s("4444446"), s("5555550 "), s("1111114")};
        QTest::newRow("held by an athlete outside the file")
            << nagisa << QList<int>{} << 0 << before
            << held.arg(1) + s("\r\n渚　一郎 (男, 1999/01/01): 4444446 は 山田　花子 (女, 2005/05/05) の登録番号です");
        QTest::newRow("held outside the file, by one holding another number: not asked")
            << tanaka << QList<int>{6} << 0 << before
            << held.arg(1) + s("\r\n田中　太郎 (男, 2000/01/01): 4444446 は 山田　花子 (女, 2005/05/05) の登録番号です");
        QTest::newRow("held in another organisation")
            << record(s("1990101渚一郎"), s("5555550")) << QList<int>{} << 0 << before
            << held.arg(1) + s("\r\n渚　一郎 (男, 1999/01/01): 5555550 は 空　太郎 (男, 2001/01/03) (団体番号 02001) の登録番号です");
        QTest::newRow("the holder renumbered, Yes")
            << nagisa + yamada << QList<int>{6} << 1 << QStringList{s("4444446"), s("7777778"), s("5555550 "), s("1111114")}
            << QString();
        QTest::newRow("the holder renumbered, No")
            << nagisa + yamada << QList<int>{7} << 1 << before
            << held.arg(1) + s("\r\n渚　一郎 (男, 1999/01/01): 4444446 は 山田　花子 (女, 2005/05/05) の登録番号です");
        // 山田 and 田中 exchange their numbers: asked about in stored order.
        const QByteArray exchange = record(s("2050505山田花子"), s("1111114")) + tanaka;
        QTest::newRow("an exchange, Yes to both")
            << exchange << QList<int>{6, 6} << 2 << QStringList{none, s("1111114"), s("5555550 "), s("4444446")} << QString();
        QTest::newRow("an exchange, No to the second")
            << exchange << QList<int>{6, 7} << 2 << before
            << held.arg(1) + s("\r\n山田　花子 (女, 2005/05/05): 1111114 は 田中　太郎 (男, 2000/01/01) の登録番号です");
        QTest::newRow("an exchange, No to the first: the second not asked")
            << exchange << QList<int>{7} << 1 << before
            << held.arg(1) + s("\r\n田中　太郎 (男, 2000/01/01): 4444446 は 山田　花子 (女, 2005/05/05) の登録番号です");
        QTest::newRow("a number whose check digit fails")
            << record(s("1990101渚一郎"), s("1234567")) << QList<int>{} << 0
            << QStringList{s("1234567"), s("4444446"), s("5555550 "), s("1111114")}
            << s("チェック数字が合わない登録番号を反映した競技者がいます (1 名)。\r\n"
                 "発行された番号として、登録画面でもこのまま保存でき、提出されます。ナギサ連合に確かめてください。\r\n"
                 "渚　一郎 (男, 1999/01/01): 1234567");
        QTest::newRow("a key of nobody")
            << record(s("2990101誰でもない"), s("8888880")) + record(s("1990101渚一郎"), s("9999996")) << QList<int>{} << 0
            << QStringList{s("9999996"), s("4444446"), s("5555550 "), s("1111114")}
            << s("反映キーに当たる競技者がいないため、反映しなかった登録番号があります (1 件)。\r\n"
                 "反映キー「2990101誰でもない」 登録番号 8888880");
    }

    void aNumberAnotherAthleteKeepsIsNotWritten()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, answers);
        QFETCH(int, asked);
        QFETCH(QStringList, numbers);
        QFETCH(QString, notice);
        TestFolder folder;
        holdersFixture();
        writeBytes(folder.file(QStringLiteral("Kaironno.txt")), bytes);
        ScriptedPrompter ask{answers, {}, {}};
        const auto n = applyNumbers(
            RegistrationNumberImport::ReadRegistrationNumbers(folder.path()), s("01123"), ask.prompter());
        QVERIFY2(ask.problems.isEmpty(), qPrintable(ask.problems.join('\n')));
        QCOMPARE(ask.asked.size(), asked);
        QCOMPARE(numbersByRowid(), numbers);
        QCOMPARE(n.notice ? n.notice->text : QString(), notice);
        if (n.notice)
            QCOMPARE(n.notice->icon, MsgBox::Exclamation);
    }

    // However many numbers one key is given, and however many records fit
    // nobody, the closing box names the first few and counts the rest.
    void aLargeFileOfOneKeyGivesAShortBox()
    {
        TestFolder folder;
        holdersFixture();
        constexpr int many = 20000;
        QByteArray bytes;
        bytes.reserve(2 * many * 45);
        for (int i = 0; i < many; ++i)
            bytes += record(s("1990101渚一郎"), QString::number(1000000 + i));
        for (int i = 0; i < many; ++i)
            bytes += record(QStringLiteral("NOBODY%1").arg(i), QString::number(3000000 + i));
        writeBytes(folder.file(QStringLiteral("Kaironno.txt")), bytes);
        ScriptedPrompter ask;
        const auto n = applyNumbers(
            RegistrationNumberImport::ReadRegistrationNumbers(folder.path()), s("01123"), ask.prompter());
        QCOMPARE(n.written, 0);
        QCOMPARE(n.unmatched, 2 * many);
        QVERIFY(n.notice);
        const QString& text = n.notice->text;
        QVERIFY2(text.size() < 1500, qPrintable(QString::number(text.size())));
        QVERIFY(text.contains(s("渚　一郎 (男, 1999/01/01): 1000000、1000001、1000002、1000003、1000004、ほか 19995 件")));
        QVERIFY(text.contains(s("反映キー「NOBODY9」 登録番号 3000009\r\nほか 19990 件")));
        QCOMPARE(numbersByRowid().first(), s("NULL"));
    }

    void numberFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");       // "none": no file at all
        QTest::addColumn<int>("records");            // -1: the file is refused
        QTest::addColumn<int>("error");
        const QByteArray one = record(s("ﾔﾏﾀﾞ ﾀﾛｳ 1990/01/15"), s("1111111"));
        const QByteArray two = one + record(s("ｽｽﾞｷﾊﾅｺ19921201"), s("2222222"));
        QTest::newRow("missing") << QByteArray("none") << -1 << int(ExchangeError::FileNotFound);
        QTest::newRow("empty") << QByteArray() << 0 << 0;
        QTest::newRow("last record without its line end") << two.left(88) << 2 << 0;
        QTest::newRow("one byte after the last line end") << two + "\x1a" << 2 << 0;
        QTest::newRow("last record cut inside its key") << two.left(70) << -1 << int(ExchangeError::InputPastEnd);
        QTest::newRow("last record cut inside its number") << two.left(85) << -1 << int(ExchangeError::InputPastEnd);
        QByteArray bad = two;
        bad[50] = '\x80';
        QTest::newRow("not code page 932") << bad << -1 << int(ExchangeError::TypeMismatch);
        QByteArray nul = two;
        nul[55] = '\0';
        QTest::newRow("a NUL in a key") << nul << -1 << int(ExchangeError::TypeMismatch);
    }

    // A malformed file is refused naming the file, and nothing is written; what the
    // layout tolerates is read.
    void numberFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, records);
        QFETCH(int, error);
        TestFolder folder;
        swimmer(1, "01123", "ﾔﾏﾀﾞﾀﾛｳ19900115", QVariant());
        const QString path = folder.file(QStringLiteral("Kaironno.txt"));
        if (bytes != "none")
            writeBytes(path, bytes);
        const AppError e = errorOf([&] {
            const auto file = RegistrationNumberImport::ReadRegistrationNumbers(folder.path());
            QCOMPARE(int(file.keys.size()), records);
        });
        QCOMPARE(e.number(), error);
        if (records < 0) {
            QVERIFY2(e.description().contains(QDir::toNativeSeparators(path)), qPrintable(e.description()));
            QCOMPARE(e.source(), QStringLiteral("RegistrationNumberFile::Read"));
        }
        QCOMPARE(QFileInfo::exists(path), bytes != "none");
        QCOMPARE(numberOf(1), QString());
    }

    // A registration number is seven digits (or blank: none). A field of another
    // shape refuses the file, naming it and the line, and nothing is written.
    void numbersOfAnotherShape_data()
    {
        QTest::addColumn<QString>("number");
        QTest::newRow("letters and signs") << QStringLiteral("AB#%;-'");
        QTest::newRow("digits between blanks") << QStringLiteral("  12  ");
        QTest::newRow("six digits") << QStringLiteral("123456");
        QTest::newRow("a blank inside") << QStringLiteral("123 567");
        QTest::newRow("full-width digits") << s("１２３");
    }

    void numbersOfAnotherShape()
    {
        QFETCH(QString, number);
        TestFolder folder;
        swimmer(1, "01123", "ﾔﾏﾀﾞﾀﾛｳ19900115", QVariant());
        const QString path = folder.file(QStringLiteral("Kaironno.txt"));
        writeBytes(path, record(s("ｽｽﾞｷﾊﾅｺ19921201"), s("2222222")) + record(s("ﾔﾏﾀﾞﾀﾛｳ19900115"), number));
        const AppError e = errorOf([&] { RegistrationNumberImport::ReadRegistrationNumbers(folder.path()); });
        QCOMPARE(e.number(), int(ExchangeError::TypeMismatch));
        // In words alone: the file, the line and the number, no standard text before them.
        QCOMPARE(e.description(), QDir::toNativeSeparators(path) + s(" の 2 行目の登録番号「%1」が 7 桁の半角数字ではありません。")
                                                                     .arg(Text::trimHalf(number)));
        QCOMPARE(e.source(), QStringLiteral("RegistrationNumberFile::Read"));
        QCOMPARE(numberOf(1), QString());
    }

    // A database failure while the numbers or the athletes are written reaches the
    // box with the procedure's name.
    void databaseFailuresNameTheirSource()
    {
        TestFolder folder;
        numberFixture(folder.path());
        writeBytes(swimmerFile(folder), transferFile());
        {
            Db db(DbFile::Main);
            db.execute(s("CREATE TRIGGER no_update BEFORE UPDATE ON 競技者情報 BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
            db.execute(s("CREATE TRIGGER no_insert BEFORE INSERT ON 競技者情報 BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
        }
        const auto file = RegistrationNumberImport::ReadRegistrationNumbers(folder.path());
        ScriptedPrompter ask{{7, 7}, {}, {}};
        const AppError numbers = errorOf([&] { applyNumbers(file, QStringLiteral("01123"), ask.prompter()); });
        QVERIFY2(numbers.description().contains(QStringLiteral("disk I/O error")), qPrintable(numbers.description()));
        QCOMPARE(numbers.source(), QStringLiteral("RegistrationNumberImport::ApplyRegistrationNumbers"));
        const AppError transfer = errorOf([&] { importTransfer(folder.path(), QStringLiteral("03003")); });
        QVERIFY2(transfer.description().contains(QStringLiteral("disk I/O error")), qPrintable(transfer.description()));
        QVERIFY(!transfer.source().isEmpty());
    }

    // Athletes of another organisation's transfer export go in under the current
    // number with status 0 and the table's defaults; the file's own marks stay.
    void transferredSwimmers()
    {
        TestFolder folder;
        swimmer(10, "03003", "ｱﾘ10", QVariant());
        writeBytes(swimmerFile(folder), transferFile());
        const auto first = importTransfer(folder.path(), QStringLiteral("03003"));
        QCOMPARE(first.count, 2);
        QVERIFY(first.imported);
        // The file's first number fails its check digit: it came with the athlete,
        // so it is kept as it is and named.
        QCOMPARE(first.notice.text, s("2件取り込みました。\r\n\r\n次の登録番号はチェック数字が合いませんが、発行された番号としてそのまま取り込みました。"
                                      "登録画面でもこのまま保存でき、提出されます。ナギサ連合に確かめてください。\r\n"
                                      "2 行目 山田　太郎: 登録番号「1234567」"));
        QCOMPARE(first.notice.icon, MsgBox::Information);
        QCOMPARE(countRows(s("競技者情報"), s("団体番号 = '03003'")), 3);
        // The name as the athlete page lays it out.
        const QString taro = s("団体番号 = '03003' AND 氏名漢字 = '山田　太郎　　　'");
        QCOMPARE(fieldOf(s("競技者情報"), s("登録番号"), taro).toString(), s("1234567"));
        QCOMPARE(fieldOf(s("競技者情報"), s("期中異動"), taro).toString(), s("1"));
        QCOMPARE(fieldOf(s("競技者情報"), s("申請ステータス"), taro).toInt(), 0);
        QCOMPARE(fieldOf(s("競技者情報"), s("異動済み"), taro).toString(), s("0"));
        QVERIFY(fieldOf(s("競技者情報"), s("エクスポート日付"), taro).isNull());
        QVERIFY(fieldOf(s("競技者情報"), s("SeqNo"), taro).toInt() > 10);
    }

    void duplicates_data()
    {
        QTest::addColumn<bool>("importedBefore");
        QTest::addColumn<bool>("twiceInFile");
        QTest::addColumn<QString>("named");
        // Stored before names were laid out: the name as the file gives it.
        QTest::newRow("stored with the name as the file gives it")
            << false << false
            << s("\r\n2 行目 山田　太郎 (男, 1990/01/15): 登録済みの競技者 (団体番号 01123) と重複します");
        QTest::newRow("already in the database")
            << true << false
            << s("\r\n2 行目 山田　太郎 (男, 1990/01/15): 登録済みの競技者 (団体番号 03003) と重複します"
                 "\r\n3 行目 鈴木　花子 (女, 1992/12/01): 登録済みの競技者 (団体番号 03003) と重複します");
        QTest::newRow("twice in the file") << false << true
                                           << s("\r\n4 行目 山田　太郎 (男, 1990/01/15): 2 行目と重複します");
    }

    // Duplicate athletes: the message names each with what it repeats, and no
    // athlete of the file remains.
    void duplicates()
    {
        QFETCH(bool, importedBefore);
        QFETCH(bool, twiceInFile);
        QFETCH(QString, named);
        TestFolder folder;
        const QList<QByteArray> lines = transferLines();
        writeBytes(swimmerFile(folder), transferFile() + (twiceInFile ? lines[1] : QByteArray()));
        if (!importedBefore && !twiceInFile)
            Fixture::insert(s("競技者情報"), {{s("団体番号"), s("01123")}, {s("氏名漢字"), s("山田　太郎")},
                                              {s("男女性別"), s("1")}, {s("生年月日"), s("1990/01/15")}});
        if (importedBefore)
            QVERIFY(importTransfer(folder.path(), QStringLiteral("03003")).imported);
        const int before = countRows(s("競技者情報"));
        const auto again = importTransfer(folder.path(), QStringLiteral("03003"));
        QVERIFY(!again.imported);
        QCOMPARE(again.count, 0);
        QCOMPARE(again.notice.text,
                 s("漢字氏名、性別、生年月日が重複する競技者ﾃﾞｰﾀを読み込もうとしたので、処理を中止します。") + named);
        QCOMPARE(again.notice.icon, MsgBox::Critical);
        QCOMPARE(countRows(s("競技者情報")), before);
    }

    // A number is one athlete's: a line whose registration number a stored
    // athlete holds (blanks around it alike), or that an earlier line gives,
    // adds no athlete of the file and is named with the holder; a number whose
    // check digit fails is kept, and held, like any other.
    void aNumberHeldByAnotherAthleteAddsNone_data()
    {
        QTest::addColumn<QByteArray>("first");    // the registration number items of the two athlete lines
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QVariant>("stored");     // the number of an athlete stored before
        QTest::addColumn<QString>("named");       // empty: the file is imported
        const QString head = s("登録番号がほかの競技者と同じ競技者ﾃﾞｰﾀを読み込もうとしたので、処理を中止します。");
        QTest::newRow("held by a stored athlete")
            << QByteArray("\"4444446\"") << QByteArray("#NULL#") << QVariant(s(" 4444446 "))
            << head + s("\r\n2 行目 山田　太郎: 4444446 は 渚　一郎 (男, 1999/01/01) (団体番号 01123) の登録番号です");
        QTest::newRow("one number on two lines")
            << QByteArray("\"4444446\"") << QByteArray("\"4444446 \"") << QVariant()
            << head + s("\r\n3 行目 鈴木　花子: 登録番号 4444446 が 2 行目 山田　太郎 (男, 1990/01/15) と同じです");
        QTest::newRow("both")
            << QByteArray("\"4444446\"") << QByteArray("\"4444446\"") << QVariant(s("4444446"))
            << head + s("\r\n2 行目 山田　太郎: 4444446 は 渚　一郎 (男, 1999/01/01) (団体番号 01123) の登録番号です"
                        "\r\n3 行目 鈴木　花子: 4444446 は 渚　一郎 (男, 1999/01/01) (団体番号 01123) の登録番号です");
        QTest::newRow("a number nobody else holds") << QByteArray("\"4444446\"") << QByteArray("\"7777778\"")
                                                    << QVariant(s("1111114")) << QString();
        QTest::newRow("a failing check digit twice, held too")
            << QByteArray("\"1234567\"") << QByteArray("\"1234567\"") << QVariant(s("1234567"))
            << head + s("\r\n2 行目 山田　太郎: 1234567 は 渚　一郎 (男, 1999/01/01) (団体番号 01123) の登録番号です"
                        "\r\n3 行目 鈴木　花子: 1234567 は 渚　一郎 (男, 1999/01/01) (団体番号 01123) の登録番号です");
        QTest::newRow("held in full-width digits")
            << QByteArray("\"4444446\"") << QByteArray("#NULL#") << QVariant(s("４４４４４４６"))
            << head + s("\r\n2 行目 山田　太郎: 4444446 は 渚　一郎 (男, 1999/01/01) (団体番号 01123) の登録番号です");
    }

    void aNumberHeldByAnotherAthleteAddsNone()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(QVariant, stored);
        QFETCH(QString, named);
        TestFolder folder;
        Fixture::insert(s("競技者情報"), {{s("団体番号"), s("01123")}, {s("氏名漢字"), s("渚　一郎　　　　")}, {s("男女性別"), s("1")},
                                          {s("生年月日"), s("1999/01/01")}, {s("登録番号"), stored}});
        const QList<QByteArray> lines = transferLines();
        writeBytes(swimmerFile(folder), lines[0] + withItem(lines[1], 0, first) + withItem(lines[2], 0, second));
        const auto result = importTransfer(folder.path(), QStringLiteral("03003"));
        QCOMPARE(result.imported, named.isEmpty());
        QCOMPARE(countRows(s("競技者情報")), named.isEmpty() ? 3 : 1);
        if (named.isEmpty())
            return;
        QCOMPARE(result.notice.text, named);
        QCOMPARE(result.notice.icon, MsgBox::Critical);
    }

    void namelessAthletesAreAllAdded_data()
    {
        QTest::addColumn<QByteArray>("value"); // the kanji name of athlete line 1 and its copy
        QTest::newRow("no kanji name") << QByteArray("\"\"");
        QTest::newRow("a kanji name of blanks") << quotedItem("　　");
    }
    // Athletes without a kanji name are nobody the same-person rule compares:
    // every athlete of the file is added.
    void namelessAthletesAreAllAdded()
    {
        QFETCH(QByteArray, value);
        TestFolder folder;
        const QList<QByteArray> l = transferLines();
        const QByteArray nameless = withItem(l[1], 6, value);
        // The copy without the first line's number, which is one athlete's.
        writeBytes(swimmerFile(folder), l[0] + nameless + l[2] + withItem(nameless, 0, "\"\""));
        const auto result = importTransfer(folder.path(), QStringLiteral("03003"));
        QVERIFY2(result.imported, qPrintable(result.notice.text));
        QCOMPARE(result.count, 3);
        QCOMPARE(countRows(s("競技者情報"), s("団体番号 = '03003'")), 3);
        QCOMPARE(countRows(s("競技者情報"), s("団体番号 = '03003' AND 氏名漢字 IS NULL")), 2);
    }

    void onePersonLackingValuesIsOnePerson_data()
    {
        QTest::addColumn<int>("item");          // of athlete line 1, from 0
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("how");       // "twice": the line twice in the file; "again": the file imported twice;
                                                // "stored": an athlete of the same values stored as an earlier version did
        QTest::addColumn<QString>("named");     // the athlete as the refusal names it
        const QString twice = s("4 行目 山田　太郎 (男, 生年月日なし): 2 行目と重複します");
        QTest::newRow("no birth date, twice in the file") << 10 << QByteArray("\"\"") << s("twice") << twice;
        QTest::newRow("a birth date of blanks, twice in the file") << 10 << QByteArray("\"          \"") << s("twice") << twice;
        QTest::newRow("no sex, twice in the file")
            << 9 << QByteArray("\"\"") << s("twice") << s("4 行目 山田　太郎 (性別なし, 1990/01/15): 2 行目と重複します");
        QTest::newRow("no birth date, the file imported twice")
            << 10 << QByteArray("\"\"") << s("again")
            << s("2 行目 山田　太郎 (男, 生年月日なし): 登録済みの競技者 (団体番号 03003) と重複します");
        QTest::newRow("no sex nor birth date, the file imported twice")
            << -1 << QByteArray() << s("again")
            << s("2 行目 山田　太郎 (性別なし, 生年月日なし): 登録済みの競技者 (団体番号 03003) と重複します");
        QTest::newRow("no birth date, one stored as the empty text")
            << 10 << QByteArray("\"\"") << s("stored")
            << s("2 行目 山田　太郎 (男, 生年月日なし): 登録済みの競技者 (団体番号 01123) と重複します");
    }
    // A person with a kanji name is the same person whatever values the line
    // lacks: a file naming the athlete twice, or imported a second time, adds
    // nothing and names the duplicate.
    void onePersonLackingValuesIsOnePerson()
    {
        QFETCH(int, item);
        QFETCH(QByteArray, value);
        QFETCH(QString, how);
        QFETCH(QString, named);
        TestFolder folder;
        const QList<QByteArray> l = transferLines();
        const QByteArray lacking = item < 0 ? withItem(withItem(l[1], 9, "\"\""), 10, "\"\"") : withItem(l[1], item, value);
        if (how == s("stored")) {
            // As an earlier version stored it: the empty text.
            QVariantMap row{{s("団体番号"), s("01123")}, {s("氏名漢字"), s("山田　太郎　　　")}, {s("男女性別"), s("1")},
                            {s("生年月日"), s("1990/01/15")}};
            row[ExchangeLayout::SwimmerColumns()[item]] = QString(QLatin1String(""));
            Fixture::insert(s("競技者情報"), row);
        }
        writeBytes(swimmerFile(folder), l[0] + lacking + l[2] + (how == s("twice") ? lacking : QByteArray()));
        if (how == s("again"))
            QVERIFY(importTransfer(folder.path(), QStringLiteral("03003")).imported);
        const int before = countRows(s("競技者情報"));
        const auto result = importTransfer(folder.path(), QStringLiteral("03003"));
        QVERIFY(!result.imported);
        QCOMPARE(result.count, 0);
        // The heading, then the first athlete named.
        QCOMPARE(result.notice.text.split(s("\r\n")).value(0),
                 s("漢字氏名、性別、生年月日が重複する競技者ﾃﾞｰﾀを読み込もうとしたので、処理を中止します。"));
        QCOMPARE(result.notice.text.split(s("\r\n")).value(1), named);
        QCOMPARE(result.notice.icon, MsgBox::Critical);
        QCOMPARE(countRows(s("競技者情報")), before);
    }

    // The same person is found alike once many athletes have been read before it
    // (the search then goes by the keys of the persons stored, read once): whatever
    // values the line or the stored athlete lack or hold blanks around, and never
    // an athlete of another sex; the stored name in other blanks is the same name.
    void onePersonIsFoundAfterManyLines_data()
    {
        QTest::addColumn<bool>("stored");        // an athlete stored before; otherwise the line twice in the file, among the others
        QTest::addColumn<QVariant>("storedSex");
        QTest::addColumn<QVariant>("storedBirth");
        QTest::addColumn<QByteArray>("sex");     // items 9 and 10 of the line
        QTest::addColumn<QByteArray>("birth");
        QTest::addColumn<QString>("named");      // the line as the refusal names it; empty: imported
        QTest::addColumn<QString>("storedName");
        const QString stored = s("202 行目 山田　太郎 (%1): 登録済みの競技者 (団体番号 01123) と重複します");
        const auto row = [](const char* tag, bool isStored, const QVariant& storedSex, const QVariant& storedBirth,
                            const char* sex, const char* birth, const QString& named,
                            const QString& storedName = s("山田　太郎　　　")) {
            QTest::newRow(tag) << isStored << storedSex << storedBirth << QByteArray(sex) << QByteArray(birth) << named
                               << storedName;
        };
        row("the same values", true, s("1"), s("1990/01/15"), "\"1\"", "\"1990/01/15\"", stored.arg(s("男, 1990/01/15")));
        row("no birth date, stored as the empty text", true, s("1"), QString(QLatin1String("")), "\"1\"", "\"\"",
            stored.arg(s("男, 生年月日なし")));
        row("a birth date of blanks, stored as none", true, s("1"), QVariant(), "\"1\"", "\"  \"",
            stored.arg(s("男, 生年月日なし")));
        row("no sex, stored as blanks", true, s(" 　"), s("1990/01/15"), "\"\"", "\"1990/01/15\"",
            stored.arg(s("性別なし, 1990/01/15")));
        row("a birth date stored with blanks around", true, s("1"), s(" 1990/01/15　"), "\"1\"", "\"1990/01/15\"",
            stored.arg(s("男, 1990/01/15")));
        row("the stored name without its blanks", true, s("1"), s("1990/01/15"), "\"1\"", "\"1990/01/15\"",
            stored.arg(s("男, 1990/01/15")), s("山田太郎"));
        row("the stored name in half-width blanks", true, s("1"), s("1990/01/15"), "\"1\"", "\"1990/01/15\"",
            stored.arg(s("男, 1990/01/15")), s(" 山田 太郎"));
        row("another sex", true, s("2"), s("1990/01/15"), "\"1\"", "\"1990/01/15\"", QString());
        row("no birth date, twice in the file", false, {}, {}, "\"1\"", "\"\"",
            s("203 行目 山田　太郎 (男, 生年月日なし): 102 行目と重複します"));
    }
    void onePersonIsFoundAfterManyLines()
    {
        QFETCH(bool, stored);
        QFETCH(QVariant, storedSex);
        QFETCH(QVariant, storedBirth);
        QFETCH(QByteArray, sex);
        QFETCH(QByteArray, birth);
        QFETCH(QString, named);
        QFETCH(QString, storedName);
        TestFolder folder;
        const QList<QByteArray> l = transferLines();
        const QByteArray line = withItem(withItem(l[1], 9, sex), 10, birth);
        QByteArray file = longTransferFile(200) + line;
        if (stored)
            Fixture::insert(s("競技者情報"), {{s("団体番号"), s("01123")}, {s("氏名漢字"), storedName},
                                              {s("男女性別"), storedSex}, {s("生年月日"), storedBirth}});
        else // after as many athletes again
            file.insert(l[0].size() + 100 * l[2].size(), line);
        writeBytes(swimmerFile(folder), file);
        const int before = countRows(s("競技者情報"));
        const auto result = importTransfer(folder.path(), QStringLiteral("03003"));
        if (named.isEmpty()) {
            QVERIFY2(result.imported, qPrintable(result.notice.text));
            QCOMPARE(countRows(s("競技者情報")), before + 201);
            return;
        }
        QVERIFY(!result.imported);
        QCOMPARE(result.notice.text.split(s("\r\n")).value(1), named);
        QCOMPARE(countRows(s("競技者情報")), before);
    }

    void importStoresWhatReadingAndAppendingStores_data()
    {
        QTest::addColumn<int>("item");         // of athlete line 1, from 0
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("the golden file as it is") << -1 << QByteArray();
        QTest::newRow("long-course times longer than their 22 slots") << 26 << QByteArray('"' + QByteArray(200, '1') + '"');
        QTest::newRow("short-course times Null") << 27 << QByteArray("#NULL#");
        QTest::newRow("long-course times a number") << 26 << QByteArray("12345678");
        QTest::newRow("disciplines longer than six flags") << 13 << QByteArray("\"1 1 1 1\"");
        QTest::newRow("disciplines without an item") << 13 << QByteArray();
        QTest::newRow("grade a number") << 11 << QByteArray("3");
        QTest::newRow("height a decimal") << 39 << QByteArray("1.50");
        QTest::newRow("spare item true") << 16 << QByteArray("#TRUE#");
        QTest::newRow("kana name without an item") << 7 << QByteArray();
        QTest::newRow("registration date a text") << 38 << QByteArray("\"2002/04/23\"");
        QTest::newRow("registration date without an item") << 38 << QByteArray();
        QTest::newRow("birth date a date item") << 10 << QByteArray("#1990-01-15#");
        QTest::newRow("birth date of two-digit year") << 10 << QByteArray("\"90/1/15\"");
        QTest::newRow("SeqNo, status, export date and transfer mark of the file")
            << -2 << QByteArray();
        QTest::newRow("a name in kanji of the file") << 6 << quotedItem("髙橋　一郎");
        QTest::newRow("an address as long as a text field") << 18 << QByteArray('"' + Sjis::encode(QString(255, QChar(0x5C71))).value() + '"');
        QTest::newRow("a blank registration number") << 0 << QByteArray("\"       \"");
    }

    // The import reads its file line by line and appends each athlete from the
    // line's items: the rows are those that reading the file into records and
    // appending the records stores, every field and its kind alike.
    void importStoresWhatReadingAndAppendingStores()
    {
        QFETCH(int, item);
        QFETCH(QByteArray, value);
        TestFolder folder;
        const QList<QByteArray> l = transferLines();
        QByteArray first = l[1];
        if (item >= 0)
            first = withItem(first, item, value);
        else if (item == -2)
            first = withItem(withItem(withItem(withItem(first, 2, "99"), 47, "5"), 48, "#2002-01-01#"), 49, "\"1\"");
        writeBytes(swimmerFile(folder), l[0] + first + l[2]);

        const auto result = importTransfer(folder.path(), QStringLiteral("03003"));
        QVERIFY(result.imported);
        QCOMPARE(result.count, 2);
        const QStringList imported = storedRows(QStringLiteral("03003"));
        {
            Db db(DbFile::Main);
            db.execute(s("DELETE FROM 競技者情報"));
        }
        QList<SwimmerRecord> records;
        QCOMPARE(MFileManager::FMReadCSV_Swimmer(records, swimmerFile(folder)), 2);
        QCOMPARE(MDBManager::DBMSaveChanged(records, QStringLiteral("03003")), 2);
        const QStringList appended = storedRows(QStringLiteral("03003"));
        QCOMPARE(imported.size(), 2);
        for (int k = 0; k < 2; ++k)
            QCOMPARE(imported[k], appended[k]);
    }

    // The whole file is checked before the database is touched: a malformed line
    // is told before a number that does not convert on an earlier line, and a
    // file's failure before an athlete that is stored already.
    void theFileIsCheckedWholeFirst()
    {
        TestFolder folder;
        const QList<QByteArray> l = transferLines();
        const QByteArray unconverted = withItem(l[1], 47, "#2002-01-01#");
        const QByteArray shortLine = l[2].left(l[2].lastIndexOf(',')) + "\r\n";
        writeBytes(swimmerFile(folder), l[0] + unconverted + shortLine);
        for (const auto& run : {std::function<void()>([&] { TransferImport::ReadTransferPreview(folder.path()); }),
                                std::function<void()>([&] {
                                    importTransfer(folder.path(), QStringLiteral("03003"));
                                })}) {
            const AppError e = errorOf(run);
            QCOMPARE(e.number(), int(ExchangeError::InputPastEnd));
            QCOMPARE(e.source(), QStringLiteral("MFileManager::FMReadCSV_Swimmer"));
        }

        writeBytes(swimmerFile(folder), transferFile());
        QVERIFY(importTransfer(folder.path(), QStringLiteral("03003")).imported);
        const int before = countRows(s("競技者情報"));
        // Athlete 1 is stored already; athlete 2's status does not convert.
        writeBytes(swimmerFile(folder), l[0] + l[1] + withItem(l[2], 47, "#2002-01-01#"));
        const AppError e =
            errorOf([&] { importTransfer(folder.path(), QStringLiteral("03003")); });
        QCOMPARE(e.number(), int(ExchangeError::TypeMismatch));
        QVERIFY2(e.description().contains(QDir::toNativeSeparators(swimmerFile(folder))), qPrintable(e.description()));
        QCOMPARE(countRows(s("競技者情報")), before);
    }

    // The file's lines are counted before the first is read: while they are
    // counted, the count the screen told on the click is told again part by part,
    // so that the panel showing it stays painted; then every line is counted, up
    // to the last.
    void theCountIsToldWhileTheFileIsRead_data()
    {
        QTest::addColumn<bool>("import");
        QTest::newRow("preview") << false;
        QTest::newRow("import") << true;
    }
    void theCountIsToldWhileTheFileIsRead()
    {
        QFETCH(bool, import);
        TestFolder folder;
        const QList<QByteArray> l = transferLines();
        const int lines = 2000; // about 420 KB
        QByteArray file = l[0];
        for (int i = 0; i < lines; ++i)
            file += l[1];
        writeBytes(swimmerFile(folder), file);
        QList<std::pair<int, int>> told;
        const WorkProgress::Listener previous = WorkProgress::listen([&](int done, int total) { told.append({done, total}); });
        const auto restore = qScopeGuard([&] { WorkProgress::listen(previous); });
        WorkProgress::report(0, 0); // as the screen does on the click
        if (import)
            importTransfer(folder.path(), QStringLiteral("03003"));
        else
            TransferImport::ReadTransferPreview(folder.path());
        const auto firstLine = std::find_if(told.begin(), told.end(), [](const auto& t) { return t.first > 0; });
        const qsizetype beforeLines = firstLine - told.begin();
        // The click's count and at least one more for every 128 KB read.
        QVERIFY2(beforeLines > 1 + file.size() / (128 * 1024), qPrintable(QString::number(beforeLines)));
        QVERIFY(std::all_of(told.begin(), firstLine, [](const auto& t) { return t == std::pair(0, 0); }));
        // The total: the lines the file holds at most.
        for (auto t = firstLine; t != told.end(); ++t)
            QVERIFY((t == firstLine || t->first >= (t - 1)->first) && t->second >= lines && t->second <= lines + 1);
        QCOMPARE(told.last().first, lines);
    }

    // The file is read a line at a time, whatever its length: every athlete of a
    // long file is listed and taken in, its last line with or without its line end.
    void aLongFileIsListedAndTakenInWhole_data()
    {
        QTest::addColumn<int>("athletes");
        QTest::addColumn<bool>("lastLineEnd");
        QTest::newRow("long, ending in a line end") << 3000 << true;
        QTest::newRow("long, without its last line end") << 3000 << false;
        QTest::newRow("one athlete, without its line end") << 1 << false;
    }
    void aLongFileIsListedAndTakenInWhole()
    {
        QFETCH(int, athletes);
        QFETCH(bool, lastLineEnd);
        TestFolder folder;
        writeBytes(swimmerFile(folder), longTransferFile(athletes, lastLineEnd));
        const auto preview = TransferImport::ReadTransferPreview(folder.path());
        QCOMPARE(preview.swimmers, athletes);
        QCOMPARE(int(preview.rows.size()), athletes);
        for (const int i : {0, athletes / 2, athletes - 1})
            QCOMPARE(preview.rows[size_t(i)].toList(),
                     (QStringList{QString(), s("鈴木　花子　　　"), s("女子"), birthOf(i), s("大学"), s("2")}));
        const auto imported = importTransfer(folder.path(), QStringLiteral("03003"));
        QVERIFY(imported.imported);
        QCOMPARE(imported.count, athletes);
        QCOMPARE(countRows(s("競技者情報"), s("団体番号 = '03003'")), athletes);
        QCOMPARE(fieldOf(s("競技者情報"), s("生年月日"), s("rowid = (SELECT max(rowid) FROM 競技者情報)")).toString(),
                 birthOf(athletes - 1));
    }

    // Cells that repeat from row to row (birth dates, grades) show what each line
    // holds, in whatever form the line writes the date.
    void repeatedCellsShowEachLinesValue()
    {
        const QList<QByteArray> l = transferLines();
        const QList<std::pair<QByteArray, QByteArray>> births = {
            {"\"2001/02/03\"", "\"1\""}, {"#2001-02-03#", "\"2\""}, {"\"2001/02/03\"", "\"1\""},
            {"\"1999/12/31\"", "\"2\""}, {"\"2001/02/04\"", "\"1\""}};
        QByteArray file = l[0];
        for (const auto& [birth, grade] : births)
            file += withItem(withItem(l[2], 10, birth), 11, grade);
        TestFolder folder;
        writeBytes(swimmerFile(folder), file);
        const auto preview = TransferImport::ReadTransferPreview(folder.path());
        QStringList shown;
        for (const TransferImport::PreviewRow& row : preview.rows)
            shown << row.at(3).toString() + QLatin1Char('|') + row.at(5).toString();
        QCOMPARE(shown, (QStringList{s("2001/02/03|1"), s("2001/02/03|2"), s("2001/02/03|1"), s("1999/12/31|2"), s("2001/02/04|1")}));
    }

    // A line refused after many good ones, whose athletes were stored as they were
    // read, leaves the database as it was (the one transaction rolled back), and
    // the preview shows no row.
    // Lines that add no athlete (duplicates) between those that do: every athlete
    // is still named by its own line, the duplicates with the line they repeat and
    // a number with the line that holds it; the box lists ten and counts the rest.
    void linesAfterDuplicatesAreNamedByTheirOwnLines()
    {
        TestFolder folder;
        const QList<QByteArray> l = transferLines();
        QByteArray file = l[0];
        for (int i = 0; i < 12; ++i) {
            const QByteArray athlete = withItem(l[2], 10, '"' + birthOf(i).toLatin1() + '"');
            file += athlete + athlete; // line 2i + 2, and its duplicate on the next
        }
        // Two athletes after them (lines 26 and 27) with one number.
        file += withItem(withItem(l[2], 10, "\"1970/01/01\""), 0, "\"4444446\"") +
                withItem(withItem(l[2], 10, "\"1970/01/02\""), 0, "\"4444446\"");
        writeBytes(swimmerFile(folder), file);
        const int before = countRows(s("競技者情報"));
        const auto refused = importTransfer(folder.path(), QStringLiteral("03003"));
        QVERIFY(!refused.imported);
        QString duplicates;
        for (int i = 0; i < 10; ++i)
            duplicates += s("\r\n%1 行目 鈴木　花子 (女, %2): %3 行目と重複します").arg(2 * i + 3).arg(birthOf(i)).arg(2 * i + 2);
        QCOMPARE(refused.notice.text,
                 s("漢字氏名、性別、生年月日が重複する競技者ﾃﾞｰﾀを読み込もうとしたので、処理を中止します。") + duplicates +
                     s("\r\nほか 2 名\r\n\r\n登録番号がほかの競技者と同じ競技者ﾃﾞｰﾀを読み込もうとしたので、処理を中止します。"
                       "\r\n27 行目 鈴木　花子: 登録番号 4444446 が 26 行目 鈴木　花子 (女, 1970/01/01) と同じです"));
        QCOMPARE(countRows(s("競技者情報")), before);
    }

    // Values emptied for many athletes: the preview and the closing box list the
    // first ten and count the rest. A value longer than its box on the page is kept
    // whole and not named.
    void manyValuesEmptiedAreCountedPastTheTenListed()
    {
        TestFolder folder;
        const QList<QByteArray> l = transferLines();
        QByteArray file = l[0];
        for (int i = 0; i < 12; ++i) // 副団番号 one character longer than its box, a foot size the page has not
            file += withItem(withItem(withItem(l[2], 10, '"' + birthOf(i).toLatin1() + '"'), 3, "\"123456\""), 42,
                             "\"24.3\"");
        writeBytes(swimmerFile(folder), file);
        QString listed;
        for (int i = 0; i < 10; ++i)
            listed += s("\r\n%1 行目 鈴木　花子: 足ｻｲｽﾞ「24.3」が登録画面の一覧 (10.0 から 33.0 まで 0.5 刻み) にありません").arg(i + 2);
        listed += s("\r\nほか 2 件");
        const auto preview = TransferImport::ReadTransferPreview(folder.path());
        QVERIFY(preview.notice);
        QCOMPARE(preview.notice->text, s("次の値は使えないため、空にして取り込みます。") + listed);
        const auto imported = importTransfer(folder.path(), QStringLiteral("03003"));
        QVERIFY(imported.imported);
        QCOMPARE(imported.notice.text, s("12件取り込みました。\r\n\r\n次の値は使えないため、空にして取り込みました。") + listed);
        QCOMPARE(countRows(s("競技者情報"), s("団体番号 = '03003' AND 副団番号 = '123456' AND 選手足長 = '     '")), 12);
    }

    void aLineRefusedAfterManyGoodOnesChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("last");
        QTest::addColumn<int>("error"); // 0: a notice instead
        const QList<QByteArray> l = transferLines();
        QTest::newRow("the last record cut") << l[1].left(100) << int(ExchangeError::InputPastEnd);
        QTest::newRow("not code page 932") << QByteArray(l[2]).replace("\"01123\"", "\"\x80\x80\"")
                                           << int(ExchangeError::TypeMismatch);
        QTest::newRow("a value no athlete may store") << withItem(l[1], 9, "\"3\"") << int(ExchangeError::TypeMismatch);
        QTest::newRow("a duplicate of the first athlete") << withItem(l[2], 10, "\"1960/01/01\"") << 0;
    }
    void aLineRefusedAfterManyGoodOnesChangesNothing()
    {
        QFETCH(QByteArray, last);
        QFETCH(int, error);
        TestFolder folder;
        swimmer(10, "03003", "ｱﾘ10", QVariant());
        const QStringList before = storedRows(QStringLiteral("03003"));
        writeBytes(swimmerFile(folder), longTransferFile(3000) + last);
        if (error != 0) {
            QCOMPARE(errorOf([&] { TransferImport::ReadTransferPreview(folder.path()); }).number(), error);
            QCOMPARE(errorOf([&] { importTransfer(folder.path(), QStringLiteral("03003")); })
                         .number(),
                     error);
        } else {
            const auto refused = importTransfer(folder.path(), QStringLiteral("03003"));
            QVERIFY(!refused.imported);
            QVERIFY2(refused.notice.text.contains(s("3002 行目 鈴木　花子 (女, 1960/01/01): 2 行目と重複します")),
                     qPrintable(refused.notice.text));
        }
        QCOMPARE(storedRows(QStringLiteral("03003")), before);
        QCOMPARE(countRows(s("競技者情報")), 1);
    }

    // No limit of length is set to the file: one larger than the files read whole
    // into records (sparse here, its end all NUL bytes) is read line by line up
    // to the line at fault, which is named.
    void aFileOfAnyLengthIsReadToItsFault()
    {
        TestFolder folder;
        QFile f(swimmerFile(folder));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write(transferFile()) > 0);
        QVERIFY(f.resize(ExchangeFile::MaxFileBytes + 1));
        f.close();
        for (const auto& run : {std::function<void()>([&] { TransferImport::ReadTransferPreview(folder.path()); }),
                                std::function<void()>([&] {
                                    importTransfer(folder.path(), QStringLiteral("03003"));
                                })}) {
            const AppError e = errorOf(run);
            QCOMPARE(e.number(), int(ExchangeError::TypeMismatch));
            QVERIFY2(e.description().contains(QStringLiteral(" の 4 行目の 1 番目の項目が長すぎます")), qPrintable(e.description()));
        }
        QCOMPARE(countRows(s("競技者情報")), 0);
    }

    void headerOnlyFile()
    {
        TestFolder folder;
        writeBytes(swimmerFile(folder), golden("krnmerdt_header_only.csv"));
        QCOMPARE(TransferImport::ReadTransferPreview(folder.path()).swimmers, 0);
        const auto none = importTransfer(folder.path(), QStringLiteral("03003"));
        QVERIFY(!none.imported);
        QCOMPARE(none.notice.text, s("0取り込むﾃﾞｰﾀがありません。"));
        QCOMPARE(none.notice.icon, MsgBox::Exclamation);
        QCOMPARE(countRows(s("競技者情報")), 0);
    }

    void malformedTransferFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");       // "none": no file
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("detail");         // after the file's name: the line and the item at fault
        const QList<QByteArray> l = transferLines();
        const QByteArray shortLine = l[1].left(l[1].lastIndexOf(',')) + "\r\n";
        QTest::newRow("missing") << QByteArray("none") << int(ExchangeError::FileNotFound) << QString();
        QTest::newRow("empty") << QByteArray() << int(ExchangeError::InputPastEnd) << QString();
        QTest::newRow("a line one item short") << l[0] + shortLine + l[2] << int(ExchangeError::InputPastEnd)
                                               << s(" の 2 行目の項目が 51 個に足りません");
        QTest::newRow("a line one item long") << l[0] + l[1].chopped(2) + ",1\r\n" + l[2] << int(ExchangeError::TypeMismatch)
                                              << s(" の 2 行目の項目が 51 個を超えています");
        QTest::newRow("the last record cut") << l[0] + l[1] + l[2].left(100) << int(ExchangeError::InputPastEnd) << QString();
        QTest::newRow("not code page 932") << l[0] + l[1] + QByteArray(l[2]).replace("\"01123\"", "\"\x80\x80\"")
                                           << int(ExchangeError::TypeMismatch) << s(" の 3 行目にシフトJISでない文字があります");
        QTest::newRow("a number item that is a date") << l[0] + l[1] + QByteArray(l[2]).replace(",0,,,#NULL#", ",#2002-01-01#,,,#NULL#")
                                                      << int(ExchangeError::TypeMismatch) << QString();
        // No field holds a control character or a text longer than a text field.
        QTest::newRow("a NUL inside a name")
            << l[0] + l[1] + withItem(l[2], 6, '"' + Sjis::encode(s("高田")).value() + '\0' + Sjis::encode(s("ＸＸＸ")).value() + '"')
            << int(ExchangeError::TypeMismatch) << s(" の 3 行目の 7 番目の項目に制御文字 (U+0000) があります");
        QTest::newRow("a tab inside an address")
            << l[0] + withItem(l[1], 18, '"' + Sjis::encode(s("東京都")).value() + '\t' + Sjis::encode(s("港区")).value() + '"') + l[2]
            << int(ExchangeError::TypeMismatch) << s(" の 2 行目の 19 番目の項目に制御文字 (U+0009) があります");
        QTest::newRow("an unquoted item with a control character")
            << l[0] + l[1] + withItem(l[2], 16, "ab\x7f") << int(ExchangeError::TypeMismatch)
            << s(" の 3 行目の 17 番目の項目に制御文字 (U+007F) があります");
        QTest::newRow("an address longer than a text field")
            << l[0] + l[1] + withItem(l[2], 18, '"' + QByteArray(300, 'x') + '"')
            << int(ExchangeError::TypeMismatch) << s(" の 3 行目の「自宅住前」が長すぎます (300 文字、最大 255 文字)");
        QTest::newRow("an unquoted number whose digits no text field holds")
            << l[0] + l[1] + withItem(l[2], 18, "1e300")
            << int(ExchangeError::TypeMismatch) << s(" の 3 行目の「自宅住前」が長すぎます (301 文字、最大 255 文字)");
        // An item of more bytes than any field's characters can take is refused by
        // its length alone, before it is decoded or told a number or a text.
        QTest::newRow("an item longer than any field")
            << l[0] + l[1] + withItem(l[2], 18, '"' + Sjis::encode(QString(256, QChar(0x5C71))).value() + '"')
            << int(ExchangeError::TypeMismatch) << s(" の 3 行目の 19 番目の項目が長すぎます (512 バイト、最大 510 バイト)");
        QTest::newRow("a run of digits longer than any field")
            << l[0] + l[1] + withItem(l[2], 16, QByteArray(300000, '7') + 'x') << int(ExchangeError::TypeMismatch)
            << s(" の 3 行目の 17 番目の項目が長すぎます (300001 バイト、最大 510 バイト)");
        // The family name's length is a whole number from 0 to the longest text: a
        // number no name can have is refused naming the item, whatever its form.
        const auto boundary = [&](const QByteArray& item, const char* shown) {
            QTest::newRow(qPrintable(QStringLiteral("a family-name length of ") + QString::fromLatin1(item)))
                << l[0] + l[1] + withItem(l[2], 45, item) << int(ExchangeError::TypeMismatch)
                << s(" の 3 行目の「氏名境界」が 0 から 255 までの数ではありません (") + s(shown) + s(")");
        };
        boundary("1e300", "1e+300");
        boundary("1e19", "1e+19");
        boundary("&H7FFFFFFFFFFFFFFF", "&H7FFFFFFFFFFFFFFF");
        boundary("\"1e300\"", "1e300");
        boundary("\"1e400\"", "1e400");
        boundary("-1", "-1");
        boundary("256", "256");
        // A registration number is blank or seven digits, as the number import has it.
        QTest::newRow("a registration number with letters") << l[0] + withItem(l[1], 0, "\"12AB\"") + l[2]
                                                            << int(ExchangeError::TypeMismatch)
                                                            << s(" の 2 行目の登録番号「12AB」が 7 桁の数字ではありません");
        QTest::newRow("a registration number of twelve digits") << l[0] + withItem(l[1], 0, "\"123456789012\"") + l[2]
                                                                << int(ExchangeError::TypeMismatch)
                                                                << s(" の 2 行目の登録番号「123456789012」が 7 桁の数字ではありません");
        QTest::newRow("a negative registration number") << l[0] + l[1] + withItem(l[2], 0, "-1")
                                                        << int(ExchangeError::TypeMismatch)
                                                        << s(" の 3 行目の登録番号「-1」が 7 桁の数字ではありません");
        // A birth date the athlete page's year box refuses: this year or later.
        const QByteArray thisYear = QByteArray::number(Clock::today().year()) + "/04/01";
        QTest::newRow("a birth date of this year") << l[0] + withItem(l[1], 10, '"' + thisYear + '"') + l[2]
                                                   << int(ExchangeError::TypeMismatch)
                                                   << s(" の 2 行目の生年月日「%1」が今年以降の日付です").arg(QString::fromLatin1(thisYear));
        const QByteArray nextYear = QByteArray::number(Clock::today().year() + 1) + "/01/01";
        QTest::newRow("a birth date of next year as a date item") << l[0] + l[1] + withItem(l[2], 10, '#' + QByteArray(nextYear).replace('/', '-') + '#')
                                                                  << int(ExchangeError::TypeMismatch)
                                                                  << s(" の 3 行目の生年月日「%1」が今年以降の日付です").arg(QString::fromLatin1(nextYear));
        QTest::newRow("a birth date before 1900") << l[0] + withItem(l[1], 10, "\"1899/12/31\"") + l[2]
                                                  << int(ExchangeError::TypeMismatch)
                                                  << s(" の 2 行目の生年月日「1899/12/31」が 1900 年以降の正しい日付ではありません");
    }

    // A malformed file: the preview and the import fail naming the file (and the
    // line and the item at fault), and nothing is added.
    void malformedTransferFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, error);
        QFETCH(QString, detail);
        TestFolder folder;
        if (bytes != "none")
            writeBytes(swimmerFile(folder), bytes);
        const AppError preview = errorOf([&] { TransferImport::ReadTransferPreview(folder.path()); });
        const AppError import =
            errorOf([&] { importTransfer(folder.path(), QStringLiteral("03003")); });
        QCOMPARE(preview.number(), error);
        QCOMPARE(import.number(), error);
        QVERIFY2(import.description().contains(QDir::toNativeSeparators(swimmerFile(folder)) + detail),
                 qPrintable(import.description()));
        QCOMPARE(preview.description(), import.description());
        QCOMPARE(countRows(s("競技者情報")), 0);
    }

    // The athletes' keys stay inside the key range: a file whose athletes would pass
    // it adds none, with its own message; one that fits takes the last keys, and
    // after them nothing more is appended.
    void keysStayInsideTheKeyRange()
    {
        TestFolder folder;
        writeBytes(swimmerFile(folder), transferFile());
        const auto counterAt = [](qint64 seq) {
            Db db(DbFile::Main);
            db.execute(s("DELETE FROM sqlite_sequence WHERE name = '競技者情報'"));
            db.execute(s("INSERT INTO sqlite_sequence (name, seq) VALUES ('競技者情報', :s)"), {{QStringLiteral(":s"), seq}});
        };
        counterAt(2147483646);
        const auto refused = importTransfer(folder.path(), QStringLiteral("03003"));
        QVERIFY(!refused.imported);
        QCOMPARE(refused.count, 0);
        QCOMPARE(refused.notice.text, s("競技者番号（SeqNo）が上限の 2147483647 を超えるため、これ以上競技者を登録できません。"));
        QCOMPARE(refused.notice.icon, MsgBox::Critical);
        QCOMPARE(countRows(s("競技者情報")), 0);

        counterAt(2147483645);
        QVERIFY(importTransfer(folder.path(), QStringLiteral("03003")).imported);
        QCOMPARE(countRows(s("競技者情報"), s("SeqNo IN (2147483646, 2147483647)")), 2);
        QList<SwimmerRecord> records;
        QCOMPARE(MFileManager::FMReadCSV_Swimmer(records, swimmerFile(folder)), 2);
        records[0].氏名漢字 = FieldValue::text(s("新人"));
        const AppError e = errorOf([&] { MDBManager::DBMSaveChanged({records[0]}, QStringLiteral("03003")); });
        QCOMPARE(e.description(), s("競技者番号（SeqNo）が上限の 2147483647 を超えるため、これ以上競技者を登録できません。"));
        QCOMPARE(e.source(), QStringLiteral("MDBManager::DBMSaveChanged"));
        QCOMPARE(countRows(s("競技者情報")), 2);
    }

    // The preview's cells of the second athlete, whose sex and school category vary;
    // the names as the import will store them, laid out as the athlete page lays
    // them out.
    // A sex or school category of none (no value, the empty text) leaves its cell
    // empty instead of keeping what the grid showed before.
    void previewRowsWithEmptyCellsForValuesOfNone_data()
    {
        QTest::addColumn<QByteArray>("sex");
        QTest::addColumn<QByteArray>("school");
        QTest::addColumn<QStringList>("cells");   // 性別, 学種
        QTest::newRow("as exported") << QByteArray("\"2\"") << QByteArray("\"4\"") << QStringList{s("女子"), s("大学")};
        QTest::newRow("a number item") << QByteArray("\"1\"") << QByteArray("6") << QStringList{s("男子"), s("高専")};
        QTest::newRow("no value") << QByteArray("#NULL#") << QByteArray("#NULL#") << QStringList{QString(), QString()};
        QTest::newRow("empty texts") << QByteArray("\"\"") << QByteArray("\"\"") << QStringList{QString(), QString()};
        QTest::newRow("empty items") << QByteArray() << QByteArray() << QStringList{QString(), QString()};
    }
    void previewRowsWithEmptyCellsForValuesOfNone()
    {
        QFETCH(QByteArray, sex);
        QFETCH(QByteArray, school);
        QFETCH(QStringList, cells);
        TestFolder folder;
        const QList<QByteArray> l = transferLines();
        writeBytes(swimmerFile(folder), l[0] + l[1] + withItem(withItem(l[2], 9, sex), 12, school));
        const TransferImport::TransferPreview preview = TransferImport::ReadTransferPreview(folder.path());
        QCOMPARE(preview.swimmers, 2);
        QCOMPARE(preview.rows.size(), size_t(2));
        QCOMPARE(preview.rows[0].toList(),
                 (QStringList{s("1234567"), s("山田　太郎　　　"), s("男子"), s("1990/01/15"), s("一般"), s("3")}));
        QCOMPARE(preview.rows[1].toList(),
                 (QStringList{QString(), s("鈴木　花子　　　"), cells[0], s("1992/12/01"), cells[1], s("2")}));
        // The import takes the file whole.
        QCOMPARE(importTransfer(folder.path(), QStringLiteral("03003")).count, 2);
    }

    // A school category that names none refuses the whole file, in the preview as in
    // the import: no row is shown, none is added, and the error names the file, the
    // line and the value.
    void aSchoolCategoryOfNoNameRefusesTheFile_data()
    {
        QTest::addColumn<QByteArray>("school");
        QTest::addColumn<QString>("detail");
        QTest::newRow("a word") << QByteArray("\"abc\"") << s(" の 3 行目の学種「abc」が 0 から 6 の数字ではありません");
        QTest::newRow("blanks around the number") << QByteArray("\" 0 \"") << s(" の 3 行目の学種「 0 」が 0 から 6 の数字ではありません");
        QTest::newRow("a number of no category") << QByteArray("7") << s(" の 3 行目の学種「7」が 0 から 6 の数字ではありません");
    }
    void aSchoolCategoryOfNoNameRefusesTheFile()
    {
        QFETCH(QByteArray, school);
        QFETCH(QString, detail);
        TestFolder folder;
        const QList<QByteArray> l = transferLines();
        writeBytes(swimmerFile(folder), l[0] + l[1] + withItem(l[2], 12, school) + withItem(l[1], 6, quotedItem("山田　次郎")));
        const AppError preview = errorOf([&] { TransferImport::ReadTransferPreview(folder.path()); });
        const AppError import =
            errorOf([&] { importTransfer(folder.path(), QStringLiteral("03003")); });
        QCOMPARE(preview.number(), int(ExchangeError::TypeMismatch));
        QCOMPARE(preview.source(), s("MFileManager::FMReadCSV_Swimmer"));
        QVERIFY2(preview.description().contains(QDir::toNativeSeparators(swimmerFile(folder)) + detail),
                 qPrintable(preview.description()));
        QCOMPARE(import.description(), preview.description());
        QCOMPARE(countRows(s("競技者情報")), 0);
    }
};

QTEST_MAIN(TestRegistrationImports)
#include "tst_registration_imports.moc"
