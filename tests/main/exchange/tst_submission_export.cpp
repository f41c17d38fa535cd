// The submission export: both files byte for byte against the golden files, the
// stamps, and a failure that leaves the folder and the stamps as they were.
#include "ExportTestKit.h"

#include <fcntl.h>
#include <sys/file.h>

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
        QVERIFY(exportSubmission(out, keysOf({1, 2, 3, 5, 2}), Team, 0, true));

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

    // The organisation file sends the registrations its athletes give, as the
    // screen counts them (not transferred out; 主副登録 as the page reads it; any
    // sex but 1 female), whatever the record holds: the "    0" of a record
    // registered again, the blanks of the old edition's import, none at all.
    void organisationFileCountsItsAthletes_data()
    {
        QTest::addColumn<QVariant>("stored");     // each of the four counts as stored
        QTest::addColumn<QString>("change");      // an UPDATE of the athletes, or nothing
        QTest::addColumn<QStringList>("sent");    // 男登録数, 女登録数, 男副登録, 女副登録
        const QStringList fixture{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")};
        QTest::newRow("stored as a new record holds them") << QVariant(QStringLiteral("    0")) << QString() << fixture;
        QTest::newRow("blanks") << QVariant(QStringLiteral("     ")) << QString() << fixture;
        QTest::newRow("none") << QVariant() << QString() << fixture;
        QTest::newRow("counts of another time") << QVariant(QStringLiteral("9")) << QString() << fixture;
        QTest::newRow("a main registration in a full-width digit")
            << QVariant(QStringLiteral("0")) << QStringLiteral("主副登録 = '１' WHERE SeqNo = 1") << fixture;
        QTest::newRow("the transferred athlete back, the other sub")
            << QVariant(QStringLiteral("0")) << QStringLiteral("異動済み = '0', 主副登録 = '2' WHERE SeqNo = 3")
            << QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1")};
        QTest::newRow("another sex code counted female")
            << QVariant(QStringLiteral("0")) << QStringLiteral("男女性別 = '9' WHERE SeqNo = 1")
            << QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")};
        QTest::newRow("not registered") << QVariant(QStringLiteral("0")) << QStringLiteral("主副登録 = '3'")
                                        << QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    }
    void organisationFileCountsItsAthletes()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, change);
        QFETCH(QStringList, sent);
        ExportFolder folder;
        Fixture::team01123();
        Fixture::swimmers();
        {
            Db db(DbFile::Main);
            db.execute(QStringLiteral("UPDATE 登録団体情報 SET 男登録数 = :v, 女登録数 = :v, 男副登録 = :v, 女副登録 = :v"),
                       {{QStringLiteral(":v"), stored}});
            if (!change.isEmpty())
                db.execute(QStringLiteral("UPDATE 競技者情報 SET ") + change);
        }
        const QString out = folder.file(QStringLiteral("fd"));
        QVERIFY(QDir().mkpath(out));
        QVERIFY(exportSubmission(out, keysOf({1, 2}), Team, 0, true));
        ExchangeReader file(out + QStringLiteral("/Teamdt.csv"));
        QList<FieldValue> items;
        file.readLine(85, items);
        QCOMPARE(items[62].toText(), QStringLiteral("男登録数"));
        file.readLine(85, items);
        QCOMPARE((QStringList{items[62].toText(), items[63].toText(), items[64].toText(), items[65].toText()}), sent);
        QVERIFY(items[62].isText()); // a text column's item, quoted as every text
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
        QTest::newRow("an address of 255 characters, as long as a field holds")
            << set.arg(QStringLiteral("自宅住前 = printf('%.255c', 'x')")) << true << -1 << true;
        QTest::newRow("an address of 256 characters, longer than a field holds")
            << set.arg(QStringLiteral("自宅住前 = printf('%.256c', 'x')")) << true << -1 << true;
        QTest::newRow("a kana name of 256 full-width characters")
            << set.arg(QStringLiteral("氏名カナ = replace(printf('%.256c', 'x'), 'x', 'ア')")) << true << -1 << true;
        QTest::newRow("a long private text, no private data")
            << set.arg(QStringLiteral("自宅住前 = printf('%.300c', 'x')")) << false << -1 << true;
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
        Fixture::team01123();
        Fixture::swimmers();
        const auto swimmer = [](int seq, const QString& team, const char* name, const QVariant& sex, const QVariant& birth,
                                const QVariant& category, const char* moved) {
            Fixture::insert(s("競技者情報"), {{s("SeqNo"), seq}, {s("団体番号"), team}, {s("主副登録"), s("1")},
                                              {s("氏名漢字"), s(name)}, {s("氏名境界"), s("2")}, {s("男女性別"), sex},
                                              {s("生年月日"), birth}, {s("氏名カナ"), s("ｾﾝｼｭ ｲﾁ")}, {s("選手種目"), s("1     ")},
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
                                          {s("氏名カナ"), s("ｾﾝｼｭ ｲﾁ")}, {s("選手種目"), s("1     ")},
                                          {s("選手学種"), s("5")}, {s("異動済み"), s("0")}});
        swimmer(19, Team, "　　　　　　　　", s("2"), s("1992/03/05"), s("5"), "0");
        ExportKeys keys;
        for (int k = 0; k < padding; ++k)
            keys.append({Team, 1000 + k});
        for (int seq : {14, 1, 11, 2, 12, 13, 15, 18, 19})
            keys.append({Team, seq});
        keys.append({QStringLiteral("02001"), 17});

        const QStringList lines = MDataTransport::IncompleteSwimmers(keys, teamOnRecord());
        QCOMPARE(lines, (QStringList{s("性別無 (性別なし, 1990/01/15): 性別"), s("生年無 (男, 生年月日なし): 生年月日"), s("学種外 (女, 1991/02/03): 学種"),
                                     s("全部無 (性別なし, 生年月日なし): 性別、生年月日、学種"), s("(男, 1992/03/04): 漢字氏名"),
                                     s("(女, 1992/03/05): 漢字氏名")}));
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
                loaded << SwimmerValues::missingLine(r.氏名漢字.toText(), r.男女性別.toText(), birth, lacks);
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
        const AppError e = errorOf([&] { exportSubmission(folder.path(), keysOf({1, 2}), Team, 0, true); });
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
        QVERIFY(exportSubmission(folder.path(), keysOf(keys), Team, qint16(kind), withPrivate));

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
        QVERIFY(!exportSubmission(folder.path(), keysOf({3, 5}), Team, 0, true));
        QCOMPARE(fileBytes(folder.file(QStringLiteral("Teamdt.csv"))), golden("teamdt_01123.csv"));
        QCOMPARE(fileBytes(folder.file(QStringLiteral("KRNMERDT.CSV"))), QByteArray("earlier"));
        QCOMPARE(teamField(Team, "エクスポート日付").toString(), Stamp);
    }

    // No organisation row of the number: the submission is refused before any file
    // is written (an earlier organisation file stays) and nothing is stamped.
    void noTeamRow()
    {
        ExportFolder folder;
        Fixture::team01123();
        Fixture::swimmers();
        writeBytes(folder.file(QStringLiteral("Teamdt.csv")), "earlier");
        const QStringList before = filesIn(folder.path());
        const Notice n = SubmissionExport::Run(SubmissionExport::Kind::Registration, folder.path(),
                                               keysOf({4}, QStringLiteral("02001")), QStringLiteral("02001"), true, false);
        QCOMPARE(n.text, noCurrentTeamText(QStringLiteral("02001")));
        QCOMPARE(n.icon, MsgBox::Exclamation);
        QCOMPARE(filesIn(folder.path()), before);
        QCOMPARE(fileBytes(folder.file(QStringLiteral("Teamdt.csv"))), QByteArray("earlier"));
        QVERIFY(swimmerField(4, "エクスポート日付").isNull());
        QVERIFY(teamField(Team, "エクスポート日付").toString() != Stamp);
    }

    // The submission holds the database from its check of the organisation's record
    // to its end, between its steps too (here while the version file is written,
    // before the data files): no other program can delete the record meanwhile, so
    // the organisation checked is the one whose file is written and whose record is
    // stamped, never athletes sent under a number with no organisation file.
    void organisationHeldThroughTheRun()
    {
        ExportFolder folder;
        Fixture::team01123();
        Fixture::swimmers();
        const QString mainPath = databasePath(DbFile::Main);
        bool tried = false;
        bool taken = false;
        WholeFile::faultForTest() = [&](WholeFile::Step, const QString& path) {
            if (tried || !QFileInfo(path).fileName().contains(QLatin1String("KrnVerDat")))
                return 0;
            tried = true;
            // Another program opening the database takes this lock first.
            const int fd = ::open(QFile::encodeName(mainPath).constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return 0;
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                taken = true;
                PrivateDb other(mainPath);
                other.execute(QStringLiteral("DELETE FROM 登録団体情報"));
            }
            ::close(fd);
            return 0;
        };
        const Notice done =
            SubmissionExport::Run(SubmissionExport::Kind::Registration, folder.path(), keysOf({1, 2}), Team, true, false);
        WholeFile::faultForTest() = nullptr;
        QVERIFY(tried);
        QVERIFY(!taken);
        QCOMPARE(done.text, QStringLiteral("FDへの書き出しを正常に終了しました"));
        QCOMPARE(fileBytes(folder.file(QStringLiteral("Teamdt.csv"))), golden("teamdt_01123.csv"));
        QCOMPARE(teamField(Team, "エクスポート日付").toString(), Stamp);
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
                exportSubmission(folder.path(), keysOf({1, 9}), Team, 0, true);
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
                    written = exportSubmission(folder.path(), keysOf({1, 2}), Team, 0, true);
            } catch (const AppError& error) {
                e = error;
            }
            if (!fault.failed) {
                QVERIFY(written);
                break;
            }
            QVERIFY2(e.number() != 0, qPrintable(QStringLiteral("step %1 failed unseen").arg(step)));
            // The installation's record of its runs' stamps, written before any stamp.
            const bool runRecord = e.source() == QLatin1String("MDataTransport::RunExport") &&
                                   e.description().contains(QStringLiteral("Data/ExportRun.txt"));
            QVERIFY2(e.source().startsWith(QStringLiteral("MDataTransport::WriteFile_")) ||
                         (registration && e.source() == versionSource) || runRecord,
                     qPrintable(e.source() + QLatin1Char(' ') + e.description()));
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
                exportSubmission(folder.path(), keysOf({1, 2}), Team, 0, true);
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
        const AppError e = errorOf([&] { exportSubmission(folder.path(), keysOf({1}), Team, 0, true); });
        QCOMPARE(e.number(), ExchangeError::DiskNotReady);
        QCOMPARE(e.description(), QStringLiteral("フォルダー %1 をディスクに書き込めませんでした。ディスクの読み書きに失敗しました。\n")
                                          .arg(folder.path()) +
                                      StagedFiles::folderUnchanged() +
                                      QStringLiteral("提出の記録（申請ステータス、エクスポート日付）は変更していません。"));
        QCOMPARE(filesIn(folder.path()), QStringList{QStringLiteral("Teamdt.csv")});
        QCOMPARE(fileBytes(folder.file(QStringLiteral("Teamdt.csv"))), QByteArray("earlier team"));
        QCOMPARE(teamField(Team, "エクスポート日付").toString(), QStringLiteral("2002-04-20 09:00:00"));
    }

    // A run undone after its files were put in place, whose new file cannot be
    // taken away: the old file stays aside, named, and is never removed as if
    // another program's file held its name.
    void newFileThatCannotBeTakenAway()
    {
        ExportFolder folder;
        Fixture::team01123();
        Fixture::swimmers();
        writeBytes(folder.file(QStringLiteral("Teamdt.csv")), "earlier team");
        const QString out = QDir::cleanPath(folder.path());
        const QString team = QDir::cleanPath(folder.file(QStringLiteral("Teamdt.csv")));
        // The folder's flush after the new file took its name fails; so does every
        // removal of the new file.
        WholeFile::faultForTest() = [placed = false, failed = false, out, team](WholeFile::Step step,
                                                                               const QString& path) mutable {
            if (step == WholeFile::Step::Remove && QDir::cleanPath(path) == team)
                return EACCES;
            if (step == WholeFile::Step::Rename && QDir::cleanPath(path) == team)
                placed = true;
            if (step != WholeFile::Step::SyncFolder || QDir::cleanPath(path) != out || !placed || failed)
                return 0;
            failed = true;
            return EIO;
        };
        const auto reset = qScopeGuard([] { WholeFile::faultForTest() = nullptr; });
        const AppError e = errorOf([&] { exportSubmission(folder.path(), keysOf({1}), Team, 0, true); });
        QVERIFY2(e.description().contains(QStringLiteral("新しい %1 を取り除けませんでした").arg(folder.file(QStringLiteral("Teamdt.csv")))),
                 qPrintable(e.description()));
        QVERIFY2(e.description().contains(QStringLiteral("以前の %1 は ").arg(folder.file(QStringLiteral("Teamdt.csv")))),
                 qPrintable(e.description()));
        QVERIFY2(!e.description().contains(QStringLiteral("ほかのプログラム")), qPrintable(e.description()));
        QStringList holdingOld;
        for (const QString& name : filesIn(folder.path()))
            if (fileBytes(folder.file(name)) == "earlier team")
                holdingOld << name;
        QCOMPARE(holdingOld.size(), 1);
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
            [&] { exportSubmission(folder.path(), keysOf({1}), Team, 0, true); });
        QCOMPARE(e.source(), QStringLiteral("MDataTransport::WriteFile_Team"));
        QVERIFY2(e.description().contains(QStringLiteral("新しいファイルは書き出しました")), qPrintable(e.description()));
        QVERIFY(e.description().contains(QStringLiteral("更新しました")));
        QCOMPARE(fileBytes(folder.file(QStringLiteral("Teamdt.csv"))), golden("teamdt_01123.csv"));
        QCOMPARE(teamField(Team, "エクスポート日付").toString(), Stamp);
        QCOMPARE(swimmerField(1, "エクスポート日付").toString(), Stamp);
    }

    // No organisation current (an association's installation): a submission of
    // any kind is refused before any file is written, and none of the keyed
    // athletes, of whichever organisation, is stamped or marked as moved.
    void noTeamCurrent_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("registration") << int(SubmissionExport::Kind::Registration);
        QTest::newRow("mid-year transfer") << int(SubmissionExport::Kind::MidYearTransfer);
        QTest::newRow("annual transfer") << int(SubmissionExport::Kind::AnnualTransfer);
    }
    void noTeamCurrent()
    {
        QFETCH(int, kind);
        ExportFolder folder;
        Fixture::team01123();
        Fixture::swimmers();
        Fixture::insert(s("競技者情報"), {{s("SeqNo"), 6}, {s("団体番号"), s("02001")}, {s("主副登録"), s("1")},
                                          {s("氏名漢字"), s("同番　別人")}, {s("男女性別"), s("1")},
                                          {s("生年月日"), s("1999/09/09")}, {s("異動済み"), s("0")}});
        ExportKeys keys{{Team, 1}, {QStringLiteral("02001"), 4}, {Team, 2}, {Team, 6}};
        const auto athletes = [] {
            QStringList rows;
            for (const auto& [team, seqNo] : {std::pair{Team, 1}, {Team, 2}, {QStringLiteral("02001"), 4}, {QStringLiteral("02001"), 6}}) {
                const QString where = QStringLiteral("団体番号 = '%1' AND SeqNo = %2").arg(team).arg(seqNo);
                rows << fieldOf(s("競技者情報"), s("エクスポート日付"), where).toString() + QLatin1Char('/') +
                            fieldOf(s("競技者情報"), s("異動済み"), where).toString();
            }
            return rows;
        };
        const QStringList filesBefore = filesIn(folder.path()), athletesBefore = athletes();
        const Notice n = SubmissionExport::Run(SubmissionExport::Kind(kind), folder.path(), keys, QString(), true, false);
        QCOMPARE(n.text, noCurrentTeamText(QString()));
        QCOMPARE(n.icon, MsgBox::Exclamation);
        QCOMPARE(filesIn(folder.path()), filesBefore);
        QCOMPARE(athletes(), athletesBefore);
        QVERIFY(teamField(Team, "エクスポート日付").toString() != Stamp);
        QCOMPARE(teamField(Team, "申請ステータス").toInt(), 0);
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
            e = errorOf([&] { exportSubmission(out, keysOf({1, 2}), Team, 1, true); });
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
