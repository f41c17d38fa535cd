// The start's clearing of the export folders: a chosen folder listed and cleared,
// runs killed around their commit, the list of folders and the settings file.
#include "ExportTestKit.h"

#include <climits>

class TestExportStart : public QObject {
    Q_OBJECT
private slots:

    // An export into a folder picked with "…" is listed before anything is written
    // there, and KAIRON's start clears it as it clears the floppy folder: killed at
    // any of its steps (those of the list's own writing too), the run leaves after
    // the start the folder empty as it was or the whole new set, and the folder
    // then leaves the list.
    void startClearsAChosenFolder()
    {
        const ExportFolder program;
        QVERIFY(QDir().mkpath(Settings::floppyFolder()));
        QCOMPARE(listedFolders(), QStringList{});
        bool finished = false;
        for (int stop = 1; !finished; ++stop) {
            QVERIFY(stop < 100);
            const QString chosen = program.file(QStringLiteral("chosen %1").arg(stop));
            QVERIFY(QDir().mkpath(chosen));
            finished = runKilledAt(chosen, stop, false);
            const bool listed = listedFolders().contains(chosen);
            QVERIFY2(listed || filesIn(chosen).isEmpty(), qPrintable(QStringLiteral("killed at step %1").arg(stop)));
            QCOMPARE(listedFolders(), listed ? QStringList{chosen} : QStringList{});
            clearAtStart();
            const QStringList got = filesIn(chosen);
            QVERIFY2(got.isEmpty() || got == (QStringList{QStringLiteral("KrnVerDat.txt"), QStringLiteral("Krnmerdt.csv"),
                                                          QStringLiteral("Teamdt.csv")}),
                     qPrintable(QStringLiteral("killed at step %1: %2").arg(stop).arg(got.join(QLatin1Char(' ')))));
            QCOMPARE(listedFolders(), QStringList{});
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
                if (step == WholeFile::Step::Rename && !name.startsWith(QLatin1Char('.')) &&
                    QFileInfo(path).absolutePath() == QFileInfo(fd).absoluteFilePath())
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
        clearAtStart();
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
                           QStringLiteral(".Teamdt.csv.new-{ended}-a1B2c3=new T"),
                           QStringLiteral(".KrnVerDat.txt.wait-{ended}-b8C9d0={placed KrnVerDat.txt}")}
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
        QVERIFY(listedFolders().contains(chosen));
        clearAtStart();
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
        QCOMPARE(listedFolders(), folders);
        const QByteArray root = program.path().toUtf8();
        QCOMPARE(fileBytes(ExportFolders::listPath()),
                 root + "/two%0Alines\n" + root + "/cr%0Dhere\n" + root + "/100%250A done\n" + root + "/" +
                     QStringLiteral("渚　クラブ").toUtf8() + "\n");
    }

    // A line of the list too long to be a folder (a damaged list) refuses the list
    // as soon as it is met, naming the list and the line, at the start and at an
    // export; the list stays as it is. The longest paths a folder can have are
    // read, written as their escapes make them.
    void aLineTooLongToBeAFolderRefusesTheList_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<int>("refusedLine"); // 0: read
        const QByteArray longest = "/" + QByteArray(PATH_MAX - 1, '%').replace("%", "%25");
        QTest::newRow("a path of PATH_MAX bytes, every byte escaped") << "/first\n" + longest + "\n" << 0;
        QTest::newRow("one byte longer") << "/first\n" + longest + "%25\n" << 2;
        QTest::newRow("8 MB on one line") << "/first\n/second\n" + QByteArray(8 * 1024 * 1024, 'x') + "\n/third\n" << 3;
        QTest::newRow("8 MB without a line end") << QByteArray(8 * 1024 * 1024, 'x') << 1;
    }
    void aLineTooLongToBeAFolderRefusesTheList()
    {
        QFETCH(QByteArray, list);
        QFETCH(int, refusedLine);
        const ExportFolder program;
        QVERIFY(QDir().mkpath(QFileInfo(ExportFolders::listPath()).absolutePath()));
        writeBytes(ExportFolders::listPath(), list);
        const QList<AppError> told = ExportFolders::clearAll(ExportRuns::RunQuestion());
        if (refusedLine == 0) {
            QVERIFY(told.isEmpty());
            QCOMPARE(listedFolders().size(), 2);
            return;
        }
        const QString why = QStringLiteral("一覧 %1 の %2 行目は、フォルダーの名前として長すぎます（フォルダーの名前は %3 バイトまでです）。")
                                .arg(ExportFolders::listPath())
                                .arg(refusedLine)
                                .arg(PATH_MAX);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.front().description().endsWith(why), qPrintable(told.front().description()));
        const QString chosen = program.file(QStringLiteral("chosen"));
        QVERIFY(QDir().mkpath(chosen));
        const AppError e = errorOf([&] { ExportFolders::remember(chosen); });
        QVERIFY2(e.description().endsWith(why), qPrintable(e.description()));
        QCOMPARE(fileBytes(ExportFolders::listPath()), list);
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
                                    QStringLiteral(".Krnmerdt.csv.new-{ended}-d4E5f6=new K"),
                                    QStringLiteral(".Teamdt.csv.wait-{ended}-b8C9d0={placed Teamdt.csv}")};
        entries.write(chosen, leftovers);
        const QStringList left = folderState(chosen);
        ExportFolders::remember(chosen);
        const auto start = [] {
            clearAtStart();
        };
        QVERIFY(QFile::setPermissions(chosen, QFile::WriteOwner | QFile::ExeOwner));
        // The start says that it could not read the folder.
        asOrdinaryUser(program.path(), [&] {
            const QList<AppError> told = ExportFolders::clearAll(ExportRuns::RunQuestion());
            QCOMPARE(told.size(), 1);
            QVERIFY2(told.front().description().startsWith(QStringLiteral("フォルダー %1 の中を読めないため、").arg(chosen)),
                     qPrintable(told.front().description()));
        });
        QVERIFY(QFile::setPermissions(chosen, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(listedFolders().contains(chosen));
        QCOMPARE(folderState(chosen), left);

        // A folder that cannot even be looked at (the folder above it not to be
        // searched) is told too, and stays listed.
        const QString above = program.file(QStringLiteral("shut"));
        const QString inside = above + QStringLiteral("/stick");
        QVERIFY(QDir().mkpath(inside));
        ExportFolders::remember(inside);
        QVERIFY(QFile::setPermissions(above, QFile::ReadOwner | QFile::WriteOwner));
        asOrdinaryUser(program.path(), [&] {
            const QList<AppError> told = ExportFolders::clearAll(ExportRuns::RunQuestion());
            QCOMPARE(told.size(), 2);
            QCOMPARE(told.back().description(),
                     QStringLiteral("書き出し先のフォルダー %1 を確かめられないため、以前の書き出しが残したファイルを片付けられません"
                                    "でした。書き込みが許可されていません。")
                         .arg(inside));
        });
        QVERIFY(QFile::setPermissions(above, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(listedFolders().contains(inside));

        start();
        QVERIFY(!listedFolders().contains(chosen));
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
        QVERIFY(exportSubmission(chosen, keysOf({1}), Team, 0, true));
        QCOMPARE(filesIn(chosen), (QStringList{QStringLiteral("Krnmerdt.csv"), QStringLiteral("Teamdt.csv")}));
        QCOMPARE(fileBytes(ExportFolders::listPath()), chosen.toUtf8() + '\n');

        // A start clears the listed folders and the one listed before.
        const bool listedBefore = ini.contains(earlier.toUtf8());
        clearAtStart();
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
                                      QStringLiteral(".Teamdt.csv.wait-{ended}-b8C9d0={placed Teamdt.csv}"),
                                      QStringLiteral(".Teamdt.csv.new-x-a1B2c3=not ours"),
                                      QStringLiteral(".Krnmerdt.csv.new-{running}-d4E5f6=at work")});
        const QString stamp = entries.named({QStringLiteral(".Teamdt.csv.wait-{ended}-b8C9d0=")}).front();
        std::optional<FailingFileCall> fault;
        // The first call looks at the Teamdt.csv the run placed; the second puts the
        // athlete file's old copy back.
        if (failingPutBack)
            fault.emplace(1, WholeFile::Step::Rename);
        const AppError e = errorOf([&] {
            SubmissionExport::Run(SubmissionExport::Kind::Registration, folder.path(), keysOf({1, 2}), Team, true, false);
        });
        fault.reset();
        QStringList got = folderState(folder.path());
        // The run's stamp goes with its set, and stays while the set does.
        QCOMPARE(got.removeIf([&stamp](const QString& f) { return f.startsWith(stamp); }), failingPutBack ? 1 : 0);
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
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestExportStart t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_export_start.moc"
