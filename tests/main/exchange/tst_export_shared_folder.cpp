// Exports killed at every step in a folder another computer shares, and the
// start of the installation that made them: no finished export of the other
// computer is undone, and a run the installation can no longer judge is told with
// advice that, followed as written, frees the folder.
#include "EntryFilesFixture.h"
#include "ExportTestKit.h"

#include <QProcess>
#include <QSysInfo>

namespace {

// The identities the other computer, and this one after its system was installed
// again, read.
constexpr const char* kOtherSystem = "a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1";
constexpr const char* kOtherBus = "b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2";

// Another computer sharing the folder: another identity and another host name,
// while the object lives.
struct OtherComputer {
    const KnownIdentity identity{kOtherSystem, kOtherBus};
    OtherComputer() { Process::setHostName(QStringLiteral("club-office-2")); }
    ~OtherComputer() { Process::setHostName({}); }
    OtherComputer(const OtherComputer&) = delete;
    OtherComputer& operator=(const OtherComputer&) = delete;
};

// The three exports into a folder: each raises its failure.
void exportInto(const QString& kind, const QString& folder)
{
    if (kind == QLatin1String("entry")) {
        FdEntrySub::ExportEntries(folder, Team, {});
        return;
    }
    const SubmissionExport::Kind k =
        kind == QLatin1String("registration") ? SubmissionExport::Kind::Registration : SubmissionExport::Kind::MidYearTransfer;
    SubmissionExport::Run(k, folder, keysOf({1, 2}), Team, true, false);
}

// The rows an export of the kind writes from.
void rowsFor(const QString& kind)
{
    if (kind == QLatin1String("entry")) {
        EntryFiles::all();
    } else {
        Fixture::team01123();
        Fixture::swimmers();
    }
}

// The files an export of the kind writes, each with an earlier copy in the folder.
QStringList namesOf(const QString& kind)
{
    if (kind == QLatin1String("entry"))
        return {QStringLiteral("Teamdt.csv"), QStringLiteral("RIZARUTO.csv")};
    if (kind == QLatin1String("registration"))
        return {QStringLiteral("KrnVerDat.txt"), QStringLiteral("Teamdt.csv"), QStringLiteral("Krnmerdt.csv")};
    return {QStringLiteral("Teamdt.csv"), QStringLiteral("Krnmerdt.csv")};
}

void writeEarlier(const QString& kind, const QString& dir)
{
    for (const QString& n : namesOf(kind))
        writeBytes(QDir(dir).filePath(n), "earlier " + n.toUtf8());
}

// An export into `folder` killed before its file step numbered `stopAt` (from 1,
// the steps that change a folder); whether it ran to its end.
bool exportKilledAt(const QString& kind, const QString& folder, int stopAt)
{
    const KilledRunEnd end = runUntilKilled([&](const std::function<void()>& kill) {
        int steps = 0;
        WholeFile::faultForTest() = [&](WholeFile::Step step, const QString&) {
            if (changesFolder(step) && ++steps == stopAt)
                kill();
            return 0;
        };
        exportInto(kind, folder);
    });
    WholeFile::faultForTest() = nullptr;
    if (end == KilledRunEnd::Failed)
        qFatal("the killed export failed");
    return end == KilledRunEnd::Finished;
}

QStringList hiddenIn(const QString& dir)
{
    QStringList hidden;
    for (const QString& n : filesIn(dir))
        if (n.startsWith(QLatin1Char('.')))
            hidden << n;
    return hidden;
}

// The visible files: name, bytes and which file it is (its identity).
using Standing = QMap<QString, QPair<QByteArray, WholeFile::Identity>>;
Standing standing(const QString& dir)
{
    Standing files;
    for (const QString& n : filesIn(dir)) {
        if (n.startsWith(QLatin1Char('.')))
            continue;
        WholeFile::Identity id;
        WholeFile::identify(QDir(dir).filePath(n), id);
        files.insert(n, {fileBytes(QDir(dir).filePath(n)), id});
    }
    return files;
}

bool copyProgramFolder(const QString& from, const QString& to)
{
    return QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), from + QStringLiteral("/."), to}) == 0;
}

// Does what an undecided folder's message says: deletes the set's files it names
// in the folder, the hidden files it lists and the records it names, and exports
// again.
void followAdvice(const QString& text, const QString& folder)
{
    static const QRegularExpression set(QStringLiteral("フォルダーの (.+?) と、名前が「.」で始まる次のファイル"));
    static const QRegularExpression record(QStringLiteral("、書き出しの記録 (.+?) (?=、書き出しの記録 |を削除してから)"));
    const QRegularExpressionMatch m = set.match(text);
    QVERIFY2(m.hasMatch(), qPrintable(text));
    QStringList remove;
    for (const QString& n : m.captured(1).split(QStringLiteral("、")))
        remove << QDir(folder).filePath(n);
    for (auto r = record.globalMatch(text); r.hasNext();)
        remove << r.next().captured(1);
    for (const QString& n : text.section(QStringLiteral("："), -1).split(QStringLiteral("、")))
        remove << QDir(folder).filePath(n);
    for (const QString& path : remove)
        QVERIFY2(!QFileInfo::exists(path) || QFile::remove(path), qPrintable(path));
}

} // namespace

class TestExportSharedFolder : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { WholeFile::faultForTest() = nullptr; }

    // A's export into a shared folder is killed at each of its steps; B, another
    // computer (another identity) with an installation of its own, then exports
    // into the folder and is told done; then A starts. A settles its own run and
    // leaves B's set standing, file for file, even where B's bytes are A's; it
    // tells nothing but the files of B it left under names its run had placed.
    void anotherComputersExportIsNeverUndone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("registration") << QStringLiteral("registration");
        QTest::newRow("mid-year transfer") << QStringLiteral("transfer");
        QTest::newRow("competition entry") << QStringLiteral("entry");
    }
    void anotherComputersExportIsNeverUndone()
    {
        QFETCH(QString, kind);
        bool finished = false;
        for (int stop = 1; !finished; ++stop) {
            QVERIFY(stop < 200);
            const QString where = QStringLiteral("A killed at step %1").arg(stop);
            const ExportFolder a;
            rowsFor(kind);
            const QTemporaryDir b;
            QVERIFY(copyProgramFolder(a.path(), b.path()));  // installed apart: its own mark drawn at its first export
            const QString out = a.file(QStringLiteral("shared"));
            QVERIFY(QDir().mkpath(out));
            writeEarlier(kind, out);
            ExportFolders::remember(out);
            finished = exportKilledAt(kind, out, stop);

            ProgramFolder::setPath(b.path());
            {
                const OtherComputer otherComputer;
                QVERIFY(!Process::ownMark().startsWith(QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0)));
                try {
                    exportInto(kind, out);
                } catch (const AppError& e) {
                    QFAIL(qPrintable(where + QStringLiteral(": B refused: ") + e.description()));
                }
            }
            const Standing bSet = standing(out);
            QCOMPARE(bSet.keys(), [&] {
                QStringList names = namesOf(kind);
                std::sort(names.begin(), names.end());
                return names;
            }());

            ProgramFolder::setPath(a.path());
            const QList<AppError> told = ExportFolders::clearAll(ExportRuns::RunQuestion());
            for (const AppError& e : told)
                QVERIFY2(e.description().startsWith(QStringLiteral("フォルダー %1 の、途中で終わった書き出しを取り消しました。").arg(out)),
                         qPrintable(where + QStringLiteral(": ") + e.description()));
            QVERIFY2(standing(out) == bSet, qPrintable(where));
            QVERIFY2(hiddenIn(out).isEmpty(), qPrintable(where + QStringLiteral(": ") + hiddenIn(out).join(QLatin1Char(' '))));
        }
    }

    // The computer's identity changes (its system installed again) between an
    // export killed at each of its steps and the next start: the start never
    // counts the run clear unsaid while it had put files in place. It tells the run
    // as this installation's (not another KAIRON's), and its advice, followed as
    // written, frees the folder: the next export writes a whole set.
    void aChangedIdentityIsToldAndTheAdviceFreesTheFolder()
    {
        bool finished = false;
        for (int stop = 1; !finished; ++stop) {
            QVERIFY(stop < 200);
            const QString where = QStringLiteral("killed at step %1").arg(stop);
            const ExportFolder program;
            rowsFor(QStringLiteral("registration"));
            const QString out = program.file(QStringLiteral("out"));
            QVERIFY(QDir().mkpath(out));
            writeEarlier(QStringLiteral("registration"), out);
            ExportFolders::remember(out);
            finished = exportKilledAt(QStringLiteral("registration"), out, stop);
            const Standing left = standing(out);

            const KnownIdentity reinstalled(kOtherSystem, kOtherBus);
            const QList<AppError> told = ExportFolders::clearAll(ExportRuns::RunQuestion());
            if (told.isEmpty()) {
                // Nothing of the run was put in place, or all of it was and its old files
                // went: a whole set stands, the earlier or the new one, untouched.
                QVERIFY2(standing(out) == left, qPrintable(where));
                int earlier = 0;
                for (const QString& n : namesOf(QStringLiteral("registration")))
                    earlier += fileBytes(QDir(out).filePath(n)).startsWith("earlier") ? 1 : 0;
                QVERIFY2(left.size() == 3 && (earlier == 0 || earlier == 3), qPrintable(where));
                continue;
            }
            QCOMPARE(told.size(), 1);
            const QString text = told.front().description();
            QVERIFY2(text.contains(QStringLiteral("この KAIRON の書き出しですが")), qPrintable(where + QStringLiteral(": ") + text));
            QVERIFY2(!text.contains(QStringLiteral("ほかの KAIRON")), qPrintable(text));
            QVERIFY2(standing(out) == left, qPrintable(where));
            // Refused alike by an export until the advice is followed.
            QVERIFY(errorOf([&] { exportInto(QStringLiteral("registration"), out); }).description().startsWith(text));
            followAdvice(text, out);
            exportInto(QStringLiteral("registration"), out);
            QVERIFY2(hiddenIn(out).isEmpty(), qPrintable(where + QStringLiteral(": ") + hiddenIn(out).join(QLatin1Char(' '))));
            QCOMPARE(standing(out).keys(), (QStringList{QStringLiteral("KrnVerDat.txt"), QStringLiteral("Krnmerdt.csv"),
                                                         QStringLiteral("Teamdt.csv")}));
            for (const QString& n : namesOf(QStringLiteral("registration")))
                QVERIFY2(!fileBytes(QDir(out).filePath(n)).startsWith("earlier"), qPrintable(where + QStringLiteral(": ") + n));
            QVERIFY(ExportFolders::clearAll(ExportRuns::RunQuestion()).isEmpty());
        }
    }

    // A program folder moved elsewhere, and the installation's run record damaged,
    // while a run killed after its files were placed waits: each start tells it
    // (the moved folder as this KAIRON's own), and the advice followed as written
    // frees the folder for a whole new set.
    void theAdviceOfAnUndecidedRunFreesTheFolder_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("the program folder moved") << QStringLiteral("moved");
        QTest::newRow("the run record damaged") << QStringLiteral("damaged");
    }
    void theAdviceOfAnUndecidedRunFreesTheFolder()
    {
        QFETCH(QString, change);
        const ExportFolder program;
        rowsFor(QStringLiteral("registration"));
        const QString out = program.file(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        writeEarlier(QStringLiteral("registration"), out);
        // Killed at the flush of the folder once every file is in place, before the commit.
        const KilledRunEnd end = runUntilKilled([&](const std::function<void()>& kill) {
            int placed = 0;
            WholeFile::faultForTest() = [&](WholeFile::Step step, const QString& path) {
                if (step == WholeFile::Step::Rename && QFileInfo(path).absolutePath() == out &&
                    !QFileInfo(path).fileName().startsWith(QLatin1Char('.')))
                    ++placed;
                if (placed == 3 && step == WholeFile::Step::SyncFolder)
                    kill();
                return 0;
            };
            exportInto(QStringLiteral("registration"), out);
        });
        WholeFile::faultForTest() = nullptr;
        QCOMPARE(end, KilledRunEnd::Killed);
        const QTemporaryDir elsewhere;
        if (change == QLatin1String("moved")) {
            QVERIFY(copyProgramFolder(program.path(), elsewhere.path()));
            ProgramFolder::setPath(elsewhere.path());
        } else {
            writeBytes(program.file(QStringLiteral("Data/ExportRun.txt")), "damaged\n");
        }
        ExportFolders::remember(out);
        const QList<AppError> told = ExportFolders::clearAll(ExportRuns::RunQuestion());
        QCOMPARE(told.size(), 1);
        const QString text = told.front().description();
        QVERIFY2(!text.contains(QStringLiteral("ほかの KAIRON")), qPrintable(text));
        if (change == QLatin1String("damaged"))
            QVERIFY2(text.contains(program.file(QStringLiteral("Data/ExportRun.txt"))), qPrintable(text));
        followAdvice(text, out);
        exportInto(QStringLiteral("registration"), out);
        QVERIFY(hiddenIn(out).isEmpty());
        QCOMPARE(fileBytes(QDir(out).filePath(QStringLiteral("Teamdt.csv"))), golden("teamdt_01123.csv"));
        QVERIFY(ExportFolders::clearAll(ExportRuns::RunQuestion()).isEmpty());
        ProgramFolder::setPath(program.path());
    }

    // A copy of the program folder on a cloned computer (the same name, identity
    // and path) made before a run that then committed and was killed before its
    // old files went: the copy never takes that run for its own and undoes nothing.
    void aCloneMadeBeforeARunDoesNotTakeIt()
    {
        const ExportFolder program;
        rowsFor(QStringLiteral("registration"));
        const QString out = program.file(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        exportInto(QStringLiteral("registration"), out);  // the installation's mark drawn
        writeEarlier(QStringLiteral("registration"), out);
        const QTemporaryDir clone;
        QVERIFY(copyProgramFolder(program.path(), clone.path()));
        const KilledRunEnd end = runUntilKilled([&](const std::function<void()>& kill) {
            WholeFile::faultForTest() = [&](WholeFile::Step step, const QString& path) {
                if (step == WholeFile::Step::Remove && QFileInfo(path).fileName().contains(QLatin1String(".old-")))
                    kill();
                return 0;
            };
            exportInto(QStringLiteral("registration"), out);
        });
        WholeFile::faultForTest() = nullptr;
        QCOMPARE(end, KilledRunEnd::Killed);
        const Standing placed = standing(out);
        // The clone lies at the same path: the source's folder, its database put back
        // as the copy held it.
        const QString db = program.file(QStringLiteral("Data/MINAMODB.mdb"));
        const QString run = program.file(QStringLiteral("Data/ExportRun.txt"));
        QVERIFY(QFile::remove(db) && QFile::copy(clone.path() + QStringLiteral("/Data/MINAMODB.mdb"), db));
        QVERIFY(QFile::remove(run) && QFile::copy(clone.path() + QStringLiteral("/Data/ExportRun.txt"), run));
        ExportFolders::remember(out);
        const QList<AppError> told = ExportFolders::clearAll(ExportRuns::RunQuestion());
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.front().description().contains(QStringLiteral("コピー元かコピー先の KAIRON")),
                 qPrintable(told.front().description()));
        QVERIFY(standing(out) == placed);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestExportSharedFolder t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_export_shared_folder.moc"
