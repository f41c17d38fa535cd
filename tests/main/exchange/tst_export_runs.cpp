// Whose an export run is: a run killed half-way is settled only by the
// installation whose database can say whether it committed (never by a copy of
// that program folder, nor by another installation), a start's clearing that
// fails part-way puts nothing back, and a folder that keeps no locks is refused.
#include "ExportTestKit.h"

namespace {

const QString Earlier = QStringLiteral("earlier");
// The stamp the killed run takes: the second after the installation's first run.
const QString KilledStamp = QStringLiteral("2002-05-10 14:30:01");

bool exportTo(const QString& folder) { return exportSubmission(folder, keysOf({1, 2}), Team, 0, true); }

// The names in the folder that are the hidden files of a set.
QStringList hiddenIn(const QString& dir)
{
    QStringList hidden;
    for (const QString& n : filesIn(dir))
        if (n.startsWith(QLatin1Char('.')))
            hidden << n;
    return hidden;
}

// The visible files of the folder, each "name=earlier" or "name=new".
QStringList visibleSet(const QString& dir)
{
    QStringList set;
    for (const QString& n : filesIn(dir))
        if (!n.startsWith(QLatin1Char('.')))
            set << n + (fileBytes(QDir(dir).filePath(n)).startsWith(Earlier.toUtf8()) ? QStringLiteral("=earlier")
                                                                                      : QStringLiteral("=new"));
    return set;
}

// The first failure's text (empty: none).
QString firstOf(const QList<AppError>& told) { return told.isEmpty() ? QString() : told.front().description(); }

const QStringList EarlierSet{QStringLiteral("Krnmerdt.csv=earlier"), QStringLiteral("Teamdt.csv=earlier")};
const QStringList NewSet{QStringLiteral("Krnmerdt.csv=new"), QStringLiteral("Teamdt.csv=new")};

void writeEarlierSet(const QString& dir)
{
    for (const QString& f : EarlierSet)
        writeBytes(QDir(dir).filePath(f.section(QLatin1Char('='), 0, 0)), (Earlier + QLatin1Char(' ') + f).toUtf8());
}

// Whether the run that took KilledStamp committed, in the database of the program
// folder in use.
bool killedRunCommitted() { return teamField(Team, "エクスポート日付") == QVariant(KilledStamp); }

// An export into `folder` killed before its file step numbered `stopAt` (from 1, the
// steps that change a folder); whether it ran to its end.
bool exportKilledAt(const QString& folder, int stopAt)
{
    const KilledRunEnd end = runUntilKilled([&](const std::function<void()>& kill) {
        int steps = 0;
        WholeFile::faultForTest() = [&](WholeFile::Step step, const QString&) {
            if (changesFolder(step) && ++steps == stopAt)
                kill();
            return 0;
        };
        exportTo(folder);
    });
    WholeFile::faultForTest() = nullptr;
    return end == KilledRunEnd::Finished;
}

// An export into `folder` killed once its files are in place: before its commit
// (at the folder's flush) or after it (at the removal of a file set aside).
void exportKilledAround(const QString& folder, bool afterCommit)
{
    const KilledRunEnd end = runUntilKilled([&](const std::function<void()>& kill) {
        int placed = 0;
        WholeFile::faultForTest() = [&](WholeFile::Step step, const QString& path) {
            const QFileInfo info(path);
            if (step == WholeFile::Step::Rename && info.absolutePath() == QFileInfo(folder).absoluteFilePath() &&
                !info.fileName().startsWith(QLatin1Char('.')))
                ++placed;
            if (placed == 2 && (afterCommit ? step == WholeFile::Step::Remove && info.fileName().contains(QLatin1String(".old-"))
                                            : step == WholeFile::Step::SyncFolder))
                kill();
            return 0;
        };
        exportTo(folder);
    });
    WholeFile::faultForTest() = nullptr;
    QCOMPARE(end, KilledRunEnd::Killed);
}

// Makes `to` a copy of the program folder `from`, as a user copies it.
bool copyProgramFolder(const QString& from, const QString& to)
{
    return QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), from + QStringLiteral("/."), to}) == 0;
}

} // namespace

class TestExportRuns : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { WholeFile::faultForTest() = nullptr; }

    // Two installations export into one folder: a program folder and its copy (the
    // copy made after the source's first export, so that both draw on one mark), or
    // two installed apart. One of them is killed at each step of an export there; the
    // other starts first. It never undoes a set that the killer's database committed
    // nor keeps one it did not: it puts back only what a run that had not finished
    // left, and leaves a run it cannot judge whole, saying so and what to do; its own
    // records stay. The killer's own start then leaves the folder agreeing with its
    // database: the whole new set with the stamps, or the earlier set without them.
    void aRunIsSettledOnlyByTheInstallationThatMadeIt_data()
    {
        QTest::addColumn<QString>("killer");
        QTest::addColumn<QString>("starter");
        QTest::newRow("the copy starts after its source's run") << QStringLiteral("source") << QStringLiteral("copy");
        QTest::newRow("the source starts after its copy's run") << QStringLiteral("copy") << QStringLiteral("source");
        QTest::newRow("another installation starts after this one's run") << QStringLiteral("source") << QStringLiteral("apart");
        QTest::newRow("this one starts after another installation's run") << QStringLiteral("apart") << QStringLiteral("source");
    }
    void aRunIsSettledOnlyByTheInstallationThatMadeIt()
    {
        QFETCH(QString, killer);
        QFETCH(QString, starter);
        bool finished = false;
        for (int stop = 1; !finished; ++stop) {
            QVERIFY(stop < 200);
            const ExportFolder source;
            const QTemporaryDir copyDir;
            const QTemporaryDir apartDir;
            QVERIFY(copyProgramFolder(source.path(), apartDir.path()));  // installed apart: no mark drawn yet
            const QMap<QString, QString> folderOf{
                {QStringLiteral("source"), source.path()}, {QStringLiteral("copy"), copyDir.path()}, {QStringLiteral("apart"), apartDir.path()}};
            const QString out = source.file(QStringLiteral("shared"));
            QVERIFY(QDir().mkpath(out));
            writeEarlierSet(out);
            // Each installation's first export, into a folder of its own, and the shared
            // folder in its list.
            for (const QString& who : {QStringLiteral("source"), QStringLiteral("apart"), QStringLiteral("copy")}) {
                if (who == QLatin1String("copy"))
                    QVERIFY(copyProgramFolder(source.path(), copyDir.path()));
                ProgramFolder::setPath(folderOf.value(who));
                if (who != QLatin1String("copy")) {
                    Fixture::team01123();
                    Fixture::swimmers();
                }
                const QString own = folderOf.value(who) + QStringLiteral("/own");
                QVERIFY(QDir().mkpath(own));
                QVERIFY(exportTo(own));
                ExportFolders::remember(out);
            }
            const QString where = QStringLiteral("killed at step %1").arg(stop);
            ProgramFolder::setPath(folderOf.value(starter));
            const QVariant startersStamp = teamField(Team, "エクスポート日付");
            ProgramFolder::setPath(folderOf.value(killer));
            const QVariant killersStamp = teamField(Team, "エクスポート日付");
            finished = exportKilledAt(out, stop);
            const bool committed = teamField(Team, "エクスポート日付") != killersStamp;

            // The other installation's start.
            ProgramFolder::setPath(folderOf.value(starter));
            const QList<AppError> told = ExportFolders::clearAll(ExportRuns::RunQuestion());
            const QStringList seen = visibleSet(out);
            QVERIFY2(committed ? seen == NewSet : (seen == NewSet || seen == EarlierSet),
                     qPrintable(where + QStringLiteral(": ") + seen.join(QLatin1Char(' '))));
            if (!hiddenIn(out).isEmpty()) {
                QVERIFY2(told.size() == 1, qPrintable(where));
                const QString text = told.front().description();
                // A copy's run is told as this installation's own, never as another KAIRON's.
                const bool copies = killer != QLatin1String("apart") && starter != QLatin1String("apart");
                QVERIFY2(text.contains(QStringLiteral("その書き出しをした KAIRON を起動すると片付けられます。")) != copies,
                         qPrintable(text));
                QVERIFY2(text.contains(QStringLiteral("ほかの KAIRON")) != copies, qPrintable(text));
                QVERIFY2(text.contains(QStringLiteral("名前が「.」で始まる次のファイルを削除してから、もう一度書き出して下さい")),
                         qPrintable(text));
                for (const QString& h : hiddenIn(out))
                    QVERIFY2(text.contains(h), qPrintable(where + QStringLiteral(": ") + h));
            } else {
                QVERIFY2(told.isEmpty(), qPrintable(where + QStringLiteral(": ") + firstOf(told)));
            }
            QCOMPARE(teamField(Team, "エクスポート日付"), startersStamp);

            // The killer's own start.
            ProgramFolder::setPath(folderOf.value(killer));
            const QList<AppError> own = ExportFolders::clearAll(ExportRuns::RunQuestion());
            QVERIFY2(own.isEmpty(), qPrintable(where + QStringLiteral(": ") + firstOf(own)));
            QVERIFY2(hiddenIn(out).isEmpty(), qPrintable(where + QStringLiteral(": ") + hiddenIn(out).join(QLatin1Char(' '))));
            QCOMPARE(visibleSet(out), committed ? NewSet : EarlierSet);
            ProgramFolder::setPath(source.path());
        }
    }

    // The start's clearing of a run killed once its files were in place, with each
    // of its calls (listing the folder, locking and reading the stamp, looking at,
    // renaming and removing files, flushing the folder) failing once in turn: the
    // folder is left as it is where the clearing stops, and the start says so;
    // nothing is put back over a committed set, an uncommitted set goes back whole
    // or stays whole. The next start then settles the folder as the database says.
    void aClearingThatFailsPutsNothingBack_data()
    {
        QTest::addColumn<bool>("afterCommit");
        QTest::addColumn<int>("error");
        for (bool after : {true, false})
            for (int error : {EIO, EACCES, ENOMEM})
                QTest::addRow("killed %s its commit, a call failing with %s", after ? "after" : "before", strerrorname_np(error))
                    << after << error;
    }
    void aClearingThatFailsPutsNothingBack()
    {
        QFETCH(bool, afterCommit);
        QFETCH(int, error);
        const ExportFolder program;
        Fixture::team01123();
        Fixture::swimmers();
        const QString own = program.file(QStringLiteral("own"));
        QVERIFY(QDir().mkpath(own));
        QVERIFY(exportTo(own));
        const QString out = program.file(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        writeEarlierSet(out);
        ExportFolders::remember(out);
        exportKilledAround(out, afterCommit);
        QCOMPARE(killedRunCommitted(), afterCommit);
        const QTemporaryDir left;
        copyFilesKeepingTimes(out, left.path());
        QVERIFY(!hiddenIn(out).isEmpty());
        QCOMPARE(visibleSet(out), NewSet);
        bool reached = true;
        for (int failAt = 1; reached; ++failAt) {
            QVERIFY(failAt < 200);
            const QString where = QStringLiteral("call %1 failing").arg(failAt);
            for (const QString& n : filesIn(out))
                QVERIFY(QFile::remove(QDir(out).filePath(n)));
            copyFilesKeepingTimes(left.path(), out);
            ExportFolders::remember(out);
            int calls = 0;
            reached = false;
            WholeFile::faultForTest() = [&](WholeFile::Step, const QString& path) {
                if (!path.startsWith(out) || ++calls != failAt)
                    return 0;
                reached = true;
                return error;
            };
            const QList<AppError> told = ExportFolders::clearAll(ExportRuns::RunQuestion());
            WholeFile::faultForTest() = nullptr;
            // A clearing that stopped part-way leaves the rest for the next start (an
            // uncommitted set's new files may have gone before the stop), and says so.
            const QStringList seen = visibleSet(out);
            QVERIFY2(afterCommit ? seen == NewSet : (!told.isEmpty() || seen == EarlierSet),
                     qPrintable(where + QStringLiteral(": ") + seen.join(QLatin1Char(' '))));
            if (!hiddenIn(out).isEmpty())
                QVERIFY2(!told.isEmpty(), qPrintable(where));
            // The next start, nothing failing.
            QVERIFY(ExportFolders::clearAll(ExportRuns::RunQuestion()).isEmpty());
            QVERIFY2(hiddenIn(out).isEmpty(), qPrintable(where));
            QCOMPARE(visibleSet(out), afterCommit ? NewSet : EarlierSet);
        }
    }

    // A folder whose file system keeps no locks (some network shares) cannot keep
    // another computer's export out: the export is refused in words before anything
    // is written there, the folder and the records as they were.
    void aFolderWithoutLocksIsRefused_data()
    {
        QTest::addColumn<int>("error");
        QTest::newRow("no locks (ENOLCK)") << ENOLCK;
        QTest::newRow("locks not offered (EOPNOTSUPP)") << EOPNOTSUPP;
    }
    void aFolderWithoutLocksIsRefused()
    {
        QFETCH(int, error);
        const ExportFolder program;
        Fixture::team01123();
        Fixture::swimmers();
        const QString out = program.file(QStringLiteral("share"));
        QVERIFY(QDir().mkpath(out));
        writeEarlierSet(out);
        const QVariant before = teamField(Team, "エクスポート日付");
        WholeFile::faultForTest() = [&](WholeFile::Step step, const QString&) { return step == WholeFile::Step::Lock ? error : 0; };
        const AppError e = errorOf([&] { exportTo(out); });
        WholeFile::faultForTest() = nullptr;
        QCOMPARE(e.number(), ExchangeError::PathFileAccess);
        QVERIFY2(e.description().startsWith(QStringLiteral("フォルダー %1 には書き出せません。このフォルダーのファイルシステムはファイルのロックに"
                                                           "対応していないため").arg(out)),
                 qPrintable(e.description()));
        QCOMPARE(folderState(out), (QStringList{QStringLiteral("Krnmerdt.csv=earlier Krnmerdt.csv=earlier"),
                                                QStringLiteral("Teamdt.csv=earlier Teamdt.csv=earlier")}));
        QCOMPARE(teamField(Team, "エクスポート日付"), before);
    }

    // The installation's own record of its runs damaged while a run of it waits in a
    // folder: the start says so, naming the record, and leaves the run whole.
    void aDamagedRunRecordIsToldAtTheStart()
    {
        const ExportFolder program;
        Fixture::team01123();
        Fixture::swimmers();
        const QString out = program.file(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        writeEarlierSet(out);
        ExportFolders::remember(out);
        exportKilledAround(out, true);
        const QStringList before = filesIn(out);
        const QString record = program.file(QStringLiteral("Data/ExportRun.txt"));
        writeBytes(record, "not a record\n");
        const QList<AppError> told = ExportFolders::clearAll(ExportRuns::RunQuestion());
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.front().description().contains(record), qPrintable(told.front().description()));
        QCOMPARE(filesIn(out), before);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestExportRuns t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_export_runs.moc"
